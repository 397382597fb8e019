#pragma once

namespace game {

// Registers every component class with the engine's registry: the engine's
// own, then the game's, area by area.
void RegisterAllClasses();

// Flow, economy (wallet), audio and services classes.
void RegisterFlowClasses();
// The level framework, the levels, and the rewarded-video grants.
void RegisterLevelClasses();

}  // namespace game
