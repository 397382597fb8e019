/*
 * Turns a dump, held as a platform::Value tree, into booleans, numbers and strings that a test can
 * compare, without changing it. A missing section reads as empty, so a check that something is
 * absent also passes on a dump that lacks the whole section. Objects are matched either by the
 * tail of their path (IsActive, and ExpectShown through it) or by the exact path (Active,
 * CountActive). Service calls come in two text forms: HasEvent searches the form of Events,
 * CallsOf filters the form of Calls, and the two differ as soon as a call has arguments.
 */
#pragma once
// Reading the driver's dumps: what is shown, the saved values, the log, the
// service calls and the sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/reflect/Value.h"

namespace testing_support {

// Matches a whole path or its last parts, cut only at a '/'. For "Door" (4 characters) the path
// "Room/Door" (9) is compared from index 5 and has '/' at index 4, so it matches; "Room/BigDoor"
// has 'g' there and does not. The size test comes first because the subtractions are unsigned and
// would wrap on a path shorter than the suffix.
inline bool IsActive(const platform::Value& dump, const std::string& pathSuffix) {
    const platform::Value* a = dump.Find("active");
    if (!a) return false;
    for (const auto& p : a->items()) {
        const std::string& s = p.AsString();
        if (s == pathSuffix || (s.size() > pathSuffix.size() &&
                                s.compare(s.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0 &&
                                s[s.size() - pathSuffix.size() - 1] == '/'))
            return true;
    }
    return false;
}

// Null both when the dump has no "prefs" and when the key is not in it.
inline const platform::Value* Pref(const platform::Value& dump, const std::string& key) {
    const platform::Value* p = dump.Find("prefs");
    return p ? p->Find(key) : nullptr;
}

// A saved value equal to `absent` looks the same as a missing key; pass another `absent`, or ask
// HasPref, where that matters.
inline int PrefInt(const platform::Value& dump, const std::string& key, int absent = -999999) {
    const platform::Value* v = Pref(dump, key);
    return v ? static_cast<int>(v->AsInt()) : absent;
}

// Log lines of the dump that contain `text`.
inline int CountLog(const platform::Value& dump, const std::string& text) {
    // Counts entries, not occurrences: an entry holding `text` twice adds one. Entries without a
    // "text" are passed over, and an empty `text` matches each of the others.
    int n = 0;
    if (const platform::Value* l = dump.Find("log"))
        for (const auto& e : l->items())
            if (e.Find("text") && e.Find("text")->AsString().find(text) != std::string::npos) ++n;
    return n;
}

// Service calls of the dump, as "service call arg1 arg2 ...".
inline std::vector<std::string> Events(const platform::Value& dump) {
    std::vector<std::string> out;
    if (const platform::Value* ev = dump.Find("events"))
        for (const auto& e : ev->items()) {
            // Each entry must have "service" and "call"; only "args" may be missing. A string
            // argument is added bare and other values as JSON, so the arguments "x" and 3 give
            // "service call x 3". One argument "a b" therefore reads the same as two arguments "a"
            // and "b"; Calls keeps them apart.
            std::string s = e.Find("service")->AsString() + " " + e.Find("call")->AsString();
            if (const platform::Value* a = e.Find("args"))
                for (const auto& x : a->items()) s += " " + (x.IsString() ? x.AsString() : x.ToJson());
            out.push_back(s);
        }
    return out;
}

// Effects playing now: clip names of the temporary sound objects, each with
// "+loop" after it when it loops and `markLoops` is set.
inline std::vector<std::string> Effects(const platform::Value& dump, bool markLoops = false) {
    // Entries whose clip is missing or not a string are left out. "loop" is looked up only when
    // `markLoops` is set, so only then must each listed effect have it.
    std::vector<std::string> out;
    if (const platform::Value* a = dump.Find("audio"))
        if (const platform::Value* fx = a->Find("effects"))
            for (const auto& e : fx->items())
                if (const platform::Value* c = e.Find("clip"); c && c->IsString())
                    out.push_back(c->AsString() + (markLoops && e.Find("loop")->AsBool() ? "+loop" : ""));
    return out;
}

// The clip name of the current music, or "" when the dump has no audio, its music is not a map, or
// the clip is not a string.
inline std::string Music(const platform::Value& dump) {
    if (const platform::Value* a = dump.Find("audio"))
        if (const platform::Value* m = a->Find("music"); m && m->IsMap())
            if (const platform::Value* c = m->Find("clip"); c && c->IsString()) return c->AsString();
    return "";
}

// Compares the whole line, arguments included: "service call" does not find an entry that reads
// "service call x".
inline bool HasEvent(const platform::Value& dump, const std::string& event) {
    auto ev = Events(dump);
    return std::find(ev.begin(), ev.end(), event) != ev.end();
}

// How many of the effects playing now are `clip`.
inline int CountEffect(const platform::Value& dump, const std::string& clip) {
    // Taken without loop marks, so looping and single effects count alike and a `clip` ending in
    // "+loop" is not found by its mark.
    auto fx = Effects(dump);
    return static_cast<int>(std::count(fx.begin(), fx.end(), clip));
}

// Each of `shown` is active and each of `hidden` is not; the paths are taken
// below `under` when it is given ("Level_006/").
inline void ExpectShown(const platform::Value& dump, std::initializer_list<const char*> shown,
                        std::initializer_list<const char*> hidden, const std::string& under = "") {
    // EXPECT rather than ASSERT, so one run reports each wrong object instead of stopping at the
    // first.
    for (const char* o : shown) EXPECT_TRUE(IsActive(dump, under + o)) << o << " should be shown";
    for (const char* o : hidden) EXPECT_FALSE(IsActive(dump, under + o)) << o << " should be hidden";
}

// The log texts of a dump, each as "level: text".
inline std::vector<std::string> LogTexts(const platform::Value& dump) {
    // Unlike CountLog, this needs both "level" and "text" in each entry.
    std::vector<std::string> out;
    if (const platform::Value* log = dump.Find("log"))
        for (const platform::Value& l : log->items())
            out.push_back(l.Find("level")->AsString() + ": " + l.Find("text")->AsString());
    return out;
}

// Every active object's path.
inline std::vector<std::string> Active(const platform::Value& dump) {
    std::vector<std::string> out;
    if (const platform::Value* a = dump.Find("active"))
        for (const platform::Value& l : a->items()) out.push_back(l.AsString());
    return out;
}

// Whether an object of exactly this path is active.
inline bool Active(const platform::Value& dump, const std::string& path) {
    // No tail matching here: "Door" does not find "Room/Door", though IsActive would.
    if (const platform::Value* a = dump.Find("active"))
        for (const auto& p : a->items())
            if (p.AsString() == path) return true;
    return false;
}

// How many active objects have exactly this path.
inline int CountActive(const platform::Value& dump, const std::string& path) {
    // The comparison adds 1 or 0 per entry, so a path listed twice counts as 2, which Active
    // cannot show.
    int n = 0;
    if (const platform::Value* a = dump.Find("active"))
        for (const auto& p : a->items()) n += p.AsString() == path;
    return n;
}

// Presence only: a key counts whatever type its value has.
inline bool HasPref(const platform::Value& dump, const std::string& key) { return Pref(dump, key) != nullptr; }
inline int IntPref(const platform::Value& dump, const std::string& key) { return PrefInt(dump, key); }
// "<absent>" also stands for a value that is there but is not a string, so use HasPref to tell the
// two apart.
inline std::string TextPref(const platform::Value& dump, const std::string& key) {
    const platform::Value* v = Pref(dump, key);
    return v && v->IsString() ? v->AsString() : "<absent>";
}
inline size_t PrefCount(const platform::Value& dump) {
    const platform::Value* p = dump.Find("prefs");
    return p ? p->size() : 0;
}

inline std::string Level(const platform::Value& dump) {
    const platform::Value* l = dump.Find("level");
    return l && l->IsString() ? l->AsString() : "<none>";
}

// Service calls of the dump as "service call args…" (args as JSON).
inline std::vector<std::string> Calls(const platform::Value& dump) {
    std::vector<std::string> out;
    if (const platform::Value* ev = dump.Find("events"))
        for (const auto& e : ev->items()) {
            std::string s = e.Find("service")->AsString() + " " + e.Find("call")->AsString();
            // An empty argument list is treated like a missing one, so such a call ends without a
            // trailing space.
            if (const platform::Value* a = e.Find("args"); a && a->size()) {
                s += ' ';
                s += a->ToJson();
            }
            out.push_back(s);
        }
    return out;
}
// The space after the service name is part of the comparison, so asking for "ad" does not also
// return the calls of "ads". The order of the dump is kept.
inline std::vector<std::string> CallsOf(const platform::Value& dump, const std::string& service) {
    std::vector<std::string> out;
    for (const auto& c : Calls(dump))
        if (c.compare(0, service.size() + 1, service + " ") == 0) out.push_back(c);
    return out;
}

// The defaults mean that no music was found; the volume of -1 keeps that apart from music turned
// down to 0.
struct MusicState {
    std::string clip;
    bool playing = false;
    double volume = -1;
};
inline MusicState MusicOf(const platform::Value& dump) {
    MusicState m;
    if (const platform::Value* a = dump.Find("audio"))
        if (const platform::Value* mu = a->Find("music"); mu && mu->IsMap()) {
            // The clip may be missing or not a string and then stays empty, but a music map must
            // have "playing" and "volume", which are read without a check.
            if (const platform::Value* c = mu->Find("clip"); c && c->IsString()) m.clip = c->AsString();
            m.playing = mu->Find("playing")->AsBool();
            m.volume = mu->Find("volume")->AsFloat();
        }
    return m;
}

inline std::vector<std::string> EffectsAndLoops(const platform::Value& dump) { return Effects(dump, true); }

// Texts without the level in front, unlike LogTexts. An empty `level` takes each entry and does
// not read its "level"; otherwise the level must match exactly.
inline std::vector<std::string> LogLines(const platform::Value& dump, const std::string& level = "") {
    std::vector<std::string> out;
    if (const platform::Value* l = dump.Find("log"))
        for (const auto& e : l->items())
            if (level.empty() || e.Find("level")->AsString() == level) out.push_back(e.Find("text")->AsString());
    return out;
}

}  // namespace testing_support
