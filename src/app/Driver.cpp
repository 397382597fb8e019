/*
 * Turns script lines into game actions and JSON answers. Run hands each line to Execute, which
 * strips the comment, finds the first word in the Commands table, checks the argument count and
 * whether a world exists, and calls the handler; the text it returns goes out through Answer.
 * Within the driver, game time moves only in StepFrames, so what a tap or call sets going over
 * time shows after a later wait or frames. Bad argument values leave the handlers as Malformed,
 * and other exceptions become one error answer.
 */
#include "app/Driver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "flow/DriverInfo.h"
#include "game/core/Tags.h"
#include "platform/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/services/ServiceJournal.h"
#include "platform/storage/PrefStorage.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/Panels.h"

namespace app {
using platform::Value;

namespace {

// Splits on whitespace with no quoting, so an argument cannot contain a space: "call A.B one two"
// has three arguments and is refused.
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

// A line the driver cannot take: answered as an error naming the line.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Default stream format keeps limits short: 216000 stays "216000", where std::to_string would add
// six decimals.
std::string Shown(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// A finite number in [lo, hi]; anything else is a malformed line, never a
// cast out of range.
double Number(const std::string& s, double lo, double hi, const std::string& what) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // The whole word must be consumed, so "5s" fails. strtod also accepts "nan" and "inf", and NaN
    // passes both range comparisons, which is why isfinite is needed. "wait 4000" ends as "wait
    // needs seconds from 0 to 3600".
    if (s.empty() || !end || *end != '\0' || !std::isfinite(v) || v < lo || v > hi)
        throw Malformed(what + " from " + Shown(lo) + " to " + Shown(hi));
    return v;
}

}  // namespace

void Driver::Answer(const std::string& json) {
    out_ << json << '\n';
    out_.flush();
}

// Returns 2 when a malformed line stops a strict run, otherwise 0. A command that was well formed
// but failed in the game does not count as malformed, so a strict run goes on past it.
int Driver::Run(std::istream& in) {
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so error answers carry the script's own line
        // numbers.
        ++n;
        bool malformed = false;
        bool go = Execute(line, n, malformed);
        if (malformed && strict) return 2;
        if (!go) break;
        // The game's own quit button ends the run as the window's would.
        if (app_.running() && app_.world().quitRequested) break;
    }
    return 0;
}

// Clicks a button by name as a player could. Candidates are narrowed to the topmost active one,
// which must have an interactable button that a hit test at its centre really reaches; each failed
// stage refuses with its own reason, and nothing is clicked.
std::string Driver::Tap(const std::string& name) {
    platform::World& w = app_.world();
    std::vector<platform::GameObject*> found;
    if (name.find('/') != std::string::npos) {
        // A full path from the scene root, or the tail of one ("FailScreen/HomeButton").
        if (auto* o = w.FindPath(name)) {
            found.push_back(o);
        } else {
            // The leading slash makes only whole path parts match: "FailScreen/HomeButton" finds
            // "Canvas/FailScreen/HomeButton" but not "Canvas/OldFailScreen/HomeButton".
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
    // The loop runs to the end on purpose: later objects are drawn over earlier ones, so the last
    // match is the topmost.
    platform::GameObject* top = nullptr;
    for (auto* o : order)
        if (o->activeInHierarchy())
            for (auto* f : found)
                if (f == o) top = o;
    // An active candidate that is missing from the canvas draw order is told apart from one that
    // is inactive.
    if (!top) {
        bool anyActive = false;
        for (auto* f : found) anyActive = anyActive || f->activeInHierarchy();
        return refuse(anyActive ? "not interactable" : "hidden");
    }
    auto* button = top->GetComponent<platform::Button>();
    if (!button || !button->interactable) return refuse("not interactable");
    // Has to come before the centre is computed, since the layout read next must be the one the
    // screenshot shows.
    ReachScreenshotTop();
    platform::Vec2 c = platform::LayoutOf(*top).Final().Center();
    platform::HitResult hit = platform::HitTest(w, c);
    // Anything else at that point, another button or none, means a player's tap would not reach
    // this one.
    if (hit.button != button) return refuse("covered");
    // Taken before Click, because the game's click handler may destroy the object.
    std::string path = top->Path();
    button->Click();
    std::string o = "{\"ok\":true,\"tapped\":";
    platform::JsonQuote(o, path);
    return o + "}";
}

// Reports the state as one JSON object. Reading it has a side effect: the log and the service
// journal are drained, so a second dump straight after shows only newer entries. In the window,
// the frame loop drains both after each frame as well.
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
    // With no store open, "prefs" is still present as an empty map, so a reader of the answer can
    // rely on the key.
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
    // The recorded arguments go in as the Value they already are, keeping their structure in the
    // JSON.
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
        // A tagged object without an audio source is left out; a source without a clip is listed
        // with an empty clip value.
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

// Each row gives name, least and most arguments, usage error, whether a world is needed, and
// handler. A new command needs only a row and its method. relaunch and quit work without a world,
// so a script can recover or end after a failed relaunch.
const std::vector<Driver::Command>& Driver::Commands() {
    static const std::vector<Command> commands = {
        {"wait", 1, 1, "wait needs seconds", true, &Driver::Wait},
        {"frames", 1, 1, "frames needs a whole number", true, &Driver::Frames},
        {"tap", 1, 1, "tap needs one object name or path", true, &Driver::TapCmd},
        {"tap-at", 2, 2, "tap-at needs canvas coordinates X Y (origin top-left)", true, &Driver::TapAt},
        {"back", 0, 0, "back takes no argument", true, &Driver::Back},
        {"call", 1, 2, "call needs CLASS.OPERATION and at most one argument", true, &Driver::Call},
        {"timescale", 1, 1, "timescale needs a number", true, &Driver::TimeScale},
        {"focus", 1, 1, "focus needs on or off", true, &Driver::Focus},
        {"relaunch", 0, 0, "relaunch takes no argument", false, &Driver::RelaunchCmd},
        {"screenshot", 1, 1, "screenshot needs a file name", true, &Driver::Screenshot},
        {"dump", 0, 0, "dump takes no argument", true, &Driver::DumpCmd},
        {"quit", 0, 0, "quit takes no argument", false, &Driver::Quit},
    };
    return commands;
}

// Returns false only once quit has run; malformed and failed commands return true and leave it to
// the caller to stop. A line with no words gets no answer at all.
bool Driver::Execute(const std::string& raw, int lineNo, bool& malformed) {
    malformed = false;
    std::string line = raw;
    // The cut is made at the first '#' wherever it stands, even inside a word: "tap Box#2" becomes
    // "tap Box".
    if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    std::vector<std::string> w = Split(line);
    if (w.empty()) return true;
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    const Command* cmd = nullptr;
    for (const Command& c : Commands())
        if (w[0] == c.name) cmd = &c;
    if (!cmd) {
        std::string names;
        for (const Command& c : Commands()) names += (names.empty() ? "" : ", ") + std::string(c.name);
        malformed = true;
        Answer(Err(where + "unknown command \"" + w[0] + "\" (" + names + ")"));
        return true;
    }
    const Args args(w.begin() + 1, w.end());
    // Handlers index their arguments without checking, so the counts in the table are what keeps
    // a[0] and a[1] valid.
    if (args.size() < cmd->minArgs || args.size() > cmd->maxArgs) {
        malformed = true;
        Answer(Err(where + cmd->usage));
        return true;
    }
    // The line itself is well formed, so malformed stays false and a strict run continues.
    if (cmd->needsGame && !app_.running()) {
        Answer(Err(where + "the game is not running (the last relaunch failed); relaunch or quit"));
        return true;
    }
    // Malformed derives from std::runtime_error, so its handler must stand before the general one,
    // or bad arguments would be logged as game failures and a strict run would not stop.
    try {
        Answer((this->*cmd->run)(args));
    } catch (const Malformed& e) {
        malformed = true;
        Answer(Err(where + e.what()));
    } catch (const std::exception& e) {
        // The game's own guards catch what its callbacks throw; whatever gets
        // past them still ends as one answer, and the script goes on.
        platform::Log::Error(std::string(cmd->name) + " failed: " + e.what());
        Answer(Err(where + cmd->name + " failed: " + e.what()));
    }
    return !quit_;
}

// Runs all the frames before answering. A quit the game requests on the way is noticed by Run only
// after the answer is out. Zero frames just reports the current time and frame.
std::string Driver::StepFrames(long frames) {
    for (long i = 0; i < frames; ++i) app_.world().Step(kStep);
    std::string o = "{\"ok\":true,\"time\":" + Value::Float(app_.world().time()).ToJson() +
                    ",\"frame\":" + std::to_string(app_.world().frame()) + "}";
    return o;
}

std::string Driver::Wait(const Args& a) {
    const double s = Number(a[0], 0, kMaxWaitSeconds, "wait needs seconds");
    // Rounded, not truncated: kStep as a float is slightly above 1/60, so one second gives about
    // 59.999997 and must become 60 frames. A wait of 0.005 gives 0.3 and steps no frame.
    return StepFrames(std::lround(s / kStep));
}

std::string Driver::Frames(const Args& a) {
    const double n = Number(a[0], 0, kMaxFrames, "frames needs a whole number");
    // A fraction such as 2.5 is refused here, so the cast below is exact; the range check has
    // already capped it at 216000.
    if (n != std::floor(n)) throw Malformed("frames needs a whole number");
    return StepFrames(static_cast<long>(n));
}

std::string Driver::TapCmd(const Args& a) { return Tap(a[0]); }

// The phone's back button (Escape in the window).
std::string Driver::Back(const Args&) {
    // An empty result means the press did nothing, and is answered as null.
    const std::string did = platform::PressBack(app_.world());
    std::string o = "{\"ok\":true,\"back\":";
    if (did.empty())
        o += "null";
    else
        platform::JsonQuote(o, did);
    return o + "}";
}

// Taps land where the screenshots draw: in a window taller than the canvas
// the top bar sits at the picture's top.
void Driver::ReachScreenshotTop() {
    const int w = app_.options().screenshotW, h = app_.options().screenshotH;
    // A width or height of zero or less gives no window shape to map, so the layout is left as it
    // is.
    if (w > 0 && h > 0) platform::ReachWindowTop(app_.world(), platform::WindowMapping::ForPixels(w, h));
}

// Taps whatever lies at a point. Unlike Tap, hitting no button is no error: the answer is ok with
// "button" null.
std::string Driver::TapAt(const Args& a) {
    const double x = Number(a[0], -1e6, 1e6, "tap-at needs canvas coordinates X Y");
    const double y = Number(a[1], -1e6, 1e6, "tap-at needs canvas coordinates X Y");
    // Canvas units with the origin at the top-left, as on a screen; the
    // canvas itself counts from the bottom.
    float height = 1920;
    // The first canvas found sets the height used to flip y; without a canvas, 1920 holds. At that
    // height, a y of 100 from the top becomes 1820 from the bottom.
    if (auto canvases = app_.world().FindComponents<platform::Canvas>(); !canvases.empty())
        height = canvases.front()->referenceResolution.y;
    ReachScreenshotTop();
    platform::Button* b = platform::TapAt(app_.world(), {static_cast<float>(x), height - static_cast<float>(y)});
    std::string o = "{\"ok\":true,\"button\":";
    if (b)
        platform::JsonQuote(o, b->gameObject().Path());
    else
        o += "null";
    return o + "}";
}

std::string Driver::Call(const Args& a) {
    // The first dot divides the word, so "A.B.C" means class A and operation "B.C".
    const auto dot = a[0].find('.');
    if (dot == std::string::npos) throw Malformed("call needs CLASS.OPERATION and at most one argument");
    const std::string cls = a[0].substr(0, dot);
    const std::string op = a[0].substr(dot + 1);
    platform::Component* c = app_.world().FindComponentByClass(cls);
    if (!c) return Err("no live component of class " + cls);
    // The argument is passed as text even when it looks like a number; without one, the operation
    // gets an empty Value.
    Value arg = a.size() == 2 ? Value::Str(a[1]) : Value();
    bool ok = app_.world().Guard("call " + a[0], [&] { c->classInfo().Invoke(*c, op, arg); });
    return ok ? "{\"ok\":true}" : Err("call " + a[0] + " failed (see the log)");
}

std::string Driver::TimeScale(const Args& a) {
    // Zero is allowed. The range is checked on the double, before narrowing to float.
    app_.world().SetTimeScale(static_cast<float>(Number(a[0], 0, kMaxTimeScale, "timescale needs a number")));
    return "{\"ok\":true}";
}

std::string Driver::Focus(const Args& a) {
    if (a[0] != "on" && a[0] != "off") throw Malformed("focus needs on or off");
    // "off" also syncs the saved state, through App::SetFocus.
    app_.SetFocus(a[0] == "on");
    return "{\"ok\":true}";
}

std::string Driver::RelaunchCmd(const Args&) {
    // Caught here so the answer says plainly that the relaunch failed. The app then has no world,
    // and commands that need one are refused until a later relaunch succeeds.
    try {
        app_.Relaunch();
        return "{\"ok\":true}";
    } catch (const std::exception& e) {
        return Err(std::string("relaunch failed: ") + e.what());
    }
}

// Does more than check: when it returns "", the target's folder exists, and it may just have been
// created.
std::string Driver::CheckScreenshotPath(const std::string& file, const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Made absolute and stripped of ".." by text, so the folder comparison below works on plain
    // paths. A name ending in a slash has an empty filename and is refused as a folder.
    const fs::path target = fs::absolute(file, ec).lexically_normal();
    if (ec || target.filename().empty()) return "screenshot needs a file name, not a folder: " + file;
    if (fs::exists(target, ec) && !fs::is_regular_file(target, ec))
        return "cannot write " + file + ": it is not a regular file";
    const fs::path parent = target.parent_path();
    // An existing folder is accepted wherever it lies; the data folder rule concerns only new
    // ones.
    if (fs::is_directory(parent, ec)) return "";
    // A missing folder is made only inside the data folder: a script must not
    // scatter folders over the machine.
    const fs::path data = fs::absolute(dataDir, ec).lexically_normal();
    // With data folder /d, a parent of /d/shots/a gives "shots/a" and passes, while /tmp/x gives
    // "../tmp/x" and is refused. Emptiness is tested before the first part is read.
    const fs::path rel = parent.lexically_relative(data);
    if (ec || rel.empty() || *rel.begin() == "..")
        return "cannot write " + file + ": its folder " + parent.string() +
               " does not exist (new folders are made only inside the data folder)";
    fs::create_directories(parent, ec);
    if (ec) return "cannot write " + file + ": cannot create its folder: " + ec.message();
    return "";
}

std::string Driver::Screenshot(const Args& a) {
    // The hook is empty until the owner of the driver sets it.
    if (!screenshot) return Err("screenshots need the renderer, which this build lacks");
    // Checked before anything is drawn, so a bad path costs no rendering.
    if (std::string why = CheckScreenshotPath(a[0], app_.options().dataDir); !why.empty()) return Err(why);
    std::string e = screenshot(app_, a[0], app_.options().screenshotW, app_.options().screenshotH);
    if (!e.empty()) return Err(e);
    std::string o = "{\"ok\":true,\"file\":";
    platform::JsonQuote(o, a[0]);
    return o + "}";
}

std::string Driver::DumpCmd(const Args&) { return Dump(); }

std::string Driver::Quit(const Args&) {
    // Only sets the flag: Execute still writes this answer, then returns false, which ends the
    // loop in Run.
    quit_ = true;
    return "{\"ok\":true}";
}

}  // namespace app
