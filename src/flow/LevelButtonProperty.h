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
        c.field("levelNumberText", &LevelButtonProperty::levelNumberText)
            .field("levelNumber", &LevelButtonProperty::levelNumber)
            .field("lockImg", &LevelButtonProperty::lockImg)
            .operation("OnLevelButtonClick", &LevelButtonProperty::OnLevelButtonClick);
    }
};

}  // namespace game
