#pragma once
// The audio model: players whose state lives in the engine and advances with
// real (unscaled) frame time, so a run without a sound device behaves like
// one with it. The device backend mirrors live players into its mixer.
#include <cstdint>
#include <string>

#include "platform/reflect/Registry.h"
#include "platform/scene/Component.h"

namespace platform {

struct AudioClip;

class AudioSource : public Component {
public:
    PRED_COMPONENT(AudioSource)
    const AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;
    bool playOnAwake = false;

    // From the start of the clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    float time() const { return time_; }
    // Bumped by every Play, so the mixer knows to restart its voice.
    uint32_t playSerial() const { return serial_; }

    void Awake() override;
    void OnDisable() override;
    bool WantsTick() const override { return true; }
    void Tick(float dt, float unscaledDt) override;

    static void Describe(ClassBuilder<AudioSource>& c) {
        c.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("loop", &AudioSource::loop)
            .field("spatialBlend", &AudioSource::spatialBlend)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .operation("Play", &AudioSource::Play)
            .operation("Stop", &AudioSource::Stop)
            .operation("Pause", &AudioSource::Pause);
    }

private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace platform
