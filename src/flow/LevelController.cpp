#include "flow/LevelController.h"

#include <algorithm>
#include <string>

#include "flow/GameManager.h"
#include "services/AnalyticsBridge.h"

namespace game {
namespace {

// Beyond the last template play starts over at level 2 (level 1 is the
// tutorial and comes back only through the level grid).
constexpr int kFallbackTemplate = 1;
constexpr int kFallbackLevelNumber = 2;

const platform::Template* LevelTemplate(const GameManager& gm, int index) {
    if (index < 0 || index >= static_cast<int>(gm.levels.size()))
        throw platform::EngineError("GameManager.levels has no entry " + std::to_string(index) + " (it holds " +
                                    std::to_string(gm.levels.size()) + ")");
    return gm.levels[static_cast<size_t>(index)];
}

void ReportLevelStart() {
    // The number as it stands when the report runs, not when it was scheduled.
    const int level = GameManager::Instance()->currentLevelNumber();
    AnalyticsBridge::Instance()->LogLevelStartEvent(std::to_string(level));
}

}  // namespace

void LevelController::Awake() { RegisterInstance(this); }

platform::ObjectRef LevelController::CreateLevel(int levelId) {
    if (levelId == kKeepCurrentLevel) return currentLevel;
    try {
        GameManager& gm = *GameManager::Instance();
        const int n = static_cast<int>(gm.levels.size());
        if (levelId < n) {
            currentLevel = platform::Instantiate(LevelTemplate(gm, levelId), gm.gamePlay.checked());
        } else {
            currentLevel = platform::Instantiate(LevelTemplate(gm, kFallbackTemplate), gm.gamePlay.checked());
            gm.set_currentLevelNumber(kFallbackLevelNumber);
        }
        // The level after this one, a whole level ahead.
        PrepareLevelArt((levelId < n ? levelId : kFallbackTemplate) + 1);
        platform::DelayedCall(kStartReportDelay, ReportLevelStart, "level start report");
        levelProperties = currentLevel->GetComponent<LevelProperties>();
    } catch (...) {
        // Level creation is the one place that swallows failures: a broken
        // template leaves the previous instance in charge and play goes on.
    }
    return currentLevel;
}

void LevelController::PrepareLevelArt(int levelId) {
    const GameManager& gm = *GameManager::Instance();
    const int n = static_cast<int>(gm.levels.size());
    if (n == 0) return;
    platform::PrepareArt(LevelTemplate(gm, levelId >= 0 && levelId < n ? levelId : std::min(kFallbackTemplate, n - 1)));
}

}  // namespace game
