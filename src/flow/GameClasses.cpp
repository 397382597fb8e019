/*
 * Joins the separate registration steps into one call, engine classes first.
 */
#include "flow/GameClasses.h"

#include "platform/Engine.h"

namespace game {

void RegisterAllClasses() {
    platform::RegisterEngineClasses();
    RegisterFlowClasses();
    RegisterLevelClasses();
}

}  // namespace game
