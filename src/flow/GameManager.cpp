#include "flow/GameManager.h"

#include "game/core/SavedKeys.h"
#include "platform/storage/SecurePrefs.h"
#include "pred_build_secrets.h"

namespace game {

void GameManager::Awake() {
    RegisterInstance(this);
    // Also when this component was a duplicate and has just destroyed itself:
    // the store must be ready before any first frame reads the saved game.
    SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);
}

int GameManager::currentLevelNumber() const {
    return saved::ReadInt(saved::kCurrentLevel, saved::kCurrentLevelDefault);
}
void GameManager::set_currentLevelNumber(int value) { saved::WriteInt(saved::kCurrentLevel, value); }

int GameManager::lastFinishedLevelNumber() const {
    return saved::ReadInt(saved::kLastPlayedLevelNumber, saved::kLastPlayedLevelNumberDefault);
}
void GameManager::set_lastFinishedLevelNumber(int value) { saved::WriteInt(saved::kLastPlayedLevelNumber, value); }

void GameManager::DestroyObjects(const std::vector<platform::GameObject*>& destObjs) {
    for (platform::GameObject* o : destObjs) platform::Destroy(o);
}

}  // namespace game
