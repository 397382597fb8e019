/*
 * Plays the background music through one source, guided by two saved values: the track number and
 * the on/off switch. Both are read from the store whenever they are needed, so no copy here can go
 * stale. Start and set_currentAudio end in CheckMusicState, which loads the track, then makes
 * volume, icon and playback follow the switch. Awake registers the instance that Start compares
 * itself with.
 */
#include "audio/AudioController.h"

#include "game/core/SavedKeys.h"
#include "platform/storage/SecurePrefs.h"

namespace game {

void AudioController::Awake() { RegisterInstance(this); }

void AudioController::Start() {
    // A second instance destroyed its own component on creation: no first frame.
    if (Instance().get() != this) return;
    CheckMusicState();
}

int AudioController::currentAudio() const { return saved::ReadInt(saved::kCurrentAudio, saved::kCurrentAudioDefault); }

void AudioController::set_currentAudio(int value) {
    saved::WriteInt(saved::kCurrentAudio, value);
    gameMusic->clip = Track(value);
    CheckMusicState();
}

const platform::AudioClip* AudioController::Track(int index) const {
    // Checked while still signed, since -1 cast to size_t would become a huge index. With four
    // tracks, 0 to 3 pass and 4 throws.
    if (index < 0 || index >= static_cast<int>(sounds.size()))
        throw platform::EngineError("AudioController.sounds has no track " + std::to_string(index) + " (it holds " +
                                    std::to_string(sounds.size()) + ")");
    return sounds[static_cast<size_t>(index)];
}

void AudioController::TurnOn() {
    gameMusic->volume = volume;
    musicImage->sprite = musicOn;
    gameMusic->Play();
}

void AudioController::CheckMusicState() {
    // Set in every state, even off: TurnOn picks no clip, so a later musicToggle relies on the one
    // loaded here.
    gameMusic->clip = Track(currentAudio());
    gameMusic->volume = volume;
    const std::string state = SecurePrefs::GetString(saved::kMusic);
    if (state == saved::kOn) {
        TurnOn();
    } else if (state == saved::kOff) {
        gameMusic->volume = 0;
        musicImage->sprite = musicOff;
        gameMusic->Stop();
    } else {
        // First run, or a value this build does not know: music on.
        SecurePrefs::SetString(saved::kMusic, saved::kOn);
        musicImage->sprite = musicOn;
        gameMusic->volume = volume;
        gameMusic->Play();
    }
}

bool AudioController::MusicState(std::string musicState) { return SecurePrefs::GetString(saved::kMusic) == musicState; }

void AudioController::ifNotPlayMusic() {
    if (MusicState(saved::kOn) && !gameMusic->isPlaying()) gameMusic->Play();
}

void AudioController::StopMusic() { gameMusic->Stop(); }

void AudioController::PauseMusic() { gameMusic->Pause(); }

void AudioController::musicToggle() {
    // Only a stored "off" turns the music on; any other value, a missing one included, counts as
    // on and is switched off.
    if (SecurePrefs::GetString(saved::kMusic) == saved::kOff) {
        SecurePrefs::SetString(saved::kMusic, saved::kOn);
        TurnOn();
    } else {
        SecurePrefs::SetString(saved::kMusic, saved::kOff);
        gameMusic->volume = 0;
        musicImage->sprite = musicOff;
        gameMusic->Pause();
    }
}

}  // namespace game
