#include "app/Frontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "platform/backend/sdl/AudioDevice.h"
#include "platform/backend/sdl/AudioSync.h"
#include "platform/backend/sdl/FrontendInput.h"
#include "platform/backend/sdl/Mixer.h"
#include "platform/backend/sdl/Renderer.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/log/Log.h"
#include "platform/services/ServiceJournal.h"
#include "platform/scene/World.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
// As close to the start of the process as static initialisation gets.
const Clock::time_point kProcessStart = Clock::now();

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A frame-count limit for benchmarks and smoke runs: PREDICAMENTS_EXIT_AFTER_FRAMES=N.
long FrameLimit() {
    const char* s = std::getenv("PREDICAMENTS_EXIT_AFTER_FRAMES");
    if (!s || !*s) return 0;
    char* end = nullptr;
    long n = std::strtol(s, &end, 10);
    if (!end || *end || n <= 0) {
        std::fprintf(stderr, "predicaments: PREDICAMENTS_EXIT_AFTER_FRAMES=%s is not a positive whole number; ignored\n", s);
        return 0;
    }
    return n;
}

std::string ScreenshotName(const std::string& dir) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    static int n = 0;
    return dir + "/screenshots/predicaments-" + stamp + "-" + std::to_string(++n) + ".png";
}

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    ~SdlWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// With no GPU, OpenGL is itself a software rasteriser that takes a tenth of
// a second to start (llvmpipe); SDL's own software renderer draws as fast and
// opens at once. The environment (SDL_RENDER_DRIVER) still has the last word.
bool HasGpu() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

platform::WindowMapping CurrentMapping(const SdlWindow& w) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w.window, &ww, &wh);
    SDL_GetRendererOutputSize(w.renderer, &pw, &ph);
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return platform::WindowMapping::For(540, 960, 540, 960);
    return platform::WindowMapping::For(ww, wh, pw, ph);
}

// The window's life, between SDL's start and end.
int PlayInWindow(App& game, std::unique_ptr<platform::PageLoad>& pages) {
    SdlWindow win;
    win.window = SDL_CreateWindow("Predicaments", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!win.window) {
        std::fprintf(stderr, "predicaments: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(win.window, 180, 320);
    win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    if (!win.renderer) {
        std::fprintf(stderr, "predicaments: cannot draw in the window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(win.renderer, &info);
    // The software renderer claims vsync but presents at once.
    win.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    platform::Log::Info(std::string("window: renderer ") + (info.name ? info.name : "?") +
                        (win.vsync ? ", vsync" : ", no vsync"));

    std::unique_ptr<platform::FrameRenderer> frames;
    try {
        frames = std::make_unique<platform::FrameRenderer>(win.renderer, game.content(), pages.get());
        pages.reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "predicaments: %s\n", e.what());
        return 1;
    }

    platform::Mixer mixer;
    platform::AudioDevice device(mixer);
    device.Open();
    platform::AudioSync audio(mixer);
    audio.decodeInBackground = true;
    game.onFocus = [&](App&, bool focused) { audio.SetFocus(focused); };

    bool screenshotWanted = false;
    platform::FrontendInput input;
    input.world = [&]() -> platform::World& { return game.world(); };
    input.onFocus = [&](bool focused) { game.SetFocus(focused); };
    input.onScreenshot = [&] { screenshotWanted = true; };

    const long frameLimit = FrameLimit();
    long framesShown = 0;
    double pending = 0;
    auto last = Clock::now();
    bool running = true;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!input.Handle(e)) running = false;
        if (!running) break;
        input.SetMapping(CurrentMapping(win));

        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // The game steps exactly as under the driver, 1/60 s at a time;
        // a long stall (a drag of the window, a debugger) is not caught up.
        pending += std::min(dt, 0.25);
        int steps = 0;
        while (pending >= Driver::kStep && steps < 4) {
            game.world().Step(Driver::kStep);
            pending -= Driver::kStep;
            ++steps;
        }
        if (steps == 4) pending = 0;
        audio.Sync(game.world());
        // No driver reads the window's call and log records: let them go.
        platform::ServiceJournal::Drain();
        platform::Log::Drain();
        if (!device.IsOpen()) mixer.Advance(static_cast<int>(std::lround(std::min(dt, 0.25) * platform::kMixRate)));

        frames->Draw(game.world(), input.mapping());
        if (screenshotWanted) {
            screenshotWanted = false;
            SDL_Surface* shot = platform::ReadPixels(win.renderer);
            std::string file = ScreenshotName(game.options().dataDir);
            std::string err = shot ? platform::SavePng(shot, file) : std::string("cannot read the window: ") + SDL_GetError();
            if (shot) SDL_FreeSurface(shot);
            if (err.empty()) platform::Log::Info("screenshot saved to " + file);
            else platform::Log::Warning("screenshot: " + err);
        }
        SDL_RenderPresent(win.renderer);
        if (++framesShown == 1)
            platform::Log::Info("first frame presented " + std::to_string(std::lround(MsSince(kProcessStart))) +
                                " ms after start");
        if (frameLimit > 0 && framesShown >= frameLimit) break;
        if (!input.focused()) SDL_WaitEventTimeout(nullptr, 50);  // nothing moves: spare the battery
        else if (!win.vsync) {
            double spent = std::chrono::duration<double>(Clock::now() - now).count();
            if (spent < Driver::kStep) SDL_Delay(static_cast<Uint32>((Driver::kStep - spent) * 1000));
        }
    }
    audio.StopAll();
    device.Close();
    game.Shutdown();
    frames.reset();
    game.onFocus = nullptr;
    return 0;
}

}  // namespace

int RunWindowed(const Options& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (!HasGpu()) {
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    App game(options);
    try {
        game.Launch();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "predicaments: %s\n", e.what());
        return 1;
    }
    std::unique_ptr<platform::PageLoad> pages;
    try {
        pages = std::make_unique<platform::PageLoad>(game.content());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "predicaments: %s\n", e.what());
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "predicaments: cannot open a window (%s); without a display, use --headless --script FILE\n",
                     SDL_GetError());
        return 1;
    }
    int rc = PlayInWindow(game, pages);
    SDL_Quit();
    return rc;
}

std::function<std::string(App&, const std::string&, int, int)> HeadlessScreenshot() {
    struct State {
        std::unique_ptr<platform::OffscreenFrame> frame;
        const platform::Content* content = nullptr;
    };
    auto state = std::make_shared<State>();
    return [state](App& game, const std::string& file, int w, int h) -> std::string {
        try {
            if (!state->frame || state->content != &game.content() || state->frame->width() != w ||
                state->frame->height() != h) {
                state->frame.reset();
                state->frame = std::make_unique<platform::OffscreenFrame>(game.content(), w, h);
                state->content = &game.content();
            }
            state->frame->Draw(game.world());
            return platform::SavePng(state->frame->surface(), file);
        } catch (const std::exception& e) {
            return std::string("screenshot ") + file + " failed: " + e.what();
        }
    };
}

}  // namespace app
