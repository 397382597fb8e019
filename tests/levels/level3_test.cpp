// Level 3 played with the real content: the meal, oil or chili sauce in the
// ketchup bottle, then a milkshake or a chili pepper in the cola, and the
// continue back to the drink.
#include <gtest/gtest.h>

#include "levels/UICanvas.h"
#include "levels/level_003/Level_003.h"
#include "platform/render/Render.h"
#include "support/GameDriver.h"
#include "support/InProcessGame.h"
#include "support/LevelScenario.h"

namespace {
using namespace testing_support;

// Seconds from the start of level 3 (or a tap) to the moments its clip
// reaches, with a little room.
constexpr double kToDecisionA = 3.7;          // the two spoonfuls take 3.5 s
// Measured from the tap on the oil card, not from the start of the level. The 0.2 s of room covers
// small timing differences, so a clip that gets longer by more than that needs this number raised.
constexpr double kOilToDecisionB = 8.8;       // decision B at 8.6 s
constexpr double kChiliToEnd = 6.6;           // FailScreen at 6.4 s
constexpr double kShakeToEnd = 4.2;           // FailContinueScreen at 4.0 s
constexpr double kSpicyToEnd = 5.6;           // ShowSuccessScreen at 5.4 s
// The clock starts at the tap on continue: 0.5 + 1.2 = 1.7 s, and 0.2 s of room.
constexpr double kContinueToDecisionB = 1.9;  // the video's 0.5 s, then 1.2 s of clip

// Drives the game from outside and judges it by its dumps. Tests that need parameters, faces or
// fields use Level3InProcess further down.
struct Level3 : LevelScenario {
    // From a fresh run (level 1 plays) through two finished levels to level 3.
    void StartLevel3() { StartAt(3, 0.1); }
    // Goes by oil, the branch that leads on to the drink. The chili sauce ends the level at
    // decision A.
    void ToDecisionB() {
        StartLevel3();
        game.TapWhenShown("Level3_ButtonA01", kToDecisionA);
        game.Wait(kOilToDecisionB);
    }
    // The milkshake, to the fail-continue screen, and a granted continue.
    void FailWithTheMilkshakeAndContinue() {
        // Needs decision B on screen. If the assertion fails, only this helper is left, so the
        // caller must check for itself that the cards are back before it goes on.
        game.Tap("Level3_ButtonB01");
        game.Wait(kShakeToEnd);
        ASSERT_TRUE(IsActive(game.Dump(), "FailContinueScreen"));
        game.Tap("ContinueButton");
        game.Wait(kContinueToDecisionB);
    }
};

// Before any tap: the table is set, no card shows, and the single spoon on the plate is swapped
// for the ones in his hand and back again.
TEST_F(Level3, TheManEatsTwoSpoonfulsAndReachesForTheKetchup) {
    StartLevel3();
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Diner/char_1"));
    EXPECT_TRUE(IsActive(d, "Diner/spoon01"));
    EXPECT_TRUE(IsActive(d, "Diner/ketchup"));
    EXPECT_TRUE(IsActive(d, "Diner/cup01"));
    // All four cards must be hidden at the start, those of the second decision included.
    for (const char* b : {"Level3_ButtonA01", "Level3_ButtonA02", "Level3_ButtonB01", "Level3_ButtonB02"})
        EXPECT_FALSE(IsActive(d, b)) << b;

    game.Wait(0.8);  // the spoon is in his hand, heaped
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Diner/spoon01"));
    EXPECT_TRUE(IsActive(d, "ArmR/Fore/spoon02"));
    EXPECT_TRUE(IsActive(d, "spoon02/foodSpoon01"));

    // 0.8 s of the clip is already spent, so the limit is what remains of 3.7 s, which is 2.9 s.
    ASSERT_TRUE(game.WaitUntilActive("Level3_ButtonA01", kToDecisionA - 0.8));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Diner/spoon01")) << "the spoon is back in the plate";
    EXPECT_FALSE(IsActive(d, "ArmR/Fore/spoon03"));
    EXPECT_TRUE(IsActive(d, "Level3_ButtonA01"));
    EXPECT_TRUE(IsActive(d, "Level3_ButtonA02"));
    EXPECT_FALSE(IsActive(d, "Level3_ButtonB01"));
}

// The waits add up to marks on one clip, counted from the tap: 1.2, 3.7, 4.4, 6.6 and 7.9 s.
// Changing one wait shifts all the later marks, so the next one has to make up for it.
TEST_F(Level3, OilMakesHimSickAndAngryThenCalmAndGoesOnToTheDrink) {
    StartLevel3();
    game.TapWhenShown("Level3_ButtonA01", kToDecisionA);
    // The dump follows the tap directly. The man is swapped too: this branch plays with char_3 and
    // the chili branch with char_2.
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level3_ButtonA01"));
    EXPECT_FALSE(IsActive(d, "Level3_ButtonA02"));
    EXPECT_FALSE(IsActive(d, "Diner/char_1"));
    EXPECT_TRUE(IsActive(d, "Diner/char_3"));
    EXPECT_FALSE(IsActive(d, "Diner/ketchup"));
    EXPECT_TRUE(IsActive(d, "Diner/oil"));

    game.Wait(1.2);  // he pours
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Diner/oil"));
    EXPECT_TRUE(IsActive(d, "Fore/oil02"));
    EXPECT_TRUE(IsActive(d, "oil02/oilParticle01"));

    game.Wait(2.5);  // 3.7 s: he salts
    EXPECT_TRUE(IsActive(game.Dump(), "Diner/saltParticle"));
    // 4.4 s: the salt has to stop as well as start.
    game.Wait(0.7);
    EXPECT_FALSE(IsActive(game.Dump(), "Diner/saltParticle"));

    game.Wait(2.2);  // 6.6 s: the angry face, with its sound
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Diner/smokeangry01"));
    EXPECT_TRUE(IsActive(d, "Diner/smokeangry02"));
    EXPECT_TRUE(IsActive(d, "Diner/oilParticle03"));
    // Exactly one, so a face that plays its laugh twice fails here.
    EXPECT_EQ(CountEffect(d, "level001_child_laugh"), 1);

    game.Wait(1.3);  // 7.9 s: calm again
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Diner/smokeangry01"));
    EXPECT_FALSE(IsActive(d, "Diner/smokeangry02"));

    // Leaves 8.8 - 7.9 = 0.9 s for the cards, which are due 0.7 s from here.
    ASSERT_TRUE(game.WaitUntilActive("Level3_ButtonB01", kOilToDecisionB - 7.9));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level3_ButtonB01"));
    EXPECT_TRUE(IsActive(d, "Level3_ButtonB02"));
    EXPECT_TRUE(IsActive(d, "Diner/char_3"));
    EXPECT_TRUE(IsActive(d, "Diner/cup01"));
    EXPECT_FALSE(IsActive(d, "FailScreen"));
    EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
}

// The losing branch of decision A, looked at 1.0, 3.6 and 4.8 s after the tap. It ends on the
// plain fail screen, which is why the fail-continue screen is checked to be off.
TEST_F(Level3, ChiliSauceWarmsHimUpHeLovesItAndTheLevelFails) {
    StartLevel3();
    game.TapWhenShown("Level3_ButtonA02", kToDecisionA);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level3_ButtonA01"));
    EXPECT_FALSE(IsActive(d, "Level3_ButtonA02"));
    EXPECT_FALSE(IsActive(d, "Diner/ketchup"));
    EXPECT_TRUE(IsActive(d, "Diner/chili"));
    EXPECT_FALSE(IsActive(d, "Diner/char_1"));
    EXPECT_TRUE(IsActive(d, "Diner/char_2"));
    EXPECT_FALSE(IsActive(d, "Diner/char_3"));

    game.Wait(1.0);
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Diner/chili"));
    EXPECT_TRUE(IsActive(d, "Fore/chili02"));

    // The smoke and the hearts are checked as a pair at both marks, so one running into the other
    // fails.
    game.Wait(2.6);  // 3.6 s: the heat rises
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Diner/chiliSmoke"));
    EXPECT_FALSE(IsActive(d, "Diner/HearthParticle"));

    game.Wait(1.2);  // 4.8 s: and gives way to hearts
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Diner/chiliSmoke"));
    EXPECT_TRUE(IsActive(d, "Diner/HearthParticle"));

    // 4.8 s are gone, so 6.6 - 4.8 = 1.8 s remain, and the screen is due after 1.6 s.
    ASSERT_TRUE(game.WaitUntilActive("FailScreen", kChiliToEnd - 4.8));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "FailScreen"));
    EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
    EXPECT_FALSE(IsActive(d, "Level3_ButtonB01")) << "no decision B on this branch";
    EXPECT_EQ(Music(d), "music_fail");
    EXPECT_TRUE(HasEvent(d, "app-metrics ReportEvent level_fail {\"level_name\":\"3\"}"));
    // A failed level does not move the saved progress on: it is still 3, where a win makes it 4.
    EXPECT_EQ(PrefInt(d, "currentLevel"), 3);
}

// Three rounds, because the first differs from the rest. Round 0 starts with char_3 at the table
// and rounds 1 and 2 with char_6, the man the continue puts there.
TEST_F(Level3, TheMilkshakeFailsAndEveryContinueReturnsToTheDrink) {
    ToDecisionB();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        game.Tap("Level3_ButtonB01");
        platform::Value d = game.Dump();
        EXPECT_FALSE(IsActive(d, "Level3_ButtonB01"));
        EXPECT_FALSE(IsActive(d, "Level3_ButtonB02"));
        EXPECT_TRUE(IsActive(d, "Diner/char_4"));
        // Both possible sitters have to go when char_4 takes over. On round 0 the check on char_3
        // matters, on the later rounds the one on char_6.
        EXPECT_FALSE(IsActive(d, "Diner/char_3"));
        EXPECT_FALSE(IsActive(d, "Diner/char_6"));
        EXPECT_FALSE(IsActive(d, "Diner/cup01"));
        EXPECT_TRUE(IsActive(d, "Diner/cup02"));

        ASSERT_TRUE(game.WaitUntilActive("FailContinueScreen", kShakeToEnd));
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "FailContinueScreen"));
        EXPECT_TRUE(IsActive(d, "Diner/HearthParticle"));
        EXPECT_EQ(Music(d), "music_fail");

        game.Tap("ContinueButton");
        // Just as the grant comes. The cup, the man and the music are back at once, but the cards
        // wait for another 1.2 s of clip, so this dump must still show them off.
        game.Wait(0.5);
        d = game.Dump();
        EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
        EXPECT_TRUE(IsActive(d, "Diner/cup01"));
        EXPECT_FALSE(IsActive(d, "Diner/cup02"));
        EXPECT_FALSE(IsActive(d, "Diner/char_4"));
        EXPECT_TRUE(IsActive(d, "Diner/char_6"));
        EXPECT_FALSE(IsActive(d, "Diner/char_3"));
        EXPECT_FALSE(IsActive(d, "Level3_ButtonB01")) << "the buttons wait for the clip";
        EXPECT_FALSE(IsActive(d, "Level3_ButtonB02"));
        EXPECT_EQ(Music(d), "music_level");

        // 0.5 s have passed since the tap, which leaves 1.9 - 0.5 = 1.4 s for a clip of 1.2 s.
        ASSERT_TRUE(game.WaitUntilActive("Level3_ButtonB01", kContinueToDecisionB - 0.5));
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "Level3_ButtonB01"));
        EXPECT_TRUE(IsActive(d, "Level3_ButtonB02"));
        EXPECT_FALSE(IsActive(d, "Diner/HearthParticle")) << "the hearts are gone";
    }
}

// The chili in the cola wins, whoever sits at the table: char_3 on the first
// pass, char_6 after a continue.
struct Level3ChiliCola : Level3, ::testing::WithParamInterface<bool> {};

TEST_P(Level3ChiliCola, AChiliInTheColaSucceeds) {
    // With true the test first loses once by the milkshake and comes back, so the same branch is
    // played from the other sitter.
    const bool afterContinue = GetParam();
    ToDecisionB();
    if (afterContinue) FailWithTheMilkshakeAndContinue();
    platform::Value d = game.Dump();
    // Stops the test when either way to decision B went wrong. The helpers' own assertions end
    // only the helpers.
    ASSERT_TRUE(IsActive(d, "Level3_ButtonB02"));
    EXPECT_TRUE(IsActive(d, afterContinue ? "Diner/char_6" : "Diner/char_3"));

    // From here the marks count from this tap: 1.0, 2.8, 3.5 and 3.8 s, with the success screen
    // due at 5.4 s.
    game.Tap("Level3_ButtonB02");
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level3_ButtonB01"));
    EXPECT_FALSE(IsActive(d, "Level3_ButtonB02"));
    EXPECT_TRUE(IsActive(d, "Diner/chiliAnim"));
    EXPECT_TRUE(IsActive(d, "Diner/char_5"));
    // Both sitters are checked whatever the parameter says, so neither way in may leave a second
    // man behind char_5.
    EXPECT_FALSE(IsActive(d, "Diner/char_3"));
    EXPECT_FALSE(IsActive(d, "Diner/char_6"));
    EXPECT_FALSE(IsActive(d, "Diner/cup01"));
    EXPECT_TRUE(IsActive(d, "Diner/cup03"));

    // The glass goes through four objects in this branch: cup01 before the tap, cup03 while the
    // chili falls, cup05 once it is in, and cup04 when it is knocked over.
    game.Wait(1.0);  // the chili is in
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Diner/chiliAnim"));
    EXPECT_FALSE(IsActive(d, "Diner/cup03"));
    EXPECT_TRUE(IsActive(d, "Diner/cup05"));

    game.Wait(1.8);  // 2.8 s: fire and popping eyes
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Diner/chiliParticle01"));
    EXPECT_TRUE(IsActive(d, "Diner/chiliParticle02"));
    EXPECT_TRUE(IsActive(d, "Diner/eye01"));
    EXPECT_TRUE(IsActive(d, "Diner/eye02"));

    game.Wait(0.7);  // 3.5 s: the eyes are back, the fury starts
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Diner/eye01"));
    EXPECT_FALSE(IsActive(d, "Diner/eye02"));
    EXPECT_TRUE(IsActive(d, "Diner/smokeangry01"));
    EXPECT_TRUE(IsActive(d, "Diner/smokeangry02"));
    EXPECT_EQ(CountEffect(d, "level001_child_laugh"), 1);

    game.Wait(0.3);  // 3.8 s: the glass is knocked over
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Diner/cup04"));
    EXPECT_FALSE(IsActive(d, "Diner/cup05"));

    // The limit is the rest of the branch, 5.6 - 3.8 = 1.8 s.
    ASSERT_TRUE(game.WaitUntilActive("SuccessScreen", kSpicyToEnd - 3.8));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_TRUE(IsActive(d, "Diner/Confeti"));
    EXPECT_EQ(PrefInt(d, "currentLevel"), 4);
    EXPECT_EQ(PrefInt(d, "goldEarned"), 150) << "two skipped levels and this one, 50 each";
    // The event carries 4, the value currentLevel has by then, while the fail event of this level
    // carries 3.
    EXPECT_TRUE(HasEvent(d, "app-metrics ReportEvent level_finish {\"level_name\":\"4\"}"));
}

INSTANTIATE_TEST_SUITE_P(WhoeverSitsThere, Level3ChiliCola, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             // The returned text becomes the end of the test's name. It has to be
                             // unique and made of letters and digits, and it makes a failure
                             // easier to read than the bare /0 or /1.
                             return i.param ? "AfterAContinue" : "FirstPass";
                         });

// ---- what the dump does not show: parameters, faces, fields --------------------------

struct Level3InProcess : ::testing::Test {
    // GoogleTest builds a new fixture object for each test, so every test here gets a game of its
    // own and no parameter carries over.
    InProcessGame g;

    void StartLevel3() {
        g.StartLevel(3);
        g.Run(0.1);
        // Checked one after the other because the second line uses the pointer the first one
        // proves. Root() and the spoon test go through the same object and component.
        ASSERT_NE(g.Level("Camera"), nullptr);
        ASSERT_NE(g.Level("Camera")->GetComponent<game::Level_003_Camera_001>(), nullptr);
    }
    // Follows pointers without a check, so it is for use after StartLevel3, never before the level
    // exists.
    game::Level_003& Root() { return *g.Level("Camera")->Get<game::Level_003_Camera_001>().level003; }
    platform::Animator& Camera() { return g.Anim("Camera"); }
};

// The level takes its cards by position, so the order in the canvas list matters: A01, A02, B01,
// B02. Reordering that list would connect the cards to the wrong decisions.
TEST_F(Level3InProcess, FirstFrameTakesTheFourCardsFromTheCanvasInOrder) {
    StartLevel3();
    const auto& list = game::UICanvas::Instance()->level3Buttons;
    // An ASSERT, because the lines below index up to 3 and would read past the end of a shorter
    // list. More than four entries are allowed.
    ASSERT_GE(list.size(), 4u);
    game::Level_003& l = Root();
    EXPECT_EQ(l.buttonA01.get(), list[0].get());
    EXPECT_EQ(l.buttonA02.get(), list[1].get());
    EXPECT_EQ(l.buttonB01.get(), list[2].get());
    EXPECT_EQ(l.buttonB02.get(), list[3].get());
    // The pointer checks above would pass with any order in the list, since both sides come from
    // it. The names of the first and last card tie that order to real cards.
    EXPECT_EQ(l.buttonA01->name(), "Level3_ButtonA01");
    EXPECT_EQ(l.buttonB02->name(), "Level3_ButtonB02");
    EXPECT_FALSE(l.buttonA01->activeSelf()) << "the set-up shows nothing";
}

// Decision A runs the other way round: the first card sets 2.
struct DecisionACase {
    // The full canvas path of the card to tap. The value is what the tap must write to
    // Level003_PauseA01, and the state is the clip that must then play.
    const char* card;
    int value;
    const char* state;
};
// GoogleTest finds this overload by the type's namespace and uses it to print the parameter.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const DecisionACase& c, std::ostream* os) { *os << c.card << " -> " << c.value; }
struct Level3DecisionA : Level3InProcess, ::testing::WithParamInterface<DecisionACase> {};

TEST_P(Level3DecisionA, TheCardSetsItsValueAndItsBranchPlays) {
    const DecisionACase& c = GetParam();
    StartLevel3();
    // Runs the full time to decision A and sees the parameter still at 0, so the value read after
    // the tap can have come only from the card.
    g.Run(kToDecisionA);
    EXPECT_EQ(Camera().GetInteger("Level003_PauseA01"), 0);
    ASSERT_TRUE(g.Tap(c.card));
    EXPECT_EQ(Camera().GetInteger("Level003_PauseA01"), c.value);
    // The state changes when the animator advances, not when the parameter is set, so a little
    // time has to pass before its name is read.
    g.Run(0.1);
    EXPECT_EQ(Camera().CurrentStateName(), c.state);
}

// The state name doubles as the end of the test name, so a new case needs a state that is unique
// here and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cards, Level3DecisionA,
                         ::testing::Values(DecisionACase{"Canvas/Level3_ButtonA01", 2, "Oil"},
                                           DecisionACase{"Canvas/Level3_ButtonA02", 1, "Chili"}),
                         [](const ::testing::TestParamInfo<DecisionACase>& i) { return std::string(i.param.state); });

// Reads the face on char_3 at 0, 5.5, 6.6 and 7.9 s after the tap. The last two are the marks
// where the dump test sees the angry smoke come and go.
TEST_F(Level3InProcess, TheOilFacesRunSickAngryNormal) {
    StartLevel3();
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level3_ButtonA01", kToDecisionA));
    EXPECT_EQ(g.Face("Diner/char_3/Head"), "person_face_normal");
    g.Run(5.5);
    EXPECT_EQ(g.Face("Diner/char_3/Head"), "person_face_sick");
    g.Run(1.1);  // 6.6 s
    EXPECT_EQ(g.Face("Diner/char_3/Head"), "person_face_angry");
    g.Run(1.3);  // 7.9 s
    EXPECT_EQ(g.Face("Diner/char_3/Head"), "person_face_normal");
}

// Goes through decision B twice in one run, first with the milkshake and then with the chili, so
// it shows that the continue clears the first answer and lets the second be taken.
TEST_F(Level3InProcess, DecisionBParametersAndTheContinue) {
    StartLevel3();
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level3_ButtonA01", kToDecisionA));
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level3_ButtonB01", kOilToDecisionB));
    EXPECT_EQ(Camera().GetInteger("Level003_PauseB01"), 1);
    g.Run(0.1);
    EXPECT_EQ(Camera().CurrentStateName(), "Shake");
    ASSERT_TRUE(g.TapWhenShown("Canvas/FailContinueScreen/ContinueButton", kShakeToEnd));
    // Reaches the grant. Only decision B is cleared: its parameter is back at 0, while A keeps the
    // 2 of the oil card.
    g.Run(0.5);
    EXPECT_EQ(Camera().GetInteger("Level003_PauseB01"), 0);
    EXPECT_EQ(Camera().GetInteger("Level003_PauseA01"), 2) << "decision A keeps its value";
    g.Run(0.1);
    EXPECT_EQ(Camera().CurrentStateName(), "Again");
    // 0.5 + 0.1 s have run since the tap on continue, so 1.9 - 0.6 = 1.3 s are left for the cards
    // to return.
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level3_ButtonB02", kContinueToDecisionB - 0.6));
    EXPECT_EQ(Camera().GetInteger("Level003_PauseB01"), 2);
    g.Run(0.1);
    EXPECT_EQ(Camera().CurrentStateName(), "Spicy");
    EXPECT_EQ(g.Face("Diner/char_5/Head"), "person_face_normal");
    // With the 0.1 s above this is 3.5 s after the tap, the mark where the fury starts in the dump
    // test.
    g.Run(3.4);
    EXPECT_EQ(g.Face("Diner/char_5/Head"), "person_face_angry");
}

// The spoon goes back to the plate; the one in his hand is the clip's to hide.
TEST_F(Level3InProcess, Spoon02HideShowsSpoon01HidesSpoon03AndLeavesSpoon02) {
    StartLevel3();
    game::Level_003& l = Root();
    // Sets the opposite of what is expected for spoon01 and spoon03, so both have to be changed by
    // the call. Spoon02 is switched on to show that the call leaves it alone, whatever its name
    // suggests.
    l.spoon01->SetActive(false);
    l.spoon02->SetActive(true);
    l.spoon03->SetActive(true);
    g.Level("Camera")->Get<game::Level_003_Camera_001>().spoon02Hide();
    EXPECT_TRUE(l.spoon01->activeSelf());
    EXPECT_TRUE(l.spoon02->activeSelf());
    EXPECT_FALSE(l.spoon03->activeSelf());
}

}  // namespace
