// Level 7 played with the real content: the home gym, the heavy and the light
// dumbbells, the head guard and gloves, the box and the cement, the continue.
#include <gtest/gtest.h>

#include "support/GameDriver.h"
#include "support/InProcessGame.h"
#include "support/LevelScenario.h"

namespace {
using namespace testing_support;

// Seconds from the start of level 7 (or a tap) to the moments its clips reach.
constexpr double kToAngry = 2.5;       // the kid laughs at 2.4 s
// Like kToAngry this counts from the level's start, so a test that has already waited kToAngry
// goes on by the difference, 4.8 - 2.5 = 2.3 s. Each value lies 0.1 or 0.2 s past its clip's
// moment, so the check after it finds the change done.
constexpr double kToDecisionA = 4.8;   // decision A at 4.6 s
constexpr double kHeavyToCrash = 2.9;  // the dumbbell lands 2.8 s after the tap
constexpr double kHeavyToEnd = 5.4;    // fail screen at 5.2 s
// Counted from the tap on A02; the next two count from the tap on B01 or B02.
constexpr double kLightToDecisionB = 6.4;
constexpr double kBoxToEnd = 4.6;
constexpr double kCementToEnd = 5.2;

bool Playing(const platform::Value& d, const std::string& fx) {
    auto e = Effects(d);
    return std::find(e.begin(), e.end(), fx) != e.end();
}
// A dump without a log gives 0, and an entry without a level is passed over, not counted.
int ErrorLines(const platform::Value& d) {
    int n = 0;
    if (const platform::Value* l = d.Find("log"))
        for (const auto& e : l->items())
            if (e.Find("level") && e.Find("level")->AsString() == "error") ++n;
    return n;
}

// A dump is a snapshot: after a tap or a wait the tests take a new one before they check again.
struct Level7 : LevelScenario {
    // From a fresh run (level 1 plays), six successes and "next" reach level 7.
    void StartLevel7() { StartAt(7, 0.1); }
    // Goes through A02 because A01 ends on the FailScreen and never offers the second pair.
    // Callers start with both B buttons up and count their own waits from their next tap.
    void ToDecisionB() {
        StartLevel7();
        game.TapWhenShown("Level7_ButtonA02", kToDecisionA);
        game.Wait(kLightToDecisionB);
    }
};

TEST_F(Level7, TheKidLaughsTheManFumesAndCalmsDownBeforeDecisionA) {
    StartLevel7();
    platform::Value d = game.Dump();
    // The first list must be showing and the second must not, so each call also catches an object
    // that appears too early or stays too long.
    ExpectShown(d, {"Gym/char_1", "Gym/halter01", "Gym/box01", "Gym/Helmet/helmet01", "Gym/glovesL01", "Gym/glovesR01"},
                {"Level7_ButtonA01", "Level7_ButtonA02", "Level7_ButtonB01", "Level7_ButtonB02", "Gym/char_2",
                 "Gym/char_3", "Gym/char_4", "Gym/char_5", "Gym/char_6", "Gym/cement", "Gym/box02"});
    game.Wait(kToAngry);
    d = game.Dump();
    ExpectShown(d, {"Gym/char_1/smokeangry01", "Gym/char_1/smokeangry02"}, {"Level7_ButtonA01"});
    EXPECT_TRUE(Playing(d, "level001_child_laugh"));
    game.Wait(kToDecisionA - kToAngry);
    d = game.Dump();
    ExpectShown(d, {"Level7_ButtonA01", "Level7_ButtonA02"},
                {"Gym/char_1/smokeangry01", "Gym/char_1/smokeangry02", "Level7_ButtonB01", "Level7_ButtonB02"});
    EXPECT_EQ(Music(d), "music_level");
}

// The waits add up along one clip: eyes at 1.5 s after the tap, crash at 2.9, second puff at 3.9,
// third at 4.9, fail screen at 5.4. Changing one wait shifts all the later checks.
TEST_F(Level7, TheHeavyDumbbellCrashesShakesTheRoomAndFails) {
    StartLevel7();
    ASSERT_TRUE(game.TapWhenShown("Level7_ButtonA01", kToDecisionA).Find("ok")->AsBool());
    platform::Value d = game.Dump();
    ExpectShown(d, {"Gym/char_2", "Gym/halter02"},
                {"Level7_ButtonA01", "Level7_ButtonA02", "Gym/char_1", "Gym/halter01", "Gym/char_3", "Gym/halter04"});
    // A refused tap must also have no effect: char_3 belongs to the light branch, and it would
    // show if A02 had still been taken.
    EXPECT_FALSE(game.Tap("Level7_ButtonA02").Find("ok")->AsBool()) << "the pair went with the first tap";
    EXPECT_FALSE(IsActive(game.Dump(), "Gym/char_3"));

    game.Wait(1.5);
    ExpectShown(game.Dump(), {"Gym/char_2/Head/eye01", "Gym/char_2/Head/eye02"}, {"Gym/halter03"});

    game.Wait(kHeavyToCrash - 1.5);
    d = game.Dump();
    ExpectShown(d, {"Gym/halter03", "Gym/smokeparticle01"},
                {"Gym/halter02", "Gym/smokeparticle02", "Gym/smokeparticle03", "Gym/char_2/Head/eye01",
                 "Gym/char_2/Head/eye02"});
    EXPECT_TRUE(Playing(d, "level007_drop"));
    // One puff a second; each stays once shown.
    game.Wait(1.0);
    ExpectShown(game.Dump(), {"Gym/smokeparticle01", "Gym/smokeparticle02"}, {"Gym/smokeparticle03"});
    game.Wait(1.0);
    ExpectShown(game.Dump(), {"Gym/smokeparticle01", "Gym/smokeparticle02", "Gym/smokeparticle03", "Gym/starparticle"},
                {});

    // What is left of the branch: 5.4 - 2.9 - 2.0 = 0.5 s.
    game.Wait(kHeavyToEnd - kHeavyToCrash - 2.0);
    d = game.Dump();
    // A failure at decision A gets the plain FailScreen; the box at decision B gets the one with
    // the continue.
    ExpectShown(d, {"FailScreen", "Gym/smokeparticle01", "Gym/smokeparticle02", "Gym/smokeparticle03"},
                {"FailContinueScreen", "SuccessScreen"});
    EXPECT_TRUE(HasEvent(d, "app-metrics ReportEvent level_fail {\"level_name\":\"7\"}"));
    EXPECT_EQ(Music(d), "music_fail");
    // A failure leaves the saved level where it was; in this level only the cement moves it on to
    // 8.
    EXPECT_EQ(PrefInt(d, "currentLevel"), 7);
}

TEST_F(Level7, TheLightDumbbellsLeadToTheHeadGuardGlovesAndDecisionB) {
    StartLevel7();
    game.TapWhenShown("Level7_ButtonA02", kToDecisionA);
    platform::Value d = game.Dump();
    ExpectShown(d, {"Gym/char_3", "Gym/halter04"},
                {"Level7_ButtonA01", "Level7_ButtonA02", "Gym/char_1", "Gym/halter01", "Gym/char_2", "Gym/halter02"});
    game.Wait(kLightToDecisionB);
    d = game.Dump();
    // The gear lying in the gym and the gear he wears are separate objects, so the loose ones must
    // go as the worn ones come; otherwise both would be seen at once.
    ExpectShown(d,
                {"Level7_ButtonB01", "Level7_ButtonB02", "Gym/char_5", "Gym/char_5/Head/helmet02",
                 "Gym/char_5/ArmL/glovesL02", "Gym/char_5/ArmR/glovesR02", "Gym/box01"},
                {"Level7_ButtonA01", "Level7_ButtonA02", "Gym/char_3", "Gym/Helmet/helmet01", "Gym/glovesL01",
                 "Gym/glovesR01", "FailScreen", "Gym/cement"});
}

// The box fails; every continue (the level sets no limit) brings decision B
// back at once with the scene as it was; then the cement wins.
TEST_F(Level7, TheBoxFailsAndEachContinueReturnsToDecisionBUntilTheCementWins) {
    ToDecisionB();
    // Two rounds, because a continue that left something of the first failure behind would only
    // show when the same choice is played again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(game.Tap("Level7_ButtonB01").Find("ok")->AsBool());
        platform::Value d = game.Dump();
        ExpectShown(d, {"Gym/char_4", "Gym/box01"},
                    {"Level7_ButtonB01", "Level7_ButtonB02", "Gym/char_3", "Gym/char_5", "Gym/box02"});
        // The swap has to fall between 0.4 and 0.55 s after the tap: box01 alone before it, box02
        // alone after it.
        game.Wait(0.4);
        ExpectShown(game.Dump(), {"Gym/box01"}, {"Gym/box02"});
        game.Wait(0.15);  // both halves of the swap came due together
        ExpectShown(game.Dump(), {"Gym/box02"}, {"Gym/box01"});
        game.Wait(kBoxToEnd - 0.55);
        d = game.Dump();
        ExpectShown(d, {"FailContinueScreen", "Gym/starparticle"}, {"FailScreen", "SuccessScreen"});
        EXPECT_TRUE(HasEvent(d, "app-metrics ReportEvent level_fail {\"level_name\":\"7\"}"));
        EXPECT_EQ(Music(d), "music_fail");

        game.Tap("ContinueButton");
        game.Wait(0.5);
        d = game.Dump();
        // Besides bringing the buttons back, the continue undoes what the box branch left: its
        // pose char_4, the swapped box02 and the stars.
        ExpectShown(d, {"Level7_ButtonB01", "Level7_ButtonB02", "Gym/char_5", "Gym/box01"},
                    {"FailContinueScreen", "Gym/char_4", "Gym/box02", "Gym/starparticle", "Gym/char_3"});
        EXPECT_EQ(Music(d), "music_level");
    }
    // The cement after continues schedules its own delayed actions.
    game.Tap("Level7_ButtonB02");
    game.Wait(0.55);
    ExpectShown(game.Dump(), {"Gym/cement", "Gym/char_6"}, {"Gym/punchparticle", "Gym/char_5"});
    game.Wait(3.0);
    EXPECT_TRUE(IsActive(game.Dump(), "Gym/punchparticle"));
    // The waits so far are 0.55 + 3.0 = 3.55 s after the tap, so 1.65 s remain.
    game.Wait(kCementToEnd - 3.55);
    platform::Value d = game.Dump();
    ExpectShown(d, {"SuccessScreen", "Gym/Confeti", "Gym/char_6"}, {"Gym/char_4", "Gym/char_5", "Gym/cement"});
    EXPECT_EQ(PrefInt(d, "currentLevel"), 8);
}

// Checks on both sides of each delayed action pin its time: the cement is off at 0.4 s and on at
// 0.55, then whole at 3.35 and broken at 3.6.
TEST_F(Level7, TheCementComesHalfASecondLaterAndBreaksAtThreeAndAHalf) {
    ToDecisionB();
    // Read before the tap, since the test checks the gain of 50 and not a fixed total; an unset
    // value counts as 0.
    int goldBefore = PrefInt(game.Dump(), "goldEarned", 0);
    game.Tap("Level7_ButtonB02");
    platform::Value d = game.Dump();
    ExpectShown(
        d, {"Gym/char_6"},
        {"Level7_ButtonB01", "Level7_ButtonB02", "Gym/char_3", "Gym/char_5", "Gym/cement", "Gym/punchparticle"});
    game.Wait(0.4);
    EXPECT_FALSE(IsActive(game.Dump(), "Gym/cement"));
    game.Wait(0.15);
    EXPECT_TRUE(IsActive(game.Dump(), "Gym/cement"));
    game.Wait(2.8);  // 3.35 s after the tap
    ExpectShown(game.Dump(), {"Gym/cement"}, {"Gym/punchparticle"});
    game.Wait(0.25);
    ExpectShown(game.Dump(), {"Gym/punchparticle"}, {"Gym/cement"});
    game.Wait(kCementToEnd - 3.6);
    d = game.Dump();
    ExpectShown(d, {"SuccessScreen", "Gym/Confeti", "Gym/HeartParticle", "Gym/punchparticle"},
                {"FailScreen", "FailContinueScreen"});
    EXPECT_TRUE(HasEvent(d, "app-metrics ReportEvent level_finish {\"level_name\":\"8\"}"))
        << "finish reports the advanced number";
    EXPECT_EQ(PrefInt(d, "currentLevel"), 8);
    EXPECT_EQ(PrefInt(d, "goldEarned", 0), goldBefore + 50);
}

// A restart destroys the level before its delayed actions come due: they
// touch nothing of the new instance and log nothing.
TEST_F(Level7, DelayedActionsOfARestartedLevelDoNothing) {
    ToDecisionB();
    game.Tap("Level7_ButtonB02");
    // Short of the half second at which the cement would appear, so both of its delayed actions
    // are still pending at the restart.
    game.Wait(0.2);
    game.Send("call MenuController.Restart");
    // Brings the time since the tap to 4.2 s, past the 3.5 s of the later action, while the new
    // instance is still short of its decision A.
    game.Wait(4.0);
    platform::Value d = game.Dump();
    EXPECT_EQ(d.Find("level")->AsString(), "Level_007");
    // The level's name is the same before and after the restart; it is the opening pose, with
    // nothing of the cement branch, that shows a new instance.
    ExpectShown(d, {"Gym/char_1"}, {"Gym/cement", "Gym/punchparticle", "Gym/char_6"});
    EXPECT_EQ(ErrorLines(d), 0);
}

// What the dump does not show: the controllers' parameters and the face.
struct Level7InProcess : ::testing::Test {
    InProcessGame g;
    void StartLevel7() {
        g.StartLevel(7);
        g.Run(0.1);
    }
    std::string Face() { return g.Face("Gym/char_1/Head"); }
};

TEST_F(Level7InProcess, TheAngryFaceComesAndGoesOnTheFirstHead) {
    StartLevel7();
    EXPECT_EQ(Face(), "person_face_normal");
    // With the 0.1 s from StartLevel7 this is 2.6 s into the level, and the next run ends at 4.9
    // s, just past decision A.
    g.Run(kToAngry);
    EXPECT_EQ(Face(), "person_face_angry");
    g.Run(kToDecisionA - kToAngry);
    EXPECT_EQ(Face(), "person_face_normal");
}

TEST_F(Level7InProcess, ChoicesAndTheContinueSetTheBranchParameters) {
    StartLevel7();
    g.Run(kToDecisionA);
    // This reference is used again after the continue, which goes on with the same level instance;
    // after a restart it would have to be fetched anew.
    platform::Animator& cam = g.Anim("Camera");
    ASSERT_TRUE(g.Tap("Canvas/Level7_ButtonA02"));
    // The parameter takes the number of the chosen button: 1 for the first, 2 for the second.
    // LevelPauseB works alike and goes back to 0 on a continue, which makes the choice open again.
    EXPECT_EQ(cam.GetInteger("LevelPauseA"), 2);
    g.Run(kLightToDecisionB);
    EXPECT_EQ(g.Anim("Gym/Helmet").GetInteger("Level007_Helmet"), 1);
    ASSERT_TRUE(g.Tap("Canvas/Level7_ButtonB01"));
    EXPECT_EQ(cam.GetInteger("LevelPauseB"), 1);
    ASSERT_TRUE(g.TapWhenShown("Canvas/FailContinueScreen/ContinueButton", kBoxToEnd));
    g.Run(0.5);
    EXPECT_EQ(cam.GetInteger("LevelPauseB"), 0);
    EXPECT_EQ(g.Anim("Gym/Helmet").GetInteger("Level007_Helmet"), 1) << "the helmet is never set back";
    // A parameter reads back at once, but the state it leads to is entered only as the animator
    // updates, hence the short run before each state check.
    g.Run(0.1);
    EXPECT_EQ(cam.CurrentStateName(), "Back");
    ASSERT_TRUE(g.Tap("Canvas/Level7_ButtonB02"));
    EXPECT_EQ(cam.GetInteger("LevelPauseB"), 2);
    g.Run(0.1);
    EXPECT_EQ(cam.CurrentStateName(), "Cement");
}

TEST_F(Level7InProcess, TheCrashSetsEveryRoomObjectsParameter) {
    StartLevel7();
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level7_ButtonA01", kToDecisionA));
    EXPECT_EQ(g.Anim("Camera").GetInteger("LevelPauseA"), 1);
    // The parameter names must match the content letter for letter, so Gym/lamp goes with
    // Level007_lamb.
    const std::pair<const char*, const char*> room[] = {{"Gym/flower", "Level007_flower"},
                                                        {"Gym/lamp", "Level007_lamb"},
                                                        {"Gym/bycle", "Level007_gym_bycle"},
                                                        {"Gym/foto", "Level007_foto"}};
    // Checked as 0 after the tap and before the crash, so that the 1 below can only come from the
    // crash and not from the choice itself.
    for (const auto& [obj, param] : room) EXPECT_EQ(g.Anim(obj).GetInteger(param), 0) << obj;
    g.Run(kHeavyToCrash);
    for (const auto& [obj, param] : room) EXPECT_EQ(g.Anim(obj).GetInteger(param), 1) << obj;
}

}  // namespace
