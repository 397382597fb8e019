#include "flow/AdMobController.h"

#include <functional>

#include "economy/ItemSpawner.h"
#include "economy/ScoreController.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/MenuController.h"
#include "game/core/Rewards.h"
#include "services/AnalyticsBridge.h"

namespace game {
using namespace platform;

void AdMobController::ShowVideoWithRewardType(std::string rewardT) {
    rewardType = std::move(rewardT);
    Dispatch();
}

void AdMobController::ShowVideoWithRewardType(std::string rewardT, std::string rewardN) {
    rewardType = std::move(rewardT);
    rewardName = std::move(rewardN);
    hasRewardName_ = true;
    Dispatch();
}

void AdMobController::Dispatch() {
    // Exact, case-sensitive; anything else is ignored without a word.
    if (rewardType == "moreGold")
        MoreGoldClicked();
    else if (rewardType == "continueLevel")
        ContinueLevelClicked();
    else if (rewardType == "Level002_Ufo")
        Level002UfoClicked();
    else if (rewardType == "itemName")
        ItemVideoWatched();
}

void AdMobController::MoreGoldClicked() {
    DelayedCall(
        0.5f,
        [] {
            Ref<ScoreController> score = ScoreController::Instance();
            // Read, add, write; a balance near the limit stops there rather than wrapping.
            score->set_goldEarned(ScoreController::AddSaturated(score->goldEarned(), 200));
            MenuController::Instance()->ShowHomeScreenSuccess();
        },
        "moreGold grant");
}

void AdMobController::ContinueLevelClicked() {
    // The continue belongs to the level that failed and to the screen that
    // offered it. If the player went home, restarted or already continued
    // within the half second, the grant has nothing left to resume: acting
    // anyway would drive a hidden or fresh level to its second decision.
    ObjectRef failed = LevelController::Instance()->currentLevel;
    DelayedCall(
        0.5f,
        [failed] {
            Ref<MenuController> menu = MenuController::Instance();
            GameObject* screen = menu->failContinueScreen.get();
            const char* why = nullptr;
            if (!failed || LevelController::Instance()->currentLevel != failed)
                why = "the level that failed is no longer running";
            else if (!screen || !screen->activeInHierarchy())
                why = "the fail-continue screen is no longer shown";
            if (why) {
                Log::Info(std::string("continueLevel grant dropped: ") + why);
                return;
            }
            menu->ContinueLevel();
        },
        "continueLevel grant");
}

void AdMobController::Level002UfoClicked() {
    DelayedCall(
        0.5f,
        [] {
            // The bonus branch of level 2, found the way a tap on a card finds it.
            // A grant whose level is gone (or no longer level 2) does nothing.
            GameObject* level = LevelController::Instance()->currentLevel.get();
            const ChoiceRoute* route = RewardRoute("Level002_Ufo");
            if (!level || !route || !RouteChoice(*level, *route)) return;
            AnalyticsBridge::Instance()->LogLevelBonusClickedEvent(
                std::to_string(GameManager::Instance()->currentLevelNumber()));
        },
        "Level002_Ufo grant");
}

void AdMobController::ItemVideoWatched() {
    // The item is the one this request named: a second request made while the
    // first is pending must not take its place.
    if (!hasRewardName_) return;  // a one-argument item request names no item
    std::string name = rewardName;
    DelayedCall(
        0.7f,
        [name] {
            Ref<ItemSpawner> spawner = ItemSpawner::Instance();
            ShopItem* item = spawner->Entry(name);
            if (!item) return;  // not an entry of this shop: nothing to grant
            item->SetRights(1);
            if (item->itemTag == kSeat)
                spawner->set_selectedSeat(name);
            else if (item->itemTag == kWall)
                spawner->set_selectedWall(name);
            else if (item->itemTag == kCarpet)
                spawner->set_selectedCarpet(name);
            spawner->set_selectedItem(name);
            item->VideoCallBack();
        },
        "item grant");
}

}  // namespace game
