// Level 8 played with the real content: the skateboard or the drain across
// the mud, then the spray can or the black paper for the flower, the
// continue back to the second decision, and the man's looks in their slots.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/GameDriver.h"
#include "support/InProcessGame.h"
#include "support/LevelScenario.h"

namespace {
using namespace testing_support;

// Seconds from the start of level 8 (or a tap) to the moments its clips reach.
constexpr double kToDecisionA = 4.3;  // PauseA01 at 4.2 s
// 5.6 + 0.6 = 6.2 s, plus 0.2 s of margin.
constexpr double kDrainToB = 6.4;     // the walk across ends at 5.6 s, PauseB01 0.6 s later
constexpr double kSkateToEnd = 4.4;   // FailScreen at 4.2 s
constexpr double kSprayToEnd = 4.2;   // FailContinueScreen at 4.0 s
constexpr double kPaperToEnd = 4.0;   // ShowSuccessScreen at 3.8 s
// Leaves 0.1 s after the grant for the scene to be set back, yet ends before the water lands on
// him.
constexpr double kGrant = 0.6;        // the continue is granted 0.5 s after the tap

// The driver takes these bare names; the in-process tests further down spell out the path from
// Canvas.
constexpr const char* kA01 = "Level8_ButtonA01";
constexpr const char* kA02 = "Level8_ButtonA02";
constexpr const char* kB01 = "Level8_ButtonB01";
constexpr const char* kB02 = "Level8_ButtonB02";

// Matches the whole string, so an event has to be given with its complete JSON text.
bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

struct Level8 : LevelScenario {
    // From a fresh run, finishing levels 1 to 7 one after the other.
    void StartLevel8() { StartAt(8, 0.05); }
    // Takes the drain because the skateboard ends on the FailScreen. It returns with both B
    // buttons up, and the callers' waits count from their next tap.
    void ToDecisionB() {
        StartLevel8();
        game.TapWhenShown(kA02, kToDecisionA);
        game.Wait(kDrainToB);
    }
};

TEST_F(Level8, TheStoryHoldsAtDecisionAWithTheFlowerPicked) {
    StartLevel8();
    platform::Value d = game.Dump();
    ExpectShown(d, {}, {kA01, kA02, kB01, kB02});
    ExpectShown(d, {"Park/Flower"}, {});
    game.Wait(kToDecisionA);
    d = game.Dump();
    ExpectShown(d, {kA01, kA02, "Man/char_1", "Man/char_1/handFlower", "Man/char_1/heartParticle", "Drain/Puddle"}, {});
    // The flower in the park and the one in his hand are separate objects: Park/Flower must be
    // gone once handFlower shows, or there would be two.
    ExpectShown(d, {}, {kB01, kB02, "Park/Flower", "Man/skateBoard", "Man/Head"});
}

TEST_F(Level8, SkateboardEndsInTheMudOnTheFailScreen) {
    StartLevel8();
    game.TapWhenShown(kA01, kToDecisionA);
    platform::Value d = game.Dump();
    ExpectShown(d, {}, {kA01, kA02, "Man/char_1"});
    ExpectShown(d, {"Man/char_2", "Man/skateBoard"}, {});
    EXPECT_FALSE(game.Tap(kA02).Find("ok")->AsBool()) << "the other choice went with the tap";

    // The checks run at 1.4 s and 2.2 s after the tap, which leaves 4.4 - 2.2 = 2.2 s for the fail
    // screen below.
    game.Wait(1.4);  // into the puddle
    EXPECT_TRUE(Has(Effects(game.Dump()), "level008_splash"));
    game.Wait(0.8);  // he fumes
    d = game.Dump();
    ExpectShown(d, {"Man/smokeangry01", "Man/smokeangry02"}, {});
    EXPECT_TRUE(Has(Effects(d), "level001_child_laugh"));

    ASSERT_TRUE(game.WaitUntilActive("FailScreen", kSkateToEnd - 2.2));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "FailScreen"));
    // As in level 7, a wrong first choice offers no continue, and the saved level stays at 8.
    EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
    EXPECT_EQ(Music(d), "music_fail");
    EXPECT_TRUE(Has(Events(d), "app-metrics ReportEvent level_fail {\"level_name\":\"8\"}"));
    EXPECT_EQ(PrefInt(d, "currentLevel"), 8);
}

TEST_F(Level8, TheDrainEmptiesThePuddleAndHeOffersTheFlowerAtDecisionB) {
    StartLevel8();
    game.TapWhenShown(kA02, kToDecisionA);
    platform::Value d = game.Dump();
    ExpectShown(d, {}, {kA01, kA02, "Man/char_1", "Man/skateBoard"});
    ExpectShown(d, {"Man/char_3", "Man/char_3/handFlower02"}, {});
    game.Wait(kDrainToB);
    d = game.Dump();
    ExpectShown(
        d, {kB01, kB02, "Man/char_5", "Man/char_5/handFlower03", "Woman/char02_1", "Park/Thought", "Drain/DrainHole"},
        {});
    // handFlower04 is the flower he holds when a continue brings him back; on this first arrival
    // it has to be handFlower03.
    ExpectShown(d, {}, {kA01, kA02, "Man/char_3", "Drain/Puddle", "Drain/Lid", "Man/char_5/handFlower04"});
    EXPECT_FALSE(IsActive(d, "FailScreen"));
}

TEST_F(Level8, SprayFailsAndEveryContinueOffersDecisionBAgain) {
    ToDecisionB();
    // The second round repeats every check on a scene that has already failed once, so a pose,
    // flower or material the continue did not restore would show here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        game.Tap(kB01);
        platform::Value d = game.Dump();
        ExpectShown(d, {}, {kB01, kB02, "Man/char_5", "Man/char_3", "Woman/char02_1"});
        ExpectShown(d, {"Man/char_4", "Man/char_4/Spray", "Woman/char02_3"}, {});
        EXPECT_TRUE(IsActive(d, "Man/char_4/handFlower05")) << "the flower is in his hand from the tap's frame on";
        EXPECT_FALSE(game.Tap(kB02).Find("ok")->AsBool());

        ASSERT_TRUE(game.WaitUntilActive("FailContinueScreen", kSprayToEnd));
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "FailContinueScreen"));
        // During the clip the spray can goes and handFlower05 gives way to handFlower07; the
        // continue has to turn this round before the next spray.
        ExpectShown(d, {}, {"Man/char_4/Spray", "Man/char_4/handFlower05"});
        ExpectShown(d, {"Man/char_4/handFlower07", "Woman/char02_3/AngryHead", "Man/smokeangry01"}, {});
        EXPECT_EQ(Music(d), "music_fail");

        game.Tap("ContinueButton");
        game.Wait(kGrant);
        d = game.Dump();
        EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
        ExpectShown(d, {kB01, kB02, "Man/char_5", "Man/char_5/handFlower04", "Woman/char02_1"}, {});
        // handFlower03 stays off after a continue, since handFlower04 has taken its place and both
        // would overlap in his hand.
        ExpectShown(d, {}, {"Man/char_4", "Woman/char02_3", "Man/char_5/handFlower03", "Park/flowerSpray03"});
        EXPECT_EQ(Music(d), "music_level");
        // Now 0.6 + 0.4 = 1.0 s after the tap on the continue. The smoke is checked only here
        // because it is the water that puts an end to it.
        game.Wait(0.4);  // the water lands on him
        d = game.Dump();
        ExpectShown(d, {}, {"Man/smokeangry01", "Man/smokeangry02"});
        EXPECT_TRUE(Has(Effects(d), "level008_splash"));
        game.Wait(0.2);  // landed: the splash no longer covers him under the cards
        ExpectShown(game.Dump(), {kB01, kB02}, {"Park/WaterSplash"});
    }
    // The third time the paper wins.
    game.Tap(kB02);
    game.Wait(kPaperToEnd);
    EXPECT_TRUE(IsActive(game.Dump(), "SuccessScreen"));
}

TEST_F(Level8, BlackPaperMakesABouquetAndSucceeds) {
    ToDecisionB();
    game.Tap(kB02);
    platform::Value d = game.Dump();
    ExpectShown(d, {}, {kB01, kB02, "Man/char_5", "Man/char_3", "Woman/char02_1", "Woman/char02_3"});
    ExpectShown(d, {"Man/char_6", "Man/char_6/BlackPapper", "Woman/char02_4"}, {});
    EXPECT_FALSE(game.Tap(kB01).Find("ok")->AsBool());

    ASSERT_TRUE(game.WaitUntilActive("SuccessScreen", kPaperToEnd));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    // Her pose changes as well: char02_4 shows from the tap and has given way to char02_2 by the
    // time of the success screen.
    ExpectShown(d,
                {"Park/Confeti", "Park/HeartParticle01", "Park/HeartParticle02", "Woman/char02_2",
                 "Man/char_6/papperSpray02", "Man/char_6/papperSpray03"},
                {});
    ExpectShown(d, {}, {"Man/char_6/BlackPapper", "Man/char_6/handFlower06", "Woman/char02_4"});
    // The saved number counts on past the last level; the test below shows that the play then goes
    // to Level_002.
    EXPECT_EQ(PrefInt(d, "currentLevel"), 9);
    EXPECT_TRUE(Has(Effects(d), "successlevel"));
}

// After the last level the play goes round again from level 2.
TEST_F(Level8, NextAfterLevelEightPlaysLevelTwo) {
    ToDecisionB();
    game.Tap(kB02);
    game.Wait(kPaperToEnd);
    ASSERT_TRUE(IsActive(game.Dump(), "SuccessScreen"));
    game.Tap("SuccessScreen/NextButton");
    game.Wait(0.1);
    platform::Value d = game.Dump();
    EXPECT_EQ(d.Find("level")->AsString(), "Level_002");
    // The old level has to be gone too, not merely covered by the new one.
    EXPECT_FALSE(IsActive(d, "Level_008/Man"));
}

// ---- what the dump does not show: parameters, materials, hidden children ----------

struct Level8InProcess : ::testing::Test {
    InProcessGame g;

    // Stays a void method because a gtest ASSERT can only be used in a function that returns
    // nothing.
    void StartLevel8() {
        g.StartLevel(8);
        g.Run(0.05);
        ASSERT_NE(g.Level("Man/char_1"), nullptr);
    }
    // One name per material slot, in slot order. An empty slot gives an empty string and is not
    // skipped, so an index keeps pointing at the same slot.
    std::vector<std::string> Slots(const std::string& path) {
        std::vector<std::string> names;
        for (const platform::Material* m : g.Level(path)->Get<platform::SpriteRenderer>().materials())
            names.push_back(m ? m->name : "");
        return names;
    }
    // Reads the object's own flag, whatever its parents are: handFlower05 can be on while the pose
    // char_4 that holds it is off.
    bool Self(const std::string& path) { return g.Level(path)->activeSelf(); }
    // Calls an operation by name on the level's camera object, so a test can trigger it without
    // playing up to the clip that uses it.
    void Op(const std::string& op) { g.Call("Level_008_Camera_001", op); }
};

TEST_F(Level8InProcess, HeartEyesChangeOnlyTheEyeSlot) {
    StartLevel8();
    const std::vector<std::string> calm = {"l8_man_mouth", "person_hair_short_brown", "l8_man_eyes"};
    EXPECT_EQ(Slots("Man/char_1/Head"), calm);
    // With the 0.05 s of the start this is 1.75 s, past the 1.5 s change; the second run reaches
    // 3.25 s, past the one at 3.0.
    g.Run(1.7);  // EyeHeart at 1.5 s
    EXPECT_EQ(Slots("Man/char_1/Head"),
              (std::vector<std::string>{"l8_man_mouth", "person_hair_short_brown", "l8_man_eyes_heart"}));
    g.Run(1.5);  // EyeNormal at 3.0 s
    EXPECT_EQ(Slots("Man/char_1/Head"), calm);
}

TEST_F(Level8InProcess, DirtGoesIntoItsThreeSlotsAndComesOffExactly) {
    StartLevel8();
    // The two heads are listed although dirt must not touch them: their unchanged slots show that
    // it stays on legs, feet and shirt. The order matters, since clean[2] is the shirt and
    // clean[3] and clean[4] are the heads.
    const char* meshes[] = {"Man/Legs", "Man/Feet", "Man/Shirt", "Man/char_1/Head", "Man/Head"};
    std::vector<std::vector<std::string>> clean;
    for (const char* m : meshes) clean.push_back(Slots(m));
    // Fixes which slot is which: the torso is 0 and the T-shirt 1, so the dirt may replace only
    // the second name.
    ASSERT_EQ(clean[2], (std::vector<std::string>{"l8_man_torso", "l8_tshirt"}));

    Op("DirtTexture");
    EXPECT_EQ(Slots("Man/Legs"), std::vector<std::string>{"l8_man_legs_dirt"});
    EXPECT_EQ(Slots("Man/Feet"), std::vector<std::string>{"l8_man_feet_dirt"});
    EXPECT_EQ(Slots("Man/Shirt"), (std::vector<std::string>{"l8_man_torso", "l8_tshirt_dirt"}));
    EXPECT_EQ(Slots("Man/char_1/Head"), clean[3]);
    EXPECT_EQ(Slots("Man/Head"), clean[4]);

    Op("DirtTextureOFF");
    // Compared with the names recorded before the dirt, so a slot restored to some other material
    // fails as well.
    for (size_t i = 0; i < std::size(meshes); ++i) EXPECT_EQ(Slots(meshes[i]), clean[i]) << meshes[i];
}

TEST_F(Level8InProcess, ChoicesSetTheirParametersAndTheContinueUndoesTheSpray) {
    StartLevel8();
    platform::Animator& camera = g.Anim("Camera");
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level8_ButtonA02", kToDecisionA));
    EXPECT_EQ(camera.GetInteger("LevelPauseA"), 2);
    EXPECT_EQ(g.Anim("Drain").GetInteger("Level008_kapak"), 1);
    g.Run(kDrainToB);
    EXPECT_EQ(camera.CurrentStateName(), "WaitB");

    ASSERT_TRUE(g.Tap("Canvas/Level8_ButtonB01"));
    EXPECT_EQ(camera.GetInteger("LevelPauseB"), 1);
    EXPECT_FALSE(Self("Man/char_5/handFlower03"));
    g.Run(kSprayToEnd);
    // Man/Head is a mesh of its own, apart from Man/char_1/Head, whose eyes change at the start of
    // the level.
    EXPECT_EQ(Slots("Man/Head"), std::vector<std::string>{"person_face_angry"});
    EXPECT_EQ(Slots("Woman/char02_3/AngryHead/Face"), std::vector<std::string>{"person_face_angry"});
    EXPECT_EQ(Slots("Man/Shirt")[1], "l8_tshirt_dirt");

    ASSERT_TRUE(g.Tap("Canvas/FailContinueScreen/ContinueButton"));
    // Just long enough for the continue to be granted. The poses and flags are back by now, but
    // the dirt and the angry face are checked only after the water, 0.9 s after the tap.
    g.Run(0.5);
    EXPECT_EQ(camera.GetInteger("LevelPauseB"), 0);
    for (const char* shown : {"Man/char_5", "Woman/char02_1", "Man/char_3/handFlower02", "Man/char_5/handFlower04"})
        EXPECT_TRUE(Self(shown)) << shown;
    for (const char* hidden : {"Man/char_4", "Woman/char02_3", "Man/char_4/Spray", "Park/HeartParticle01",
                               "Park/HeartParticle02", "Man/char_5/handFlower03"})
        EXPECT_FALSE(Self(hidden)) << hidden;
    // The hidden spray pose has its flower back, ready for the next round.
    EXPECT_TRUE(Self("Man/char_4/handFlower05"));
    g.Run(0.4);  // the water lands on him
    EXPECT_EQ(camera.CurrentStateName(), "BackToB");
    EXPECT_EQ(Slots("Man/Head"), std::vector<std::string>{"person_face_normal"}) << "washed calm again";
    EXPECT_EQ(Slots("Man/Legs"), std::vector<std::string>{"l8_man_legs"});
    EXPECT_EQ(Slots("Man/Shirt"), (std::vector<std::string>{"l8_man_torso", "l8_tshirt"}));
    EXPECT_FALSE(Self("Woman/char02_3/AngryHead")) << "she is calm when she comes back";

    ASSERT_TRUE(g.Tap("Canvas/Level8_ButtonB02"));
    // The parameter went back to 0 with the continue, so this 2 is a new choice and leads to
    // Paper, not back into the spray.
    EXPECT_EQ(camera.GetInteger("LevelPauseB"), 2);
    g.Run(0.1);
    EXPECT_EQ(camera.CurrentStateName(), "Paper");
}

}  // namespace
