// Level 1 played through the headless driver with the real content: the
// throw, the crack, both branches of decision B, the continue, and the
// rewarded-video grants around it.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/GameDriver.h"
#include "support/LevelScenario.h"

namespace {
using namespace testing_support;

// Seconds from a level's start (or a tap) to the moments the clips hold at,
// with a little room.
constexpr double kToDecisionA = 2.7;
constexpr double kThrowToDecisionB = 4.9;
// Runs from the tap on B or C to the end screen. It serves both as a fixed wait and as the longest
// time to wait for a screen.
constexpr double kBranchToEnd = 4.7;

struct Level1 : LevelScenario {
    // From a fresh run to decision B.
    platform::Value ToDecisionB() {
        // Expects a level that has just started. The dump it returns also drains the log and
        // events, so a test's next dump begins at decision B.
        game.Wait(kToDecisionA);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. After a failed tap the helper carries on, and the caller's own checks
        // fail as well.
        EXPECT_TRUE(game.Tap("Level1_ButtonA").Find("ok")->AsBool());
        game.Wait(kThrowToDecisionB);
        return game.Dump();
    }
};

TEST_F(Level1, FreshRunThrowsTheBallCracksTheGlassAndReachesDecisionB) {
    platform::Value d = game.Wait(kToDecisionA);
    d = game.Dump();
    ASSERT_TRUE(d.Find("level")->IsString());
    EXPECT_EQ(d.Find("level")->AsString(), "Level_001");
    EXPECT_TRUE(IsActive(d, "Level1_ButtonA"));
    EXPECT_TRUE(IsActive(d, "Hand"));
    EXPECT_FALSE(IsActive(d, "Level1_ButtonB"));
    EXPECT_FALSE(IsActive(d, "Outside/ball")) << "the ball is hidden until the throw";

    game.Tap("Level1_ButtonA");
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level1_ButtonA"));
    EXPECT_FALSE(IsActive(d, "Hand"));
    EXPECT_TRUE(IsActive(d, "Outside/ball"));
    // No time has passed since the tap: the throw alone leaves the glass whole, and the crack
    // comes with the ball's arrival.
    EXPECT_FALSE(IsActive(d, "glass/Cracked"));

    game.Wait(1.2);  // the ball reaches the window
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "glass/Cracked"));
    EXPECT_FALSE(IsActive(d, "glass/Intact"));
    auto fx = Effects(d);
    EXPECT_NE(std::find(fx.begin(), fx.end(), "level001_glass_crack"), fx.end());

    // The 1.2 s of flight are already spent, so 3.7 s remain of the 4.9 s between the throw and
    // decision B.
    game.Wait(kThrowToDecisionB - 1.2);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Inside/char_1"));
    EXPECT_TRUE(IsActive(d, "Inside/ball2"));
    EXPECT_TRUE(IsActive(d, "smokeangry01"));
    EXPECT_TRUE(IsActive(d, "smokeangry02"));
    EXPECT_TRUE(IsActive(d, "Level1_ButtonB"));
    EXPECT_TRUE(IsActive(d, "Level1_ButtonC"));
    EXPECT_FALSE(IsActive(d, "Hand")) << "decision B never shows the hint";
}

TEST_F(Level1, BowlingBallEndsInSuccessWithGoldAndTheNextLevel) {
    ToDecisionB();
    game.Tap("Level1_ButtonB");
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Inside/bowling_ball"));
    EXPECT_TRUE(IsActive(d, "Inside/char_2"));
    EXPECT_FALSE(IsActive(d, "Inside/char_1"));
    EXPECT_FALSE(IsActive(d, "Inside/ball3"));
    EXPECT_FALSE(IsActive(d, "Level1_ButtonB"));
    EXPECT_FALSE(IsActive(d, "Level1_ButtonC"));

    ASSERT_TRUE(game.WaitUntilActive("SuccessScreen", kBranchToEnd));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_TRUE(IsActive(d, "Inside/Confeti"));
    EXPECT_TRUE(IsActive(d, "smokeangry03"));
    // A fresh run starts without gold, so the total is exactly this win's reward. The saved level
    // has moved from 1 to 2 by the same moment, which is why the event below carries "2".
    EXPECT_EQ(PrefInt(d, "goldEarned"), 50);
    EXPECT_EQ(PrefInt(d, "currentLevel"), 2);
    auto ev = Events(d);
    EXPECT_NE(std::find(ev.begin(), ev.end(), "app-metrics ReportEvent level_finish {\"level_name\":\"2\"}"), ev.end())
        << "finish reports the advanced number";
    EXPECT_EQ(Music(d), "music_level") << "the level music plays on under the success screen";
}

TEST_F(Level1, BalloonFailsAndEveryContinueReturnsToDecisionB) {
    ToDecisionB();
    // Each round must end where it began, with both cards of decision B shown, because the next
    // round starts by tapping C. Repeating it shows that leftovers of one continue, such as the
    // balloon or char_3, do not spoil the next.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        game.Tap("Level1_ButtonC");
        platform::Value d = game.Dump();
        EXPECT_TRUE(IsActive(d, "Inside/balloon"));
        EXPECT_TRUE(IsActive(d, "Inside/char_3"));
        ASSERT_TRUE(game.WaitUntilActive("FailContinueScreen", kBranchToEnd));
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "FailContinueScreen"));
        EXPECT_TRUE(IsActive(d, "HearthParticle"));
        EXPECT_EQ(Music(d), "music_fail");
        auto ev = Events(d);
        // Failing does not advance the level, so the event names level 1, unlike the finish event
        // after a win.
        EXPECT_NE(std::find(ev.begin(), ev.end(), "app-metrics ReportEvent level_fail {\"level_name\":\"1\"}"),
                  ev.end());

        game.Tap("ContinueButton");
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "FailContinueScreen")) << "nothing happens before the video's 0.5 s";
        game.Wait(0.5);
        d = game.Dump();
        EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
        EXPECT_TRUE(IsActive(d, "Inside/char_1"));
        EXPECT_TRUE(IsActive(d, "Inside/ball3"));
        EXPECT_FALSE(IsActive(d, "Inside/char_3"));
        EXPECT_FALSE(IsActive(d, "Inside/balloon"));
        EXPECT_FALSE(IsActive(d, "HearthParticle"));
        // The continue brings the scene back with ball3 in place of ball2, so the resumed state is
        // not identical to the first arrival at decision B.
        EXPECT_FALSE(IsActive(d, "Inside/ball2"));
        // The cards stay hidden at first because the level resumes a little before the decision.
        // They return within the 1.5 s waited below.
        EXPECT_FALSE(IsActive(d, "Level1_ButtonB"));
        EXPECT_FALSE(IsActive(d, "Level1_ButtonC"));
        EXPECT_EQ(Music(d), "music_level");

        game.Wait(1.5);  // the clip comes back to decision B
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "Level1_ButtonB"));
        EXPECT_TRUE(IsActive(d, "Level1_ButtonC"));
    }
    // And B still wins after continues.
    game.Tap("Level1_ButtonB");
    game.Wait(kBranchToEnd);
    EXPECT_TRUE(IsActive(game.Dump(), "SuccessScreen"));
}

// Covers the two ways off the screen that do not continue. Restart must give a new instance that
// plays from decision A, while home must hide the running level and change the music.
TEST_F(Level1, RestartAndHomeFromTheFailContinueScreen) {
    ToDecisionB();
    game.Tap("Level1_ButtonC");
    game.Wait(kBranchToEnd);
    ASSERT_TRUE(IsActive(game.Dump(), "FailContinueScreen"));
    game.Tap("FailContinueScreen/RestartButton");
    game.Wait(0.1);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
    EXPECT_EQ(d.Find("level")->AsString(), "Level_001");
    EXPECT_FALSE(IsActive(d, "Inside/char_1")) << "a fresh instance starts outside";
    // A full wait from the level's start: had the restart resumed at decision B as a continue
    // does, button A would not appear.
    game.Wait(kToDecisionA);
    EXPECT_TRUE(IsActive(game.Dump(), "Level1_ButtonA"));

    game.Tap("Level1_ButtonA");
    game.TapWhenShown("Level1_ButtonC", kThrowToDecisionB);
    game.TapWhenShown("FailContinueScreen/HomeButton", kBranchToEnd);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "HomeScreen"));
    EXPECT_TRUE(IsActive(d, "MainMenuUI"));
    EXPECT_FALSE(IsActive(d, "GamePlay"));
    EXPECT_EQ(Music(d), "music_home");
}

// The first instance is failed on purpose, since its screen offers the restart. The throw made
// there must neither leave the new glass cracked nor keep it from cracking when the next ball
// arrives.
TEST_F(Level1, GlassCracksAgainInALaterInstanceOfTheRun) {
    game.TapWhenShown("Level1_ButtonA", kToDecisionA);
    game.TapWhenShown("Level1_ButtonC", kThrowToDecisionB);
    game.TapWhenShown("FailContinueScreen/RestartButton", kBranchToEnd);
    game.Wait(kToDecisionA);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "glass/Cracked")) << "a new instance starts with whole glass";
    game.Tap("Level1_ButtonA");
    game.Wait(1.2);
    EXPECT_TRUE(IsActive(game.Dump(), "glass/Cracked"));
}

// The scene sounds of a branch play at their moments, under the effects
// switch, and never write the switch themselves.
TEST_F(Level1, SceneSoundsPlayAtTheirMomentsUnderTheEffectsSwitch) {
    game.Wait(kToDecisionA);
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_001/Goal")) << "the goal bubble is up at decision A";
    // A null entry means the key was never saved, which is different from a saved "on". Playing a
    // scene sound may read the switch but must not create it.
    EXPECT_EQ(Pref(d, "fx"), nullptr) << "its pop leaves the switch unwritten";

    game.Tap("Level1_ButtonA");
    game.Wait(0.5);  // the throw's whoosh at 0.45 s
    auto fx = Effects(game.Dump());
    EXPECT_NE(std::find(fx.begin(), fx.end(), "scene_whoosh"), fx.end());
    EXPECT_FALSE(IsActive(game.Dump(), "Level_001/Goal")) << "the bubble goes with the tap";
    // Waits out the remaining 4.4 s, so that the tap on B lands when its card is up.
    game.Wait(kThrowToDecisionB - 0.5);

    game.Tap("Level1_ButtonB");
    game.Wait(0.5);  // the bowling ball lands at 0.45 s
    fx = Effects(game.Dump());
    EXPECT_NE(std::find(fx.begin(), fx.end(), "scene_thud"), fx.end());
    // Together with the 0.5 s before it this makes 2.4 s since the tap, just past the kick at 2.3
    // s.
    game.Wait(1.9);  // the kick at 2.3 s
    fx = Effects(game.Dump());
    EXPECT_NE(std::find(fx.begin(), fx.end(), "scene_ouch"), fx.end());

    // Effects off: the same moments stay silent.
    // The laughs stored "on" on first use; one toggle turns it off.
    game.Send("call FXController.fxToggle");
    // Fatal on purpose: with the switch still on, the silence checked at the end would prove
    // nothing.
    ASSERT_EQ(Pref(game.Dump(), "fx")->AsString(), "off");
    // Starts the level afresh so that the throw can be repeated with the same timing as above. The
    // switch is then the difference that matters between hearing the whoosh at 0.45 s and not
    // hearing it.
    game.Send("call MenuController.Restart");
    game.Wait(kToDecisionA);
    game.Tap("Level1_ButtonA");
    game.Wait(0.5);
    fx = Effects(game.Dump());
    EXPECT_EQ(std::find(fx.begin(), fx.end(), "scene_whoosh"), fx.end()) << "switched off";
}

}  // namespace
