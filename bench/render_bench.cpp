// Front-end figures: the time to draw a busy frame in the software renderer
// (what screenshots and display-less machines use), and, when a display is
// there (xvfb-run), the time from process start to the first presented frame
// and the windowed game's peak memory.
//
//   bench_render                                   frame times
//   xvfb-run -a -s "-screen 0 1080x1920x24" bench_render   all figures
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "game/GameClasses.h"
#include "platform/Engine.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/content/Content.h"
#include "platform/render/DrawList.h"
#include "platform/render/Particles.h"

using namespace platform;

namespace {

// The world is declared after the content so that it is destroyed first, because its components
// hold raw pointers to materials, fonts and sprites found in that content. Moving the struct moves
// only the two owning pointers, so addresses taken while the scene is built stay valid after it is
// returned.
struct BusyScene {
    std::unique_ptr<Content> content;
    std::unique_ptr<World> world;
};

// Turns a failed lookup into an exception that names the material, so a null pointer never reaches
// a renderer or particle system. The result is a borrowed pointer into the content.
const Material* Mat(const Content& c, const char* name) {
    const Material* m = c.FindMaterial(name);
    if (!m) throw std::runtime_error(std::string("the demo pack has no material ") + name);
    return m;
}

// Both anchors are set to the same point of the parent, which leaves sizeDelta alone to give the
// box its size.
GameObject* UiBox(World& w, GameObject* parent, const char* name, Vec2 anchor, Vec2 size) {
    GameObject* o = w.CreateObject(name, parent);
    o->rect.present = true;
    o->rect.anchorMin = o->rect.anchorMax = anchor;
    o->rect.sizeDelta = size;
    return o;
}

// The anchors span the whole parent and sizeDelta is zero, so the text area follows the size of
// the box it is put in.
void Label(World& w, GameObject* parent, const char* text, float size, const Content& c) {
    GameObject* l = w.CreateObject("Label", parent);
    l->rect.present = true;
    l->rect.anchorMin = {0, 0};
    l->rect.anchorMax = {1, 1};
    l->rect.sizeDelta = {0, 0};
    auto& t = l->AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.font = c.FindFont("quicksand_bold");
    t.outline = 6;
}

// 60 sprites (a few turned), 3 particle systems in full flow and a full
// screen of interface: a backdrop panel, a title, a counter and three buttons.
BusyScene MakeBusyScene() {
    static bool registered = [] {
        game::RegisterAllClasses();
        Log::SetEcho(false);
        return true;
    }();
    (void)registered;
    BusyScene s;
    s.content = Content::LoadPack(PRED_DEMO_PACK);
    s.world = std::make_unique<World>();
    World& w = *s.world;
    s.content->Attach(w);
    w.MakeCurrent();
    const Content& c = *s.content;
    GameObject* cam = w.CreateObject("Camera");
    cam->AddComponent<Camera>();
    const char* props[] = {"demo_house", "demo_tree", "demo_ball", "demo_balloon", "demo_cloud", "demo_sun"};
    for (int i = 0; i < 60; ++i) {
        GameObject* o = w.CreateObject("Prop" + std::to_string(i));
        o->transform.position = {-450.f + (i % 10) * 100.f, -800.f + (i / 10) * 300.f};
        if (i % 5 == 0) o->transform.rotation = 15.f * (i % 7);
        auto& r = o->AddComponent<SpriteRenderer>();
        r.SetMaterials({Mat(c, props[i % 6])});
        r.order = i % 3;
    }
    auto particles = [&](const char* name, std::vector<const Material*> mats, int burst, float rate, Vec2 at) {
        GameObject* o = w.CreateObject(name);
        o->transform.position = at;
        o->SetActive(false);
        auto& p = o->AddComponent<ParticleSystem>();
        p.materials = std::move(mats);
        p.loop = true;
        p.duration = 1.5f;
        p.burst = burst;
        p.rate = rate;
        p.lifetime = {1.2f, 1.6f};
        p.speed = {300, 900};
        p.angle = {45, 135};
        p.gravity = {0, -900};
        p.spin = {-360, 360};
        p.order = 10;
        o->SetActive(true);
    };
    particles("Confetti", {Mat(c, "confetti_red"), Mat(c, "confetti_blue"), Mat(c, "confetti_yellow")}, 90, 20,
              {0, 300});
    particles("Smoke", {Mat(c, "demo_puff")}, 5, 12, {-300, -300});
    particles("Sparkles", {Mat(c, "demo_sparkle")}, 10, 30, {300, 0});

    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = UiBox(w, canvas, "Panel", {0.5f, 0.5f}, {1000, 1400});
    panel->AddComponent<Image>().color = {1, 0.96f, 0.88f, 0.6f};
    GameObject* title = UiBox(w, canvas, "Title", {0.5f, 0.85f}, {1000, 200});
    Label(w, title, "Predicaments", 130, c);
    GameObject* gold = UiBox(w, canvas, "Gold", {0.85f, 0.95f}, {260, 100});
    Label(w, gold, "1250", 60, c);
    const char* buttons[] = {"demo_btn_green", "demo_btn_orange", "demo_btn_blue"};
    const char* words[] = {"Play", "Again", "Home"};
    for (int i = 0; i < 3; ++i) {
        GameObject* b = UiBox(w, canvas, words[i], {0.5f, 0.45f - 0.15f * i}, {520, 177});
        b->AddComponent<Image>().sprite = c.FindSprite(buttons[i]);
        b->AddComponent<Button>();
        Label(w, b, words[i], 80, c);
    }
    for (int i = 0; i < 45; ++i) w.Step(1.f / 60);  // particles in full flow
    return s;
}

// Arg: frames drawn before timing. With few, turned particles are still
// being turned for the first time (the software renderer keeps turned copies);
// after ten seconds the copies are all there.
void BM_DrawBusyFrame(benchmark::State& state) {
    BusyScene s = MakeBusyScene();
    OffscreenFrame frame(*s.content, 540, 960);
    for (int64_t i = 0; i <= state.range(0); ++i) {
        s.world->Step(1.f / 60);
        frame.Draw(*s.world);
    }
    for (auto _ : state) {
        s.world->Step(1.f / 60);
        frame.Draw(*s.world);
    }
    state.counters["draws"] = frame.frames().drawnLastFrame();
    state.counters["held"] = frame.frames().heldItems();
    state.counters["turned_cached"] = static_cast<double>(frame.frames().turnedCached());
}
BENCHMARK(BM_DrawBusyFrame)->Arg(0)->Arg(600)->Unit(benchmark::kMillisecond);

// The real game's frames at 540x960, at moments of the tour: a level at rest
// (level 1 at its first decision), a busy one (level 4's light burst and
// plates after its card) and the success screen's confetti and turning rays. Arg 1:
// the still bottom of the picture held; 0: every frame drawn whole.
void GameFrame(benchmark::State& state, int level, double seconds, const char* card, const char* then = nullptr) {
    static bool registered = [] {
        game::RegisterAllClasses();
        Log::SetEcho(false);
        return true;
    }();
    (void)registered;
    char dir[] = "/tmp/pred-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        app::Options o;
        o.dataDir = dir;
        o.packPath = PRED_GAME_PACK;
        app::App game(o);
        game.Launch();
        auto run = [&](double s) {
            for (int i = 0; i < static_cast<int>(s * 60); ++i) game.world().Step(1.f / 60);
        };
        run(0.1);
        for (int i = 1; i < level; ++i)
            game.world()
                .FindComponentByClass("MenuController")
                ->classInfo()
                .Invoke(*game.world().FindComponentByClass("MenuController"), "ShowSuccessScreen", Value());
        if (level > 1)
            game.world()
                .FindComponentByClass("MenuController")
                ->classInfo()
                .Invoke(*game.world().FindComponentByClass("MenuController"), "NextLevel", Value());
        run(seconds);
        if (card)
            for (GameObject* o : game.world().FindAllNamed(card))
                if (o->activeInHierarchy()) TapAt(game.world(), LayoutOf(*o).Final().Center());
        if (then) {
            Component* menu = game.world().FindComponentByClass("MenuController");
            menu->classInfo().Invoke(*menu, then, Value());
            run(0.5);
        }
        OffscreenFrame frame(game.content(), 540, 960);
        frame.frames().holdBackdrop = state.range(0) != 0;
        for (int i = 0; i < 30; ++i) {  // the art in, and the turned copies made
            game.world().Step(1.f / 60);
            frame.Draw(game.world());
        }
        for (auto _ : state) {
            game.world().Step(1.f / 60);
            frame.Draw(game.world());
        }
        state.counters["draws"] = frame.frames().drawnLastFrame();
        state.counters["held"] = frame.frames().heldItems();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(GameFrame, level1_at_rest, 1, 6.0, nullptr)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameFrame, level4_burst, 4, 8.0, "Level4_ButtonA02")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameFrame, success_screen, 1, 2.0, nullptr, "ShowSuccessScreen")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void BM_BuildDrawList(benchmark::State& state) {
    BusyScene s = MakeBusyScene();
    WindowMapping m = WindowMapping::ForPixels(540, 960);
    // The world is not stepped here, so each pass builds the list from the same state.
    for (auto _ : state) benchmark::DoNotOptimize(BuildDrawList(*s.world, m));
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// The real game's busiest screens while their arrivals play: the success
// screen (banner, stars, coins, count-up) and level 1's choice cards popping
// in. Each screen is shown again every 1.5 s so its motion keeps playing.
void BM_DrawGameScreen(benchmark::State& state, const char* screen) {
    game::RegisterAllClasses();
    Log::SetEcho(false);
    std::string data =
        (std::filesystem::temp_directory_path() / ("pred-bench-screen-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(data);
    {
        app::Options o;
        o.dataDir = data;
        o.packPath = PRED_GAME_PACK;
        app::App game(o);
        game.Launch();
        World& w = game.world();
        for (int i = 0; i < 6; ++i) w.Step(1.f / 60);
        std::vector<GameObject*> shown;
        std::string paths = screen;
        for (size_t at = 0; at <= paths.size();) {
            size_t end = std::min(paths.find(',', at), paths.size());
            if (GameObject* o = w.FindPath(paths.substr(at, end - at))) shown.push_back(o);
            at = end + 1;
        }
        if (shown.empty()) {
            state.SkipWithError("no such screen object");
            return;
        }
        GameObject* gamePlay = w.FindPath("GamePlay");
        if (gamePlay) gamePlay->SetActive(true);
        OffscreenFrame frame(game.content(), 540, 960);
        int n = 0;
        for (auto _ : state) {
            if (n++ % 90 == 0)
                for (GameObject* o : shown) {
                    o->SetActive(false);
                    o->SetActive(true);
                }
            w.Step(1.f / 60);
            frame.Draw(w);
        }
        state.counters["draws"] = frame.frames().drawnLastFrame();
        game.Shutdown();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK_CAPTURE(BM_DrawGameScreen, success, "Canvas/SuccessScreen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawGameScreen, level1_cards, "Canvas/Level1_ButtonA,Canvas/Level1_ButtonB,Canvas/Level1_ButtonC")
    ->Unit(benchmark::kMillisecond);

// Runs the windowed game until its first frame is on screen; reports the time
// from fork to the log line that says so, and the child's peak memory.
void StartToFirstFrame(benchmark::State& state, const char* pack, const char* scene) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1080x1920x24\"");
        return;
    }
    std::string data = (std::filesystem::temp_directory_path() / ("pred-bench-" + std::to_string(getpid()))).string();
    double peakMb = 0;
    for (auto _ : state) {
        int pipefd[2];
        if (pipe(pipefd) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            dup2(pipefd[1], 2);
            close(pipefd[0]);
            setenv("PREDICAMENTS_EXIT_AFTER_FRAMES", "1", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(PRED_GAME_EXE, PRED_GAME_EXE, "--pack", pack, "--scene", scene, "--data-dir", data.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipefd[1]);
        std::string err;
        double firstFrameMs = -1;
        char buf[4096];
        ssize_t n;
        while ((n = read(pipefd[0], buf, sizeof buf)) > 0) {
            err.append(buf, static_cast<size_t>(n));
            if (firstFrameMs < 0 && err.find("first frame presented") != std::string::npos)
                firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        close(pipefd[0]);
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        if (firstFrameMs < 0) {
            state.SkipWithError(("the game showed no frame: " + err.substr(0, 300)).c_str());
            return;
        }
        state.SetIterationTime(firstFrameMs / 1000.0);
        peakMb = std::max(peakMb, ru.ru_maxrss / 1024.0);
    }
    state.counters["peak_MB"] = peakMb;
    std::filesystem::remove_all(data);
}
BENCHMARK_CAPTURE(StartToFirstFrame, demo, PRED_DEMO_PACK, "Demo")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstFrame, game, PRED_GAME_PACK, "Game")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
