// Level 2 played with the real content: three cameras, the glue and oil
// branches, the bumps, the bonus UFO by video, and the continue.
#include <gtest/gtest.h>

#include "support/GameDriver.h"
#include "support/InProcessGame.h"
#include "support/LevelScenario.h"

namespace {
using namespace testing_support;

// Seconds from the start of level 2 (or a tap) to the moments its clips reach.
constexpr double kToDecisionA = 3.0;
// These waits run back to back, so their slack adds up. Camera 3 starts 4.8 + 3.2 = 8.0 s after
// the glue tap, while the two waits together reach 8.3 s, and decision B is looked for at 8.3 +
// 1.9 = 10.2 s.
constexpr double kGlueToCamera2 = 5.0;     // camera 1 hands over at 4.8 s
constexpr double kCamera2ToCamera3 = 3.3;  // the drive takes 3.2 s
constexpr double kCamera3ToDecisionB = 1.9;
constexpr double kToEnd = 4.6;

// Counts the events in the dump that start with the prefix. Leaving off the JSON part of an event
// counts it whatever its parameters are, and an empty prefix would count the whole list.
int CountEvents(const platform::Value& d, const std::string& prefix) {
    int n = 0;
    // rfind with position 0 can match only at the very start of the string, so a prefix found
    // later in an event does not count. The comparison adds 1 or 0.
    for (const auto& e : Events(d)) n += e.rfind(prefix, 0) == 0;
    return n;
}

// The helpers return void because the ASSERT macros need that. A failed ASSERT leaves the helper
// alone, and the test that called it runs on, so a broken start shows up as several failures in a
// row.
struct Level2 : LevelScenario {
    // Level 2 from the level grid of a fresh run.
    void StartLevel2() {
        // Goes in through the level grid, so level 1 need not be finished first. The fresh run
        // gets a moment to come up before the menu is called.
        game.Wait(0.1);
        game.Send("call MenuController.ShowLevels");
        ASSERT_TRUE(game.Tap("Level_2").Find("ok")->AsBool());
        game.Dump();
    }
    // Takes the glue branch, because oil ends on the fail screen and never reaches decision B. The
    // 10.2 s wait is blind: nothing here checks that the B cards came up, so a clip that grows
    // longer shows as failures in the tests that tap them.
    void ToDecisionB() {
        StartLevel2();
        game.TapWhenShown("Level2_ButtonA01", kToDecisionA);
        game.Wait(kGlueToCamera2 + kCamera2ToCamera3 + kCamera3ToDecisionB);
        game.Dump();
    }
};

// One tap, then looks at 5.0, 8.3 and 10.2 s after it. At both handovers the old camera must be
// off as well as the new one on, which catches two cameras filming at once.
TEST_F(Level2, GlueGoesThroughAllThreeCamerasToDecisionB) {
    StartLevel2();
    ASSERT_TRUE(game.WaitUntilActive("Level2_ButtonA01", kToDecisionA));
    platform::Value d = game.Dump();
    EXPECT_EQ(d.Find("level")->AsString(), "Level_002");
    EXPECT_TRUE(IsActive(d, "Level_002/Camera1"));
    EXPECT_TRUE(IsActive(d, "Level2_ButtonA01"));
    EXPECT_TRUE(IsActive(d, "Level2_ButtonA02"));

    game.Tap("Level2_ButtonA01");
    // No wait stands between the tap and this dump, so the cards going away and the swap from
    // char_1 to char_2 have to come from the tap itself, not from a later point in the clip.
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level2_ButtonA01"));
    EXPECT_TRUE(IsActive(d, "Street/glue"));
    EXPECT_TRUE(IsActive(d, "Street/char_2"));
    EXPECT_FALSE(IsActive(d, "Street/char_1"));

    game.Wait(kGlueToCamera2);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_002/Camera2"));
    EXPECT_FALSE(IsActive(d, "Level_002/Camera1"));
    EXPECT_TRUE(IsActive(d, "car/charCarHand"));

    game.Wait(kCamera2ToCamera3);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_002/Camera3"));
    EXPECT_FALSE(IsActive(d, "Level_002/Camera2"));
    EXPECT_TRUE(IsActive(d, "car/char_4"));

    game.Wait(kCamera3ToDecisionB);
    d = game.Dump();
    // The name streamed after the check tells which of the three cards was missing, since the loop
    // shares one line of code.
    for (const char* b : {"Level2_ButtonB01", "Level2_ButtonB02", "Level2_ButtonB03"}) EXPECT_TRUE(IsActive(d, b)) << b;
}

// The losing branch of decision A. It plays out under camera 1, so cameras 2 and 3 must still be
// off when the fail screen comes, within 4.6 s of the tap.
TEST_F(Level2, OilEndsOnTheFailScreenWhileCameraOneIsActive) {
    StartLevel2();
    game.TapWhenShown("Level2_ButtonA02", kToDecisionA);
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Street/oil"));
    EXPECT_TRUE(IsActive(d, "Street/char_3"));
    ASSERT_TRUE(game.WaitUntilActive("FailScreen", kToEnd));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "FailScreen"));
    EXPECT_TRUE(IsActive(d, "Level_002/Camera1"));
    EXPECT_FALSE(IsActive(d, "Level_002/Camera2"));
    EXPECT_FALSE(IsActive(d, "Level_002/Camera3"));
    EXPECT_TRUE(IsActive(d, "Street/particleshine"));
    // The oil shown right after the tap has to be gone by the end, with the shine left in its
    // place.
    EXPECT_FALSE(IsActive(d, "Street/oil"));
    EXPECT_TRUE(HasEvent(d, "app-metrics ReportEvent level_fail {\"level_name\":\"2\"}"));
}

TEST_F(Level2, TinyBumpFailsAndTheContinueOffersOnlyTheTwoBumps) {
    ToDecisionB();
    // The second round starts from the state the continue left behind, so anything the continue
    // fails to put back makes round 1 fail where round 0 passed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        game.Tap("Level2_ButtonB01");
        platform::Value d = game.Dump();
        EXPECT_TRUE(IsActive(d, "Bumps/kasis01"));
        game.Wait(1.2);  // the bump throws him out of the window
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "Bumps/thrown"));
        EXPECT_FALSE(IsActive(d, "car/char_4")) << "not in the car and in the air at once";
        ASSERT_TRUE(game.WaitUntilActive("FailContinueScreen", kToEnd));
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "FailContinueScreen"));
        EXPECT_FALSE(IsActive(d, "Bumps/thrown")) << "landed: the man by the bump takes over";
        EXPECT_FALSE(IsActive(d, "Level_002/car")) << "the car is gone";
        game.Tap("ContinueButton");
        // The continue is granted 0.5 s after the tap. In this level the two cards are back at
        // that very moment, without waiting for a clip.
        game.Wait(0.5);
        d = game.Dump();
        EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
        EXPECT_TRUE(IsActive(d, "Level2_ButtonB01"));
        EXPECT_TRUE(IsActive(d, "Level2_ButtonB02"));
        EXPECT_FALSE(IsActive(d, "Level2_ButtonB03")) << "no bonus after a continue";
        EXPECT_FALSE(IsActive(d, "Bumps/kasis01"));
        EXPECT_FALSE(IsActive(d, "Bumps/kasis02"));
        EXPECT_FALSE(IsActive(d, "Bumps/ufo"));
        EXPECT_EQ(Music(d), "music_level");
        // The car is not back with the grant itself. It is looked for 0.8 s after the tap, once
        // the turn-back clip has had time to show it.
        game.Wait(0.3);
        EXPECT_TRUE(IsActive(game.Dump(), "Level_002/car")) << "the turn-back brings the car back";
    }
}

// The winning branch without a video. Besides the screen it checks the saved progress:
// currentLevel moves on to 3 as soon as level 2 is won.
TEST_F(Level2, BigBumpSucceedsWithBothConfetti) {
    ToDecisionB();
    game.Tap("Level2_ButtonB02");
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Bumps/kasis02"));
    EXPECT_FALSE(IsActive(d, "Level2_ButtonB03"));
    ASSERT_TRUE(game.WaitUntilActive("SuccessScreen", kToEnd));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_TRUE(IsActive(d, "Bumps/Confeti"));
    EXPECT_TRUE(IsActive(d, "Bumps/Confeti02"));
    EXPECT_EQ(PrefInt(d, "currentLevel"), 3);
}

TEST_F(Level2, TheBonusComesHalfASecondLaterAndIsReportedToTwoServices) {
    ToDecisionB();
    game.Tap("Level2_ButtonB03");
    // Half way to the grant, which comes 0.5 s after the tap. The later wait of 0.3 s brings the
    // clock to 0.55 s, just past it, so the two dumps bracket the moment.
    game.Wait(0.25);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Bumps/ufo")) << "nothing changes before the grant";
    for (const char* b : {"Level2_ButtonB01", "Level2_ButtonB02", "Level2_ButtonB03"}) EXPECT_TRUE(IsActive(d, b)) << b;
    game.Wait(0.3);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Bumps/ufo"));
    EXPECT_FALSE(IsActive(d, "Level2_ButtonB03"));
    auto fx = Effects(d);
    EXPECT_NE(std::find(fx.begin(), fx.end(), "level002_ufo"), fx.end());
    // Exact counts, so a report sent twice fails too. The last check is wider than the bonus: it
    // wants no event at all whose text starts with game-analytics.
    EXPECT_EQ(CountEvents(d, "app-metrics ReportEvent bonus_clicked {\"level_name\":\"2\"}"), 1);
    EXPECT_EQ(CountEvents(d, "event-logging LogEvent bonus_clicked"), 1);
    EXPECT_EQ(CountEvents(d, "game-analytics"), 0);
    game.Wait(kToEnd);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_FALSE(IsActive(d, "car/char_4")) << "the driver's head went up with the car, none left floating";
}

// The taps come at 0 and 0.2 s, so their grants fall due at 0.5 and 0.7 s. The dump at 0.9 s has
// both behind it, and neither tap may swallow the other.
TEST_F(Level2, TwoBonusTapsGiveTwoGrantsAndTwoReports) {
    ToDecisionB();
    game.Tap("Level2_ButtonB03");
    game.Wait(0.2);
    EXPECT_TRUE(game.Tap("Level2_ButtonB03").Find("ok")->AsBool()) << "still tappable while the video plays";
    game.Wait(0.7);
    platform::Value d = game.Dump();
    EXPECT_EQ(CountEvents(d, "app-metrics ReportEvent bonus_clicked"), 2);
    EXPECT_EQ(CountEvents(d, "event-logging LogEvent bonus_clicked"), 2);
}

TEST_F(Level2, APendingBonusStillShowsTheUfoAfterAnotherChoice) {
    ToDecisionB();
    game.Tap("Level2_ButtonB03");
    // The other choice is made 0.1 s after the bonus tap, while the grant is still pending. The
    // dump at 0.6 s shows that the choice did not cancel it.
    game.Wait(0.1);
    game.Tap("Level2_ButtonB01");
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Bumps/kasis01"));
    EXPECT_FALSE(IsActive(d, "Bumps/ufo"));
    game.Wait(0.5);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Bumps/ufo"));
    EXPECT_EQ(CountEvents(d, "app-metrics ReportEvent bonus_clicked"), 1);
}

// The sound is due at 3.4 + 1.0 = 4.4 s after the tap. The level is left at 3.5 s and the second
// look is at 4.5 s, so the delayed sound has to outlive the level that asked for it.
TEST_F(Level2, TheCarDoorSoundsOneSecondAfterItOpensEvenWhenTheLevelIsLeft) {
    StartLevel2();
    game.TapWhenShown("Level2_ButtonA01", kToDecisionA);
    game.Wait(3.5);  // carOpen runs 3.4 s after the tap
    game.Send("call MenuController.ShowHomeScreen");
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "HomeScreen"));
    auto fx = Effects(d);
    // Without this check a sound played at once, as the door opens, would pass as the delayed one.
    EXPECT_EQ(std::find(fx.begin(), fx.end(), "level002_car_open"), fx.end());
    game.Wait(1.0);
    fx = Effects(game.Dump());
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "level002_car_open"), 1);
}

TEST_F(Level2, NextLevelAfterLevelOneSuccessPlaysLevelTwo) {
    // Level 1 is played on fixed waits, so these numbers have to follow its clips. If one grows
    // longer, the tap comes too early and the check for the success screen stops the test before
    // Next is tapped.
    game.Wait(2.7);
    game.Tap("Level1_ButtonA");
    game.Wait(4.9);
    game.Tap("Level1_ButtonB");
    game.Wait(4.7);
    ASSERT_TRUE(IsActive(game.Dump(), "SuccessScreen"));
    game.Tap("SuccessScreen/NextButton");
    game.Wait(0.1);
    platform::Value d = game.Dump();
    EXPECT_EQ(d.Find("level")->AsString(), "Level_002");
    EXPECT_FALSE(IsActive(d, "SuccessScreen"));
}

// What the dump does not show: the controllers' parameters.
TEST(Level2InProcess, FirstFrameAndContinueSetTheParameters) {
    // Runs the game inside the test process, which gives access to the animators themselves.
    // Objects are named here by their full path under the canvas.
    InProcessGame g;
    g.Run(0.1);
    g.Call("MenuController", "ShowLevels");
    ASSERT_TRUE(g.Tap("Canvas/LevelsPanel/Panel/Grid/Level_2"));
    g.Run(0.05);
    // Read 0.05 s after the level is tapped, so the value has to be set as the level starts and
    // not at its first decision.
    EXPECT_EQ(g.Anim("Camera1").GetInteger("Level002_ArrowDecider"), 1);
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level2_ButtonA01", kToDecisionA));
    EXPECT_EQ(g.Anim("Camera1").GetInteger("Level002_A_Pause"), 1);
    // The limit is the whole way from the glue tap to decision B, 5.0 + 3.3 + 1.9 = 10.2 s. The
    // card writes to two animators, the camera's and the car's, and the continue has to reset
    // both.
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level2_ButtonB01", kGlueToCamera2 + kCamera2ToCamera3 + kCamera3ToDecisionB));
    EXPECT_EQ(g.Anim("Camera3").GetInteger("Level002_Camera_D02"), 1);
    EXPECT_EQ(g.Anim("car").GetInteger("Level002_Car_speedB01"), 1);
    ASSERT_TRUE(g.TapWhenShown("Canvas/FailContinueScreen/ContinueButton", kToEnd));
    g.Run(0.5);
    EXPECT_EQ(g.Anim("Camera3").GetInteger("Level002_Camera_D02"), 0);
    EXPECT_EQ(g.Anim("car").GetInteger("Level002_Car_speedB01"), 0);
    EXPECT_EQ(g.Anim("car/Body").GetInteger("Car_Open"), 1) << "the car's door keeps its value";
    // Parameters change at once, but the state follows when the animator next advances. That is
    // why the zeros are read first and the state names after another 0.1 s.
    g.Run(0.1);
    EXPECT_EQ(g.Anim("Camera3").CurrentStateName(), "TurnBack");
    EXPECT_EQ(g.Anim("car").CurrentStateName(), "Back");
}

}  // namespace
