/*
 * Checks that WAV and Ogg Vorbis bytes decode to the signal they were made from, and that damaged
 * bytes are refused with a useful message. Inputs are mostly built in memory, by MakeWav or the
 * Vorbis encoder, so the expected samples are known. The same bytes go to Detect, Decode and
 * ProbeLength, and the answers are compared with the source signal and with each other's view of
 * its length. The failure tests go through ErrorOf, which turns an exception into text that can be
 * searched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "audio/AudioTestUtil.h"
#include "audiogen/Encode.h"
#include "platform/audio/AudioDecoder.h"

using platform::AudioDecoder;
using platform::AudioFormat;
using platform::PcmClip;
using namespace audiotest;

namespace {

// Two channels that differ, so a swapped or dropped channel shows.
std::vector<float> TestSignal(int frames, int channels) {
    // The two terms add up to at most 0.8 in size, so MakeWav's clamp to [-1, 1] never alters a
    // sample. The result is interleaved, frame by frame.
    std::vector<float> s;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s.push_back(float(0.6 * std::sin(0.05 * f * (c + 1)) + (c ? -0.2 : 0.1) * std::cos(0.013 * f)));
    return s;
}

// Only runtime_error is turned into text; another exception type escapes and fails the test. If
// nothing is thrown, the placeholder matches none of the expected fragments, so a missing error
// fails too.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(AudioDecoder, WavLayoutsRoundTrip) {
    struct Case {
        const char* label;
        WavShape shape;
        float tolerance;  // quantisation step of the format
    };
    // Float layouts get zero tolerance because MakeWav copies their bits unchanged. Integer
    // layouts lose a little in rounding: in 16 bits, 0.1 is stored as lround(3276.7) = 3277, which
    // gives back 0.1 exactly neither over 32767 nor over 32768.
    const Case cases[] = {
        {"pcm16 mono", {.channels = 1, .bits = 16}, 2.0f / 32768},
        {"pcm16 stereo", {.channels = 2, .bits = 16}, 2.0f / 32768},
        {"pcm8 mono", {.channels = 1, .bits = 8}, 2.0f / 128},
        {"pcm24 stereo", {.channels = 2, .bits = 24}, 1e-6f},
        {"pcm32 mono", {.channels = 1, .bits = 32}, 1e-6f},
        {"float32 stereo", {.format = 3, .channels = 2, .bits = 32}, 0.0f},
        {"extensible pcm16", {.format = 0xFFFE, .subFormat = 1, .channels = 2, .bits = 16}, 2.0f / 32768},
        {"extensible float", {.format = 0xFFFE, .subFormat = 3, .channels = 1, .bits = 32}, 0.0f},
        {"odd chunk before fmt", {.channels = 1, .bits = 16, .junkChunkFirst = true}, 2.0f / 32768},
    };
    for (const Case& c : cases) {
        const auto signal = TestSignal(1234, c.shape.channels);
        const auto bytes = MakeWav(c.shape, signal);
        ASSERT_EQ(AudioDecoder::Detect(bytes), AudioFormat::Wav) << c.label;
        const PcmClip clip = AudioDecoder::Decode(bytes, c.label);
        // Channel and frame counts are asserted, not just expected, because the sample loop below
        // indexes the clip by the size of the source signal.
        ASSERT_EQ(clip.channels, c.shape.channels) << c.label;
        ASSERT_EQ(clip.frames, 1234) << c.label;
        ASSERT_EQ(clip.sampleRate, platform::kMixRate) << c.label;
        for (std::size_t i = 0; i < signal.size(); ++i)
            ASSERT_NEAR(clip.samples[i], signal[i], c.tolerance) << c.label << ", sample " << i;
        EXPECT_NEAR(AudioDecoder::ProbeLength(bytes, c.label), 1234.0 / 44100.0, 1e-9) << c.label;
    }
}

TEST(AudioDecoder, OtherRatesAreResampledLinearly) {
    // A ramp at 22050 Hz: at 44100 Hz every other sample is the midpoint.
    std::vector<float> ramp(1000);
    // Source frame k holds k/2000 and lands on output frame 2k, so output frame i should hold
    // i/4000. For i = 3 that is 0.00075, halfway between source frames 1 (0.0005) and 2 (0.001).
    // Float samples keep quantisation out of the comparison.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 2000.0f;
    const auto bytes = MakeWav({.format = 3, .channels = 1, .rate = 22050, .bits = 32}, ramp);
    const PcmClip clip = AudioDecoder::Decode(bytes, "slow");
    ASSERT_EQ(clip.sampleRate, 44100);
    ASSERT_EQ(clip.frames, 2000);
    // Stops before output frame 1998, which falls on the last source frame, 999; from there on no
    // following source frame exists to interpolate towards.
    for (int i = 0; i < 1998; ++i) ASSERT_NEAR(clip.At(i, 0), float(i) / 4000.0f, 1e-6f) << "frame " << i;
    EXPECT_NEAR(AudioDecoder::ProbeLength(bytes), 1000.0 / 22050.0, 1e-9);
    EXPECT_NEAR(clip.Seconds(), 1000.0 / 22050.0, 1e-9);

    // And down: 48 kHz keeps its duration.
    const auto fast = MakeWav({.channels = 2, .rate = 48000, .bits = 16}, TestSignal(4800, 2));
    // 4800 frames at 48 kHz last 0.1 s, which is 4410 frames at 44100 Hz.
    EXPECT_EQ(AudioDecoder::Decode(fast, "fast").frames, 4410);
}

TEST(AudioDecoder, OggVorbisDecodesToTheEncodedSignal) {
    for (int channels : {1, 2}) {
        // A 440 Hz tone (right channel an octave up), one second.
        std::vector<float> tone;
        for (int f = 0; f < 44100; ++f)
            for (int c = 0; c < channels; ++c)
                tone.push_back(float(0.5 * std::sin(2 * kPi * 440.0 * (c + 1) * f / 44100.0)));
        const auto bytes = audiogen::EncodeVorbis(tone, channels, 44100, 0.3f, 1234);
        ASSERT_EQ(AudioDecoder::Detect(bytes), AudioFormat::OggVorbis);
        const PcmClip clip = AudioDecoder::Decode(bytes, "tone");
        ASSERT_EQ(clip.channels, channels);
        ASSERT_EQ(clip.frames, 44100) << "the stream's end granule trims the padding";
        // The error is measured relative to the signal's energy, so the limit does not depend on
        // level: 0.01 means the noise lies 20 dB under the tone. Swapped stereo channels would
        // give a ratio of about 2, since the two tones are unrelated.
        double err = 0.0, energy = 0.0;
        for (std::size_t i = 0; i < tone.size(); ++i) {
            err += std::pow(clip.samples[i] - tone[i], 2.0);
            energy += double(tone[i]) * tone[i];
        }
        EXPECT_LT(err / energy, 0.01) << channels << " channel(s): lossy, but the same tone";
        EXPECT_NEAR(AudioDecoder::ProbeLength(bytes, "tone"), 1.0, 1e-9);
    }
}

TEST(AudioDecoder, OggAtAnotherRateIsResampled) {
    std::vector<float> tone(32000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.4 * std::sin(2 * kPi * 300.0 * double(i) / 32000.0));
    // 32000 samples at 32 kHz are one second, hence the 44100 frames expected after resampling.
    const auto bytes = audiogen::EncodeVorbis(tone, 1, 32000, 0.3f, 99);
    const PcmClip clip = AudioDecoder::Decode(bytes, "tone32k");
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_EQ(clip.frames, 44100);
}

TEST(AudioDecoder, BadDataFailsNamingTheClipAndTheReason) {
    const auto wav = MakeWav({.channels = 2, .bits = 16}, TestSignal(500, 2));
    const auto ogg = audiogen::EncodeVorbis(TestSignal(5 * 44100, 1), 1, 44100, 0.3f, 7);  // several audio pages
    // Both helpers take the bytes by value, so every case starts from an intact wav or ogg.
    auto cut = [](std::vector<std::uint8_t> b, std::size_t n) {
        b.resize(n);
        return b;
    };
    // Overwrites bytes without changing the length. The patch must fit inside the buffer, because
    // std::copy does not check.
    auto poke = [](std::vector<std::uint8_t> b, std::size_t at, std::vector<std::uint8_t> with) {
        std::copy(with.begin(), with.end(), b.begin() + std::ptrdiff_t(at));
        return b;
    };
    const auto pages = OggPageStarts(ogg);
    // With at least four pages, the middle one used below lies after page 1 and before the last,
    // so the page-damage cases hit different pages.
    ASSERT_GE(pages.size(), 4u);
    // Offsets into the canonical 44-byte header: 22 channels, 24 rate, 32 block align, 34 bits, 36 "data".
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
        bool probeToo = true;  // probing reads headers only, so sample damage passes it
    };
    // Each row breaks one thing. Cutting at 12 leaves just the RIFF and WAVE tags with the size;
    // cutting at 30 lands inside the fmt body, which spans bytes 20 to 35; dropping 101 of the
    // 2000 sample bytes also splits a 4-byte frame. The first Ogg page has a 27-byte header and
    // one segment entry, so its packet starts at 28 with a type byte and then "vorbis". The
    // damaged audio page keeps its old checksum, which no longer matches.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "unrecognised"},
        {"riff header only", cut(wav, 12), "no 'fmt ' chunk"},
        {"cut inside fmt", cut(wav, 30), "runs past the end"},
        {"truncated samples", cut(wav, wav.size() - 101), "truncated"},
        {"six channels", poke(wav, 22, {6, 0}), "channel count 6"},
        {"12-bit", poke(wav, 34, {12, 0}), "12 bits"},
        {"block align", poke(wav, 32, {3, 0}), "block align 3"},
        {"zero rate", poke(wav, 24, {0, 0, 0, 0}), "sample rate 0"},
        {"no data chunk", poke(wav, 36, {'j', 'u', 'n', 'k'}), "no 'data' chunk"},
        {"float NaN", MakeWav({.format = 3, .bits = 32}, {0.0f, std::nanf("")}), "non-finite", false},
        {"ogg cut mid-page", cut(ogg, ogg.size() / 2), "truncated"},
        {"ogg last page cut short", cut(ogg, ogg.size() - 1), "truncated"},
        {"ogg last page missing", cut(ogg, pages.back()), "end-of-stream"},
        {"ogg page framing broken", poke(ogg, pages[1], {'x', 'x', 'x', 'x'}), "corrupt"},
        {"ogg audio page damaged", poke(ogg, pages[pages.size() / 2] + 60, {1, 2, 3, 4, 5, 6, 7, 8}), "corrupt", false},
        {"ogg not vorbis", poke(ogg, 28, {'n', 'o', 't', 'v', 'o', 'r', 'b'}), "Vorbis"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("clip_") + c.label;
        const std::string decode = ErrorOf([&] { (void)AudioDecoder::Decode(c.bytes, name); });
        EXPECT_NE(decode.find(name), std::string::npos) << c.label << ": " << decode;
        EXPECT_NE(decode.find(c.reason), std::string::npos) << c.label << ": " << decode;
        // The probe runs for every case, but its message is checked only where reading the headers
        // is enough to find the damage.
        const std::string probe = ErrorOf([&] { (void)AudioDecoder::ProbeLength(c.bytes, name); });
        if (c.probeToo) {
            EXPECT_NE(probe.find(c.reason), std::string::npos) << c.label << " (probe): " << probe;
        }
    }
}

TEST(AudioDecoder, DecodeFileNamesAMissingPath) {
    // No clip name is passed here, so the path itself has to identify the file in the message.
    const std::string msg = ErrorOf([] { (void)AudioDecoder::DecodeFile("/nonexistent/dir/boom.wav"); });
    EXPECT_NE(msg.find("/nonexistent/dir/boom.wav"), std::string::npos) << msg;
    EXPECT_NE(msg.find("cannot open"), std::string::npos) << msg;
}
