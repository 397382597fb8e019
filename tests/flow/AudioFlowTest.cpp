// Music and effects as the screens change, with their two switches.
#include <algorithm>

#include "flow/FlowPlay.h"

namespace flow_test {
namespace {

TEST(MusicSwitch, FirstRunStoresOnAndTheSwitchFollowsEveryScreenChange) {
    FlowGame g;
    // Must come before the first frame, which is when the music setting is checked and stored.
    EXPECT_FALSE(HasPref(g.Dump(), "music")) << "nothing is stored during creation";
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_EQ(TextPref(d, "music"), "on");
    EXPECT_EQ(MusicOf(d).volume, 0.8);

    // The switches are tapped on the home screen, so it is opened first.
    g.Call("MenuController.ShowHomeScreen");
    g.Tap("MusicButton");
    d = g.Dump();
    EXPECT_EQ(TextPref(d, "music"), "off");
    EXPECT_FALSE(MusicOf(d).playing);
    EXPECT_EQ(MusicOf(d).volume, 0);

    // Switched off, every screen still selects and stores its track, silently.
    struct Change {
        const char* op;
        int track;
        const char* clip;
    };
    // The order matters at the end: the last row returns to the home screen, where the button is
    // tapped again and "music_home" is the track expected to sound.
    for (const Change& c : {Change{"StartLevel", 1, "music_level"}, Change{"FailScreen", 3, "music_fail"},
                            Change{"Restart", 1, "music_level"}, Change{"ShowHomeScreen", 0, "music_home"}}) {
        SCOPED_TRACE(c.op);
        g.Call(std::string("MenuController.") + c.op);
        d = g.Dump();
        // The track number is saved even while silent, which is how the switch can later bring
        // back the right music.
        EXPECT_EQ(IntPref(d, "currentAudio"), c.track);
        EXPECT_EQ(MusicOf(d).clip, c.clip);
        EXPECT_FALSE(MusicOf(d).playing);
    }

    g.Tap("MusicButton");
    d = g.Dump();
    EXPECT_EQ(TextPref(d, "music"), "on");
    EXPECT_TRUE(MusicOf(d).playing);
    // Switching on plays the track chosen last while off, not the one that was playing when the
    // music was switched off.
    EXPECT_EQ(MusicOf(d).clip, "music_home");
    EXPECT_EQ(MusicOf(d).volume, 0.8);
}

TEST(MusicSwitch, ToggleBeforeAnyCheckStoresOffAndTheNextRunStaysSilent) {
    FlowGame g;
    // Called before any frame has run, so the toggle meets a missing setting. Counting that as on,
    // it stores "off".
    g.Call("AudioController.musicToggle");  // "music" absent: counts as on
    EXPECT_EQ(TextPref(g.Dump(), "music"), "off");
    // The first frame runs the check that stores "on" in a fresh game. Here it must leave the
    // stored value alone.
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_EQ(TextPref(d, "music"), "off") << "the first check keeps a stored off";
    // The level's track is selected although nothing plays.
    EXPECT_EQ(MusicOf(d).clip, "music_level");
    EXPECT_FALSE(MusicOf(d).playing);

    // The new run reads the saved "off" from the same data folder, so the toggle further down
    // turns the music on.
    g.Do("relaunch");
    g.Frames(1);
    EXPECT_FALSE(MusicOf(g.Dump()).playing);
    g.Call("AudioController.musicToggle");
    d = g.Dump();
    EXPECT_EQ(TextPref(d, "music"), "on");
    EXPECT_TRUE(MusicOf(d).playing);
}

TEST(MusicSwitch, IfNotPlayMusicOnlyStartsAStoppedTrackWhileOn) {
    FlowGame g;
    g.Frames(1);
    // Stops the track without touching the switch, the one state in which ifNotPlayMusic has
    // something to start.
    g.Call("AudioController.StopMusic");
    EXPECT_FALSE(MusicOf(g.Dump()).playing);
    g.Call("AudioController.ifNotPlayMusic");
    EXPECT_TRUE(MusicOf(g.Dump()).playing);
    // Now the track is silent because of the switch, and the same call must leave it so.
    g.Call("AudioController.musicToggle");  // off, paused
    g.Call("AudioController.ifNotPlayMusic");
    EXPECT_FALSE(MusicOf(g.Dump()).playing);
}

TEST(EffectsSwitch, FirstEffectStoresOnAndOffSilencesEveryPlayForm) {
    FlowGame g;
    g.Frames(1);
    EXPECT_FALSE(HasPref(g.Dump(), "fx")) << "no effect has played yet";
    // With nothing stored an effect still plays, and playing it is what writes the "on".
    g.Call("FXController.PlayFxSound level007_drop");
    Value d = g.Dump();
    EXPECT_EQ(TextPref(d, "fx"), "on");
    EXPECT_EQ(EffectsAndLoops(d), std::vector<std::string>{"level007_drop"});

    g.Call("MenuController.ShowHomeScreen");  // clears the effect at the end of the frame
    // The removal takes effect only once a frame has run. Without it the first effect could still
    // be listed in the empty check below.
    g.Frames(1);
    g.Tap("FxButton");
    EXPECT_EQ(TextPref(g.Dump(), "fx"), "off");
    g.Call("FXController.PlayFxSound level007_drop");
    g.Call("FXController.PlayFxSoundLoop level004_water");
    // The third play form: this screen plays a sound of its own, on top of the single and looped
    // effects requested above.
    g.Call("MenuController.ShowSuccessScreen");
    d = g.Dump();
    EXPECT_TRUE(EffectsAndLoops(d).empty());
    EXPECT_EQ(IntPref(d, "goldEarned"), 50) << "the success goes on without its sound";

    g.Tap("FxButton");
    EXPECT_EQ(TextPref(g.Dump(), "fx"), "on");
}

TEST(EffectsSwitch, ToggleWithNothingStoredTurnsOn) {
    FlowGame g;
    g.Frames(1);
    // A missing "fx" toggles to "on", whereas a missing "music" toggles to "off", so the two
    // switches cannot share one default.
    g.Call("FXController.fxToggle");
    EXPECT_EQ(TextPref(g.Dump(), "fx"), "on");
    g.Call("FXController.fxToggle");
    EXPECT_EQ(TextPref(g.Dump(), "fx"), "off");
}

TEST(TemporarySounds, OneShotsLiveForTheirClipAndPlayTogether) {
    FlowGame g;
    g.Frames(1);
    const double laugh = ClipLength("level001_child_laugh");
    const double crack = ClipLength("level001_glass_crack");
    // Keeps the waits below positive with room to spare, and stops here if a clip is missing,
    // since ClipLength then returns 0.
    ASSERT_GT(laugh, 0.3);
    ASSERT_GT(crack, 0.3);
    g.Call("FXController.PlayFxSound level001_child_laugh");
    g.Call("FXController.PlayFxSound level001_glass_crack");
    Value d = g.Dump();
    EXPECT_EQ(EffectsAndLoops(d), (std::vector<std::string>{"level001_child_laugh", "level001_glass_crack"}));
    // Each sound has its own temporary object, which lets both play at once and end separately.
    EXPECT_EQ(CountActive(d, "TempAudio"), 2);
    const double shorter = std::min(laugh, crack), longer = std::max(laugh, crack);
    // Stops 0.1 seconds before the shorter clip ends. For clips of 1.0 and 1.5 seconds the checks
    // fall at 0.9, 1.1 and 1.8.
    g.Wait(shorter - 0.1);
    EXPECT_EQ(EffectsAndLoops(g.Dump()).size(), 2u);
    // Checked only when the lengths differ enough. At 0.1 seconds past the shorter clip, the
    // longer one then has over 0.2 seconds left. With closer lengths both might be gone.
    if (longer - shorter > 0.3) {
        g.Wait(0.2);
        EXPECT_EQ(EffectsAndLoops(g.Dump()).size(), 1u) << "the shorter clip's object is gone";
    }
    // Ends at least 0.1 seconds after the longer clip, whether or not the branch above ran.
    g.Wait(longer - shorter + 0.2);
    EXPECT_TRUE(EffectsAndLoops(g.Dump()).empty());
}

// A looping effect outlives its clip and goes with the next start, restart
// or home screen.
TEST(TemporarySounds, LoopsLastUntilTheNextStartRestartOrHome) {
    for (const char* op : {"StartLevel", "Restart", "ShowHomeScreen", "NextLevel"}) {
        SCOPED_TRACE(op);
        // A fresh game for each operation, so one that failed to stop the loop cannot affect the
        // next.
        FlowGame g;
        g.Frames(1);
        g.Call("FXController.PlayFxSoundLoop level006_tv_noise");
        g.Call("FXController.PlayFxSound level002_ufo");
        // Waiting for the sum of both lengths passes the end of each, whichever is longer. The
        // single effect is gone by then and the loop is still there.
        g.Wait(ClipLength("level006_tv_noise") + ClipLength("level002_ufo") + 0.5);
        EXPECT_EQ(EffectsAndLoops(g.Dump()), std::vector<std::string>{"level006_tv_noise+loop"});
        g.Call("MenuController.FailScreen");  // a fail alone does not stop it
        EXPECT_EQ(EffectsAndLoops(g.Dump()), (std::vector<std::string>{"level006_tv_noise+loop", "faillevel"}));
        g.Call(std::string("MenuController.") + op);
        // Gives the removal a frame to finish before the list is checked. Both the loop and the
        // fail sound must be gone.
        g.Frames(1);
        EXPECT_TRUE(EffectsAndLoops(g.Dump()).empty());
    }
}

}  // namespace
}  // namespace flow_test
