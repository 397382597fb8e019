#pragma once
// Software mixer: sums any number of voices into interleaved stereo float at
// kMixRate. Pure arithmetic, no device calls, so it runs the same in tests, in
// the headless driver and under the SDL callback. Every public call takes an
// internal mutex, so the game thread may steer voices while a device thread
// mixes.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioDecoder.h"

namespace platform {

class Mixer {
public:
    // Frames over which volume changes and stops are ramped, so neither clicks.
    static constexpr int kRampFrames = 256;

    // Starts a voice and returns its id (> 0, never reused). Pitch scales the
    // playback rate: 2 plays twice as fast, for half the duration. A mono clip
    // plays on both output channels. Throws std::invalid_argument for a null or
    // empty clip, a volume that is negative or not finite, or a pitch that is
    // not positive and finite.
    int Play(std::shared_ptr<const PcmClip> clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);

    // Steering a voice that has finished or was stopped is not an error (the
    // device thread may have ended it a moment ago): these return false then.
    // Bad values throw std::invalid_argument, as for Play.
    bool SetVolume(int id, float volume);
    bool SetPitch(int id, float pitch);
    bool SetLoop(int id, bool loop);
    bool SetPaused(int id, bool paused);
    // Seeks, in source frames; wraps into the clip for loops, ends one-shots
    // sought past their end.
    bool SetPosition(int id, double frame);
    // Ends the voice: its id is released at once (IsPlaying turns false) while
    // the sound itself fades out over kRampFrames.
    bool Stop(int id);
    void StopAll();

    // True from Play until the voice ends or is stopped, paused or not.
    bool IsPlaying(int id) const;
    bool IsPaused(int id) const;
    // Playback position in source frames (fractional); -1 for no such voice.
    double Position(int id) const;
    // Voices still producing sound, including ones fading out after Stop.
    int VoiceCount() const;

    // Focus loss: silences everything and freezes every position; voices
    // resume exactly where they were.
    void SetMasterPaused(bool paused);
    bool MasterPaused() const;
    void SetMasterVolume(float volume);

    // Writes `frames` stereo frames (2 * frames floats, overwritten, not added
    // to). Sums above 0.9 are bent smoothly towards, never past, ±1.
    void Mix(float* outStereoInterleaved, int frames);
    // Moves every voice on by `frames` exactly as Mix would, without producing
    // sound: the no-device path keeps voice lifetimes identical.
    void Advance(int frames);

private:
    struct Voice {
        int id = 0;  // 0 once stopped: fading out, no longer addressable
        std::shared_ptr<const PcmClip> clip;
        double position = 0.0;
        double pitch = 1.0;
        float gain = 1.0f;  // current, ramps towards target
        float targetGain = 1.0f;
        float gainStep = 0.0f;
        bool loop = false;
        bool paused = false;
        bool finished = false;
        bool started = false;  // has produced its first frame
    };

    Voice* Find(int id);
    const Voice* Find(int id) const;
    void Render(float* out, int frames);
    static void RenderVoice(Voice& v, float* out, int frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int nextId_ = 1;
    bool masterPaused_ = false;
    float masterVolume_ = 1.0f;
};

}  // namespace platform
