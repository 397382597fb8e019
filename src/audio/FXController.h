#pragma once
// Short sound effects by id, each on a temporary sound object of its own,
// under the saved effects switch.
#include <string>

#include "audio/FXTypes.h"
#include "game/core/Singleton.h"
#include "game/core/Tags.h"
#include "platform/Engine.h"

namespace game {

using Fxs = platform::EditorMap<FXTypes, const platform::AudioClip*>;

class FXController : public platform::Component, public Singleton<FXController> {
public:
    PRED_COMPONENT(FXController)

    // Temporary sound objects: one per effect, found and cleared by this tag.
    static constexpr const char* kTempAudioName = "TempAudio";

    // Follows the switch; the effects themselves do not play through it.
    platform::Ref<platform::AudioSource> fxSource;
    platform::Ref<platform::Image> fxImage;
    Fxs fxs;
    const platform::Sprite* FxOn = nullptr;
    const platform::Sprite* FxOff = nullptr;
    float volumeLevel = 1.0f;
    platform::Vec3 _cameraPos;

    // Each returns the clip's length in seconds, or 0 when nothing plays.
    float PlayFxSound(FXTypes fxType);
    float PlayFxSoundLoop(FXTypes fxType);
    // Plays once at pitch `speed`, after speed - 1 seconds of game time.
    float PlayFxSound(FXTypes fxType, float speed);

    void Play2DClipAtPoint(const platform::AudioClip* clip, FXTypes fxType);
    void Play2DClipAtPointLoop(const platform::AudioClip* clip, FXTypes fxType);
    void Play2DClipAtPoint(const platform::AudioClip* clip, FXTypes fxType, float speed);

    // A scene sound (no effect id): once, unless the switch is "off".
    float PlayClip(const platform::AudioClip* clip);

    void CheckFxState();
    void fxToggle();

    void Awake() override;

    static void Describe(platform::ClassBuilder<FXController>& c) {
        PRED_FIELDS(c, FXController, fxSource, fxImage, fxs, FxOn, FxOff, volumeLevel, _cameraPos);
        // Content and scripts name effects by their id's name.
        c.operation("PlayFxSound", &FXController::PlayFxSoundNamed)
            .operation("PlayFxSoundLoop", &FXController::PlayFxSoundLoopNamed);
        PRED_OPERATIONS(c, FXController, CheckFxState, fxToggle);
    }

private:
    float PlayFxSoundNamed(std::string fxType);
    float PlayFxSoundLoopNamed(std::string fxType);
    const platform::AudioClip* ClipOf(FXTypes fxType) const;
    // Reads the switch; an unknown value (absent included) becomes "on".
    bool SwitchOnStoringDefault();
    platform::AudioSource& MakeTempAudio(const platform::AudioClip* clip);
};

}  // namespace game
