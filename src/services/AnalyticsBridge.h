#pragma once
// The one place game code reports play: each event fans out to the three
// analytics adapters and, for level starts and finishes, the push tags.
#include <string>

#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class AnalyticsBridge : public platform::Component, public Singleton<AnalyticsBridge> {
public:
    PRED_COMPONENT(AnalyticsBridge)

    // Level values are the level number in plain decimal digits.
    void LogLevelStartEvent(std::string level);
    void LogLevelFinishEvent(std::string level);
    void LogLevelFailEvent(std::string level);
    void LogLevelBonusClickedEvent(std::string levelNumber);
    void LogScreenName(std::string screenName);

    void Awake() override;

    static void Describe(platform::ClassBuilder<AnalyticsBridge>& c) {
        PRED_OPERATIONS(c, AnalyticsBridge, LogLevelStartEvent, LogLevelFinishEvent, LogLevelFailEvent,
                        LogLevelBonusClickedEvent, LogScreenName);
    }
};

}  // namespace game
