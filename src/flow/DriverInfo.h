#pragma once
// What the headless driver reports about the game itself (beyond the engine).
#include "platform/reflect/Value.h"

namespace game {

// Name of the current level instance, or null.
platform::Value CurrentLevelInfo();
// The music player: {clip, playing, volume}, or null.
platform::Value MusicInfo();

}  // namespace game
