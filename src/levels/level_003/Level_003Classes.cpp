#include "levels/LevelRegistration.h"

namespace game {

// Level 3's component classes (none yet).
void RegisterLevel003Classes() {}

}  // namespace game
