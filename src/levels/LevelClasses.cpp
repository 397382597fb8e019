#include "flow/GameClasses.h"

namespace game {

void RegisterLevelClasses() {}

}  // namespace game
