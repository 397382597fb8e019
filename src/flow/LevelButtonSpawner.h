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
        PRED_FIELDS(c, LevelButtonSpawner, levelButtonTemplate, levelNumbers, content, buttonWidth, buttonHeigh,
                    padding, startX, startY);
        PRED_OPERATIONS(c, LevelButtonSpawner, CheckForLevelNumbers);
    }
};

}  // namespace game
