// Checks the audio pack the build synthesises (predicaments-audiogen) the way
// a sound designer would: every clip there, decodable, the right length,
// unclipped, evenly loud, loops seamless, starts trimmed, and reproducible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "audio/AudioTestUtil.h"
#include "platform/audio/AudioDecoder.h"
#include "support/Scratch.h"

using platform::AudioDecoder;
using platform::PcmClip;
using namespace audiotest;
namespace fs = std::filesystem;

namespace {

const fs::path kPackDir = fs::path(PRED_BINARY_DIR) / "gen" / "audio";

// The role decides the expected loop flag, file extension, length range and loudness target. Music
// loops as well, so only Effect is a one-shot.
enum class Role { Effect, EffectLoop, Music };

// The names here and in the manifest must match in both directions, so adding or removing a
// generated clip means changing this table too.
const std::map<std::string, Role>& ExpectedClips() {
    static const std::map<std::string, Role> clips = {
        {"successlevel", Role::Effect},
        {"level001_glass_crack", Role::Effect},
        {"level001_child_laugh", Role::Effect},
        {"level001_child_laugh02", Role::Effect},
        {"faillevel", Role::Effect},
        {"level002_car_open", Role::Effect},
        {"level002_ufo", Role::Effect},
        {"level004_water", Role::EffectLoop},
        {"level004_plate_crash", Role::Effect},
        {"level005_spray", Role::Effect},
        {"level005_water_fill", Role::Effect},
        {"level005_water_spray", Role::Effect},
        {"level006_radio", Role::Effect},
        {"level006_air_condition", Role::EffectLoop},
        {"level006_tv_noise", Role::EffectLoop},
        {"level007_drop", Role::Effect},
        {"level008_splash", Role::Effect},
        {"music_home", Role::Music},
        {"music_level", Role::Music},
        {"music_fail", Role::Music},
        {"ui_click", Role::Effect},
        {"ui_refused", Role::Effect},
        // The scene sounds the level clips play by name.
        {"scene_pour", Role::Effect},
        {"scene_thud", Role::Effect},
        {"scene_whoosh", Role::Effect},
        {"scene_splat", Role::Effect},
        {"scene_pop", Role::Effect},
        {"scene_boing", Role::Effect},
        {"scene_sparkle", Role::Effect},
        {"scene_squirt", Role::Effect},
        {"scene_grumble", Role::Effect},
        {"scene_gasp", Role::Effect},
        {"scene_ouch", Role::Effect},
        {"scene_cheer", Role::Effect},
    };
    return clips;
}

// One manifest line together with its file. The raw bytes are kept beside the decoded samples
// because the format and reproducibility tests need them.
struct Entry {
    std::string name, file;
    double seconds = 0.0;
    bool loop = false;
    Role role = Role::Effect;
    std::vector<std::uint8_t> bytes;
    PcmClip pcm;
};

// A file that cannot be opened yields an empty vector, not an error, so a missing file shows up
// later as a decode failure or a mismatch.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pack, read and decoded once for the whole suite.
const std::vector<Entry>& Pack() {
    // Loaded on first use. If loading throws, the static stays uninitialised and the next call
    // tries again, so each test that needs the pack reports the reason itself.
    static const std::vector<Entry> pack = [] {
        std::vector<Entry> out;
        std::ifstream in(kPackDir / "audio_manifest.txt");
        if (!in) throw std::runtime_error("no audio manifest in " + kPackDir.string() + " (build pred_audio_assets)");
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            std::istringstream fields(line);
            Entry e;
            int loop = -1;
            std::string extra;
            // The extra field is read only once the four required ones have parsed, and it must
            // fail. So "a a.wav 1.5 1" passes, while a fifth word, a blank line or a loop value of
            // 2 is malformed.
            if (!(fields >> e.name >> e.file >> e.seconds >> loop) || (fields >> extra) || (loop != 0 && loop != 1))
                throw std::runtime_error("manifest line " + std::to_string(lineNo) + " malformed: '" + line + "'");
            e.loop = loop == 1;
            // An unknown name keeps the default role here, so loading goes on and the manifest
            // test can report the clip by name.
            auto role = ExpectedClips().find(e.name);
            if (role != ExpectedClips().end()) e.role = role->second;
            e.bytes = ReadBytes(kPackDir / e.file);
            e.pcm = AudioDecoder::Decode(e.bytes, e.name);
            out.push_back(std::move(e));
        }
        return out;
    }();
    return pack;
}

double EffectMeanRmsDb() {
    double sum = 0.0;
    int n = 0;
    for (const Entry& e : Pack())
        if (e.role != Role::Music) {
            // Averages the decibel values themselves, so every effect counts the same whatever its
            // length.
            sum += GatedRmsDb(e.pcm);
            ++n;
        }
    return sum / n;
}

// How far the loop point's step stands out: |last -> first| against the 99th
// percentile of the clip's own sample-to-sample steps, worst channel.
double LoopSeamRatio(const PcmClip& c) {
    // Needs at least two frames per clip, since the percentile is taken from the steps between
    // neighbouring frames.
    double worst = 0.0;
    for (int ch = 0; ch < c.channels; ++ch) {
        std::vector<double> steps;
        for (std::int64_t f = 1; f < c.frames; ++f) steps.push_back(std::fabs(c.At(f, ch) - c.At(f - 1, ch)));
        // nth_element puts the right value at that index without a full sort; 1000 frames give 999
        // steps and index 989. Using the 99th percentile instead of the maximum keeps a single
        // sharp attack inside the clip from hiding a bad seam.
        std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100), steps.end());
        // The floor avoids dividing by zero when a channel is silent or constant.
        const double typical = std::max(steps[steps.size() * 99 / 100], 1e-4);
        worst = std::max(worst, std::fabs(c.At(0, ch) - c.At(c.frames - 1, ch)) / typical);
    }
    return worst;
}

// The jump from last to first frame may be up to twice the clip's typical large step.
constexpr double kSeamLimit = 2.0;
constexpr float kAudible = 1e-3f;  // -60 dBFS

}  // namespace

TEST(GeneratedAudio, ManifestListsExactlyTheGameClips) {
    const auto& pack = Pack();
    std::set<std::string> names;
    for (const Entry& e : pack) {
        EXPECT_TRUE(names.insert(e.name).second) << "listed twice: " << e.name;
        const auto expected = ExpectedClips().find(e.name);
        // Asserted because the iterator is dereferenced on the next lines.
        ASSERT_NE(expected, ExpectedClips().end()) << "unexpected clip " << e.name;
        EXPECT_EQ(e.loop, expected->second != Role::Effect) << e.name << " loop flag";
        const bool music = expected->second == Role::Music;
        EXPECT_EQ(e.file, e.name + (music ? ".ogg" : ".wav")) << e.name;
    }
    // Every name was found in the table and duplicates were reported above, so equal sizes mean
    // that no expected clip is missing.
    EXPECT_EQ(names.size(), ExpectedClips().size());
}

TEST(GeneratedAudio, ClipsDecodeToTheirListedLengthInTheirFormat) {
    for (const Entry& e : Pack()) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.pcm.sampleRate, 44100);
        // A frame and a half is about 34 microseconds: room for rounding in the listed seconds,
        // but not for two missing frames.
        EXPECT_NEAR(e.pcm.Seconds(), e.seconds, 1.5 / 44100);
        EXPECT_NEAR(AudioDecoder::ProbeLength(e.bytes, e.name), e.seconds, 1.5 / 44100);
        if (e.role == Role::Music) {
            EXPECT_EQ(AudioDecoder::Detect(e.bytes), platform::AudioFormat::OggVorbis);
        } else {
            // 16-bit mono WAV, straight from the canonical header.
            ASSERT_EQ(AudioDecoder::Detect(e.bytes), platform::AudioFormat::Wav);
            EXPECT_EQ(e.pcm.channels, 1);
            // Bytes 34 and 35 hold the bits per sample, low byte first. They sit there only when
            // the fmt chunk directly follows the RIFF header.
            EXPECT_EQ(e.bytes[34], 16);
            EXPECT_EQ(e.bytes[35], 0);
        }
    }
}

TEST(GeneratedAudio, LengthsFitTheirRoles) {
    for (const Entry& e : Pack()) {
        double lo = 0.1, hi = 2.0;
        if (e.role == Role::EffectLoop) lo = 1.0, hi = 4.0;
        if (e.role == Role::Music) lo = 20.0, hi = 60.0;
        // Must come after the Music line, because this clip has that role too and would get the 20
        // to 60 second range back.
        if (e.name == "music_fail") lo = 8.0, hi = 20.0;
        EXPECT_GE(e.seconds, lo) << e.name;
        EXPECT_LE(e.seconds, hi) << e.name;
    }
    const double success =
        std::find_if(Pack().begin(), Pack().end(), [](const Entry& e) { return e.name == "successlevel"; })->seconds;
    EXPECT_NEAR(success, 1.2, 0.2) << "the success jingle is a short flourish";
}

TEST(GeneratedAudio, PeaksStayBelowMinusOneDbfs) {
    for (const Entry& e : Pack()) {
        // As sample values, the allowed peaks lie between 0.1 (-20 dB) and about 0.89 (-1 dB).
        EXPECT_LT(PeakDb(e.pcm), -1.0) << e.name;
        EXPECT_GT(PeakDb(e.pcm), -20.0) << e.name << " is barely audible";
    }
}

TEST(GeneratedAudio, EffectsShareOneLoudnessAndMusicSitsAboutSixDbUnder) {
    const double mean = EffectMeanRmsDb();
    // Starting values that real levels replace: an RMS under full scale is below 0 dB, and -300 is
    // what GatedRmsDb returns for silence.
    double lo = 0.0, hi = -300.0;
    for (const Entry& e : Pack()) {
        const double rms = GatedRmsDb(e.pcm);
        if (e.role == Role::Music) {
            // Music may therefore sit between 3.5 and 8.5 dB under the mean effect level.
            EXPECT_NEAR(mean - rms, 6.0, 2.5) << e.name << " at " << rms << " dB vs effects at " << mean << " dB";
        } else {
            EXPECT_NEAR(rms, mean, 3.0) << e.name;
            lo = std::min(lo, rms);
            hi = std::max(hi, rms);
        }
    }
    // Tighter than the check per clip, which alone would let two effects lie 6 dB apart on either
    // side of the mean.
    EXPECT_LE(hi - lo, 3.0) << "effect loudness spread";
}

TEST(GeneratedAudio, LoopsJoinWithoutAClick) {
    // The measure itself must see a bad seam: half a period short is a jump.
    const int period = 100;
    // 1000 frames cut to 950 end near the trough while frame 0 is near the crest: a jump of about
    // 0.96 against a typical step of 0.031, a ratio of about 31. The uncut sine joins with an
    // ordinary step.
    std::vector<float> broken = Sine(period, 10, 0.5f, 0.3);
    broken.resize(broken.size() - period / 2);
    EXPECT_GT(LoopSeamRatio(*MakeClip(broken)), 5.0);
    EXPECT_LT(LoopSeamRatio(*MakeClip(Sine(period, 10, 0.5f, 0.3))), kSeamLimit);

    for (const Entry& e : Pack())
        if (e.loop) {
            EXPECT_LT(LoopSeamRatio(e.pcm), kSeamLimit) << e.name;
        }
}

TEST(GeneratedAudio, ClipsStartAtOnceAndOneShotsEndWithTheirSound) {
    for (const Entry& e : Pack()) {
        const PcmClip& c = e.pcm;
        auto loudAt = [&](std::int64_t f) {
            for (int ch = 0; ch < c.channels; ++ch)
                if (std::fabs(c.At(f, ch)) > kAudible) return true;
            return false;
        };
        std::int64_t first = 0;
        while (first < c.frames && !loudAt(first)) ++first;
        // 441 frames are 10 ms. A clip with no audible frame at all ends the search at its full
        // length and fails here if it is longer than that.
        EXPECT_LE(first, 441) << e.name << ": leading silence of " << first << " frames";
        // A loop's end runs straight into its start, so the tail limit of 2205 frames (50 ms)
        // applies to one-shots only.
        if (e.loop) continue;
        std::int64_t last = c.frames - 1;
        while (last > 0 && !loudAt(last)) --last;
        EXPECT_LE(c.frames - 1 - last, 2205) << e.name << ": trailing silence";
    }
}

#ifdef PRED_AUDIOGEN_EXE
TEST(GeneratedAudio, GeneratorWritesTheSameBytesEveryRun) {
    testing_support::Scratch scratch("pred-audiogen");
    // Nothing in this test creates the pack directory; the generator has to do that.
    const fs::path again = fs::path(scratch.path()) / "pack";
    const std::string cmd = std::string("\"") + PRED_AUDIOGEN_EXE + "\" \"" + again.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_EQ(ReadBytes(again / "audio_manifest.txt"), ReadBytes(kPackDir / "audio_manifest.txt"));
    // Compared inside EXPECT_TRUE so that a mismatch prints the file name and not two lists of
    // bytes.
    for (const Entry& e : Pack()) EXPECT_TRUE(ReadBytes(again / e.file) == e.bytes) << e.file << " differs";
}

TEST(GeneratedAudio, GeneratorExplainsItsUsage) {
    const std::string cmd = std::string("\"") + PRED_AUDIOGEN_EXE + "\" 2>/dev/null";
    const int rc = std::system(cmd.c_str());
    // std::system returns a wait status, and its exit code means something only if the process
    // exited normally.
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2) << "no OUTDIR is a usage error";
    // Directories cannot be made under /proc even by root, so this fails whichever user runs the
    // tests.
    const std::string blocked = std::string("\"") + PRED_AUDIOGEN_EXE + "\" /proc/pred_no_such/dir 2>/dev/null";
    const int rc2 = std::system(blocked.c_str());
    ASSERT_TRUE(WIFEXITED(rc2));
    EXPECT_EQ(WEXITSTATUS(rc2), 1) << "an unwritable OUTDIR fails";
}
#endif
