// Callback boundaries (a failing engine call abandons only its own callback)
// and delayed calls (game time, once, in due order, held by time scale 0).
#include "engine_test_util.h"

namespace engine_test {
namespace {

// ---- a failing call abandons only its own callback ------------------------------------

// Ways game code hits a failing engine call.
struct Failure {
    const char* name;
    std::function<void(const Ref<Recorder>& dead, GameObject* bare)> fail;
};
const Failure kFailures[] = {
    {"NullHandle", [](const Ref<Recorder>&, GameObject*) { Ref<Recorder>()->Ping(); }},
    {"DestroyedHandle", [](const Ref<Recorder>& dead, GameObject*) { dead->Ping(); }},
    {"MissingComponent", [](const Ref<Recorder>&, GameObject* bare) { (void)bare->Get<BoxCollider>(); }},
    {"MissingMapKey", [](const Ref<Recorder>&, GameObject*) { (void)EditorMap<int, int>{}[3]; }},
    {"IndexOutOfRange", [](const Ref<Recorder>&, GameObject*) { (void)std::vector<int>{}.at(2); }},
};

// Callbacks of each kind, each set up to fail: `arm` installs the failing code
// as the hook "Victim.<callback>" and makes the engine run that callback; the
// error line must name `names`.
struct Boundary {
    const char* name;
    const char* hook;   // the Recorder callback that fails
    const char* names;  // what the error line says about the callback
};
const Boundary kBoundaries[] = {
    {"Awake", "Victim.Awake", "Recorder.Awake on Victim"},
    {"OnEnable", "Victim.OnEnable", "Recorder.OnEnable on Victim"},
    {"Start", "Victim.Start", "Recorder.Start on Victim"},
    {"OnDisable", "Victim.OnDisable", "Recorder.OnDisable on Victim"},
    {"OnDestroy", "Victim.OnDestroy", "Recorder.OnDestroy on Victim"},
    {"ButtonClick", "Victim.Ping", "click on Victim -> Recorder.Ping"},
    {"DelayedCall", "Victim.Ping", "victim's delayed call"},
    {"TriggerContact", "Victim.Enter(Other)", "Recorder.OnTriggerEnter on Victim"},
    {"AnimationEvent", "Victim.Ping", "animation event Ping on Victim"},
};

// A clip whose only event, at 0, calls Ping.
const AnimatorController& PingController() {
    static AnimationClip clip = [] {
        AnimationClip c;
        c.name = "ping";
        c.length = 1;
        AnimEvent e;
        e.function = "Ping";
        c.events.push_back(e);
        return c;
    }();
    static AnimatorController ctl = [] {
        AnimatorController c;
        c.name = "pinger";
        c.states.push_back({"Ping", &clip, 1});
        return c;
    }();
    return ctl;
}

void PrintTo(const Boundary& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class GuardTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<Boundary, Failure>> {};

TEST_P(GuardTest, FailureIsLoggedOnceAndOnlyItsOwnCallbackIsAbandoned) {
    const auto& [b, f] = GetParam();
    bool reachedAfterFailure = false;
    GameObject* doomed = Rec("Doomed");
    Ref<Recorder> dead(&R(doomed));
    world.Destroy(doomed);
    GameObject* bare = world.CreateObject("Bare");
    Frames(1);
    TakeTrace();
    auto failing = f.fail;
    Hooks()[b.hook] = [&, failing] {
        failing(dead, bare);
        reachedAfterFailure = true;
    };
    // The victim, a neighbour whose callbacks must all still run, and whatever
    // makes the engine call the victim's callback.
    const std::string kind = b.name;
    GameObject* victim = world.CreateObject("Victim");
    victim->AddComponent<Recorder>();
    victim->AddComponent<BoxCollider>().isTrigger = true;
    Rec("Neighbour");
    if (kind == "ButtonClick") {
        auto& button = victim->AddComponent<Button>();
        button.onClick.calls.push_back({ObjectRef(victim), "Recorder", "Ping", Value()});
        button.onClick.calls.push_back({world.FindPath("Neighbour"), "Recorder", "Ping", Value()});
        button.Click();
    } else if (kind == "DelayedCall") {
        Ref<Recorder> v(&R(victim));
        Ref<Recorder> n(&R(world.FindPath("Neighbour")));
        world.DelayedCall(
            0.5, [v] { v->Ping(); }, "victim's delayed call");
        world.DelayedCall(
            0.5, [n] { n->Ping(); }, "neighbour's delayed call");
    } else if (kind == "TriggerContact") {
        GameObject* other = Rec("Other");
        other->AddComponent<CircleCollider>().radius = 5;
    } else if (kind == "AnimationEvent") {
        victim->AddComponent<Animator>().controller = &PingController();
        world.FindPath("Neighbour")->AddComponent<Animator>().controller = &PingController();
    } else if (kind == "OnDisable") {
        victim->SetActive(false);
        world.FindPath("Neighbour")->SetActive(false);
    } else if (kind == "OnDestroy") {
        world.Destroy(victim);
        world.Destroy(world.FindPath("Neighbour"));
    }
    Frames(60);

    EXPECT_FALSE(reachedAfterFailure) << "the rest of the failing callback ran";
    std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_EQ(errors[0].rfind(b.names, 0), 0u) << errors[0];

    // The engine carried on: the victim's other callbacks and the neighbour's ran.
    const std::vector<std::string>& t = Trace();
    auto ran = [&](const std::string& e) { return std::find(t.begin(), t.end(), e) != t.end(); };
    std::string mine = std::string(b.hook).substr(std::string("Victim.").size());
    EXPECT_TRUE(ran("Neighbour." + (kind == "ButtonClick" || kind == "DelayedCall" || kind == "AnimationEvent"
                                        ? std::string("Ping")
                                    : kind == "TriggerContact" ? std::string("Start")
                                                               : mine)))
        << Joined(t);
    if (kind == "Awake") {
        EXPECT_TRUE(ran("Victim.OnEnable")) << Joined(t);
    }
    if (kind == "Awake" || kind == "OnEnable") {
        EXPECT_TRUE(ran("Victim.Start")) << Joined(t);
    }
    if (kind == "TriggerContact") {
        EXPECT_TRUE(ran("Other.Enter(Victim)")) << Joined(t);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardTest,
                         ::testing::Combine(::testing::ValuesIn(kBoundaries), ::testing::ValuesIn(kFailures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(GuardTest, AFailingEventListenerDoesNotStopTheNextOne) {
    GameObject* a = Rec("A");
    Event e;
    e.calls.push_back({ObjectRef(), "Recorder", "Ping", Value()});          // null target
    e.calls.push_back({ObjectRef(a), "BoxCollider", "Ping", Value()});      // no such component
    e.calls.push_back({ObjectRef(a), "Recorder", "Nope", Value()});         // no such operation
    e.calls.push_back({ObjectRef(a), "Recorder", "Add", Value::Str("x")});  // argument does not fit
    e.calls.push_back({ObjectRef(a), "Recorder", "Add", Value::Int(4)});
    e.AddListener([] { throw EngineError("runtime listener failed"); });
    e.AddListener([] { Trace().push_back("last listener"); });
    TakeTrace();
    e.Invoke("test event");
    EXPECT_EQ(Joined(TakeTrace()), "A.Add(4) last listener");
    EXPECT_EQ(R(a).count, 4);
    std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 5u) << Joined(errors);
    EXPECT_EQ(errors[0], "test event -> Recorder.Ping: null reference to GameObject");
    EXPECT_EQ(errors[1], "test event -> BoxCollider.Ping: missing component BoxCollider on A");
    EXPECT_EQ(errors[2], "test event -> Recorder.Nope: Recorder has no operation Nope");
    EXPECT_EQ(errors[3], "test event -> Recorder.Add: Add needs an integer argument");
    EXPECT_EQ(errors[4], "test event: runtime listener failed");
}

// ---- delayed calls --------------------------------------------------------------------

class DelayedCallTest : public EngineTest {
protected:
    // A call that notes its name and the frame it ran in.
    void Call(double seconds, const std::string& name) {
        world.DelayedCall(seconds, [this, name] { ran.push_back(name + "@" + std::to_string(world.frame())); });
    }
    std::vector<std::string> ran;
};

TEST_F(DelayedCallTest, RunOnceInDueOrderThenCreationOrder) {
    Call(0.5, "c");
    Call(0.1, "a");
    Call(0.5, "d");  // same due time as c: after it
    Call(0.25, "b");
    Frames(60);
    EXPECT_EQ(Joined(ran), "a@6 b@15 c@30 d@30");
    EXPECT_EQ(world.scheduler().pending(), 0u);
}

TEST_F(DelayedCallTest, GameTimeScalesAndTimeScaleZeroHoldsThem) {
    Call(1.0, "x");
    world.SetTimeScale(0);
    Frames(600);
    EXPECT_TRUE(ran.empty()) << "time scale 0 must hold delayed calls";
    EXPECT_EQ(world.time(), 0.0);
    world.SetTimeScale(2);
    Frames(29);  // 0.97 s of game time
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(Joined(ran), "x@630");
}

TEST_F(DelayedCallTest, PausedWorldHoldsThemAndKeepsTheTimeScale) {
    Call(0.5, "x");
    world.SetTimeScale(0.5f);
    world.SetPaused(true);
    Frames(600);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(world.timeScale(), 0.5f);
    world.SetPaused(false);
    Frames(60);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(DelayedCallTest, CallsMadeWhileDueCallsRunWaitForTheNextFrame) {
    // A zero-delay chain advances one link per frame instead of spinning.
    std::function<void(int)> link = [&](int n) {
        ran.push_back("link" + std::to_string(n) + "@" + std::to_string(world.frame()));
        if (n < 3) world.DelayedCall(0, [&link, n] { link(n + 1); });
    };
    world.DelayedCall(0, [&] { link(1); });
    // A call scheduled from a due call with a negative delay is no faster.
    world.DelayedCall(0, [&] { Call(-5, "negative"); });
    Frames(5);
    EXPECT_EQ(Joined(ran), "link1@1 link2@2 negative@2 link3@3");
}

TEST_F(DelayedCallTest, ABadDelayMeansAsSoonAsPossible) {
    Call(std::nan(""), "nan");
    Call(-1, "negative");
    Frames(1);
    EXPECT_EQ(Joined(ran), "nan@1 negative@1");
}

TEST_F(DelayedCallTest, AFailingCallDoesNotStopTheOthersDueThatFrame) {
    Call(0.1, "before");
    world.DelayedCall(
        0.1, [] { throw EngineError("target gone"); }, "LevelTimer delayed call");
    Call(0.1, "after");
    Frames(10);
    EXPECT_EQ(Joined(ran), "before@6 after@6");
    EXPECT_EQ(Joined(ErrorLines()), "LevelTimer delayed call: target gone");
}

}  // namespace
}  // namespace engine_test
