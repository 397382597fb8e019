// What the renderer puts on screen: through the camera, in sorting order,
// with hidden objects left out, material slots drawn as parts, mirroring,
// turning, group alpha, the interface on top, a held button shown held, and
// the scene kept on its frame in windows of other shapes.
// The fixture's camera shows 1080x1920 units, so at 540x960 a unit is half a
// pixel and the world's origin is pixel (270, 480).
#include "platform/render/DrawList.h"
#include "render_test_util.h"

namespace render_test {
namespace {

// Draws a small fixture scene off screen and compares single pixels with the colours expected
// there. A test changes the scene, draws again and then probes, because the surface keeps the last
// frame until the next draw. Where a pixel cannot tell enough, such as whether an object was left
// out or merely covered, the test builds a draw list and inspects its items. The last tests use
// wide and tall windows, in which the 540x960 frame sits centred and the probes shift by its
// offset.
struct Probe {
    const char* what;
    // Window pixels, with y counted downwards while world y counts upwards: at 540x960 world (x,
    // y) lands on pixel (270 + x/2, 480 - y/2).
    int x, y;
    Rgb want;
};

class FixtureDraw : public testing::Test {
protected:
    Scene scene = FixtureScene();
    // Takes the scene's content when it is built, so the scene has to be declared first.
    OffscreenFrame frame{*scene.content, 540, 960};

    void Draw() { frame.Draw(*scene.world); }
    void Expect(const Probe& p) {
        EXPECT_TRUE(Near(PixelOf(frame, p.x, p.y), p.want)) << p.what << " at (" << p.x << ", " << p.y << ")";
    }
    // Counts the draw items that came from one object, compared by address. Zero proves that the
    // object was left out, which a pixel cannot tell from an object that is covered or fully
    // transparent.
    int ItemsOf(const char* path) const {
        DrawList list = BuildDrawList(*scene.world, WindowMapping::ForPixels(540, 960));
        const GameObject& o = scene.Find(path);
        int n = 0;
        for (const auto& i : list.items) n += i.source == &o;
        return n;
    }
};

// Red overlaps green on one side and blue on the other, so four probes along y 480 (x 80, 108, 132
// and 160) show green alone, green over red, red over blue and blue alone.
TEST_F(FixtureDraw, SpritesLandWhereTheCameraPutsThemInSortingOrder) {
    Draw();
    const Probe probes[] = {
        {"green alone", 80, 480, kGreen},
        {"green covers red: same order, later in the hierarchy", 108, 480, kGreen},
        {"red covers blue: blue sorts lower", 132, 480, kRed},
        {"blue alone", 160, 480, kBlue},
        {"part 0 of the two-part renderer, at its offset", 240, 680, kRed},
        {"part 1, at its offset", 300, 680, kGreen},
        {"between the parts", 270, 680, kBackdrop},
        {"arrow tail (pivot a quarter in)", 260, 280, kBlack},
        {"arrow head", 330, 280, kYellow},
        {"mirrored arrow: its head on the left", 210, 180, kYellow},
        {"mirrored arrow: its tail about the pivot", 270, 180, kBlack},
        {"turned a quarter counter-clockwise: tail below", 420, 690, kBlack},
        {"turned: head above", 420, 625, kYellow},
        {"half-faded white over the backdrop", 420, 480, {0x90, 0x90, 0x90}},
        {"camera backdrop", 20, 20, kBackdrop},
    };
    for (const Probe& p : probes) Expect(p);
}

TEST_F(FixtureDraw, HiddenObjectsAndHiddenSubtreesAreNotDrawn) {
    Draw();
    Expect({"hidden object", 370, 480, kBackdrop});
    Expect({"active child of a hidden parent", 370, 330, kBackdrop});
    EXPECT_EQ(ItemsOf("Hidden"), 0);
    EXPECT_EQ(ItemsOf("HiddenParent/Child"), 0);

    scene.Find("Red").SetActive(false);
    Draw();
    Expect({"red hidden: the blue under it shows", 132, 480, kBlue});
    // The active flag alone brings the object back on the next draw; nothing else has to be set up
    // again.
    scene.Find("Hidden").SetActive(true);
    Draw();
    Expect({"shown again", 370, 480, kRed});
}

TEST_F(FixtureDraw, OrderAndHierarchyDecideWhatIsOnTop) {
    auto& blue = scene.Find("Blue").Get<SpriteRenderer>();
    // Red sorts at 0, so 1 lifts blue above it; putting blue back to 0 makes a tie, which the
    // later place in the hierarchy wins.
    blue.order = 1;
    Draw();
    Expect({"blue now sorts above red", 132, 480, kBlue});
    blue.order = 0;
    Draw();
    Expect({"a tie: blue is later in the hierarchy than red", 132, 480, kBlue});
    scene.Find("Red").Get<SpriteRenderer>().order = 2;
    Draw();
    Expect({"red raised above both", 132, 480, kRed});
    Expect({"and above green", 108, 480, kRed});
}

TEST_F(FixtureDraw, SwappingAMaterialChangesOnlyItsPart) {
    auto& parts = scene.Find("Parts").Get<SpriteRenderer>();
    // Declared with plain auto, so this is a copy of the slots; the renderer sees the change only
    // through SetMaterials.
    auto mats = parts.materials();
    mats[0] = scene.Mat("fx_blue");
    Draw();
    Expect({"a copy of the array changes nothing", 240, 680, kRed});
    parts.SetMaterials(mats);
    Draw();
    Expect({"slot 0 swapped", 240, 680, kBlue});
    Expect({"slot 1 untouched", 300, 680, kGreen});
    // An empty slot keeps its place: the second material still goes to part 1 and does not move up
    // to part 0.
    parts.SetMaterials({nullptr, scene.Mat("fx_green")});
    Draw();
    Expect({"an empty slot draws nothing", 240, 680, kBackdrop});
    Expect({"the other part still draws", 300, 680, kGreen});
}

TEST_F(FixtureDraw, TintsAndGroupAlphaMultiplyDownTheHierarchy) {
    scene.Find("Parts").Get<SpriteRenderer>().color = {1, 1, 1, 0};
    scene.Find("Faded").alpha = 0;
    auto& red = scene.Find("Red").Get<SpriteRenderer>();
    red.color = {0.5f, 1, 1, 1};
    // Green covers red at the pixel probed below, so it has to be out of the way for the tint to
    // show.
    scene.Find("Green").SetActive(false);
    Draw();
    Expect({"a transparent renderer", 240, 680, kBackdrop});
    Expect({"a group alpha of 0", 420, 480, kBackdrop});
    // Half of full red is 127.5, which comes out as 128.
    Expect({"a half-red tint", 108, 480, {128, 0, 0}});
}

TEST_F(FixtureDraw, TheInterfaceDrawsOverTheWorld) {
    GameObject& red = scene.Find("Red");
    // World y -768 is 384 pixels below the centre, so the sprite lands at pixel y 864, where the
    // panel is probed.
    red.transform.position = {0, -768};  // under the grey panel at canvas y 192
    Draw();
    Expect({"grey panel over a red sprite", 270, 864, {0x80, 0x80, 0x80}});
    Expect({"button image", 200, 96, kBlue});
    // White pixels are counted over an area, as a single probe could fall between the strokes of
    // the letters.
    EXPECT_GT(CountNear(frame, 230, 80, 310, 112, {255, 255, 255}), 60) << "the white label on the button";
    DrawList list = BuildDrawList(*scene.world, WindowMapping::ForPixels(540, 960));
    ASSERT_GT(list.worldItems, 0);
    // The list holds the world's items first, worldItems of them, so from this index on each
    // source must belong to a canvas.
    for (int i = list.worldItems; i < static_cast<int>(list.items.size()); ++i)
        EXPECT_TRUE(CanvasOf(*list.items[i].source))
            << "world item after the interface: " << list.items[i].source->Path();
}

TEST_F(FixtureDraw, AHeldButtonSquashesWithoutGreyingAndSpringsBackAfterItsClick) {
    // The button spans pixels 170..370 across and 56..136 down.
    Draw();
    // This probe lies 2 pixels inside the top edge and the next one 3 pixels outside the left
    // edge. A squash that lowers and widens the button therefore swaps the colours of both.
    Expect({"top edge, up", 270, 58, kBlue});
    Expect({"beside it, up", 167, 96, kBackdrop});
    auto& button = scene.Find("Canvas/Go").Get<Button>();
    button.pressed = true;
    Draw();
    Expect({"top edge, held: squashed lower", 270, 58, kBackdrop});
    Expect({"beside it, held: squashed wider", 167, 96, kBlue});
    Expect({"face, held: its own colour, not greyed", 200, 96, kBlue});
    button.pressed = false;
    // No step runs between the click and the draw, so no game time has passed in which the button
    // could spring back.
    button.Click();
    Draw();
    Expect({"let go by its click, it is still squashed", 270, 58, kBackdrop});
    // Twenty steps of a sixtieth, a third of a second of world time.
    for (int i = 0; i < 20; ++i) scene.world->Step(1.f / 60);
    Draw();
    Expect({"and a third of a second later back at rest", 270, 58, kBlue});
    button.pressed = true;
    button.interactable = false;
    Draw();
    Expect({"a button that cannot be clicked does not look held", 270, 58, kBlue});
}

TEST_F(FixtureDraw, TurnedSpritesAreTurnedOnceAndReused) {
    // The software renderer keeps turned copies; "Turned" is the fixture's only one.
    Draw();
    // A second draw at the same angle must find the copy made by the first, so the count stays at
    // one.
    Draw();
    EXPECT_EQ(frame.frames().turnedCached(), 1u);
    GameObject& turned = scene.Find("Turned");
    turned.transform.rotation = 90.02f;
    Draw();
    EXPECT_EQ(frame.frames().turnedCached(), 1u) << "a turn too small to see reuses the copy";
    turned.transform.rotation = 120;
    Draw();
    // The copy for the old angle is still kept next to the new one.
    EXPECT_EQ(frame.frames().turnedCached(), 2u);
    Expect({"turned 120 degrees: the head points up and left", 395, 630, kYellow});
    turned.SetActive(false);
    // Counts from 0 up to and including the limit plus one, so it draws two frames more than
    // copies are kept for.
    for (uint64_t i = 0; i <= FrameRenderer::kTurnedKeepFrames + 1; ++i) Draw();
    EXPECT_EQ(frame.frames().turnedCached(), 0u) << "copies no longer drawn are freed";
}

TEST(WideWindow, TheSceneStaysOnItsFrameAndOnlyBackdropsCarryOn) {
    Scene scene = FixtureScene();
    // A backdrop: wider than the frame, a band across its lower part.
    GameObject* ground = scene.world->CreateObject("Ground");
    ground->transform.position = {0, -700};
    auto& r = ground->AddComponent<SpriteRenderer>();
    r.SetMaterials({scene.content->FindMaterial("fx_red")});
    // In pixels the band is 700 wide, more than the 540 of the frame, and spans y 755 to 905. In
    // the 800 pixel window its own size would cover only x 50 to 750, so red at x 5 and 795 shows
    // that it was extended.
    r.size = {1400, 300};
    OffscreenFrame wide(*scene.content, 800, 960);  // frame at x 130..670
    wide.Draw(*scene.world);
    // The frame is centred: the world's origin moves to x 400.
    EXPECT_TRUE(Near(PixelOf(wide, 400 - 150 + 12, 480), kRed)) << "red keeps its place relative to the centre";
    EXPECT_TRUE(Near(PixelOf(wide, 400 + 350, 480), kBackdrop)) << "an object beside the portrait frame is not drawn";
    EXPECT_TRUE(Near(PixelOf(wide, 5, 5), kBackdrop)) << "the sides are the camera's backdrop";
    EXPECT_TRUE(Near(PixelOf(wide, 5, 480 + 350), kRed)) << "the backdrop carries on to the left edge";
    EXPECT_TRUE(Near(PixelOf(wide, 795, 480 + 350), kRed)) << "and to the right edge";
    EXPECT_TRUE(Near(PixelOf(wide, 400 - 70, 96), kBlue)) << "the interface stays in the centred frame";

    OffscreenFrame narrow(*scene.content, 540, 960);
    narrow.Draw(*scene.world);
    EXPECT_TRUE(Near(PixelOf(narrow, 539, 480), kBackdrop)) << "the portrait frame does not reach it";
}

TEST(WideWindow, PanelsFlushWithTheCanvasEdgeCarryOnToTheWindowEdge) {
    Scene scene = FixtureScene();
    // Adds a coloured panel under the fixture's canvas. The pivot is at the top centre, so a panel
    // hangs down from its anchor line, and a width of 0 means exactly the span between its
    // anchors.
    auto panel = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Color color) {
        GameObject* o = scene.world->CreateObject(name, &scene.Find("Canvas"));
        o->rect.present = true;
        o->rect.anchorMin = anchorMin;
        o->rect.anchorMax = anchorMax;
        o->rect.pivot = {0.5f, 1};
        o->rect.sizeDelta = size;
        o->AddComponent<Image>().color = color;
        return o;
    };
    // 100 units high is 50 pixels, so the bar covers y 0 to 50: the probe at 20 hits it and the
    // one at 60 falls below.
    panel("TopBar", {0, 1}, {1, 1}, {0, 100}, {1, 0, 1, 1});             // flush with the top, the full width
    // Hangs from half height, y 480 to 530. Its anchors at 10 and 90 percent give x 54 to 486 in
    // the frame, or 184 to 616 in the wide window.
    panel("Inset", {0.1f, 0.5f}, {0.9f, 0.5f}, {0, 100}, {0, 1, 1, 1});  // touches no edge
    OffscreenFrame wide(*scene.content, 800, 960);                       // frame at x 130..670
    wide.Draw(*scene.world);
    EXPECT_TRUE(Near(PixelOf(wide, 5, 20), {255, 0, 255})) << "the bar reaches the window's left edge";
    EXPECT_TRUE(Near(PixelOf(wide, 795, 20), {255, 0, 255})) << "and its right edge";
    EXPECT_TRUE(Near(PixelOf(wide, 5, 60), kBackdrop)) << "but not below its own bottom";
    EXPECT_TRUE(Near(PixelOf(wide, 400, 490), {0, 255, 255})) << "the inset panel draws";
    EXPECT_TRUE(Near(PixelOf(wide, 100, 490), kBackdrop)) << "and stays inside the frame";
    OffscreenFrame tall(*scene.content, 540, 1200);  // frame at y 120..1080
    tall.Draw(*scene.world);
    // The frame starts at y 120, so without reaching up the bar would cover only 120 to 170.
    EXPECT_TRUE(Near(PixelOf(tall, 270, 5), {255, 0, 255})) << "on a tall window the bar reaches the top";
    EXPECT_TRUE(Near(PixelOf(tall, 20, 600), kBackdrop)) << "the inset stays put";
}

TEST(TallWindow, TheFrameIsCentredVertically) {
    Scene scene = FixtureScene();
    OffscreenFrame tall(*scene.content, 540, 1200);
    tall.Draw(*scene.world);
    // The portrait probe of blue at (160, 480), moved down by (1200 - 960) / 2 = 120 pixels.
    EXPECT_TRUE(Near(PixelOf(tall, 160, 600), kBlue)) << "world origin at the window's centre";
    EXPECT_TRUE(Near(PixelOf(tall, 200, 120 + 96), kBlue)) << "button 120 px lower with the frame";
}

}  // namespace
}  // namespace render_test
