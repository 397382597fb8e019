#pragma once
// Builds the level-select grid: one button per level, three columns, locked
// beyond one past the last finished level.
#include "platform/Engine.h"

namespace game {

class LevelButtonSpawner : public platform::Component {
public:
    PRED_COMPONENT(LevelButtonSpawner)

    static constexpr int kColumns = 3;

    // Root carries a Button, a layout rectangle and a LevelButtonProperty.
    platform::ObjectRef levelButtonTemplate;
    int levelNumbers = 0;
    platform::ObjectRef content;
    int buttonWidth = 30;
    int buttonHeigh = 30;
    int padding = 5;
    float startX = 230.0f;
    int startY = 23;

    // Adds a complete new set of buttons under `content`; earlier sets stay.
    void CheckForLevelNumbers();

    static void Describe(platform::ClassBuilder<LevelButtonSpawner>& c) {
        c.field("levelButtonTemplate", &LevelButtonSpawner::levelButtonTemplate)
            .field("levelNumbers", &LevelButtonSpawner::levelNumbers)
            .field("content", &LevelButtonSpawner::content)
            .field("buttonWidth", &LevelButtonSpawner::buttonWidth)
            .field("buttonHeigh", &LevelButtonSpawner::buttonHeigh)
            .field("padding", &LevelButtonSpawner::padding)
            .field("startX", &LevelButtonSpawner::startX)
            .field("startY", &LevelButtonSpawner::startY)
            .operation("CheckForLevelNumbers", &LevelButtonSpawner::CheckForLevelNumbers);
    }
};

}  // namespace game
