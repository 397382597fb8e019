/*
 * Holds the table of audio clips, pairing each name with its kind and the function that renders
 * it. The clips listed here come first and those of SceneClips follow, so callers see a single
 * list.
 */
#include "Clips.h"

namespace audiogen {

const std::vector<ClipDef>& AllClips() {
    using K = ClipKind;
    // The lambda runs once, on the first call; later calls return the same vector, so references
    // to it stay valid between calls.
    static const std::vector<ClipDef> clips = [] {
        // Effects and loops fill the first renderer and leave the second empty; music rows do the
        // reverse. A new row must follow its kind.
        std::vector<ClipDef> all = {
            {"successlevel", K::Effect, 0.0, RenderSuccessLevel, {}},
            {"level001_glass_crack", K::Effect, 0.0, RenderGlassCrack, {}},
            {"level001_child_laugh", K::Effect, 0.0, RenderChildLaugh, {}},
            {"level001_child_laugh02", K::Effect, 0.0, RenderChildLaugh02, {}},
            {"faillevel", K::Effect, 0.0, RenderFailLevel, {}},
            {"level002_car_open", K::Effect, 1.0, RenderCarOpen, {}},
            {"level002_ufo", K::Effect, 0.0, RenderUfo, {}},
            {"level004_water", K::EffectLoop, -0.5, RenderWaterLoop, {}},
            {"level004_plate_crash", K::Effect, 0.0, RenderPlateCrash, {}},
            {"level005_spray", K::Effect, -1.0, RenderSpray, {}},
            {"level005_water_fill", K::Effect, 0.0, RenderWaterFill, {}},
            {"level005_water_spray", K::Effect, -1.0, RenderWaterSpray, {}},
            {"level006_radio", K::Effect, 0.0, RenderRadio, {}},
            {"level006_air_condition", K::EffectLoop, 1.0, RenderAirConditionLoop, {}},
            {"level006_tv_noise", K::EffectLoop, -1.0, RenderTvNoiseLoop, {}},
            {"level007_drop", K::Effect, 0.0, RenderDrop, {}},
            {"level008_splash", K::Effect, 0.0, RenderSplash, {}},
            {"music_home", K::Music, 0.0, {}, RenderMusicHome},
            {"music_level", K::Music, 0.0, {}, RenderMusicLevel},
            {"music_fail", K::Music, 0.0, {}, RenderMusicFail},
            // Interface clicks.
            {"ui_click", K::Effect, -1.0, RenderUiClick, {}},
            {"ui_refused", K::Effect, -1.0, RenderUiRefused, {}},
        };
        const std::vector<ClipDef>& scene = SceneClips();
        // Copied in as they are: a name already listed above would appear twice.
        all.insert(all.end(), scene.begin(), scene.end());
        return all;
    }();
    return clips;
}

}  // namespace audiogen
