/*
 * Keeps the status that the dependency check reads and resets the push and social state together;
 * the status itself survives that reset.
 */
#include "services/ServiceSettings.h"

#include "services/PushService.h"
#include "services/SocialService.h"

namespace game {
namespace {
std::string& Status() {
    static std::string s = "available";
    return s;
}
}  // namespace

void SetEventLoggingStatus(const std::string& status) { Status() = status; }
const std::string& EventLoggingStatus() { return Status(); }

void ResetServiceStandIns() {
    PushService::Reset();
    SocialService::Reset();
}

}  // namespace game
