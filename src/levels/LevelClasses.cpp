/*
 * Registers the levels' component classes and a content check that compares level templates with
 * their descriptors. RegisterLevelClasses walks Levels(), where each descriptor registers its own
 * classes and may supply the route of its rewarded card. CheckLevelRoutes finds a template's
 * descriptor by root class name and follows, camera by camera, the path RouteChoice takes on a
 * tap, so a wrong name becomes a content error instead of a tap that does nothing or fails.
 */
#include "game/core/Registration.h"
#include "game/core/Rewards.h"
#include "levels/LevelList.h"
#include "levels/UICanvas.h"
#include "levels/framework/LevelKit.h"
#include "levels/framework/Outfit.h"

namespace game {
using namespace platform;

namespace {

// Every route of a level template reaches its handler: each camera field
// its descriptor names holds an object with that camera script, and the
// script has the handler of every card it answers. (The tag and the continue
// listener are the screen flow's check, for every template it loads.)
void CheckLevelRoutes(const Content&, World&, const std::string& kind, const std::string& name,
                      const std::vector<GameObject*>& roots, const SourcePos& where,
                      std::vector<ContentError>& errors) {
    // Only the first root is examined, and one without a LevelRoot passes with no error from this
    // check.
    if (kind != "template" || roots.empty()) return;
    auto* root = roots[0]->GetComponent<LevelRoot>();
    if (!root) return;
    const ClassInfo& rootClass = root->classInfo();
    const std::string at = "level template \"" + name + "\": ";
    const LevelDescriptor* level = FindLevel(rootClass.name);
    if (!level) {
        errors.push_back({where, at + rootClass.name + " is not in the list of levels (levels/LevelList.cpp)"});
        return;
    }
    for (const LevelCamera& camera : level->cameras) {
        const ClassInfo* script = Registry::Instance().Find(camera.script);
        if (!script) {
            errors.push_back({where, at + "camera script class " + camera.script + " is not registered"});
            // Handlers cannot be looked up without the class, so the rest of this camera is
            // skipped; the other cameras are still checked.
            continue;
        }
        for (const char* card : camera.cards) {
            const std::string handler = level->Route(card).handler;
            if (!script->FindOperation(handler))
                errors.push_back({where, at + std::string(camera.script) + " has no operation " + handler +
                                             " (the route of " + level->CanvasOperation(card) + ")"});
        }
        const FieldInfo* field = rootClass.FindField(camera.field);
        // A field that exists but offers no object access is reported like a missing one.
        if (!field || !field->object) {
            errors.push_back({where, at + rootClass.name + " has no camera field " + camera.field});
            continue;
        }
        GameObject* object = field->object(*root).get();
        if (!object)
            errors.push_back({where, at + rootClass.name + "." + camera.field + " names no object (its cards reach " +
                                         camera.script + " there)"});
        else if (!object->GetComponentByClass(camera.script))
            errors.push_back({where, at + rootClass.name + "." + camera.field + " (" + object->Path() + ") has no " +
                                         camera.script + " component (its cards reach it there)"});
    }
}

}  // namespace

void RegisterLevelClasses() {
    RegisterClasses<UICanvas, Outfit>();
    for (const LevelDescriptor* level : Levels()) {
        level->registerClasses();
        // Route throws when no camera lists the rewarded card, so such a descriptor stops
        // registration here, before a video is ever granted.
        if (level->rewardedCard) SetRewardRoute(level->rewardType, level->Route(level->rewardedCard));
    }
    AddContentCheckOnce<CheckLevelRoutes>();
}

}  // namespace game
