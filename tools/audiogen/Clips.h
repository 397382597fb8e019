#pragma once
// The game's clip list and the renderers behind it.
#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"

namespace audiogen {

enum class ClipKind { Effect, EffectLoop, Music };

struct ClipDef {
    std::string name;
    ClipKind kind;
    // Loudness trim against the effect level: hiss reads louder than its RMS
    // says, low thuds quieter, so they are nudged within a narrow band.
    double trimDb;
    // Mono effects fill `mono`; music fills interleaved stereo.
    std::function<Buffer(Rng&)> renderMono;
    std::function<std::vector<float>(Rng&)> renderStereo;
};

// Level targets (gated RMS, see GatedRms) and peak ceilings.
constexpr double kEffectRmsDb = -17.0;
constexpr double kEffectCeilingDb = -1.5;
constexpr double kMusicRmsDb = -23.0;
constexpr double kMusicCeilingDb = -3.0;  // headroom for the lossy codec's overshoot
constexpr float kMusicQuality = 0.3f;

const std::vector<ClipDef>& AllClips();
// The scene sounds the level clips play by name (SceneEffects.cpp); part of AllClips.
const std::vector<ClipDef>& SceneClips();

Buffer RenderSuccessLevel(Rng&);
Buffer RenderGlassCrack(Rng&);
Buffer RenderChildLaugh(Rng&);
Buffer RenderChildLaugh02(Rng&);
Buffer RenderFailLevel(Rng&);
Buffer RenderCarOpen(Rng&);
Buffer RenderUfo(Rng&);
Buffer RenderWaterLoop(Rng&);
Buffer RenderPlateCrash(Rng&);
Buffer RenderSpray(Rng&);
Buffer RenderWaterFill(Rng&);
Buffer RenderWaterSpray(Rng&);
Buffer RenderRadio(Rng&);
Buffer RenderAirConditionLoop(Rng&);
Buffer RenderTvNoiseLoop(Rng&);
Buffer RenderDrop(Rng&);
Buffer RenderSplash(Rng&);

std::vector<float> RenderMusicHome(Rng&);
std::vector<float> RenderMusicLevel(Rng&);
std::vector<float> RenderMusicUnused(Rng&);
std::vector<float> RenderMusicFail(Rng&);

}  // namespace audiogen
