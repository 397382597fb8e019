// The game scene as shipped: the names scripts and the next levels rely on,
// the sizes the look asks for, and every button bound where it should be.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/App.h"
#include "audio/AudioController.h"
#include "audio/FXController.h"
#include "flow/FlowPlay.h"
#include "flow/MenuController.h"
#include "game/GameClasses.h"
#include "platform/content/Assets.h"
#include "platform/log/Log.h"

namespace flow_test {
namespace {

using platform::GameObject;

// Every choice button, with the picture it shows ("" = a word instead).
// One line a button, levels apart, so each level's lines change alone.
const std::vector<std::pair<std::string, std::string>>& ChoiceButtons() {
    // Built on the first call and shared by reference afterwards. The first string is the object's
    // exact name under Canvas and the name the driver taps; the handler's name is derived from it
    // too, so renaming a button means changing its UICanvas operation as well. The second is the
    // asset name of the sprite.
    static const std::vector<std::pair<std::string, std::string>> b = {
        {"Level1_ButtonA", "choice_l1_throw"},
        {"Level1_ButtonB", "choice_l1_bowling"},
        {"Level1_ButtonC", "choice_l1_balloon"},
        // ---
        {"Level2_ButtonA01", "choice_l2_glue"},
        {"Level2_ButtonA02", "choice_l2_oil"},
        {"Level2_ButtonB01", "choice_l2_bump_small"},
        {"Level2_ButtonB02", "choice_l2_bump_big"},
        {"Level2_ButtonB03", "choice_l2_ufo"},
        // ---
        {"Level3_ButtonA01", "choice_l3_oil"},
        {"Level3_ButtonA02", "choice_l3_chili"},
        {"Level3_ButtonB01", "choice_l3_shake"},
        {"Level3_ButtonB02", "choice_l3_chili_cola"},
        // ---
        {"Level4_ButtonA01", "choice_l4_bubblebath"},
        {"Level4_ButtonA02", "choice_l4_rainbow"},
        {"Level4_ButtonB01", "choice_l4_banana"},
        {"Level4_ButtonB02", "choice_l4_glue"},
        // ---
        {"Level5_ButtonA01", "choice_l5_spray"},
        {"Level5_ButtonA02", "choice_l5_hose"},
        {"Level5_ButtonB01", "choice_l5_wrench"},
        {"Level5_ButtonB02", "choice_l5_glue"},
        // ---
        {"Level6_ButtonA01", "choice_l6_radio"},
        {"Level6_ButtonA02", "choice_l6_tv"},
        {"Level6_ButtonB01", "choice_l6_ac"},
        {"Level6_ButtonB02", "choice_l6_pin"},
        // ---
        {"Level7_ButtonA01", "choice_l7_heavy"},
        {"Level7_ButtonA02", "choice_l7_light"},
        {"Level7_ButtonB01", "choice_l7_box"},
        {"Level7_ButtonB02", "choice_l7_cement"},
        // ---
        {"Level8_ButtonA01", "choice_l8_skateboard"},
        {"Level8_ButtonA02", "choice_l8_drain"},
        {"Level8_ButtonB01", "choice_l8_spray"},
        {"Level8_ButtonB02", "choice_l8_paper"},
    };
    return b;
}

// The buttons each decision shows at once.
const std::vector<std::vector<std::string>>& Decisions() {
    // Filled by a lambda that runs once, on the first call. Levels 1 and 2 are irregular and
    // written out: level 1 offers only B and C together, and the second decision of level 2 has
    // three cards.
    static const std::vector<std::vector<std::string>> d = [] {
        std::vector<std::vector<std::string>> v = {{"Level1_ButtonB", "Level1_ButtonC"},
                                                   {"Level2_ButtonA01", "Level2_ButtonA02"},
                                                   {"Level2_ButtonB01", "Level2_ButtonB02", "Level2_ButtonB03"}};
        // Levels 3 to 8 share one pattern of two decisions with two cards each, so level 3 yields
        // Level3_ButtonA01 with A02, then B01 with B02. That makes 12 groups on top of the three
        // above. A level that departs from the pattern has to leave this loop.
        for (int level = 3; level <= 8; ++level)
            for (const char* d : {"A", "B"}) {
                const std::string p = "Level" + std::to_string(level) + "_Button" + d;
                v.push_back({p + "01", p + "02"});
            }
        return v;
    }();
    return d;
}

// Launches the shipped pack, not the flow fixture, with a fresh data directory for each test, and
// stops after the first frame. The tests built on it inspect objects and layout in place; the
// RealGame tests further down play the same game through the driver instead.
class RealScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::Log::SetEcho(false);
        game::RegisterAllClasses();
    }
    void SetUp() override {
        app::Options o;
        o.dataDir = dir_.path();
        // Taken from the build directory, so the game's pack has to be built before these tests
        // run.
        o.packPath = std::string(PRED_BINARY_DIR) + "/pack/game.pack";
        app_ = std::make_unique<app::App>(o);
        app_->Launch();
        app_->world().Step(1.0f / 60);
    }
    void TearDown() override { app_->Shutdown(); }
    GameObject& Find(const std::string& path) {
        GameObject* o = app_->world().FindPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // The box after layout, in canvas units of 1080 by 1920 with y growing upwards from the bottom
    // edge. So "lower half" below means a top edge of at most 960, and a tile under the title ends
    // at or below title.y. It works for hidden objects too, which the choice cards are.
    platform::Rect Box(const GameObject& o) { return platform::LayoutOf(o).Final(); }

    // Must stay ahead of app_, so that the app is destroyed first.
    Scratch dir_;
    std::unique_ptr<app::App> app_;
};

TEST_F(RealScene, ChoiceCardsAreLargeHiddenRoutedAndShowTheirChoice) {
    for (const auto& [name, picture] : ChoiceButtons()) {
        SCOPED_TRACE(name);
        GameObject& card = Find("Canvas/" + name);
        EXPECT_FALSE(card.activeSelf());
        // "Level2_ButtonB03" taps reach UICanvas.OnLevel2ButtonB03Clicked.
        const auto& calls = card.Get<platform::Button>().onClick.calls;
        // One listener exactly: a second one would make a single tap run two operations. Fatal,
        // since calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u);
        std::string op = "On" + name + "Clicked";
        // Removes the one underscore: "OnLevel2_ButtonB03Clicked" becomes
        // "OnLevel2ButtonB03Clicked". A button name without an underscore would make erase throw,
        // because find then returns npos.
        op.erase(op.find('_'), 1);
        EXPECT_EQ(calls[0].className + "." + calls[0].operation, "UICanvas." + op);
        EXPECT_GE(card.rect.sizeDelta.x, 420);
        EXPECT_GE(card.rect.sizeDelta.y, 260);
        if (!picture.empty()) {
            EXPECT_EQ(AssetName(card.FindChild("Picture")->Get<platform::Image>().sprite), picture);
        } else {
            const std::string& word = card.FindChild("Label")->Get<platform::Text>().text;
            EXPECT_FALSE(word.empty());
            EXPECT_EQ(word.find(' '), std::string::npos) << "one short word";
            EXPECT_LE(word.size(), 7u);
        }
    }
    GameObject& hand = Find("Canvas/Hand");
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_FALSE(hand.Get<platform::Image>().raycastTarget) << "the hint must not take the card's tap";
}

TEST_F(RealScene, CardsShownTogetherStand40ApartInTheLowerHalf) {
    for (const auto& group : Decisions()) {
        for (size_t i = 0; i < group.size(); ++i) {
            platform::Rect a = Box(Find("Canvas/" + group[i]));
            SCOPED_TRACE(group[i]);
            EXPECT_GE(a.x, 0);
            EXPECT_LE(a.x + a.w, 1080);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.y + a.h, 960);
            // Starts after i, so each pair in a group is measured once and no card is measured
            // against itself.
            for (size_t j = i + 1; j < group.size(); ++j) {
                platform::Rect b = Box(Find("Canvas/" + group[j]));
                // One of the two differences is the distance if the cards lie side by side; both
                // are negative if their x ranges overlap. A card from 60 to 520 and one from 560
                // to 1020 give max(40, -960) = 40.
                const float gapX = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
                const float gapY = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
                // Being apart in one direction is enough. Cards stacked above each other have a
                // negative gapX and pass on gapY alone; cards that overlap are negative in both
                // and fail.
                EXPECT_GE(std::max(gapX, gapY), 40) << "apart from " << group[j];
            }
        }
    }
}

TEST_F(RealScene, ScreenButtonsAreAtLeast120High) {
    for (const char* path : {"Canvas/HomeScreen/MainMenuUI/PlayButton",
                             "Canvas/HomeScreen/MainMenuUI/LevelsButton",
                             "Canvas/HomeScreen/MainMenuUI/SettingsButton",
                             "Canvas/HomeScreen/MainMenuUI/ShopButton",
                             "Canvas/SettingsPanel/Panel/MusicButton",
                             "Canvas/SettingsPanel/Panel/FxButton",
                             "Canvas/SettingsPanel/Panel/StartOverButton",
                             "Canvas/ResetPanel/Panel/KeepButton",
                             "Canvas/ResetPanel/Panel/ConfirmButton",
                             "Canvas/PausePanel/Panel/ResumeButton",
                             "Canvas/PausePanel/Panel/HomeButton",
                             "Canvas/QuitPanel/Panel/StayButton",
                             "Canvas/QuitPanel/Panel/QuitButton",
                             "Canvas/HomeScreen/MainMenuUI/MoreGoldButton",
                             "Canvas/ShopPanel/Panel/CloseButton",
                             "Canvas/LevelsPanel/Panel/CloseButton",
                             "Canvas/SuccessScreen/NextButton",
                             "Canvas/SuccessScreen/RestartButton",
                             "Canvas/SuccessScreen/HomeButton",
                             "Canvas/FailScreen/RestartButton",
                             "Canvas/FailScreen/HomeButton",
                             "Canvas/FailContinueScreen/ContinueButton",
                             "Canvas/FailContinueScreen/RestartButton",
                             "Canvas/FailContinueScreen/HomeButton"}) {
        SCOPED_TRACE(path);
        GameObject& b = Find(path);
        EXPECT_NE(b.GetComponent<platform::Button>(), nullptr);
        // Measures the height after layout, not the sizeDelta in the scene, so a change to a
        // parent or an anchor can fail this as well.
        EXPECT_GE(Box(b).h, 120);
    }
}

TEST_F(RealScene, ControllersAreWiredToTheirTracksClipsAndScreens) {
    game::AudioController& audio = *game::AudioController::Instance();
    std::vector<std::string> tracks;
    for (const auto* c : audio.sounds) tracks.push_back(AssetName(c));
    // Slot 2 is never chosen; it holds the home loop rather than a track nobody hears.
    EXPECT_EQ(tracks, (std::vector<std::string>{"music_home", "music_level", "music_home", "music_fail"}));
    EXPECT_FLOAT_EQ(audio.volume, 1.0f) << "the clips themselves sit 6 dB under the effects";
    EXPECT_TRUE(audio.gameMusic->loop);
    const game::Fxs& fxs = game::FXController::Instance()->fxs;
    // Walks the whole enum, so a new effect needs a clip in the scene, and that clip's asset must
    // carry the enumerator's own name.
    for (const auto& [name, id] : platform::EnumNames<game::FXTypes>::List()) {
        // Fatal, to stop before the lookup below asks for an effect that has no clip.
        ASSERT_TRUE(fxs.ContainsKey(id)) << name;
        EXPECT_EQ(AssetName(fxs[id]), name);
    }
    game::MenuController& menu = *game::MenuController::Instance();
    EXPECT_EQ(menu.homeScreen->name(), "HomeScreen");
    EXPECT_EQ(menu.mainMenuUI->name(), "MainMenuUI");
    EXPECT_EQ(menu.levelsPanel->name(), "LevelsPanel");
    EXPECT_EQ(menu.successScreen->name(), "SuccessScreen");
    EXPECT_EQ(menu.failScreen->name(), "FailScreen");
    EXPECT_EQ(menu.failContinueScreen->name(), "FailContinueScreen");
    EXPECT_TRUE(menu.levelButtonSpawner);
    EXPECT_EQ(AssetName(Find("Canvas/TopBar/GoldPill/GoldLabel").Get<platform::Text>().font), "quicksand_bold");
    EXPECT_EQ(Find("Canvas/TopBar/GoldPill/GoldLabel").Get<platform::Text>().text, "0");
}

TEST_F(RealScene, TheGridFillsThreeColumnsOfRoundTilesInsideThePanel) {
    game::MenuController::Instance()->ShowLevels();
    GameObject& grid = Find("Canvas/LevelsPanel/Panel/Grid");
    // Fatal because tiles 0 to 3 are indexed at the end. One opening of the panel makes one set,
    // so the count equals the eight levels.
    ASSERT_EQ(grid.children().size(), 8u);
    platform::Rect panel = Box(Find("Canvas/LevelsPanel/Panel"));
    platform::Rect title = Box(Find("Canvas/LevelsPanel/Panel/Title"));
    std::vector<platform::Rect> tiles;
    for (GameObject* t : grid.children()) {
        platform::Rect r = Box(*t);
        SCOPED_TRACE(t->name());
        EXPECT_GE(r.x, panel.x + 40);
        EXPECT_LE(r.x + r.w, panel.x + panel.w - 40);
        EXPECT_GE(r.y, panel.y + 40);
        EXPECT_LE(r.y + r.h, title.y);
        // Compares with the tiles before this one only; r joins the list afterwards. Two tiles are
        // apart if either lies wholly to one side of, above or below the other, and touching edges
        // are allowed.
        for (const platform::Rect& o : tiles)
            EXPECT_TRUE(r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h) << "overlap";
        tiles.push_back(r);
    }
    // Equal steps between the first three tiles show an even row, and tile 3 standing under tile 0
    // shows that the row wraps after three.
    EXPECT_FLOAT_EQ(tiles[1].Center().x - tiles[0].Center().x, tiles[2].Center().x - tiles[1].Center().x);
    EXPECT_FLOAT_EQ(tiles[0].Center().x, tiles[3].Center().x);
}

// ---- played through the driver ------------------------------------------------------------

TEST(RealGame, MenuAndScreenButtonsReachTheirOperations) {
    FlowGame g(FlowGame::Real{});
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, "GamePlay"));
    EXPECT_FALSE(Active(d, "Canvas/HomeScreen")) << "a first run goes to level 1";
    EXPECT_EQ(MusicOf(d).clip, "music_level");

    // Needed because a first run starts in level 1, where the home screen and its buttons are
    // hidden.
    g.Call("MenuController.ShowHomeScreen");
    g.Tap("LevelsButton");
    d = g.Dump();
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(Active(d, "Canvas/LevelsPanel/Panel/Grid/Level_" + std::to_string(n)));
    g.Tap("CloseButton");
    EXPECT_FALSE(Active(g.Dump(), "Canvas/LevelsPanel"));
    // The switches live in the settings panel.
    g.Tap("SettingsButton");
    g.Tap("MusicButton");
    g.Tap("FxButton");
    // Several panels have a CloseButton, so the path says which one is meant.
    g.Tap("SettingsPanel/Panel/CloseButton");
    d = g.Dump();
    EXPECT_FALSE(Active(d, "Canvas/SettingsPanel"));
    // One tap each, yet the results differ. Music already has "on" stored by now and flips to
    // "off", while fx has nothing stored, and its toggle turns that into "on".
    EXPECT_EQ(TextPref(d, "music"), "off");
    EXPECT_EQ(TextPref(d, "fx"), "on");
    EXPECT_FALSE(HasPref(d, "goldEarned"));
    g.Tap("PlayButton");
    d = g.Dump();
    EXPECT_FALSE(Active(d, "Canvas/HomeScreen"));
    EXPECT_EQ(IntPref(d, "currentAudio"), 1);

    // One way out of an end screen. "show" is the name of a MenuController operation, which for
    // the fail screens is simply the screen's name.
    struct End {
        const char* show;
        const char* button;
        const char* afterwards;  // shown once the button is tapped
    };
    // Each row opens its screen afresh, so the rows don't depend on where the one before ended.
    // The gold does add up, though: each ShowSuccessScreen row pays 50, and the sum at the end of
    // the test counts on there being three of them.
    for (const End& e :
         {End{"ShowSuccessScreen", "NextButton", "GamePlay"}, End{"ShowSuccessScreen", "RestartButton", "GamePlay"},
          End{"ShowSuccessScreen", "HomeButton", "Canvas/HomeScreen"}, End{"FailScreen", "RestartButton", "GamePlay"},
          End{"FailScreen", "HomeButton", "Canvas/HomeScreen"}, End{"FailContinueScreen", "RestartButton", "GamePlay"},
          End{"FailContinueScreen", "HomeButton", "Canvas/HomeScreen"}}) {
        SCOPED_TRACE(std::string(e.show) + " " + e.button);
        g.Call(std::string("MenuController.") + e.show);
        g.Tap(e.button);
        d = g.Dump();
        EXPECT_FALSE(Active(d, "Canvas/SuccessScreen") || Active(d, "Canvas/FailScreen") ||
                     Active(d, "Canvas/FailContinueScreen"));
        EXPECT_TRUE(Active(d, e.afterwards));
    }
    // The two video buttons are granted after a short wait.
    g.Call("MenuController.FailContinueScreen");
    g.Tap("ContinueButton");
    // Longer than the wait before the grant. The screen is checked only after it, since the tap
    // alone does not close it yet.
    g.Wait(0.6);
    EXPECT_FALSE(Active(g.Dump(), "Canvas/FailContinueScreen"));
    g.Call("MenuController.ShowHomeScreen");
    g.Tap("MoreGoldButton");
    g.Wait(0.6);
    // 200 from the button plus 150 from the successes makes 350. Neither the fail screens nor the
    // continue grant pay anything.
    EXPECT_EQ(IntPref(g.Dump(), "goldEarned"), 200 + 3 * 50) << "three successes above, then the grant";
}

TEST(RealGame, ChoiceButtonsAndHandStartHidden) {
    FlowGame g(FlowGame::Real{});
    g.Frames(1);
    for (const auto& [name, picture] : ChoiceButtons()) {
        // Uses Send because a refusal is the expected answer. Comparing the whole text also tells
        // a hidden button from one that the driver can't find under that name.
        Value r = g.Send("tap " + name);
        EXPECT_EQ(r.Find("error")->AsString(), "not tappable: " + name + " (hidden)");
    }
    EXPECT_EQ(g.Send("tap Hand").Find("error")->AsString(), "not tappable: Hand (hidden)");
}

TEST(RealGame, StartOverAsksFirstAndOnlyItsConfirmationWipesTheSaveAndReloads) {
    FlowGame g(FlowGame::Real{});
    g.Frames(1);
    // Gives the save something to lose, so the later checks can tell an untouched save from a
    // wiped one.
    g.Call("ScoreController.GetGolds 300");
    g.Call("MenuController.ShowHomeScreen");
    g.Send("tap ShopButton");
    EXPECT_EQ(g.Send("tap StartOverButton").Find("error")->AsString(), "not tappable: StartOverButton (hidden)")
        << "nothing beside PLAY wipes the game any more";
    g.Tap("ShopPanel/Panel/CloseButton");
    g.Tap("SettingsButton");
    g.Tap("StartOverButton");
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, "Canvas/ResetPanel"));
    EXPECT_EQ(IntPref(d, "goldEarned"), 300) << "the question alone loses nothing";
    // KEEP, and the back button, both leave everything as it was.
    g.Tap("KeepButton");
    d = g.Dump();
    EXPECT_FALSE(Active(d, "Canvas/ResetPanel"));
    EXPECT_TRUE(Active(d, "Canvas/SettingsPanel"));
    g.Tap("StartOverButton");
    // Back closes only the question. The settings panel stays open beneath it, which is why
    // StartOverButton can be tapped again without going through the menu.
    g.Send("back");
    d = g.Dump();
    EXPECT_FALSE(Active(d, "Canvas/ResetPanel"));
    EXPECT_EQ(IntPref(d, "goldEarned"), 300);
    EXPECT_EQ(d.Find("scene")->AsString(), "Game");

    g.Tap("StartOverButton");
    g.Tap("ConfirmButton");
    // Has to be read before the frames below: the tap wipes the save at once, and the reloaded
    // scene soon stores values again, such as music "on".
    EXPECT_EQ(PrefCount(g.Dump()), 0u);
    g.Frames(2);
    d = g.Dump();
    EXPECT_EQ(d.Find("scene")->AsString(), "Game");
    // With the save gone, the reload behaves like a first run and goes straight to level 1 instead
    // of the home screen.
    EXPECT_FALSE(Active(d, "Canvas/HomeScreen"));
    EXPECT_FALSE(Active(d, "Canvas/SettingsPanel"));
    EXPECT_EQ(TextPref(d, "music"), "on");
    EXPECT_FALSE(HasPref(d, "goldEarned"));
}

}  // namespace
}  // namespace flow_test
