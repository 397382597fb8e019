#include "levels/LevelRegistration.h"

namespace game {

// Level 6's component classes (none yet).
void RegisterLevel006Classes() {}

}  // namespace game
