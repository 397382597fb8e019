// The screens around the menu operations, played on the real game: the
// back button (pause panel, quit question, panels closed topmost first), the
// level grid's marks and the locked tile's refusal, the shop's IN ROOM badge
// read from the room (after a relaunch too), the gold counter counting up
// without leaving its pill, PLAY naming the next level, and the tap sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>
#include "economy/ScoreController.h"
#include "flow/FlowPlay.h"
#include "flow/MenuController.h"

#include "platform/backend/sdl/Screenshot.h"
#include "platform/ui/Motion.h"
#include "support/InProcessGame.h"

namespace flow_test {
namespace {

using platform::GameObject;

// ---- through the driver ------------------------------------------------------------

TEST(BackButton, InALevelItPausesTimeAndTheLevelsSoundsButNotTheMusic) {
    FlowGame g(FlowGame::Real{});
    g.Wait(2.8);  // level 1's first decision
    g.Tap("Level1_ButtonA");
    g.Wait(0.9);  // the glass cracks
    // The list of sounding effects is taken before the pause, because the test later compares it
    // with the list three seconds on: the same names must still be there, but not playing. The
    // assert on the glass crack makes sure the list is not empty, or those checks would pass with
    // nothing to look at.
    const std::vector<std::string> sounding = Effects(g.Dump());
    ASSERT_NE(std::find(sounding.begin(), sounding.end(), "level001_glass_crack"), sounding.end());
    Value d = g.Send("back");
    EXPECT_EQ(d.Find("back")->AsString(), "back") << "no panel open: the game pauses";
    d = g.Dump();
    EXPECT_TRUE(Active(d, "Canvas/PausePanel"));
    EXPECT_EQ(d.Find("timeScale")->AsFloat(), 0);
    // With timeScale at 0 the clock does not advance, so the very same value must come back after
    // three seconds of waiting, and equality rather than a tolerance is right here.
    const double heldAt = d.Find("time")->AsFloat();
    g.Wait(3);
    d = g.Dump();
    EXPECT_EQ(d.Find("time")->AsFloat(), heldAt) << "the level holds";
    EXPECT_TRUE(MusicOf(d).playing) << "the music plays on";
    ASSERT_EQ(Effects(d), sounding) << "held, not ended";
    for (const auto& e : d.Find("audio")->Find("effects")->items())
        EXPECT_FALSE(e.Find("playing")->AsBool()) << "the level's sounds hold with its time";

    // Back on the pause panel is RESUME.
    d = g.Send("back");
    EXPECT_EQ(d.Find("back")->AsString(), "Canvas/PausePanel/Panel/ResumeButton");
    d = g.Dump();
    EXPECT_FALSE(Active(d, "Canvas/PausePanel"));
    EXPECT_EQ(d.Find("timeScale")->AsFloat(), 1);
    g.Wait(0.5);
    d = g.Dump();
    EXPECT_GT(d.Find("time")->AsFloat(), heldAt);
    // One playing effect is enough. An effect may run out within the half second since the resume,
    // so asking for all of them to play would be too strict.
    bool goesOn = false;
    for (const auto& e : d.Find("audio")->Find("effects")->items()) goesOn = goesOn || e.Find("playing")->AsBool();
    EXPECT_TRUE(goesOn) << "and go on with it";

    // HOME from the pause panel goes home with time running again.
    g.Send("back");
    g.Tap("PausePanel/Panel/HomeButton");
    d = g.Dump();
    EXPECT_TRUE(Active(d, "Canvas/HomeScreen"));
    EXPECT_FALSE(Active(d, "Canvas/PausePanel"));
    EXPECT_EQ(d.Find("timeScale")->AsFloat(), 1);
    EXPECT_EQ(IntPref(d, "currentAudio"), 0);
}

TEST(BackButton, PanelsCloseTopmostFirstEndScreensGoHomeAndHomeAsksBeforeQuitting) {
    FlowGame g(FlowGame::Real{});
    g.Frames(1);
    g.Call("MenuController.ShowSuccessScreen");
    // The answer to back names the button it pressed, so one line checks both which panel was on
    // top and what closed it. On the success screen that button is HOME, hence the two checks that
    // follow.
    EXPECT_EQ(g.Send("back").Find("back")->AsString(), "Canvas/SuccessScreen/HomeButton");
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, "Canvas/HomeScreen"));
    EXPECT_FALSE(Active(d, "Canvas/SuccessScreen"));

    g.Tap("SettingsButton");
    g.Tap("StartOverButton");
    EXPECT_EQ(g.Send("back").Find("back")->AsString(), "Canvas/ResetPanel/Panel/KeepButton");
    EXPECT_EQ(g.Send("back").Find("back")->AsString(), "Canvas/SettingsPanel/Panel/CloseButton");
    g.Tap("ShopButton");
    g.Tap("armchair");  // 250 gold, with 50: the message box
    EXPECT_EQ(g.Send("back").Find("back")->AsString(), "Canvas/MessagePopup/Panel/OkButton");
    EXPECT_EQ(g.Send("back").Find("back")->AsString(), "Canvas/ShopPanel/Panel/CloseButton");
    d = g.Dump();
    for (const char* p : {"Canvas/ShopPanel", "Canvas/MessagePopup", "Canvas/SettingsPanel", "Canvas/ResetPanel"})
        EXPECT_FALSE(Active(d, p)) << p;
    EXPECT_EQ(IntPref(d, "goldEarned"), 50) << "nothing lost on the way";

    // All panels are shut by now, so back on the home screen opens the quit question, and a second
    // back answers it with STAY. Two presses in a row therefore return to where they began.
    g.Send("back");
    EXPECT_TRUE(Active(g.Dump(), "Canvas/QuitPanel")) << "home: it asks";
    EXPECT_EQ(g.Send("back").Find("back")->AsString(), "Canvas/QuitPanel/Panel/StayButton");
    EXPECT_FALSE(Active(g.Dump(), "Canvas/QuitPanel"));
}

TEST(BackButton, QuitEndsTheRunAndABadBackLineIsRefused) {
    Scratch dir;
    GameRun r = RunGame("--data-dir " + Quote(dir.path()) + " --strict",
                        "frames 1\ncall MenuController.ShowHomeScreen\nback\ntap QuitButton\ndump\n", dir.path());
    EXPECT_EQ(r.exitCode, 0);
    // The script has five lines: frames, call, back, tap and dump. The tap on QuitButton still
    // gets its answer, the fourth, and the run ends with exit code 0 before the dump is answered.
    ASSERT_EQ(r.answers.size(), 4u) << "the run ends at the quit: no answer to the dump";
    Scratch dir2;
    // A directory of its own keeps the first run's stored progress out of this one. The refused
    // line gets one answer, and its error counts script lines from 1.
    GameRun bad = RunGame("--data-dir " + Quote(dir2.path()), "back now\n", dir2.path());
    ASSERT_EQ(bad.answers.size(), 1u);
    EXPECT_EQ(bad.answers[0].Find("error")->AsString(), "line 1: back takes no argument");
}

// Buying the sofa and then the armchair leaves one seat in the room, since both belong to the same
// category and the later replaces the earlier. The badge must follow the room and not the rights:
// the sofa shows Owned, the armchair InRoom. The relaunch then drops the highlight, so a badge
// tied to that would be wrong.
TEST(ShopBadge, InRoomIsReadFromTheRoomSoItIsRightAfterARelaunch) {
    FlowGame g(FlowGame::Real{});
    g.Frames(1);
    g.Call("MenuController.ShowHomeScreen");
    g.Call("ScoreController.GetGolds 1000");
    g.Tap("ShopButton");
    g.Tap("sofa");
    g.Tap("armchair");  // bought: the armchair now stands in the room, the sofa is merely owned
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, "Canvas/ShopPanel/Panel/armchair/InRoom"));
    EXPECT_FALSE(Active(d, "Canvas/ShopPanel/Panel/sofa/InRoom"));
    EXPECT_TRUE(Active(d, "Canvas/ShopPanel/Panel/sofa/Owned"));

    g.Do("relaunch");
    g.Frames(2);
    g.Call("MenuController.ShowHomeScreen");
    g.Tap("ShopButton");
    g.Frames(1);
    d = g.Dump();
    EXPECT_TRUE(Active(d, "Canvas/ShopPanel/Panel/armchair/InRoom")) << "nothing is highlighted after a relaunch";
    EXPECT_FALSE(Active(d, "Canvas/ShopPanel/Panel/sofa/InRoom"));
    // The badge says what a tap does: on the placed seat, it takes it away.
    g.Tap("armchair");
    g.Frames(1);
    d = g.Dump();
    EXPECT_EQ(CountActive(d, "Canvas/HomeScreen/ItemRoots/SeatTemplate"), 0);
    EXPECT_FALSE(Active(d, "Canvas/ShopPanel/Panel/armchair/InRoom"));
}

TEST(TapSounds, EveryTapClicksOnItsOwnPlayerAndTheEffectsSwitchSilencesIt) {
    FlowGame g(FlowGame::Real{});
    g.Frames(1);
    g.Call("MenuController.ShowHomeScreen");
    g.Tap("SettingsButton");
    Value d = g.Dump();
    EXPECT_TRUE(Effects(d).empty()) << "clicks are no temporary sound objects: a level's sounds stay its own";
    g.Tap("FxButton");  // nothing stored yet: the first press stores "on"
    g.Tap("FxButton");  // off
    g.Tap("SettingsPanel/Panel/CloseButton");
    g.Wait(0.5);
    g.Tap("ShopButton");
    // The dump shows the stored switch; the sound itself is checked on the player in
    // ATapClicksAndWithEffectsOffItOnlyPresses, because clicks do not appear among the effects of
    // a dump.
    d = g.Dump();
    EXPECT_EQ(TextPref(d, "fx"), "off");
}

// ---- in process ------------------------------------------------------------------

class Screens : public testing::Test {
protected:
    testing_support::InProcessGame g;
    // Throws with the path in the message instead of returning null. The helpers below use the
    // result at once, so a renamed object ends the test with its name rather than with a null
    // access.
    GameObject& Find(const std::string& p) {
        GameObject* o = g.world().FindPath(p);
        if (!o) throw std::runtime_error("no " + p);
        return *o;
    }
    platform::AudioSource& Player(const char* name) {
        return Find(std::string("UiFeedback/") + name).Get<platform::AudioSource>();
    }
    // Two values of this label matter to the tests: text takes the new balance at once, while
    // drawnText is what the screen shows and counts up to it.
    platform::Text& Gold() { return Find("Canvas/TopBar/GoldPill/GoldLabel").Get<platform::Text>(); }
};

TEST_F(Screens, TheGridTicksFinishedLevelsRingsTheNextAndALockedTileShakesWithAKnock) {
    g.Run(0.1);
    g.Call("MenuController", "ShowSuccessScreen");  // level 1 finished
    g.Call("MenuController", "ShowHomeScreen");
    ASSERT_TRUE(g.Tap("Canvas/HomeScreen/MainMenuUI/LevelsButton"));
    g.Run(0.1);
    auto mark = [&](int n, const char* m) {
        return Find("Canvas/LevelsPanel/Panel/Grid/Level_" + std::to_string(n) + "/" + m).activeSelf();
    };
    EXPECT_TRUE(mark(1, "Done"));
    EXPECT_FALSE(mark(1, "Ring"));
    EXPECT_FALSE(mark(2, "Done"));
    EXPECT_TRUE(mark(2, "Ring")) << "PLAY starts level 2";
    for (int n = 3; n <= 8; ++n) EXPECT_FALSE(mark(n, "Done") || mark(n, "Ring")) << n;

    g.Run(0.3);  // the grid button's own click is over
    GameObject& locked = Find("Canvas/LevelsPanel/Panel/Grid/Level_3");
    EXPECT_FALSE(g.Tap("Canvas/LevelsPanel/Panel/Grid/Level_3")) << "a locked tile starts nothing";
    platform::Motion* shake = nullptr;
    for (auto* c : locked.components())
        if (auto* m = dynamic_cast<platform::Motion*>(c)) shake = m;
    ASSERT_NE(shake, nullptr);
    EXPECT_TRUE(shake->playing());
    EXPECT_TRUE(Player("Refused").isPlaying());
    EXPECT_EQ(Player("Refused").clip->name, "ui_refused");
    EXPECT_FALSE(Player("Click").isPlaying());
    g.Run(1);
    EXPECT_FALSE(shake->playing());
    EXPECT_TRUE(Find("Canvas/LevelsPanel").activeSelf()) << "the grid stays open";
}

TEST_F(Screens, ATapClicksAndWithEffectsOffItOnlyPresses) {
    g.Run(0.1);
    g.Call("MenuController", "ShowHomeScreen");
    ASSERT_TRUE(g.Tap("Canvas/HomeScreen/MainMenuUI/SettingsButton"));
    EXPECT_TRUE(Player("Click").isPlaying());
    EXPECT_EQ(Player("Click").clip->name, "ui_click");
    ASSERT_TRUE(g.Tap("Canvas/SettingsPanel/Panel/FxButton"));  // nothing stored yet: "on"
    ASSERT_TRUE(g.Tap("Canvas/SettingsPanel/Panel/FxButton"));  // off
    // Lets the clicks of the two FxButton taps run out. Otherwise one still sounding could be
    // taken for a click of the close button.
    g.Run(0.5);
    ASSERT_TRUE(g.Tap("Canvas/SettingsPanel/Panel/CloseButton"));
    EXPECT_FALSE(Player("Click").isPlaying());
    EXPECT_GE(Find("Canvas/SettingsPanel/Panel/CloseButton").Get<platform::Button>().clickedAt, 0)
        << "it still presses";
}

TEST_F(Screens, PlayNamesTheLevelItStartsAndCyclesBackToTwoAfterTheLast) {
    g.Run(0.1);
    platform::Text& play = Find("Canvas/HomeScreen/MainMenuUI/PlayButton/Label").Get<platform::Text>();
    g.Call("MenuController", "ShowSuccessScreen");
    g.Call("MenuController", "ShowHomeScreen");
    EXPECT_EQ(play.text, "LEVEL 2");
    // Seven more successes make eight in all, which takes the stored number past the last level.
    // The label then falls back to LEVEL 2 instead of naming a level 9.
    for (int i = 2; i <= 8; ++i) g.Call("MenuController", "ShowSuccessScreen");
    g.Call("MenuController", "ShowHomeScreen");
    EXPECT_EQ(play.text, "LEVEL 2") << "after the eighth, PLAY plays level 2 again";
}

TEST_F(Screens, TheSuccessScreenCountsUpFromTheOldTotalAndAVideoGrantFliesCoins) {
    g.Run(0.1);
    g.Call("MenuController", "ShowSuccessScreen");
    g.Run(1.0 / 60);
    EXPECT_EQ(Gold().text, "50");
    EXPECT_EQ(Gold().drawnText(), "0") << "the coins have not landed yet";
    g.Run(3);
    EXPECT_EQ(Gold().drawnText(), "50");

    g.Call("MenuController", "ShowHomeScreen");
    g.Run(0.1);
    ASSERT_TRUE(g.Tap("Canvas/HomeScreen/MainMenuUI/MoreGoldButton"));
    // By now the grant has raised the balance by 200, from 50 to 250, but the coins are still in
    // the air, so the drawn number has to stay at 50 until they land.
    g.Run(0.6);  // the grant
    EXPECT_EQ(Gold().text, "250");
    GameObject& coin = Find("Canvas/HomeScreen/MainMenuUI/CoinBurst/Coin1");
    EXPECT_TRUE(coin.Get<platform::Motion>().playing()) << "the grant's coins fly";
    EXPECT_EQ(Gold().drawnText(), "50");
    g.Run(3);
    EXPECT_EQ(Gold().drawnText(), "250");
    EXPECT_FALSE(coin.Get<platform::Motion>().playing());
}

TEST_F(Screens, ANineDigitBalanceShrinksToStayOnOneLineInsideItsPill) {
    g.Run(0.1);
    g.Call("MenuController", "ShowHomeScreen");
    g.Run(3);
    // Both pictures have the same size and show the same scene, one before and one after the
    // grant, so a differing pixel comes from the change of balance. The three seconds run before
    // each drawing let moving parts settle.
    platform::OffscreenFrame small(g.app().content(), 540, 960), big(g.app().content(), 540, 960);
    small.Draw(g.world());
    game::ScoreController::Instance()->GetGolds(123456789);
    g.Run(3);  // counted up and settled
    big.Draw(g.world());
    // The pill spans x 20..180 and y 22..78 at this size; the label may change
    // pixels only inside it.
    auto pixel = [](platform::OffscreenFrame& f, int x, int y) {
        const SDL_Surface* s = f.surface();
        // pitch is the length of a row in bytes, so dividing by 4 gives its step in 32-bit pixels.
        // With a pitch of 2160, the pixel at x 20, y 22 is number 22 * 540 + 20 = 11900.
        return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    };
    int inside = 0, outside = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool changed = pixel(small, x, y) != pixel(big, x, y);
            // Both bounds count as inside, which gives 161 by 57 pixels, or 9177 of the 48000
            // compared.
            const bool inPill = x >= 20 && x <= 180 && y >= 22 && y <= 78;
            (inPill ? inside : outside) += changed;
        }
    EXPECT_GT(inside, 50) << "the digits are drawn";
    EXPECT_EQ(outside, 0) << "nothing spills out of the pill";
}

}  // namespace
}  // namespace flow_test
