// Scene objects: weak handles, finding by tag and path, and instantiation
// (deep copy with references inside the copy remapped, outer ones kept).
#include "engine_test_util.h"

namespace engine_test {
namespace {

// ---- handles ------------------------------------------------------------------------

using HandleTest = EngineTest;

TEST_F(HandleTest, HandleOfADestroyedObjectResolvesToNothingEvenWhenItsSlotIsReused) {
    GameObject* a = Rec("A");
    // Both kinds of handle are taken while the object is alive, since they must outlast it for the
    // checks below.
    ObjectRef ra(a);
    Ref<Recorder> rr(&R(a));
    world.Destroy(a);
    // Destroy alone does not free the slot; the frame completes it, so that B can move in.
    Frames(1);
    GameObject* b = Rec("B");  // takes the freed slot
    Ref<Recorder> rb(&R(b));
    // Guards the test itself: without a reused slot, the null results below would say nothing
    // about telling the old owner from the new one.
    EXPECT_EQ(ra.slot(), ObjectRef(b).slot());
    EXPECT_EQ(ra.get(), nullptr);
    EXPECT_FALSE(ra);
    EXPECT_EQ(rr.get(), nullptr);
    EXPECT_EQ(rb.get(), &R(b));
    // A dead handle and a null one both give no object, but they stay distinguishable. The next
    // test relies on this difference for its two separate error messages.
    EXPECT_FALSE(ra.IsNullHandle()) << "a dead handle is not a null handle";
}

TEST_F(HandleTest, DereferencingFailsWithAnEngineErrorNamingTheCase) {
    Ref<Recorder> null;
    GameObject* a = Rec("A");
    Ref<Recorder> dead(&R(a));
    world.Destroy(a);
    Frames(1);
    // Each row holds one failing use and the exact text it must produce. The lambdas run later,
    // inside the try block, so building the table throws nothing.
    struct Row {
        const char* what;
        std::function<void()> use;
        const char* message;
    } rows[] = {
        {"null component", [&] { null->Ping(); }, "null reference to Recorder"},
        {"destroyed component", [&] { dead->Ping(); }, "reference to a destroyed Recorder"},
        {"null object", [&] { (void)ObjectRef()->name(); }, "null reference to GameObject"},
        {"missing component", [&] { (void)world.CreateObject("Bare")->Get<Recorder>(); },
         "missing component Recorder on Bare"},
        {"missing map key", [&] { (void)EditorMap<std::string, int>{}["nope"]; }, "key not found in map"},
    };
    for (const Row& r : rows) {
        try {
            r.use();
            // Reached only when the use did not throw. An exception that is not an EngineError
            // passes the handler by and fails the test as well.
            ADD_FAILURE() << r.what << ": no failure";
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), r.message) << r.what;
        }
    }
}

// Uses no fixture because it has to control when each World begins and ends. It therefore
// registers the classes itself, which has to happen before a Recorder is added.
TEST(HandleWorldsTest, HandlesFromAnEarlierWorldResolveToNothingInALaterOne) {
    RegisterEngineClasses();
    RegisterClass<Recorder>();
    Log::SetEcho(false);
    // Declared outside the block so that the handles outlive the world they point into.
    ObjectRef old;
    Ref<Recorder> oldComp;
    {
        World first;
        GameObject* o = first.CreateObject("Old");
        oldComp = Ref<Recorder>(&o->AddComponent<Recorder>());
        old = ObjectRef(o);
        EXPECT_TRUE(old);
    }
    // At this point the first World is gone and the second not yet built, so resolving must cope
    // with having no world.
    EXPECT_EQ(old.get(), nullptr) << "no world at all";
    World second;
    GameObject* n = second.CreateObject("New");  // same slot as Old had
    n->AddComponent<Recorder>();
    EXPECT_EQ(old.slot(), ObjectRef(n).slot());
    // The slot number matches that of a live object, so the slot alone cannot decide whether a
    // handle is valid; handles must also tell one world from the next.
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(oldComp.get(), nullptr);
    EXPECT_THROW(oldComp->Ping(), EngineError);
}

// ---- finding ------------------------------------------------------------------------

using FindTest = EngineTest;

TEST_F(FindTest, FindWithTagReturnsOnlyObjectsActiveInHierarchyInCreationOrder) {
    GameObject* root = world.CreateObject("Root");
    GameObject* hiddenParent = world.CreateObject("HiddenParent", root);
    // Creates and tags in one step, so the order of these calls is the creation order that the
    // results are compared with.
    auto tagged = [&](const char* n, GameObject* parent) {
        GameObject* o = world.CreateObject(n, parent);
        o->SetTag("Level");
        return o;
    };
    GameObject* a = tagged("A", root);
    GameObject* underHidden = tagged("UnderHidden", hiddenParent);
    GameObject* self = tagged("SelfHidden", root);
    GameObject* b = tagged("B", nullptr);
    GameObject* c = tagged("C", hiddenParent);
    world.CreateObject("Other", root)->SetTag("Else");
    // Covers both ways of being hidden: SelfHidden by its own flag, UnderHidden and C through
    // their parent. Only the latter two come back when the parent is shown.
    self->SetActive(false);
    hiddenParent->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Level"), (std::vector<GameObject*>{a, b}));
    hiddenParent->SetActive(true);
    // A walk down the tree would give UnderHidden, C, A, B, because HiddenParent is Root's first
    // child. The expected list follows creation instead.
    EXPECT_EQ(world.FindWithTag("Level"), (std::vector<GameObject*>{a, underHidden, b, c}))
        << "creation order, not hierarchy order";
    EXPECT_TRUE(world.FindWithTag("Nothing").empty());
}

TEST_F(FindTest, PathsWalkChildrenParentsAndSkipDestroyed) {
    GameObject* canvas = world.CreateObject("Canvas");
    GameObject* screen = world.CreateObject("Screen", canvas);
    GameObject* button = world.CreateObject("Button", screen);
    EXPECT_EQ(world.FindPath("Canvas/Screen/Button"), button);
    EXPECT_EQ(world.FindPath("/Canvas/Screen"), screen);
    // Two steps up: Button to Screen, then Screen to Canvas.
    EXPECT_EQ(button->FindPath("../.."), canvas);
    EXPECT_EQ(button->FindPath(""), button);
    EXPECT_EQ(screen->FindPath("./Button"), button);
    EXPECT_EQ(world.FindPath("Canvas/Nope"), nullptr);
    // Canvas has no parent, so the path leads nowhere and the result is null, not an error.
    EXPECT_EQ(canvas->FindPath("../x"), nullptr);
    EXPECT_EQ(button->Path(), "Canvas/Screen/Button");
    // Destroying Screen takes its child with it, so Button can no longer be found by path or by
    // name.
    world.Destroy(screen);
    Frames(1);
    EXPECT_EQ(world.FindPath("Canvas/Screen/Button"), nullptr);
    EXPECT_TRUE(world.FindAllNamed("Button").empty());
}

// ---- instantiate --------------------------------------------------------------------

// Template:  T (Recorder, tag "Thing")
//            ├─ Inner (Recorder)
//            └─ Hidden (Recorder, inactive)
// Each Recorder points inside and outside the template in every field kind.
class InstantiateTest : public EngineTest {
protected:
    // The objects are all built before any field is filled, because the references need their
    // targets to exist. Tests compare the copies with these values, so a change here has to be
    // carried into them.
    void SetUp() override {
        outside = Rec("Outside");
        tpl = Built("T", nullptr, true);
        tpl->SetTag("Thing");
        tpl->transform.position = {3, 4};
        inner = Built("Inner", tpl, true);
        hidden = Built("Hidden", tpl, false);
        Recorder& t = R(tpl);
        t.count = 7;
        t.speed = 1.5f;
        t.flag = true;
        t.label = "template";
        t.other = ObjectRef(inner);
        t.peer = Ref<Recorder>(&R(inner));
        // One entry for each case a copy must tell apart: a child, an object outside, the template
        // itself and a null handle.
        t.list = {ObjectRef(inner), ObjectRef(outside), ObjectRef(tpl), ObjectRef()};
        t.peers = {Ref<Recorder>(&R(hidden)), Ref<Recorder>(&R(outside))};
        t.byName.Set("in", ObjectRef(hidden));
        t.byName.Set("out", ObjectRef(outside));
        // The amounts differ so that the counts show which call reached which object: 2 for Inner,
        // 5 for Outside.
        t.onPing.calls.push_back({ObjectRef(inner), "Recorder", "Add", Value::Int(2)});
        t.onPing.calls.push_back({ObjectRef(outside), "Recorder", "Add", Value::Int(5)});
        t.onPing.AddListener([] { Trace().push_back("runtime listener"); });
        // Inner points out of the template and back up to its root, so remapping has to work from
        // child to parent too.
        R(inner).other = ObjectRef(outside);
        R(inner).peer = Ref<Recorder>(&R(tpl));
        // The template sleeps: no callbacks of its own (like a prefab).
        Frames(1);
        // Outside is awake and leaves its own callbacks in the trace; they are dropped here, after
        // the frame, so that tests see only what the copy does.
        TakeTrace();
    }
    GameObject* outside = nullptr;
    GameObject* tpl = nullptr;
    GameObject* inner = nullptr;
    GameObject* hidden = nullptr;
};

TEST_F(InstantiateTest, CopiesTreeAndFieldsRemappingInnerReferencesAndKeepingOuterOnes) {
    GameObject* parent = world.CreateObject("Parent");
    GameObject* copy = world.Instantiate(*tpl, parent);
    ASSERT_NE(copy, tpl);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->tag(), "Thing");
    EXPECT_EQ(copy->transform.position, (Vec2{3, 4}));
    ASSERT_EQ(copy->children().size(), 2u);
    GameObject* cInner = copy->children()[0];
    GameObject* cHidden = copy->children()[1];
    EXPECT_EQ(cInner->name(), "Inner");
    EXPECT_FALSE(cHidden->activeSelf());

    const Recorder& c = R(copy);
    EXPECT_EQ(c.count, 7);
    EXPECT_EQ(c.speed, 1.5f);
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.label, "template");
    EXPECT_EQ(c.other.get(), cInner);
    EXPECT_EQ(c.peer.get(), &R(cInner));
    // Position by position: the child becomes the copy's child, Outside stays, the template's
    // reference to itself becomes the copy, and null stays null.
    EXPECT_EQ(c.list, (std::vector<ObjectRef>{ObjectRef(cInner), ObjectRef(outside), ObjectRef(copy), ObjectRef()}));
    ASSERT_EQ(c.peers.size(), 2u);
    EXPECT_EQ(c.peers[0].get(), &R(cHidden));
    EXPECT_EQ(c.peers[1].get(), &R(outside));
    EXPECT_EQ(c.byName["in"].get(), cHidden);
    EXPECT_EQ(c.byName["out"].get(), outside);
    ASSERT_EQ(c.onPing.calls.size(), 2u);
    EXPECT_EQ(c.onPing.calls[0].target.get(), cInner);
    EXPECT_EQ(c.onPing.calls[1].target.get(), outside);
    EXPECT_TRUE(c.onPing.runtimeListeners.empty()) << "listeners added from code are not copied";
    EXPECT_EQ(R(cInner).other.get(), outside);
    EXPECT_EQ(R(cInner).peer.get(), &R(copy));

    // The template is untouched.
    EXPECT_EQ(R(tpl).other.get(), inner);
    EXPECT_EQ(R(tpl).onPing.calls[0].target.get(), inner);

    // The copied event reaches the copy's own inner object.
    c.onPing.Invoke("ping");
    // Inner's count starts at 0, so 2 here and 0 on the original prove that the call went to the
    // copy. Outside is shared and gets its 5.
    EXPECT_EQ(R(cInner).count, 2);
    EXPECT_EQ(R(inner).count, 0);
    EXPECT_EQ(R(outside).count, 5);
}

TEST_F(InstantiateTest, CreationCallbacksRunOnTheCopyOnly) {
    GameObject* copy = world.Instantiate(*tpl, nullptr);
    // No frame has run yet, so Awake and OnEnable happen within Instantiate, parent before child,
    // while Start waits for the next frame. Hidden is absent until it is activated.
    EXPECT_EQ(Joined(TakeTrace()), "T.Awake T.OnEnable Inner.Awake Inner.OnEnable");
    Frames(1);
    EXPECT_EQ(Joined(TakeTrace()), "T.Start Inner.Start");
    copy->children()[1]->SetActive(true);
    EXPECT_EQ(Joined(TakeTrace()), "Hidden.Awake Hidden.OnEnable");
}

TEST_F(InstantiateTest, CopyUnderAnInactiveParentSleepsUntilShown) {
    GameObject* parent = world.CreateObject("Parent");
    parent->SetActive(false);
    GameObject* copy = world.Instantiate(*tpl, parent);
    EXPECT_FALSE(copy->activeInHierarchy());
    // Even a full frame wakes nothing while the parent is hidden. Showing the parent then delivers
    // the delayed callbacks at once, without another frame.
    Frames(1);
    EXPECT_TRUE(Trace().empty()) << Joined(Trace());
    parent->SetActive(true);
    EXPECT_EQ(Joined(TakeTrace()), "T.Awake T.OnEnable Inner.Awake Inner.OnEnable");
}

TEST_F(InstantiateTest, CopyOfACopyRemapsToTheNewestCopy) {
    GameObject* first = world.Instantiate(*tpl, nullptr);
    GameObject* second = world.Instantiate(*first, nullptr);
    EXPECT_EQ(R(second).other.get(), second->children()[0]);
    // Entry 2 is the reference to the root itself: it went from the template to the first copy,
    // and must now go on to the second.
    EXPECT_EQ(R(second).list[2].get(), second);
    EXPECT_EQ(R(second).list[1].get(), outside);
}

TEST_F(InstantiateTest, ASubtreeCopyKeepsReferencesToTheRestOfTheOriginal) {
    // Inner's peer is the template root. Only objects inside the copied subtree are remapped, so
    // this reference stays on the original.
    GameObject* copy = world.Instantiate(*inner, nullptr);
    EXPECT_EQ(R(copy).peer.get(), &R(tpl)) << "the template root lies outside the copied subtree";
}

TEST_F(InstantiateTest, DestroyedOrNullSourceIsAFailingCall) {
    ObjectRef gone(tpl);
    world.Destroy(tpl);
    // After this frame the handle resolves to null, so the first call below receives a null
    // source.
    Frames(1);
    EXPECT_THROW(Instantiate(gone.get(), nullptr), EngineError);
    EXPECT_THROW(Instantiate(static_cast<const Template*>(nullptr), nullptr), EngineError);
}

}  // namespace
}  // namespace engine_test
