#include "app/Frontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "app/WindowSession.h"
#include "platform/backend/sdl/Renderer.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/log/Log.h"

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

// The window's life, between SDL's start and end.
int PlayInWindow(App& game, std::unique_ptr<platform::PageLoad> pages) {
    WindowSessionOptions options;
    options.frameLimit = FrameLimit();
    WindowSession session(game, options);
    if (std::string err = session.Open(std::move(pages)); !err.empty()) {
        std::fprintf(stderr, "predicaments: %s\n", err.c_str());
        return 1;
    }
    bool firstShown = false;
    for (bool more = true; more;) {
        more = session.Frame();
        if (!firstShown && session.framesShown() == 1) {
            firstShown = true;
            platform::Log::Info("first frame presented " + std::to_string(std::lround(MsSince(kProcessStart))) +
                                " ms after start");
        }
        if (more) session.WaitForNextFrame();
    }
    session.Close();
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
        // Started from a desktop there is no terminal: say it where it is seen.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Predicaments", e.what(), nullptr);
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
    int rc = PlayInWindow(game, std::move(pages));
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
