/*
 * Registers level 7's root class and its camera script with the engine.
 */
#include "levels/LevelRegistration.h"
#include "levels/level_007/Level_007.h"

namespace game {

void RegisterLevel007Classes() {
    platform::RegisterClass<Level_007>();
    platform::RegisterClass<Level_007_Camera_001>();
}

}  // namespace game
