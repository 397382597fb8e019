#pragma once
// Background music: one track at a time, chosen by the saved currentAudio,
// under the saved music switch.
#include <string>
#include <vector>

#include "game/core/MusicTrack.h"
#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class AudioController : public platform::Component, public Singleton<AudioController> {
public:
    PRED_COMPONENT(AudioController)

    platform::Ref<platform::AudioSource> gameMusic;
    float volume = 1.0f;
    platform::Ref<platform::Image> musicImage;
    // Indexed by currentAudio: 0 home, 1 level, 2 never chosen, 3 failure.
    std::vector<const platform::AudioClip*> sounds;
    const platform::Sprite* musicOn = nullptr;
    const platform::Sprite* musicOff = nullptr;

    int currentAudio() const;
    // Stores the track first, then switches to it (the track restarts even
    // when the value does not change).
    void set_currentAudio(int value);
    void set_currentAudio(MusicTrack track) { set_currentAudio(static_cast<int>(track)); }

    void CheckMusicState();
    bool MusicState(std::string musicState);
    void ifNotPlayMusic();
    void StopMusic();
    void PauseMusic();
    void musicToggle();

    void Awake() override;
    void Start() override;

    static void Describe(platform::ClassBuilder<AudioController>& c) {
        PRED_FIELDS(c, AudioController, gameMusic, volume, musicImage, sounds, musicOn, musicOff);
        c.operation("set_currentAudio",
                    static_cast<void (AudioController::*)(int)>(&AudioController::set_currentAudio));
        PRED_OPERATIONS(c, AudioController, CheckMusicState, MusicState, ifNotPlayMusic, StopMusic, PauseMusic,
                        musicToggle);
    }

private:
    const platform::AudioClip* Track(int index) const;
    void TurnOn();
};

}  // namespace game
