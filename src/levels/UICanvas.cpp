#include "levels/UICanvas.h"

#include "flow/AdMobController.h"
#include "flow/LevelController.h"
#include "game/core/ChoiceRoute.h"
#include "levels/LevelList.h"

namespace game {
using namespace platform;

void UICanvas::Choose(const LevelDescriptor& level, const std::string& card) {
    if (level.rewardedCard && card == level.rewardedCard) {
        // The bonus choice asks for a rewarded video; its grant plays the route.
        AdMobController::Instance()->ShowVideoWithRewardType(std::string(level.rewardType));
        return;
    }
    // A tap meant for another level (or after the level was replaced) has no effect.
    if (!RouteChoice(*LevelController::Instance()->currentLevel, level.Route(card))) return;
    if (level.ballSentCard && card == level.ballSentCard) ballSent = true;
}

void UICanvas::Describe(ClassBuilder<UICanvas>& c) {
    c.field("level1Buttons", &UICanvas::level1Buttons)
        .field("level2Buttons", &UICanvas::level2Buttons)
        .field("hand", &UICanvas::hand)
        .field("level3Buttons", &UICanvas::level3Buttons)
        .field("level4Buttons", &UICanvas::level4Buttons)
        .field("level5Buttons", &UICanvas::level5Buttons)
        .field("level6Buttons", &UICanvas::level6Buttons)
        .field("level7Buttons", &UICanvas::level7Buttons)
        .field("level8Buttons", &UICanvas::level8Buttons)
        .field("ballSent", &UICanvas::ballSent);
    for (const LevelDescriptor* level : Levels())
        for (const char* card : level->cards)
            c.operation(level->CanvasOperation(card),
                        std::function<void(UICanvas&)>([level, card](UICanvas& u) { u.Choose(*level, card); }));
}

}  // namespace game
