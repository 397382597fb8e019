// A phone taller than 9:16: the top bar (gold, more gold, settings) sits at
// the window's top edge, not at the top of the centred portrait frame with a
// strip of backdrop above it, and a tap where it is drawn hits it, from the
// window and from the driver's canvas points alike.
#include "platform/backend/sdl/FrontendInput.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UI.h"
#include "render_test_util.h"
#include "support/InProcessGame.h"

namespace render_test {
namespace {

SDL_Event Click(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
}

struct HomeGame {
    bool registered = (RegisterOnce(), true);  // before the game is built
    testing_support::InProcessGame game;
    HomeGame() {
        game.Run(0.5);
        game.Call("MenuController", "ShowHomeScreen");
        game.Run(2);
    }
    bool SettingsShown() { return game.world().FindPath("Canvas/SettingsPanel")->activeInHierarchy(); }
    Rect SettingsButton() {
        return LayoutOf(*game.world().FindPath("Canvas/HomeScreen/MainMenuUI/SettingsButton")).Final();
    }
};

// Pixels of the top `rows` rows that differ by more than a few levels.
int DifferingTopPixels(const OffscreenFrame& a, const OffscreenFrame& b, int rows) {
    int n = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < a.width(); ++x) n += !Near(PixelOf(a, x, y), PixelOf(b, x, y), 8);
    return n;
}

class TallPhone : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TallPhone, TheTopBarIsDrawnAtTheTopAsIn916) {
    HomeGame home;
    const auto [w, h] = GetParam();
    OffscreenFrame portrait(home.game.app().content(), 540, 960), tall(home.game.app().content(), w, h);
    portrait.Draw(home.game.world());
    tall.Draw(home.game.world());
    // The top strip is 200 canvas units, 100 pixels here: the same picture in both.
    const int differing = DifferingTopPixels(portrait, tall, 96);
    EXPECT_LT(differing, 540 * 96 / 100) << differing << " pixels of the top bar differ at " << w << "x" << h;
    // The settings button is drawn above the portrait frame's top edge.
    const float reach = tall.mapping().TopReach({1080, 1920});
    EXPECT_NEAR(reach, (h * 2.f - 1920) / 2, 0.01f);
    EXPECT_GT(home.SettingsButton().y, 1920 - 200 + reach - 1) << "rides up with the window's top";
    // And the middle of the screen stays where the portrait frame puts it.
    const Rect play = LayoutOf(*home.game.world().FindPath("Canvas/HomeScreen/MainMenuUI/PlayButton")).Final();
    EXPECT_NEAR(play.Center().y, 1920 / 2.f - 700, 0.01f);
}

TEST_P(TallPhone, AClickOnTheDrawnSettingsButtonOpensSettings) {
    HomeGame home;
    const auto [w, h] = GetParam();
    FrontendInput input;
    input.world = [&]() -> World& { return home.game.world(); };
    input.SetMapping(WindowMapping::ForPixels(w, h));
    // Where the gear is drawn: 62 units under the window's top, 485 px across at 540 wide.
    const int x = 485, y = 31;
    ASSERT_FALSE(home.SettingsShown());
    input.Handle(Click(SDL_MOUSEBUTTONDOWN, x, y));
    input.Handle(Click(SDL_MOUSEBUTTONUP, x, y));
    EXPECT_TRUE(home.SettingsShown()) << "a click at the window's top, where the gear is drawn";
}

TEST_P(TallPhone, TheDriversCanvasPointsHitWhatTheScreenshotShows) {
    HomeGame home;
    const auto [w, h] = GetParam();
    const WindowMapping m = WindowMapping::ForPixels(w, h);
    ReachWindowTop(home.game.world(), m);
    const float reach = m.TopReach({1080, 1920});
    // tap-at counts from the frame's top-left: the gear is above the frame.
    EXPECT_EQ(TapAt(home.game.world(), {970, 1920 + reach - 62}) != nullptr, true);
    EXPECT_TRUE(home.SettingsShown());
}

INSTANTIATE_TEST_SUITE_P(Shapes, TallPhone,
                         testing::Values(std::pair{540, 1170}, std::pair{540, 1200}, std::pair{540, 1260}),
                         [](const auto& i) {
                             return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

TEST(TallPhoneUnchanged, Portrait916AndWideWindowsReachNoHigher) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{180, 320}, std::pair{960, 540}, std::pair{1280, 720}})
        EXPECT_EQ(WindowMapping::ForPixels(w, h).TopReach({1080, 1920}), 0.f) << w << "x" << h;
}

}  // namespace
}  // namespace render_test
