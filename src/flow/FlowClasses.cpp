#include "flow/GameClasses.h"

namespace game {

void RegisterFlowClasses() {}

}  // namespace game
