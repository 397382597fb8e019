/*
 * Makes the flow classes known to the engine, routes the shop's video requests to the ad
 * controller and adds two content checks. The template check looks for GameManager components in a
 * scene and reads each level's description without building the level, while the second check
 * plays the game. Both append to the error list they are handed, so one run can report several
 * faults.
 */
#include <string>

#include "flow/AdMobController.h"
#include "flow/EventController.h"
#include "flow/FirstFramesCheck.h"
#include "flow/GameManager.h"
#include "flow/LevelButtonProperty.h"
#include "flow/LevelButtonSpawner.h"
#include "flow/LevelController.h"
#include "flow/LevelProperties.h"
#include "flow/MenuController.h"
#include "flow/screens/ScreenMarks.h"
#include "flow/screens/UiFeedback.h"
#include "game/core/Registration.h"
#include "game/core/Rewards.h"
#include "game/core/Tags.h"

namespace game {
namespace {

// Visits a parent before its children, depth first. The visitor runs while child lists are being
// iterated, so it should leave the tree's shape alone; the one used here only reads.
void Walk(platform::GameObject* o, const std::function<void(platform::GameObject*)>& fn) {
    fn(o);
    for (platform::GameObject* c : o->children()) Walk(c, fn);
}

// A level template must carry what the screen flow relies on: the tag that
// clears it before the next level, and a continue event with a listener.
void CheckLevelTemplates(const platform::Content& content, platform::World&, const std::string& kind,
                         const std::string& name, const std::vector<platform::GameObject*>& roots,
                         const platform::SourcePos& where, std::vector<platform::ContentError>& errors) {
    if (kind != "scene") return;
    for (platform::GameObject* root : roots) {
        Walk(root, [&](platform::GameObject* o) {
            auto* gm = o->GetComponent<GameManager>();
            if (!gm) return;
            for (size_t i = 0; i < gm->levels.size(); ++i) {
                // The position is 0-based: levels[4] in a message is the template of level number
                // 5.
                const std::string at =
                    "scene \"" + name + "\", " + o->Path() + " GameManager.levels[" + std::to_string(i) + "]";
                const platform::Template* tpl = gm->levels[i];
                if (!tpl) {
                    errors.push_back({where, at + ": empty entry; every entry must name a level template"});
                    continue;
                }
                // Kept in a local because r, tag and listeners point into it. A description
                // without a root yields two messages, one for the tag and one for LevelProperties.
                platform::Value desc = content.TemplateDesc(*tpl);
                const platform::Value* r = desc.Find("root");
                const platform::Value* tag = r ? r->Find("tag") : nullptr;
                if (!tag || !tag->IsString() || tag->AsString() != kLevelInfoTag)
                    errors.push_back({where, at + ": template \"" + tpl->name + "\" needs tag: " + kLevelInfoTag +
                                                 " on its root (the next level start clears it by that tag)"});
                const platform::Value* listeners = nullptr;
                bool hasProperties = false;
                if (const platform::Value* comps = r ? r->Find("components") : nullptr; comps && comps->IsList())
                    for (const platform::Value& c : comps->items())
                        if (const platform::Value* cls = c.Find("class");
                            cls && cls->IsString() && cls->AsString() == LevelProperties::ClassName()) {
                            hasProperties = true;
                            listeners = c.Find("continueEvent");
                        }
                // An event without listeners can still be invoked, but ContinueLevel would then
                // close the fail-continue screen with no level resumed.
                if (!hasProperties)
                    errors.push_back(
                        {where, at + ": template \"" + tpl->name + "\" needs a LevelProperties component on its root"});
                else if (!listeners || !listeners->IsList() || listeners->items().empty())
                    errors.push_back({where, at + ": template \"" + tpl->name +
                                                 "\": LevelProperties.continueEvent lists no listener (the level's "
                                                 "continue operation)"});
            }
        });
    }
}

}  // namespace

void RegisterFlowClasses() {
    RegisterClasses<GameManager, LevelController, LevelProperties, EventController, MenuController, LevelButtonSpawner,
                    LevelButtonProperty, AdMobController>();
    // The screens' feedback around the operations above.
    RegisterClasses<UiFeedback, LevelTileMarks, NextLevelLabel>();
    // The controller is looked up at each request, so none has to exist at registration. The type
    // string must match Dispatch's comparison exactly, and only the two-argument call records a
    // name, without which ItemVideoWatched grants nothing.
    SetItemVideoRequest(
        [](const std::string& item) { AdMobController::Instance()->ShowVideoWithRewardType("itemName", item); });
    AddContentCheckOnce<CheckLevelTemplates>();
    // Returns at once when the error list it receives already has entries.
    AddContentCheckOnce<PlayFirstFrames>();
}

}  // namespace game
