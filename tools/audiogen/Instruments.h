#pragma once
// Voices shared by the effects and the music: each renders one mono note or
// event into a fresh buffer that starts at the onset.
#include <vector>

#include "Dsp.h"

namespace audiogen {

struct Mode {
    double hz;
    double amp;
    double tau;  // seconds to fall by 1/e
};

// Sum of exponentially decaying sines: bars, bells, plates, glass.
Buffer Modal(const std::vector<Mode>& modes, double seconds, double attack = 0.0015);

// Minnaert-style bubble: a damped sine whose pitch rises as it closes.
Buffer Bubble(double hz, double tau, double rise, double amp = 1.0);

// Band-limited noise burst with an attack/decay envelope.
Buffer NoiseBurst(Rng& rng, double seconds, double lowHz, double highHz, double attack, double tau);

// Tuned percussion and keys. `seconds` is the held length; tails ring past it.
Buffer Marimba(double hz, double velocity);
Buffer Glock(double hz, double velocity);
Buffer ElectricPiano(double hz, double seconds, double velocity);
Buffer Pluck(Rng& rng, double hz, double seconds, double velocity, double brightness = 0.5);
Buffer Pad(double hz, double seconds, double velocity);
Buffer SoftBass(double hz, double seconds, double velocity);
Buffer Flute(Rng& rng, double hz, double seconds, double velocity);
// Cup-muted brass: the filter opens with each note, and `wahRate` > 0 keeps
// it pumping ("wah-wah") through long notes.
Buffer MutedHorn(double hz, double seconds, double velocity, double scoop, double wahRate, double vibratoDepth);

// Unpitched kit.
Buffer SoftKick(double velocity);
Buffer Shaker(Rng& rng, double velocity);
Buffer WoodBlock(double hz, double velocity);
Buffer Brush(Rng& rng, double velocity);

}  // namespace audiogen
