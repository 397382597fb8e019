// The animator: states and transitions (int conditions, triggers, exit time,
// any state), events fired as time crosses them (t = 0 on entering, each
// loop of a looping clip), non-looping clips holding on their last frame, and
// no advance while the object is inactive or time stands still.
#include "engine_test_util.h"

namespace engine_test {
namespace {

// Receives animation events: "Obj.Mark(text)@frame".
class EventSink : public Component {
public:
    PRED_COMPONENT(EventSink)
    void Mark(std::string text) {
        Trace().push_back(gameObject().name() + "." + text + "@" + std::to_string(gameObject().world().frame()));
    }
    // Clip gives its events the function name "Mark", so the operation has to be registered under
    // that same string for them to reach this component.
    static void Describe(ClassBuilder<EventSink>& c) { c.operation("Mark", &EventSink::Mark); }
};

// The trace without the frame numbers (for events whose frame float rounding
// may move by one).
std::string Names(const std::vector<std::string>& t) {
    std::vector<std::string> out;
    // Cuts at the first '@', so "Anim.intro0@1" becomes "Anim.intro0". An entry without '@' is
    // kept whole, because substr then runs to the end.
    for (const auto& e : t) out.push_back(e.substr(0, e.find('@')));
    return Joined(out);
}

AnimEvent MakeEvent(float t, const std::string& fn, Value arg) {
    AnimEvent e;
    e.t = t;
    e.function = fn;
    e.arg = std::move(arg);
    return e;
}

AnimTrack Track(const std::string& path, const std::string& prop, std::vector<AnimKey> keys) {
    AnimTrack t;
    t.path = path;
    t.prop = prop;
    // Resolve takes no arguments and works from the track's own fields, so prop must be set before
    // it. Hand-built tracks need this call; ClipFromValue gives loaded ones their kind itself.
    t.Resolve();
    t.keys = std::move(keys);
    return t;
}

AnimationClip Clip(const std::string& name, float length, bool loop, std::vector<std::pair<float, std::string>> events,
                   std::vector<AnimTrack> tracks = {}) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    // Events keep the order of the list passed in; nothing is sorted here, so callers list them by
    // ascending time.
    for (auto& [t, text] : events) c.events.push_back(MakeEvent(t, "Mark", Value::Str(text)));
    c.tracks = std::move(tracks);
    return c;
}

// Stores the parameter's index, not its name. The controller's params must therefore be filled in
// before this is called, and must not be reordered afterwards. The defaults suit a trigger, which
// needs no value to compare with.
AnimCondition Cond(const AnimatorController& c, const std::string& param, CondOp op = CondOp::If, float v = 0) {
    return {c.ParamIndex(param), op, v};
}

// A controller over a fixed set of clips:
//   Intro (2 s, events at 0, 1, 2)    ── choice == 1 ─▶ A      ── Go ─▶ B
//                                    ── choice == 2 ─▶ B
//   A (1 s loop, events at 0 and 0.5)  ── Go (trigger) ─▶ B
//   B (1 s, event at 1)                ── after 1 (exit time, no condition) ─▶ End
//   End (no clip)                       any state ── Reset (trigger) ─▶ Intro
class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        RegisterClass<EventSink>();
        // pos.x rises by 50 a second for the whole clip, while the child's alpha reaches 0 after 1
        // s, halfway through. This lets a test see one track hold its last key while the other
        // still moves.
        intro = Clip("intro", 2, false, {{0, "intro0"}, {1, "intro1"}, {2, "intro2"}},
                     {Track("", "pos.x", {{0, 0, Ease::Linear}, {2, 100, Ease::Linear}}),
                      Track("Child", "alpha", {{0, 1, Ease::Linear}, {1, 0, Ease::Linear}})});
        loopA = Clip("a", 1, true, {{0, "a0"}, {0.5f, "a.5"}});
        clipB = Clip("b", 1, false, {{1, "b1"}});
        ctl.name = "test";
        ctl.params = {{"choice", ParamType::Int, 0},
                      {"Go", ParamType::Trigger, 0},
                      {"Reset", ParamType::Trigger, 0},
                      {"unused", ParamType::Trigger, 0}};
        // States hold pointers to the fixture's clips, so a test that edits a clip, such as intro,
        // changes what the controller plays. Transitions name states by their position in this
        // list: 0 Intro, 1 A, 2 B, 3 End.
        ctl.states = {{"Intro", &intro, 1}, {"A", &loopA, 1}, {"B", &clipB, 1}, {"End", nullptr, 1}};
        ctl.defaultState = 0;
        // Appends one transition. A `from` of -1 means any state. `at` is a fraction of the clip's
        // length and counts when `exit` is true: 0.5 on the 2 s intro means 1 s.
        auto tr = [&](int from, int to, std::vector<AnimCondition> conds, bool exit = false, float at = 1) {
            ctl.transitions.push_back({from, to, std::move(conds), exit, at});
        };
        // Cond looks parameters up in ctl, so these lines have to follow the assignment of
        // ctl.params.
        tr(0, 1, {Cond(ctl, "choice", CondOp::Equals, 1)});
        tr(0, 2, {Cond(ctl, "choice", CondOp::Equals, 2)});
        tr(1, 2, {Cond(ctl, "Go")});
        tr(2, 3, {}, true, 1);
        tr(-1, 0, {Cond(ctl, "Reset")});

        obj = world.CreateObject("Anim");
        child = world.CreateObject("Child", obj);
        obj->AddComponent<EventSink>();
        anim = &obj->AddComponent<Animator>();
        anim->controller = &ctl;
    }
    // Steps until `seconds` of game time have passed (at 60 frames a second).
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    AnimationClip intro, loopA, clipB;
    AnimatorController ctl;
    // World creates these in the constructor; the fixture only keeps pointers to them and does not
    // delete them.
    GameObject* obj = nullptr;
    GameObject* child = nullptr;
    Animator* anim = nullptr;
};

// Attaching the animator does not enter a state: the name stays empty until the first step, which
// enters Intro and fires its event at 0 on frame 1.
TEST_F(AnimatorTest, EntersTheDefaultStateOnItsFirstFrameFiringTheEventAtZero) {
    EXPECT_EQ(anim->CurrentStateName(), "");
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Intro");
    EXPECT_EQ(Joined(TakeTrace()), "Anim.intro0@1");
}

TEST_F(AnimatorTest, EventsFireOnceWhenTimeCrossesThemAndTheClipHoldsOnItsLastFrame) {
    Seconds(0.9f);
    EXPECT_EQ(Names(TakeTrace()), "Anim.intro0");
    Seconds(0.2f);
    EXPECT_EQ(Names(TakeTrace()), "Anim.intro1");
    Seconds(0.95f);
    EXPECT_EQ(Names(TakeTrace()), "Anim.intro2") << "the event at the very end fires";
    Seconds(5);
    EXPECT_TRUE(Trace().empty()) << "held on the last frame: " << Joined(Trace());
    EXPECT_EQ(anim->CurrentStateName(), "Intro");
    EXPECT_FLOAT_EQ(anim->StateTime(), 2);
    EXPECT_FLOAT_EQ(obj->transform.position.x, 100);
}

// The first step both enters the state and advances it, so a single 10 s step passes 0, 1 and 2 s.
// All three events carry frame 1.
TEST_F(AnimatorTest, ALargeStepFiresEveryEventItCrossesInTimeOrder) {
    world.Step(10);
    EXPECT_EQ(Joined(TakeTrace()), "Anim.intro0@1 Anim.intro1@1 Anim.intro2@1");
}

TEST_F(AnimatorTest, TracksPoseTheObjectAndItsChildByPath) {
    Frames(30);  // 0.5 s
    // 0.5 s into a 2 s ramp from 0 to 100 gives 25. At 1.5 s the same ramp gives 75.
    EXPECT_NEAR(obj->transform.position.x, 25, 1e-3);
    EXPECT_NEAR(child->alpha, 0.5, 1e-3);
    Frames(60);  // 1.5 s: the child's track has ended and holds
    EXPECT_NEAR(obj->transform.position.x, 75, 1e-3);
    EXPECT_FLOAT_EQ(child->alpha, 0);
}

// Int conditions choose among transitions; only a matching value moves on.
struct IntCase {
    int choice;
    const char* state;
};
// GoogleTest finds this overload by argument type and uses it to print the parameter in test
// output in place of its raw bytes.
void PrintTo(const IntCase& c, std::ostream* os) { *os << "choice " << c.choice << " -> " << c.state; }
class AnimatorIntTest : public AnimatorTest, public ::testing::WithParamInterface<IntCase> {};

// The first frame enters Intro with choice still 0. The value set afterwards is judged on the
// second frame, so 0, 3 and -1, which match no transition, leave Intro in place.
TEST_P(AnimatorIntTest, IntConditionPicksTheTransition) {
    Frames(1);
    anim->SetInteger("choice", GetParam().choice);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), GetParam().state);
}
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorIntTest,
                         ::testing::Values(IntCase{0, "Intro"}, IntCase{1, "A"}, IntCase{2, "B"}, IntCase{3, "Intro"},
                                           IntCase{-1, "Intro"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a minus sign has to be spelled out: -1 becomes
                             // "ChoiceMinus1".
                             int c = info.param.choice;
                             return (c < 0 ? "ChoiceMinus" : "Choice") + std::to_string(c < 0 ? -c : c);
                         });

TEST_F(AnimatorTest, TransitionFiresTheNewStatesEventAtZeroOnTheSameFrame) {
    Frames(1);
    // Drops intro0 from frame 1, so that the trace holds just what the transition on frame 2
    // fires.
    TakeTrace();
    anim->SetInteger("choice", 1);
    Frames(1);
    EXPECT_EQ(Joined(TakeTrace()), "Anim.a0@2");
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionUsesIt) {
    Frames(1);
    anim->SetTrigger("Go");  // Intro has no transition on Go
    // 180 frames run past the end of the 2 s clip, so the trigger outlasts both the wait and the
    // hold on the last frame.
    Seconds(3);
    EXPECT_EQ(anim->CurrentStateName(), "Intro");
    EXPECT_TRUE(anim->IsTriggerSet("Go")) << "consumed by a transition that did not fire";
    anim->SetInteger("choice", 1);
    // One transition is taken per frame: Go is already set when A is entered, yet B is reached
    // only on the following frame.
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "A");
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "B") << "the waiting trigger moves A on";
    EXPECT_FALSE(anim->IsTriggerSet("Go"));
}

// The Reset transition stands last in ctl.transitions, behind two that could also leave A on
// "unused" and "Go". It still wins, so any-state transitions are tried before those of the current
// state, whatever their place in the list.
TEST_F(AnimatorTest, OnlyTheTransitionThatFiresConsumesItsTriggers) {
    // A second transition out of A needs Go and choice == 9: it must not eat Go.
    ctl.transitions.insert(ctl.transitions.begin(),
                           AnimTransition{1, 3, {Cond(ctl, "Go"), Cond(ctl, "choice", CondOp::Equals, 9)}, false, 1});
    // Inserted at the front too, so it comes before the Go and choice == 9 transition and before
    // the fixture's own.
    ctl.transitions.insert(ctl.transitions.begin(), AnimTransition{1, 3, {Cond(ctl, "unused")}, false, 1});
    anim->SetInteger("choice", 1);
    Frames(2);
    ASSERT_EQ(anim->CurrentStateName(), "A");
    anim->SetTrigger("Reset");
    anim->SetTrigger("unused");
    anim->SetTrigger("Go");
    Frames(1);
    // Any state goes first: Reset fires and only Reset is consumed.
    EXPECT_EQ(anim->CurrentStateName(), "Intro");
    EXPECT_FALSE(anim->IsTriggerSet("Reset"));
    EXPECT_TRUE(anim->IsTriggerSet("Go"));
    EXPECT_TRUE(anim->IsTriggerSet("unused"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheClip) {
    anim->SetInteger("choice", 2);
    Frames(2);  // Intro -> B on frame 1
    ASSERT_EQ(anim->CurrentStateName(), "B");
    // B is entered on frame 1 and its clip lasts 60 frames. Frame 59 is still short of the end,
    // and frame 62 is past it even if rounding costs a frame.
    Frames(57);
    EXPECT_EQ(anim->CurrentStateName(), "B");
    EXPECT_EQ(Names(TakeTrace()), "Anim.intro0");
    Frames(3);
    EXPECT_EQ(anim->CurrentStateName(), "End");
    std::vector<std::string> t = TakeTrace();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(Names(t), "Anim.b1");
    // Sixty summed steps may reach 1 s on frame 61 or 62. If End has already gathered time on
    // frame 62, it was entered a frame earlier and b1 must read 61; if its time is still 0, b1
    // must read 62.
    EXPECT_EQ(t[0], "Anim.b1@" + std::to_string(world.frame() - 1 + (anim->StateTime() > 0 ? 0 : 1)))
        << "the end event and the exit happen on the same frame";
}

TEST_F(AnimatorTest, ExitTimeWithAConditionWaitsForBoth) {
    // Replaces the whole list, so this is the only way out of Intro. Half of the 2 s clip is 1 s,
    // or about 60 frames.
    ctl.transitions = {AnimTransition{0, 2, {Cond(ctl, "Go")}, true, 0.5f}};
    Frames(1);
    anim->SetTrigger("Go");
    Frames(30);  // 0.5 s of the 2 s clip: normalised 0.25
    EXPECT_EQ(anim->CurrentStateName(), "Intro");
    // Brings the total to 62 frames, about 1.03 s and just past the exit time. Go was set long
    // before and stayed set until the transition fired.
    Frames(31);
    EXPECT_EQ(anim->CurrentStateName(), "B");
    EXPECT_FALSE(anim->IsTriggerSet("Go"));
}

// A is entered on frame 1 and its first loop ends about 60 frames later; 66 frames leave room for
// rounding. The replaced list has no transition out of B, so the check need not hit the exact
// frame.
TEST_F(AnimatorTest, ABareTransitionLeavesALoopingStateAtTheEndOfItsFirstLoop) {
    // A loop with an exit-time transition: it does not wait forever.
    ctl.transitions = {AnimTransition{0, 1, {}, false, 1}, AnimTransition{1, 2, {}, true, 1}};
    ctl.transitions[0].conditions = {Cond(ctl, "choice", CondOp::Equals, 1)};
    anim->SetInteger("choice", 1);
    Frames(1);
    ASSERT_EQ(anim->CurrentStateName(), "A");
    Seconds(1.1f);
    EXPECT_EQ(anim->CurrentStateName(), "B");
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsAgainEachLoop) {
    anim->SetInteger("choice", 1);
    Frames(1);
    ASSERT_EQ(anim->CurrentStateName(), "A");
    // Removes the a0 fired on entering A, so the counts below cover only the loops that follow.
    TakeTrace();
    // 174 frames take A from 0 to 2.9 s. That crosses 0.5, 1.5 and 2.5 for a.5, and the restarts
    // at 1 and 2 for a0.
    Seconds(2.9f);
    std::vector<std::string> t = TakeTrace();
    auto count = [&](const char* prefix) {
        // rfind with position 0 tests for a prefix only. The '@' closing each prefix keeps it from
        // matching a longer event name.
        return std::count_if(t.begin(), t.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("Anim.a0@"), 2) << Joined(t);
    EXPECT_EQ(count("Anim.a.5@"), 3) << Joined(t);
    EXPECT_EQ(Names(t), "Anim.a.5 Anim.a0 Anim.a.5 Anim.a0 Anim.a.5") << "the loop restarts where it ended";
}

TEST_F(AnimatorTest, LoopingThroughSeveralLoopsInOneStepFiresEachLoop) {
    anim->SetInteger("choice", 1);
    Frames(1);
    TakeTrace();
    // From 0 to 2.25 s the step crosses 0.5, 1, 1.5 and 2 but not 2.5, which gives four events,
    // all on frame 2.
    world.Step(2.25f);
    EXPECT_EQ(Joined(TakeTrace()), "Anim.a.5@2 Anim.a0@2 Anim.a.5@2 Anim.a0@2");
}

TEST_F(AnimatorTest, KeepingItsStateItDoesNotAdvanceWhileInactiveOrAtTimeScaleZero) {
    // Without this flag, activating the object again would restart the animator from its default
    // state.
    anim->keepStateOnDisable = true;
    Frames(30);
    TakeTrace();
    const float t = anim->StateTime();
    obj->SetActive(false);
    Seconds(5);
    EXPECT_FLOAT_EQ(anim->StateTime(), t);
    obj->SetActive(true);
    world.SetTimeScale(0);
    Seconds(5);
    EXPECT_FLOAT_EQ(anim->StateTime(), t);
    EXPECT_TRUE(Trace().empty()) << Joined(Trace());
    world.SetTimeScale(1);
    // Time resumes from 0.5 s: 27 frames reach 0.95, just short of the event at 1, and the next 6
    // reach 1.05 and cross it.
    Seconds(0.45f);
    EXPECT_TRUE(Trace().empty()) << Joined(Trace());
    Seconds(0.1f);
    EXPECT_EQ(Names(TakeTrace()), "Anim.intro1");
}

TEST_F(AnimatorTest, ShownAgainItStartsOverFromTheDefaultStateWithParametersReset) {
    anim->SetInteger("choice", 1);
    Frames(2);
    ASSERT_EQ(anim->CurrentStateName(), "A");
    anim->SetTrigger("unused");
    obj->SetActive(false);
    Seconds(5);
    EXPECT_EQ(anim->CurrentStateName(), "A") << "no advance while hidden";
    TakeTrace();
    obj->SetActive(true);
    // The parameters read as reset right after SetActive, before any step. With choice back at 0,
    // the next frame enters Intro and stays there instead of moving on to A.
    EXPECT_EQ(anim->GetInteger("choice"), 0);
    EXPECT_FALSE(anim->IsTriggerSet("unused"));
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Intro");
    EXPECT_EQ(Names(TakeTrace()), "Anim.intro0");
}

TEST_F(AnimatorTest, AnimatorUnderAnInactiveParentDoesNotAdvance) {
    GameObject* parent = world.CreateObject("Parent");
    GameObject* o = world.CreateObject("Nested", parent);
    o->AddComponent<EventSink>();
    Animator& a = o->AddComponent<Animator>();
    a.controller = &ctl;
    // Hidden before the first step, the nested animator has not entered any state, so its name is
    // still empty after 3 s. It is active itself; only its parent is not.
    parent->SetActive(false);
    Seconds(3);
    EXPECT_EQ(a.CurrentStateName(), "");
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Intro");
}

TEST_F(AnimatorTest, AnyStateTransitionReturnsFromAnywhere) {
    anim->SetInteger("choice", 2);
    Seconds(3);
    ASSERT_EQ(anim->CurrentStateName(), "End");
    // With choice still 2, Intro would move on to B again and the check after five more frames
    // would fail.
    anim->SetInteger("choice", 0);
    anim->SetTrigger("Reset");
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Intro");
    Frames(5);
    EXPECT_EQ(anim->CurrentStateName(), "Intro") << "an any-state transition does not re-enter its own target";
}

TEST_F(AnimatorTest, EventWithoutReceiverLogsOneErrorAndTheClipGoesOn) {
    // Position 1 lies between the events at 0 and 1, so the list stays in time order.
    intro.events.insert(intro.events.begin() + 1, MakeEvent(0.5f, "NobodyHasThis", Value()));
    Seconds(1.1f);
    EXPECT_EQ(Names(TakeTrace()), "Anim.intro0 Anim.intro1");
    EXPECT_EQ(Joined(ErrorLines()), "animation event NobodyHasThis on Anim has no receiver");
}

TEST_F(AnimatorTest, ParameterMisuseWarnsAndChangesNothing) {
    anim->SetInteger("nope", 1);
    anim->SetTrigger("choice");  // an int, not a trigger
    anim->SetInteger("Go", 1);   // a trigger, not an int
    EXPECT_EQ(anim->GetInteger("choice"), 0);
    EXPECT_FALSE(anim->IsTriggerSet("Go"));
    size_t warnings = 0;
    // Counts over the whole log history, so a warning from any other source would break the total
    // as well. Each of the three wrong calls must add exactly one.
    for (const auto& l : Log::History()) warnings += l.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 3u);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Intro");
}

// A loaded clip knows what each track drives before it plays.
TEST_F(EngineTest, LoadedTracksAreResolvedOnceByName) {
    // The near misses matter here: a lower-case class name or an empty one is Unknown, and so is
    // "pos" without an axis, though "scale" stands alone. "Light." counts as a Field even with
    // nothing after the dot.
    const std::pair<const char*, TrackProp> cases[] = {{"pos.x", TrackProp::PosX},
                                                       {"pos.y", TrackProp::PosY},
                                                       {"rot", TrackProp::Rot},
                                                       {"scale", TrackProp::Scale},
                                                       {"scale.x", TrackProp::ScaleX},
                                                       {"scale.y", TrackProp::ScaleY},
                                                       {"alpha", TrackProp::Alpha},
                                                       {"active", TrackProp::Active},
                                                       {"rect.x", TrackProp::RectX},
                                                       {"rect.y", TrackProp::RectY},
                                                       {"Light.intensity", TrackProp::Field},
                                                       {"light.intensity", TrackProp::Unknown},
                                                       {"Light.", TrackProp::Field},
                                                       {"pos", TrackProp::Unknown},
                                                       {".x", TrackProp::Unknown}};
    for (const auto& [name, kind] : cases) EXPECT_EQ(ResolveTrackProp(name), kind) << name;
    // Builds a track with a single key of two numbers, 0 and 1. No easing is given, and
    // ClipFromValue accepts that.
    Value keys = Value::List();
    Value k = Value::List();
    k.items().push_back(Value::Float(0));
    k.items().push_back(Value::Float(1));
    keys.items().push_back(k);
    Value track = Value::Map();
    track.Set("prop", Value::Str("Camera.size"));
    track.Set("keys", keys);
    Value tracks = Value::List();
    tracks.items().push_back(track);
    Value clip = Value::Map();
    clip.Set("length", Value::Float(1));
    clip.Set("tracks", tracks);
    AnimationClip c = ClipFromValue("zoom", clip);
    ASSERT_EQ(c.tracks.size(), 1u);
    EXPECT_EQ(c.tracks[0].kind, TrackProp::Field);
    EXPECT_EQ(c.tracks[0].fieldClass, "Camera");
    EXPECT_EQ(c.tracks[0].fieldName, "size");
    track.Set("prop", Value::Str("wobble"));
    // Stores the changed track and then the list again, so the clip holds the new prop whether or
    // not Value shares its contents between copies.
    tracks.items()[0] = track;
    clip.Set("tracks", tracks);
    // ResolveTrackProp merely returns Unknown for such a name; loading a clip that uses one
    // throws.
    EXPECT_THROW(ClipFromValue("bad", clip), BindError);
}

}  // namespace
}  // namespace engine_test
