#include "flow/LevelProperties.h"
#include "game/core/Rewards.h"
#include "game/core/Registration.h"
#include "game/core/Tags.h"
#include "levels/LevelRegistration.h"
#include "levels/UICanvas.h"
#include "levels/framework/Outfit.h"
#include "levels/level_001/Level_001.h"
#include "levels/level_002/Level_002.h"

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
    if (!root->GetComponent<LevelRoot>()) return;
    if (root->tag() != kLevelInfoTag)
        errors.push_back({where, "level template \"" + name + "\" must be tagged \"LevelInfo\" (it has \"" +
                                     root->tag() + "\")"});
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
    RegisterClasses<UICanvas, Outfit, Level_001, Level_001_Camera_001, Level_001_Glass, Level_002,
                    Level_002_Camera_001, Level_002_Camera_002, Level_002_Camera_003, Level_002_Glue_Anim>();
    RegisterLevel003Classes();
    RegisterLevel004Classes();
    RegisterLevel005Classes();
    RegisterLevel006Classes();
    RegisterLevel007Classes();
    RegisterLevel008Classes();
    // Level 2's bonus choice is granted through a rewarded video.
    SetRewardRoute("Level002_Ufo", {"Level_002", "camera001", "Level_002_Camera_001", "OnButtonB03Clicked"});
    AddContentCheckOnce<CheckLevelTemplate>();
}

}  // namespace game
