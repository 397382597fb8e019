/*
 * Provides seeded random numbers, filters, oscillators and envelopes, mixes float buffers, and
 * brings finished clips to level. Rng, Svf and Osc carry state that each generating call moves on,
 * so results depend on how often and in what order they are called. Buffer helpers work in place
 * at kRate, and mixing either drops or wraps whatever passes the end. Master measures with
 * GatedRms and Peak, then scales once for a loop or alternates gain and Limit for a one-shot.
 * TrimOneShot compares against absolute levels, so its cut depends on the gain already applied.
 */
#include "Dsp.h"

#include <algorithm>
#include <limits>

namespace audiogen {

Rng Rng::FromName(const std::string& name, std::uint64_t salt) {
    // FNV-1a of the clip name: each clip gets its own stream, and adding a clip
    // never changes the noise of another.
    std::uint64_t h = 1469598103934665603ull ^ salt;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return Rng(h);
}

std::uint64_t Rng::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits and scales by 2^-53, so the largest result is 1 - 2^-53 and never 1.0.
// Int(5) relies on this to stay within 0 to 4.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

Svf::Out Svf::Run(double x, double cutoffHz, double q) {
    // The clamp keeps tan() finite: at half the sample rate its argument would reach pi/2. Each
    // call advances ic1_ and ic2_ by one sample, so a filter stage needs its own Svf and exactly
    // one call per sample.
    const double f = std::clamp(cutoffHz, 10.0, kRate * 0.49);
    const double g = std::tan(kPi * f / kRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

// Smooths a step of height 2 at the phase wrap over one sample either side. It returns -1 at t = 0
// and nears +1 as t approaches 1, so Saw, raw -1 and +1 there, meets at 0 from both sides. With dt
// = 0 neither branch is taken and nothing is divided.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Osc::Sine(double hz) {
    const double v = std::sin(kTwoPi * phase_);
    Step(hz);
    return v;
}

double Osc::Saw(double hz) {
    const double dt = std::min(hz / kRate, 0.5);
    double v = 2.0 * phase_ - 1.0;
    v -= PolyBlep(phase_, dt);
    Step(hz);
    return v;
}

double Osc::Square(double hz, double width) {
    const double dt = std::min(hz / kRate, 0.5);
    double v = phase_ < width ? 1.0 : -1.0;
    v += PolyBlep(phase_, dt);
    double shifted = phase_ + (1.0 - width);
    shifted -= std::floor(shifted);
    v -= PolyBlep(shifted, dt);
    Step(hz);
    return v;
}

double Osc::Triangle(double hz) {
    // Leaky-integrated band-limited square: soft, flute-like edges.
    const double sq = Square(hz);
    // Square has already advanced the phase, so there is no Step here. Half a cycle lasts 0.5 / dt
    // samples of 4 * dt each, a climb of 2 from -1 to +1; the small leak lets any offset die away.
    const double dt = hz / kRate;
    tri_ = tri_ * (1.0 - 0.0005) + 4.0 * dt * sq;
    return tri_;
}

double AttackDecay(double t, double attack, double decayTau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decayTau);
}

double Adsr(double t, double length, double attack, double decay, double sustain, double release) {
    if (t < 0.0) return 0.0;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0 + (sustain - 1.0) * (u / decay);
        return sustain;
    };
    if (t < length) return held(t);
    const double r = t - length;
    if (r >= release) return 0.0;
    // Release starts from the level reached at `length`, so a note let go during its attack or
    // decay does not jump to the sustain level first.
    return held(length) * (1.0 - r / release);
}

double SmoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

Buffer Make(double seconds) { return Buffer(Frames(seconds), 0.0f); }

void AddAt(Buffer& dst, const Buffer& src, double atSeconds, double gain) {
    const std::size_t at = Frames(atSeconds);
    if (at >= dst.size()) return;
    const std::size_t n = std::min(src.size(), dst.size() - at);
    for (std::size_t i = 0; i < n; ++i) dst[at + i] += static_cast<float>(src[i] * gain);
}

void AddWrapped(Buffer& dst, const Buffer& src, std::size_t at, double gain) {
    if (dst.empty()) return;
    for (std::size_t i = 0; i < src.size(); ++i) dst[(at + i) % dst.size()] += static_cast<float>(src[i] * gain);
}

void Scale(Buffer& b, double gain) {
    for (float& x : b) x = static_cast<float>(x * gain);
}

void FadeIn(Buffer& b, double seconds) {
    const std::size_t n = std::min(b.size(), Frames(seconds));
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<float>(b[i] * SmoothStep(double(i) / n));
}

void FadeOut(Buffer& b, double seconds) {
    const std::size_t n = std::min(b.size(), Frames(seconds));
    const std::size_t start = b.size() - n;
    for (std::size_t i = 0; i < n; ++i)
        b[start + i] = static_cast<float>(b[start + i] * SmoothStep(1.0 - double(i + 1) / n));
}

Buffer WhiteNoise(std::size_t frames, Rng& rng) {
    Buffer b(frames);
    for (float& x : b) x = static_cast<float>(rng.Bipolar());
    return b;
}

double GatedRms(const float* s, std::size_t frames, int channels) {
    constexpr std::size_t kBlock = kRate / 100;
    std::vector<std::pair<double, std::size_t>> blocks;  // mean square, frame count
    double loudest = 0.0;
    for (std::size_t start = 0; start < frames; start += kBlock) {
        const std::size_t n = std::min(kBlock, frames - start);
        double sum = 0.0;
        for (std::size_t i = start * channels; i < (start + n) * channels; ++i) sum += double(s[i]) * s[i];
        const double ms = sum / double(n * channels);
        loudest = std::max(loudest, ms);
        blocks.emplace_back(ms, n);
    }
    if (loudest <= 0.0) return 0.0;
    double sum = 0.0;
    std::size_t count = 0;
    for (auto [ms, n] : blocks) {
        // 1e-3 in mean square is -30 dB. The loudest block passes its own gate, so `count` is
        // never zero; weighting by n keeps a short final block from counting as a full one.
        if (ms < loudest * 1e-3) continue;
        sum += ms * double(n);
        count += n;
    }
    return std::sqrt(sum / double(count));
}

double Peak(const float* s, std::size_t count) {
    double p = 0.0;
    for (std::size_t i = 0; i < count; ++i) p = std::max(p, double(std::fabs(s[i])));
    return p;
}

namespace {

// Gain reduction that never lets a frame exceed `ceiling`: a min-filter over
// the look-ahead window, a slow release, then a moving average no wider than
// the look-ahead so the smoothed gain still sits at or under every peak's need.
void Limit(std::vector<float>& x, int channels, double ceiling) {
    const std::size_t frames = x.size() / channels;
    constexpr std::size_t kLook = 96;
    std::vector<double> need(frames, 1.0);
    for (std::size_t f = 0; f < frames; ++f) {
        double p = 0.0;
        // One gain per frame, taken from the loudest channel, keeps the stereo balance unchanged.
        for (int c = 0; c < channels; ++c) p = std::max(p, double(std::fabs(x[f * channels + c])));
        if (p > ceiling) need[f] = ceiling / p;
    }
    std::vector<double> g(frames, 1.0);
    for (std::size_t f = 0; f < frames; ++f) {
        double m = 1.0;
        const std::size_t lo = f >= kLook ? f - kLook : 0;
        const std::size_t hi = std::min(frames - 1, f + kLook);
        for (std::size_t j = lo; j <= hi; ++j) m = std::min(m, need[j]);
        g[f] = m;
    }
    const double release = 1.0 - std::exp(-1.0 / (0.05 * kRate));
    // Gain may drop at once but climbs back with a 50 ms time constant. The min() can only lower
    // g, so the bound set by the min-filter survives.
    for (std::size_t f = 1; f < frames; ++f) g[f] = std::min(g[f], g[f - 1] + (1.0 - g[f - 1]) * release);
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t f = 0; f < frames; ++f) prefix[f + 1] = prefix[f] + g[f];
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t lo = f >= kLook ? f - kLook : 0;
        const std::size_t hi = std::min(frames, f + kLook + 1);
        // Each g in this window was held at or under need[f] by the min-filter, since f lies
        // within kLook of it, so their average is too. Windows at the ends are shorter, hence the
        // division by hi - lo.
        const double avg = (prefix[hi] - prefix[lo]) / double(hi - lo);
        for (int c = 0; c < channels; ++c) x[f * channels + c] = static_cast<float>(x[f * channels + c] * avg);
    }
}

}  // namespace

void Master(std::vector<float>& x, int channels, double targetRmsDb, double ceilingDb, bool loop) {
    const std::size_t frames = x.size() / channels;
    const double target = DbToGain(targetRmsDb);
    const double ceiling = DbToGain(ceilingDb);
    if (loop) {
        const double rms = GatedRms(x.data(), frames, channels);
        if (rms <= 0.0) return;
        // For example, RMS 0.1 and peak 0.7 with targets of -17 and -1.5 dB: the level asks for
        // 1.41, the ceiling allows 1.20, so 1.20 wins.
        const double gain = std::min(target / rms, ceiling / Peak(x.data(), x.size()));
        for (float& s : x) s = static_cast<float>(s * gain);
        return;
    }
    for (int iter = 0; iter < 8; ++iter) {
        const double rms = GatedRms(x.data(), frames, channels);
        if (rms <= 0.0) return;
        for (float& s : x) s = static_cast<float>(s * (target / rms));
        if (Peak(x.data(), x.size()) <= ceiling) return;
        // Limiting lowers the RMS, so the next pass scales up again; the 3% margin leaves that
        // gain some room under the ceiling.
        Limit(x, channels, ceiling * 0.97);
    }
    // Whatever the limiter could not settle is handled by plain gain: quieter,
    // never clipped.
    const double peak = Peak(x.data(), x.size());
    if (peak > ceiling)
        for (float& s : x) s = static_cast<float>(s * (ceiling / peak));
}

void TrimOneShot(Buffer& b) {
    // Onsets are kept from -70 dBFS so nothing audible is shaved off the
    // attack; tails are cut once they sink under -60 dBFS, where a long
    // exponential decay is inaudible in a game mix anyway.
    constexpr float kOnset = 3e-4f;
    constexpr float kTail = 1e-3f;
    std::size_t first = 0;
    while (first < b.size() && std::fabs(b[first]) <= kOnset) ++first;
    if (first == b.size()) {
        b.clear();
        return;
    }
    std::size_t last = b.size() - 1;
    while (last > first && std::fabs(b[last]) <= kTail) --last;
    const std::size_t preRoll = Frames(0.001);
    const std::size_t begin = first > preRoll ? first - preRoll : 0;
    // Keeps 20 ms past the last loud sample, so the 15 ms fade below falls after it unless the
    // buffer ends sooner.
    const std::size_t end = std::min(b.size(), last + 1 + Frames(0.02));
    b = Buffer(b.begin() + static_cast<std::ptrdiff_t>(begin), b.begin() + static_cast<std::ptrdiff_t>(end));
    FadeOut(b, 0.015);
}

}  // namespace audiogen
