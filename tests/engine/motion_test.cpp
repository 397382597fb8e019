// The screens' moving parts: Motion (how an object is drawn, never where it
// is laid out or hit), CountUp (what a number label draws on its way to its
// text), Panels (show, hide, the back button) and the tap feedback hook, and
// FitHeightToText.
#include "platform/ui/Motion.h"
#include "engine_test_util.h"
#include "platform/ui/Panels.h"
#include "platform/ui/TextFit.h"

namespace engine_test {
namespace {

struct PoseCase {
    const char* name;
    MotionKind kind;
    float t;  // seconds into a 1 s run
    Vec2 scale, offset;
    float alpha;
};

// The expected values follow from the from and to points passed in PoseAtAMoment: Drop begins at
// its from offset of 500 and Fly ends at its to offset of (-300, 600).
const PoseCase kPoses[] = {
    {"PopStartsFromNothing", MotionKind::Pop, 0, {0, 0}, {0, 0}, 1},
    {"PopOvershoots", MotionKind::Pop, 0.6f, {1.1f, 1.1f}, {0, 0}, 1},
    {"PopSettlesAtOne", MotionKind::Pop, 1, {1, 1}, {0, 0}, 1},
    {"DropStartsAboveUnseen", MotionKind::Drop, 0, {1, 1}, {0, 500}, 0},
    {"DropLandsInPlace", MotionKind::Drop, 1, {1, 1}, {0, 0}, 1},
    {"FlyStartsAtFrom", MotionKind::Fly, 0, {1, 1}, {10, 20}, 1},
    {"FlyEndsAtToAndIsGone", MotionKind::Fly, 1, {0.65f, 0.65f}, {-300, 600}, 0},
    {"ShakeEndsAtRest", MotionKind::Shake, 1, {1, 1}, {0, 0}, 1},
    {"FadeStartsClear", MotionKind::Fade, 0, {1, 1}, {0, 0}, 0},
    {"FadeEndsSolid", MotionKind::Fade, 1, {1, 1}, {0, 0}, 1},
};

class MotionPoses : public testing::TestWithParam<PoseCase> {};

TEST_P(MotionPoses, PoseAtAMoment) {
    const PoseCase& c = GetParam();
    // Every kind gets a from and a to point, even those that do not move. Pop and Fade must still
    // come out with a zero offset, so a kind that wrongly used the points would fail here.
    MotionPose p =
        Motion::PoseAt(c.kind, c.t, 1, 1, c.kind == MotionKind::Drop ? Vec2{0, 500} : Vec2{10, 20}, {-300, 600}, false);
    EXPECT_NEAR(p.scale.x, c.scale.x, 0.01);
    EXPECT_NEAR(p.scale.y, c.scale.y, 0.01);
    EXPECT_NEAR(p.offset.x, c.offset.x, 0.5);
    EXPECT_NEAR(p.offset.y, c.offset.y, 0.5);
    EXPECT_NEAR(p.alpha, c.alpha, 0.01);
}
INSTANTIATE_TEST_SUITE_P(Kinds, MotionPoses, testing::ValuesIn(kPoses),
                         [](const testing::TestParamInfo<PoseCase>& i) { return std::string(i.param.name); });

// Screens built on one canvas, with a Recorder named Sink as the target of the button clicks. A
// click overwrites the sink's label, so Label() tells which call ran last.
class Screens : public EngineTest {
protected:
    // The canvas has to come first, because Box hangs an object without a parent under it.
    Screens() {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        sink = Rec("Sink");
    }
    GameObject* Box(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* o = world.CreateObject(name, parent ? parent : canvas);
        o->rect.present = true;
        o->rect.anchoredPosition = pos;
        o->rect.sizeDelta = size;
        o->AddComponent<Image>();
        return o;
    }
    // The click is wired by class and method name, so it reaches the sink through the name lookup
    // and not through a direct call. A wrong name here would show only when the button is clicked.
    Button& ButtonOn(GameObject* o, const char* label) {
        auto& b = o->AddComponent<Button>();
        b.onClick.calls.push_back({ObjectRef(sink), "Recorder", "SetLabel", Value::Str(label)});
        return b;
    }
    std::string Label() { return R(sink).label; }
    GameObject* canvas = nullptr;
    GameObject* sink = nullptr;
};

TEST_F(Screens, AMotionPlaysOnRealTimeFromEachShowingAndLeavesLayoutAndTapsAlone) {
    GameObject* card = Box("Card", nullptr, {0, -600}, {440, 280});
    ButtonOn(card, "card");
    auto& m = card->AddComponent<Motion>();
    m.kind = MotionKind::Pop;
    m.delay = 0.1f;
    m.duration = 0.25f;
    ASSERT_TRUE(m.playing()) << "shown active, it starts at once";
    EXPECT_EQ(m.Pose().scale.x, 0) << "waiting for its turn, it is not there yet";
    const Rect before = LayoutOf(*card).Final();
    // The pose has scale 0 at this moment, so the tap lands only because hits are tested against
    // the layout rectangle and not against the drawn pose.
    EXPECT_NE(TapAt(world, before.Center()), nullptr) << "a popping card takes a tap";
    EXPECT_EQ(Label(), "card");
    world.SetTimeScale(0);
    // Delay and duration add up to 0.35 s, which 30 frames of 1/60 s pass in real time even though
    // game time stands still.
    Frames(30);  // half a second of real time, none of game time
    EXPECT_FALSE(m.playing()) << "motions run on real time: a pause panel pops in at time scale 0";
    EXPECT_EQ(m.Pose().scale.x, 1);
    EXPECT_EQ(LayoutOf(*card).Final().y, before.y);
    card->SetActive(false);
    card->SetActive(true);
    EXPECT_TRUE(m.playing()) << "shown again, it plays again";

    m.loop = true;
    m.kind = MotionKind::Breathe;
    // One second is well past the 0.35 s of a single run, so only the loop can keep it playing.
    // Finish below ends even a loop.
    Frames(60);
    EXPECT_TRUE(m.playing()) << "a loop goes on";
    m.Finish();
    EXPECT_FALSE(m.playing());
    m.playOnEnable = false;
    card->SetActive(false);
    card->SetActive(true);
    EXPECT_FALSE(m.playing()) << "one that waits to be played (a shake) does not start on showing";
}

TEST_F(Screens, ACountShowsTheFirstValueAtOnceCountsUpARiseAndDropsAFall) {
    GameObject* pill = Box("Gold", nullptr, {0, 800}, {220, 90});
    auto& label = pill->AddComponent<Text>();
    label.text = "100";
    auto& count = pill->AddComponent<CountUp>();
    count.delay = 0.5f;
    count.duration = 0.5f;
    GameObject* burst = Box("Burst", nullptr, {0, 0}, {0, 0});
    GameObject* coin = Box("Coin", burst, {0, 0}, {80, 80});
    auto& fly = coin->AddComponent<Motion>();
    fly.kind = MotionKind::Fly;
    fly.playOnEnable = false;
    count.burst = ObjectRef(burst);
    // The label needs one frame with its first text, so that CountUp has 100 as the value later
    // changes are measured from.
    Frames(1);
    EXPECT_EQ(label.drawnText(), "100") << "the first value (a launch) shows at once";

    label.text = "150";
    Frames(1);
    EXPECT_EQ(label.drawnText(), "100") << "the coins are on their way";
    EXPECT_TRUE(fly.playing()) << "a rise in sight flies the coins";
    // With the frame above this makes 46 frames, about 0.77 s: past the 0.5 s delay and about
    // halfway through the 0.5 s count. The 30 frames below bring it to about 1.27 s, beyond the
    // full second.
    Frames(45);
    const long long mid = count.shownValue();
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 150);
    EXPECT_EQ(label.text, "150") << "the label holds the true value all along";
    Frames(30);
    EXPECT_EQ(label.drawnText(), "150");
    EXPECT_FALSE(count.counting());

    label.text = "20";
    Frames(1);
    EXPECT_EQ(label.drawnText(), "20") << "spending shows at once";
    burst->SetActive(false);
    // Ends the earlier flight, so that playing() below could only come from the new rise from 20
    // to 70, which the hidden burst must not pass on.
    fly.Finish();
    label.text = "70";
    Frames(1);
    EXPECT_FALSE(fly.playing()) << "coins out of sight stay put";
    label.text = "lots";
    Frames(1);
    EXPECT_EQ(label.drawnText(), "lots") << "not a number: drawn as it is";
}

TEST_F(Screens, BackPressesTheTopmostOpenPanelsBackButtonElseRunsOnBack) {
    GameObject* root = world.CreateObject("Root", canvas);
    auto& panels = root->AddComponent<Panels>();
    panels.onBack.calls.push_back({ObjectRef(sink), "Recorder", "SetLabel", Value::Str("onBack")});
    GameObject* shop = world.CreateObject("Shop", root);
    Button& shopClose = ButtonOn(Box("Close", shop, {0, 0}, {100, 100}), "shop closed");
    GameObject* message = world.CreateObject("Message", root);
    Button& ok = ButtonOn(Box("Ok", message, {0, 0}, {100, 100}), "message closed");
    // Message was created after Shop under the same parent and is drawn over it, which is why its
    // button wins when both are open.
    panels.backButtons = {Ref<Button>(&shopClose), Ref<Button>(&ok)};
    shop->SetActive(false);
    message->SetActive(false);

    // PressBack reports what it did: the path of the button it pressed, or "back" when no panel's
    // button took it.
    EXPECT_EQ(PressBack(world), "back");
    EXPECT_EQ(Label(), "onBack") << "nothing open: the game decides";
    panels.Show("Shop");
    panels.Show("Message");
    EXPECT_EQ(panels.TopBackButton(), &ok) << "the later in draw order lies on top";
    EXPECT_EQ(PressBack(world), "Canvas/Root/Message/Ok");
    EXPECT_EQ(Label(), "message closed");
    panels.Hide("Message");
    // Message is hidden by now, so Shop's button is the only candidate, and there is nothing
    // behind it to fall back on.
    shopClose.interactable = false;
    EXPECT_EQ(panels.TopBackButton(), nullptr) << "a button that takes no tap is no way back";
    shopClose.interactable = true;
    panels.Back();
    EXPECT_EQ(Label(), "shop closed");

    EXPECT_FALSE(world.Guard("show", [&] { panels.Show("Nowhere"); })) << "a missing panel is a failing call";
    EXPECT_FALSE(world.quitRequested);
    // Quit only raises a flag on the world; nothing is torn down inside the call.
    panels.Quit();
    EXPECT_TRUE(world.quitRequested);
}

TEST_F(Screens, EveryClickAndEveryRefusedTapIsToldToTheFeedbackHook) {
    Button& go = ButtonOn(Box("Go", nullptr, {0, 0}, {200, 200}), "go");
    Button& locked = ButtonOn(Box("Locked", nullptr, {0, 400}, {200, 200}), "locked");
    locked.interactable = false;
    std::vector<std::string> told;
    // The hook reads the label at the moment it is told. The refused tap reports "go", left by the
    // first click, and the label is still "go" at the end because a refused tap does not run its
    // button's call.
    world.onButtonTap = [&](Component& b, bool refused) {
        told.push_back(b.gameObject().name() + (refused ? " refused" : " clicked") + " before:" + Label());
    };
    TapAt(world, LayoutOf(go.gameObject()).Final().Center());
    TapAt(world, LayoutOf(locked.gameObject()).Final().Center());
    TapAt(world, {5, 5});  // on no button
    EXPECT_EQ(Joined(told), "Go clicked before: Locked refused before:go")
        << "told first (the click may hide its button), refusals too, misses not";
    EXPECT_EQ(Label(), "go");
    EXPECT_GE(go.clickedAt, 0) << "the press springs back from its click";
}

struct LinesCase {
    const char* text;
    float width;
    int lines;
};

TEST(FitHeightToText, LinesFollowTheWordsAndTheWidth) {
    // The same sentence takes three lines at 700 and one at 2000. A word wider than the whole line
    // is not split and counts as one line, a line break starts a new one, and an empty text has
    // none.
    const LinesCase cases[] = {
        {"", 700, 0},
        {"OK", 700, 1},
        {"You have not got enough gold, please earn more gold!", 700, 2},
        {"This item can not be given by video reward, please try to buy with money!", 700, 3},
        {"This item can not be given by video reward, please try to buy with money!", 2000, 1},
        {"one\ntwo", 700, 2},
        {"unbreakablewordlongerthanthewidth", 100, 1},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(FitHeightToText::EstimateLines(c.text, c.width, 50), c.lines) << c.text << " at " << c.width;
}

TEST_F(Screens, APanelFitsItsHeightToItsMessage) {
    GameObject* panel = Box("Panel", nullptr, {0, 0}, {840, 500});
    GameObject* text = world.CreateObject("Text", panel);
    text->rect.present = true;
    text->rect.sizeDelta = {700, 100};
    auto& t = text->AddComponent<Text>();
    t.fontSize = 50;
    t.text = "OK";
    auto& fit = panel->AddComponent<FitHeightToText>();
    fit.label = Ref<Text>(&t);
    fit.margin = 300;
    Frames(1);
    const float one = panel->rect.sizeDelta.y;
    // Height is the margin plus lines times font size times 1.25. One line gives 300 + 62.5 =
    // 362.5 and three give 300 + 187.5 = 487.5, so the panel's initial 500 is replaced either way.
    EXPECT_FLOAT_EQ(one, 300 + 50 * 1.25f);
    t.text = "This item can not be given by video reward, please try to buy with money!";
    Frames(1);
    EXPECT_FLOAT_EQ(panel->rect.sizeDelta.y - one, 2 * 50 * 1.25f) << "two lines more, two line heights taller";
    // The label gets the height of its lines alone, 187.5, without the margin.
    EXPECT_FLOAT_EQ(text->rect.sizeDelta.y, 3 * 50 * 1.25f);
}

}  // namespace
}  // namespace engine_test
