/*
 * Declares a singleton component that takes level starts, ends and failures, each with the level's
 * name as text, and lists those three calls as operations for the reflection registry.
 */
#pragma once
// Level progressions to the game-analytics service.
#include <string>

#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class GAController : public platform::Component, public Singleton<GAController> {
public:
    PRED_COMPONENT(GAController)

    void LogLevelStart(std::string levelName);
    void LogLevelEnd(std::string levelName);
    void LogLevelFail(std::string levelName);

    void Awake() override;
    void Start() override;

    static void Describe(platform::ClassBuilder<GAController>& c) {
        PRED_OPERATIONS(c, GAController, LogLevelStart, LogLevelEnd, LogLevelFail);
    }
};

}  // namespace game
