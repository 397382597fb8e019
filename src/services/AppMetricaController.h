#pragma once
// Game events to the app-metrics service: one event with its parameter map,
// then at once a request to send the buffered events.
#include <string>

#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class AppMetricaController : public platform::Component, public Singleton<AppMetricaController> {
public:
    PRED_COMPONENT(AppMetricaController)

    void LogLevelStartEvent(std::string level);
    void LogLevelFinishEvent(std::string level);
    void LogLevelFailEvent(std::string level);
    void LogLevelBonusClickedEvent(std::string level);
    void LogScreenNameEvent(std::string screenName);

    void Awake() override;

    static void Describe(platform::ClassBuilder<AppMetricaController>& c) {
        PRED_OPERATIONS(c, AppMetricaController, LogLevelStartEvent, LogLevelFinishEvent, LogLevelFailEvent,
                        LogLevelBonusClickedEvent, LogScreenNameEvent);
    }

private:
    static void Report(const char* event, const char* parameter, const std::string& value);
};

}  // namespace game
