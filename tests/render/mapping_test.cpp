// Where a tap in the window lands on the 1080x1920 canvas, for windows of
// every shape and a HiDPI screen: the portrait frame is fitted whole and
// centred, so taps in the same place of the frame hit the same button.
#include "platform/render/WindowMapping.h"
#include "render_test_util.h"

namespace render_test {
namespace {

struct TapCase {
    const char* name;
    int windowW, windowH, pixelW, pixelH;
    Vec2 window;  // where the finger is, in window coordinates
    Vec2 canvas;  // where that is on the canvas (y up)
};

const TapCase kTaps[] = {
    {"Native540Centre", 540, 960, 540, 960, {270, 480}, {540, 960}},
    {"Native540TopLeft", 540, 960, 540, 960, {0, 0}, {0, 1920}},
    {"Native540BottomRight", 540, 960, 540, 960, {540, 960}, {1080, 0}},
    {"Full1080", 1080, 1920, 1080, 1920, {100, 1820}, {100, 100}},
    {"Wide800FrameLeftEdge", 800, 960, 800, 960, {130, 480}, {0, 960}},
    {"Wide800BesideTheFrame", 800, 960, 800, 960, {65, 480}, {-130, 960}},
    {"Wide800Button", 800, 960, 800, 960, {400, 864}, {540, 192}},
    {"Tall1200FrameTop", 540, 1200, 540, 1200, {270, 120}, {540, 1920}},
    {"Tall1200BelowTheFrame", 540, 1200, 540, 1200, {270, 1140}, {540, -120}},
    {"HiDpiScale2", 540, 960, 1080, 1920, {270, 864}, {540, 192}},
    {"HiDpiScale2Corner", 540, 960, 1080, 1920, {10, 10}, {20, 1900}},
    {"HiDpiWide", 800, 960, 1600, 1920, {400, 96}, {540, 1728}},
};

class TapMapping : public testing::TestWithParam<TapCase> {};

TEST_P(TapMapping, WindowPointLandsOnTheCanvas) {
    const TapCase& c = GetParam();
    WindowMapping m = WindowMapping::For(c.windowW, c.windowH, c.pixelW, c.pixelH);
    Vec2 got = m.WindowToCanvas(c.window);
    EXPECT_NEAR(got.x, c.canvas.x, 0.01f);
    EXPECT_NEAR(got.y, c.canvas.y, 0.01f);
    // And back: the canvas point is drawn under the finger.
    Vec2 px = m.CanvasToPixels(c.canvas);
    Vec2 fingerPx = m.WindowToPixels(c.window);
    EXPECT_NEAR(px.x, fingerPx.x, 0.01f);
    EXPECT_NEAR(px.y, fingerPx.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, TapMapping, testing::ValuesIn(kTaps),
                         [](const testing::TestParamInfo<TapCase>& i) { return std::string(i.param.name); });

TEST(TapMappingWorld, TheCameraShowsTheSameHeightInEveryWindow) {
    // Half-height 960 over the frame: a window twice as wide shows twice the width, same height.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 960}, std::pair{540, 1500}}) {
        WindowMapping m = WindowMapping::ForPixels(w, h);
        Affine a = m.WorldToPixels({100, 50}, 960);
        Vec2 centre = a.Apply({100, 50});
        EXPECT_NEAR(centre.x, w / 2.f, 1e-3) << w << "x" << h;
        EXPECT_NEAR(centre.y, h / 2.f, 1e-3) << w << "x" << h;
        Vec2 top = a.Apply({100, 50 + 960});
        EXPECT_NEAR(top.y, h / 2.f - 480, 1e-3) << "the frame's top edge, y down";
    }
}

TEST(TapMappingErrors, ASizeThatIsNotPositiveIsRefusedByName) {
    try {
        WindowMapping::For(540, 0, 540, 960);
        FAIL() << "expected a refusal";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("540x0"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace render_test
