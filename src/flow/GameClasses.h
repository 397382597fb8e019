#pragma once

namespace game {

// Registers every game component class with the engine's registry (and the
// engine's own classes first).
void RegisterAllClasses();

}  // namespace game
