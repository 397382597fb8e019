#pragma once
// The music tracks, by their index in AudioController.sounds (the saved
// currentAudio). Index 2 is never chosen.

namespace game {

enum class MusicTrack : int {
    Home = 0,
    Level = 1,
    Failure = 3,
};

}  // namespace game
