/*
 * Registers level 8's root class and its camera script with the engine.
 */
#include "levels/LevelRegistration.h"
#include "levels/level_008/Level_008.h"

namespace game {

void RegisterLevel008Classes() {
    platform::RegisterClass<Level_008>();
    platform::RegisterClass<Level_008_Camera_001>();
}

}  // namespace game
