#include "app/Frontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "app/WindowSession.h"
#include "platform/backend/sdl/Renderer.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/log/Log.h"
#include "platform/services/ServiceJournal.h"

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
        std::fprintf(stderr,
                     "predicaments: PREDICAMENTS_EXIT_AFTER_FRAMES=%s is not a positive whole number; ignored\n", s);
        return 0;
    }
    return n;
}

// With no GPU, OpenGL is itself a software rasteriser that takes a tenth of
// a second to start (llvmpipe); SDL's own software renderer draws as fast and
// opens at once. The environment (SDL_RENDER_DRIVER) still has the last word.
bool HasGpu() {
#ifdef __linux__
    // With an error_code, a missing /dev/dri gives an empty walk instead of an exception, and so
    // ends in false. A render node such as renderD128 counts as a GPU; a card0 entry alone does
    // not.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// The window played from a driver script, one command at a time between
// frames: "wait S" and "frames N" let the window run that many frames (60 a
// second) as it would for a player; every other line goes to the driver.
// The log tells what a player would see: each tap's time to the next frame
// on screen, the frames slower than a 60 Hz display's, the peak memory.
class WindowScript {
public:
    WindowScript(App& game, const std::string& file) : in_(file), driver_(game, answers_) {
        if (!in_) throw std::runtime_error("cannot read script " + file);
        driver_.screenshot = HeadlessScreenshot();
    }
    // Before a frame: false once the script is over.
    bool BeforeFrame() {
        if (countdown_ > 0) {
            --countdown_;
            return true;
        }
        std::string line;
        while (std::getline(in_, line)) {
            ++lineNo_;
            std::istringstream words(line);
            std::string cmd;
            double n = 0;
            words >> cmd;
            if ((cmd == "wait" || cmd == "frames") && words >> n) {
                countdown_ = cmd == "wait" ? std::lround(n / Driver::kStep) : std::lround(n);
                return true;
            }
            const auto t0 = Clock::now();
            bool malformed = false;
            if (!driver_.Execute(line, lineNo_, malformed)) return false;
            // Only what happened counts: a tap on something not there is no tap.
            if ((cmd == "tap" || cmd == "tap-at" || cmd == "call") &&
                answers_.str().find("\"ok\":true") != std::string::npos) {
                tapAt_ = t0;
                tapped_ = line;
            }
            answers_.str("");
        }
        return false;
    }
    // After a frame is on screen; `ms` is how long the frame took to make.
    void AfterFrame(double ms, const platform::FrameRenderer& frames) {
        if (++frames_ % 300 == 0) {
            long rss = 0;
            if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
                long size = 0;
                if (std::fscanf(f, "%ld %ld", &size, &rss) != 2) rss = 0;
                std::fclose(f);
            }
            rusage ru{};
            getrusage(RUSAGE_SELF, &ru);
            platform::Log::Info("window: resident " + std::to_string(rss * 4096 / 1048576) + " MB (peak " +
                                std::to_string(ru.ru_maxrss / 1024) + " MB); pages " +
                                std::to_string(frames.pageBytesHeld() / 1048576) + " MB, turned copies " +
                                std::to_string(frames.turnedBytes() / 1048576) + " MB");
        }
        slowest_ = std::max(slowest_, ms);
        if (ms > 1000.0 / 60) ++slow_;
        if (afterTap_ > 0) {
            slowestAfterTap_ = std::max(slowestAfterTap_, ms);
            if (--afterTap_ == 0)
                platform::Log::Info("window: " + tappedBefore_ + ": slowest of the next 30 frames " +
                                    Ms(slowestAfterTap_));
        }
        if (tapAt_) {
            afterTap_ = 30;
            slowestAfterTap_ = 0;
            tappedBefore_ = tapped_;
            double tap = std::chrono::duration<double, std::milli>(Clock::now() - *tapAt_).count();
            slowestTap_ = std::max(slowestTap_, tap);
            platform::Log::Info("window: " + tapped_ + ": to screen " + Ms(tap));
            tapAt_.reset();
        }
    }
    ~WindowScript() {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        platform::Log::Info("window: " + std::to_string(frames_) + " frames, " + std::to_string(slow_) +
                            " slower than 16.7 ms, slowest " + Ms(slowest_) + "; slowest tap to screen " +
                            Ms(slowestTap_) + "; peak memory " + std::to_string(ru.ru_maxrss / 1024) + " MB");
    }

private:
    static std::string Ms(double ms) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f ms", ms);
        return b;
    }
    std::ifstream in_;
    std::ostringstream answers_;
    Driver driver_;
    int lineNo_ = 0;
    long countdown_ = 0;
    std::optional<Clock::time_point> tapAt_;
    std::string tapped_, tappedBefore_;
    int afterTap_ = 0;
    double slowestAfterTap_ = 0;
    long frames_ = 0, slow_ = 0;
    double slowest_ = 0, slowestTap_ = 0;
};

// The window's life, between SDL's start and end.
int PlayInWindow(App& game, std::unique_ptr<platform::PageLoad> pages) {
    WindowSessionOptions options;
    options.frameLimit = FrameLimit();
    WindowSession session(game, options);
    if (std::string err = session.Open(std::move(pages)); !err.empty()) {
        std::fprintf(stderr, "predicaments: %s\n", err.c_str());
        return 1;
    }
    std::unique_ptr<WindowScript> script;
    if (!game.options().windowScript.empty()) {
        try {
            script = std::make_unique<WindowScript>(game, game.options().windowScript);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "predicaments: %s\n", e.what());
            return 2;
        }
    }
    bool firstShown = false;
    for (bool more = true; more;) {
        if (script && !script->BeforeFrame()) break;
        more = session.Frame();
        // No driver reads the window's call and log records: let them go.
        platform::ServiceJournal::Drain();
        platform::Log::Drain();
        if (script) script->AfterFrame(session.lastFrameMs(), session.frames());
        if (!firstShown && session.framesShown() == 1) {
            firstShown = true;
            platform::Log::Info("first frame presented " + std::to_string(std::lround(MsSince(kProcessStart))) +
                                " ms after start");
        }
        if (more) session.WaitForNextFrame();
    }
    script.reset();
    session.Close();
    return 0;
}

}  // namespace

int RunWindowed(const Options& options) {
#ifdef __GLIBC__
    // Pages, turned copies and music come and go in blocks of megabytes:
    // give each straight back to the system when it goes, rather than let
    // the heap hold it (glibc raises its threshold past such blocks).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
        // The first step makes the first screen (a new player's first level
        // comes with it): decode just its art while the window opens.
        game.world().Step(Driver::kStep);
        pages = std::make_unique<platform::PageLoad>(game.content(), game.world().ArtInUse(false));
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
    // std::function needs a copyable callable and State holds a unique_ptr, so the state is
    // shared; copies of the function use the same frame.
    auto state = std::make_shared<State>();
    return [state](App& game, const std::string& file, int w, int h) -> std::string {
        try {
            if (!state->frame || state->content != &game.content() || state->frame->width() != w ||
                state->frame->height() != h) {
                // Rebuilt only when the content object or the size changes. The old frame is freed
                // first, so two do not exist at once, and if the new one throws, frame stays null
                // and the next call tries again.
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
