#pragma once

namespace game {

// Registers every component class with the engine's registry: the engine's
// own, then the game's, folder by folder from the bottom up.
void RegisterAllClasses();

}  // namespace game
