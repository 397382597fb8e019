/*
 * Synthesises notes and hits sample by sample as float buffers. Struck and tuned percussion hands
 * a table of partials to Modal, shaken and brushed sounds go through NoiseBurst, and the remaining
 * voices run their own oscillator or delay-line loop. Voices that take a held length allocate
 * extra time after it, so the release fits inside the returned buffer. Noise comes from the
 * caller's Rng, so the order in which voices are rendered decides their exact samples.
 */
#include "Instruments.h"

#include <algorithm>

namespace audiogen {

// Modes are summed without normalising, so the peak can approach the sum of the amplitudes.
Buffer Modal(const std::vector<Mode>& modes, double seconds, double attack) {
    Buffer out = Make(seconds);
    for (const Mode& m : modes) {
        // Partials close to half the sample rate are dropped, since above it they would fold back
        // as wrong, lower tones.
        if (m.hz >= kRate * 0.45) continue;
        const double w = kTwoPi * m.hz / kRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / kRate;
            out[i] += static_cast<float>(m.amp * AttackDecay(t, attack, m.tau) * std::sin(w * double(i)));
        }
    }
    // An exponential decay never reaches zero, so the end of the buffer needs a fade to avoid a
    // click.
    EndFade(out);
    return out;
}

Buffer Bubble(double hz, double tau, double rise, double amp) {
    // Six time constants leave about 0.25% of the peak (e^-6); the extra 2 ms covers the attack.
    Buffer out = Make(tau * 6.0 + 0.002);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // The rise levels off (1 + rise at most): an unbounded chirp would
        // shriek up past 10 kHz in the tail.
        const double f = hz * (1.0 + rise * (1.0 - std::exp(-t / tau)));
        out[i] = static_cast<float>(amp * AttackDecay(t, 0.0006, tau) * std::sin(phase));
        // Phase is accumulated because the frequency moves; sin(2 pi f t) with a changing f would
        // give the wrong pitch. With hz 800 and rise 0.5 the pitch is about 1053 Hz at t = tau and
        // approaches 1200.
        phase += kTwoPi * f / kRate;
    }
    EndFade(out);
    return out;
}

Buffer NoiseBurst(Rng& rng, double seconds, double lowHz, double highHz, double attack, double tau) {
    Buffer out = Make(seconds);
    // Two stages in series per band edge steepen the slopes. Each stage needs its own state, so
    // one filter cannot serve twice.
    Svf hp1, hp2, lp1, lp2;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // One draw per sample: changing the burst length shifts the random sequence for whatever
        // uses this Rng next.
        double x = rng.Bipolar();
        x = hp2.High(hp1.High(x, lowHz, 0.707), lowHz, 0.707);
        x = lp2.Low(lp1.Low(x, highHz, 0.707), highHz, 0.707);
        out[i] = static_cast<float>(x * AttackDecay(t, attack, tau));
    }
    EndFade(out);
    return out;
}

Buffer Marimba(double hz, double velocity) {
    // Lower bars ring longer: 262 Hz gives 0.5 s, 524 Hz about 0.38 s, and the clamp holds
    // extremes to 0.12 to 0.8 s.
    const double tau = std::clamp(0.5 * std::pow(262.0 / hz, 0.4), 0.12, 0.8);
    return Modal({{hz, velocity, tau}, {hz * 3.93, 0.22 * velocity, tau * 0.18}, {hz * 9.2, 0.05 * velocity, 0.012}},
                 std::min(1.8, tau * 5.0), 0.001);
}

Buffer Glock(double hz, double velocity) {
    // The ratios are those of a free vibrating bar, so they are not whole numbers. Higher partials
    // die sooner, leaving a nearly pure tone.
    return Modal({{hz, velocity, 0.7},
                  {hz * 2.756, 0.3 * velocity, 0.22},
                  {hz * 5.404, 0.09 * velocity, 0.07},
                  {hz * 8.933, 0.03 * velocity, 0.03}},
                 2.4, 0.0008);
}

Buffer ElectricPiano(double hz, double seconds, double velocity) {
    const double release = 0.35;
    Buffer out = Make(seconds + release);
    const double w = kTwoPi * hz / kRate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Modulation depth sets brightness. At velocity 0.5 it starts at 1.35 and settles towards
        // 0.15, so harder notes begin brighter and then mellow.
        const double index = (0.9 + 0.6 * velocity) * std::exp(-t / 0.25) + 0.15;
        double env = AttackDecay(t, 0.004, 1.6);
        // The linear release ends exactly where the buffer does, so no end fade is needed.
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
        const double body = std::sin(w * i + index * std::sin(w * i));
        const double tine = 0.06 * std::exp(-t / 0.03) * std::sin(w * 7.0 * i);
        out[i] = static_cast<float>(velocity * env * (body + tine));
    }
    return out;
}

// Plucked string by Karplus-Strong: one period of noise circulates in a delay line and loses high
// harmonics on each pass.
Buffer Pluck(Rng& rng, double hz, double seconds, double velocity, double brightness) {
    Buffer out = Make(seconds + 0.3);
    // The ring must hold more than one period, so hz has to stay above about kRate / 8192.
    constexpr std::size_t kLine = 8192;
    std::vector<double> line(kLine, 0.0);
    const double delay = kRate / hz - 0.5;  // the averaging filter adds half a sample
    const std::size_t excite = static_cast<std::size_t>(std::ceil(delay));
    std::vector<double> burst(excite);
    // The pick: a noise burst low-passed relative to the note, so plucks stay
    // woody rather than scratchy.
    Svf pick;
    const double pickHz = std::min(6000.0, hz * (3.0 + 8.0 * brightness));
    double mean = 0.0;
    for (std::size_t i = 0; i < 64; ++i) (void)pick.Low(rng.Bipolar(), pickHz, 0.707);  // settle the filter
    for (double& b : burst) {
        b = pick.Low(rng.Bipolar(), pickHz, 0.707) * 1.5;
        mean += b;
    }
    // The averaging filter passes a constant offset almost unchanged, so any mean in the burst
    // would linger for the whole note.
    mean /= double(excite);
    // The loop runs about hz times a second, so this loss per pass makes the string fall by 1/e in
    // 0.9 s; the damped gain does it in 0.06 s.
    const double ringing = std::exp(-1.0 / (hz * 0.9));
    const double damped = std::exp(-1.0 / (hz * 0.06));
    double prev = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        // The period is rarely a whole number of samples, so the read interpolates. With delay
        // 99.5 and n = 100, pos is 0.5 and the read is half of line[0] plus half of line[1].
        const double pos = double(n) - delay;
        double read = 0.0;
        if (pos >= 0.0) {
            const auto i0 = static_cast<std::size_t>(pos);
            const double frac = pos - double(i0);
            read = line[i0 % kLine] * (1.0 - frac) + line[(i0 + 1) % kLine] * frac;
        }
        const double g = double(n) / kRate < seconds ? ringing : damped;
        const double y = (n < excite ? burst[n] - mean : 0.0) + g * 0.5 * (read + prev);
        prev = read;
        line[n % kLine] = y;
        out[n] = static_cast<float>(velocity * y);
    }
    FadeOut(out, 0.02);
    return out;
}

Buffer Pad(double hz, double seconds, double velocity) {
    const double attack = 0.35, release = 0.9;
    Buffer out = Make(seconds + release);
    // Different start phases keep the three saws from beginning in step.
    Osc a(0.0), b(0.31), c(0.67), sub;
    Svf lp;
    // Seven cents: at 440 Hz the side saws run near 441.8 and 438.2 Hz and beat slowly against the
    // middle one.
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double env = std::min(1.0, t / attack);
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
        // Smoothing comes after both ramps are combined, so attack and release share the same soft
        // curve.
        env = SmoothStep(env);
        const double x = (a.Saw(hz) + b.Saw(hz * detune) + c.Saw(hz / detune)) / 3.0 + 0.4 * sub.Sine(hz * 0.5);
        out[i] = static_cast<float>(velocity * env * lp.Low(x, 700.0 + 500.0 * velocity, 0.6));
    }
    return out;
}

Buffer SoftBass(double hz, double seconds, double velocity) {
    const double release = 0.07;
    Buffer out = Make(seconds + release);
    Osc o1, o2, o3;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double env = Adsr(t, seconds, 0.006, 0.25, 0.65, release);
        const double x = o1.Sine(hz) + 0.3 * o2.Sine(hz * 2.0) + 0.1 * o3.Sine(hz * 3.0);
        out[i] = static_cast<float>(velocity * env * x);
    }
    return out;
}

Buffer Flute(Rng& rng, double hz, double seconds, double velocity) {
    const double release = 0.09;
    Buffer out = Make(seconds + release);
    Osc o1, o2, o3, lfo;
    Svf breath;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Vibrato fades in between 0.12 s and 0.37 s, so short notes stay straight. Its full depth
        // of 0.5% is about 9 cents.
        const double vib = 1.0 + 0.005 * SmoothStep((t - 0.12) / 0.25) * lfo.Sine(5.2);
        const double f = hz * vib;
        const double env = Adsr(t, seconds, 0.04, 0.1, 0.85, release);
        const double tone = o1.Sine(f) + 0.12 * o2.Sine(f * 2.0) + 0.04 * o3.Sine(f * 3.0);
        const double air = breath.Band(rng.Bipolar(), f * 2.0, 2.5) * 0.08;
        out[i] = static_cast<float>(velocity * env * (tone + air));
    }
    return out;
}

Buffer MutedHorn(double hz, double seconds, double velocity, double scoop, double wahRate, double vibratoDepth) {
    const double release = 0.1;
    Buffer out = Make(seconds + release);
    Osc saw, lfo;
    Svf filter, soft;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // The scoop is in semitones: 0.4 starts the note about 2.3% sharp and sinks onto pitch
        // with a 60 ms time constant.
        const double bend = scoop * std::exp(-t / 0.06);
        const double vib = vibratoDepth * SmoothStep((t - 0.2) / 0.3) * std::sin(kTwoPi * 5.5 * t);
        const double f = hz * std::pow(2.0, (bend + vib) / 12.0);
        // The filter opens over 70 ms, then closes towards 0.45.
        double open = SmoothStep(t / 0.07) * (0.45 + 0.55 * std::exp(-std::max(0.0, t - 0.07) / 0.18));
        // The wah scales the opening between 0.35 and 1, starting from the closed end.
        if (wahRate > 0.0) open *= 0.35 + 0.65 * (0.5 - 0.5 * std::cos(kTwoPi * wahRate * t));
        const double cutoff = hz * 1.2 + 1600.0 * open;
        const double env = Adsr(t, seconds, 0.03, 0.15, 0.8, release);
        const double tone = filter.Low(saw.Saw(f), cutoff, 2.2);
        out[i] = static_cast<float>(velocity * env * soft.Low(tone, 3200.0, 0.707));
    }
    return out;
}

Buffer SoftKick(double velocity) {
    Buffer out = Make(0.4);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Pitch drops from 132 Hz towards 52 Hz; after 25 ms it is near 81 Hz.
        const double f = 52.0 + 80.0 * std::exp(-t / 0.025);
        out[i] = static_cast<float>(velocity * AttackDecay(t, 0.002, 0.12) * std::sin(phase));
        phase += kTwoPi * f / kRate;
    }
    EndFade(out);
    return out;
}

// NoiseBurst has no level parameter, so velocity scales the finished buffer.
Buffer Shaker(Rng& rng, double velocity) { return NoiseBurst(rng, 0.12, 4000.0, 8500.0, 0.008, 0.022) * velocity; }

Buffer WoodBlock(double hz, double velocity) {
    return Modal({{hz, velocity, 0.035}, {hz * 2.3, 0.35 * velocity, 0.015}}, 0.18, 0.0005);
}

Buffer Brush(Rng& rng, double velocity) { return NoiseBurst(rng, 0.3, 700.0, 4500.0, 0.003, 0.07) * velocity; }

}  // namespace audiogen
