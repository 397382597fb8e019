// The mixer follows the audio model: a source that plays has a voice, its
// volume, pitch, loop and pause follow, and stopping, hiding or destroying it
// silences the voice. No device is opened: the mixer is pulled by hand.
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/audio/AudioSync.h"
#include "render_test_util.h"

namespace render_test {
namespace {

// Checks that AudioSync carries the state of audio sources over to mixer voices. A test changes a
// source, calls Sync to pass the change on, and reads the mixer through the id from VoiceOf, where
// 0 means that the source has no voice. Mixer time is moved by hand with Advance or Mix and world
// time with Step, so the two clocks run apart unless a test moves both.
class AudioSyncTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterOnce();
        world.MakeCurrent();
        // The log history outlives a single test; the test that counts warnings needs it to start
        // empty.
        Log::ClearHistory();
        beep = ToneClip("beep", 0.5f, bytes);
    }
    AudioSource& Source(const char* name = "Speaker") {
        GameObject* o = world.CreateObject(name);
        auto& s = o->AddComponent<AudioSource>();
        s.clip = &beep;
        return s;
    }
    // Mixes interleaved stereo and returns the largest absolute sample of the second half: for
    // 4096 frames that is 8192 floats, read from index 4096 on. Mixing also moves the voices
    // forward, so each call uses up some of the clip.
    float Peak(int frames) {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        mixer.Mix(out.data(), frames);
        float p = 0;
        for (size_t i = out.size() / 2; i < out.size(); ++i) p = std::max(p, std::fabs(out[i]));  // past the ramp
        return p;
    }

    World world;
    // Declared ahead of the clip made with it, and so destroyed after it.
    std::string bytes;
    AudioClip beep;
    Mixer mixer;
    // Built on the mixer, so it has to be declared after it.
    AudioSync sync{mixer};
};

TEST_F(AudioSyncTest, APlayingSourceHasOneVoiceThatFollowsItsSettings) {
    AudioSource& s = Source();
    sync.Sync(world);
    EXPECT_EQ(sync.VoiceOf(s), 0) << "not playing yet";
    s.Play();
    sync.Sync(world);
    int id = sync.VoiceOf(s);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(mixer.IsPlaying(id));
    float loud = Peak(4096);
    EXPECT_GT(loud, 0.2f);

    s.volume = 0.25f;
    sync.Sync(world);
    EXPECT_EQ(sync.VoiceOf(s), id) << "a change of volume steers the same voice";
    // A ratio to the first reading, so the tone's own level does not matter: a quarter of the
    // volume must give 0.22 to 0.28 of the peak.
    EXPECT_NEAR(Peak(4096) / loud, 0.25f, 0.03f);

    s.pitch = 2;
    sync.Sync(world);
    // The peak readings have already moved the voice, so the distance is measured: at pitch 2,
    // 1000 output frames use up 2000 frames of the clip.
    double before = mixer.Position(id);
    mixer.Advance(1000);
    EXPECT_NEAR(mixer.Position(id) - before, 2000, 1);

    s.Pause();
    sync.Sync(world);
    EXPECT_TRUE(mixer.IsPaused(id));
    s.UnPause();
    sync.Sync(world);
    EXPECT_FALSE(mixer.IsPaused(id));
}

TEST_F(AudioSyncTest, PlayingAgainStartsTheSoundOver) {
    AudioSource& s = Source();
    s.Play();
    sync.Sync(world);
    int first = sync.VoiceOf(s);
    // Takes the first voice well away from the start, so a position near 0 afterwards can only
    // mean a restart.
    mixer.Advance(8000);
    s.Play();
    sync.Sync(world);
    int second = sync.VoiceOf(s);
    EXPECT_NE(second, first);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_NEAR(mixer.Position(second), 0, 1);
    EXPECT_EQ(sync.voiceCount(), 1u);
}

TEST_F(AudioSyncTest, LoopingFollowsTheSource) {
    AudioSource& s = Source();
    s.loop = true;
    s.Play();
    sync.Sync(world);
    int id = sync.VoiceOf(s);
    mixer.Advance(kMixRate);  // twice the clip
    EXPECT_TRUE(mixer.IsPlaying(id)) << "a loop goes round";
    s.loop = false;
    sync.Sync(world);
    // Again twice the clip's length, so the end is passed wherever in the clip the loop stood.
    mixer.Advance(kMixRate);
    EXPECT_FALSE(mixer.IsPlaying(id)) << "unlooped, it ends at the clip's end";
}

// One way for a sound to end. The member is a plain function pointer, so the lambdas in the table
// cannot capture and get the source and its world as arguments.
struct EndCase {
    const char* name;
    void (*end)(AudioSource&, World&);
};

const EndCase kEnds[] = {
    {"Stop", [](AudioSource& s, World&) { s.Stop(); }},
    {"Hide", [](AudioSource& s, World&) { s.gameObject().SetActive(false); }},
    {"DestroyObject",
     [](AudioSource& s, World& w) {
         w.Destroy(&s.gameObject());
         w.Step(1.f / 60);
     }},
    {"DestroyComponent",
     [](AudioSource& s, World& w) {
         w.Destroy(&s);
         w.Step(1.f / 60);
     }},
    {"ClipTakenAway", [](AudioSource& s, World&) { s.clip = nullptr; }},
};

class AudioSyncEnd : public AudioSyncTest, public testing::WithParamInterface<EndCase> {};

// Once the ending has run, the source may be destroyed, so from there on only the ids read earlier
// are used.
TEST_P(AudioSyncEnd, SilencesTheVoice) {
    AudioSource& s = Source();
    AudioSource& other = Source("Other");
    s.loop = other.loop = true;
    s.Play();
    other.Play();
    sync.Sync(world);
    int id = sync.VoiceOf(s), otherId = sync.VoiceOf(other);
    ASSERT_GT(id, 0);
    GetParam().end(s, world);
    sync.Sync(world);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_TRUE(mixer.IsPlaying(otherId)) << "only that source's voice";
    EXPECT_EQ(sync.voiceCount(), 1u);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ways, AudioSyncEnd, testing::ValuesIn(kEnds),
                         [](const testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

TEST_F(AudioSyncTest, FocusAndAPausedWorldHoldEveryVoice) {
    AudioSource& s = Source();
    s.Play();
    sync.Sync(world);
    int id = sync.VoiceOf(s);
    sync.SetFocus(false);
    EXPECT_TRUE(mixer.MasterPaused());
    double at = mixer.Position(id);
    mixer.Advance(4000);
    // Exact equality on purpose: a held mixer must not move at all.
    EXPECT_EQ(mixer.Position(id), at);
    sync.SetFocus(true);
    EXPECT_FALSE(mixer.MasterPaused());

    world.SetPaused(true);  // even without the focus hook, a paused world is silent
    sync.Sync(world);
    EXPECT_TRUE(mixer.MasterPaused());
    world.SetPaused(false);
    sync.Sync(world);
    EXPECT_FALSE(mixer.MasterPaused());
}

TEST_F(AudioSyncTest, ClipsAreDecodedOnceAndABadClipStaysSilentWithAWarning) {
    Source().Play();
    Source("Second").Play();
    sync.Sync(world);
    EXPECT_EQ(sync.decodedClips(), 1u);
    EXPECT_EQ(sync.voiceCount(), 2u);

    // The length is given because the text holds zero bytes; without it the string would end after
    // five characters. Static storage keeps the bytes alive beyond the clip.
    static const std::string junk("RIFF\x10\0\0\0WAVEjunk", 16);
    AudioClip broken{"broken_clip", 1, false, "wav", junk};
    AudioSource& bad = Source("Bad");
    bad.clip = &broken;
    bad.Play();
    sync.Sync(world);
    // The second pass meets the same bad clip again and must not repeat the warning.
    sync.Sync(world);
    EXPECT_EQ(sync.VoiceOf(bad), 0);
    int warnings = 0;
    for (const LogLine& l : Log::History())
        warnings += l.level == LogLevel::Warning && l.text.find("broken_clip") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "named once, not every frame";
}

TEST_F(AudioSyncTest, DecodedInTheBackgroundTheVoiceJoinsWhereTheModelIs) {
    sync.decodeInBackground = true;
    std::string longBytes;
    AudioClip music = ToneClip("long_tune", 20, longBytes);
    AudioSource& s = Source("Music");
    s.clip = &music;
    s.loop = true;
    s.Play();
    sync.Sync(world);
    EXPECT_EQ(sync.VoiceOf(s), 0) << "no voice while the clip decodes";
    // Let the model run on a little, so the voice has somewhere to join.
    for (int i = 0; i < 30; ++i) world.Step(1.f / 60);
    int id = 0;
    // Waits up to 2000 times 5 ms, ten seconds. The world is not stepped meanwhile, so the model
    // stays at about half a second however long decoding takes.
    for (int tries = 0; tries < 2000 && id == 0; ++tries) {  // the worker, not a device: it always finishes
        sync.Sync(world);
        id = sync.VoiceOf(s);
        if (id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(id, 0);
    EXPECT_NEAR(mixer.Position(id) / kMixRate, s.time(), 0.02) << "joined at the model's time";
    EXPECT_EQ(sync.decodedClips(), 1u);
}

TEST_F(AudioSyncTest, ValuesTheMixerWouldRefuseAreMadeSafe) {
    AudioSource& s = Source();
    s.volume = -1;
    s.pitch = 0;
    s.Play();
    EXPECT_NO_THROW(sync.Sync(world));
    EXPECT_GT(sync.VoiceOf(s), 0);
    // The first round covers starting a voice with such values, this one covers changing a voice
    // that already runs.
    s.volume = std::nanf("");
    s.pitch = -2;
    EXPECT_NO_THROW(sync.Sync(world));
}

}  // namespace
}  // namespace render_test
