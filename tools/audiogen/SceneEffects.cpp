// Scene sounds: the small foley and voice reactions that the level clips play
// by name at their moments (a pour, a thud, a whoosh, a gasp...). They have
// no effect id; they are mastered like every other effect.
#include "Clips.h"
#include "Instruments.h"

#include <algorithm>
#include <array>
#include <functional>

namespace audiogen {

namespace {

// A short cartoon voice: a band-limited buzz through three vowel formants,
// its pitch and loudness following `pitch(u)` and `level(u)` over u in [0, 1].
Buffer Voice(Rng& rng, double seconds, const std::function<double(double)>& pitch,
             const std::function<double(double)>& level, std::array<double, 3> formants, double breath) {
    Buffer out = Make(seconds);
    std::array<Svf, 3> formant;
    const std::array<double, 3> gain = {1.0, 0.5, 0.2};
    const std::array<double, 3> q = {6.0, 9.0, 12.0};
    Svf tilt;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double u = t / seconds;
        const double f0 = pitch(u) * (1.0 + 0.02 * std::sin(kTwoPi * 6.0 * t));
        double buzz = 0.0;
        const int harmonics = std::min(40, static_cast<int>(7000.0 / f0));
        for (int k = 1; k <= harmonics; ++k) {
            const double fade = std::clamp((7000.0 - k * f0) / 1500.0, 0.0, 1.0);
            buzz += fade * std::sin(kTwoPi * k * phase) / std::pow(double(k), 1.1);
        }
        phase += f0 / kRate;
        phase -= std::floor(phase);
        const double env = level(u);
        const double src = env * (0.3 * buzz + breath * rng.Bipolar());
        double y = 0.0;
        for (std::size_t f = 0; f < 3; ++f) y += gain[f] * formant[f].Band(src, formants[f], q[f]);
        out[i] = static_cast<float>(tilt.Low(y, 6000.0, 0.707));
    }
    FadeIn(out, 0.01);
    FadeOut(out, 0.04);
    return out;
}

// A sine whose pitch glides from `fromHz` to `toHz` along `shape`.
Buffer Glide(double fromHz, double toHz, double seconds, double attack, double tau,
             const std::function<double(double)>& shape) {
    Buffer out = Make(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = fromHz + (toHz - fromHz) * shape(t / seconds);
        out[i] = static_cast<float>(AttackDecay(t, attack, tau) * std::sin(phase));
        phase += kTwoPi * f / kRate;
    }
    EndFade(out);
    return out;
}

double Hump(double u) { return std::sin(3.14159265358979 * std::clamp(u, 0.0, 1.0)); }

}  // namespace

Buffer RenderScenePour(Rng& rng) {
    // Liquid glugging out of a bottle: a run of bubbles rising in pitch as it fills.
    Buffer out = Make(1.2);
    for (int k = 0; k < 26; ++k) {
        const double at = 0.03 + 0.04 * k + rng.Range(0.0, 0.02);
        const double hz = 420.0 + 18.0 * k + rng.Range(-40.0, 40.0);
        AddAt(out, Bubble(hz, rng.Range(0.02, 0.04), rng.Range(1.2, 1.8)), at, rng.Range(0.35, 0.6));
    }
    AddAt(out, NoiseBurst(rng, 1.1, 500.0, 2500.0, 0.05, 0.5), 0.0, 0.12);
    FadeOut(out, 0.15);
    return out;
}

Buffer RenderSceneThud(Rng& rng) {
    // Something heavy landing: a low body, a knock, a little floor rattle.
    Buffer out = Make(0.6);
    AddAt(out, Glide(140.0, 48.0, 0.5, 0.001, 0.12, [](double u) { return std::sqrt(u); }), 0.0, 1.0);
    AddAt(out, NoiseBurst(rng, 0.15, 80.0, 1200.0, 0.0005, 0.03), 0.0, 0.8);
    AddAt(out, Modal({{210, 1.0, 0.05}, {330, 0.5, 0.04}, {520, 0.25, 0.03}}, 0.2), 0.0, 0.3);
    return out;
}

Buffer RenderSceneWhoosh(Rng& rng) {
    // Air rushing past: noise through a band that sweeps up and back down.
    Buffer out = Make(0.7);
    Buffer noise = WhiteNoise(out.size(), rng);
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double u = double(i) / double(out.size());
        const double hz = 300.0 + 2200.0 * Hump(u);
        out[i] = static_cast<float>(Hump(std::pow(u, 0.8)) * f.Band(noise[i], hz, 2.0));
    }
    EndFade(out);
    return out;
}

Buffer RenderSceneSplat(Rng& rng) {
    // A wet slap: a burst of low noise, a squelchy drop in pitch, a few drips.
    Buffer out = Make(0.7);
    AddAt(out, NoiseBurst(rng, 0.25, 150.0, 2200.0, 0.0008, 0.05), 0.0, 1.0);
    AddAt(out, Glide(260.0, 90.0, 0.25, 0.002, 0.07, [](double u) { return u; }), 0.0, 0.7);
    for (int k = 0; k < 5; ++k)
        AddAt(out, Bubble(rng.Range(700.0, 1300.0), 0.02, 1.6), 0.18 + 0.08 * k + rng.Range(0.0, 0.03), 0.3);
    return out;
}

Buffer RenderScenePop(Rng& rng) {
    // A cork-like pop: a click and a short upward blip.
    Buffer out = Make(0.3);
    AddAt(out, NoiseBurst(rng, 0.02, 1000.0, 6000.0, 0.0002, 0.004), 0.0, 0.8);
    AddAt(out, Glide(500.0, 1400.0, 0.12, 0.001, 0.04, [](double u) { return std::sqrt(u); }), 0.005, 0.9);
    return out;
}

Buffer RenderSceneBoing(Rng&) {
    // A spring: a pitch wobbling around a falling centre.
    Buffer out = Make(0.8);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = (260.0 - 60.0 * t) * (1.0 + 0.25 * std::exp(-t * 4.0) * std::sin(kTwoPi * 14.0 * t));
        out[i] = static_cast<float>(AttackDecay(t, 0.002, 0.3) * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)));
        phase += kTwoPi * f / kRate;
    }
    EndFade(out);
    return out;
}

Buffer RenderSceneSparkle(Rng& rng) {
    // A bright little shimmer of bells for something clean and shiny.
    Buffer out = Make(1.0);
    const std::array<double, 6> notes = {88, 91, 95, 98, 100, 103};
    for (int k = 0; k < 9; ++k)
        AddAt(out, Glock(MidiToHz(notes[std::size_t(rng.Int(6))]), 0.5), 0.05 * k + rng.Range(0.0, 0.02),
              0.35 * (1.0 - 0.06 * k));
    FadeOut(out, 0.2);
    return out;
}

Buffer RenderSceneSquirt(Rng& rng) {
    // A squeeze bottle: a short hiss that narrows, with a wet tail.
    Buffer out = Make(0.45);
    Buffer noise = WhiteNoise(out.size(), rng);
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = 2500.0 - 1500.0 * t / 0.45;
        out[i] = static_cast<float>(AttackDecay(t, 0.005, 0.12) * f.Band(noise[i], hz, 3.0));
    }
    AddAt(out, Bubble(900.0, 0.03, 1.4), 0.1, 0.4);
    EndFade(out);
    return out;
}

Buffer RenderSceneGrumble(Rng& rng) {
    // A low, annoyed "hrrmm": a growling voice with a rough tremble.
    return Voice(
        rng, 0.8, [](double u) { return 150.0 - 30.0 * u + 12.0 * std::sin(u * 50.0); },
        [](double u) { return Hump(std::pow(u, 0.6)); }, {500, 1100, 2500}, 0.05);
}

Buffer RenderSceneGasp(Rng& rng) {
    // A surprised in-breath "hah!": breath first, the voice jumping up.
    Buffer out = Make(0.55);
    AddAt(out, NoiseBurst(rng, 0.18, 900.0, 4000.0, 0.02, 0.08), 0.0, 0.5);
    AddAt(out,
          Voice(
              rng, 0.35, [](double u) { return 380.0 + 160.0 * std::sqrt(u); },
              [](double u) { return Hump(std::pow(u, 0.35)); }, {800, 1300, 2900}, 0.12),
          0.08, 0.9);
    return out;
}

Buffer RenderSceneOuch(Rng& rng) {
    // "Ow-ow!": two yelps that jump up and fall away.
    Buffer out = Make(0.8);
    for (int k = 0; k < 2; ++k)
        AddAt(out,
              Voice(
                  rng, 0.3, [](double u) { return 520.0 + 260.0 * Hump(u * 0.8) - 200.0 * u; },
                  [](double u) { return Hump(std::pow(u, 0.4)); }, {750, 1150, 2800}, 0.04),
              0.34 * k, k == 0 ? 1.0 : 0.85);
    return out;
}

Buffer RenderSceneCheer(Rng& rng) {
    // A delighted "woo-hoo!": a rising whoop, then a higher one.
    Buffer out = Make(1.0);
    AddAt(out,
          Voice(
              rng, 0.4, [](double u) { return 330.0 + 200.0 * u; }, [](double u) { return Hump(std::pow(u, 0.5)); },
              {400, 900, 2600}, 0.03),
          0.0, 0.9);
    AddAt(out,
          Voice(
              rng, 0.5, [](double u) { return 480.0 + 220.0 * Hump(u) - 80.0 * u; },
              [](double u) { return Hump(std::pow(u, 0.4)); }, {450, 1000, 2700}, 0.03),
          0.42, 1.0);
    return out;
}

const std::vector<ClipDef>& SceneClips() {
    using K = ClipKind;
    static const std::vector<ClipDef> clips = {
        {"scene_pour", K::Effect, 0.0, RenderScenePour, {}},
        {"scene_thud", K::Effect, 1.0, RenderSceneThud, {}},
        {"scene_whoosh", K::Effect, -1.0, RenderSceneWhoosh, {}},
        {"scene_splat", K::Effect, 0.0, RenderSceneSplat, {}},
        {"scene_pop", K::Effect, 0.0, RenderScenePop, {}},
        {"scene_boing", K::Effect, 0.0, RenderSceneBoing, {}},
        {"scene_sparkle", K::Effect, 0.0, RenderSceneSparkle, {}},
        {"scene_squirt", K::Effect, -1.0, RenderSceneSquirt, {}},
        {"scene_grumble", K::Effect, 0.0, RenderSceneGrumble, {}},
        {"scene_gasp", K::Effect, 0.0, RenderSceneGasp, {}},
        {"scene_ouch", K::Effect, 0.0, RenderSceneOuch, {}},
        {"scene_cheer", K::Effect, 0.0, RenderSceneCheer, {}},
    };
    return clips;
}

}  // namespace audiogen
