#include "levels/LevelRegistration.h"

namespace game {

// Level 4's component classes (none yet).
void RegisterLevel004Classes() {}

}  // namespace game
