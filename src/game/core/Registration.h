#pragma once
// Class registration: each game folder registers its own component classes
// (and content checks) through one function; game/GameClasses.cpp calls
// them bottom up.
#include "platform/Engine.h"
#include "platform/content/ContentChecks.h"

namespace game {

template <class... T>
void RegisterClasses() {
    (platform::RegisterClass<T>(), ...);
}

// Adds a content check once, however often the classes are registered.
template <auto Check>
void AddContentCheckOnce() {
    static bool added = false;
    if (added) return;
    added = true;
    platform::AddContentCheck(Check);
}

void RegisterAudioClasses();
void RegisterServiceClasses();
void RegisterEconomyClasses();
void RegisterFlowClasses();
void RegisterLevelClasses();

}  // namespace game
