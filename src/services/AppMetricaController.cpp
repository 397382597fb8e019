/*
 * Gives each game event a name and a single parameter and passes both to Report, the one place
 * that talks to the service.
 */
#include "services/AppMetricaController.h"

#include "services/AppMetricsService.h"

namespace game {

void AppMetricaController::Awake() { RegisterInstance(this); }

// Level 12 starting becomes level_start with {level_name: 12}. The send request must come second,
// or it would go out before the event is reported.
void AppMetricaController::Report(const char* event, const char* parameter, const std::string& value) {
    AppMetricsService::ReportEvent(event, {{parameter, value}});
    // Level events are rare and matter most right after they happen.
    AppMetricsService::SendEventsBuffer();
}

void AppMetricaController::LogLevelStartEvent(std::string level) { Report("level_start", "level_name", level); }
void AppMetricaController::LogLevelFinishEvent(std::string level) { Report("level_finish", "level_name", level); }
void AppMetricaController::LogLevelFailEvent(std::string level) { Report("level_fail", "level_name", level); }
void AppMetricaController::LogLevelBonusClickedEvent(std::string level) {
    Report("bonus_clicked", "level_name", level);
}
void AppMetricaController::LogScreenNameEvent(std::string screenName) {
    Report("screen_name", "screen_name", screenName);
}

}  // namespace game
