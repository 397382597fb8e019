// Level 5 played with the real content: the garden, bug spray or the hose,
// then the wrench or glue on the leaking tap, the continue, and the late
// water sounds.
#include <gtest/gtest.h>

#include "levels/level_005/Level_005.h"
#include "platform/reflect/FieldTraits.h"
#include "support/GameDriver.h"
#include "support/InProcessGame.h"
#include "support/LevelScenario.h"

namespace {
using namespace testing_support;

// Seconds from the start of level 5 (or a tap) to the moments its clips hold
// at, with a little room.
constexpr double kToDecisionA = 3.4;
// Counted from the tap, like the constants below. The spray test spends 0.5 + 3.0 s of it on
// checks and hands the remaining 1.5 s to WaitUntilActive, so shortening it eats into the time
// left for the fail screen.
constexpr double kSprayToEnd = 5.0;
constexpr double kHoseToDecisionB = 5.6;
constexpr double kWrenchToEnd = 5.6;
constexpr double kGlueToEnd = 5.0;
// Used both as the time given to WaitUntilActive and as a fixed run in the in-process test. There
// the controllers are read right after it, and their states 0.1 s later, so a longer value also
// moves those checks along the clip.
constexpr double kGrant = 0.6;  // the rewarded video's 0.5 s

// The names serve twice: as a path part under Level_005 in the dump checks and as the object name
// handed to Anim() in the in-process tests.
const char* const kFlowers[] = {"Flower0", "Flower1", "Flower2", "Flower3", "Flower4", "Flower5"};

// A fresh run advanced past levels 1 to 4, then level 5 started.
void StartLevel5(GameDriver& game) {
    // An ASSERT that fails in this helper returns from the helper alone; the calling test records
    // the failure and runs on. The saved currentLevel of 5 is the baseline for the later checks:
    // the spray's fail leaves it at 5, a success raises it to 6.
    game.StartLevel(5);
    platform::Value d = game.Dump();
    ASSERT_EQ(d.Find("level")->AsString(), "Level_005");
    ASSERT_EQ(PrefInt(d, "currentLevel"), 5);
}

// Goes by way of the hose, since the spray ends on the fail screen and never offers the second
// choice. It is a free function so that the sound test, which makes its own GameDriver for each
// case, can share it with the fixture.
void ToDecisionB(GameDriver& game) {
    StartLevel5(game);
    ASSERT_TRUE(game.TapWhenShown("Level5_ButtonA02", kToDecisionA).Find("ok")->AsBool());
    game.Wait(kHoseToDecisionB);
    ASSERT_TRUE(IsActive(game.Dump(), "Level5_ButtonB01"));
}

// The wrappers pass on the fixture's own game. The leading :: is needed because the members hide
// the free functions of the same name.
struct Level5 : LevelScenario {
    void StartLevel5() { ::StartLevel5(game); }
    void ToDecisionB() { ::ToDecisionB(game); }
    // This performs the tap and reports whether it was accepted; it is no mere query. A true
    // result has already made the choice, so call it once per choice and look at the dump to see
    // whether a button is shown.
    bool Tappable(const std::string& button) { return game.Tap(button).Find("ok")->AsBool(); }
};

TEST_F(Level5, TheGardenerTriesHisEmptyMisterThenDecisionAIsOffered) {
    StartLevel5();
    // 3.4 - 0.5 = 2.9 s after the start the buttons must still be hidden, and 0.5 s later they
    // must be there. The two dumps so hold the decision point between 2.9 and 3.4 s.
    game.Wait(kToDecisionA - 0.5);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level5_ButtonA01")) << "no choice before the clip's decision point";
    EXPECT_TRUE(IsActive(d, "Gardener/char_1"));
    EXPECT_TRUE(IsActive(d, "char_1/ArmL/spray01"));
    for (const char* f : kFlowers)
        EXPECT_TRUE(IsActive(d, std::string("Level_005/") + f + "/Pivot/Bloom/Head/Face")) << f;
    game.Wait(0.5);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level5_ButtonA01"));
    EXPECT_TRUE(IsActive(d, "Level5_ButtonA02"));
    EXPECT_FALSE(IsActive(d, "Level5_ButtonB01"));
    EXPECT_FALSE(IsActive(d, "Level5_ButtonB02"));
    EXPECT_EQ(Music(d), "music_level");
}

TEST_F(Level5, BugSprayBurstsFourTimesMakesTheGardenerSickAndFails) {
    StartLevel5();
    game.Wait(kToDecisionA);
    ASSERT_TRUE(Tappable("Level5_ButtonA01"));
    // No Wait stands between the tap and this dump, so hiding both buttons and swapping char_1 for
    // char_2 must be part of the tap's immediate effect, not of a later moment in the clip.
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level5_ButtonA01"));
    EXPECT_FALSE(IsActive(d, "Level5_ButtonA02"));
    EXPECT_FALSE(Tappable("Level5_ButtonA02")) << "the other choice of the pair is gone with the tap";
    EXPECT_TRUE(IsActive(d, "Gardener/char_2"));
    EXPECT_TRUE(IsActive(d, "char_2/ArmL/spray02"));
    EXPECT_FALSE(IsActive(d, "Gardener/char_1"));
    EXPECT_FALSE(IsActive(d, "char_1/ArmL/spray01"));

    game.Wait(0.5);  // the first burst
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_005/sprayParticle"));
    EXPECT_EQ(CountEffect(d, "level005_spray"), 1);
    game.Wait(3.0);
    // Now 0.5 + 3.0 = 3.5 s after the tap: the sickness has begun while the fail screen is still
    // to come, which fixes the order of the two.
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Gardener/sickParticle"));
    EXPECT_FALSE(IsActive(d, "FailScreen"));
    ASSERT_TRUE(game.WaitUntilActive("FailScreen", kSprayToEnd - 3.5));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "FailScreen"));
    // The spray is a final fail without a continue; the glue is the choice that leads to
    // FailContinueScreen.
    EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
    EXPECT_EQ(Music(d), "music_fail");
    EXPECT_TRUE(HasEvent(d, "app-metrics ReportEvent level_fail {\"level_name\":\"5\"}"));
    EXPECT_EQ(PrefInt(d, "currentLevel"), 5);
}

TEST_F(Level5, TheHoseDribblesAFlowerSniggersAndDecisionBIsOffered) {
    StartLevel5();
    game.Wait(kToDecisionA);
    ASSERT_TRUE(Tappable("Level5_ButtonA02"));
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level5_ButtonA01"));
    EXPECT_TRUE(IsActive(d, "Gardener/char_3"));
    EXPECT_TRUE(IsActive(d, "char_3/ArmL/spray03"));
    EXPECT_FALSE(IsActive(d, "char_1/ArmL/spray01"));

    game.Wait(2.8);  // past the fourth dribble: the flower's grin, his temper
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_005/sprayParticle02"));
    EXPECT_TRUE(IsActive(d, "flowerBadSmile"));
    EXPECT_TRUE(IsActive(d, "Gardener/smokeangry01"));
    EXPECT_TRUE(IsActive(d, "Gardener/smokeangry02"));
    EXPECT_EQ(CountEffect(d, "level001_child_laugh"), 1);

    // The rest of the 5.6 s. The grin and the smoke seen at 2.8 s are passing effects and must be
    // gone again by the time decision B is offered.
    game.Wait(kHoseToDecisionB - 2.8);
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "flowerBadSmile"));
    EXPECT_FALSE(IsActive(d, "Gardener/smokeangry01"));
    EXPECT_FALSE(IsActive(d, "char_3/ArmL/spray03"));
    EXPECT_TRUE(IsActive(d, "Level_005/spray04"));
    EXPECT_TRUE(IsActive(d, "Valve/Leak")) << "the leak at the tap is the question of decision B";
    EXPECT_TRUE(IsActive(d, "Level5_ButtonB01"));
    EXPECT_TRUE(IsActive(d, "Level5_ButtonB02"));
    EXPECT_FALSE(IsActive(d, "Level5_ButtonA01"));
}

TEST_F(Level5, TheWrenchWatersTheFlowersSoaksTheGardenerAndSucceeds) {
    ToDecisionB();
    // Read before the tap so that the reward is checked as a difference of 50, whatever gold the
    // run already holds from the levels before.
    const int gold = PrefInt(game.Dump(), "goldEarned", 0);
    ASSERT_TRUE(Tappable("Level5_ButtonB01"));
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level5_ButtonB01"));
    EXPECT_FALSE(IsActive(d, "Level5_ButtonB02"));
    EXPECT_FALSE(Tappable("Level5_ButtonB02"));
    EXPECT_TRUE(IsActive(d, "Gardener/char_6"));
    EXPECT_TRUE(IsActive(d, "char_6/ArmR/wrench"));

    game.Wait(3.6);  // past the fountain and the hearts
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "spray04/waterParticle02"));
    EXPECT_TRUE(IsActive(d, "Level_005/HeartParticle"));
    for (const char* f : kFlowers)
        EXPECT_TRUE(IsActive(d, std::string("Level_005/") + f + "/Pivot/Bloom/Head/Happy")) << f;

    game.Wait(kWrenchToEnd - 3.6);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_005/char_5"));
    EXPECT_FALSE(IsActive(d, "Gardener/char_6"));
    EXPECT_FALSE(IsActive(d, "Gardener/char_3"));
    EXPECT_FALSE(IsActive(d, "Level_005/hose01"));
    EXPECT_TRUE(IsActive(d, "char_5/smokeangry03"));
    EXPECT_TRUE(IsActive(d, "char_5/smokeangry04"));
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_TRUE(IsActive(d, "Level_005/Confeti"));
    // The next level is saved as soon as the success screen shows, without any further tap.
    EXPECT_EQ(PrefInt(d, "currentLevel"), 6);
    EXPECT_EQ(PrefInt(d, "goldEarned", 0), gold + 50);
}

TEST_F(Level5, GlueBurstsTheHoseAndEveryContinueOffersDecisionBAgain) {
    ToDecisionB();
    // The second round starts from what the first continue left behind, so the checks at the end
    // of the loop are also the preconditions of the next glue tap: hose mended, glue hidden, both
    // B buttons shown.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(Tappable("Level5_ButtonB02"));
        platform::Value d = game.Dump();
        EXPECT_FALSE(IsActive(d, "Level5_ButtonB01"));
        EXPECT_TRUE(IsActive(d, "Level_005/glue"));
        EXPECT_TRUE(IsActive(d, "Gardener/char_4"));

        game.Wait(kGlueToEnd);
        d = game.Dump();
        EXPECT_FALSE(IsActive(d, "Gardener/char_4"));
        EXPECT_FALSE(IsActive(d, "Level_005/hose01"));
        EXPECT_TRUE(IsActive(d, "Level_005/hose02"));
        EXPECT_TRUE(IsActive(d, "Level_005/waterParticle"));
        EXPECT_TRUE(IsActive(d, "FailContinueScreen"));
        EXPECT_EQ(Music(d), "music_fail");

        ASSERT_TRUE(Tappable("ContinueButton"));
        // The first way to decision B takes about 5.6 s from the hose tap; 0.6 s is room for the
        // video's grant but not for replaying that clip.
        ASSERT_TRUE(game.WaitUntilActive("Level5_ButtonB01", kGrant));
        d = game.Dump();
        EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
        EXPECT_TRUE(IsActive(d, "Level5_ButtonB01")) << "decision B at once, without its decision point";
        EXPECT_TRUE(IsActive(d, "Level5_ButtonB02"));
        EXPECT_FALSE(IsActive(d, "Level5_ButtonA01"));
        EXPECT_FALSE(IsActive(d, "Level_005/glue"));
        EXPECT_EQ(Music(d), "music_level");
        // The clip's way back mends the scene.
        EXPECT_TRUE(IsActive(d, "Level_005/hose01"));
        EXPECT_FALSE(IsActive(d, "Level_005/hose02"));
        EXPECT_FALSE(IsActive(d, "Level_005/waterParticle"));
        EXPECT_TRUE(IsActive(d, "Gardener/char_3"));
    }
    // The wrench after the continues plays out with its own late sound.
    ASSERT_TRUE(Tappable("Level5_ButtonB01"));
    ASSERT_TRUE(game.WaitUntilActive("SuccessScreen", kWrenchToEnd));
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_EQ(PrefInt(d, "currentLevel"), 6);
    // Up to 12.9 s after the wrench tap, just short of its 13 s sound. The glue taps ask for
    // sounds of their own after 12 s. With rounds of about 5.5 s these fall roughly 1 s and 6.5 s
    // after the wrench tap, so they have died away by now and the count is 0.
    game.Wait(12.9 - kWrenchToEnd);
    EXPECT_EQ(CountEffect(game.Dump(), "level005_water_spray"), 0);
    game.Wait(0.3);
    EXPECT_EQ(CountEffect(game.Dump(), "level005_water_spray"), 1);
}

// The water's hiss of decision B comes late, once, and is not called off
// when the player leaves the level in the meantime.
TEST(Level5Sound, TheLateWaterSoundPlaysOnceEvenAfterLeavingTheLevel) {
    struct Case {
        const char* button;
        double delay;
        const char* leave;  // "" to stay
    };
    // The wrench's sound comes after 13 s and the glue's after 12 s. Each is tried once staying in
    // the level and once leaving it, by the home screen or by a restart.
    const Case cases[] = {
        {"Level5_ButtonB01", 13.0, ""},
        {"Level5_ButtonB02", 12.0, ""},
        {"Level5_ButtonB01", 13.0, "call MenuController.ShowHomeScreen"},
        {"Level5_ButtonB02", 12.0, "call MenuController.Restart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.leave);
        // A new directory and game for each case keep saved progress and pending sounds from
        // reaching the next one. The directory is declared first, so it is destroyed after the
        // game that uses it.
        Scratch dir;
        GameDriver game{dir.path()};
        ToDecisionB(game);
        ASSERT_TRUE(game.Tap(c.button).Find("ok")->AsBool());
        game.Wait(1.0);
        if (*c.leave) {
            game.Send(c.leave);
            game.Wait(0.1);
        }
        // For the 13 s sound: 1.0 + 11.7 = 12.7 s, or 12.8 s with the 0.1 s spent on leaving, is
        // still too early. The 0.4 s below leads to 13.1 or 13.2 s, just past it. Both ways stay
        // on the right side of the delay.
        game.Wait(c.delay - 1.3);
        EXPECT_EQ(CountEffect(game.Dump(), "level005_water_spray"), 0) << "not yet";
        game.Wait(0.4);
        EXPECT_EQ(CountEffect(game.Dump(), "level005_water_spray"), 1);
        game.Wait(3.0);
        // The count covers sounds still playing, not all that were ever started, so it falls back
        // to 0 when the hiss ends; a loop or a repeat would show here.
        EXPECT_EQ(CountEffect(game.Dump(), "level005_water_spray"), 0) << "once";
    }
}

// What the dump does not show: the controllers' parameters and the faces.
struct Level5InProcess : ::testing::Test {
    InProcessGame g;
    // Null until StartLevel5() has run.
    platform::GameObject* root = nullptr;

    void StartLevel5() {
        g.StartLevel(5);
        // The level takes its buttons from the canvas in its first frame, so a moment has to run
        // before a test may look at its fields.
        g.Run(0.05);
        root = g.Level("Camera1")->parent();
        ASSERT_EQ(root->name(), "Level_005");
    }
    int Param(const std::string& path, const std::string& name) { return g.Anim(path).GetInteger(name); }
};

TEST_F(Level5InProcess, TheFirstFrameTakesTheFourButtonsFromTheCanvasInOrder) {
    StartLevel5();
    auto* lvl = root->GetComponent<game::Level_005>();
    ASSERT_NE(lvl, nullptr);
    platform::World& w = g.world();
    EXPECT_EQ(lvl->buttonA01.get(), w.FindPath("Canvas/Level5_ButtonA01"));
    EXPECT_EQ(lvl->buttonA02.get(), w.FindPath("Canvas/Level5_ButtonA02"));
    EXPECT_EQ(lvl->buttonB01.get(), w.FindPath("Canvas/Level5_ButtonB01"));
    EXPECT_EQ(lvl->buttonB02.get(), w.FindPath("Canvas/Level5_ButtonB02"));
    // Two null pointers would also compare equal above; this rules that out for the first button.
    EXPECT_NE(lvl->buttonA01.get(), nullptr);
}

TEST_F(Level5InProcess, SprayTurnsTheFaceSickAndWiltsEveryFlower) {
    StartLevel5();
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level5_ButtonA01", kToDecisionA));
    // The tap sets the camera's parameter at once, to 1 for the spray and 2 for the hose. Decision
    // B follows the same pattern in Level005_PauseB01, with 1 for the wrench, 2 for the glue and 0
    // for no choice yet.
    EXPECT_EQ(Param("Camera1", "Level005_PauseA01"), 1);
    EXPECT_EQ(Param("hose01", "Level005_HoseAnim"), 0);
    g.Run(2.0);
    for (const char* f : kFlowers) EXPECT_EQ(Param(f, "Level005_FlowerAnim"), 1) << f;
    g.Run(1.0);
    EXPECT_EQ(g.Face("Gardener/Head"), "person_face_sick");
}

TEST_F(Level5InProcess, HoseGivesTheAngryFaceThenTheNormalOne) {
    StartLevel5();
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level5_ButtonA02", kToDecisionA));
    EXPECT_EQ(Param("Camera1", "Level005_PauseA01"), 2);
    EXPECT_EQ(Param("hose01", "Level005_HoseAnim"), 1);
    g.Run(2.7);
    EXPECT_EQ(g.Face("Gardener/Head"), "person_face_angry");
    g.Run(1.2);
    EXPECT_EQ(g.Face("Gardener/Head"), "person_face_normal");
    // 2.7 + 1.2 = 3.9 s after the tap the flowers are still at 0: the hose does not wilt them,
    // while the spray has set them to 1 within 2 s.
    for (const char* f : kFlowers) EXPECT_EQ(Param(f, "Level005_FlowerAnim"), 0) << f;
}

TEST_F(Level5InProcess, WrenchTurnsTheValveTwiceAndAngersTheSoakedGardener) {
    StartLevel5();
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level5_ButtonA02", kToDecisionA));
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level5_ButtonB01", kHoseToDecisionB));
    EXPECT_EQ(Param("Camera1", "Level005_PauseB01"), 1);
    EXPECT_EQ(Param("Valve", "Level005_ValvaAnim"), 0);
    // The valve's parameter steps from 0 to 1 by 1.5 s and to 2 by 2.5 s. Reading it between the
    // turns is what tells two turns from a single jump to 2.
    g.Run(1.5);
    EXPECT_EQ(Param("Valve", "Level005_ValvaAnim"), 1);
    g.Run(1.0);
    EXPECT_EQ(Param("Valve", "Level005_ValvaAnim"), 2);
    EXPECT_EQ(g.Face("char_5/Rig/Head"), "person_face_normal");
    g.Run(kWrenchToEnd - 2.5);
    EXPECT_EQ(g.Face("char_5/Rig/Head"), "person_face_angry");
}

TEST_F(Level5InProcess, TheContinueSetsEveryControllerBackAndFiresItsTrigger) {
    StartLevel5();
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level5_ButtonA02", kToDecisionA));
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level5_ButtonB02", kHoseToDecisionB));
    EXPECT_EQ(Param("Camera1", "Level005_PauseB01"), 2);
    EXPECT_EQ(Param("glue", "Level005_GlueAnim"), 1);
    g.Run(kGlueToEnd);
    for (const char* f : kFlowers) EXPECT_EQ(g.Anim(f).CurrentStateName(), "Wilt") << f;
    ASSERT_TRUE(g.Tap("Canvas/FailContinueScreen/ContinueButton"));
    g.Run(kGrant);
    // Parameters first, states after: the continue writes the zeros, and the controllers need the
    // further 0.1 s below to move to Back, Idle and Thirsty.
    EXPECT_EQ(Param("Camera1", "Level005_PauseB01"), 0);
    EXPECT_EQ(Param("Valve", "Level005_ValvaAnim"), 0);
    for (const char* f : kFlowers) EXPECT_EQ(Param(f, "Level005_FlowerAnim"), 0) << f;
    EXPECT_EQ(Param("glue", "Level005_GlueAnim"), 0);
    // A trigger stays set until a transition uses it up, and the hidden glue's controller makes
    // none.
    EXPECT_TRUE(g.Anim("glue").IsTriggerSet("Level005_GlueAnim_Continue")) << "held while the glue is hidden";
    EXPECT_FALSE(g.Level("glue")->activeSelf());
    g.Run(0.1);
    EXPECT_EQ(g.Anim("Camera1").CurrentStateName(), "Back");
    EXPECT_EQ(g.Anim("Valve").CurrentStateName(), "Idle");
    for (const char* f : kFlowers) EXPECT_EQ(g.Anim(f).CurrentStateName(), "Thirsty") << f;
    // B01 from there goes its own way.
    ASSERT_TRUE(g.Tap("Canvas/Level5_ButtonB01"));
    // The 2 of the glue was cleared to 0 by the continue, so the wrench's 1 leads the camera out
    // of Back into Wrench, without passing through the hose clip again.
    EXPECT_EQ(Param("Camera1", "Level005_PauseB01"), 1);
    g.Run(0.1);
    EXPECT_EQ(g.Anim("Camera1").CurrentStateName(), "Wrench");
}

}  // namespace
