// Life cycle: creation (Awake), OnEnable/OnDisable, the first-frame Start,
// deferred destruction of objects and subtrees, and callbacks that create,
// activate or destroy while the engine is inside another callback.
#include "engine_test_util.h"

namespace engine_test {
namespace {

// `run` drives the world and `expected` is the whole trace it must leave, compared as one string,
// so an extra, missing or misplaced callback fails alike. A mark may hold spaces itself, as in
// "|hide parent P.OnDisable".
struct LifeCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Builds the objects; returns nothing. Runs with the fixture's world.
    std::function<void(class LifecycleTest&)> run;
    const char* expected;  // the trace, space separated
};

// The case bodies are lambdas outside the class, so they reach the fixture only through what is
// public here.
class LifecycleTest : public EngineTest, public ::testing::WithParamInterface<LifeCase> {
public:
    using EngineTest::Built;
    using EngineTest::Frames;
    using EngineTest::Rec;
    World& w() { return world; }
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LifeCase. A failing case then prints its name instead of raw bytes.
void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

// Marks a point in the trace (frames, test actions) so orders across frames show.
void Mark(const std::string& m) { Trace().push_back("|" + m); }

// Rec objects wake at once, while Built ones stay silent until Activate. A case that hooks the
// Awake of an object it already holds a pointer to therefore needs Built.
const LifeCase kLifeCases[] = {
    {"CreatedActiveGetsAwakeEnableAtOnceStartOnNextFrame",
     [](LifecycleTest& t) {
         t.Rec("A");
         Mark("step");
         t.Frames(3);
     },
     "A.Awake A.OnEnable |step A.Start"},
    {"DestroyedInItsOwnAwakeNeverStarts",
     [](LifecycleTest& t) {
         GameObject* a = t.Built("A", nullptr, true);
         // The hook is in place before Activate because A wakes inside that call. Destroying from
         // Awake does not cut the waking short: OnEnable still follows, then the frame skips Start
         // and ends with OnDisable and OnDestroy.
         Hooks()["A.Awake"] = [&t, a] { t.w().Destroy(a->GetComponent<Recorder>()); };
         t.w().Activate(a);
         Mark("step");
         t.Frames(2);
     },
     "A.Awake A.OnEnable |step A.OnDisable A.OnDestroy"},
    {"ObjectDestroyedBeforeItsFirstFrameNeverStarts",
     [](LifecycleTest& t) {
         GameObject* a = t.Rec("A");
         // A is still alive when the frame begins, yet its Start is skipped. An object destroyed
         // while the Starts are running can have had its own already, as B does in
         // DestroyedInsideCallbacksGoesAtTheEndOfThatFrame.
         t.w().Destroy(a);
         Mark("step");
         t.Frames(2);
     },
     "A.Awake A.OnEnable |step A.OnDisable A.OnDestroy"},
    {"BuiltTreeWakesInCreationOrderPerObject",
     [](LifecycleTest& t) {
         GameObject* a = t.Built("A", nullptr, true);
         t.Built("B", a, true);
         t.Built("C", a, true);
         GameObject* d = t.Built("D", nullptr, true);
         // Each object gets Awake and OnEnable as a pair before the next one is touched, parent
         // before children. There is no first round of all the Awakes, so A's Awake runs while B
         // and C still sleep.
         t.w().Activate(a);
         t.w().Activate(d);
         Mark("step");
         t.Frames(1);
     },
     "A.Awake A.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable D.Awake D.OnEnable |step A.Start B.Start C.Start "
     "D.Start"},
    {"BuiltInactiveSleepsUntilFirstActivation",
     [](LifecycleTest& t) {
         GameObject* a = t.Built("A", nullptr, false);
         // Activate respects the object's own flag: A was built with false, so two frames pass
         // without a callback until SetActive(true) wakes it.
         t.w().Activate(a);
         Mark("step");
         t.Frames(2);
         Mark("show");
         a->SetActive(true);
         Mark("step");
         t.Frames(2);
     },
     "|step |show A.Awake A.OnEnable |step A.Start"},
    {"ChildOfInactiveParentWakesWithItsParent",
     [](LifecycleTest& t) {
         GameObject* p = t.Built("P", nullptr, false);
         t.Built("C", p, true);
         t.w().Activate(p);
         Mark("show");
         // C's own flag is true from the start, but it counts as active only when its parent is
         // too. This one call wakes P and then C.
         p->SetActive(true);
         Mark("step");
         t.Frames(1);
     },
     "|show P.Awake P.OnEnable C.Awake C.OnEnable |step P.Start C.Start"},
    {"InactiveChildStaysAsleepWhenParentWakes",
     [](LifecycleTest& t) {
         GameObject* p = t.Built("P", nullptr, false);
         GameObject* c = t.Built("C", p, false);
         t.w().Activate(p);
         p->SetActive(true);
         t.Frames(1);
         Mark("hide parent");
         p->SetActive(false);
         Mark("show child");
         c->SetActive(true);  // still inside a hidden parent
         t.Frames(1);
         Mark("show parent");
         // P woke earlier, so it gets OnEnable without Awake, while C gets both for the first
         // time. The next frame starts only C, because P had its Start before it was hidden.
         p->SetActive(true);
         Mark("step");
         t.Frames(1);
     },
     "P.Awake P.OnEnable P.Start |hide parent P.OnDisable |show child |show parent P.OnEnable C.Awake C.OnEnable "
     "|step C.Start"},
    {"ToggledRepeatedlyWakesAndStartsOnce",
     [](LifecycleTest& t) {
         GameObject* a = t.Rec("A");
         // Going off and on before the first frame gives an OnDisable and an OnEnable but queues
         // no second Start. The toggle after the Start brings none either.
         a->SetActive(false);
         a->SetActive(true);
         a->SetActive(true);  // no change: no callback
         Mark("step");
         t.Frames(1);
         a->SetActive(false);
         t.Frames(1);
         a->SetActive(true);
         t.Frames(1);
     },
     "A.Awake A.OnEnable A.OnDisable A.OnEnable |step A.Start A.OnDisable A.OnEnable"},
    {"HiddenBeforeItsFirstFrameStartsOnlyWhenShownAgain",
     [](LifecycleTest& t) {
         GameObject* a = t.Rec("A");
         a->SetActive(false);
         Mark("step");
         // The pending Start is neither run nor lost while A is hidden: these frames pass
         // silently, and the first one after the showing delivers it.
         t.Frames(2);
         Mark("show");
         a->SetActive(true);
         Mark("step");
         t.Frames(1);
     },
     "A.Awake A.OnEnable A.OnDisable |step |show A.OnEnable |step A.Start"},
    {"HidingAParentDisablesTheWholeActiveSubtree",
     [](LifecycleTest& t) {
         GameObject* p = t.Rec("P");
         t.Rec("C", p);
         GameObject* hidden = t.Rec("H", p);
         // H is already awake, so it hears OnDisable here. From then on it gets no Start in the
         // frame and no second OnDisable when P is hidden.
         hidden->SetActive(false);
         t.Frames(1);
         Mark("hide");
         p->SetActive(false);
     },
     "P.Awake P.OnEnable C.Awake C.OnEnable H.Awake H.OnEnable H.OnDisable P.Start C.Start |hide P.OnDisable "
     "C.OnDisable"},
    {"AwakeActivatingAnotherObjectWakesItInsideTheCallback",
     [](LifecycleTest& t) {
         GameObject* b = t.Built("B", nullptr, false);
         t.w().Activate(b);
         Hooks()["A.Awake"] = [b] {
             Mark("A shows B");
             // SetActive wakes B before it returns, so B's two callbacks land between A's Awake
             // and A's OnEnable.
             b->SetActive(true);
         };
         t.Rec("A");
     },
     "A.Awake |A shows B B.Awake B.OnEnable A.OnEnable"},
    {"AwakeHidingALaterObjectOfTheSameBuildKeepsItAsleep",
     [](LifecycleTest& t) {
         GameObject* a = t.Built("A", nullptr, true);
         GameObject* b = t.Built("B", a, true);
         t.Built("C", a, true);
         // B belongs to the same Activate call and has not had its turn when A's Awake runs.
         // Activation has to look at each object's state as it reaches it: B is passed over, and C
         // after it still wakes.
         Hooks()["A.Awake"] = [b] { b->SetActive(false); };
         t.w().Activate(a);
         t.Frames(1);
     },
     "A.Awake A.OnEnable C.Awake C.OnEnable A.Start C.Start"},
    {"ComponentAddedInAwakeWakesAtOnce",
     [](LifecycleTest& t) {
         GameObject* b = t.w().CreateObject("B");
         // B is active but has no Recorder, so adding one wakes it inside A's Awake. The Starts
         // here follow the order of the OnEnables, B before A, not that of the Awakes.
         Hooks()["A.Awake"] = [b] { b->AddComponent<Recorder>(); };
         t.Rec("A");
         t.Frames(1);
     },
     "A.Awake B.Awake B.OnEnable A.OnEnable B.Start A.Start"},
    {"ObjectCreatedInStartStartsOnTheNextFrame",
     [](LifecycleTest& t) {
         LifecycleTest* self = &t;
         // B.Start stands before the second "|step" in the expected trace: an object created
         // inside a Start is started within that same frame, and the second frame adds nothing.
         Hooks()["A.Start"] = [self] { self->Rec("B"); };
         t.Rec("A");
         Mark("step");
         t.Frames(1);
         Mark("step");
         t.Frames(1);
     },
     "A.Awake A.OnEnable |step A.Start B.Awake B.OnEnable B.Start |step"},
};

TEST_P(LifecycleTest, CallbacksRunInOrder) {
    GetParam().run(*this);
    EXPECT_EQ(Joined(Trace()), GetParam().expected);
    EXPECT_TRUE(ErrorLines().empty()) << Joined(ErrorLines());
}

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleTest, ::testing::ValuesIn(kLifeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- destruction ------------------------------------------------------------------

using DestroyTest = EngineTest;

TEST_F(DestroyTest, ObjectStaysFindableAndUsableUntilTheEndOfTheFrame) {
    GameObject* a = Rec("A");
    a->SetTag("Thing");
    ObjectRef ref(a);
    Frames(1);
    TakeTrace();
    Hooks()["A.Ping"] = [&] {
        // Destroyed earlier in this same callback chain: still there.
        EXPECT_EQ(world.FindPath("A"), a);
        EXPECT_EQ(world.FindWithTag("Thing").size(), 1u);
    };
    // Destroy marks the object at once but removes it only at the end of the frame. Until then the
    // reference holds and lookups by path and tag still return it, so code that must skip dying
    // objects has to ask IsDestroyed.
    world.Destroy(a);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(ref);
    EXPECT_EQ(world.FindPath("A"), a);
    R(a).Ping();
    // Runs inside the Step below, before its removals, and so looks at the reference in the middle
    // of the frame.
    world.DelayedCall(0, [&] { EXPECT_EQ(ref.get(), a) << "gone before the frame ended"; });
    world.Step(1.f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.FindPath("A"), nullptr);
    EXPECT_TRUE(world.FindWithTag("Thing").empty());
    EXPECT_EQ(Joined(TakeTrace()), "A.Ping A.OnDisable A.OnDestroy");
}

TEST_F(DestroyTest, DestroyingAParentTakesItsSubtree) {
    GameObject* p = Rec("P");
    GameObject* c = Rec("C", p);
    GameObject* g = Rec("G", c);
    GameObject* hidden = Rec("H", p);
    hidden->SetActive(false);
    GameObject* keep = Rec("Keep");
    ObjectRef rc(c), rg(g), rh(hidden);
    Frames(1);
    TakeTrace();
    world.Destroy(p);
    Frames(1);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rh);
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots()[0], keep);
    std::vector<std::string> t = TakeTrace();
    // Every active one is disabled, every one that woke is told it is destroyed
    // (the hidden child woke before it was hidden), and disabling comes first.
    for (const char* n : {"P", "C", "G"}) {
        auto dis = std::find(t.begin(), t.end(), std::string(n) + ".OnDisable");
        auto des = std::find(t.begin(), t.end(), std::string(n) + ".OnDestroy");
        ASSERT_NE(dis, t.end()) << n;
        ASSERT_NE(des, t.end()) << n;
        EXPECT_LT(dis, des) << n;
    }
    EXPECT_EQ(std::count(t.begin(), t.end(), "H.OnDisable"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "H.OnDestroy"), 1);
    // Seven is three OnDisable (P, C, G) and four OnDestroy (P, C, G, H), which also shows that
    // Keep heard nothing.
    EXPECT_EQ(t.size(), 7u) << Joined(t);
}

TEST_F(DestroyTest, NeverWokenComponentsHearNothingWhenDestroyed) {
    // Built inactive, A never gets an Awake, and without an Awake there is no OnDestroy. H in the
    // test above woke before it was hidden, so it does get one.
    GameObject* a = Built("A", nullptr, false);
    world.Activate(a);
    world.Destroy(a);
    Frames(1);
    EXPECT_TRUE(Trace().empty()) << Joined(Trace());
}

// Destroying an object and something inside it in the same frame, in
// either order, or twice: each goes once, nothing is touched after it is freed.
struct DoubleDestroy {
    const char* name;
    // Called between frames with P and its child C; the removal itself happens in the test's next
    // Frames(1). The grandchild G is reached as C's first child.
    std::function<void(World&, GameObject* parent, GameObject* child)> destroy;
};

void PrintTo(const DoubleDestroy& c, std::ostream* os) { *os << c.name; }

class DestroyOrderTest : public EngineTest, public ::testing::WithParamInterface<DoubleDestroy> {};

TEST_P(DestroyOrderTest, EachObjectAndComponentGoesOnce) {
    GameObject* p = Rec("P");
    GameObject* c = Rec("C", p);
    Rec("G", c);
    Frames(1);
    TakeTrace();
    GetParam().destroy(world, p, c);
    Frames(1);
    std::vector<std::string> t = TakeTrace();
    for (const char* n : {"P", "C", "G"})
        EXPECT_EQ(std::count(t.begin(), t.end(), std::string(n) + ".OnDestroy"), 1) << n << ": " << Joined(t);
    EXPECT_TRUE(world.roots().empty());
    // The freed slots are reused cleanly.
    GameObject* fresh = Rec("Fresh");
    Frames(1);
    EXPECT_EQ(world.FindPath("Fresh"), fresh);
}

const DoubleDestroy kDoubleDestroys[] = {
    {"ParentThenChild", [](World& w, GameObject* p, GameObject* c) { w.Destroy(p), w.Destroy(c); }},
    {"ChildThenParent", [](World& w, GameObject* p, GameObject* c) { w.Destroy(c), w.Destroy(p); }},
    {"ParentThenGrandchild", [](World& w, GameObject* p, GameObject* c) { w.Destroy(p), w.Destroy(c->children()[0]); }},
    {"ParentThenChildComponent",
     [](World& w, GameObject* p, GameObject* c) { w.Destroy(p), w.Destroy(&c->Get<Recorder>()); }},
    {"ComponentTwiceThenObject",
     [](World& w, GameObject* p, GameObject* c) {
         w.Destroy(&c->Get<Recorder>());
         w.Destroy(&c->Get<Recorder>());
         w.Destroy(p);
     }},
    {"ChildDestroyedFromParentsOnDestroy",
     [](World& w, GameObject* p, GameObject* c) {
         // The request arrives while the removals are under way and C is already going with P. The
         // hook holds C by raw pointer, so C's memory must last until P.OnDestroy has run.
         Hooks()["P.OnDestroy"] = [&w, c] { w.Destroy(c); };
         w.Destroy(p);
     }},
    {"OwnComponentDestroyedFromOnDisable",
     [](World& w, GameObject* p, GameObject* c) {
         Hooks()["C.OnDisable"] = [&w, c] { w.Destroy(&c->Get<Recorder>()); };
         w.Destroy(p);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DestroyOrderTest, ::testing::ValuesIn(kDoubleDestroys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject) {
    GameObject* a = Rec("A");
    a->AddComponent<BoxCollider>();
    Recorder* r = &R(a);
    Ref<Recorder> ref(r);
    Frames(1);
    TakeTrace();
    world.Destroy(r);
    EXPECT_EQ(a->GetComponent<Recorder>(), r) << "destroyed at the end of the frame, not at once";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(a->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(world.FindPath("A"), a);
    EXPECT_EQ(Joined(TakeTrace()), "A.OnDisable A.OnDestroy");
}

TEST_F(DestroyTest, DestroyAfterSecondsWaitsForGameTime) {
    GameObject* a = Rec("A");
    ObjectRef ref(a);
    world.Destroy(a, 1.0);
    world.SetTimeScale(0.5f);
    // 119 frames of 1/60 s at half speed make about 0.992 s, and the two frames below bring it to
    // 1.008 s. Going two further keeps the check off exactly 1.0, where rounding could decide. A
    // timer on real time would have fired after 60 frames.
    Frames(119);  // 0.99 s of game time
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyedInsideCallbacksGoesAtTheEndOfThatFrame) {
    GameObject* b = Rec("B");
    Hooks()["A.Start"] = [&] { world.Destroy(b); };
    GameObject* a = Rec("A");
    (void)a;
    Frames(1);
    // B's Start was queued before A's ran and B still lives this frame.
    EXPECT_EQ(Joined(TakeTrace()), "B.Awake B.OnEnable A.Awake A.OnEnable B.Start A.Start B.OnDisable B.OnDestroy");
    EXPECT_EQ(world.FindPath("B"), nullptr);
}

TEST_F(DestroyTest, OnDestroyDestroyingAnotherObjectFinishesInTheSameFrame) {
    GameObject* a = Rec("A");
    GameObject* b = Rec("B");
    ObjectRef rb(b);
    // This request comes from inside the removals, so they have to go on until no request is left
    // instead of putting B off to the next frame.
    Hooks()["A.OnDestroy"] = [&] { world.Destroy(b); };
    world.Destroy(a);
    Frames(1);
    EXPECT_FALSE(rb);
}

TEST_F(DestroyTest, LoadSceneRebuildsAtTheEndOfTheFrame) {
    int builds = 0;
    world.sceneBuilder = [&](World& w, const std::string& name) {
        ++builds;
        GameObject* o = w.CreateObject(name + "Root");
        o->AddComponent<Recorder>();
    };
    world.LoadSceneNow("First");
    GameObject* old = world.FindPath("FirstRoot");
    ObjectRef rold(old);
    Frames(1);
    TakeTrace();
    world.LoadScene("Second");
    EXPECT_EQ(world.FindPath("FirstRoot"), old) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(rold);
    EXPECT_NE(world.FindPath("SecondRoot"), nullptr);
    EXPECT_EQ(world.sceneName(), "Second");
    EXPECT_EQ(builds, 2);
    // The old scene is torn down before the new one is built. SecondRoot has no Start in this
    // trace because it was built at the end of the frame.
    EXPECT_EQ(Joined(TakeTrace()), "FirstRoot.OnDisable FirstRoot.OnDestroy SecondRoot.Awake SecondRoot.OnEnable");
}

}  // namespace
}  // namespace engine_test
