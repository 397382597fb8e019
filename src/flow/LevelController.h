#pragma once
// Turns a level number into a running level: instantiates the level's
// template under the gameplay root and reports the start a second later.
#include "flow/LevelProperties.h"
#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class LevelController : public platform::Component, public Singleton<LevelController> {
public:
    PRED_COMPONENT(LevelController)

    // A level id that asks for the running instance without creating one.
    static constexpr int kKeepCurrentLevel = 7777;
    // Game-time delay of the level-start report.
    static constexpr float kStartReportDelay = 1.0f;

    // The instance created last; kept (dangling) after it is destroyed.
    platform::ObjectRef currentLevel;
    platform::Ref<LevelProperties> levelProperties;

    // levelId is the 0-based template index. Never throws: a failing step
    // abandons the rest, and the instance as it then stands is returned.
    platform::ObjectRef CreateLevel(int levelId);
    // Asks for the art of the level that CreateLevel(levelId) would make, so
    // it is decoded ahead and the level starts without waiting for it.
    void PrepareLevelArt(int levelId);

    void Awake() override;

    static void Describe(platform::ClassBuilder<LevelController>& c) {
        PRED_FIELDS(c, LevelController, currentLevel, levelProperties);
        PRED_OPERATIONS(c, LevelController, CreateLevel);
    }
};

}  // namespace game
