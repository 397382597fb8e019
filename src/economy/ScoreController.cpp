/*
 * Reads and writes the gold balance straight in the saved game and copies it to the label.
 * GetGolds adds through AddSaturated, then set_goldEarned stores the sum and refreshes the text;
 * Start shows the saved balance once.
 */
#include "economy/ScoreController.h"

#include <cstdint>
#include <limits>
#include <string>

#include "game/core/SavedKeys.h"

namespace game {

int ScoreController::AddSaturated(int balance, int change) {
    // Widened before adding, as an int sum could overflow: 2147483000 + 1000 gives 2147484000,
    // which is held at 2147483647.
    const int64_t sum = static_cast<int64_t>(balance) + change;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(sum);
}

void ScoreController::Awake() { RegisterInstance(this); }

void ScoreController::Start() {
    // A second instance destroyed its own component on creation: no first frame.
    if (Instance().get() != this) return;
    UpdateUITexts();
}

int ScoreController::goldEarned() const { return saved::ReadInt(saved::kGoldEarned, saved::kGoldEarnedDefault); }

void ScoreController::set_goldEarned(int value) {
    saved::WriteInt(saved::kGoldEarned, value);
    goldEarnedTxt->text = std::to_string(goldEarned());
}

void ScoreController::UpdateUITexts() { goldEarnedTxt->text = std::to_string(goldEarned()); }

void ScoreController::GetGolds(int goldCount) { set_goldEarned(AddSaturated(goldEarned(), goldCount)); }

}  // namespace game
