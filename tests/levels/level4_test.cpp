// Level 4 played with the real content: the washing-up filmed by four
// cameras, the bubble bath and the rainbow detergent, the banana and the glue,
// the running tap, the plate crash and the continue.
#include <gtest/gtest.h>

#include "levels/level_004/Level_004.h"
#include "support/GameDriver.h"
#include "support/InProcessGame.h"
#include "support/LevelScenario.h"

namespace {
using namespace testing_support;

// Seconds from the start of level 4 (or a tap) to the moments its clips reach.
constexpr double kToDecisionA = 2.9;    // the old bottle is squeezed dry at 2.8 s
// The same for both detergents, which differ in the camera they cut to: 2 for the bubble bath, 3
// for the rainbow one.
constexpr double kToCloseUp = 1.4;      // camera 1 cuts to camera 2 or 3 at 1.3 s
constexpr double kBubbleBathEnd = 6.1;  // the fail screen at 5.9 s
constexpr double kToCamera4 = 7.6;      // camera 3 hands over at 7.5 s
// Counted from the tap on the rainbow card, like kToCamera4, and not from camera 4. The wait
// between the two is therefore their difference, 9.3 - 7.6 = 1.7 s.
constexpr double kToDecisionB = 9.3;    // camera 4 asks at 9.1 s
constexpr double kBananaEnd = 4.4;      // the fail-continue screen at 4.2 s
constexpr double kGlueEnd = 5.8;        // the success screen at 5.6 s
constexpr double kGrant = 0.6;          // a rewarded video grants 0.5 s after the tap

// True for exactly one water loop. Silence gives false, and so do two loops at once, so a level
// start that forgets to clear the old loop is caught as well.
bool WaterRuns(const platform::Value& d) { return CountEffect(d, "level004_water") == 1; }

// The helpers build on one another: ToDecisionB starts the level itself, while ToFailContinue
// expects decision B to be on screen already.
struct Level4 : LevelScenario {
    // A fresh run plays level 1; three finished levels later, level 4 starts.
    void StartLevel4() { StartAt(4, 0.05); }
    // Goes by the rainbow detergent, since the bubble bath ends on the fail screen. It asserts
    // both cards, because the tests after it go on to tap one of them.
    void ToDecisionB() {
        StartLevel4();
        game.TapWhenShown("Level4_ButtonA02", kToDecisionA);
        ASSERT_TRUE(game.WaitUntilActive("Level4_ButtonB01", kToDecisionB));
        platform::Value d = game.Dump();
        ASSERT_TRUE(IsActive(d, "Level4_ButtonB01"));
        ASSERT_TRUE(IsActive(d, "Level4_ButtonB02"));
    }
    // From decision B by the banana. Waits the full 4.4 s, so the screen, due at 4.2 s, is already
    // up when the dump is taken.
    void ToFailContinue() {
        game.Tap("Level4_ButtonB01");
        game.Wait(kBananaEnd);
        ASSERT_TRUE(IsActive(game.Dump(), "FailContinueScreen"));
    }
};

TEST_F(Level4, TheTapRunsFromTheStartAndDecisionAOffersTwoDetergents) {
    StartLevel4();
    platform::Value d = game.Dump();
    EXPECT_TRUE(WaterRuns(d));
    // With the check above this means that the tap is the one sound at the start. The loop alone
    // would also pass on an empty list.
    for (const auto& e : Effects(d)) EXPECT_EQ(e, "level004_water");
    EXPECT_TRUE(IsActive(d, "Level_004/Camera1"));
    for (const char* cam : {"Camera2", "Camera3", "Camera4"})
        EXPECT_FALSE(IsActive(d, std::string("Level_004/") + cam)) << cam;
    EXPECT_TRUE(IsActive(d, "Kitchen/sponge01"));
    EXPECT_FALSE(IsActive(d, "Level4_ButtonA01")) << "no choice before the bottle is found empty";

    ASSERT_TRUE(game.WaitUntilActive("Level4_ButtonA01", kToDecisionA));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level4_ButtonA01"));
    EXPECT_TRUE(IsActive(d, "Level4_ButtonA02"));
    EXPECT_FALSE(IsActive(d, "Level4_ButtonB01"));
    EXPECT_FALSE(IsActive(d, "Kitchen/sponge01"));
    EXPECT_TRUE(IsActive(d, "Kitchen/sponge02")) << "the sponge is in his hand";
    EXPECT_TRUE(IsActive(d, "Kitchen/Detergent01"));
    EXPECT_TRUE(WaterRuns(d));
}

// The losing branch of decision A. Camera 4, which turns the tap off on the other branch, never
// comes here, so the loop has to go on until the level is restarted or left.
TEST_F(Level4, BubbleBathEndsOnTheFailScreenWithTheWaterStillRunning) {
    StartLevel4();
    game.TapWhenShown("Level4_ButtonA01", kToDecisionA);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level4_ButtonA01"));
    EXPECT_FALSE(IsActive(d, "Level4_ButtonA02"));
    EXPECT_FALSE(IsActive(d, "Kitchen/Detergent01"));
    EXPECT_TRUE(IsActive(d, "Kitchen/Detergent02"));
    EXPECT_FALSE(IsActive(d, "Kitchen/char_1"));
    EXPECT_TRUE(IsActive(d, "Kitchen/char_2"));

    game.Wait(kToCloseUp);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_004/Camera2"));
    EXPECT_FALSE(IsActive(d, "Level_004/Camera1"));
    // The close-up camera is shown without the window, the wall and the curtains. The rainbow
    // branch checks that they return with camera 4.
    for (const char* o : {"Kitchen/window", "Kitchen/wall", "Kitchen/curtains"}) EXPECT_FALSE(IsActive(d, o)) << o;

    // 1.4 s of the 6.1 s are spent, which leaves 4.7 s.
    ASSERT_TRUE(game.WaitUntilActive("FailScreen", kBubbleBathEnd - kToCloseUp));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "FailScreen"));
    EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
    EXPECT_TRUE(IsActive(d, "Level_004/Camera2"));
    EXPECT_TRUE(IsActive(d, "Kitchen/sponge03"));
    EXPECT_FALSE(IsActive(d, "Kitchen/sponge02"));
    EXPECT_TRUE(IsActive(d, "Kitchen/Detergent02")) << "put back after the squeeze";
    EXPECT_FALSE(IsActive(d, "Kitchen/DetergentHandSuper"));
    EXPECT_TRUE(IsActive(d, "Kitchen/Bubble"));
    EXPECT_TRUE(IsActive(d, "Kitchen/HearthParticle"));
    EXPECT_FALSE(IsActive(d, "Kitchen/plateAll02")) << "the pile stays dirty";
    EXPECT_TRUE(WaterRuns(d)) << "nobody turned the tap off";
    EXPECT_EQ(Music(d), "music_fail");

    game.Wait(2.0);
    EXPECT_TRUE(WaterRuns(game.Dump())) << "the water loops on through the fail screen";

    // A restart clears the old loop and the new level starts its own.
    ASSERT_TRUE(game.Tap("FailScreen/RestartButton").Find("ok")->AsBool());
    // Exactly one loop again. None would mean that the new level did not start its own, and two
    // that the restart left the old one running.
    game.Wait(0.1);
    d = game.Dump();
    EXPECT_EQ(CountEffect(d, "level004_water"), 1);
    EXPECT_TRUE(IsActive(d, "Level_004/Camera1"));
    EXPECT_FALSE(IsActive(d, "Level_004/Camera2"));
    EXPECT_TRUE(IsActive(d, "Kitchen/Detergent01"));

    game.Send("call MenuController.ShowHomeScreen");
    game.Wait(0.05);
    EXPECT_EQ(CountEffect(game.Dump(), "level004_water"), 0) << "the home screen ends the loop";
}

// Follows the whole winning way to decision B, with looks at 1.4, 3.0, 7.3 and 7.6 s after the tap
// and the cards due at 9.1 s.
TEST_F(Level4, RainbowDetergentGoesThroughCameraThreeAndTheTapStopsWithCameraFour) {
    StartLevel4();
    game.TapWhenShown("Level4_ButtonA02", kToDecisionA);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Kitchen/Detergent01"));
    EXPECT_TRUE(IsActive(d, "Kitchen/Detergent03"));
    EXPECT_FALSE(IsActive(d, "Kitchen/char_1"));
    EXPECT_TRUE(IsActive(d, "Kitchen/char_3"));

    game.Wait(kToCloseUp);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_004/Camera3"));
    EXPECT_FALSE(IsActive(d, "Level_004/Camera1"));
    for (const char* o : {"Kitchen/window", "Kitchen/wall", "Kitchen/curtains"}) EXPECT_FALSE(IsActive(d, o)) << o;

    // Mid-scrub the sponge is in his own glove, his sleeve reaching across the tap.
    constexpr double kMidScrub = 1.6;
    game.Wait(kMidScrub);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Kitchen/char_3/ArmR/sponge04"));
    EXPECT_TRUE(IsActive(d, "Kitchen/char_3/ArmR/Reach"));
    EXPECT_FALSE(IsActive(d, "Kitchen/sponge02"));

    // Just before camera 4: a shining plate, a washed pile, a calm face.
    game.Wait(kToCamera4 - kToCloseUp - kMidScrub - 0.3);
    // 1.4 + 1.6 + 4.3 = 7.3 s after the tap, which is 0.2 s before camera 3 hands over. What
    // camera 3 changed has to be settled by now, with the tap still running.
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_004/Camera3"));
    EXPECT_TRUE(IsActive(d, "Kitchen/plate02"));
    EXPECT_FALSE(IsActive(d, "Kitchen/plate01"));
    EXPECT_FALSE(IsActive(d, "Kitchen/plate03"));
    EXPECT_TRUE(IsActive(d, "Kitchen/plateAll02"));
    EXPECT_FALSE(IsActive(d, "Kitchen/plateAll01"));
    EXPECT_TRUE(IsActive(d, "Kitchen/sponge02"));
    EXPECT_FALSE(IsActive(d, "ArmR/sponge04"));
    EXPECT_FALSE(IsActive(d, "ArmR/Reach"));
    EXPECT_TRUE(IsActive(d, "Kitchen/Detergent04"));
    EXPECT_FALSE(IsActive(d, "Kitchen/DetergentHandRainbow"));
    EXPECT_FALSE(IsActive(d, "eye01"));
    EXPECT_FALSE(IsActive(d, "smokeangry01"));
    EXPECT_TRUE(WaterRuns(d));

    // 7.6 s, 0.1 s past the handover. The two dumps are only 0.3 s apart, so the camera, the room,
    // the man and the silence can be put down to camera 4 starting.
    game.Wait(0.3);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level_004/Camera4"));
    EXPECT_FALSE(IsActive(d, "Level_004/Camera3"));
    for (const char* o : {"Kitchen/window", "Kitchen/wall", "Kitchen/curtains"}) EXPECT_TRUE(IsActive(d, o)) << o;
    EXPECT_FALSE(IsActive(d, "Kitchen/char_3"));
    EXPECT_TRUE(IsActive(d, "Kitchen/char_4"));
    // Asks for no effect at all, not just no water.
    EXPECT_TRUE(Effects(d).empty()) << "the tap is off";

    ASSERT_TRUE(game.WaitUntilActive("Level4_ButtonB01", kToDecisionB - kToCamera4));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Level4_ButtonB01"));
    EXPECT_TRUE(IsActive(d, "Level4_ButtonB02"));
    EXPECT_TRUE(IsActive(d, "Kitchen/plateAll03")) << "every plate in one tall stack";
    EXPECT_FALSE(IsActive(d, "FailScreen"));
    EXPECT_TRUE(Effects(d).empty());
}

TEST_F(Level4, CameraFourClearsEveryTemporarySoundIncludingOneStillPlaying) {
    StartLevel4();
    game.TapWhenShown("Level4_ButtonA02", kToDecisionA);
    // 7.3 s after the tap, shortly before the handover at 7.5 s. The sound is put in by hand
    // because this branch has none of its own running here besides the water.
    game.Wait(kToCamera4 - 0.3);
    ASSERT_TRUE(game.Send("call FXController.PlayFxSound level002_ufo").Find("ok")->AsBool());
    platform::Value d = game.Dump();
    // Proves that the sound was really playing. Without this, the empty list after the handover
    // would prove nothing about clearing it.
    EXPECT_EQ(CountEffect(d, "level002_ufo"), 1);
    EXPECT_TRUE(WaterRuns(d));
    game.Wait(0.3);
    d = game.Dump();
    ASSERT_TRUE(IsActive(d, "Level_004/Camera4"));
    EXPECT_TRUE(Effects(d).empty());
}

// Camera 3 starts at 1.3 s, so the angry face comes at 4.7 s and the normal one at 6.5 s. The
// looks at 4.8, 6.0 and 6.6 s fall in the first laugh, in the gap and in the second laugh.
TEST_F(Level4, CharacterNormalLaughsLikeCharacterAngry) {
    StartLevel4();
    game.TapWhenShown("Level4_ButtonA02", kToDecisionA);
    // Camera 3 starts 1.3 s after the tap; the angry face comes 3.4 s into it,
    // the normal face 5.2 s; the laugh lasts about a second.
    game.Wait(1.3 + 3.5);
    platform::Value d = game.Dump();
    EXPECT_EQ(CountEffect(d, "level001_child_laugh"), 1);
    EXPECT_TRUE(IsActive(d, "smokeangry01"));
    EXPECT_TRUE(IsActive(d, "smokeangry02"));
    EXPECT_TRUE(IsActive(d, "eye01"));
    // 6.0 s: the first laugh has to be over here, otherwise the one counted next could be the same
    // one still sounding.
    game.Wait(1.2);
    EXPECT_EQ(CountEffect(game.Dump(), "level001_child_laugh"), 0);
    game.Wait(0.6);
    d = game.Dump();
    EXPECT_EQ(CountEffect(d, "level001_child_laugh"), 1);
    EXPECT_FALSE(IsActive(d, "smokeangry01"));
    EXPECT_FALSE(IsActive(d, "eye02"));
}

// Round 0 starts with char_4 at the sink and round 1 with char_7_continue, whom the continue puts
// there. Both have to be gone once the banana is chosen.
TEST_F(Level4, BananaFailsAndEachContinueReturnsToDecisionBWithTheStandIn) {
    ToDecisionB();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        game.Tap("Level4_ButtonB01");
        platform::Value d = game.Dump();
        EXPECT_FALSE(IsActive(d, "Level4_ButtonB01"));
        EXPECT_FALSE(IsActive(d, "Level4_ButtonB02"));
        EXPECT_TRUE(IsActive(d, "Kitchen/banana01"));
        EXPECT_TRUE(IsActive(d, "Kitchen/char_5"));
        EXPECT_FALSE(IsActive(d, "Kitchen/char_4"));
        EXPECT_FALSE(IsActive(d, "Kitchen/char_7_continue"));

        // 3.4 s after the tap, while he is still raging. The second wait completes the 4.4 s and
        // so passes the fail-continue screen, due at 4.2 s.
        game.Wait(kBananaEnd - 1.0);
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "AngryEmoji"));
        EXPECT_TRUE(IsActive(d, "smokeangry03"));
        EXPECT_TRUE(IsActive(d, "smokeangry04"));

        game.Wait(1.0);
        d = game.Dump();
        EXPECT_TRUE(IsActive(d, "FailContinueScreen"));
        EXPECT_FALSE(IsActive(d, "Kitchen/char_5")) << "hidden before the screen";
        EXPECT_TRUE(IsActive(d, "Kitchen/char_5_fumes")) << "but a fuming stand-in stays in the picture";
        EXPECT_EQ(Music(d), "music_fail");

        game.Tap("ContinueButton");
        // The limit is only a little over the 0.5 s of the video, because the cards come back with
        // the grant itself. Level 3 plays a clip first.
        ASSERT_TRUE(game.WaitUntilActive("Level4_ButtonB01", kGrant));
        d = game.Dump();
        EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
        EXPECT_TRUE(IsActive(d, "Level4_ButtonB01"));
        EXPECT_TRUE(IsActive(d, "Level4_ButtonB02"));
        EXPECT_FALSE(IsActive(d, "Kitchen/char_5_fumes")) << "one man again";
        EXPECT_FALSE(IsActive(d, "Kitchen/banana01"));
        EXPECT_FALSE(IsActive(d, "Kitchen/char_5"));
        EXPECT_TRUE(IsActive(d, "Kitchen/char_7_continue"));
        EXPECT_FALSE(IsActive(d, "AngryEmoji"));
        EXPECT_EQ(Music(d), "music_level");
    }
}

// A win has to be possible after a loss. Taps continue and then the glue card within 0.6 s, and
// checks that neither char_4 nor the man from the continue stays beside char_6.
TEST_F(Level4, GlueAfterAContinueSucceedsAndTheStandInGoes) {
    ToDecisionB();
    ToFailContinue();
    game.Tap("ContinueButton");
    game.TapWhenShown("Level4_ButtonB02", kGrant);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Kitchen/char_7_continue"));
    EXPECT_FALSE(IsActive(d, "Kitchen/char_4"));
    EXPECT_TRUE(IsActive(d, "Kitchen/char_6"));
    ASSERT_TRUE(game.WaitUntilActive("SuccessScreen", kGlueEnd));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_TRUE(IsActive(d, "Kitchen/Confeti"));
    EXPECT_EQ(PrefInt(d, "currentLevel"), 5);
}

// The looks come 0.6, 2.4, 4.4 and 4.6 s after the tap. The last two lie on either side of the
// crash at 4.5 s.
TEST_F(Level4, GlueMakesOneBlockThatCrashesFourAndAHalfSecondsLaterAndSucceeds) {
    ToDecisionB();
    // Read before the choice, so the check at the end measures what this win adds, 50, and does
    // not depend on what the earlier levels paid.
    const int gold = PrefInt(game.Dump(), "goldEarned");
    game.Tap("Level4_ButtonB02");
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Level4_ButtonB01"));
    EXPECT_FALSE(IsActive(d, "Level4_ButtonB02"));
    EXPECT_FALSE(IsActive(d, "Kitchen/char_4"));
    EXPECT_TRUE(IsActive(d, "Kitchen/char_6"));
    EXPECT_FALSE(IsActive(d, "Kitchen/banana01"));

    game.Wait(0.6);
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Kitchen/glue01"));
    EXPECT_TRUE(IsActive(d, "Kitchen/glueAnim01"));
    game.Wait(1.8);
    d = game.Dump();
    EXPECT_FALSE(IsActive(d, "Kitchen/glue01"));
    EXPECT_FALSE(IsActive(d, "Kitchen/glueAnim01"));
    EXPECT_FALSE(IsActive(d, "Kitchen/glueAnim02"));
    EXPECT_FALSE(IsActive(d, "Kitchen/plateAll03"));
    EXPECT_TRUE(IsActive(d, "Kitchen/plateAll04")) << "one glued block";

    // From 2.4 to 4.4 s, just before the crash. A crash sounding too early fails here.
    game.Wait(4.4 - 2.4);
    EXPECT_EQ(CountEffect(game.Dump(), "level004_plate_crash"), 0);
    game.Wait(0.2);
    d = game.Dump();
    EXPECT_EQ(CountEffect(d, "level004_plate_crash"), 1);
    EXPECT_TRUE(IsActive(d, "Kitchen/smokePat01"));

    // 4.6 of 5.8 s are gone, so 1.2 s remain, and the screen is due after 1.0 s.
    ASSERT_TRUE(game.WaitUntilActive("SuccessScreen", kGlueEnd - 4.6));
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "SuccessScreen"));
    EXPECT_TRUE(IsActive(d, "Kitchen/Confeti"));
    EXPECT_EQ(PrefInt(d, "currentLevel"), 5);
    EXPECT_EQ(PrefInt(d, "goldEarned"), gold + 50);
}

// The crash is set going by the tap on the glue card and is not tied to the level. Both ways out
// are taken 1.0 s after that tap, and the sound still has to come at 4.5 s.
TEST_F(Level4, ThePlateCrashStillSoundsWhenTheLevelIsLeftOrRestarted) {
    StartLevel4();
    for (const char* leave : {"call MenuController.ShowHomeScreen", "call MenuController.Restart"}) {
        SCOPED_TRACE(leave);
        game.TapWhenShown("Level4_ButtonA02", kToDecisionA);
        // Asserts that the card was really tapped, since without the glue there would be no crash
        // to wait for.
        ASSERT_TRUE(game.TapWhenShown("Level4_ButtonB02", kToDecisionB).Find("ok")->AsBool());
        game.Wait(1.0);
        ASSERT_TRUE(game.Send(leave).Find("ok")->AsBool());
        // 1.0 + 3.4 = 4.4 s after the tap, still silent. The next 0.2 s pass the crash.
        game.Wait(3.4);
        EXPECT_EQ(CountEffect(game.Dump(), "level004_plate_crash"), 0);
        game.Wait(0.2);
        EXPECT_EQ(CountEffect(game.Dump(), "level004_plate_crash"), 1);
        // Level 4 again, from its start, for the next way out.
        game.Send("call MenuController.Restart");
        // Both ways out end up here, from the home screen or from a level 4 that has been running
        // for 3.6 s. The restart gives the next pass a level at its beginning, which kToDecisionA
        // counts from.
        game.Wait(0.05);
        ASSERT_EQ(game.Dump().Find("level")->AsString(), "Level_004");
    }
}

// What the dump does not show: the controllers' parameters, the faces and the
// buttons the level root took from the canvas.
TEST(Level4InProcess, FirstFrameFacesAndContinueParameters) {
    // Plays one run through the rainbow detergent, the banana and the continue, and reads
    // parameters on the way that a dump does not list.
    InProcessGame g;
    g.StartLevel(4);
    g.Run(0.05);
    platform::GameObject* rootObj = g.world().FindPath("GamePlay/Level_004");
    ASSERT_NE(rootObj, nullptr);
    game::Level_004& root = rootObj->Get<game::Level_004>();
    // The two arrays run in the same order, so index i pairs a canvas name with the field that
    // should hold that object. A new card has to go into both at the same place.
    const char* names[] = {"Level4_ButtonA01", "Level4_ButtonA02", "Level4_ButtonB01", "Level4_ButtonB02"};
    platform::ObjectRef fields[] = {root.buttonA01, root.buttonA02, root.buttonB01, root.buttonB02};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fields[i].get(), g.world().FindPath(std::string("Canvas/") + names[i])) << names[i];

    ASSERT_TRUE(g.TapWhenShown("Canvas/Level4_ButtonA02", kToDecisionA));
    EXPECT_EQ(g.Anim("Camera1").GetInteger("Level004_PauseA01"), 2);

    // Reads the first material of the Face object under the given head, which is where a change of
    // expression shows. The result is compared with the faces held by the level root.
    auto face = [&](const std::string& head) {
        return g.Level("Kitchen/" + head + "/Face")->Get<platform::SpriteRenderer>().materials().at(0);
    };
    g.Run(1.3 + 3.5);  // into camera 3, after the angry face
    EXPECT_EQ(face("char_3/Head"), root.angryManFace);
    // 4.8 + 1.9 = 6.7 s after the tap, past the normal face at 6.5 s.
    g.Run(1.9);  // after the normal face
    EXPECT_EQ(face("char_3/Head"), root.normalManFace);

    // What is left of the 9.3 s: 9.3 - 1.3 - 3.5 - 1.9 = 2.6 s. The banana card sets two
    // animators, the camera's and the banana's own, and the continue must return both to 0.
    ASSERT_TRUE(g.TapWhenShown("Canvas/Level4_ButtonB01", kToDecisionB - 1.3 - 3.5 - 1.9));
    EXPECT_EQ(g.Anim("Camera4").GetInteger("Level004_PauseC"), 1);
    EXPECT_EQ(g.Anim("Kitchen/banana01").GetInteger("Level004_Banana"), 1);
    g.Run(2.0);
    EXPECT_EQ(face("char_5/Head"), root.angryManFace);
    // 2.0 s of the banana branch have run, so 4.4 - 2.0 = 2.4 s remain until the continue button
    // can be expected.
    ASSERT_TRUE(g.TapWhenShown("Canvas/FailContinueScreen/ContinueButton", kBananaEnd - 2.0));
    g.Run(0.5);
    EXPECT_EQ(g.Anim("Camera4").GetInteger("Level004_PauseC"), 0);
    EXPECT_EQ(g.Anim("Kitchen/banana01").GetInteger("Level004_Banana"), 0);
    EXPECT_EQ(g.Anim("Camera1").GetInteger("Level004_PauseA01"), 2) << "decision A keeps its value";
    EXPECT_TRUE(g.Anim("Kitchen/banana01").IsTriggerSet("Level004_Banana_Continue"))
        << "fired on the banana, which the continue then hides";
    // One more step for camera 4 to act on the cleared parameter, as the state name lags behind
    // the value.
    g.Run(0.1);
    EXPECT_EQ(g.Anim("Camera4").CurrentStateName(), "Back");
}

}  // namespace
