#include "audio/FXController.h"

#include "game/core/SavedKeys.h"
#include "platform/storage/SecurePrefs.h"

namespace game {

void FXController::Awake() { RegisterInstance(this); }

const platform::AudioClip* FXController::ClipOf(FXTypes fxType) const {
    const platform::AudioClip* const* clip = fxs.Find(fxType);
    if (!clip || !*clip)
        throw platform::EngineError(std::string("FXController.fxs has no clip for ") + FXTypeName(fxType));
    return *clip;
}

bool FXController::SwitchOnStoringDefault() {
    const std::string state = SecurePrefs::GetString(saved::kFx);
    // Only the two known values return early; whatever else is stored is overwritten with on, so
    // the next read finds a valid value.
    if (state == saved::kOn) return true;
    if (state == saved::kOff) return false;
    SecurePrefs::SetString(saved::kFx, saved::kOn);
    return true;
}

float FXController::PlayFxSound(FXTypes fxType) {
    // Looked up before the switch is read: a missing clip fails even when off.
    const platform::AudioClip* clip = ClipOf(fxType);
    if (!SwitchOnStoringDefault()) return 0;
    Play2DClipAtPoint(clip, fxType);
    return clip->length;
}

float FXController::PlayClip(const platform::AudioClip* clip) {
    // Off means off; an absent switch counts as on but is left absent: a
    // scene sound writes no saved state.
    if (SecurePrefs::GetString(saved::kFx) == saved::kOff) return 0;
    Play2DClipAtPoint(clip, FXTypes::successlevel);  // the id is not used for playing
    return clip->length;
}

float FXController::PlayFxSoundLoop(FXTypes fxType) {
    const platform::AudioClip* clip = ClipOf(fxType);
    if (!SwitchOnStoringDefault()) return 0;
    Play2DClipAtPointLoop(clip, fxType);
    return clip->length;
}

float FXController::PlayFxSound(FXTypes fxType, float speed) {
    const platform::AudioClip* clip = ClipOf(fxType);
    // Unlike the other forms this one never stores a default.
    if (SecurePrefs::GetString(saved::kFx) != saved::kOn) return 0;
    platform::Ref<FXController> self(this);
    platform::DelayedCall(
        speed - 1.0f, [self, clip, fxType, speed] { self->Play2DClipAtPoint(clip, fxType, speed); },
        "delayed sound effect");
    return clip->length;
}

// The name is turned into an id first, so an unknown name throws before any clip is looked up.
float FXController::PlayFxSoundNamed(std::string fxType) { return PlayFxSound(FXTypeFromName(fxType)); }
float FXController::PlayFxSoundLoopNamed(std::string fxType) { return PlayFxSoundLoop(FXTypeFromName(fxType)); }

platform::AudioSource& FXController::MakeTempAudio(const platform::AudioClip* clip) {
    platform::GameObject* o = platform::NewGameObject(kTempAudioName);
    o->transform.position = {_cameraPos.x, _cameraPos.y};
    o->SetTag(kTempAudiosTag);
    auto& source = o->AddComponent<platform::AudioSource>();
    source.clip = clip;
    // Fully two-dimensional: where the object stands changes nothing heard.
    source.spatialBlend = 0;
    return source;
}

void FXController::Play2DClipAtPoint(const platform::AudioClip* clip, FXTypes) {
    platform::AudioSource& source = MakeTempAudio(clip);
    source.Play();
    // The object goes with its source: destroying only the source would leave an empty object in
    // the scene for each effect.
    platform::Destroy(&source.gameObject(), clip->length);
}

void FXController::Play2DClipAtPointLoop(const platform::AudioClip* clip, FXTypes) {
    platform::AudioSource& source = MakeTempAudio(clip);
    source.loop = true;
    source.Play();
    // Lives until the next level start, restart or home screen clears the tag.
}

void FXController::Play2DClipAtPoint(const platform::AudioClip* clip, FXTypes, float speed) {
    platform::AudioSource& source = MakeTempAudio(clip);
    source.pitch = speed;
    source.Play();
    // The clip's own length, whatever the pitch.
    platform::Destroy(&source.gameObject(), clip->length);
}

// Brings the icon and fxSource in line with the saved switch without changing it, unless the
// stored value is neither on nor off.
void FXController::CheckFxState() {
    const std::string state = SecurePrefs::GetString(saved::kFx);
    if (state == saved::kOn) {
        fxSource->volume = volumeLevel;
        fxImage->sprite = FxOn;
    } else if (state == saved::kOff) {
        fxSource->volume = 0;
        fxImage->sprite = FxOff;
    } else {
        // The volume stays as the scene has it.
        SecurePrefs::SetString(saved::kFx, saved::kOn);
        fxImage->sprite = FxOn;
    }
}

// Flips a known value. An unknown one is not flipped but becomes on, unlike the music toggle,
// where it becomes off.
void FXController::fxToggle() {
    const std::string state = SecurePrefs::GetString(saved::kFx);
    if (state == saved::kOn) {
        fxSource->volume = 0;
        fxImage->sprite = FxOff;
        SecurePrefs::SetString(saved::kFx, saved::kOff);
    } else if (state == saved::kOff) {
        fxSource->volume = volumeLevel;
        fxImage->sprite = FxOn;
        SecurePrefs::SetString(saved::kFx, saved::kOn);
    } else {
        SecurePrefs::SetString(saved::kFx, saved::kOn);
        fxImage->sprite = FxOn;
    }
}

}  // namespace game
