#pragma once
// Rewarded videos are granted in the flow (AdMobController), but asked for
// and answered from elsewhere: the shop asks for an item's video, and a
// level's bonus choice names the route its grant plays.
#include <functional>
#include <string>

#include "game/core/ChoiceRoute.h"

namespace game {

// The route a rewarded video of `rewardType` grants ("Level002_Ufo"), as the
// levels register it; null when none is.
const ChoiceRoute* RewardRoute(const std::string& rewardType);
void SetRewardRoute(const std::string& rewardType, const ChoiceRoute& route);

// Asks for the video that unlocks the shop item `itemName` (the reward type
// "itemName"), through the request the flow installs.
void RequestItemVideo(const std::string& itemName);
void SetItemVideoRequest(std::function<void(const std::string& itemName)> request);

}  // namespace game
