// The headless driver end to end: the built game on packs baked from the
// engine fixture (a button, an animation event, a delayed call, a trigger
// contact) and from a fixture of buttons in every tappable and untappable state.
#include "driver_test_util.h"

#include <algorithm>

namespace driver_test {
namespace {

// The two packs are baked once and shared by all tests here, while each game run gets its own data
// folder, so saved data cannot pass from one run to the next.
class DriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come first: Pack and TapsPack build their paths from scratch_, which is null until
        // now and again after TearDownTestSuite.
        scratch_ = new Scratch();
        BakeFixture(std::string(PRED_SOURCE_DIR) + "/tests/fixtures/engine", Pack());
        BakeFixture(std::string(PRED_SOURCE_DIR) + "/tests/driver/fixture", TapsPack());
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    static std::string Pack() { return scratch_->path() + "/engine.pack"; }
    static std::string TapsPack() { return scratch_->path() + "/taps.pack"; }

    // A run of the fixture scene with its own data folder.
    GameRun Game(const std::string& script, const std::string& extra = "") {
        // The counter is never reset, so no two runs share a folder, whether started by Game or by
        // Taps. Only a relaunch within one script sees data saved earlier.
        std::string data = scratch_->path() + "/data" + std::to_string(runs_++);
        return RunGame("--pack " + Quote(Pack()) + " --scene Fixture --data-dir " + Quote(data) + " " + extra, script,
                       scratch_->path());
    }
    GameRun Taps(const std::string& script) {
        std::string data = scratch_->path() + "/data" + std::to_string(runs_++);
        return RunGame("--pack " + Quote(TapsPack()) + " --scene Taps --data-dir " + Quote(data), script,
                       scratch_->path());
    }
    // Matches a whole entry, not a part of it, so the level prefix such as "info: " belongs in the
    // text searched for.
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    // Static because SetUpTestSuite runs before any fixture object exists; inline lets the class
    // hold the definition as well.
    static inline Scratch* scratch_ = nullptr;
    static inline int runs_ = 0;
};

TEST_F(DriverTest, DumpsShowTheButtonTheAnimationEventTheDelayedCallAndTheTriggerContact) {
    // Answers are read by index below: 0, 2, 4 and 6 are the dumps, 1 and 3 the waits, 5 the tap
    // and 7 the quit. Adding a command shifts the later ones.
    GameRun r = Game(
        "dump\n"
        "wait 1.9\n"
        "dump\n"
        "wait 0.2   # the delayed call is due at 2 s\n"
        "dump\n"
        "tap Go\n"
        "dump\n"
        "quit\n"
        "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.answers.size(), 8u) << "nothing after quit";
    EXPECT_EQ(r.lines.back(), "{\"ok\":true}");
    for (const Value& a : r.answers) EXPECT_TRUE(a.Find("ok") && a.Find("ok")->AsBool()) << a.ToJson();

    const Value& start = r.answers[0];
    EXPECT_EQ(start.Find("scene")->AsString(), "Fixture");
    EXPECT_EQ(start.Find("frame")->AsInt(), 0);
    EXPECT_TRUE(LogTexts(start).empty());
    EXPECT_FALSE(Has(Active(start), "Canvas/Panel"));

    // The driver steps 60 frames a second: 1.9 s x 60 = 114 frames.
    EXPECT_EQ(r.answers[1].Find("frame")->AsInt(), 114);
    std::vector<std::string> first = LogTexts(r.answers[2]);
    EXPECT_TRUE(Has(first, "info: probe Mover: slide begins")) << "animation event at 0";
    EXPECT_TRUE(Has(first, "info: probe Target: trigger Mover")) << "trigger contact";
    EXPECT_TRUE(Has(first, "info: probe Mover: slide ends")) << "animation event at the clip's end";
    EXPECT_FALSE(Has(first, "info: probe Probe: delayed: two seconds passed")) << "too early";
    // The contact is logged once when it begins, not again in each frame in which the two still
    // touch.
    EXPECT_EQ(std::count(first.begin(), first.end(), "info: probe Target: trigger Mover"), 1);

    std::vector<std::string> second = LogTexts(r.answers[4]);
    // Exact equality also shows that a dump returns only what was logged since the dump before:
    // the slide and trigger entries do not come back.
    EXPECT_EQ(second, std::vector<std::string>{"info: probe Probe: delayed: two seconds passed"});
    // 114 + 12 = 126 frames make 2.1 s. The tolerance allows for rounding in the summed frame
    // times.
    EXPECT_NEAR(r.answers[4].Find("time")->AsFloat(), 2.1, 1e-4);

    // The tap was given a bare name, and the answer tells the full path of the button it found.
    EXPECT_EQ(r.answers[5].ToJson(), "{\"ok\":true,\"tapped\":\"Canvas/Go\"}");
    const Value& after = r.answers[6];
    EXPECT_EQ(LogTexts(after), std::vector<std::string>{"info: probe Probe: button pressed"});
    EXPECT_TRUE(Has(Active(after), "Canvas/Panel")) << "the button's second listener showed the panel";
}

TEST_F(DriverTest, TapRefusalsNameTheReason) {
    GameRun r = Taps(
        "tap Play\n"
        "tap Locked\n"
        "tap Under\n"
        "tap Lid\n"
        "tap Buy\n"
        "tap Nowhere\n"
        "tap Canvas/Shop/Play\n"
        "tap Canvas/Menu/Play\n"
        "tap Menu/Play\n"
        "tap Shop/Buy\n"
        "tap-at 540 384\n"
        "tap-at 540 1152\n"
        "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One entry per command, in script order. The dump at the end is left out here, hence the + 1
    // in the size check below.
    const std::vector<std::string> want = {
        "{\"ok\":true,\"tapped\":\"Canvas/Menu/Play\"}",  // the visible one of two named Play
        "{\"ok\":false,\"error\":\"not tappable: Locked (not interactable)\"}",
        "{\"ok\":false,\"error\":\"not tappable: Under (covered)\"}",
        "{\"ok\":false,\"error\":\"not tappable: Lid (not interactable)\"}",
        "{\"ok\":false,\"error\":\"not tappable: Buy (hidden)\"}",
        "{\"ok\":false,\"error\":\"not tappable: Nowhere (not found)\"}",
        "{\"ok\":false,\"error\":\"not tappable: Canvas/Shop/Play (hidden)\"}",
        "{\"ok\":true,\"tapped\":\"Canvas/Menu/Play\"}",
        "{\"ok\":true,\"tapped\":\"Canvas/Menu/Play\"}",  // the tail of a path
        "{\"ok\":false,\"error\":\"not tappable: Shop/Buy (hidden)\"}",
        "{\"ok\":true,\"button\":\"Canvas/Menu/Play\"}",  // y from the top: Play sits at 0.8 of the height
        "{\"ok\":true,\"button\":null}",                  // the lid over Under
    };
    ASSERT_EQ(r.lines.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(r.lines[i], want[i]);
    std::vector<std::string> log = LogTexts(r.answers.back());
    // Four clicks: three taps that resolved to Canvas/Menu/Play and the tap-at that hit it. The
    // second tap-at is answered with ok but has no button, so it clicks nothing.
    EXPECT_EQ(log, (std::vector<std::string>(4, "info: probe Probe: play"))) << "refused taps click nothing";
}

TEST_F(DriverTest, AMalformedLineIsAnsweredAndTheScriptGoesOn) {
    GameRun r = Game(
        "wait soon\n"
        "\n"
        "   # a comment line\n"
        "frames 2.5\n"
        "hop 3\n"
        "tap\n"
        "timescale -1\n"
        "focus maybe\n"
        "dump now\n"
        "frames 3\n");
    // Without --strict, malformed lines do not change the exit code.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> want = {
        "{\"ok\":false,\"error\":\"line 1: wait needs seconds from 0 to 3600\"}",
        "{\"ok\":false,\"error\":\"line 4: frames needs a whole number\"}",
        "{\"ok\":false,\"error\":\"line 5: unknown command \\\"hop\\\" (wait, frames, tap, tap-at, back, call, "
        "timescale, "
        "focus, relaunch, screenshot, dump, quit)\"}",
        "{\"ok\":false,\"error\":\"line 6: tap needs one object name or path\"}",
        "{\"ok\":false,\"error\":\"line 7: timescale needs a number from 0 to 100\"}",
        "{\"ok\":false,\"error\":\"line 8: focus needs on or off\"}",
        "{\"ok\":false,\"error\":\"line 9: dump takes no argument\"}",
        "{\"ok\":true,\"time\":0.05,\"frame\":3}",
    };
    // The last entry shows that the refused lines moved nothing: only "frames 3" ran, and 3 / 60 =
    // 0.05 s.
    EXPECT_EQ(r.lines, want);
}

TEST_F(DriverTest, StrictStopsAtTheFirstMalformedLineWithExitCode2) {
    GameRun r = Game("frames 1\nwait soon\nframes 1\ndump\n", "--strict");
    EXPECT_EQ(r.exitCode, 2);
    // One answer for "frames 1" and one for the bad line; the two commands after it are neither
    // run nor answered.
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[1], "{\"ok\":false,\"error\":\"line 2: wait needs seconds from 0 to 3600\"}");
    // The flag alone must not change the exit code of a well-formed script.
    GameRun clean = Game("frames 1\n", "--strict");
    EXPECT_EQ(clean.exitCode, 0);
}

TEST_F(DriverTest, RelaunchStartsTheSceneOverFromTheSavedData) {
    // Both waits go past the 2 s at which the delayed call is due, so it can fire once in each
    // run. Answers 2, 4 and 6 are the dumps.
    GameRun r = Game(
        "wait 2.5\n"
        "tap Go\n"
        "dump\n"
        "relaunch\n"
        "dump\n"
        "wait 2.5\n"
        "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.answers.size(), 7u);
    EXPECT_TRUE(Has(Active(r.answers[2]), "Canvas/Panel"));
    EXPECT_EQ(r.lines[3], "{\"ok\":true}");
    const Value& fresh = r.answers[4];
    // Frame count and game time both start again from zero, as in a newly started game.
    EXPECT_EQ(fresh.Find("frame")->AsInt(), 0);
    EXPECT_EQ(fresh.Find("time")->AsFloat(), 0);
    EXPECT_FALSE(Has(Active(fresh), "Canvas/Panel")) << "the panel shown in the last run is hidden again";
    std::vector<std::string> again = LogTexts(r.answers[6]);
    EXPECT_TRUE(Has(again, "info: probe Mover: slide begins"));
    EXPECT_TRUE(Has(again, "info: probe Probe: delayed: two seconds passed")) << "the new run's delayed call";
    // Nothing left over from the scene that was torn down may log an error in the new run.
    for (const std::string& l : again) EXPECT_EQ(l.rfind("error", 0), std::string::npos) << l;
}

TEST_F(DriverTest, TimeScaleAndFocusHoldGameTime) {
    // The script waits 12.1 s in all, but only the last 2.1 s may count as game time: the first 5
    // s run at time scale 0 and the next 5 s out of focus.
    GameRun r = Game(
        "timescale 0\n"
        "wait 5\n"
        "dump\n"
        "timescale 1\n"
        "focus off\n"
        "wait 5\n"
        "focus on\n"
        "wait 2.1\n"
        "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.answers.size(), 9u);
    const Value& held = r.answers[2];
    EXPECT_EQ(held.Find("time")->AsFloat(), 0);
    // 5 s x 60 = 300 frames: a time scale of 0 stops the game clock, not the frame loop.
    EXPECT_EQ(held.Find("frame")->AsInt(), 300) << "frames still run";
    EXPECT_EQ(held.Find("timeScale")->AsFloat(), 0);
    EXPECT_FALSE(Has(LogTexts(held), "info: probe Probe: delayed: two seconds passed"));
    const Value& later = r.answers[8];
    EXPECT_NEAR(later.Find("time")->AsFloat(), 2.1, 1e-4) << "nothing passed while out of focus";
    // The delayed call follows game time, so it is missing from the first dump and appears only
    // now, after 2 s of running time.
    EXPECT_TRUE(Has(LogTexts(later), "info: probe Probe: delayed: two seconds passed"));
}

TEST_F(DriverTest, CallRunsAnOperationOnTheFirstLiveComponentOfAClass) {
    // Three kinds of failure: an operation that fails points to the log, a class with no live
    // component is named in the answer, and a call without a dot is malformed and gets a line
    // number. None of them ends the script.
    GameRun r = Game(
        "call DebugProbe.Log hello\n"
        "call DebugProbe.Hide Nowhere\n"
        "call DebugProbe.Shout\n"
        "call Ghost.Boo\n"
        "call NoDot\n"
        "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 6u);
    EXPECT_EQ(r.lines[0], "{\"ok\":true}");
    EXPECT_EQ(r.lines[1], "{\"ok\":false,\"error\":\"call DebugProbe.Hide failed (see the log)\"}");
    EXPECT_EQ(r.lines[2], "{\"ok\":false,\"error\":\"call DebugProbe.Shout failed (see the log)\"}");
    EXPECT_EQ(r.lines[3], "{\"ok\":false,\"error\":\"no live component of class Ghost\"}");
    EXPECT_EQ(r.lines[4], "{\"ok\":false,\"error\":\"line 5: call needs CLASS.OPERATION and at most one argument\"}");
    // Only the calls that reached a component leave entries; Ghost and NoDot log nothing. The
    // parentheses around the vector keep the commas in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(LogTexts(r.answers[5]),
              (std::vector<std::string>{"info: probe Probe: hello",
                                        "error: call DebugProbe.Hide: no object at Nowhere below Probe",
                                        "error: call DebugProbe.Shout: DebugProbe has no operation Shout"}));
}

TEST_F(DriverTest, StartUpProblemsExitWithAMessage) {
    // The pack file does not exist, so the game ends before it reads the script: "quit" gets no
    // answer and the reason goes to the error text.
    GameRun noPack =
        RunGame("--pack " + Quote(scratch_->path() + "/none.pack") + " --data-dir " + Quote(scratch_->path() + "/d"),
                "quit\n", scratch_->path());
    EXPECT_EQ(noPack.exitCode, 1);
    EXPECT_NE(noPack.err.find("cannot open pack"), std::string::npos) << noPack.err;
    EXPECT_TRUE(noPack.lines.empty());
    // Here the pack opens and only the scene is missing, which must give the same exit code with a
    // message that names the scene.
    GameRun noScene = RunGame("--pack " + Quote(Pack()) + " --scene Nope --data-dir " + Quote(scratch_->path() + "/d"),
                              "quit\n", scratch_->path());
    EXPECT_EQ(noScene.exitCode, 1);
    EXPECT_NE(noScene.err.find("the pack has no scene \"Nope\""), std::string::npos) << noScene.err;
}

TEST_F(DriverTest, WaitSixtySecondsIsThirtySixHundredFrames) {
    GameRun r = Game("wait 60\nframes 0\nwait 0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Compared as text, so the time must come out as exactly 60 after 3600 steps, with no visible
    // drift. Zero is a valid amount for both commands and leaves time and frame as they were.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"{\"ok\":true,\"time\":60,\"frame\":3600}",
                                                 "{\"ok\":true,\"time\":60,\"frame\":3600}",
                                                 "{\"ok\":true,\"time\":60,\"frame\":3600}"}));
}

}  // namespace
}  // namespace driver_test
