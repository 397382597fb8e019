/*
 * Translates game events into event-logging names and parameters, and on the first frame starts
 * the check that leads to the game start event. The level and screen methods do not wait for that
 * check: they log at once, whatever its result.
 */
#include "services/FireBaseController.h"

#include "services/EventLoggingService.h"

namespace game {
using S = EventLoggingService;

void FireBaseController::Awake() { RegisterInstance(this); }

void FireBaseController::Start() {
    // A second instance destroyed its own component on creation: no first frame.
    if (Instance().get() != this) return;
    // The lambda captures nothing, so it can still complete after this component has been
    // destroyed.
    S::CheckAndFixDependenciesAsync([](DependencyStatus status) {
        // Anything but Available: the game runs on without the game start,
        // and no retry.
        if (status != DependencyStatus::Available) return;
        // Collection is enabled before the first event is sent. The journal then shows
        // SetAnalyticsCollectionEnabled, DefaultInstance and LogEvent with game_start, in that
        // order.
        S::SetAnalyticsCollectionEnabled(true);
        (void)S::DefaultInstance();
        SendGameStart();
    });
}

void FireBaseController::SendGameStart() { S::LogEvent(EVENT_GAME_START); }

// Sends at once without a dependency check, in addition to the event that Start's check sends.
void FireBaseController::LogGameStart() { SendGameStart(); }

void FireBaseController::LogLevelStart(std::string levelName) {
    S::LogEvent(S::EventLevelStart, {{S::ParameterLevelName, levelName}});
}

void FireBaseController::LogLevelEnd(std::string levelName) {
    S::LogEvent(S::EventLevelEnd, {{S::ParameterLevelName, levelName}});
}

void FireBaseController::LogLevelFail(const std::string& levelNumber, const std::string& failType) {
    S::LogEvent(EVENT_LEVEL_FAIL, {{S::ParameterLevelName, levelNumber}, {S::ParameterItemCategory, failType}});
}

void FireBaseController::LogLevelBonusClicked(std::string levelName) {
    S::LogEvent(EVENT_BONUS_CLICKED, {{S::ParameterLevelName, levelName}});
}

void FireBaseController::SetScreenName(std::string screenName) {
    S::LogEvent(S::EventScreenView, {{S::ParameterScreenName, screenName}});
}

}  // namespace game
