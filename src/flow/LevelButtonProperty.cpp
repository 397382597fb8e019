/*
 * Saves the chosen level number before starting, because StartLevel takes the level from there.
 */
#include "flow/LevelButtonProperty.h"

#include "flow/GameManager.h"
#include "flow/MenuController.h"

namespace game {

void LevelButtonProperty::OnLevelButtonClick() {
    GameManager::Instance()->set_currentLevelNumber(levelNumber);
    MenuController::Instance()->StartLevel();
}

}  // namespace game
