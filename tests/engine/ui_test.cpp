// The user-interface model: layout rectangles (anchors, pivot, size, position,
// scale about the pivot; y up) and the hit test and tap that fingers and the
// driver go through.
#include "engine_test_util.h"

namespace engine_test {
namespace {

RectTransform RT(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform r;
    r.present = true;
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
}

struct LayoutCase {
    const char* name;
    RectTransform parent;  // under a 1080 x 1920 canvas
    Vec2 parentScale;
    RectTransform child;  // under `parent`
    Vec2 childScale;
    Rect layout;  // the child's rectangle before scaling
    Rect final;   // its bounds on the canvas
};

const Vec2 kC{0.5f, 0.5f};
const RectTransform kFull = RT({0, 0}, {1, 1}, kC, {0, 0}, {0, 0});

const LayoutCase kLayouts[] = {
    {"CentredFixedSize",
     kFull,
     {1, 1},
     RT(kC, kC, kC, {0, 0}, {400, 160}),
     {1, 1},
     {340, 880, 400, 160},
     {340, 880, 400, 160}},
    {"AnchoredLowAndMoved",
     kFull,
     {1, 1},
     RT({0.5f, 0.2f}, {0.5f, 0.2f}, kC, {10, -4}, {400, 160}),
     {1, 1},
     {350, 300, 400, 160},
     {350, 300, 400, 160}},
    {"StretchedWithInsets",
     kFull,
     {1, 1},
     RT({0, 0}, {1, 1}, kC, {0, 0}, {-100, -200}),
     {1, 1},
     {50, 100, 980, 1720},
     {50, 100, 980, 1720}},
    {"StretchedWithPositionOffset",
     kFull,
     {1, 1},
     RT({0, 0}, {1, 1}, kC, {20, 30}, {0, 0}),
     {1, 1},
     {20, 30, 1080, 1920},
     {20, 30, 1080, 1920}},
    {"TopLeftPivotAndAnchor",
     kFull,
     {1, 1},
     RT({0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}),
     {1, 1},
     {20, 1840, 100, 50},
     {20, 1840, 100, 50}},
    {"BottomRightPivotAndAnchor",
     kFull,
     {1, 1},
     RT({1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50}),
     {1, 1},
     {980, 0, 100, 50},
     {980, 0, 100, 50}},
    {"HorizontalStretchBottomPivot",
     kFull,
     {1, 1},
     RT({0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 10}, {0, 100}),
     {1, 1},
     {270, 10, 540, 100},
     {270, 10, 540, 100}},
    {"InsideAnInsetParentTopRight",
     RT({0, 0}, {1, 1}, kC, {0, 0}, {-100, -200}),
     {1, 1},
     RT({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}),
     {1, 1},
     {930, 1720, 100, 100},
     {930, 1720, 100, 100}},
    {"ScaledAboutACentrePivot",
     kFull,
     {1, 1},
     RT(kC, kC, kC, {0, 0}, {400, 160}),
     {2, 2},
     {340, 880, 400, 160},
     {140, 800, 800, 320}},
    {"ScaledAboutACornerPivot",
     kFull,
     {1, 1},
     RT(kC, kC, {0, 0}, {0, 0}, {100, 100}),
     {2, 0.5f},
     {540, 960, 100, 100},
     {540, 960, 200, 50}},
    {"ParentScaleShrinksTheChild",
     kFull,
     {0.5f, 0.5f},
     RT(kC, kC, kC, {100, 0}, {200, 200}),
     {1, 1},
     {540, 860, 200, 200},
     {540, 910, 100, 100}},
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public EngineTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, RectangleAndCanvasBounds) {
    const LayoutCase& c = GetParam();
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* parent = world.CreateObject("Parent", canvas);
    parent->rect = c.parent;
    parent->transform.scale = c.parentScale;
    GameObject* child = world.CreateObject("Child", parent);
    child->rect = c.child;
    child->transform.scale = c.childScale;
    UIBox box = LayoutOf(*child);
    auto expectRect = [](const Rect& got, const Rect& want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-3) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3) << what;
        EXPECT_NEAR(got.w, want.w, 1e-3) << what;
        EXPECT_NEAR(got.h, want.h, 1e-3) << what;
    };
    expectRect(box.layout, c.layout, "layout");
    expectRect(box.Final(), c.final, "final");
    EXPECT_EQ(CanvasOf(*child), &canvas->Get<Canvas>());
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Canvas (1080 x 1920)
// ├─ Back      full-screen image, no button
// ├─ A         button with an image, centred 400 x 160 (340..740, 880..1040)
// │  └─ Label  text (not a raycast target)
// ├─ Icon      image that is no raycast target, over A's left half
// ├─ Deco      image over A's right end (740-80 .. 740)
// ├─ B         button, not interactable, at (340..740, 304..464)
// ├─ C         button with no graphic of its own ...
// │  └─ Face   ... whose child image takes the hit, (0..200, 1720..1920)
// ├─ Gone      button, hidden
// └─ Panel     full-screen image, hidden at first
class HitTest : public EngineTest {
protected:
    void SetUp() override {
        sink = Rec("Sink");
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto ui = [&](const char* name, GameObject* parent, RectTransform r, bool image, bool raycast = true) {
            GameObject* o = world.CreateObject(name, parent);
            o->rect = r;
            if (image) o->AddComponent<Image>().raycastTarget = raycast;
            return o;
        };
        auto button = [&](GameObject* o) {
            auto& b = o->AddComponent<Button>();
            b.onClick.calls.push_back({ObjectRef(sink), "Recorder", "SetLabel", Value::Str(o->name())});
            return &b;
        };
        ui("Back", canvas, kFull, true);
        GameObject* a = ui("A", canvas, RT(kC, kC, kC, {0, 0}, {400, 160}), true);
        button(a);
        ui("Label", a, kFull, false)->AddComponent<Text>().text = "A";
        ui("Icon", canvas, RT(kC, kC, kC, {-100, 0}, {200, 160}), true, false);
        ui("Deco", canvas, RT(kC, kC, {1, 0.5f}, {200, 0}, {80, 160}), true);
        GameObject* b = ui("B", canvas, RT({0.5f, 0.2f}, {0.5f, 0.2f}, kC, {0, 0}, {400, 160}), true);
        button(b)->interactable = false;
        GameObject* c = ui("C", canvas, RT({0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 200}), false);
        button(c);
        ui("Face", c, kFull, true);
        GameObject* gone = ui("Gone", canvas, RT({0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}), true);
        button(gone);
        gone->SetActive(false);
        panel = ui("Panel", canvas, kFull, true);
        panel->SetActive(false);
        Frames(1);
        TakeTrace();
    }
    GameObject* sink = nullptr;
    GameObject* panel = nullptr;
};

struct HitCase {
    Vec2 p;
    const char* hit;     // topmost raycast target ("" = none)
    const char* button;  // the button that takes the click ("" = none)
    const char* tapped;  // what a tap clicks ("" = nothing)
};

TEST_F(HitTest, TopmostRaycastTargetAndItsButton) {
    const HitCase cases[] = {
        {{540, 960}, "A", "A", "A"},     // A's middle: the label and icon are no targets
        {{360, 900}, "A", "A", "A"},     // under the icon, which lets taps through
        {{700, 960}, "Deco", "", ""},    // decoration drawn over A covers it
        {{745, 960}, "Back", "", ""},    // just outside A
        {{100, 100}, "Back", "", ""},    // the background: no button
        {{540, 384}, "B", "B", ""},      // B is hit but not interactable
        {{50, 1900}, "Face", "C", "C"},  // the child's image clicks its parent's button
        {{100, 50}, "Back", "", ""},     // where the hidden button would be
        {{-5, 960}, "", "", ""},         // off the canvas
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.p.x << "," << c.p.y);
        HitResult h = platform::HitTest(world, c.p);
        EXPECT_EQ(h.hit ? h.hit->name() : "", c.hit);
        EXPECT_EQ(h.button ? h.button->gameObject().name() : "", c.button);
        Button* t = TapAt(world, c.p);
        EXPECT_EQ(t ? t->gameObject().name() : "", c.tapped);
        std::string expectedTrace = *c.tapped ? std::string("Sink.SetLabel(") + c.tapped + ")" : "";
        EXPECT_EQ(Joined(TakeTrace()), expectedTrace);
    }
}

TEST_F(HitTest, AShownPanelBlocksEverythingUnderItUntilHiddenAgain) {
    panel->SetActive(true);
    for (Vec2 p : {Vec2{540, 960}, Vec2{50, 1900}, Vec2{100, 100}}) {
        HitResult h = platform::HitTest(world, p);
        ASSERT_NE(h.hit, nullptr);
        EXPECT_EQ(h.hit, panel);
        EXPECT_EQ(h.button, nullptr);
        EXPECT_EQ(TapAt(world, p), nullptr);
    }
    EXPECT_TRUE(Trace().empty()) << Joined(Trace());
    panel->SetActive(false);
    EXPECT_NE(TapAt(world, {540, 960}), nullptr);
}

TEST_F(HitTest, ClickingAButtonThatIsNotInteractableDoesNothing) {
    Button& b = world.FindPath("Canvas/B")->Get<Button>();
    b.Click();
    EXPECT_TRUE(Trace().empty());
    b.interactable = true;
    b.Click();
    EXPECT_EQ(Joined(TakeTrace()), "Sink.SetLabel(B)");
}

TEST_F(HitTest, ObjectsOutsideACanvasAreNeverHit) {
    GameObject* loose = world.CreateObject("Loose");
    loose->rect = kFull;
    loose->AddComponent<Image>();
    EXPECT_EQ(platform::HitTest(world, {100, 100}).hit->name(), "Back");
}

}  // namespace
}  // namespace engine_test
