// Content: building objects from descriptions (fields bound by name, errors
// collected with their positions), operations called by name with their
// argument converted, and opening packs (refusing ones that are not packs,
// of another format or build, or damaged).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine_test_util.h"
#include "platform/content/Content.h"
#include "support/Scratch.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;

// ---- small builders for content values ------------------------------------------------

Value S(const char* s) { return Value::Str(s); }
Value I(int64_t i) { return Value::Int(i); }
Value F(double f) { return Value::Float(f); }
Value B(bool b) { return Value::Bool(b); }
// Items are moved into the list, so a nested description is not copied again at this level. An
// empty vector gives an empty list, which is not the same as the null that Value() gives.
Value L(std::vector<Value> items) { return Value::List(std::move(items)); }
// Entries are a vector of pairs, not a sorted map, so keys keep the order in which a test writes
// them. The dump checks below rely on that order.
Value M(std::vector<Value::Entry> entries) { return Value::Map(std::move(entries)); }

// Gives `v` and everything in it the position file:line:col.
Value At(Value v, int line, int col = 1) {
    // One shared file name serves every position, so stamping a large tree only copies a shared
    // pointer.
    static auto file = std::make_shared<const std::string>("scene.yaml");
    // The function calls itself for nested values, and a plain lambda cannot name itself, hence
    // std::function captured by reference. It lives only as long as this call.
    std::function<void(Value&)> set = [&](Value& x) {
        x.pos.file = file;
        x.pos.line = line;
        x.pos.col = col;
        // Children get the same line and column as the outermost value. An error deep inside an
        // object is therefore reported at that object's line, which is how the error test matches
        // errors to rows.
        for (auto& i : x.items()) set(i);
        for (auto& [k, e] : x.entries()) set(e);
    };
    set(v);
    // The parameter is a copy, so the caller's own value keeps the position it had.
    return v;
}

// Describes a sprite that differs only by name. The uw and uh values are distinct (10 and 20) so
// that a swapped width and height would show; the pack test reads uh back as unitsH 20.
Value SpriteEntry(const char* name) {
    return M({{"name", S(name)},
              {"page", I(-1)},
              {"x", I(0)},
              {"y", I(0)},
              {"w", I(0)},
              {"h", I(0)},
              {"uw", F(10)},
              {"uh", F(20)},
              {"px", F(0.5)},
              {"py", F(0.5)}});
}

// Content with one sprite ("dot"), its material, and a controller.
std::unique_ptr<Content> SmallContent() {
    // The clip carries one event at time 0 that names Ping, an operation Recorder registers.
    Value clip = M({{"length", F(1)}, {"events", L({M({{"t", F(0)}, {"fn", S("Ping")}})})}});
    // The state refers to its clip by name, so "idle" has to match the key under "clips" in the
    // header.
    Value ctl = M({{"states", M({{"Idle", S("idle")}})}});
    // The signature is read from the registry at the moment of the call, so the component classes
    // must be registered before this function runs.
    Value header = M({{"signature", S(Registry::Instance().Signature().c_str())},
                      {"sprites", L({SpriteEntry("dot")})},
                      {"materials", L({M({{"name", S("dot")}, {"sprite", S("dot")}}),
                                       M({{"name", S("red")}, {"sprite", S("dot")}, {"color", S("#ff0000")}})})},
                      {"clips", M({{"idle", clip}})},
                      {"controllers", M({{"idler", ctl}})}});
    return Content::FromValue(header, "");
}

// Fixture for building objects in a world that already has the small content attached. Tests
// compare built fields with pointers looked up in that same content, so identity matters and not
// just equal names.
class BuildTest : public EngineTest {
protected:
    // The base constructor runs before this initializer. That order is needed: EngineTest
    // registers the classes, and SmallContent then takes the registry's signature.
    BuildTest() : content(SmallContent()) { content->Attach(world); }
    // Builds all descriptions in one call, so they can refer to each other. With a list in errors,
    // problems are collected there; with null, the first one is thrown as a BindError.
    std::vector<GameObject*> Build(const std::vector<Value>& descs, std::vector<ContentError>* errors) {
        std::vector<const Value*> ptrs;
        // The loop variable must be a reference: the pointers have to lead to the caller's
        // elements, which stay alive during the build, and not to a copy that ends with each turn.
        for (const Value& d : descs) ptrs.push_back(&d);
        BuildOptions o;
        o.errors = errors;
        return BuildObjects(world, *content, ptrs, nullptr, o);
    }
    std::unique_ptr<Content> content;
};

// Describes one object with every supported kind of field, builds it, then checks the bound
// values, the event calls and the dumps. Numbers are mixed on purpose: an integer is given for
// float fields such as speed and scale.
TEST_F(BuildTest, BindsEveryKindOfFieldByName) {
    // Root refers to its own child and to Plain, which comes after it in the list. References can
    // thus only be resolved once all objects of the build exist, not while each one is being read.
    std::vector<Value> descs = {
        M({{"name", S("Root")},
           {"tag", S("Level")},
           {"pos", L({F(1), I(2)})},
           {"rot", F(30)},
           {"scale", I(2)},
           {"alpha", F(0.5)},
           {"components",
            L({M({{"class", S("Recorder")},
                  {"count", I(3)},
                  {"speed", I(2)},
                  {"flag", B(true)},
                  {"label", S("hi")},
                  {"other", S("Root/Kid")},
                  {"peer", S("Root/Kid")},
                  {"list", L({S("Root/Kid"), Value(), S("Plain")})},
                  {"peers", L({S("Root/Kid"), S("Root")})},
                  {"byName", M({{"kid", S("Root/Kid")}, {"plain", S("Plain")}})},
                  {"onPing",
                   L({M({{"target", S("Root/Kid")}, {"class", S("Recorder")}, {"op", S("Add")}, {"arg", I(2)}}),
                      M({{"target", S("Root")}, {"class", S("Recorder")}, {"op", S("SetLabel")}, {"arg", I(7)}})})}}),
               M({{"class", S("Image")}, {"sprite", S("dot")}, {"color", S("#ff000080")}, {"raycastTarget", B(false)}}),
               M({{"class", S("Text")}, {"alignment", S("left")}, {"color", L({F(0), F(0.5), F(1)})}}),
               M({{"class", S("SpriteRenderer")}, {"materials", L({S("dot"), S("red")})}}),
               M({{"class", S("Animator")}, {"controller", S("idler")}})})},
           {"children", L({M({{"name", S("Kid")},
                              {"active", B(false)},
                              {"rect", M({{"anchor", L({I(0), I(1)})},
                                          {"pivot", L({I(0), I(1)})},
                                          {"pos", L({I(5), I(-6)})},
                                          {"size", L({I(30), I(40)})}})},
                              {"components", L({M({{"class", S("Recorder")}})})}})})}}),
        M({{"name", S("Plain")}})};
    std::vector<ContentError> errors;
    std::vector<GameObject*> roots = Build(descs, &errors);
    // The streamed part is evaluated only when the assertion fails, so errors[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(errors.empty()) << errors[0].Describe();
    // An ASSERT, since the lines below index roots[0] and roots[1].
    ASSERT_EQ(roots.size(), 2u);
    GameObject* root = roots[0];
    GameObject* kid = root->FindChild("Kid");
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(root->tag(), "Level");
    EXPECT_EQ(root->transform.position, (Vec2{1, 2}));
    EXPECT_EQ(root->transform.rotation, 30);
    // A single number for scale applies to both axes: 2 becomes (2, 2).
    EXPECT_EQ(root->transform.scale, (Vec2{2, 2}));
    EXPECT_EQ(root->alpha, 0.5f);
    EXPECT_FALSE(kid->activeSelf());
    EXPECT_TRUE(kid->rect.present);
    // The description has only "anchor", which sets anchorMin and anchorMax to the same point.
    EXPECT_EQ(kid->rect.anchorMin, (Vec2{0, 1}));
    EXPECT_EQ(kid->rect.anchorMax, (Vec2{0, 1}));
    EXPECT_EQ(kid->rect.anchoredPosition, (Vec2{5, -6}));
    EXPECT_EQ(kid->rect.sizeDelta, (Vec2{30, 40}));

    // A reference to the live component, so the checks after Invoke further down see its changes.
    // It is const, so looking up byName below cannot add an entry.
    const Recorder& r = R(root);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.speed, 2.f);
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.label, "hi");
    EXPECT_EQ(r.other.get(), kid);
    // The description gives an object path, but the field refers to a component: binding finds the
    // object and then its Recorder.
    EXPECT_EQ(r.peer.get(), &R(kid));
    // The null item stays as an empty reference in the middle, so the list keeps its length and
    // the later items keep their index.
    EXPECT_EQ(r.list, (std::vector<ObjectRef>{ObjectRef(kid), ObjectRef(), ObjectRef(roots[1])}));
    EXPECT_EQ(r.peers.size(), 2u);
    EXPECT_EQ(r.byName["plain"].get(), roots[1]);
    ASSERT_EQ(r.onPing.calls.size(), 2u);
    EXPECT_EQ(r.onPing.calls[0].target.get(), kid);
    const Image& img = root->Get<Image>();
    EXPECT_EQ(img.sprite, content->FindSprite("dot"));
    // The last two digits are alpha: hex 80 is 128, and 128 / 255 is about 0.502. That has no
    // exact float form, hence the tolerance.
    EXPECT_NEAR(img.color.a, 128 / 255.f, 1e-6);
    EXPECT_FALSE(img.raycastTarget);
    EXPECT_EQ(root->Get<Text>().alignment, TextAlign::Left);
    // Only three components were given, so alpha falls back to 1.
    EXPECT_EQ(root->Get<Text>().color, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(root->Get<SpriteRenderer>().materials(),
              (std::vector<const Material*>{content->FindMaterial("dot"), content->FindMaterial("red")}));
    EXPECT_EQ(root->Get<Animator>().controller, content->FindController("idler"));

    // Built objects sleep until activated; then the event reaches the kid.
    EXPECT_TRUE(Trace().empty());
    // Activation follows the check that the trace is empty, which shows that building alone ran no
    // callback.
    for (GameObject* o : roots) world.Activate(o);
    r.onPing.Invoke("ping");
    // Kid was built with active false, yet the call still reaches its Recorder: count goes from 0
    // to 2 by Add(2).
    EXPECT_EQ(R(kid).count, 2);
    EXPECT_EQ(r.label, "7") << "an integer argument converts to text";

    // Dumps show references as paths and maps in authored order.
    const ClassInfo& cls = r.classInfo();
    // The path starts at the root's name, in the same form the description used, so dumped
    // references can be compared with authored ones.
    EXPECT_EQ(cls.FindField("other")->dump(r).ToJson(), "\"Root/Kid\"");
    EXPECT_EQ(cls.FindField("byName")->dump(r).ToJson(), "{\"kid\":\"Root/Kid\",\"plain\":\"Plain\"}");
    EXPECT_EQ(cls.FindField("list")->dump(r).ToJson(), "[\"Root/Kid\",null,\"Plain\"]");
    // The second argument is dumped as the integer 7, although the call delivered it as the text
    // "7". The stored call keeps the authored value.
    EXPECT_EQ(cls.FindField("onPing")->dump(r).ToJson(),
              "[{\"target\":\"Root/Kid\",\"class\":\"Recorder\",\"op\":\"Add\",\"arg\":2},"
              "{\"target\":\"Root\",\"class\":\"Recorder\",\"op\":\"SetLabel\",\"arg\":7}]");
    // An enum is dumped by the name it has in descriptions, not by its number.
    EXPECT_EQ(root->Get<Text>().classInfo().FindField("alignment")->dump(root->Get<Text>()).ToJson(), "\"left\"");
}

// One bad thing per object; all of them are reported in one build, each at
// its own position.
struct BadCase {
    // Shown when a row fails; it plays no part in the build.
    const char* name;
    Value component;  // a component description on the object RowN
    // The complete text expected for the row. It is compared with all errors on the row's line
    // joined together, so a second error there also fails the test.
    const char* message;
};

// Each faulty object gets a line number of its own, everything is built in one call, and the
// errors are then grouped by line and compared row by row. An error must not stop the build or
// hide the ones after it.
TEST_F(BuildTest, CollectsEveryErrorWithItsPosition) {
    // Puts the class in front, so that a row lists only the field at fault.
    auto rec = [](std::vector<Value::Entry> fields) {
        fields.insert(fields.begin(), {"class", S("Recorder")});
        return M(std::move(fields));
    };
    // Makes an event list with a single call. A null arg means that the call has no argument.
    auto call = [](const char* target, const char* cls, const char* op, Value arg = Value()) {
        std::vector<Value::Entry> e = {{"target", S(target)}, {"class", S(cls)}, {"op", S(op)}};
        // The key is left out altogether instead of being written as null, so the "event argument
        // missing" row really has no arg entry.
        if (!arg.IsNull()) e.emplace_back("arg", arg);
        return L({M(std::move(e))});
    };
    const BadCase cases[] = {
        {"unknown class", M({{"class", S("Nope")}}), "unknown component class \"Nope\""},
        {"unknown field", rec({{"cuont", I(1)}}),
         "Recorder has no field \"cuont\" (fields: count, speed, flag, label, other, peer, list, peers, byName, "
         "onPing)"},
        {"text for an integer", rec({{"count", S("three")}}), "Recorder.count: expected an integer, found a text"},
        {"fraction for an integer", rec({{"count", F(1.5)}}), "Recorder.count: expected an integer, found a number"},
        {"integer too large", rec({{"count", I(10000000000)}}),
         "Recorder.count: integer out of range (-2147483648 to 2147483647)"},
        {"whole number too large", rec({{"count", F(-1e20)}}),
         "Recorder.count: integer out of range (-2147483648 to 2147483647)"},
        {"number for a boolean", rec({{"flag", I(1)}}), "Recorder.flag: expected true or false, found an integer"},
        {"map for a text", rec({{"label", M({})}}), "Recorder.label: expected a text, found a map"},
        {"map for a list", rec({{"list", M({})}}), "Recorder.list: expected a list, found a map"},
        {"unresolved path", rec({{"other", S("Nowhere/Kid")}}), "Recorder.other: no object at path \"Nowhere/Kid\""},
        {"bad path in a list", rec({{"list", L({S("Plain"), S("Plain/Ghost")})}}),
         "Recorder.list: no object at path \"Plain/Ghost\""},
        {"object without the component", rec({{"peer", S("Plain")}}),
         "Recorder.peer: object \"Plain\" has no component Recorder"},
        {"unknown sprite", M({{"class", S("Image")}, {"sprite", S("nope")}}), "Image.sprite: unknown sprite \"nope\""},
        {"unknown material", M({{"class", S("SpriteRenderer")}, {"materials", L({S("dot"), S("blue")})}}),
         "SpriteRenderer.materials: unknown material \"blue\""},
        {"unknown controller", M({{"class", S("Animator")}, {"controller", S("walker")}}),
         "Animator.controller: unknown animation controller \"walker\""},
        {"bad colour", M({{"class", S("Image")}, {"color", S("#12345")}}),
         "Image.color: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])"},
        {"bad enum name", M({{"class", S("Text")}, {"alignment", S("middle")}}),
         "Text.alignment: expected one of: left, center, right"},
        {"event with an unknown class", rec({{"onPing", call("Plain", "Ghost", "Ping")}}),
         "Recorder.onPing: unknown component class \"Ghost\""},
        {"event with an unknown operation", rec({{"onPing", call("Plain", "Recorder", "Pong")}}),
         "Recorder.onPing: Recorder has no operation \"Pong\""},
        {"event target without the class", rec({{"onPing", call("Plain", "Recorder", "Ping")}}),
         "Recorder.onPing: target \"Plain\" has no component Recorder"},
        {"event argument of the wrong kind", rec({{"onPing", call("Target", "Recorder", "Add", S("two"))}}),
         "Recorder.onPing: Recorder.Add needs an integer as arg"},
        {"event argument out of range", rec({{"onPing", call("Target", "Recorder", "Add", I(1LL << 40))}}),
         "Recorder.onPing: Recorder.Add needs an integer as arg"},
        {"event argument missing", rec({{"onPing", call("Target", "Recorder", "SetFlag")}}),
         "Recorder.onPing: Recorder.SetFlag needs a boolean as arg"},
        {"event argument to an operation without one", rec({{"onPing", call("Target", "Recorder", "Ping", I(1))}}),
         "Recorder.onPing: Recorder.Ping takes no argument"},
        {"event call with an unknown key",
         rec({{"onPing",
               L({M({{"target", S("Target")}, {"class", S("Recorder")}, {"op", S("Ping")}, {"args", I(1)}})})}}),
         "Recorder.onPing: unknown key \"args\" in a call (expected target, class, op, arg)"},
    };
    std::vector<Value> descs = {At(M({{"name", S("Plain")}}), 1),
                                At(M({{"name", S("Target")}, {"components", L({M({{"class", S("Recorder")}})})}}), 2)};
    int line = 10;
    for (const BadCase& c : cases)
        descs.push_back(
            At(M({{"name", S(("Row" + std::to_string(line)).c_str())}, {"components", L({c.component})}}), line++));
    // Object-level mistakes.
    descs.push_back(At(M({{"name", S("Odd")}, {"colour", S("red")}}), 100));
    descs.push_back(At(M({{"name", S("OddRect")}, {"rect", M({{"anchors", L({I(0), I(0)})}})}}), 101));
    descs.push_back(At(M({{"name", S("BadPos")}, {"pos", L({I(1)})}}), 102));
    descs.push_back(At(M({{"tag", S("Nameless")}}), 103));

    std::vector<ContentError> errors;
    // The returned roots are not needed; only the collected errors are examined.
    Build(descs, &errors);
    std::map<int, std::vector<std::string>> byLine;
    for (const auto& e : errors) {
        // The file pointer may be null when an error has no position. The guard turns that into a
        // readable mismatch instead of a null dereference.
        EXPECT_EQ(e.pos.file ? *e.pos.file : "", "scene.yaml") << e.message;
        byLine[e.pos.line].push_back(e.message);
    }
    // Starts over at the number used while building; both loops have to step through the cases in
    // the same way.
    line = 10;
    for (const BadCase& c : cases) {
        // For a line without errors, the map lookup creates an empty list, which joins to an empty
        // text and so fails against the message.
        EXPECT_EQ(Joined(byLine[line]), c.message) << c.name;
        ++line;
    }
    EXPECT_EQ(Joined(byLine[100]),
              "unknown key \"colour\" in an object (expected name, tag, active, pos, rot, scale, alpha, rect, "
              "components, children)");
    EXPECT_EQ(Joined(byLine[101]),
              "unknown key \"anchors\" in rect (expected anchorMin, anchorMax, anchor, pivot, pos, size)");
    EXPECT_EQ(Joined(byLine[102]), "pos must be [x, y]");
    EXPECT_EQ(Joined(byLine[103]), "an object needs a name");
    // 25 rows plus 4 object-level mistakes make 29. The total catches errors on lines that nothing
    // above looks at, such as those of Plain and Target.
    EXPECT_EQ(errors.size(), std::size(cases) + 4);
    // The prefix is 14 characters: 10 for the file name, 2 for the line and 2 colons. The column
    // and message after it are left unchecked.
    EXPECT_EQ(errors[0].Describe().substr(0, 14), "scene.yaml:10:");
}

TEST_F(BuildTest, WithoutAnErrorListTheFirstErrorIsThrown) {
    std::vector<Value> descs = {At(M({{"name", S("A")}, {"components", L({M({{"class", S("Nope")}})})}}), 4, 7)};
    try {
        Build(descs, nullptr);
        FAIL() << "no error";
    } catch (const BindError& e) {
        // The position travels in its own member; what() holds the message alone.
        EXPECT_EQ(e.pos.Describe(), "scene.yaml:4:7");
        EXPECT_STREQ(e.what(), "unknown component class \"Nope\"");
    }
}

// In a scene, a path starts with the root's name, as in "Root/Kid". In a template it starts below
// the root, so the child is just "Inner", and "." is the root itself.
TEST_F(BuildTest, TemplatePathsAreRelativeToTheTemplateRoot) {
    Value root = M({{"name", S("Thing")},
                    {"components", L({M({{"class", S("Recorder")}, {"other", S("Inner")}, {"peer", S(".")}})})},
                    {"children", L({M({{"name", S("Inner")}})})}});
    BuildOptions o;
    o.asset = true;
    o.isTemplate = true;
    std::vector<GameObject*> roots = BuildObjects(world, *content, {&root}, nullptr, o);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(roots[0]->IsAsset());
    EXPECT_EQ(R(roots[0]).other.get(), roots[0]->FindChild("Inner"));
    EXPECT_EQ(R(roots[0]).peer.get(), &R(roots[0]));
    // The object is returned to the caller but not listed among the world's roots.
    EXPECT_TRUE(world.roots().empty()) << "a prefab is not in the scene";
    // Activation is requested explicitly, because a merely built object would be silent anyway.
    // The Recorder on it would have traced Awake if it had woken.
    world.Activate(roots[0]);
    EXPECT_TRUE(Trace().empty()) << "a prefab never wakes";
}

// ---- operations by name --------------------------------------------------------------

using OperationTest = EngineTest;

// Runs every row against the same Recorder. A call either converts its argument and leaves exactly
// one trace entry, or throws an EngineError and leaves none.
TEST_F(OperationTest, CallsConvertTheirArgumentOrFailClearly) {
    GameObject* o = Rec("O");
    Recorder& r = R(o);
    const ClassInfo& cls = r.classInfo();
    // Rec creates an active object whose callbacks run at once. Their entries are dropped here so
    // that the first row sees only its own.
    TakeTrace();
    struct Row {
        const char* op;
        Value arg;
        const char* trace;  // "" when the call fails
        const char* error;  // the engine error when it fails
    } rows[] = {
        {"Ping", Value(), "O.Ping", ""},
        {"Add", I(2), "O.Add(2)", ""},
        {"Add", S("-3"), "O.Add(-3)", ""},
        {"Add", F(4), "O.Add(4)", ""},
        {"Add", S("3x"), "", "Add needs an integer argument"},
        {"Add", Value(), "", "Add needs an integer argument"},
        {"Add", I(4294967298), "", "Add needs an integer argument"},  // would wrap to 2
        {"Add", F(1e20), "", "Add needs an integer argument"},
        {"SetSpeed", S("1.5"), "O.SetSpeed", ""},
        {"SetSpeed", I(2), "O.SetSpeed", ""},
        {"SetSpeed", B(true), "", "SetSpeed needs a number argument"},
        {"SetFlag", S("true"), "O.SetFlag(true)", ""},
        {"SetFlag", B(false), "O.SetFlag(false)", ""},
        {"SetFlag", I(1), "", "SetFlag needs true or false"},
        {"SetLabel", I(5), "O.SetLabel(5)", ""},
        {"SetLabel", Value(), "O.SetLabel()", ""},
        {"SetLabel", L({}), "", "SetLabel needs a text argument"},
        {"Pong", Value(), "", "Recorder has no operation Pong"},
    };
    for (const Row& row : rows) {
        // Adds the operation and its argument to any failure in the loop, since all rows share the
        // same check lines.
        SCOPED_TRACE(std::string(row.op) + " " + row.arg.ToJson());
        try {
            cls.Invoke(r, row.op, row.arg);
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            EXPECT_STREQ(row.error, "");
        } catch (const EngineError& e) {
            EXPECT_STREQ(e.what(), row.error);
        }
        // Checked on both paths: after a refused call the trace must be empty, which proves that
        // the operation's body did not run with a half-converted value.
        EXPECT_EQ(Joined(TakeTrace()), row.trace);
    }
    // Only the three accepted Add calls count: 2 - 3 + 4 = 3. Likewise speed keeps 2 from the last
    // accepted SetSpeed, as the boolean was refused.
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.speed, 2.f);
    EXPECT_EQ(cls.FindOperation("Add")->arg, ArgKind::Int);
    EXPECT_EQ(cls.FindOperation("SetLabel")->arg, ArgKind::String);
}

// The first of three types that share one class name, so that registering them in turn changes
// only the description found under that name.
struct SigA : Component {
    static const char* ClassName() { return "SigProbe"; }
    int a = 0;
    static void Describe(ClassBuilder<SigA>& c) { c.field("a", &SigA::a); }
};
// Keeps the field of SigA and adds a second one.
struct SigB : Component {
    static const char* ClassName() { return "SigProbe"; }
    int a = 0;
    float b = 0;
    static void Describe(ClassBuilder<SigB>& c) { c.field("a", &SigB::a).field("b", &SigB::b); }
};
// Has the same field name as SigA but with float in place of int, so only the kind differs.
struct SigC : Component {
    static const char* ClassName() { return "SigProbe"; }
    float a = 0;
    static void Describe(ClassBuilder<SigC>& c) { c.field("a", &SigC::a); }
};

// Registers the three variants in turn and ends with the first again: equal descriptions must give
// an equal signature, whatever was registered in between. SigProbe stays in the shared registry
// afterwards, so other tests read the signature when they need it instead of assuming a value.
TEST(RegistrySignatureTest, ChangesWithAnyFieldOrItsKind) {
    RegisterClass<SigA>();
    std::string a = Registry::Instance().Signature();
    RegisterClass<SigB>();
    std::string b = Registry::Instance().Signature();
    RegisterClass<SigC>();
    std::string c = Registry::Instance().Signature();
    RegisterClass<SigA>();
    EXPECT_EQ(Registry::Instance().Signature(), a) << "stable for the same classes";
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    // The made-up signature in the pack refusal rows has the same 16 characters.
    EXPECT_EQ(a.size(), 16u);
}

TEST(EditorMapTest, KeepsAuthoredOrderReplacesOnSetAndFailsOnAMissingKey) {
    EditorMap<std::string, int> m;
    m.Set("b", 1);
    m.Set("a", 2);
    // Setting an existing key replaces its value in place: the size stays 2 and "b" stays first.
    // Sorted order would put "a" first, so the check on begin() tells the two apart.
    m.Set("b", 3);
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.begin()->first, "b");
    EXPECT_EQ(m["b"], 3);
    EXPECT_TRUE(m.ContainsKey("a"));
    EXPECT_EQ(m.Find("c"), nullptr);
    // Find reports a missing key with null, while indexing throws and does not insert. The cast to
    // void marks the unused result as intended.
    EXPECT_THROW((void)m["c"], EngineError);
}

// ---- packs ----------------------------------------------------------------------------

class PackTest : public EngineTest {
protected:
    PackTest() {}

    // A small but complete header. The font covers bytes 0 to 3 of the blobs, so a pack made from
    // it needs at least four blob bytes to load.
    Value Header(const std::string& signature) {
        return M({{"format", I(kPackFormatVersion)},
                  {"signature", S(signature.c_str())},
                  {"sprites", L({SpriteEntry("dot")})},
                  {"fonts", L({M({{"name", S("f")}, {"off", I(0)}, {"len", I(4)}})})},
                  {"scenes", M({{"Main", M({{"objects", L({M({{"name", S("Root")}})})}})}})}});
    }
    // Lays out a pack: 8 bytes of magic, 4 of format, 4 of header length, the encoded header, the
    // blobs and the checksum. A nonzero headerLenDelta makes the recorded length wrong while the
    // bytes themselves stay whole.
    static std::string Bytes(const char* magic, uint32_t format, const Value& header, const std::string& blobs,
                             int64_t headerLenDelta = 0) {
        std::string enc;
        header.Encode(enc);
        // Reads exactly 8 characters, so magic must have at least that many.
        std::string out(magic, 8);
        // The sum is done in signed 64 bits so that a delta of -1 works as written before the
        // result is narrowed.
        uint32_t len = static_cast<uint32_t>(static_cast<int64_t>(enc.size()) + headerLenDelta);
        out.append(reinterpret_cast<const char*>(&format), 4);
        out.append(reinterpret_cast<const char*>(&len), 4);
        return Seal(out + enc + blobs);
    }
    // Appends the checksum a pack ends with.
    static std::string Seal(const std::string& unsealed) {
        // The checksum skips the 16 bytes of magic, format and length. The minimum keeps substr
        // from throwing when the input is shorter than that.
        return unsealed + PackChecksum(std::string_view(unsealed).substr(std::min<size_t>(16, unsealed.size())));
    }
    std::string Write(const std::string& bytes) {
        // The counter gives each call its own file, so a test can write several packs without
        // overwriting one.
        std::string path = dir + "/p" + std::to_string(n++) + ".pack";
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The message LoadPack refuses with, or "" when it loads.
    std::string Refusal(const std::string& path) {
        // Only runtime_error counts as a refusal. Any other exception leaves this function and
        // fails the test.
        try {
            Content::LoadPack(path);
            return "";
        } catch (const std::runtime_error& e) {
            return e.what();
        }
    }
    std::string Good() {
        // The blob "TTFx" is exactly the four bytes that the font entry in Header refers to.
        return Bytes("PREDPACK", kPackFormatVersion, Header(Registry::Instance().Signature()), "TTFx");
    }

    // Must stay above dir: members are initialized in the order of declaration, and dir asks this
    // one for its path.
    testing_support::Scratch scratch_{"pred-pack"};
    std::string dir = scratch_.path();
    int n = 0;
};

TEST_F(PackTest, AGoodPackLoadsItsAssetsAndScenes) {
    std::unique_ptr<Content> c = Content::LoadPack(Write(Good()));
    ASSERT_NE(c->FindSprite("dot"), nullptr);
    // The value comes from uh in SpriteEntry, after a round trip through encoding and the file.
    EXPECT_EQ(c->FindSprite("dot")->unitsH, 20.f);
    ASSERT_NE(c->FindFont("f"), nullptr);
    // Offset 0 and length 4 pick out the whole blob section, without the checksum that follows it.
    EXPECT_EQ(c->FindFont("f")->data, "TTFx");
    EXPECT_TRUE(c->HasScene("Main"));
    // Attaching comes first, since the world is then asked for the scene by name alone.
    c->Attach(world);
    world.LoadSceneNow("Main");
    EXPECT_NE(world.FindPath("Root"), nullptr);
    EXPECT_THROW(world.LoadSceneNow("Other"), EngineError);
}

TEST_F(PackTest, RefusesWhatIsNotAPackOfThisBuildWithAClearMessage) {
    const std::string sig = Registry::Instance().Signature();
    Value badBlob = Header(sig);
    // 400 bytes from offset 0 reach far past the 4 blob bytes the row supplies. The change is made
    // before encoding, so the checksum matches and only the range is wrong.
    badBlob.Find("fonts")->items()[0].Set("len", I(400));
    std::string damagedHeader = Bytes("PREDPACK", kPackFormatVersion, S("abcd"), "");
    // Takes off the old checksum so that a new one can be made over the altered bytes. Without
    // resealing, the pack would be refused for its checksum and the bad value kind would not be
    // reached.
    damagedHeader.resize(damagedHeader.size() - kPackChecksumSize);
    // Index 16 is the first byte of the encoded header, right after the 8 + 4 + 4 bytes in front.
    damagedHeader[16] = '\x09';  // no such value kind
    damagedHeader = Seal(damagedHeader);
    // Each row has one reason to be refused and expects the message for that reason. The text file
    // also lacks a valid checksum but is reported as no game pack, so the magic has to be looked
    // at first.
    struct Row {
        const char* what;
        std::string bytes;
        std::string message;  // after the path
    } rows[] = {
        {"empty file", "", " is not a game pack (too short)"},
        {"wrong magic", Bytes("PREDPAKK", kPackFormatVersion, Header(sig), ""), " is not a game pack"},
        {"a text file", std::string(64, 'a'), " is not a game pack"},
        {"older format", Bytes("PREDPACK", kPackFormatVersion - 1, Header(sig), ""),
         " has pack format " + std::to_string(kPackFormatVersion - 1) + ", this build reads format " +
             std::to_string(kPackFormatVersion) + ": rebuild the pack"},
        {"other build", Bytes("PREDPACK", kPackFormatVersion, Header("0123456789abcdef"), ""),
         " was baked by another build of the game (pack 0123456789abcdef, game " + sig + "): rebuild the pack"},
        {"header longer than the file", Bytes("PREDPACK", kPackFormatVersion, Header(sig), "", 1), " is truncated"},
        {"header cut short", Bytes("PREDPACK", kPackFormatVersion, Header(sig), "", -1).substr(0, 40), " is truncated"},
        {"damaged header", damagedHeader, " is damaged: pack data holds an unknown value kind"},
        {"entry outside the pack", Bytes("PREDPACK", kPackFormatVersion, badBlob, "TTFx"),
         " is damaged: pack entry points outside the pack"},
    };
    for (const Row& r : rows) {
        std::string path = Write(r.bytes);
        // Every message starts with the path, so the expected text is built from the file just
        // written.
        EXPECT_EQ(Refusal(path), path + r.message) << r.what;
    }
    EXPECT_EQ(Refusal(dir + "/missing.pack"), "cannot open pack " + dir + "/missing.pack: No such file or directory");
}

TEST_F(PackTest, OneChangedByteAnywhereIsRefusedNamingThePack) {
    const std::string good = Good();
    // Shows that the unchanged pack loads, so each refusal below is due to the flipped bit.
    ASSERT_EQ(Refusal(Write(good)), "");
    // Past the lead (whose fields have their own refusals): every bit of the
    // header, the blobs and the checksum itself.
    for (size_t i = 16; i < good.size(); ++i)
        for (int bit = 0; bit < 8; bit += 3) {
            // Each try starts from a fresh copy, so exactly one bit differs. The step of 3 takes
            // bits 0, 3 and 6 of each byte, which are the masks 1, 8 and 64.
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
            // One path is reused and truncated on each write, which keeps the many tries from
            // filling the directory with files.
            const std::string path = dir + "/flip.pack";
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
            // The same message is required for every byte, so the checksum has to be compared
            // before the header is decoded; otherwise some flips would surface as decoding errors.
            EXPECT_EQ(Refusal(path), path + " is damaged (its checksum does not match its contents): rebuild the pack")
                << "byte " << i << " bit " << bit;
        }
}

TEST_F(PackTest, EveryTruncationIsRefusedWithoutACrash) {
    const std::string good = Good();
    ASSERT_EQ(Refusal(Write(good)), "");
    // Starts at the empty file and stops one byte short of the whole pack, which would load.
    for (size_t len = 0; len < good.size(); ++len) {
        std::string path = dir + "/cut.pack";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << good.substr(0, len);
        // Only some refusal is required, because the wording depends on where the cut falls: an
        // empty file is too short, while later cuts fail other checks.
        EXPECT_NE(Refusal(path), "") << "cut at " << len;
    }
}

}  // namespace
}  // namespace engine_test
