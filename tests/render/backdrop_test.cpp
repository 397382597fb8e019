// The held backdrop never shows: every frame of real play, drawn with the
// still bottom of the picture held, is byte for byte the frame drawn whole,
// in a portrait window, a wide one (where the scene fills more) and a tall one.
#include <cstring>

#include "render_test_util.h"
#include "support/InProcessGame.h"

namespace render_test {
namespace {

// The sensible choice of each decision, level by level.
const char* const kCards[8][2] = {
    {"Level1_ButtonA", "Level1_ButtonB"},     {"Level2_ButtonA01", "Level2_ButtonB02"},
    {"Level3_ButtonA01", "Level3_ButtonB02"}, {"Level4_ButtonA02", "Level4_ButtonB02"},
    {"Level5_ButtonA02", "Level5_ButtonB01"}, {"Level6_ButtonA02", "Level6_ButtonB01"},
    {"Level7_ButtonA02", "Level7_ButtonB02"}, {"Level8_ButtonA02", "Level8_ButtonB02"},
};

// Taps the first shown object of that name; true when a button took it.
bool TapNamed(World& w, const std::string& name) {
    for (GameObject* o : w.FindAllNamed(name))
        if (o->activeInHierarchy() && !o->IsDestroyed()) return TapAt(w, LayoutOf(*o).Final().Center()) != nullptr;
    return false;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

class Backdrop : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Backdrop, EveryFrameOfPlayIsTheFrameDrawnWhole) {
    RegisterOnce();
    testing_support::InProcessGame game;
    const auto [w, h] = GetParam();
    OffscreenFrame held(game.app().content(), w, h), whole(game.app().content(), w, h);
    whole.frames().holdBackdrop = false;
    int frames = 0, framesHeld = 0, mismatches = 0;
    auto play = [&](double seconds, const char* card) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // Every half second a try at the card: it is there from the decision on.
            if (card && i % 30 == 29) TapNamed(game.world(), card);
            game.world().Step(1.f / 60);
            held.Draw(game.world());
            whole.Draw(game.world());
            ++frames;
            framesHeld += held.frames().heldItems() > 0;
            if (!SamePixels(held.surface(), whole.surface()) && ++mismatches <= 3)
                ADD_FAILURE() << "frame " << frames << " differs (" << held.frames().heldItems() << " items held)";
        }
    };
    // Levels 1, 4 (the light burst and its close-ups) and 8, won by taps; then the home room.
    for (int level : {1, 4, 8}) {
        if (level > 1) {
            for (int i = 1; i < level; ++i) game.Call("MenuController", "ShowSuccessScreen");
            game.Call("MenuController", "NextLevel");
        }
        play(8, kCards[level - 1][0]);
        play(9, kCards[level - 1][1]);
    }
    game.Call("MenuController", "ShowHomeScreen");
    play(2, nullptr);
    EXPECT_EQ(mismatches, 0) << "of " << frames << " frames";
    // Play has stretches where the backdrop stands still and is held.
    EXPECT_GT(framesHeld, frames / 4) << framesHeld << " of " << frames << " frames drew from the held backdrop";
}

std::string ShapeName(const testing::TestParamInfo<std::pair<int, int>>& info) {
    const int w = info.param.first;
    const int h = info.param.second;
    return w > h ? "Wide" : h * 9 > w * 16 ? "Tall" : "Portrait";
}

// Tall: the top bar rides up to the window's top, outside the frame's clip.
INSTANTIATE_TEST_SUITE_P(Shapes, Backdrop,
                         ::testing::Values(std::pair{270, 480}, std::pair{480, 270}, std::pair{270, 585}), ShapeName);

}  // namespace
}  // namespace render_test
