/*
 * Adds up any number of playing clips into one interleaved stereo float buffer at kMixRate. Play
 * queues a voice and returns an id, the setters steer it by that id, and Mix or Advance move all
 * voices on through Render and RenderVoice. Public calls lock mutex_, so control and rendering may
 * come from different threads; Find, Render and RenderVoice expect it to be held already. Stopping
 * a voice takes its id away at once but may let it fade out, and Render removes voices once they
 * are finished.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// Rejects NaN and infinity along with negatives, before the lock is taken or any voice is changed.
// The where argument names the public method in the message.
void CheckVolume(float volume, const char* where) {
    if (!std::isfinite(volume) || volume < 0.0f)
        throw std::invalid_argument(std::string("Mixer::") + where + ": volume must be finite and >= 0, got " +
                                    std::to_string(volume));
}

// Zero is refused too: a voice at pitch 0 would never move on, and so a one-shot would never end.
void CheckPitch(float pitch, const char* where) {
    if (!std::isfinite(pitch) || pitch <= 0.0f)
        throw std::invalid_argument(std::string("Mixer::") + where + ": pitch must be finite and > 0, got " +
                                    std::to_string(pitch));
}

// Linear up to 0.9, then a tanh knee that meets the line with the same slope
// and flattens out at 1: loud moments squash instead of crackling.
float SoftClip(float x) {
    constexpr float kKnee = 0.9f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // An input of 1.0 gives 0.9 + 0.1 * tanh(1), about 0.976, and 1.2 gives about 0.9995. The sign
    // is put back afterwards, so both halves of the wave bend alike.
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return std::copysign(bent, x);
}

}  // namespace

int Mixer::Play(std::shared_ptr<const PcmClip> clip, float volume, float pitch, bool loop) {
    if (!clip) throw std::invalid_argument("Mixer::Play: clip is null");
    // RenderVoice indexes the samples without bounds checks, so a clip whose vector is shorter
    // than frames * channels must not get in.
    if (clip->frames <= 0 || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0 ||
        clip->samples.size() < static_cast<std::size_t>(clip->frames * clip->channels))
        throw std::invalid_argument("Mixer::Play: clip is empty or malformed (" + std::to_string(clip->frames) +
                                    " frames, " + std::to_string(clip->channels) + " channels, " +
                                    std::to_string(clip->samples.size()) + " samples)");
    CheckVolume(volume, "Play");
    CheckPitch(pitch, "Play");
    Voice v;
    v.clip = std::move(clip);
    // Both gains start equal, so a new voice begins at its full level without a ramp.
    v.gain = v.targetGain = volume;
    v.pitch = pitch;
    v.loop = loop;
    std::lock_guard lock(mutex_);
    v.id = nextId_++;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// Looks up a live voice; the caller holds mutex_. Voices that are finished or fading out after a
// Stop cannot be found, so a stale id makes the setters return false instead of steering another
// sound. The pointer is good only while the lock is held, since Play and Render change the vector.
Mixer::Voice* Mixer::Find(int id) {
    if (id <= 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id && !v.finished) return &v;
    return nullptr;
}

// The cast is harmless because the other overload changes nothing.
const Mixer::Voice* Mixer::Find(int id) const { return const_cast<Mixer*>(this)->Find(id); }

bool Mixer::SetVolume(int id, float volume) {
    CheckVolume(volume, "SetVolume");
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return false;
    v->targetGain = volume;
    // Before its first sample a voice can take the new level outright.
    if (!v->started) {
        v->gain = volume;
        v->gainStep = 0.0f;
    } else {
        // The change is spread over kRampFrames frames, as a sudden jump in level would be heard
        // as a click. A new call during a ramp starts from the gain reached so far.
        v->gainStep = (volume - v->gain) / kRampFrames;
    }
    return true;
}

bool Mixer::SetPitch(int id, float pitch) {
    CheckPitch(pitch, "SetPitch");
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return false;
    v->pitch = pitch;
    return true;
}

bool Mixer::SetLoop(int id, bool loop) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return false;
    v->loop = loop;
    return true;
}

bool Mixer::SetPaused(int id, bool paused) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return false;
    v->paused = paused;
    return true;
}

bool Mixer::SetPosition(int id, double frame) {
    if (!std::isfinite(frame) || frame < 0.0)
        throw std::invalid_argument("Mixer::SetPosition: frame must be finite and >= 0, got " + std::to_string(frame));
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return false;
    const double n = double(v->clip->frames);
    // A loop wraps: frame 2500 of a 1000-frame clip becomes 500. A one-shot placed at or past its
    // end is over, yet the call still returns true because the voice was found.
    if (frame >= n) {
        if (v->loop)
            frame = std::fmod(frame, n);
        else
            v->finished = true;
    }
    v->position = frame;
    return true;
}

bool Mixer::Stop(int id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return false;
    // From here on the id is dead for callers, so IsPlaying is false at once, while the voice
    // itself may sound a little longer.
    v->id = 0;
    // Silent voices have nothing to fade; the rest ramp down from where they are.
    if (v->paused || masterPaused_ || v->gain == 0.0f) {
        // A held voice does not move on, so a ramp would wait and be heard when the mixer resumes.
        v->finished = true;
    } else {
        v->targetGain = 0.0f;
        v->gainStep = -v->gain / kRampFrames;
    }
    return true;
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // Voices already fading from an earlier Stop are included, and their ramp begins again
        // from the present gain.
        if (v.finished) continue;
        v.id = 0;
        if (v.paused || masterPaused_ || v.gain == 0.0f) {
            v.finished = true;
        } else {
            v.targetGain = 0.0f;
            v.gainStep = -v.gain / kRampFrames;
        }
    }
}

bool Mixer::IsPlaying(int id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

bool Mixer::IsPaused(int id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v != nullptr && v->paused;
}

double Mixer::Position(int id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    // -1 cannot be mistaken for a real position, as those are never negative.
    return v ? v->position : -1.0;
}

int Mixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    // Voices that are fading out after a Stop still count, although IsPlaying no longer reports
    // them.
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
}

void Mixer::SetMasterPaused(bool paused) {
    std::lock_guard lock(mutex_);
    masterPaused_ = paused;
}

bool Mixer::MasterPaused() const {
    std::lock_guard lock(mutex_);
    return masterPaused_;
}

void Mixer::SetMasterVolume(float volume) {
    CheckVolume(volume, "SetMasterVolume");
    std::lock_guard lock(mutex_);
    masterVolume_ = volume;
}

// Adds one voice into out and moves it on by the given number of frames. A null out skips the
// sample arithmetic alone; ramps, wrapping and ending run just the same, so a voice advanced
// without output reaches the state it would have after being mixed.
void Mixer::RenderVoice(Voice& v, float* out, int frames) {
    if (v.finished || (v.paused && v.id != 0)) return;
    const PcmClip& c = *v.clip;
    const std::int64_t n = c.frames;
    // Clip frames per output frame: a 22050 Hz clip at pitch 2 moves by 1, a 44100 Hz clip at
    // pitch 1.5 by 1.5.
    const double step = v.pitch * double(c.sampleRate) / kMixRate;
    const bool stereo = c.channels == 2;
    // Tells SetVolume that the voice may have been heard, so later changes must ramp.
    if (frames > 0) v.started = true;
    for (int f = 0; f < frames; ++f) {
        if (out != nullptr) {
            const auto i0 = static_cast<std::int64_t>(v.position);
            const float frac = static_cast<float>(v.position - double(i0));
            // Past the last frame a loop interpolates towards frame 0, so the
            // wrap is as smooth as any other step; a one-shot fades to silence.
            const std::int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : -1);
            const float aL = c.At(i0, 0);
            const float bL = i1 >= 0 ? c.At(i1, 0) : 0.0f;
            const float l = aL + (bL - aL) * frac;
            // A mono clip sends the same value to both sides.
            float r = l;
            if (stereo) {
                const float aR = c.At(i0, 1);
                const float bR = i1 >= 0 ? c.At(i1, 1) : 0.0f;
                r = aR + (bR - aR) * frac;
            }
            out[2 * f] += l * v.gain;
            out[2 * f + 1] += r * v.gain;
        }
        if (v.gainStep != 0.0f) {
            v.gain += v.gainStep;
            // Adding up float steps seldom lands exactly on the target, so reaching or passing it
            // ends the ramp and sets the exact value.
            if ((v.gainStep > 0.0f && v.gain >= v.targetGain) || (v.gainStep < 0.0f && v.gain <= v.targetGain)) {
                v.gain = v.targetGain;
                v.gainStep = 0.0f;
            }
        }
        // The fade after a Stop ends here. A voice that merely has volume 0 keeps its id and goes
        // on silently, so turning it up again finds it at the right place.
        if (v.id == 0 && v.gain <= 0.0f) {
            v.finished = true;
            return;
        }
        v.position += step;
        if (v.position >= double(n)) {
            if (!v.loop) {
                v.finished = true;
                return;
            }
            // One step can be longer than the whole clip, so taking the length off once might not
            // be enough: position 10.5 in a 3-frame clip becomes 1.5.
            v.position = std::fmod(v.position, double(n));
        }
    }
}

// Common part of Mix and Advance, called with mutex_ held. Finished voices are removed after the
// loop over them, as erasing during it would upset the iteration.
void Mixer::Render(float* out, int frames) {
    if (frames < 0) throw std::invalid_argument("Mixer: frame count must be >= 0, got " + std::to_string(frames));
    // Cleared before the pause check, because voices add to what is there and a paused mixer must
    // hand back silence rather than old buffer contents.
    if (out != nullptr) std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    // Returning here freezes positions and ramps alike, so everything resumes where it was.
    if (masterPaused_) return;
    for (Voice& v : voices_) RenderVoice(v, out, frames);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.finished; }),
                  voices_.end());
    if (out != nullptr)
        for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i)
            out[i] = SoftClip(out[i] * masterVolume_);
}

void Mixer::Mix(float* out, int frames) {
    // Render takes a null buffer to mean advancing without sound, so a missing one is refused here
    // instead of passing unnoticed.
    if (out == nullptr && frames > 0) throw std::invalid_argument("Mixer::Mix: output buffer is null");
    std::lock_guard lock(mutex_);
    Render(out, frames);
}

// Keeps voices moving when nothing takes the output, so positions and endings still come out as
// they would with Mix.
void Mixer::Advance(int frames) {
    std::lock_guard lock(mutex_);
    Render(nullptr, frames);
}

}  // namespace platform
