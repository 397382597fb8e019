/*
 * Runs AudioDevice against SDL's dummy driver and a driver name that does not exist, so no sound
 * hardware is needed. Each test picks the driver through DriverOverride before it builds and opens
 * a device. Results are read back through Status(), the log history and the position of a mixer
 * voice, which shows whether anything is moving the mixer forward.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "audio/AudioTestUtil.h"
#include "platform/backend/sdl/AudioDevice.h"
#include "platform/log/Log.h"

using platform::AudioDevice;
using platform::Mixer;
using namespace audiotest;

namespace {

// Picks SDL's audio driver for one test and puts the old value back after.
class DriverOverride {
public:
    explicit DriverOverride(const char* driver) {
        // Copied into a string at once, because a later setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
        platform::Log::SetEcho(false);
        // Starting from an empty history keeps LoggedWarning from matching a line an earlier test
        // left behind.
        platform::Log::ClearHistory();
    }
    ~DriverOverride() {
        // An unset variable and an empty one are different states, so the optional records which
        // of them to restore.
        if (old_)
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        platform::Log::SetEcho(true);
    }

private:
    std::optional<std::string> old_;
};

bool LoggedWarning(const std::string& fragment) {
    for (const auto& line : platform::Log::History())
        if (line.level == platform::LogLevel::Warning && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(AudioDevice, SilentDummyDriverCountsAsNoDevice) {
    // Declared first so it is destroyed last: the device is gone before the old driver name comes
    // back.
    DriverOverride driver("dummy");
    Mixer mixer;
    AudioDevice device(mixer);
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_NE(device.Status().find("dummy"), std::string::npos) << device.Status();
    EXPECT_TRUE(LoggedWarning("running without sound"));
    // Without a device the game drives the mixer itself, exactly as before.
    const int id = mixer.Play(MakeClip(std::vector<float>(1000, 0.1f)));
    mixer.Advance(400);
    EXPECT_EQ(mixer.Position(id), 400.0);
}

TEST(AudioDevice, MissingDriverReportsWhy) {
    DriverOverride driver("pred_no_such_driver");
    Mixer mixer;
    AudioDevice device(mixer);
    EXPECT_FALSE(device.Open());
    EXPECT_NE(device.Status().find("SDL audio init failed"), std::string::npos) << device.Status();
}

TEST(AudioDevice, RejectsBufferSizesSdlCannotUse) {
    DriverOverride driver("dummy");
    Mixer mixer;
    AudioDevice device(mixer);
    // 1000 is not a power of two, and 32768 is one but must be refused as well. Allowing the dummy
    // driver leaves the buffer size as the reason for refusal.
    for (int frames : {0, 1000, 32768}) {
        EXPECT_FALSE(device.Open({.bufferFrames = frames, .allowDummyDriver = true})) << frames;
        EXPECT_NE(device.Status().find(std::to_string(frames)), std::string::npos) << device.Status();
    }
}

TEST(AudioDevice, CallbackPullsSoundFromTheMixer) {
    DriverOverride driver("dummy");
    Mixer mixer;
    // Looping, so however long the wait below takes, the 10000-frame clip cannot run out before
    // IsPlaying is checked.
    const int id = mixer.Play(MakeClip(Sine(100, 100, 0.3f, 0.0)), 1.0f, 1.0f, true);
    AudioDevice device(mixer);
    ASSERT_TRUE(device.Open({.bufferFrames = 512, .allowDummyDriver = true})) << device.Status();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_NE(device.Status().find("44100 Hz"), std::string::npos) << device.Status();
    // Wait (bounded) for the device thread to come round a few times.
    for (int i = 0; i < 500 && device.CallbackCount() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(device.CallbackCount(), 3);
    EXPECT_TRUE(mixer.IsPlaying(id));
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    // Read only after Close, so the exact comparison below fails if even one more block is mixed.
    const double frozen = mixer.Position(id);
    EXPECT_GT(frozen, 0.0) << "the callback advanced the voice";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mixer.Position(id), frozen) << "nothing mixes after Close";
}
