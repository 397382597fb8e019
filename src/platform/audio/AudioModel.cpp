/*
 * Keeps each source's playback position on unscaled time, without a sound device, and ends or
 * wraps it at the clip's length.
 */
#include "platform/audio/AudioModel.h"

#include <cmath>

#include "platform/content/Assets.h"

namespace platform {

void AudioSource::Play() {
    playing_ = clip != nullptr;
    paused_ = false;
    time_ = 0;
    ++serial_;
}
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}
void AudioSource::Pause() {
    if (playing_) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Tick(float, float unscaledDt) {
    if (!playing_ || paused_ || !clip) return;
    // A negative pitch also moves forwards, at its absolute rate.
    time_ += unscaledDt * std::fabs(pitch);
    if (clip->length <= 0) {
        playing_ = false;
        return;
    }
    if (time_ >= clip->length) {
        if (loop) {
            // Keeps the overshoot: 2.5 seconds in a 2-second clip continues at 0.5.
            time_ = std::fmod(time_, clip->length);
        } else {
            playing_ = false;
            time_ = 0;
        }
    }
}

}  // namespace platform
