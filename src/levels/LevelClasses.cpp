/*
 * Registers the level scripts with the engine and adds one content check for level templates.
 * RegisterLevelClasses handles the canvas, the ad controller, the outfit and the first two levels
 * itself, then calls one function for each later level. The check looks at the first root of a
 * template and appends to a shared error list, so one run can report several problems.
 */
#include "economy/AdMobController.h"
#include "flow/GameClasses.h"
#include "flow/LevelProperties.h"
#include "levels/LevelRegistration.h"
#include "levels/UICanvas.h"
#include "levels/framework/Outfit.h"
#include "levels/level_001/Level_001.h"
#include "levels/level_002/Level_002.h"
#include "platform/content/ContentChecks.h"

namespace game {
using namespace platform;

namespace {

// A level template must carry the tag that the next start destroys it by,
// and a continue event that reaches one of its camera scripts.
void CheckLevelTemplate(const Content&, World&, const std::string& kind, const std::string& name,
                        const std::vector<GameObject*>& roots, const SourcePos& where,
                        std::vector<ContentError>& errors) {
    if (kind != "template" || roots.empty()) return;
    GameObject* root = roots[0];
    // A root without a LevelRoot component is not a level, so the rules below do not apply to it.
    if (!root->GetComponent<LevelRoot>()) return;
    if (root->tag() != "LevelInfo")
        errors.push_back({where, "level template \"" + name + "\" must be tagged \"LevelInfo\" (it has \"" +
                                     root->tag() + "\")"});
    // The tag test above does not return, so a wrongly tagged root without LevelProperties yields
    // two errors.
    auto* props = root->GetComponent<LevelProperties>();
    if (!props) {
        errors.push_back({where, "level template \"" + name + "\" needs a LevelProperties component on its root"});
    } else if (props->continueEvent.calls.empty()) {
        errors.push_back({where, "level template \"" + name +
                                     "\": LevelProperties.continueEvent needs its continue listener (OnContinue)"});
    }
}

}  // namespace

void RegisterLevelClasses() {
    RegisterClass<UICanvas>();
    RegisterClass<AdMobController>();
    RegisterClass<Outfit>();
    RegisterClass<Level_001>();
    RegisterClass<Level_001_Camera_001>();
    RegisterClass<Level_001_Glass>();
    RegisterClass<Level_002>();
    RegisterClass<Level_002_Camera_001>();
    RegisterClass<Level_002_Camera_002>();
    RegisterClass<Level_002_Camera_003>();
    RegisterClass<Level_002_Glue_Anim>();
    RegisterLevel003Classes();
    RegisterLevel004Classes();
    RegisterLevel005Classes();
    RegisterLevel006Classes();
    RegisterLevel007Classes();
    RegisterLevel008Classes();
    // The flag outlives the call: a second call repeats the class registrations but adds the check
    // only once, so no template error is reported twice.
    static bool checksAdded = false;
    if (!checksAdded) {
        checksAdded = true;
        AddContentCheck(CheckLevelTemplate);
    }
}

}  // namespace game
