#include "levels/LevelRegistration.h"

namespace game {

// Level 8's component classes (none yet).
void RegisterLevel008Classes() {}

}  // namespace game
