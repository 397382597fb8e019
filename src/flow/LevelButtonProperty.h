#pragma once
// One button of the level-select grid.
#include "platform/Engine.h"

namespace game {

class LevelButtonProperty : public platform::Component {
public:
    PRED_COMPONENT(LevelButtonProperty)

    platform::Ref<platform::Text> levelNumberText;
    int levelNumber = 0;
    platform::Ref<platform::Image> lockImg;

    // Makes this button's level the current one, then starts it.
    void OnLevelButtonClick();

    static void Describe(platform::ClassBuilder<LevelButtonProperty>& c) {
        PRED_FIELDS(c, LevelButtonProperty, levelNumberText, levelNumber, lockImg);
        PRED_OPERATIONS(c, LevelButtonProperty, OnLevelButtonClick);
    }
};

}  // namespace game
