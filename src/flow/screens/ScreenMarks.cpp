/*
 * Compares level numbers with the progress GameManager reports and shows the result on grid tiles
 * and a text label. The ring on a tile and the label both ask LevelTileMarks::NextLevel, so they
 * name the same level.
 */
#include "flow/screens/ScreenMarks.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/LevelButtonProperty.h"
#include "game/core/SavedKeys.h"
#include "platform/storage/SecurePrefs.h"

namespace game {

bool LevelTileMarks::IsFinished(int n) {
    GameManager& gm = *GameManager::Instance();
    // The last finished level reads 1 while nothing is saved: level 1 is
    // finished only once the key is written.
    bool anyFinished = platform::SecurePrefs::HasKey(saved::kLastPlayedLevelNumber);
    // With last finished 3 and current 6, levels 1 to 5 count as finished: the second test adds 4
    // and 5.
    return (anyFinished && n <= gm.lastFinishedLevelNumber()) || n < gm.currentLevelNumber();
}

int LevelTileMarks::NextLevel() {
    GameManager& gm = *GameManager::Instance();
    int n = gm.currentLevelNumber();
    // With 8 entries in levels, current level 8 stays 8 and 9 gives 2.
    return n > static_cast<int>(gm.levels.size()) ? 2 : n;
}

void LevelTileMarks::Start() {
    auto& tile = gameObject().Get<LevelButtonProperty>();
    bool open = gameObject().Get<platform::Button>().interactable;
    // A tile whose button is not interactable shows neither mark.
    if (finishedMark) finishedMark->SetActive(open && IsFinished(tile.levelNumber));
    if (nextMark) nextMark->SetActive(open && tile.levelNumber == NextLevel());
}

void NextLevelLabel::Start() { Refresh(); }

void NextLevelLabel::OnEnable() { Refresh(); }

void NextLevelLabel::Refresh() {
    auto& label = gameObject().Get<platform::Text>();
    std::string want = prefix + std::to_string(LevelTileMarks::NextLevel());
    if (label.text != want) label.text = want;
}

}  // namespace game
