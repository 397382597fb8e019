/*
 * Calls one registration function per folder, so a new game class is added in its folder, not
 * here.
 */
#include "game/GameClasses.h"

#include "game/core/Registration.h"
#include "platform/Engine.h"

namespace game {

void RegisterAllClasses() {
    platform::RegisterEngineClasses();
    RegisterAudioClasses();
    RegisterServiceClasses();
    RegisterEconomyClasses();
    RegisterFlowClasses();
    RegisterLevelClasses();
}

}  // namespace game
