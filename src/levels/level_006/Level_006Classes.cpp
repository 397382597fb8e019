/*
 * Registers level 6's root class and its one camera component with the platform.
 */
#include "levels/LevelRegistration.h"
#include "levels/level_006/Level_006.h"

namespace game {

void RegisterLevel006Classes() {
    platform::RegisterClass<Level_006>();
    platform::RegisterClass<Level_006_Camera_001>();
}

}  // namespace game
