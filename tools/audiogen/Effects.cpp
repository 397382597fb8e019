// Sound effects. Each returns a raw mono take; the caller masters and trims.
// Loops are built circularly (whole LFO periods, circular filtering, events
// wrapped round the end) so the last sample flows into the first.
#include "Clips.h"
#include "Instruments.h"

#include <algorithm>
#include <array>

namespace audiogen {

namespace {

// Damped sine with a falling pitch: door thuds, splash bodies, impacts.
Buffer Thump(double fromHz, double toHz, double tau, double seconds) {
    // Pitch falls with time constant tau / 2, twice as fast as the level: from 120 to 60 Hz with
    // tau 0.09 it is near 82 Hz after 45 ms. Phase is summed sample by sample because f moves, and
    // sin(2 * pi * f * t) would bend the pitch wrongly. Stepping it after use makes the first
    // sample zero.
    Buffer out = Make(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = toHz + (fromHz - toHz) * std::exp(-t / (tau * 0.5));
        out[i] = static_cast<float>(AttackDecay(t, 0.001, tau) * std::sin(phase));
        phase += kTwoPi * f / kRate;
    }
    EndFade(out);
    return out;
}

// Two-pole low-pass over a whole one-shot, to take the edge off bright layers.
void Soften(Buffer& b, double hz) {
    // The filter starts from silence, which suits one-shots; on a loop the start would lack the
    // end's history. Callers soften before their final FadeOut, so the filter's ringing is faded
    // too and the last sample ends at zero.
    Svf f;
    for (float& x : b) x = static_cast<float>(f.Low(x, hz, 0.707));
}

double LogRange(Rng& rng, double lo, double hi) { return lo * std::pow(hi / lo, rng.Uniform()); }

}  // namespace

// The run starts notes at 0, 75, 150 and 225 ms, and the chord lands at 320 ms, after a slightly
// longer step. Its notes 84, 88, 91 and 96 sit over 72 and 60, a C major chord from C4 to C7. The
// sparkles are drawn from a C pentatonic set, so any random pick agrees with it.
Buffer RenderSuccessLevel(Rng& rng) {
    Buffer out = Make(1.25);
    const std::array<double, 4> run = {79, 84, 88, 91};  // G5 C6 E6 G6, climbing
    for (std::size_t i = 0; i < run.size(); ++i) {
        const double at = 0.075 * double(i);
        AddAt(out, Marimba(MidiToHz(run[i]), 0.8), at, 0.55);
        AddAt(out, Glock(MidiToHz(run[i]), 0.5), at, 0.3);
    }
    for (double m : {84.0, 88.0, 91.0, 96.0}) AddAt(out, Glock(MidiToHz(m), 0.5), 0.32, 0.28);
    AddAt(out, Marimba(MidiToHz(72), 0.9), 0.32, 0.45);
    AddAt(out, Marimba(MidiToHz(60), 0.9), 0.32, 0.35);
    const std::array<double, 5> sparkle = {96, 98, 100, 103, 105};
    for (int i = 0; i < 6; ++i) {
        const double at = 0.42 + 0.09 * i + rng.Range(0.0, 0.03);
        AddAt(out, Glock(MidiToHz(sparkle[std::size_t(rng.Int(5))]), 0.4), at, 0.1 * (1.0 - 0.1 * i));
    }
    Soften(out, 11000.0);
    FadeOut(out, 0.25);
    return out;
}

// All layers share one rng, so adding, removing or reordering a draw changes the random values
// after it and with them the rest of the sound.
Buffer RenderGlassCrack(Rng& rng) {
    Buffer out = Make(0.95);
    // The crack: a few snaps in quick succession over a short knock.
    for (int k = 0; k < 4; ++k)
        AddAt(out, NoiseBurst(rng, 0.05, 1800.0, 7000.0, 0.0003, 0.004), 0.012 * k + rng.Range(0.0, 0.006),
              0.9 - 0.15 * k);
    AddAt(out, NoiseBurst(rng, 0.12, 300.0, 2500.0, 0.0005, 0.015), 0.0, 0.6);
    // The shatter: shards ringing at glassy, inharmonic frequencies, thinning out.
    for (int k = 0; k < 45; ++k) {
        // The power of 1.8 crowds shards towards the start: a draw of 0.5 gives 0.04 + 0.6 *
        // 0.287, about 0.21 s, while the range ends at 0.64 s.
        const double at = 0.04 + 0.6 * std::pow(rng.Uniform(), 1.8);
        const double f = LogRange(rng, 1900.0, 5000.0);
        const double tau = rng.Range(0.02, 0.09);
        const double amp = 0.25 * (1.0 - 0.7 * at / 0.64) * rng.Range(0.4, 1.0);
        AddAt(
            out,
            Modal(
                {{f, 1.0, tau}, {f * rng.Range(1.3, 1.7), 0.35, tau * 0.6}, {f * rng.Range(2.1, 2.6), 0.12, tau * 0.4}},
                tau * 5.0, 0.0004),
            at, amp);
    }
    AddAt(out, NoiseBurst(rng, 0.6, 2500.0, 8000.0, 0.01, 0.12), 0.03, 0.22);
    Soften(out, 8000.0);
    FadeOut(out, 0.1);
    return out;
}

namespace {

// Times are in seconds. Laugh needs at least one syllable, a non-empty `pitch` (it indexes size()
// - 1) and vowel lengths above zero, since it divides by them. Designated initialisers in the
// callers must follow this field order.
struct LaughStyle {
    int syllables;
    double period;              // onset to onset
    double aspirate;            // the "h"
    double voiced;              // the vowel
    double lastVoiced;          // the final, drawn-out vowel
    std::vector<double> pitch;  // f0 per syllable (Hz); the last one is reused
    double fall;                // pitch drop across one syllable (fraction)
    std::array<double, 3> formants;
    std::array<double, 3> formantQ;
};

// Cartoon laugh: a band-limited glottal buzz with a giggly tremble, shaped by
// three vowel formants, with breathy "h" onsets.
Buffer Laugh(Rng& rng, const LaughStyle& s) {
    // The last syllable begins after syllables - 1 periods. RenderChildLaugh gives 0.15 * 5 +
    // 0.035 + 0.22 + 0.08 = 1.085 s. The voice closes 5 ms after its vowel, so the spare 80 ms
    // lets the formants ring out and keeps the 30 ms fade off the vowel.
    const double total = s.period * (s.syllables - 1) + s.aspirate + s.lastVoiced + 0.08;
    Buffer out = Make(total);
    std::array<Svf, 3> formant;
    const std::array<double, 3> gain = {1.0, 0.55, 0.22};
    Svf tilt;
    double phase = 0.0;
    double jitter = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Clamping the index lets the last syllable run past one period, with `local` still
        // growing from its onset.
        int syl = std::min(s.syllables - 1, static_cast<int>(t / s.period));
        const double local = t - syl * s.period;
        const bool last = syl == s.syllables - 1;
        const double voicedLen = last ? s.lastVoiced : s.voiced;
        const double u = std::clamp((local - s.aspirate) / voicedLen, 0.0, 1.0);
        const double base = s.pitch[std::min<std::size_t>(std::size_t(syl), s.pitch.size() - 1)];
        jitter += (rng.Bipolar() * 0.02 - jitter) * 0.002;
        // The last vowel falls twice as far: with fall 0.08 and 385 Hz it ends near 323 Hz, before
        // tremble and jitter.
        const double f0 =
            base * (1.0 - s.fall * (last ? 2.0 : 1.0) * u) * (1.0 + 0.03 * std::sin(kTwoPi * 9.0 * t) + jitter);

        // Envelopes: breath rises first, the voice comes in under it.
        const double breath = SmoothStep(local / 0.01) * (1.0 - SmoothStep((local - s.aspirate * 0.8) / 0.02));
        // With aspirate 0.035 the voice starts at 21 ms while the breath fades from 28 to 48 ms,
        // so the two overlap and no gap opens between them.
        const double vStart = s.aspirate * 0.6;
        const double voice = SmoothStep((local - vStart) / 0.015) *
                             (1.0 - SmoothStep((local - (s.aspirate + voicedLen - 0.03)) / 0.035));

        // Harmonics fade out between 6 and 7.5 kHz instead of switching off as
        // the pitch moves, which would click.
        double buzz = 0.0;
        // At 440 Hz this gives 17 harmonics, the top one at 7480 Hz with a weight of about 0.013.
        // One joins or leaves at 7500 Hz, where its weight is zero; the cap of 40 acts only when
        // f0 is below 187.5 Hz.
        const int harmonics = std::min(40, static_cast<int>(7500.0 / f0));
        for (int k = 1; k <= harmonics; ++k) {
            const double fade = std::clamp((7500.0 - k * f0) / 1500.0, 0.0, 1.0);
            buzz += fade * std::sin(kTwoPi * k * phase) / std::pow(double(k), 1.1);
        }
        // Phase counts cycles of f0; dropping whole cycles changes no harmonic because each k is
        // an integer.
        phase += f0 / kRate;
        phase -= std::floor(phase);

        const double src = 0.3 * voice * buzz + (0.2 * breath + 0.02 * voice) * rng.Bipolar();
        double y = 0.0;
        for (int f = 0; f < 3; ++f)
            y += gain[std::size_t(f)] *
                 formant[std::size_t(f)].Band(src, s.formants[std::size_t(f)], s.formantQ[std::size_t(f)]);
        out[i] = static_cast<float>(tilt.Low(y, 6000.0, 0.707));
    }
    FadeOut(out, 0.03);
    return out;
}

}  // namespace

Buffer RenderChildLaugh(Rng& rng) {
    // Aspirate and vowel take 120 of each 150 ms period, which leaves a short gap between
    // syllables; a much longer vowel would be cut off by the next onset.
    return Laugh(rng, {.syllables = 6,
                       .period = 0.15,
                       .aspirate = 0.035,
                       .voiced = 0.085,
                       .lastVoiced = 0.22,
                       .pitch = {440, 455, 430, 415, 400, 385},
                       .fall = 0.08,
                       .formants = {1050, 1650, 3300},
                       .formantQ = {7, 9, 12}});
}

Buffer RenderChildLaugh02(Rng& rng) {
    // Faster and higher than RenderChildLaugh, with pitch climbing to the third syllable before it
    // falls, and a lower first and higher second formant for a different vowel.
    return Laugh(rng, {.syllables = 8,
                       .period = 0.105,
                       .aspirate = 0.025,
                       .voiced = 0.06,
                       .lastVoiced = 0.16,
                       .pitch = {560, 585, 610, 595, 575, 560, 540, 520},
                       .fall = 0.06,
                       .formants = {620, 2400, 3400},
                       .formantQ = {6, 10, 12}});
}

// Nothing here is random, so the seed has no effect. Three notes start 0.36 s apart; the fourth,
// at 3 * 0.36 = 1.08 s, keeps that grid but has its own call because its arguments differ.
Buffer RenderFailLevel(Rng&) {
    Buffer out = Make(1.9);
    const std::array<double, 4> notes = {58, 57, 56, 55};  // Bb3 A3 Ab3 G3: the sad slide down
    for (std::size_t i = 0; i < 3; ++i)
        AddAt(out, MutedHorn(MidiToHz(notes[i]), 0.28, 0.8, 0.5, 0.0, 0.0), 0.36 * double(i));
    AddAt(out, MutedHorn(MidiToHz(notes[3]), 0.66, 0.85, 0.5, 4.5, 0.35), 1.08);
    FadeOut(out, 0.05);
    return out;
}

Buffer RenderCarOpen(Rng& rng) {
    Buffer out = Make(0.75);
    // Handle pull and latch release: two small mechanical clicks.
    AddAt(out, NoiseBurst(rng, 0.03, 1500.0, 5000.0, 0.0003, 0.003), 0.0, 0.7);
    AddAt(out, Modal({{1650, 1.0, 0.012}, {2700, 0.5, 0.008}}, 0.06, 0.0003), 0.0, 0.35);
    AddAt(out, NoiseBurst(rng, 0.03, 1200.0, 4500.0, 0.0003, 0.004), 0.045, 0.6);
    // The clunk: a heavy body thud and the panel ringing briefly.
    AddAt(out, Thump(120.0, 60.0, 0.09, 0.4), 0.07, 0.9);
    AddAt(out, NoiseBurst(rng, 0.2, 80.0, 900.0, 0.001, 0.04), 0.07, 0.7);
    AddAt(out, Modal({{310, 1.0, 0.07}, {517, 0.6, 0.05}, {860, 0.35, 0.035}, {1290, 0.2, 0.02}}, 0.3), 0.07, 0.35);
    // The door swinging out: a puff of air and a faint hinge squeak.
    Buffer whoosh = NoiseBurst(rng, 0.4, 300.0, 1500.0, 0.001, 10.0);
    for (std::size_t i = 0; i < whoosh.size(); ++i) {
        const double s = std::sin(kPi * double(i) / double(whoosh.size()));
        whoosh[i] = static_cast<float>(whoosh[i] * s * s);
    }
    AddAt(out, whoosh, 0.18, 0.3);
    Buffer squeak = Make(0.2);
    double phase = 0.0;
    for (std::size_t i = 0; i < squeak.size(); ++i) {
        const double t = double(i) / kRate;
        // The pitch moves within the squeak, so phase is integrated from f; the second partial
        // reads 2 * phase and stays locked to the first.
        const double f = 780.0 + 200.0 * t / 0.2 + 25.0 * std::sin(kTwoPi * 14.0 * t);
        const double env = std::pow(std::sin(kPi * t / 0.2), 2.0);
        squeak[i] = static_cast<float>(env * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)));
        phase += kTwoPi * f / kRate;
    }
    AddAt(out, squeak, 0.24, 0.07);
    FadeOut(out, 0.08);
    return out;
}

Buffer RenderUfo(Rng&) {
    const double len = 1.9;
    Buffer out = Make(len);
    double phase = 0.0, hum = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Slow swoops up and down with a quick theremin vibrato on top.
        const double swoop = 0.55 * std::sin(kTwoPi * 0.8 * t - 0.6) + 0.2 * std::sin(kTwoPi * 1.7 * t);
        const double vibrato = 0.22 * std::sin(kTwoPi * 6.5 * t);
        // The exponent is in octaves; vibrato is divided by 12 because it is in semitones. The
        // swoop stays within 0.75 octave either way, roughly 380 to 1080 Hz around 640.
        const double f = 640.0 * std::pow(2.0, swoop + vibrato / 12.0);
        const double theremin =
            std::sin(kTwoPi * phase) + 0.18 * std::sin(2.0 * kTwoPi * phase) + 0.06 * std::sin(3.0 * kTwoPi * phase);
        phase += f / kRate;
        phase -= std::floor(phase);
        const double pulse = 0.85 + 0.15 * std::sin(kTwoPi * 11.0 * t);
        const double engine = (std::sin(hum) + 0.5 * std::sin(1.5 * hum)) * (0.7 + 0.3 * std::sin(kTwoPi * 3.0 * t));
        // Unlike `phase`, `hum` is left unwrapped: the engine also reads 1.5 * hum, and removing
        // one turn of 2 pi would flip that partial's sign. The partials are 180 and 270 Hz.
        hum += kTwoPi * 180.0 / kRate;
        // Two SmoothSteps multiply into a 50 ms rise and a 350 ms fall that comes close to zero at
        // `len`, so no FadeOut is needed.
        const double env = SmoothStep(t / 0.05) * SmoothStep((len - t) / 0.35);
        out[i] = static_cast<float>(env * (0.6 * pulse * theremin + 0.12 * engine));
    }
    return out;
}

Buffer RenderWaterLoop(Rng& rng) {
    const std::size_t n = Frames(2.0);
    Buffer out = WhiteNoise(n, rng);
    Svf hp, lp;
    // Both filters sit in one callback, so on the second pass each starts with the state left by
    // the end of the noise.
    ProcessCircular(out, [&](double x) { return lp.Low(hp.High(x, 350.0, 0.707), 2800.0, 0.707); });
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // 2 Hz and 3.5 Hz both fit whole cycles into the two-second loop.
        const double swell = 0.75 + 0.15 * std::sin(kTwoPi * 2.0 * t) + 0.1 * std::sin(kTwoPi * 3.5 * t + 1.0);
        out[i] = static_cast<float>(out[i] * 0.35 * swell);
    }
    // Bubbles start anywhere in the loop, and AddWrapped carries a late one's tail into the
    // opening frames, where AddAt would cut it. No fade follows, as a dip at the seam would be
    // heard on each repeat.
    for (int k = 0; k < 90; ++k) {
        const std::size_t at = std::size_t(rng.Int(int(n)));
        const double f = LogRange(rng, 500.0, 1800.0);
        AddWrapped(out, Bubble(f, rng.Range(0.008, 0.025), rng.Range(0.3, 1.2)), at, rng.Range(0.15, 0.5));
    }
    for (int k = 0; k < 40; ++k) {
        const std::size_t at = std::size_t(rng.Int(int(n)));
        AddWrapped(out, Bubble(LogRange(rng, 2000.0, 4000.0), rng.Range(0.004, 0.01), 0.8), at, rng.Range(0.05, 0.12));
    }
    return out;
}

Buffer RenderPlateCrash(Rng& rng) {
    Buffer out = Make(1.1);
    AddAt(out, NoiseBurst(rng, 0.1, 1200.0, 6000.0, 0.0003, 0.01), 0.0, 0.8);
    AddAt(out, Thump(220.0, 120.0, 0.03, 0.2), 0.0, 0.5);
    // The plate rings once at its own modes before it breaks apart.
    std::vector<Mode> plate;
    double amp = 1.0;
    for (double f : {1210.0, 1987.0, 2860.0, 3710.0, 4690.0, 5830.0}) {
        plate.push_back({f * rng.Range(0.98, 1.02), amp, rng.Range(0.12, 0.3)});
        amp *= 0.7;
    }
    AddAt(out, Modal(plate, 1.1, 0.0005), 0.0, 0.35);
    double at = 0.05;
    // Pieces land at running intervals: the first between 0.10 and 0.14 s, the fifth between 0.30
    // and 0.50 s, with the gain factor falling from 1.0 to 0.4.
    for (int k = 0; k < 5; ++k) {
        at += rng.Range(0.05, 0.09);
        const double fall = 1.0 - 0.15 * k;
        AddAt(out, NoiseBurst(rng, 0.05, 1500.0, 7000.0, 0.0003, 0.006), at, 0.45 * fall);
        std::vector<Mode> shard;
        for (int m = 0; m < 3; ++m)
            shard.push_back({LogRange(rng, 1800.0, 5200.0), 1.0 / (m + 1), rng.Range(0.04, 0.1)});
        AddAt(out, Modal(shard, 0.5, 0.0004), at, 0.3 * fall);
    }
    for (int k = 0; k < 20; ++k) {
        const double t = rng.Range(0.1, 0.8);
        const double f = LogRange(rng, 3000.0, 6500.0);
        AddAt(out, Modal({{f, 1.0, rng.Range(0.015, 0.04)}}, 0.2, 0.0003), t, 0.1 * (1.0 - t));
    }
    Soften(out, 10000.0);
    FadeOut(out, 0.1);
    return out;
}

Buffer RenderSpray(Rng& rng) {
    const double len = 0.75;
    Buffer out = Make(len);
    // Each stage has its own Svf because a filter holds the history of one signal; sharing one
    // would mix them. Two equal stages in a row double the slope.
    Svf hp1, hp2, lp1, lp2, peak, flutterLp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double x = rng.Bipolar();
        x = hp2.High(hp1.High(x, 2200.0, 0.707), 2200.0, 0.707);
        x = lp2.Low(lp1.Low(x, 8000.0, 0.707), 8000.0, 0.707);
        x += 0.5 * peak.Band(x, 5500.0, 3.0);
        const double flutter = 0.9 + 0.6 * flutterLp.Low(rng.Bipolar(), 30.0, 0.707);
        // Rises in 25 ms, holds, then falls from 0.55 to 0.72 s, so the last 30 ms are silent and
        // no fade is needed. The exponential term adds up to 30% early on, for a stronger first
        // gush.
        const double env =
            SmoothStep(t / 0.025) * (1.0 - SmoothStep((t - 0.55) / 0.17)) * (1.0 + 0.3 * std::exp(-t / 0.05));
        out[i] = static_cast<float>(x * env * flutter);
    }
    // The nozzle's tiny click as the cap is pressed.
    AddAt(out, NoiseBurst(rng, 0.02, 2000.0, 6000.0, 0.0003, 0.003), 0.0, 0.4);
    return out;
}

Buffer RenderWaterFill(Rng& rng) {
    const double len = 1.7;
    Buffer out = Make(len);
    // The air column shortens as the glass fills, so its resonance climbs.
    auto resonance = [&](double t) { return 320.0 / (1.0 - 0.65 * t / len); };
    // The resonance runs from 320 Hz to 320 / 0.35, about 914 Hz. Bubbles follow it within 10%, so
    // they climb with the pour; the loop stops 0.15 s before the end to leave the last one room.
    double at = 0.0;
    while (at < len - 0.15) {
        const double f = resonance(at) * rng.Range(0.9, 1.1);
        AddAt(out, Bubble(f, rng.Range(0.018, 0.03), 0.6), at, rng.Range(0.35, 0.6));
        at += rng.Range(0.045, 0.08);
    }
    Svf band, hp, lp, lp2;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double x = rng.Bipolar();
        const double body = lp2.Low(lp.Low(hp.High(x, 200.0, 0.707), 1500.0, 0.707), 3000.0, 0.707);
        // The pour is tuned to 2.2 times the column, 704 Hz rising to about 2010 Hz, so it lies
        // above the bubbles while moving with them.
        const double pour = band.Band(x, resonance(t) * 2.2, 2.5) * 0.2 + body * 0.12;
        out[i] += static_cast<float>(pour);
    }
    FadeIn(out, 0.04);
    FadeOut(out, 0.2);
    return out;
}

Buffer RenderWaterSpray(Rng& rng) {
    Buffer out = Make(0.85);
    AddAt(out, NoiseBurst(rng, 0.85, 1200.0, 6500.0, 0.004, 0.22), 0.0, 0.7);
    AddAt(out, NoiseBurst(rng, 0.4, 600.0, 1300.0, 0.003, 0.08), 0.0, 0.35);
    for (int k = 0; k < 30; ++k) {
        // The power of 1.5 makes droplets dense at first: a draw of 0.5 lands at about 0.22 s,
        // while the range ends at 0.61 s.
        const double t = 0.01 + 0.6 * std::pow(rng.Uniform(), 1.5);
        AddAt(out, Bubble(LogRange(rng, 1800.0, 4000.0), rng.Range(0.004, 0.012), 0.8), t, rng.Range(0.15, 0.35));
    }
    FadeOut(out, 0.1);
    return out;
}

Buffer RenderRadio(Rng& rng) {
    const double len = 1.95;
    Buffer out = Make(len);
    // Tuning: static and a heterodyne whistle sweeping across stations.
    Svf shp, slp, slp2;
    double wphase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Static drops from 0.33 to 0.03 between 0.5 and 0.75 s; the remainder stays under the
        // tune, which enters at 0.68 s.
        const double staticAmp = 0.3 * (1.0 - SmoothStep((t - 0.5) / 0.25)) + 0.03;
        const double noise = slp2.Low(slp.Low(shp.High(rng.Bipolar(), 500.0, 0.707), 4000.0, 0.707), 4000.0, 0.707);
        const double whistleAmp =
            0.18 * (1.0 - SmoothStep((t - 0.45) / 0.25)) * (0.6 + 0.4 * std::sin(kTwoPi * 7.0 * t));
        const double f = 1150.0 + 650.0 * std::cos(kTwoPi * t / 0.6);
        out[i] = static_cast<float>(staticAmp * noise + whistleAmp * std::sin(wphase));
        wphase += kTwoPi * f / kRate;
    }
    // Snatches of chatter between stations: buzzy vowels through a formant.
    for (double at : {0.22, 0.43}) {
        Buffer chatter = Make(0.09);
        Osc buzz;
        Svf f1, f2;
        for (std::size_t i = 0; i < chatter.size(); ++i) {
            const double t = double(i) / kRate;
            const double src = buzz.Saw(130.0 + 40.0 * t / 0.09);
            chatter[i] = static_cast<float>(std::sin(kPi * t / 0.09) *
                                            (f1.Band(src, 700.0, 5.0) + 0.6 * f2.Band(src, 1200.0, 6.0)));
        }
        AddAt(out, chatter, at, 0.35);
    }
    // The station: a little tune through a small speaker.
    Buffer tune = Make(len);
    const std::array<std::pair<double, double>, 8> melody = {
        {{76, 0.13}, {79, 0.13}, {81, 0.13}, {79, 0.13}, {76, 0.13}, {72, 0.13}, {74, 0.13}, {72, 0.35}}};
    // The durations add up to 1.26 s, so the melody ends at 1.94 s, just inside `len`; a longer
    // one would be cut by AddAt.
    double at = 0.68;
    for (auto [midi, dur] : melody) {
        // A 0.13 s note is held for 0.104 s and released over 0.05 s, so it is done at 0.154 s,
        // within its 0.18 s buffer. It overlaps the next note by 24 ms, which hides the joins.
        Buffer note = Make(dur + 0.05);
        Osc sq;
        for (std::size_t i = 0; i < note.size(); ++i) {
            const double t = double(i) / kRate;
            note[i] = static_cast<float>(Adsr(t, dur * 0.8, 0.005, 0.08, 0.6, 0.05) * sq.Square(MidiToHz(midi), 0.35));
        }
        AddAt(tune, note, at, 0.35);
        at += dur;
    }
    AddAt(tune, SoftBass(MidiToHz(48), 0.45, 1.0), 0.68, 0.4);
    AddAt(tune, SoftBass(MidiToHz(43), 0.35, 1.0), 1.2, 0.4);
    AddAt(tune, SoftBass(MidiToHz(48), 0.3, 1.0), 1.6, 0.4);
    Svf bhp1, bhp2, blp1, blp2;
    // The whole tune is mixed before this step so its notes distort together, as through one
    // speaker. Two stages each way cut steeply below 400 and above 3000 Hz, and tanh(1.5 * y) /
    // 1.5 leaves quiet samples almost unchanged while holding loud ones within 0.667.
    for (float& x : tune) {
        double y = bhp2.High(bhp1.High(x, 400.0, 0.707), 400.0, 0.707);
        y = blp2.Low(blp1.Low(y, 3000.0, 0.707), 3000.0, 0.707);
        x = static_cast<float>(std::tanh(1.5 * y) / 1.5);
    }
    AddAt(out, tune, 0.0);
    FadeOut(out, 0.12);
    return out;
}

Buffer RenderAirConditionLoop(Rng& rng) {
    const std::size_t n = Frames(3.0);
    Buffer out = WhiteNoise(n, rng);
    Svf hp, lp, band, air;
    // A rumble and a fainter airy band are filtered in parallel from the same sample. All four
    // filters are called once per sample on both passes, which keeps their states circular.
    ProcessCircular(out, [&](double x) {
        const double y = lp.Low(hp.High(x, 120.0, 0.707), 900.0, 0.707);
        return 0.8 * y + 0.12 * air.Low(band.Band(x, 1500.0, 0.7), 2500.0, 0.707);
    });
    // Compressor hum on 60 Hz harmonics; the fan blades beat at 15 Hz. Both fit
    // whole cycles into three seconds.
    const std::array<double, 8> harmonic = {0.25, 1.0, 0.35, 0.5, 0.15, 0.2, 0.06, 0.08};
    std::array<double, 8> phase{};
    // Random start phases keep the harmonics from all peaking together. harmonic[0] is 60 Hz, so
    // the strongest, harmonic[1], is 120 Hz.
    for (double& p : phase) p = rng.Range(0.0, kTwoPi);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double hum = 0.0;
        for (std::size_t k = 0; k < harmonic.size(); ++k)
            hum += harmonic[k] * std::sin(kTwoPi * 60.0 * double(k + 1) * t + phase[k]);
        const double blades = 0.85 + 0.15 * std::sin(kTwoPi * 15.0 * t);
        out[i] = static_cast<float>(out[i] * blades + 0.12 * hum);
    }
    return out;
}

Buffer RenderTvNoiseLoop(Rng& rng) {
    const std::size_t n = Frames(2.0);
    Buffer out = WhiteNoise(n, rng);
    Svf hp, lp1, lp2;
    ProcessCircular(out,
                    [&](double x) { return lp2.Low(lp1.Low(hp.High(x, 250.0, 0.707), 6500.0, 0.707), 6500.0, 0.707); });
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // 60 Hz makes 120 whole cycles in two seconds. A new length or rate must keep that product
        // whole, or the level jumps at the seam.
        out[i] = static_cast<float>(out[i] * (0.85 + 0.15 * std::sin(kTwoPi * 60.0 * t)));
    }
    return out;
}

Buffer RenderDrop(Rng&) {
    Buffer out = Make(0.3);
    auto plip = [](double from, double to, double tau, double seconds) {
        Buffer b = Make(seconds);
        double phase = 0.0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const double t = double(i) / kRate;
            // Pitch rises, the reverse of Thump, with a 12 ms time constant: going from 950 to
            // 2300 Hz it passes about 1803 Hz at 12 ms.
            const double f = from + (to - from) * (1.0 - std::exp(-t / 0.012));
            b[i] = static_cast<float>(AttackDecay(t, 0.0008, tau) * std::sin(phase));
            phase += kTwoPi * f / kRate;
        }
        EndFade(b);
        return b;
    };
    AddAt(out, plip(950.0, 2300.0, 0.035, 0.25), 0.0, 0.8);
    AddAt(out, Bubble(600.0, 0.02, 0.3), 0.0, 0.3);
    AddAt(out, plip(1400.0, 2600.0, 0.02, 0.15), 0.11, 0.25);
    FadeOut(out, 0.03);
    return out;
}

Buffer RenderSplash(Rng& rng) {
    const double len = 1.5;
    Buffer out = Make(len);
    AddAt(out, Thump(95.0, 45.0, 0.1, 0.5), 0.0, 0.7);
    Svf body, mid;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double x = rng.Bipolar();
        // The cutoff closes from 6100 Hz towards 600, near 2620 Hz at 0.25 s, so the wash darkens
        // as it fades.
        const double wash = body.Low(x, 600.0 + 5500.0 * std::exp(-t / 0.25), 0.8) * AttackDecay(t, 0.008, 0.3);
        const double sploosh = mid.Band(x, 700.0, 1.0) * AttackDecay(t, 0.01, 0.2);
        out[i] += static_cast<float>(0.8 * wash + 0.4 * sploosh);
    }
    for (int k = 0; k < 6; ++k)
        AddAt(out, Bubble(rng.Range(250.0, 500.0), rng.Range(0.04, 0.07), 0.5), rng.Range(0.02, 0.2), 0.4);
    // Droplets fall from 0.15 to 1.25 s, denser early on, and the time factor in their gain
    // shrinks from about 0.93 to 0.42.
    for (int k = 0; k < 45; ++k) {
        const double t = 0.15 + 1.1 * std::pow(rng.Uniform(), 1.3);
        AddAt(out, Bubble(LogRange(rng, 900.0, 3200.0), rng.Range(0.006, 0.02), 1.0), t,
              rng.Range(0.1, 0.3) * (1.0 - 0.6 * t / 1.3));
    }
    FadeOut(out, 0.2);
    return out;
}

}  // namespace audiogen
