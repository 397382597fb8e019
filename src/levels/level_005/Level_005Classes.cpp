#include "levels/LevelRegistration.h"

namespace game {

// Level 5's component classes (none yet).
void RegisterLevel005Classes() {}

}  // namespace game
