// Level 6 played with the real content: Dad asleep; the radio (fail) or the
// television (on to the second choice); the air conditioner (success) or the
// pin (fail-continue, and back to the second choice). The television's
// static and the air conditioner's hum loop until the level's sounds are
// cleared.
#include <gtest/gtest.h>

#include "levels/level_006/Level_006.h"
#include "platform/reflect/FieldTraits.h"
#include "support/GameDriver.h"
#include "support/InProcessGame.h"
#include "support/LevelScenario.h"

namespace {
using namespace testing_support;

// Seconds from the start of level 6 (or a tap) to the moments its clips reach.
constexpr double kToDecisionA = 3.2;      // the girl walks in; decision A at 3.0 s
// Each constant is the moment named beside it plus 0.2 s of room: the fail screen at 4.6 s gives
// 4.8. From here to kPinToEnd the count starts at the tap that chose the clip.
constexpr double kRadioToEnd = 4.8;       // the fail screen at 4.6 s
constexpr double kTvToDecisionB = 4.3;    // Dad fumes, lies back; decision B at 4.1 s
constexpr double kCoolToEnd = 6.8;        // the success screen at 6.6 s
constexpr double kPinToEnd = 6.1;         // the fail-continue screen at 5.9 s
// Only 0.05 s past the grant, so a dump taken then still finds the clip on its way back. The
// buttons return about 0.5 + 0.9 = 1.4 s after the tap, and a wait that long would miss the
// stretch in which they are hidden.
constexpr double kContinueGrant = 0.55;   // the video grant lands 0.5 s after the tap
constexpr double kBackToDecisionB = 1.0;  // the clip is back at decision B 0.9 s later
// Seconds from the tap on Level6_ButtonB01 to the hum. The tests look on both sides of it, so a
// change to the delay has to be made here as well.
constexpr double kAirConditionerDelay = 4.0;

// Serves effects and events alike, and an entry counts only if the whole string is equal.
int CountOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}
bool HasEvent(const platform::Value& d, const std::string& e) { return CountOf(Events(d), e) > 0; }

struct Level6 : LevelScenario {
    // Level 6 from a fresh run: five levels counted as won, then "next".
    void StartLevel6() { StartAt(6, 0.05); }
    void ToDecisionB() {
        StartLevel6();
        ASSERT_TRUE(game.TapWhenShown("Level6_ButtonA02", kToDecisionA).Find("ok")->AsBool());
        game.Wait(kTvToDecisionB);
        ASSERT_TRUE(IsActive(game.Dump(), "Level6_ButtonB01"));
    }
    void PinToFailContinue() {
        ASSERT_TRUE(game.Tap("Level6_ButtonB02").Find("ok")->AsBool());
        game.Wait(kPinToEnd);
        ASSERT_TRUE(IsActive(game.Dump(), "FailContinueScreen"));
    }
    void Continue() {
        ASSERT_TRUE(game.Tap("ContinueButton").Find("ok")->AsBool());
        game.Wait(kContinueGrant);
    }
    static void ExpectShown(const platform::Value& d, std::initializer_list<const char*> shown,
                            std::initializer_list<const char*> hidden) {
        testing_support::ExpectShown(d, shown, hidden, "Level_006/");
    }
};

TEST_F(Level6, DadSleepsAndDecisionAWaitsForTheRadioOrTheTelevision) {
    StartLevel6();
    platform::Value d = game.Dump();
    ExpectShown(d, {"char_1", "zZz", "tv", "remote", "Camera"},
                {"char_2", "char_3", "char_4", "char_5", "char_6", "tv_fail", "music01", "music02"});
    for (const char* b : {"Level6_ButtonA01", "Level6_ButtonA02", "Level6_ButtonB01", "Level6_ButtonB02"})
        EXPECT_FALSE(IsActive(d, b)) << b << " before decision A";
    ASSERT_TRUE(game.WaitUntilActive("Level6_ButtonA01", kToDecisionA));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level6_ButtonA01"));
    EXPECT_TRUE(IsActive(d, "Level6_ButtonA02"));
    EXPECT_FALSE(IsActive(d, "Level6_ButtonB01"));
    EXPECT_FALSE(IsActive(d, "Level6_ButtonB02"));
}

TEST_F(Level6, RadioPlaysOnceAndEndsOnTheFailScreen) {
    StartLevel6();
    game.TapWhenShown("Level6_ButtonA01", kToDecisionA);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level6_ButtonA01"));
    EXPECT_FALSE(IsActive(d, "Level6_ButtonA02"));
    ExpectShown(d, {"char_2", "music01", "music02", "tv"}, {"char_1", "zZz", "char_3", "tv_fail"});
    auto fx = Effects(d);
    EXPECT_EQ(CountOf(fx, "level006_radio"), 1);
    EXPECT_EQ(CountOf(fx, "level006_tv_noise"), 0);

    ASSERT_TRUE(game.WaitUntilActive("FailScreen", kRadioToEnd));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "FailScreen"));
    EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
    EXPECT_FALSE(IsActive(d, "Level6_ButtonB01")) << "the radio never reaches decision B";
    EXPECT_EQ(Music(d), "music_fail");
    EXPECT_TRUE(HasEvent(d, "app-metrics ReportEvent level_fail {\"level_name\":\"6\"}"));
    for (const auto& e : Effects(d)) EXPECT_NE(e, "level006_radio") << "the radio plays once, not in a loop";
}

TEST_F(Level6, TelevisionNoiseWakesDadWhoFumesCalmsAndReachesDecisionB) {
    StartLevel6();
    game.TapWhenShown("Level6_ButtonA02", kToDecisionA);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level6_ButtonA01"));
    EXPECT_FALSE(IsActive(d, "Level6_ButtonA02"));
    ExpectShown(d, {"char_3", "tv_fail"}, {"char_1", "zZz", "tv", "music01", "music02"});
    auto fx = Effects(d);
    EXPECT_EQ(CountOf(fx, "level006_tv_noise"), 1);

    game.Wait(1.0);  // the angry face comes 0.6 s after the tap
    d = game.Dump();
    ExpectShown(d, {"smokeangry01", "smokeangry02", "EmojiAngry"}, {});
    EXPECT_EQ(CountOf(Effects(d), "level001_child_laugh"), 1);

    game.Wait(kTvToDecisionB - 1.0);
    d = game.Dump();
    ExpectShown(d, {"char_5", "tv_fail"}, {"smokeangry01", "smokeangry02", "EmojiAngry", "char_4", "char_6"});
    EXPECT_TRUE(IsActive(d, "Level6_ButtonB01"));
    EXPECT_TRUE(IsActive(d, "Level6_ButtonB02"));
    EXPECT_FALSE(IsActive(d, "FailScreen"));
    EXPECT_EQ(CountOf(Effects(d), "level006_tv_noise"), 1) << "one noise, still looping";
}

TEST_F(Level6, ATapHidesBothButtonsOfItsDecisionSoTheOtherCannotFollow) {
    StartLevel6();
    game.TapWhenShown("Level6_ButtonA02", kToDecisionA);
    EXPECT_EQ(game.Tap("Level6_ButtonA01").Find("error")->AsString(), "not tappable: Level6_ButtonA01 (hidden)");
    game.TapWhenShown("Level6_ButtonB01", kTvToDecisionB);
    EXPECT_EQ(game.Tap("Level6_ButtonB02").Find("error")->AsString(), "not tappable: Level6_ButtonB02 (hidden)");
    platform::Value d = game.Dump();
    ExpectShown(d, {"char_6"}, {"char_4", "Level6_ButtonB02"});
    EXPECT_FALSE(IsActive(d, "char_4/Girl/Rig/ArmL/pin"));
}

TEST_F(Level6, AirConditionerFreezesDadOutOfBedForSuccess) {
    ToDecisionB();
    game.Tap("Level6_ButtonB01");
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level6_ButtonB01"));
    EXPECT_FALSE(IsActive(d, "Level6_ButtonB02"));
    ExpectShown(d, {"char_6", "remote"}, {"char_3", "char_5", "char_4", "ACremote", "wind01", "wind02"});

    game.Wait(1.2);  // the air conditioner's remote comes out at 1.0 s
    ExpectShown(game.Dump(), {"ACremote", "remoteStays"}, {"remote"});  // the TV's stays on the blanket
    game.Wait(0.4);                                                     // and goes to her hand at 1.4 s
    ExpectShown(game.Dump(), {"char_6/Girl/Rig/ArmL/ACremoteHand"}, {"ACremote"});
    game.Wait(1.0);  // the wind blows from 2.4 s
    ExpectShown(game.Dump(), {"wind01", "wind02"}, {"char_6/DadUp/Rig/Head/ice"});

    game.Wait(kAirConditionerDelay - 2.7);
    EXPECT_EQ(CountOf(Effects(game.Dump()), "level006_air_condition"), 0) << "not before 4 s";
    game.Wait(0.2);
    EXPECT_EQ(CountOf(Effects(game.Dump()), "level006_air_condition"), 1);

    game.Wait(kCoolToEnd - kAirConditionerDelay);
    d = game.Dump();
    ExpectShown(d, {"char_6/DadUp/Rig/Head/ice", "Confeti"}, {});
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_EQ(PrefInt(d, "currentLevel"), 7);
    EXPECT_EQ(PrefInt(d, "goldEarned"), 6 * 50) << "five counted wins and this one";
    auto fx = Effects(d);
    EXPECT_EQ(CountOf(fx, "level006_tv_noise"), 1) << "the static loops on beside the hum";
    EXPECT_EQ(CountOf(fx, "level006_air_condition"), 1);
    EXPECT_EQ(CountOf(fx, "successlevel"), 1);
}

TEST_F(Level6, PinEndsInFailContinueAndEveryContinueReturnsToDecisionB) {
    ToDecisionB();
    // The level sets no limit on continues.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        game.Tap("Level6_ButtonB02");
        platform::Value d = game.Dump();
        ExpectShown(d, {"char_4", "char_4/Girl/Rig/ArmL/pin", "remote"}, {"char_3", "char_5", "char_6"});
        game.Wait(1.8);  // the pin reaches him at 1.65 s: a star where it pokes
        ExpectShown(game.Dump(), {"Poke"}, {});
        game.Wait(1.2);  // the remote goes to Dad's hand at 2.9 s
        ExpectShown(game.Dump(), {"char_4/Dad/Rig/ArmR/remoteHand"}, {"remote", "HeartParticle"});
        game.Wait(1.0);  // hearts at 3.8 s
        EXPECT_TRUE(IsActive(game.Dump(), "Level_006/HeartParticle"));
        ASSERT_TRUE(game.WaitUntilActive("FailContinueScreen", kPinToEnd - 4.0));
        d = game.Dump();
        ASSERT_TRUE(IsActive(d, "FailContinueScreen"));
        EXPECT_EQ(Music(d), "music_fail");

        Continue();
        d = game.Dump();
        EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
        ExpectShown(d, {"char_5", "remote", "tv_fail"},
                    {"char_4", "char_4/Dad/Rig/ArmR/remoteHand", "char_4/Girl/Rig/ArmL/pin", "HeartParticle"});
        EXPECT_FALSE(IsActive(d, "Level6_ButtonB01")) << "the clip offers decision B again, not the continue";
        EXPECT_FALSE(IsActive(d, "Level6_ButtonB02"));
        EXPECT_EQ(Music(d), "music_level");
        ASSERT_TRUE(game.WaitUntilActive("Level6_ButtonB01", kBackToDecisionB));
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "Level6_ButtonB01"));
        EXPECT_TRUE(IsActive(d, "Level6_ButtonB02"));
        EXPECT_FALSE(IsActive(d, "Level6_ButtonA01"));
        ExpectShown(d, {"char_3", "char_5"}, {"char_4", "tv_love"});
        EXPECT_EQ(CountOf(Effects(d), "level006_tv_noise"), 1) << "the continue leaves the static looping";
    }
    // After the continues the air conditioner still wins, humming beside the static.
    game.Tap("Level6_ButtonB01");
    ASSERT_TRUE(game.WaitUntilActive("SuccessScreen", kCoolToEnd));
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    auto fx = Effects(d);
    EXPECT_EQ(CountOf(fx, "level006_tv_noise"), 1);
    EXPECT_EQ(CountOf(fx, "level006_air_condition"), 1);
}

// A start, a restart and the home screen clear the loops. The air
// conditioner's hum, scheduled 4 s after its card, then belongs to a level
// that is gone or hidden: it stays silent (one info line) instead of looping
// on over the home screen or doubling up in the next round.
TEST_F(Level6, LeavingClearsTheLoopsAndTheScheduledHumStaysSilent) {
    struct Way {
        const char* name;
        const char* command;
    };
    const Way ways[] = {{"restart", "call MenuController.Restart"}, {"home", "call MenuController.ShowHomeScreen"}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Scratch runDir;
        GameDriver run(runDir.path());
        run.StartLevel(6);
        run.Wait(kToDecisionA);
        run.Tap("Level6_ButtonA02");
        run.Wait(kTvToDecisionB);
        run.Tap("Level6_ButtonB01");
        run.Wait(1.0);
        run.Send(way.command);
        run.Wait(0.05);
        auto fx = Effects(run.Dump());
        EXPECT_EQ(CountOf(fx, "level006_tv_noise"), 0) << "the static is cleared";
        EXPECT_EQ(CountOf(fx, "level006_air_condition"), 0);
        run.Wait(kAirConditionerDelay - 1.0);
        platform::Value d = run.Dump();
        EXPECT_EQ(CountOf(Effects(d), "level006_air_condition"), 0) << "the hum's level is gone";
        EXPECT_EQ(CountLog(d, "level 6 air-conditioner hum dropped"), 1);
        run.Wait(5.0);
        EXPECT_EQ(CountOf(Effects(run.Dump()), "level006_air_condition"), 0);
    }
}

// Restarted within the hum's delay and played to the air conditioner again:
// exactly one hum, the second round's.
TEST_F(Level6, TheAirConditionerAfterARestartHumsOnce) {
    ToDecisionB();
    game.Tap("Level6_ButtonB01");
    game.Wait(2.0);
    game.Send("call MenuController.Restart");
    game.Wait(kToDecisionA);
    game.Tap("Level6_ButtonA02");
    game.Wait(kTvToDecisionB);
    game.Tap("Level6_ButtonB01");
    game.Wait(kCoolToEnd);
    platform::Value d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_EQ(CountOf(Effects(d), "level006_air_condition"), 1);
    EXPECT_EQ(CountLog(d, "level 6 air-conditioner hum dropped"), 1) << "the first round's hum";
}

// What the dump does not show: the controllers' parameters and the faces.
struct Level6InProcess : ::testing::Test {
    InProcessGame g;

    void StartLevel6() {
        g.StartLevel(6);
        g.Run(0.05);
    }
    int Param(const std::string& object, const std::string& name) { return g.Anim(object).GetInteger(name); }
};

TEST_F(Level6InProcess, ChoicesSetTheirParametersAndTheFacesChange) {
    StartLevel6();
    EXPECT_EQ(Param("Camera", "Level006_PauseA"), 0);
    EXPECT_EQ(Param("ac", "Level006_AC"), 0);
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level6_ButtonA02", kToDecisionA));
    EXPECT_EQ(Param("Camera", "Level006_PauseA"), 2);
    g.Run(1.0);
    EXPECT_EQ(g.Face("char_3/Rig/Head"), "person_face_angry");
    g.Run(2.0);
    EXPECT_EQ(g.Face("char_3/Rig/Head"), "person_face_normal");
    g.Run(kTvToDecisionB - 3.0);
    EXPECT_EQ(g.Anim("Camera").CurrentStateName(), "DecisionB");
    EXPECT_EQ(Param("Camera", "Level006_PauseB"), 0);

    ASSERT_TRUE(g.Tap("Canvas/Level6_ButtonB02"));
    EXPECT_EQ(Param("Camera", "Level006_PauseB"), 2);
    EXPECT_EQ(Param("ac", "Level006_AC"), 0) << "the pin leaves the air conditioner off";
    ASSERT_TRUE(g.TapWhenShown("Canvas/FailContinueScreen/ContinueButton", kPinToEnd));
    g.Run(kContinueGrant);
    EXPECT_EQ(Param("Camera", "Level006_PauseB"), 0);
    EXPECT_EQ(g.Anim("Camera").CurrentStateName(), "Back");
    g.Run(kBackToDecisionB);
    EXPECT_EQ(g.Anim("Camera").CurrentStateName(), "DecisionB");

    ASSERT_TRUE(g.Tap("Canvas/Level6_ButtonB01"));
    EXPECT_EQ(Param("Camera", "Level006_PauseB"), 1);
    EXPECT_EQ(Param("ac", "Level006_AC"), 1);
    g.Run(4.5);
    EXPECT_NE(g.Face("char_6/DadUp/Rig/Head"), "person_face_cold") << "not before the cold reaches him";
    g.Run(kCoolToEnd - 4.5);
    EXPECT_EQ(g.Face("char_6/DadUp/Rig/Head"), "person_face_cold");
    EXPECT_EQ(Param("ac", "Level006_AC"), 1) << "never set back";
    EXPECT_EQ(g.Anim("ac").CurrentStateName(), "Hum");
}

TEST_F(Level6InProcess, FirstFrameTakesTheFourCanvasButtonsInOrder) {
    StartLevel6();
    platform::GameObject* root = g.Level("Camera")->parent();
    ASSERT_NE(root, nullptr);
    auto* level = root->GetComponent<game::Level_006>();
    ASSERT_NE(level, nullptr);
    // The two arrays are matched by position, so they must keep the same order: A01, A02, B01,
    // B02. A level that took its buttons in another order would show the wrong name at that index.
    const platform::ObjectRef fields[] = {level->buttonA01, level->buttonA02, level->buttonB01, level->buttonB02};
    const char* buttons[] = {"Level6_ButtonA01", "Level6_ButtonA02", "Level6_ButtonB01", "Level6_ButtonB02"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fields[i]->name(), buttons[i]);
}

}  // namespace
