/*
 * Registers level 3's two component classes with the platform, level first.
 */
#include "levels/LevelRegistration.h"
#include "levels/level_003/Level_003.h"

namespace game {

void RegisterLevel003Classes() {
    platform::RegisterClass<Level_003>();
    platform::RegisterClass<Level_003_Camera_001>();
}

}  // namespace game
