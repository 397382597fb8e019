// Whole frames against reference pictures kept in tests/render/ref/. A few
// levels of difference per channel (filtering, font hinting) are allowed on
// a small share of the pixels; anything more means the picture changed.
// After a deliberate change: PRED_UPDATE_REFS=1 test_render, look at the new
// pictures, commit them.
#include <cstdlib>
#include <filesystem>

#include "render_test_util.h"

namespace render_test {
namespace {

// Each row of kRefs names a picture, a scene, a frame size and a function that brings the scene to
// the moment to be drawn. The parameterised test runs once per row: it builds the scene, prepares
// it, draws one offscreen frame, and then either writes that frame as the new reference or
// compares it pixel by pixel with the stored one.
struct RefCase {
    const char* name;  // also the file: ref/<name>.png
    bool demo;
    int w, h;
    void (*prepare)(Scene&);
};

void Nothing(Scene&) {}

void DemoMidConfetti(Scene& s) {
    s.Find("Canvas/Title/PlayButton").Get<Button>().Click();
    s.Step(10);
    s.Find("Canvas/Hud/ConfettiButton").Get<Button>().Click();
    // The picture shows the frame 30 steps, half a second, after the click, so changing a step
    // count here calls for a new picture.
    s.Step(30);
}

void DemoSecondPlace(Scene& s) {
    s.Find("Canvas/Title/PlayButton").Get<Button>().Click();
    s.Step(300);  // the camera has panned over
}

// Sets the flag directly, and no step runs between this and the draw.
void FixtureHeldButton(Scene& s) { s.Find("Canvas/Go").Get<Button>().pressed = true; }

// Names also become test names, so they must be unique and use only letters, digits and
// underscores.
const RefCase kRefs[] = {
    {"fixture_540x960", false, 540, 960, Nothing},
    {"fixture_wide_800x960", false, 800, 960, Nothing},
    {"fixture_held_button_540x960", false, 540, 960, FixtureHeldButton},
    {"demo_title_270x480", true, 270, 480, Nothing},
    {"demo_title_tall_270x585", true, 270, 585, Nothing},
    {"demo_title_wide_400x480", true, 400, 480, Nothing},
    {"demo_confetti_270x480", true, 270, 480, DemoMidConfetti},
    {"demo_second_place_270x480", true, 270, 480, DemoSecondPlace},
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const RefCase& c, std::ostream* os) { *os << c.name; }

class Reference : public testing::TestWithParam<RefCase> {};

TEST_P(Reference, FrameMatchesThePicture) {
    const RefCase& c = GetParam();
    Scene scene = c.demo ? DemoScene() : FixtureScene();
    c.prepare(scene);
    OffscreenFrame frame(*scene.content, c.w, c.h);
    frame.Draw(*scene.world);
    const std::string ref = std::string(PRED_SOURCE_DIR) + "/tests/render/ref/" + c.name + ".png";
    if (const char* u = std::getenv("PRED_UPDATE_REFS"); u && std::string(u) == "1") {
        ASSERT_EQ(SavePng(frame.surface(), ref), "");
        // Skipping ends the test here, so an update run never compares a picture with itself.
        GTEST_SKIP() << "wrote " << ref;
    }
    SDL_Surface* want = LoadPng(ref);
    ASSERT_NE(want, nullptr) << "no reference picture " << ref << " (PRED_UPDATE_REFS=1 writes it)";
    // The loop below reads c.w by c.h pixels from the loaded picture, so a smaller one has to stop
    // the test first.
    ASSERT_EQ(want->w, c.w);
    ASSERT_EQ(want->h, c.h);
    int off = 0, worst = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            Rgb a = PixelOf(frame, x, y), b = RgbOf(SurfacePixel(want, x, y));
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            // A pixel counts as off when its worst channel differs by more than 24; exactly 24
            // still passes.
            off += d > 24;
        }
    SDL_FreeSurface(want);
    // For 270x480 this is 129600 / 200 = 648 pixels.
    const int allowed = c.w * c.h / 200;  // 0.5%
    if (off > allowed) {
        std::string got = (std::filesystem::temp_directory_path() / (std::string(c.name) + ".actual.png")).string();
        SavePng(frame.surface(), got);
        ADD_FAILURE() << off << " pixels differ from " << ref << " (allowed " << allowed << ", worst " << worst
                      << "); this frame: " << got;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Reference, testing::ValuesIn(kRefs),
                         [](const testing::TestParamInfo<RefCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace render_test
