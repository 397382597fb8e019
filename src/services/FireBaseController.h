#pragma once
// Game events to the event-logging service; on the first frame it starts the
// service and, when its dependencies are present, sends the game start.
#include <string>

#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class FireBaseController : public platform::Component, public Singleton<FireBaseController> {
public:
    PRED_COMPONENT(FireBaseController)

    static constexpr const char* EVENT_LEVEL_FAIL = "level_fail";
    static constexpr const char* EVENT_GAME_START = "game_start";
    static constexpr const char* EVENT_BONUS_CLICKED = "bonus_clicked";

    void LogLevelStart(std::string levelName);
    void LogLevelEnd(std::string levelName);
    void LogLevelFail(const std::string& levelNumber, const std::string& failType);
    void LogLevelBonusClicked(std::string levelName);
    void SetScreenName(std::string screenName);
    void LogGameStart();

    void Awake() override;
    void Start() override;

    static void Describe(platform::ClassBuilder<FireBaseController>& c) {
        PRED_OPERATIONS(c, FireBaseController, LogLevelStart, LogLevelEnd, LogLevelBonusClicked, SetScreenName,
                        LogGameStart);
    }

private:
    // The dependency check's completion may run off the main thread with a
    // real client, so it reaches the service alone, never this component.
    static void SendGameStart();
};

}  // namespace game
