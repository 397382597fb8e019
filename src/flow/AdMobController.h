#pragma once
// Rewarded videos, without an advertising service: a recognised request is
// granted after a fixed delay of game time, always.
#include <string>

#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class AdMobController : public platform::Component, public Singleton<AdMobController> {
public:
    PRED_COMPONENT(AdMobController)

    void Awake() override { RegisterInstance(this); }

    // One-argument request (buttons, the level-2 bonus choice).
    void ShowVideoWithRewardType(std::string rewardT);
    // Two-argument request (a shop item unlocked by video): the item's name.
    void ShowVideoWithRewardType(std::string rewardT, std::string rewardN);

    static void Describe(platform::ClassBuilder<AdMobController>& c) {
        c.operation("ShowVideoWithRewardType",
                    static_cast<void (AdMobController::*)(std::string)>(&AdMobController::ShowVideoWithRewardType));
    }

private:
    void Dispatch();
    void MoreGoldClicked();
    void ContinueLevelClicked();
    void Level002UfoClicked();
    void ItemVideoWatched();

    std::string rewardType;
    std::string rewardName;
    bool hasRewardName_ = false;
};

}  // namespace game
