#pragma once
// Small synthesis toolkit for the audio generator. Everything is plain double
// math on std::vector<float>, seeded explicitly, so the same build always
// renders the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;  // mono, kRate

inline std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }
inline double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double GainToDb(double g) { return g > 0.0 ? 20.0 * std::log10(g) : -300.0; }

// splitmix64: tiny, fast, and identical on every platform (std distributions are not).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    static Rng FromName(const std::string& name, std::uint64_t salt = 0);
    std::uint64_t Next();
    double Uniform();                                   // [0, 1)
    double Bipolar() { return Uniform() * 2.0 - 1.0; }  // [-1, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int n) { return static_cast<int>(Uniform() * n); }

private:
    std::uint64_t state_;
};

// Topology-preserving state-variable filter: stays stable and smooth while its
// cutoff is swept every sample, which the wahs and water sweeps rely on.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out Run(double x, double cutoffHz, double q);
    double Low(double x, double f, double q) { return Run(x, f, q).low; }
    double High(double x, double f, double q) { return Run(x, f, q).high; }
    // Band output scaled to unity gain at the centre frequency.
    double Band(double x, double f, double q) { return Run(x, f, q).band / q; }
    void Reset() { ic1_ = ic2_ = 0.0; }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Band-limited oscillators (polyBLEP) so bright notes do not alias into hiss.
double PolyBlep(double phase, double dt);
class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    double Sine(double hz);
    double Saw(double hz);
    double Square(double hz, double width = 0.5);
    double Triangle(double hz);
    double Phase() const { return phase_; }

private:
    void Step(double hz) {
        phase_ += hz / kRate;
        phase_ -= std::floor(phase_);
    }
    double phase_;
    double tri_ = -1.0;  // phase 0 starts the rising half, so begin at the bottom
};

// Envelope helpers (times in seconds).
double AttackDecay(double t, double attack, double decayTau);
double Adsr(double t, double length, double attack, double decay, double sustain, double release);
double SmoothStep(double x);

// Buffer utilities.
Buffer Make(double seconds);
void AddAt(Buffer& dst, const Buffer& src, double atSeconds, double gain = 1.0);
void AddWrapped(Buffer& dst, const Buffer& src, std::size_t at, double gain = 1.0);
void Scale(Buffer& b, double gain);
inline Buffer operator*(Buffer b, double gain) {
    Scale(b, gain);
    return b;
}
void FadeIn(Buffer& b, double seconds);
void FadeOut(Buffer& b, double seconds);
// Events are cut to a finite length; fading their last quarter (at most 20 ms)
// keeps the cut from clicking however little is left of the decay.
inline void EndFade(Buffer& b) { FadeOut(b, std::min(0.02, double(b.size()) / kRate * 0.25)); }
Buffer WhiteNoise(std::size_t frames, Rng& rng);

// Runs a stateful per-sample process over a loop twice and keeps the second
// pass, so the filter state at the start already carries the end's history and
// the loop point is as continuous as any other sample.
template <class F>
void ProcessCircular(Buffer& b, F&& process) {
    for (float x : b) (void)process(static_cast<double>(x));
    for (float& x : b) x = static_cast<float>(process(static_cast<double>(x)));
}

// Loudness measurement shared by the mastering step and reported figures:
// RMS over 10 ms blocks, skipping blocks more than 30 dB below the loudest
// block, so decaying tails and gaps do not drag the figure down.
double GatedRms(const float* samples, std::size_t frames, int channels);
double Peak(const float* samples, std::size_t count);

// Brings a clip to a target gated RMS with its peak below `ceilingDb`. Peaks a
// plain gain change would push past the ceiling are tamed by a look-ahead
// limiter instead of clipping. Loops skip the limiter (its gain is not
// circular, so it could put a step at the loop point) and settle for less
// level if their peaks demand it.
void Master(std::vector<float>& interleaved, int channels, double targetRmsDb, double ceilingDb, bool loop);

// One-shot trim: drops leading and trailing near-silence, keeping a short
// pre-roll and the natural tail, and fades the very end.
void TrimOneShot(Buffer& b);

}  // namespace audiogen
