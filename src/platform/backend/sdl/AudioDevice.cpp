/*
 * Connects a Mixer to SDL's audio output. Open brings up SDL's audio subsystem, opens a device and
 * unpauses it; from then on SDL calls Callback on its own thread, which pulls mixed frames
 * straight into SDL's buffer. Failures in Open share one exit that records the reason and gives
 * the subsystem back. Close stops the device before the subsystem and also runs at destruction, so
 * the mixer must outlive this object.
 */
#include "platform/backend/sdl/AudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "platform/log/Log.h"

namespace platform {

AudioDevice::AudioDevice(Mixer& mixer) : mixer_(mixer) {}

AudioDevice::~AudioDevice() { Close(); }

void AudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    // The mixer takes its own lock; this thread only borrows it per callback.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    self->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
    // A stereo float frame is 8 bytes: a stream of 4100 bytes takes 512 frames and leaves 4 bytes,
    // which are zeroed so that no stale data is played.
    const int rest = bytes - frames * static_cast<int>(2 * sizeof(float));
    if (rest > 0) std::memset(stream + (bytes - rest), 0, static_cast<std::size_t>(rest));
    ++self->callbacks_;
}

bool AudioDevice::Open(const AudioDeviceOptions& options) {
    Close();
    auto noDevice = [&](const std::string& why) {
        status_ = "no audio device: " + why;
        Log::Warning("audio: " + status_ + "; running without sound");
        // SDL counts subsystem starts, so only a start made here is undone.
        if (subsystem_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
        }
        return false;
    };
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, but 1000 & 999 is
    // 992. The upper limit also fits the 16-bit samples field.
    if (options.bufferFrames < 64 || options.bufferFrames > 16384 ||
        (options.bufferFrames & (options.bufferFrames - 1)) != 0)
        return noDevice("buffer size " + std::to_string(options.bufferFrames) +
                        " frames is not a power of two in 64..16384");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return noDevice(std::string("SDL audio init failed: ") + SDL_GetError());
    subsystem_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string driverName = driver ? driver : "?";
    if (driverName == "dummy" && !options.allowDummyDriver)
        return noDevice("SDL audio driver 'dummy' produces no sound");

    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(options.bufferFrames);
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No "allowed changes": SDL converts to whatever the hardware wants, so the
    // callback always sees stereo float at the mixer's rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return noDevice("driver '" + driverName + "' could not open an output: " + SDL_GetError());
    status_ = "driver '" + driverName + "', " + std::to_string(have.freq) + " Hz stereo float, " +
              std::to_string(have.samples) + "-frame buffer";
    Log::Info("audio: " + status_);
    // SDL opens a device paused, so no callback runs before this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    // The reason for a failed Open survives Close, so Status can still explain the silence.
    if (status_.rfind("no audio device", 0) != 0) status_ = "closed";
    callbacks_ = 0;
}

long long AudioDevice::CallbackCount() const {
    // Without a device no callback can be running, so the count is read without a lock.
    if (device_ == 0) return callbacks_;
    SDL_LockAudioDevice(device_);
    const long long n = callbacks_;
    SDL_UnlockAudioDevice(device_);
    return n;
}

}  // namespace platform
