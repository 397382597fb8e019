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
    int building = 0;  // the level number whose template is being built, once there is one
    try {
        GameManager& gm = *GameManager::Instance();
        const int n = static_cast<int>(gm.levels.size());
        const int index = levelId < n ? levelId : kFallbackTemplate;
        const platform::Template* tpl = LevelTemplate(gm, index);
        building = index + 1;
        currentLevel = platform::Instantiate(tpl, gm.gamePlay.checked());
        if (levelId >= n) gm.set_currentLevelNumber(kFallbackLevelNumber);
        // The level after this one, a whole level ahead.
        PrepareLevelArt(index + 1);
        platform::DelayedCall(kStartReportDelay, ReportLevelStart, "level start report");
        levelProperties = currentLevel->GetComponent<LevelProperties>();
    } catch (const std::exception& e) {
        // Level creation is the one place that catches failures: a broken
        // template leaves the previous instance in charge and play goes on.
        // A template that does not build is a content fault and is logged;
        // an index with no template changes nothing and stays quiet.
        if (building > 0)
            platform::Log::Error("level " + std::to_string(building) + " could not be created: " + e.what());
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
