/*
 * Fills the level grid by cloning one template per number, then locks the buttons that saved
 * progress or the template list does not cover.
 */
#include "flow/LevelButtonSpawner.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/LevelButtonProperty.h"

namespace game {

void LevelButtonSpawner::CheckForLevelNumbers() {
    for (int i = 0; i < levelNumbers; ++i) {
        platform::GameObject* copy = platform::Instantiate(levelButtonTemplate.checked(), content.checked());
        // Whole-number cell arithmetic, then the float offset: the authored
        // values are tuned against exactly this rounding.
        const int column = (padding + buttonWidth) * (i % kColumns);
        // With the default sizes, i = 4 falls in column 1, row 1: x = 35 - 230 = -195 and y = 23 -
        // 35 = -12.
        const int row = startY - (buttonHeigh + padding) * (i / kColumns);
        copy->rect.anchoredPosition = {static_cast<float>(column) - startX, static_cast<float>(row)};
        copy->SetName("Level_" + std::to_string(i + 1));
        auto& property = copy->Get<LevelButtonProperty>();
        property.levelNumberText->text = std::to_string(i + 1);
        property.levelNumber = i + 1;
        const GameManager& gm = *GameManager::Instance();
        // Since i is zero-based, a last finished level of 3 leaves levels 1 to 4 open, provided
        // templates exist for them.
        if (gm.lastFinishedLevelNumber() < i || i >= static_cast<int>(gm.levels.size())) {
            copy->Get<platform::Button>().interactable = false;
            property.levelNumberText->gameObject().SetActive(false);
            property.lockImg->gameObject().SetActive(true);
        }
    }
}

}  // namespace game
