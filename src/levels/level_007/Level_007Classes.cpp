#include "levels/LevelRegistration.h"

namespace game {

// Level 7's component classes (none yet).
void RegisterLevel007Classes() {}

}  // namespace game
