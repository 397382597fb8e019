#pragma once
// Mirrors the audio model into the mixer: every live AudioSource that plays
// has one voice, restarted when the source is played again and steered when
// its volume, pitch, loop or pause change; a source that stops, goes away or
// is destroyed silences its voice. The model stays the authority (it runs
// the same with no device), the mixer only follows it.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/Mixer.h"

namespace platform {

class World;
class AudioSource;
struct AudioClip;

class AudioSync {
public:
    explicit AudioSync(Mixer& mixer) : mixer_(mixer) {}
    // The window decodes clips on a worker thread (a music track takes a
    // tenth of a second), starting the voice where the model has got to once
    // it is ready; tests decode at once, so every Sync is complete.
    bool decodeInBackground = false;
    ~AudioSync() { StopAll(); }
    AudioSync(const AudioSync&) = delete;
    AudioSync& operator=(const AudioSync&) = delete;

    // Once a frame, after the world's step.
    void Sync(const World& w);
    // Focus lost: the mixer holds every voice where it is; back: they go on.
    void SetFocus(bool focused);
    // Stops every voice started here (the world is going away).
    void StopAll();

    // The mixer voice playing this source, or 0.
    int VoiceOf(const AudioSource& s) const;
    size_t voiceCount() const { return voices_.size(); }
    size_t decodedClips() const { return pcm_.size(); }
    // Clips longer than this are let go once no voice plays them.
    static constexpr double kKeepDecodedSeconds = 5;

private:
    struct Voice {
        int id = 0;
        uint32_t serial = 0;
        const AudioClip* clip = nullptr;
        float volume = 1, pitch = 1;
        bool loop = false, paused = false, seen = false;
    };
    struct Decoded {
        std::shared_ptr<const PcmClip> pcm;
        std::string error;
    };
    // The clip's samples; null while still decoding (`pending`) or when it cannot be.
    std::shared_ptr<const PcmClip> Pcm(const AudioClip* clip, bool& pending);
    static Decoded Decode(const AudioClip* clip);

    Mixer& mixer_;
    std::unordered_map<uint64_t, Voice> voices_;
    std::unordered_map<const AudioClip*, std::shared_ptr<const PcmClip>> pcm_;  // null: undecodable
    std::unordered_map<const AudioClip*, std::future<Decoded>> decoding_;
    bool focused_ = true;
};

}  // namespace platform
