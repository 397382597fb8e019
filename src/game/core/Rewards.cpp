/*
 * Keeps a map from reward type to route and one callback for item videos, shared by the whole
 * process. Both are function-local statics built on first use, so registering does not depend on
 * initialization order.
 */
#include "game/core/Rewards.h"

#include <map>

#include "platform/Engine.h"

namespace game {

namespace {
std::map<std::string, ChoiceRoute>& RewardRoutes() {
    static std::map<std::string, ChoiceRoute> routes;
    return routes;
}
std::function<void(const std::string&)>& ItemVideoRequest() {
    static std::function<void(const std::string&)> request;
    return request;
}
}  // namespace

// The pointer aims into the map: adding other types leaves it valid, while setting the same type
// again changes the route it shows.
const ChoiceRoute* RewardRoute(const std::string& rewardType) {
    auto it = RewardRoutes().find(rewardType);
    return it == RewardRoutes().end() ? nullptr : &it->second;
}

void SetRewardRoute(const std::string& rewardType, const ChoiceRoute& route) { RewardRoutes()[rewardType] = route; }

void RequestItemVideo(const std::string& itemName) {
    if (!ItemVideoRequest()) throw platform::EngineError("no rewarded videos to ask for an item's video");
    ItemVideoRequest()(itemName);
}

void SetItemVideoRequest(std::function<void(const std::string&)> request) { ItemVideoRequest() = std::move(request); }

}  // namespace game
