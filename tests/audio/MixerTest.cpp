/*
 * Drives the mixer directly, without an audio device, so results are exact and repeatable. Most
 * tests build a clip with known content, start it with Play and pull stereo frames through
 * MixFrames, then compare the samples or the voice's Position. Time moves only through Mix or
 * Advance, so the frame counts passed so far decide where each voice stands. The last test instead
 * mixes on a second thread while this one steers the voices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "audio/AudioTestUtil.h"
#include "platform/audio/Mixer.h"

using platform::Mixer;
using platform::PcmClip;
using namespace audiotest;

namespace {

// The output is interleaved stereo: the left sample of frame f is at 2f and the right one at 2f +
// 1.
std::vector<float> MixFrames(Mixer& m, int frames) {
    std::vector<float> out(std::size_t(frames) * 2, 123.0f);  // Mix must overwrite, not add
    m.Mix(out.data(), frames);
    return out;
}

// With a constant signal, each change in the output comes from the mixer's gain and not from the
// clip.
std::vector<float> Dc(int frames, float value) { return std::vector<float>(std::size_t(frames), value); }

// Deterministic, non-repeating content so misplaced samples show.
std::vector<float> Wobble(int count, double seed) {
    std::vector<float> s(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) s[std::size_t(i)] = float(0.3 * std::sin(seed * i + 0.01 * i * i));
    return s;
}

}  // namespace

TEST(Mixer, SumsVoicesSampleBySampleAndSpreadsMonoToBothChannels) {
    const auto mono = MakeClip(Wobble(700, 0.37));
    const auto stereo = MakeClip(Wobble(2 * 500, 0.91), 2);
    Mixer m;
    m.Play(mono, 0.5f);
    m.Play(stereo, 0.8f);
    const auto out = MixFrames(m, 900);
    // The clips end at frames 700 and 500, so the 900 frames cover both voices, one voice and
    // silence. The sum stays under 0.39, low enough for plain addition to be the expected result
    // without any limiting.
    for (int f = 0; f < 900; ++f) {
        const float a = f < 700 ? 0.5f * mono->At(f, 0) : 0.0f;
        const float l = f < 500 ? 0.8f * stereo->At(f, 0) : 0.0f;
        const float r = f < 500 ? 0.8f * stereo->At(f, 1) : 0.0f;
        ASSERT_NEAR(out[2 * std::size_t(f)], a + l, 1e-6f) << "left, frame " << f;
        ASSERT_NEAR(out[2 * std::size_t(f) + 1], a + r, 1e-6f) << "right, frame " << f;
    }
    EXPECT_EQ(m.VoiceCount(), 0) << "both voices ran out and should be gone";
}

TEST(Mixer, LoopWrapIsAsSmoothAsTheWaveItself) {
    // A cosine of whole periods: sample[last] flows into sample[0]. Any pitch,
    // including ones that straddle the wrap at fractional positions, must not
    // produce a step larger than the sine's own largest step.
    const int period = 100;
    const float amp = 0.5f;
    const auto clip = MakeClip(Sine(period, 10, amp, 1.0));
    for (float pitch : {1.0f, 1.37f, 0.61f, 2.5f}) {
        Mixer m;
        m.Play(clip, 1.0f, pitch, true);
        // 6000 output frames cross the end of the 1000-frame clip several times at every pitch: 3
        // times at 0.61, and more at the others.
        const auto out = MixFrames(m, 6000);
        // The largest difference between two samples of a sine taken an angle t apart is 2 * amp *
        // sin(t / 2), here with t = 2 * pi * pitch / period. Pitch 1 gives about 0.0314.
        const double idealStep = 2.0 * amp * std::sin(kPi * pitch / period);
        double worst = 0.0, drift = 0.0;
        for (std::size_t f = 1; f < 6000; ++f) {
            worst = std::max(worst, double(std::fabs(out[2 * f] - out[2 * f - 2])));
            // The loop must also keep its phase: the output is the endless wave.
            const double ideal = amp * std::cos(2.0 * kPi * double(f) * pitch / period + 1.0);
            // A single frame lost at a wrap would shift the phase by 0.063 radians and the output
            // by up to 0.031, far over the 1e-3 limit. The step check alone could miss that.
            drift = std::max(drift, std::fabs(out[2 * f] - ideal));
        }
        EXPECT_LE(worst, idealStep * 1.02) << "pitch " << pitch;
        EXPECT_LT(drift, 1e-3) << "pitch " << pitch << ": the wrap lost or gained time";
        EXPECT_TRUE(m.IsPlaying(1)) << "a loop never ends by itself";
    }
}

TEST(Mixer, PitchScalesDurationExactly) {
    struct Case {
        float pitch;
        int frames;  // output frames a 1000-frame clip lasts
    };
    // These pitches are powers of two, which floats hold exactly, so no rounding builds up in the
    // position.
    for (const Case c : {Case{1.0f, 1000}, Case{2.0f, 500}, Case{0.5f, 2000}, Case{4.0f, 250}}) {
        Mixer m;
        const int id = m.Play(MakeClip(Dc(1000, 0.5f)), 1.0f, c.pitch);
        // Mixing all but the last frame and then one more pins the end to a single frame. At pitch
        // 4, 249 frames reach position 996 and the 250th reaches 1000, the end of the clip.
        const auto out = MixFrames(m, c.frames - 1);
        EXPECT_TRUE(m.IsPlaying(id)) << "pitch " << c.pitch << " ended early";
        EXPECT_FLOAT_EQ(out[0], 0.5f);
        MixFrames(m, 1);
        EXPECT_FALSE(m.IsPlaying(id)) << "pitch " << c.pitch << " ran past " << c.frames << " frames";
        EXPECT_EQ(m.Position(id), -1.0);
    }
}

TEST(Mixer, PausedVoiceHoldsItsPlaceAndResumesOnTheNextSample) {
    const auto clip = MakeClip(Wobble(2000, 0.23));
    Mixer m;
    const int id = m.Play(clip);
    MixFrames(m, 300);
    ASSERT_TRUE(m.SetPaused(id, true));
    EXPECT_TRUE(m.IsPaused(id));
    const auto silent = MixFrames(m, 500);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(m.Position(id), 300.0);
    EXPECT_TRUE(m.IsPlaying(id)) << "pausing is not ending";
    ASSERT_TRUE(m.SetPaused(id, false));
    const auto resumed = MixFrames(m, 10);
    // Compared with the clip at full level from frame 300 on, so a skipped frame or a fade-in on
    // resuming would fail.
    for (int f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(resumed[2 * std::size_t(f)], clip->At(300 + f, 0));
}

TEST(Mixer, MasterPauseFreezesEveryVoiceWithoutLosingAny) {
    Mixer m;
    const int a = m.Play(MakeClip(Dc(5000, 0.25f)), 1.0f, 1.0f, true);
    const int b = m.Play(MakeClip(Dc(400, 0.25f)), 1.0f, 1.5f);
    MixFrames(m, 100);
    m.SetMasterPaused(true);
    const int c = m.Play(MakeClip(Dc(400, 0.25f)));  // e.g. a late one-shot while unfocused
    const auto silent = MixFrames(m, 1000);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0.0f; }));
    // Advance must respect the master pause as Mix does, or voices would move on while unheard.
    m.Advance(1000);
    EXPECT_EQ(m.Position(a), 100.0);
    // 100 output frames at pitch 1.5 move the voice 150 clip frames.
    EXPECT_EQ(m.Position(b), 150.0);
    EXPECT_EQ(m.Position(c), 0.0);
    EXPECT_TRUE(m.IsPlaying(a) && m.IsPlaying(b) && m.IsPlaying(c));
    m.SetMasterPaused(false);
    const auto out = MixFrames(m, 1);
    // Three voices at 0.25 each: the one started during the pause sounds as well.
    EXPECT_FLOAT_EQ(out[0], 0.75f);
}

TEST(Mixer, StopReleasesTheIdAtOnceAndFadesTheSoundOut) {
    Mixer m;
    const int id = m.Play(MakeClip(Dc(20000, 0.5f)), 1.0f, 1.0f, true);
    // Lets the voice be heard first, so that Stop has a level to fade from.
    MixFrames(m, 64);
    ASSERT_TRUE(m.Stop(id));
    EXPECT_FALSE(m.IsPlaying(id));
    EXPECT_EQ(m.Position(id), -1.0);
    EXPECT_FALSE(m.Stop(id)) << "a second stop finds nothing";
    EXPECT_FALSE(m.SetVolume(id, 1.0f));
    // A few frames more than the fade, so the silence after it is checked too. The id is already
    // dead by now while the sound is still fading.
    const auto tail = MixFrames(m, Mixer::kRampFrames + 16);
    EXPECT_GT(tail[0], 0.45f) << "no cut: the first frame after Stop is still near full level";
    for (std::size_t f = 1; f < tail.size() / 2; ++f) ASSERT_LE(tail[2 * f], tail[2 * f - 2]) << "frame " << f;
    EXPECT_EQ(tail[2 * Mixer::kRampFrames], 0.0f);
    EXPECT_EQ(m.VoiceCount(), 0);

    // Paused voices have nothing to fade: they go at once.
    const int paused = m.Play(MakeClip(Dc(100, 0.5f)));
    m.SetPaused(paused, true);
    m.Stop(paused);
    EXPECT_EQ(m.VoiceCount(), 0);
}

TEST(Mixer, VolumeChangesRampInsteadOfStepping) {
    Mixer m;
    const int id = m.Play(MakeClip(Dc(10000, 0.5f)), 1.0f);
    MixFrames(m, 10);
    m.SetVolume(id, 0.2f);
    const auto out = MixFrames(m, Mixer::kRampFrames + 10);
    // The gain falls by 0.8 on a constant 0.5, spread evenly over the ramp, plus a little for
    // float rounding.
    const float maxStep = 0.5f * 0.8f / Mixer::kRampFrames + 1e-6f;
    EXPECT_NEAR(out[0], 0.5f, maxStep) << "the change must not jump from the last frame before it";
    for (std::size_t f = 1; f < out.size() / 2; ++f)
        ASSERT_LE(std::fabs(out[2 * f] - out[2 * f - 2]), maxStep) << "frame " << f;
    // The left sample of the last frame, after the ramp has finished: 0.5 * 0.2.
    EXPECT_NEAR(out[out.size() - 2], 0.1f, 1e-6f);

    // Set before the first sample, the level applies outright.
    Mixer fresh;
    const int v = fresh.Play(MakeClip(Dc(100, 0.5f)), 1.0f);
    // Nothing has been heard yet, so there is no earlier level to ramp from and the first frame is
    // already 0.25.
    fresh.SetVolume(v, 0.5f);
    EXPECT_FLOAT_EQ(MixFrames(fresh, 1)[0], 0.25f);
}

TEST(Mixer, AdvanceMovesVoicesExactlyAsMixDoes) {
    // The no-device path advances the mixer without producing sound; voices
    // must end on the same frame either way.
    auto setup = [](Mixer& m) {
        // The voices cover different endings within the 1665 frames stepped below: a loop that
        // wraps, one that runs out after 1169 frames (900 / 0.77), one that is stopped and fades,
        // and one that ends after 350 frames (700 / 2).
        m.Play(MakeClip(Wobble(3000, 0.11)), 0.7f, 1.3f, true);
        m.Play(MakeClip(Wobble(900, 0.52)), 0.4f, 0.77f);
        const int s = m.Play(MakeClip(Wobble(5000, 0.05)), 0.9f);
        m.Play(MakeClip(Wobble(700, 0.3)), 0.5f, 2.0f);
        return s;
    };
    Mixer mixed, advanced;
    const int s1 = setup(mixed), s2 = setup(advanced);
    for (int step = 0; step < 5; ++step) {
        if (step == 2) {
            mixed.Stop(s1);
            advanced.Stop(s2);
        }
        MixFrames(mixed, 333);
        advanced.Advance(333);
        ASSERT_EQ(mixed.VoiceCount(), advanced.VoiceCount()) << "after step " << step;
        // Relies on a new mixer numbering its voices from 1 in the order of Play. Finished voices
        // give -1 on both sides, so their ends are compared as well.
        for (int id = 1; id <= 4; ++id) ASSERT_EQ(mixed.Position(id), advanced.Position(id)) << "voice " << id;
    }
    // Comparing actual samples at the end also catches a difference that position and voice count
    // do not show, such as a gain.
    EXPECT_EQ(MixFrames(mixed, 256), MixFrames(advanced, 256));
}

TEST(Mixer, SeekingWrapsLoopsAndEndsOneShots) {
    Mixer m;
    const int loop = m.Play(MakeClip(Dc(1000, 0.1f)), 1.0f, 1.0f, true);
    const int once = m.Play(MakeClip(Dc(1000, 0.1f)));
    // 2500.5 in a 1000-frame loop wraps to 500.5. Seeking a one-shot to its exact length still
    // succeeds, but ends the voice.
    EXPECT_TRUE(m.SetPosition(loop, 2500.5));
    EXPECT_DOUBLE_EQ(m.Position(loop), 500.5);
    EXPECT_TRUE(m.SetPosition(once, 1000.0));
    EXPECT_FALSE(m.IsPlaying(once));
    // A negative position is a caller error and throws, while an unknown id just returns false,
    // since a voice may have ended on its own.
    EXPECT_THROW(m.SetPosition(loop, -1.0), std::invalid_argument);
    EXPECT_FALSE(m.SetPosition(12345, 0.0));
}

TEST(Mixer, LoopToggledOffFinishesTheCurrentPass) {
    Mixer m;
    const int id = m.Play(MakeClip(Dc(100, 0.1f)), 1.0f, 1.0f, true);
    // 250 frames into a 100-frame loop leave the voice at 50. After the loop is switched off, 49
    // frames bring it to 99 and one more ends it.
    MixFrames(m, 250);
    EXPECT_TRUE(m.IsPlaying(id));
    m.SetLoop(id, false);
    MixFrames(m, 49);
    EXPECT_TRUE(m.IsPlaying(id));
    MixFrames(m, 1);
    EXPECT_FALSE(m.IsPlaying(id));
}

TEST(Mixer, LoudSumsBendTowardsFullScaleWithoutPassingIt) {
    Mixer m;
    // Six voices at 0.5 add up to 3.0, far over full scale.
    for (int i = 0; i < 6; ++i) m.Play(MakeClip(Dc(10, 0.5f)));
    const auto loud = MixFrames(m, 1);
    EXPECT_GT(loud[0], 0.95f);
    EXPECT_LE(loud[0], 1.0f);
    Mixer n;
    n.Play(MakeClip(Dc(10, -0.95f)));
    const float a = MixFrames(n, 1)[0];
    // The first voice is 10 frames long and still sounding, so this mix sums to -1.85 against
    // -0.95 before.
    n.Play(MakeClip(Dc(10, -0.9f)));
    const float b = MixFrames(n, 1)[0];
    EXPECT_LT(b, a) << "more input is still louder";
    EXPECT_GE(b, -1.0f);
}

TEST(Mixer, RejectsBadArgumentsNamingThem) {
    Mixer m;
    const auto ok = MakeClip(Dc(10, 0.1f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::shared_ptr<const PcmClip> clip;
        float volume, pitch;
        const char* mentions;
    };
    // Each row has one bad argument and valid others, so the message has to name that one. The
    // last clip is a single frame of three channels.
    const Case cases[] = {{nullptr, 1, 1, "null"},  {MakeClip({}), 1, 1, "empty"},
                          {ok, -0.1f, 1, "volume"}, {ok, nan, 1, "volume"},
                          {ok, 1, 0, "pitch"},      {ok, 1, -2, "pitch"},
                          {ok, 1, inf, "pitch"},    {MakeClip({0.1f, 0.2f, 0.3f}, 3), 1, 1, "channels"}};
    for (const Case& c : cases) {
        try {
            m.Play(c.clip, c.volume, c.pitch);
            // Reached only if Play accepted the bad arguments; an exception of another type leaves
            // the loop and fails the test.
            ADD_FAILURE() << "accepted a clip/volume/pitch that should mention " << c.mentions;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    const int id = m.Play(ok);
    EXPECT_THROW(m.SetPitch(id, 0.0f), std::invalid_argument);
    EXPECT_THROW(m.SetVolume(id, nan), std::invalid_argument);
    EXPECT_THROW(m.Mix(nullptr, 16), std::invalid_argument);
    // Room for one stereo frame: the pointer is valid, so only the negative count can be the
    // cause.
    std::vector<float> buf(2);
    EXPECT_THROW(m.Mix(buf.data(), -1), std::invalid_argument);
    EXPECT_EQ(m.VoiceCount(), 1) << "failed calls leave no half-made voices";
}

TEST(Mixer, IdsAreNeverReused) {
    Mixer m;
    const int a = m.Play(MakeClip(Dc(1, 0.1f)));
    // The clip is one frame long, so this ends the first voice before the second starts.
    MixFrames(m, 4);
    const int b = m.Play(MakeClip(Dc(1, 0.1f)));
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_FALSE(m.IsPlaying(a)) << "an old id must not alias the new voice";
    EXPECT_TRUE(m.IsPlaying(b));
}

TEST(Mixer, SteeringFromAnotherThreadWhileMixing) {
    // The device thread mixes while the game thread starts and stops voices.
    Mixer m;
    // These two atomics are all the threads share besides the mixer. The test adds no lock around
    // its calls, so Mix and the steering calls must synchronise inside the mixer.
    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::thread device([&] {
        std::vector<float> buf(2 * 256);
        while (!done.load()) {
            m.Mix(buf.data(), 256);
            for (float s : buf) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f);
            ++blocks;
            std::this_thread::sleep_for(std::chrono::microseconds(50));  // a real device waits between callbacks
        }
    });
    const auto clip = MakeClip(Wobble(300, 0.4));
    std::vector<int> ids;
    for (int i = 0; i < 600; ++i) {
        ids.push_back(m.Play(clip, 0.3f, 0.5f + 0.001f * float(i), i % 3 == 0));
        // The picks at i/2, i/3 and i/4 trail behind the newest id, so many name voices that have
        // already ended or been stopped. The calls must cope with that, and their results are
        // ignored.
        const int some = ids[std::size_t(i / 2)];
        if (i % 2 == 0) m.SetVolume(some, 0.1f);
        if (i % 3 == 0) m.Stop(ids[std::size_t(i / 3)]);
        // Even multiples of 7 pause a voice and odd ones resume one.
        if (i % 7 == 0) m.SetPaused(ids[std::size_t(i / 4)], i % 14 == 0);
        (void)m.Position(ids.back());
        if (i % 20 == 0) {  // make sure mixing really interleaves with the steering
            const long seen = blocks.load();
            while (blocks.load() == seen) std::this_thread::yield();
        }
    }
    // Stopped voices need further mixing to finish their fade, so the device thread must keep
    // running until the count reaches zero. The block limit keeps a voice that never goes away
    // from hanging the test.
    m.StopAll();
    while (m.VoiceCount() > 0 && blocks.load() < 1000000) std::this_thread::yield();
    done = true;
    // Joined before the function returns, because the thread uses the mixer and both atomics by
    // reference.
    device.join();
    EXPECT_EQ(m.VoiceCount(), 0);
}
