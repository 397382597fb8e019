#pragma once
// The SDL output device: opens stereo float output at kMixRate and pulls from
// a Mixer in SDL's audio callback. When no device can be had (no sound card,
// as on CI, or SDL's silent "dummy" driver) Open reports why and returns
// false; the game then runs without a device and advances the mixer itself.
#include <string>

#include "platform/audio/Mixer.h"

namespace platform {

struct AudioDeviceOptions {
    int bufferFrames = 1024;  // SDL callback size; a power of two
    // The dummy driver accepts a device but plays nothing, so by default it
    // counts as "no device". Tests allow it to run the real callback path.
    bool allowDummyDriver = false;
};

class AudioDevice {
public:
    explicit AudioDevice(Mixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output and starts the callback. Returns false (and logs
    // a warning) when no device is available; Status() then says why.
    bool Open(const AudioDeviceOptions& options = {});
    void Close();
    bool IsOpen() const { return device_ != 0; }

    // The driver and device in use, or why there is none.
    const std::string& Status() const { return status_; }
    // Callbacks served since Open (the device is alive when this climbs).
    long long CallbackCount() const;

private:
    static void Callback(void* self, unsigned char* stream, int bytes);

    Mixer& mixer_;
    unsigned int device_ = 0;  // SDL_AudioDeviceID
    bool subsystem_ = false;
    std::string status_ = "closed";
    long long callbacks_ = 0;  // written on the device thread under SDL's device lock
};

}  // namespace platform
