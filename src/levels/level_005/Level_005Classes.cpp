/*
 * Registers the level 5 root and its camera component with the platform.
 */
#include "levels/LevelRegistration.h"
#include "levels/level_005/Level_005.h"

namespace game {

void RegisterLevel005Classes() {
    platform::RegisterClass<Level_005>();
    platform::RegisterClass<Level_005_Camera_001>();
}

}  // namespace game
