/*
 * Calls the adapters' singletons one after another in the caller's own stack, app metrics first,
 * and keeps nothing itself, so a repeated event is reported again. Starts and finishes reach all
 * four services, failures leave out the push tag, and bonus clicks and screen names go to app
 * metrics and event logging alone. The adapters register in their own Awake, so events belong
 * after that.
 */
#include "services/AnalyticsBridge.h"

#include "services/AppMetricaController.h"
#include "services/FireBaseController.h"
#include "services/GAController.h"
#include "services/PushService.h"

namespace game {
namespace {
// What the event-logging service hears as the reason of every failure.
constexpr const char* kFailType = "time_over";
}  // namespace

void AnalyticsBridge::Awake() { RegisterInstance(this); }

void AnalyticsBridge::LogLevelStartEvent(std::string level) {
    AppMetricaController::Instance()->LogLevelStartEvent(level);
    FireBaseController::Instance()->LogLevelStart(level);
    PushService::SendTag("level_start", level);
    GAController::Instance()->LogLevelStart(level);
}

void AnalyticsBridge::LogLevelFinishEvent(std::string level) {
    AppMetricaController::Instance()->LogLevelFinishEvent(level);
    FireBaseController::Instance()->LogLevelEnd(level);
    PushService::SendTag("level_end", level);
    GAController::Instance()->LogLevelEnd(level);
}

void AnalyticsBridge::LogLevelFailEvent(std::string level) {
    AppMetricaController::Instance()->LogLevelFailEvent(level);
    // Only this service is given a reason. Failing level 7 gives level_fail with level_name 7 and
    // item_category time_over here, and plain failures of 7 in the other two.
    FireBaseController::Instance()->LogLevelFail(level, kFailType);
    GAController::Instance()->LogLevelFail(level);
}

void AnalyticsBridge::LogLevelBonusClickedEvent(std::string levelNumber) {
    AppMetricaController::Instance()->LogLevelBonusClickedEvent(levelNumber);
    FireBaseController::Instance()->LogLevelBonusClicked(levelNumber);
}

void AnalyticsBridge::LogScreenName(std::string screenName) {
    AppMetricaController::Instance()->LogScreenNameEvent(screenName);
    FireBaseController::Instance()->SetScreenName(screenName);
}

}  // namespace game
