#pragma once
// Object tags the game's folders share.

namespace game {

// The root of a level instance; every level start destroys what carries it.
inline constexpr const char* kLevelInfoTag = "LevelInfo";
// The temporary sound objects ("TempAudio") of the effects controller.
inline constexpr const char* kTempAudiosTag = "TempAudios";

}  // namespace game
