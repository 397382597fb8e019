#pragma once
// The content check's last step: plays the first frames of the game scene
// and of every level, and reports what the game logs as an error there.

namespace game {

void AddFirstFramesCheck();

}  // namespace game
