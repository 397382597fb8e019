// Engine benchmarks: the frame step of levels of two sizes, instantiating and
// destroying a level-sized template, and the headless driver (speed of a
// 60-second scenario, and process start to first frame).
//
// Targets: 60-object step < 3.5 us; 300-object step < 20 us; instantiate +
// destroy < 0.1 ms; driver >= 5000x real time; start-up median < 40 ms.
// The start-up and driver figures use the engine fixture scene
// (tests/fixtures/engine), as the game scene is not there yet.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/App.h"
#include "app/Driver.h"
#include "game/GameClasses.h"
#include "platform/Engine.h"

extern char** environ;

namespace {

using namespace platform;

// Receives animation events and delayed calls.
class BenchBeat : public Component {
public:
    PRED_COMPONENT(BenchBeat)
    int beats = 0;
    void Beat() { ++beats; }
    static void Describe(ClassBuilder<BenchBeat>& c) {
        c.field("beats", &BenchBeat::beats).operation("Beat", &BenchBeat::Beat);
    }
};

// References inside a template, and creation callbacks that do a little work.
class BenchLinks : public Component {
public:
    PRED_COMPONENT(BenchLinks)
    ObjectRef target;
    Ref<BenchLinks> peer;
    std::vector<ObjectRef> extra;
    Event onUse;
    int awakes = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++awakes; }
    void Start() override { ++awakes; }
    static void Describe(ClassBuilder<BenchLinks>& c) {
        c.field("target", &BenchLinks::target)
            .field("peer", &BenchLinks::peer)
            .field("extra", &BenchLinks::extra)
            .field("onUse", &BenchLinks::onUse);
    }
};

// A looping clip that moves its object and a child and calls Beat twice a loop.
struct Anim {
    AnimationClip clip;
    AnimatorController ctl;
    Anim() {
        clip.name = "bench_loop";
        clip.length = 0.5f;
        clip.loop = true;
        AnimTrack x;
        x.path = "";
        x.prop = "pos.x";
        x.Resolve();
        x.keys = {{0, 0, Ease::InOut}, {0.25f, 50, Ease::InOut}, {0.5f, 0, Ease::InOut}};
        AnimTrack r;
        r.path = "Arm";
        r.prop = "rot";
        r.Resolve();
        r.keys = {{0, -10, Ease::Linear}, {0.5f, 10, Ease::Linear}};
        clip.tracks = {x, r};
        for (float t : {0.f, 0.25f}) {
            AnimEvent e;
            e.t = t;
            e.function = "Beat";
            clip.events.push_back(e);
        }
        ctl.name = "bench";
        ctl.params = {{"Go", ParamType::Trigger, 0}};
        ctl.states = {{"Loop", &clip, 1}};
    }
};

Anim& TheAnim() {
    static Anim a;
    return a;
}

void Recurring(World& w, double period, Ref<BenchBeat> beat) {
    w.DelayedCall(
        period,
        [&w, period, beat] {
            beat->Beat();
            Recurring(w, period, beat);
        },
        "bench timer");
}

// A level: `objects` scene objects under a root and a canvas, with
// `animators` animators firing events, `calls` recurring delayed calls, a few
// colliders (two pairs touching) and the rest sprite renderers.
struct Level {
    World world;
    explicit Level(int objects, int animators, int calls, double callPeriodSpread) {
        GameObject* root = world.CreateObject("Level");
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        int made = 2;
        for (int i = 0; i < 8 && made < objects; ++i, ++made) {
            GameObject* b = world.CreateObject("Button" + std::to_string(i), canvas);
            b->rect.present = true;
            b->AddComponent<Image>();
            if (i % 2 == 0) b->AddComponent<Button>();
        }
        GameObject* timers = world.CreateObject("Timers", root);
        ++made;
        Ref<BenchBeat> beat(&timers->AddComponent<BenchBeat>());
        for (int a = 0; a < animators && made + 1 < objects; ++a, made += 2) {
            GameObject* o = world.CreateObject("Actor" + std::to_string(a), root);
            world.CreateObject("Arm", o)->AddComponent<SpriteRenderer>();
            o->AddComponent<BenchBeat>();
            o->AddComponent<SpriteRenderer>();
            o->AddComponent<Animator>().controller = &TheAnim().ctl;
        }
        for (int c = 0; c < 4 && made < objects; ++c, ++made) {
            GameObject* o = world.CreateObject("Body" + std::to_string(c), root);
            o->transform.position = {c < 2 ? 0.f : 500.f, static_cast<float>(c % 2) * 10.f};
            if (c % 2 == 0)
                o->AddComponent<BoxCollider>().isTrigger = true;
            else
                o->AddComponent<CircleCollider>();
        }
        for (GameObject* parent = root; made < objects; ++made) {
            GameObject* o = world.CreateObject("Prop" + std::to_string(made), parent);
            o->AddComponent<SpriteRenderer>();
            if (made % 10 == 0) parent = o;  // some depth
        }
        for (int c = 0; c < calls; ++c) Recurring(world, 0.25 + c * callPeriodSpread, beat);
        for (int i = 0; i < 10; ++i) world.Step(1.f / 60);  // past the first frames
    }
    int Beats() const {
        int n = 0;
        for (BenchBeat* b : world.FindComponents<BenchBeat>()) n += b->beats;
        return n;
    }
};

void RegisterBenchClasses() {
    RegisterClass<BenchBeat>();
    RegisterClass<BenchLinks>();
}

// One frame step of a Level built with these arguments.
void FrameStep(benchmark::State& state, int objects, int animators, int calls, double callPeriodSpread) {
    Level level(objects, animators, calls, callPeriodSpread);
    size_t pending = level.world.scheduler().pending();
    int before = level.Beats();
    for (auto _ : state) level.world.Step(1.f / 60);
    state.counters["objects"] = static_cast<double>(level.world.AllObjects().size());
    state.counters["pending_calls"] = static_cast<double>(pending);
    // Animation events and delayed calls that ran, per second of game time.
    state.counters["calls_per_s"] = (level.Beats() - before) * 60.0 / static_cast<double>(state.iterations());
}
void BM_FrameStep_60Objects_2Animators_4Calls(benchmark::State& state) { FrameStep(state, 60, 2, 4, 0.05); }
BENCHMARK(BM_FrameStep_60Objects_2Animators_4Calls)->Unit(benchmark::kMicrosecond);
void BM_FrameStep_300Objects_10Animators_100Calls(benchmark::State& state) { FrameStep(state, 300, 10, 100, 0.03); }
BENCHMARK(BM_FrameStep_300Objects_10Animators_100Calls)->Unit(benchmark::kMicrosecond);

// A 60-object template (a root, 19 linked parts with two children each, and
// two plain objects) with 40 references inside it and 2 to the outside.
void BM_InstantiateAndDestroy_60ObjectTemplate(benchmark::State& state) {
    World world;
    GameObject* outside = world.CreateObject("Outside");
    GameObject* tpl = world.NewObjectRaw("Template", nullptr, false);
    tpl->InitActiveSelf(true);
    std::vector<GameObject*> parts;
    const ClassInfo& links = Registry::Instance().Get("BenchLinks");
    const ClassInfo& sprite = Registry::Instance().Get("SpriteRenderer");
    for (int i = 0; i < 19; ++i) {
        GameObject* p = world.NewObjectRaw("Part" + std::to_string(i), tpl, false);
        world.AddComponentRaw(*p, sprite);
        for (int k = 0; k < 2; ++k) world.AddComponentRaw(*world.NewObjectRaw("Piece", p, false), sprite);
        world.AddComponentRaw(*p, links);
        parts.push_back(p);
    }
    for (int k = 0; k < 2; ++k) world.NewObjectRaw("Plain", tpl, false);
    world.AddComponentRaw(*tpl, links);
    int inner = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        auto& l = *parts[i]->GetComponent<BenchLinks>();
        l.target = ObjectRef(parts[(i + 1) % parts.size()]->children()[0]);
        l.peer = Ref<BenchLinks>(parts[(i + 7) % parts.size()]->GetComponent<BenchLinks>());
        inner += 2;
    }
    auto& rootLinks = *tpl->GetComponent<BenchLinks>();
    rootLinks.extra = {ObjectRef(parts[0]), ObjectRef(outside)};
    rootLinks.onUse.calls.push_back({ObjectRef(outside), "BenchLinks", "Nothing", Value()});
    inner += 1;
    for (; inner < 40; ++inner) rootLinks.extra.push_back(ObjectRef(parts[static_cast<size_t>(inner) % parts.size()]));
    size_t objects = 0;
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(*tpl, outside);
        benchmark::DoNotOptimize(copy);
        world.Destroy(copy);
        world.EndOfFrame();
    }
    {
        GameObject* copy = world.Instantiate(*tpl, outside);
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            ++objects;
            for (GameObject* c : o->children()) walk(c);
        };
        walk(copy);
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["inner_refs"] = 40;
}
BENCHMARK(BM_InstantiateAndDestroy_60ObjectTemplate)->Unit(benchmark::kMicrosecond);

// ---- the headless driver ---------------------------------------------------------

std::string g_dataDir;
std::unique_ptr<app::App> g_app;

void BM_Driver_Wait60Seconds(benchmark::State& state) {
    if (!g_app) {
        state.SkipWithError("the fixture pack did not load");
        return;
    }
    std::ostringstream sink;
    app::Driver driver(*g_app, sink);
    bool malformed = false;
    for (auto _ : state) {
        state.PauseTiming();
        g_app->Relaunch();
        state.ResumeTiming();
        driver.Execute("wait 60", 1, malformed);
    }
    state.counters["x_real_time"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Driver_Wait60Seconds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Process start to the first frame: `predicaments --headless` on the fixture
// with the script "frames 1" / "quit", timed from spawn to exit.
void BM_Driver_ProcessStartToFirstFrame(benchmark::State& state) {
    std::string script = g_dataDir + "/first_frame.txt";
    std::ofstream(script) << "frames 1\nquit\n";
    std::string exe = PRED_GAME_EXE, pack = PRED_FIXTURE_PACK, data = g_dataDir + "/startup";
    std::vector<std::string> args = {exe,       "--headless", "--pack", pack,       "--scene",
                                     "Fixture", "--data-dir", data,     "--script", script};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        auto t1 = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    posix_spawn_file_actions_destroy(&fa);
}
BENCHMARK(BM_Driver_ProcessStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(41)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace

// What the pack's checksum adds to opening it: one BLAKE2b pass over the
// game's whole pack (the rest of the open maps the file and reads its header).
static void BM_PackChecksum_GamePack(benchmark::State& state) {
    std::ifstream in(PRED_GAME_PACK, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string pack = ss.str();
    for (auto _ : state) benchmark::DoNotOptimize(platform::PackChecksum(std::string_view(pack).substr(16)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pack.size()));
}
BENCHMARK(BM_PackChecksum_GamePack)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Log::SetEcho(false);
    // The pack's class signature is that of the game's classes: open it before
    // the benchmark's own classes are registered.
    game::RegisterAllClasses();
    char tmpl[] = "/tmp/pred-bench-engine-XXXXXX";
    g_dataDir = mkdtemp(tmpl);
    try {
        app::Options o;
        o.packPath = PRED_FIXTURE_PACK;
        o.scene = "Fixture";
        o.dataDir = g_dataDir + "/data";
        g_app = std::make_unique<app::App>(o);
        g_app->Launch();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_engine: %s\n", e.what());
        g_app.reset();
    }
    RegisterBenchClasses();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_app) g_app->Shutdown();
    g_app.reset();
    std::filesystem::remove_all(g_dataDir);
    return 0;
}
