#pragma once
// Plays the flow fixture (or the real game) through the headless driver and
// reads what the flow tests look at: screens, saved values, service calls,
// music and effects.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameDriver.h"

namespace flow_test {

using platform::Value;
using testing_support::GameDriver;
using testing_support::TempDir;

inline std::vector<std::string> FixtureArgs(const std::string& scene = "FlowFixture",
                                            std::vector<std::string> extra = {}) {
    // The extra arguments go last, after the pack, the scene and --strict.
    std::vector<std::string> a = {"--pack", PRED_FLOW_FIXTURE_PACK, "--scene", scene, "--strict"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// One run of the fixture game with its own data folder.
class FlowGame {
public:
    explicit FlowGame(const std::string& scene = "FlowFixture", std::vector<std::string> extra = {})
        : driver_(dir_.path(), FixtureArgs(scene, std::move(extra))) {}
    // The real game and its real content.
    struct Real {};
    // The empty Real tag selects this constructor. It passes no pack or scene, just the extra
    // arguments followed by --strict.
    explicit FlowGame(Real, std::vector<std::string> extra = {}) : driver_(dir_.path(), Strict(std::move(extra))) {}

    // Hands back the reply unchecked, for tests that want to look at a refused command themselves.
    Value Send(const std::string& line) { return driver_.Send(line); }
    // A command that must succeed.
    Value Do(const std::string& line) {
        Value v = driver_.Send(line);
        // A reply without an "ok" entry counts as a failure too. EXPECT records the failure and
        // lets the test run on, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(v.Find("ok") && v.Find("ok")->AsBool()) << line << " -> " << v.ToJson();
        return v;
    }
    Value Call(const std::string& op) { return Do("call " + op); }
    Value Tap(const std::string& name) { return Do("tap " + name); }
    Value Frames(int n) { return Do("frames " + std::to_string(n)); }
    // std::to_string writes six decimals, so 1.1 is sent as "wait 1.100000".
    Value Wait(double s) { return Do("wait " + std::to_string(s)); }
    Value Dump() { return Do("dump"); }
    const std::string& dataDir() const { return dir_.path(); }

private:
    static std::vector<std::string> Strict(std::vector<std::string> extra) {
        extra.push_back("--strict");
        return extra;
    }
    // Must stay declared before driver_. Members are built in this order, and the driver's
    // constructor is given this folder's path; on destruction the driver goes first.
    TempDir dir_;
    GameDriver driver_;
};

inline bool Active(const Value& dump, const std::string& path) {
    if (const Value* a = dump.Find("active"))
        for (const auto& p : a->items())
            if (p.AsString() == path) return true;
    return false;
}

// How many active objects have exactly this path.
inline int CountActive(const Value& dump, const std::string& path) {
    int n = 0;
    // The comparison binds tighter than +=, so a match adds 1. Objects may share a path: two
    // sounds playing together give two "TempAudio" entries and the result 2.
    if (const Value* a = dump.Find("active"))
        for (const auto& p : a->items()) n += p.AsString() == path;
    return n;
}

inline bool HasPref(const Value& dump, const std::string& key) { return testing_support::Pref(dump, key) != nullptr; }
inline int IntPref(const Value& dump, const std::string& key) { return testing_support::PrefInt(dump, key); }
inline std::string TextPref(const Value& dump, const std::string& key) {
    const Value* v = testing_support::Pref(dump, key);
    // A missing key and a value that is not a string both read as "<absent>".
    return v && v->IsString() ? v->AsString() : "<absent>";
}
inline size_t PrefCount(const Value& dump) {
    const Value* p = dump.Find("prefs");
    return p ? p->size() : 0;
}

inline std::string Level(const Value& dump) {
    const Value* l = dump.Find("level");
    return l && l->IsString() ? l->AsString() : "<none>";
}

// Service calls of the dump as "service call args…" (args as JSON).
inline std::vector<std::string> Calls(const Value& dump) {
    std::vector<std::string> out;
    if (const Value* ev = dump.Find("events"))
        for (const auto& e : ev->items()) {
            // An event must carry both "service" and "call", because the lookups are dereferenced
            // directly.
            std::string s = e.Find("service")->AsString() + " " + e.Find("call")->AsString();
            // Empty arguments add nothing, so a call without any reads "game-analytics
            // Initialize", with no trailing space or "[]".
            if (const Value* a = e.Find("args"); a && a->size()) {
                s += ' ';
                s += a->ToJson();
            }
            out.push_back(s);
        }
    return out;
}
inline std::vector<std::string> CallsOf(const Value& dump, const std::string& service) {
    std::vector<std::string> out;
    // The space is part of the prefix compared, so a service whose name merely begins with the one
    // asked for does not match.
    for (const auto& c : Calls(dump))
        if (c.compare(0, service.size() + 1, service + " ") == 0) out.push_back(c);
    return out;
}

struct Music {
    std::string clip;
    bool playing = false;
    // -1 marks a dump without a music entry and keeps it apart from 0, the volume of switched-off
    // music.
    double volume = -1;
};
inline Music MusicOf(const Value& dump) {
    Music m;
    if (const Value* a = dump.Find("audio"))
        if (const Value* mu = a->Find("music"); mu && mu->IsMap()) {
            // The clip may be absent and then stays empty, but a music map must hold "playing" and
            // "volume".
            if (const Value* c = mu->Find("clip"); c && c->IsString()) m.clip = c->AsString();
            m.playing = mu->Find("playing")->AsBool();
            m.volume = mu->Find("volume")->AsFloat();
        }
    return m;
}

// Effects on temporary sound objects: clip names, "+loop" for looping ones.
inline std::vector<std::string> Effects(const Value& dump) {
    std::vector<std::string> out;
    if (const Value* a = dump.Find("audio"))
        if (const Value* fx = a->Find("effects"))
            for (const auto& e : fx->items())
                out.push_back(e.Find("clip")->AsString() + (e.Find("loop")->AsBool() ? "+loop" : ""));
    return out;
}

inline std::vector<std::string> LogLines(const Value& dump, const std::string& level = "") {
    std::vector<std::string> out;
    if (const Value* l = dump.Find("log"))
        for (const auto& e : l->items())
            if (level.empty() || e.Find("level")->AsString() == level) out.push_back(e.Find("text")->AsString());
    return out;
}

// Clip lengths of the generated audio pack, by name.
inline double ClipLength(const std::string& name) {
    std::ifstream in(std::string(PRED_AUDIO_DIR) + "/audio_manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string n, file;
        double length = 0;
        // A manifest line is a name, a file and a length in seconds, split at white space. Lines
        // that do not parse this way are skipped, and the first match wins.
        if (ls >> n >> file >> length && n == name) return length;
    }
    // Records a failure without ending the test, so the caller goes on with a length of 0.
    ADD_FAILURE() << "no clip " << name << " in the audio manifest";
    return 0;
}

}  // namespace flow_test
