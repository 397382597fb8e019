#include "app/Driver.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "flow/DriverInfo.h"
#include "game/core/Tags.h"
#include "platform/Engine.h"
#include "platform/services/ServiceJournal.h"
#include "platform/storage/PrefStorage.h"
#include "platform/storage/SecurePrefs.h"

namespace app {
using platform::Value;

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream ss(line);
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

std::string Err(const std::string& msg) {
    std::string o = "{\"ok\":false,\"error\":";
    platform::JsonQuote(o, msg);
    return o + "}";
}

bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && !s.empty() && std::isfinite(out);
}

}  // namespace

void Driver::Answer(const std::string& json) {
    out_ << json << '\n';
    out_.flush();
}

int Driver::Run(std::istream& in) {
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        bool malformed = false;
        bool go = Execute(line, n, malformed);
        if (malformed && strict) return 2;
        if (!go) break;
    }
    return 0;
}

std::string Driver::Tap(const std::string& name) {
    platform::World& w = app_.world();
    std::vector<platform::GameObject*> found;
    if (name.find('/') != std::string::npos) {
        // A full path from the scene root, or the tail of one ("FailScreen/HomeButton").
        if (auto* o = w.FindPath(name)) {
            found.push_back(o);
        } else {
            const std::string tail = "/" + name;
            for (auto* o : w.AllObjects()) {
                std::string p = o->Path();
                if (p.size() > tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0)
                    found.push_back(o);
            }
        }
    } else {
        found = w.FindAllNamed(name);
    }
    auto refuse = [&](const char* why) { return Err("not tappable: " + name + " (" + why + ")"); };
    if (found.empty()) return refuse("not found");
    // The topmost active one, in the canvas's draw order.
    std::vector<platform::GameObject*> order = platform::CanvasDrawOrder(w);
    platform::GameObject* top = nullptr;
    for (auto* o : order)
        if (o->activeInHierarchy())
            for (auto* f : found)
                if (f == o) top = o;
    if (!top) {
        bool anyActive = false;
        for (auto* f : found) anyActive = anyActive || f->activeInHierarchy();
        return refuse(anyActive ? "not interactable" : "hidden");
    }
    auto* button = top->GetComponent<platform::Button>();
    if (!button || !button->interactable) return refuse("not interactable");
    platform::Vec2 c = platform::LayoutOf(*top).Final().Center();
    platform::HitResult hit = platform::HitTest(w, c);
    if (hit.button != button) return refuse("covered");
    std::string path = top->Path();
    button->Click();
    std::string o = "{\"ok\":true,\"tapped\":";
    platform::JsonQuote(o, path);
    return o + "}";
}

std::string Driver::Dump() {
    platform::World& w = app_.world();
    Value d = Value::Map();
    d.Set("ok", Value::Bool(true));
    d.Set("time", Value::Float(w.time()));
    d.Set("frame", Value::Int(static_cast<int64_t>(w.frame())));
    d.Set("timeScale", Value::Float(w.timeScale()));
    d.Set("scene", Value::Str(w.sceneName()));
    Value active = Value::List();
    for (auto* o : w.AllObjects())
        if (o->activeInHierarchy()) active.items().push_back(Value::Str(o->Path()));
    d.Set("active", active);
    d.Set("level", game::CurrentLevelInfo());
    Value prefs = Value::Map();
    if (platform::PrefStorage::HasDefault()) {
        try {
            for (const auto& e : platform::SecurePrefs::Dump())
                prefs.Set(e.key, e.kind == "int" ? Value::Int(e.intValue) : Value::Str(e.stringValue));
        } catch (const std::exception&) {
            // The store is not initialised yet (before the first scene's creation).
        }
    }
    d.Set("prefs", prefs);
    Value log = Value::List();
    for (const auto& l : platform::Log::Drain()) {
        Value e = Value::Map();
        e.Set("level", Value::Str(platform::Log::LevelName(l.level)));
        e.Set("text", Value::Str(l.text));
        log.items().push_back(std::move(e));
    }
    d.Set("log", log);
    Value events = Value::List();
    for (const auto& c : platform::ServiceJournal::Drain()) {
        Value e = Value::Map();
        e.Set("service", Value::Str(c.service));
        e.Set("call", Value::Str(c.call));
        e.Set("args", c.args);
        events.items().push_back(std::move(e));
    }
    d.Set("events", events);
    Value audio = Value::Map();
    audio.Set("music", game::MusicInfo());
    Value effects = Value::List();
    for (auto* o : w.FindWithTag(game::kTempAudiosTag)) {
        auto* src = o->GetComponent<platform::AudioSource>();
        if (!src) continue;
        Value e = Value::Map();
        e.Set("clip", src->clip ? Value::Str(src->clip->name) : Value());
        e.Set("loop", Value::Bool(src->loop));
        e.Set("pitch", Value::Float(src->pitch));
        e.Set("playing", Value::Bool(src->isPlaying()));
        effects.items().push_back(std::move(e));
    }
    audio.Set("effects", effects);
    d.Set("audio", audio);
    return d.ToJson();
}

bool Driver::Execute(const std::string& raw, int lineNo, bool& malformed) {
    malformed = false;
    std::string line = raw;
    if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    std::vector<std::string> w = Split(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto bad = [&](const std::string& why) {
        malformed = true;
        Answer(Err("line " + std::to_string(lineNo) + ": " + why));
        return true;
    };
    auto step = [&](long frames) {
        for (long i = 0; i < frames; ++i) app_.world().Step(kStep);
    };
    auto timeAnswer = [&] {
        std::ostringstream o;
        o << "{\"ok\":true,\"time\":" << app_.world().time() << ",\"frame\":" << app_.world().frame() << "}";
        Answer(o.str());
    };
    double num = 0;
    if (cmd == "wait") {
        if (w.size() != 2 || !ParseNumber(w[1], num) || num < 0) return bad("wait needs seconds (a number >= 0)");
        step(std::lround(num / kStep));
        timeAnswer();
    } else if (cmd == "frames") {
        if (w.size() != 2 || !ParseNumber(w[1], num) || num < 0 || num != std::floor(num))
            return bad("frames needs a whole number >= 0");
        step(static_cast<long>(num));
        timeAnswer();
    } else if (cmd == "tap") {
        if (w.size() != 2) return bad("tap needs one object name or path");
        Answer(Tap(w[1]));
    } else if (cmd == "tap-at") {
        double x = 0, y = 0;
        if (w.size() != 3 || !ParseNumber(w[1], x) || !ParseNumber(w[2], y))
            return bad("tap-at needs canvas coordinates X Y (origin top-left)");
        // Canvas units with the origin at the top-left, as on a screen; the
        // canvas itself counts from the bottom.
        float height = 1920;
        if (auto canvases = app_.world().FindComponents<platform::Canvas>(); !canvases.empty())
            height = canvases.front()->referenceResolution.y;
        platform::Button* b =
            platform::TapAt(app_.world(), {static_cast<float>(x), height - static_cast<float>(y)});
        std::string o = "{\"ok\":true,\"button\":";
        if (b) platform::JsonQuote(o, b->gameObject().Path());
        else o += "null";
        Answer(o + "}");
    } else if (cmd == "call") {
        if (w.size() < 2 || w.size() > 3 || w[1].find('.') == std::string::npos)
            return bad("call needs CLASS.OPERATION and at most one argument");
        std::string cls = w[1].substr(0, w[1].find('.'));
        std::string op = w[1].substr(w[1].find('.') + 1);
        platform::Component* c = app_.world().FindComponentByClass(cls);
        if (!c) {
            Answer(Err("no live component of class " + cls));
            return true;
        }
        Value arg = w.size() == 3 ? Value::Str(w[2]) : Value();
        bool ok = app_.world().Guard("call " + w[1], [&] { c->classInfo().Invoke(*c, op, arg); });
        Answer(ok ? "{\"ok\":true}" : Err("call " + w[1] + " failed (see the log)"));
    } else if (cmd == "timescale") {
        if (w.size() != 2 || !ParseNumber(w[1], num) || num < 0) return bad("timescale needs a number >= 0");
        app_.world().SetTimeScale(static_cast<float>(num));
        Answer("{\"ok\":true}");
    } else if (cmd == "focus") {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return bad("focus needs on or off");
        app_.SetFocus(w[1] == "on");
        Answer("{\"ok\":true}");
    } else if (cmd == "relaunch") {
        if (w.size() != 1) return bad("relaunch takes no argument");
        try {
            app_.Relaunch();
            Answer("{\"ok\":true}");
        } catch (const std::exception& e) {
            Answer(Err(std::string("relaunch failed: ") + e.what()));
        }
    } else if (cmd == "screenshot") {
        if (w.size() != 2) return bad("screenshot needs a file name");
        if (!screenshot) {
            Answer(Err("screenshots need the renderer, which this build lacks"));
        } else {
            std::string e = screenshot(app_, w[1], app_.options().screenshotW, app_.options().screenshotH);
            if (e.empty()) {
                std::string o = "{\"ok\":true,\"file\":";
                platform::JsonQuote(o, w[1]);
                Answer(o + "}");
            } else {
                Answer(Err(e));
            }
        }
    } else if (cmd == "dump") {
        if (w.size() != 1) return bad("dump takes no argument");
        Answer(Dump());
    } else if (cmd == "quit") {
        Answer("{\"ok\":true}");
        return false;
    } else {
        return bad("unknown command \"" + cmd + "\" (wait, frames, tap, tap-at, call, timescale, focus, relaunch, screenshot, dump, quit)");
    }
    return true;
}

}  // namespace app
