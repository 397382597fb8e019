/*
 * Hands the level 4 root class and its four camera components to the platform's class registry in
 * one call.
 */
#include "levels/LevelRegistration.h"
#include "levels/level_004/Level_004.h"

namespace game {

void RegisterLevel004Classes() {
    platform::RegisterClass<Level_004>();
    platform::RegisterClass<Level_004_Camera_001>();
    platform::RegisterClass<Level_004_Camera_002>();
    platform::RegisterClass<Level_004_Camera_003>();
    platform::RegisterClass<Level_004_Camera_004>();
}

}  // namespace game
