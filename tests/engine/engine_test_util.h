#pragma once
// Shared pieces of the engine tests: a world with the engine's classes and a
// recording test component, a trace of callbacks, hooks that let a test run
// code inside a given callback, and log helpers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace engine_test {

using namespace platform;

// Every callback a Recorder sees, as "Object.Callback" (or "Object.Op(arg)").
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// Code run inside a callback: key "Object.Callback", e.g. "A.Awake".
inline std::map<std::string, std::function<void()>>& Hooks() {
    static std::map<std::string, std::function<void()>> h;
    return h;
}

// A test component with a field of every kind instantiation must copy, and
// operations of every argument kind. It records its callbacks in Trace().
class Recorder : public Component {
public:
    PRED_COMPONENT(Recorder)
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    ObjectRef other;
    Ref<Recorder> peer;
    std::vector<ObjectRef> list;
    std::vector<Ref<Recorder>> peers;
    EditorMap<std::string, ObjectRef> byName;
    Event onPing;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnTriggerEnter(Collider& c) override { Note("Enter(" + c.gameObject().name() + ")"); }

    void Ping() { Note("Ping"); }
    void Add(int n) {
        count += n;
        Note("Add(" + std::to_string(n) + ")");
    }
    void SetSpeed(float s) {
        speed = s;
        Note("SetSpeed");
    }
    void SetFlag(bool b) {
        flag = b;
        Note(b ? "SetFlag(true)" : "SetFlag(false)");
    }
    void SetLabel(std::string s) {
        label = s;
        Note("SetLabel(" + s + ")");
    }

    static void Describe(ClassBuilder<Recorder>& c) {
        c.field("count", &Recorder::count)
            .field("speed", &Recorder::speed)
            .field("flag", &Recorder::flag)
            .field("label", &Recorder::label)
            .field("other", &Recorder::other)
            .field("peer", &Recorder::peer)
            .field("list", &Recorder::list)
            .field("peers", &Recorder::peers)
            .field("byName", &Recorder::byName)
            .field("onPing", &Recorder::onPing)
            .operation("Ping", &Recorder::Ping)
            .operation("Add", &Recorder::Add)
            .operation("SetSpeed", &Recorder::SetSpeed)
            .operation("SetFlag", &Recorder::SetFlag)
            .operation("SetLabel", &Recorder::SetLabel);
    }

private:
    void Note(const std::string& what) {
        std::string key = gameObject().name() + "." + what;
        Trace().push_back(key);
        auto it = Hooks().find(key);
        if (it != Hooks().end()) {
            auto fn = it->second;  // the hook may replace itself
            fn();
        }
    }
};

inline std::vector<std::string> ErrorLines() {
    std::vector<std::string> out;
    for (const auto& l : Log::History())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

inline std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

// A world with the engine classes and Recorder registered, a clean trace,
// no hooks and an empty log.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        RegisterEngineClasses();
        RegisterClass<Recorder>();
        Log::SetEcho(false);
        Log::ClearHistory();
        Trace().clear();
        Hooks().clear();
        world.MakeCurrent();
    }
    ~EngineTest() override { Hooks().clear(); }

    // An active object with a Recorder (callbacks run at once).
    GameObject* Rec(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->AddComponent<Recorder>();
        return o;
    }
    // An object built the way content is: no callbacks until Activate.
    GameObject* Built(const std::string& name, GameObject* parent, bool active, bool recorder = true) {
        GameObject* o = world.NewObjectRaw(name, parent, false);
        o->InitActiveSelf(active);
        if (recorder) world.AddComponentRaw(*o, Registry::Instance().Get("Recorder"));
        return o;
    }
    static Recorder& R(GameObject* o) { return o->Get<Recorder>(); }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // Trace entries since the last call.
    std::vector<std::string> TakeTrace() {
        std::vector<std::string> t;
        t.swap(Trace());
        return t;
    }

    World world;
};

}  // namespace engine_test
