/*
 * Compares the AudioSource components of a world with the mixer voices started for them, once per
 * Sync, and issues just the mixer calls that close the gap. Sync marks the voices whose sources
 * still want sound, starts, restarts or adjusts them, then sweeps out the unmarked ones and lets
 * go of long clips that no voice uses. Pcm supplies the samples from a cache, from a finished
 * background decode or by decoding on the spot. The mixer must outlive this object, whose
 * destructor still stops voices.
 */
#include "platform/audio/AudioSync.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>

#include "platform/audio/AudioModel.h"
#include "platform/content/Assets.h"
#include "platform/log/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// The model takes any number; the mixer wants sane ones.
float MixVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 4.f) : 0.f; }
// The sign is dropped, so -2 plays forwards at double speed, and 0 becomes 0.01 because the mixer
// throws on a pitch that is not above zero.
float MixPitch(float p) { return std::isfinite(p) ? std::clamp(std::fabs(p), 0.01f, 8.f) : 1.f; }

uint64_t KeyOf(const AudioSource& s) { return Ref<AudioSource>(const_cast<AudioSource*>(&s)).key(); }

}  // namespace

// May run on a worker thread, so it touches no members and hands a failure back as text instead of
// throwing. The clip is read through a raw pointer and must stay alive until the decode has
// finished.
AudioSync::Decoded AudioSync::Decode(const AudioClip* clip) {
    Decoded d;
    try {
        if (clip->data.empty()) throw std::runtime_error("the pack holds no audio data for it");
        auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(clip->data.data()), clip->data.size());
        d.pcm = std::make_shared<const PcmClip>(AudioDecoder::Decode(bytes, clip->name));
    } catch (const std::exception& e) {
        d.error = e.what();
    }
    return d;
}

// Never waits for a running decode. While one is under way it returns null with pending set, and
// the caller asks again on the next Sync.
std::shared_ptr<const PcmClip> AudioSync::Pcm(const AudioClip* clip, bool& pending) {
    pending = false;
    if (auto it = pcm_.find(clip); it != pcm_.end()) return it->second;
    Decoded d;
    if (auto it = decoding_.find(clip); it != decoding_.end()) {
        // A zero wait merely polls the future, so the frame is not held up.
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            pending = true;
            return nullptr;
        }
        d = it->second.get();
        // get() may be called once per future, so the entry goes and the result moves to pcm_
        // below.
        decoding_.erase(it);
    } else if (decodeInBackground) {
        decoding_.emplace(clip, std::async(std::launch::async, &AudioSync::Decode, clip));
        pending = true;
        return nullptr;
    } else {
        d = Decode(clip);
    }
    if (!d.error.empty())
        Log::Warning("audio: clip \"" + clip->name + "\" cannot be played (" + d.error + "); it stays silent");
    // A failure is stored as null as well. Later calls find that entry, so the clip is neither
    // decoded nor warned about again.
    pcm_[clip] = d.pcm;
    return d.pcm;
}

void AudioSync::Sync(const World& w) {
    mixer_.SetMasterPaused(!focused_ || w.paused());
    for (auto& [k, v] : voices_) v.seen = false;
    for (AudioSource* s : w.FindComponents<AudioSource>()) {
        // A paused source still counts as wanted: its voice is kept, held in place, so it can go
        // on from there.
        const bool wanted = (s->isPlaying() || s->isPaused()) && s->clip;
        const uint64_t key = KeyOf(*s);
        auto it = voices_.find(key);
        if (!wanted) {
            if (it != voices_.end()) {
                mixer_.Stop(it->second.id);
                voices_.erase(it);
            }
            continue;
        }
        const float volume = MixVolume(s->volume), pitch = MixPitch(s->pitch);
        // The serial catches a source played again between two Syncs, which would otherwise look
        // as if it had simply gone on.
        if (it != voices_.end() && (it->second.serial != s->playSerial() || it->second.clip != s->clip)) {
            mixer_.Stop(it->second.id);  // played again: the sound starts over
            voices_.erase(it);
            it = voices_.end();
        }
        if (it == voices_.end()) {
            bool pending = false;
            auto pcm = Pcm(s->clip, pending);
            // Nothing is recorded for a clip that is still decoding or cannot be decoded, so the
            // source comes through here again next frame.
            if (!pcm || pcm->frames == 0) continue;
            Voice v;
            v.id = mixer_.Play(pcm, volume, pitch, s->loop);
            // Ready later than the model started it (decoded in the background):
            // the sound joins where the model is.
            if (s->time() > 0.1f) mixer_.SetPosition(v.id, double(s->time()) * pcm->sampleRate);
            v.serial = s->playSerial();
            v.clip = s->clip;
            v.volume = volume;
            v.pitch = pitch;
            v.loop = s->loop;
            v.paused = s->isPaused();
            if (v.paused) mixer_.SetPaused(v.id, true);
            // Without this mark the sweep below would stop the voice it has just been given.
            v.seen = true;
            voices_[key] = v;
            continue;
        }
        Voice& v = it->second;
        v.seen = true;
        // The stored values are the clamped ones. Comparing raw values would see a NaN as changed
        // on every frame. If a one-shot has already run out in the mixer, these calls just return
        // false.
        if (v.volume != volume) mixer_.SetVolume(v.id, v.volume = volume);
        if (v.pitch != pitch) mixer_.SetPitch(v.id, v.pitch = pitch);
        if (v.loop != s->loop) mixer_.SetLoop(v.id, v.loop = s->loop);
        if (v.paused != s->isPaused()) mixer_.SetPaused(v.id, v.paused = s->isPaused());
    }
    // Sources destroyed (or in a world that was replaced) since the last frame.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.seen) {
            mixer_.Stop(it->second.id);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // A music track's samples are megabytes: they stay only while it plays
    // (decoding one again takes a worker a tenth of a second). Effects stay.
    for (auto it = pcm_.begin(); it != pcm_.end();) {
        bool playing = false;
        for (const auto& [k, v] : voices_) playing = playing || v.clip == it->first;
        // Runs after the voices are settled, so a track started in this very Sync is kept. Null
        // entries stay, which keeps failed clips from being tried again.
        if (!playing && it->second && it->second->Seconds() > kKeepDecodedSeconds)
            it = pcm_.erase(it);
        else
            ++it;
    }
}

void AudioSync::SetFocus(bool focused) {
    // Remembered because each Sync sets the master pause afresh from this and the world's own
    // pause.
    focused_ = focused;
    mixer_.SetMasterPaused(!focused);
}

void AudioSync::StopAll() {
    for (auto& [k, v] : voices_) mixer_.Stop(v.id);
    voices_.clear();
}

// 0 can stand for no voice because the mixer finds nothing for ids of 0 or below.
int AudioSync::VoiceOf(const AudioSource& s) const {
    auto it = voices_.find(KeyOf(s));
    return it == voices_.end() ? 0 : it->second.id;
}

}  // namespace platform
