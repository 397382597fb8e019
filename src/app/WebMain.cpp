// predicaments in the browser: the same game, window session and driver as
// the desktop, run from the page's animation frames. The page (loader.js)
// mounts the saved-state folder, puts the pack at /game.pack and starts
// main(); from then on it talks to the game through the pred_web_* calls.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <emscripten.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Driver.h"
#include "app/WindowSession.h"
#include "game/GameClasses.h"
#include "platform/Engine.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/Mixer.h"
#include "platform/backend/sdl/Renderer.h"
#include "platform/log/Log.h"
#include "platform/storage/PrefStorage.h"
#include "platform/ui/UI.h"

// ---- the page's side (loader.js defines window.predicaments) --------------

// clang-format off
EM_JS(void, pred_page_failed, (const char* what), { predicaments._failed(UTF8ToString(what)); });
EM_JS(void, pred_page_first_frame, (), { predicaments._firstFrame(); });
EM_JS(void, pred_page_frame, (double ms), { predicaments._frame(ms); });
EM_JS(void, pred_page_persist, (), { predicaments._persist(); });
EM_JS(int, pred_page_audio_wanted, (int rate), { return predicaments._audioWanted(rate); });
EM_JS(void, pred_page_audio_push, (const float* samples, int frames), {
    predicaments._audioPush(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * 2));
});
// clang-format on

namespace {

struct Web {
    std::unique_ptr<app::App> game;
    std::unique_ptr<app::WindowSession> session;
    std::ostringstream driverOut;
    std::unique_ptr<app::Driver> driver;
    std::string answer;
    std::vector<float> mixBuffer;
    // Saved state: the store's writes reach IndexedDB only when the page
    // copies the file system there; this is the write last copied.
    uint64_t persistedStore = 0, persistedGeneration = 0;
    double dirtySince = -1;
    bool firstFrame = false;
    // For figures: wait for the graphics process to finish each frame, so a
    // frame's time includes drawing its pixels, not only issuing the calls.
    bool finishFrames = false;
};

Web* gWeb = nullptr;

// A write is copied to IndexedDB within this long, even in a stream of
// writes (each copy takes the whole folder, so a burst is copied once).
constexpr double kPersistDelayMs = 250;

void PersistIfWritten(bool now) {
    if (!platform::PrefStorage::HasDefault()) return;
    auto& store = platform::PrefStorage::Default();
    const bool written = store.instanceId() != gWeb->persistedStore || store.generation() != gWeb->persistedGeneration;
    const double t = emscripten_get_now();
    if (written && gWeb->dirtySince < 0) gWeb->dirtySince = t;
    if (!now && (!written || t - gWeb->dirtySince < kPersistDelayMs)) return;
    gWeb->persistedStore = store.instanceId();
    gWeb->persistedGeneration = store.generation();
    gWeb->dirtySince = -1;
    pred_page_persist();
}

// Feeds the page's audio output what it asks for; before the first tap
// starts it (browsers allow sound only after a gesture) the mixer moves on
// silently, as with no sound card.
void AudioOut(platform::Mixer& mixer, double dt) {
    int wanted = pred_page_audio_wanted(platform::kMixRate);
    if (wanted < 0) {
        mixer.Advance(static_cast<int>(std::lround(dt * platform::kMixRate)));
        return;
    }
    if (wanted == 0) return;
    gWeb->mixBuffer.resize(static_cast<size_t>(wanted) * 2);
    mixer.Mix(gWeb->mixBuffer.data(), wanted);
    pred_page_audio_push(gWeb->mixBuffer.data(), wanted);
}

void Tick() {
    if (!gWeb->session) return;
    const double start = emscripten_get_now();
    // A page is not quit from inside (Esc, say): the frame that saw it is
    // simply skipped.
    if (!gWeb->session->Frame()) return;
    if (gWeb->finishFrames) glFinish();
    pred_page_frame(emscripten_get_now() - start);
    if (!gWeb->firstFrame) {
        gWeb->firstFrame = true;
        pred_page_first_frame();
    }
    PersistIfWritten(false);
}

}  // namespace

extern "C" {

// One driver line; returns its JSON answer (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* pred_web_driver(const char* line) {
    if (!gWeb || !gWeb->driver) return "{\"ok\":false,\"error\":\"the game is not running\"}";
    gWeb->driverOut.str("");
    bool malformed = false;
    gWeb->driver->Execute(line ? line : "", 1, malformed);
    gWeb->answer = gWeb->driverOut.str();
    while (!gWeb->answer.empty() && gWeb->answer.back() == '\n') gWeb->answer.pop_back();
    PersistIfWritten(false);
    return gWeb->answer.c_str();
}

// The tab hidden or shown: pause and save at once (no frame runs while
// hidden), resume when back.
EMSCRIPTEN_KEEPALIVE void pred_web_visible(int visible) {
    if (!gWeb || !gWeb->session) return;
    gWeb->session->SetVisible(visible != 0);
    if (!visible) PersistIfWritten(true);
}

// A page driven by the driver hook holds game time between its "wait"s.
EMSCRIPTEN_KEEPALIVE void pred_web_step_time(int on) {
    if (gWeb && gWeb->session) gWeb->session->stepTime = on != 0;
}

// Where the topmost active object of that name (or path tail) is, in CSS
// pixels from the canvas's top-left: {"ok":true,"x":..,"y":..,"w":..,"h":..}.
EMSCRIPTEN_KEEPALIVE const char* pred_web_locate(const char* name) {
    gWeb->answer = "{\"ok\":false}";
    if (!gWeb->session || !name) return gWeb->answer.c_str();
    platform::World& w = gWeb->game->world();
    const std::string wanted = name, tail = "/" + wanted;
    platform::GameObject* top = nullptr;
    for (auto* o : platform::CanvasDrawOrder(w)) {
        if (!o->activeInHierarchy()) continue;
        const std::string path = o->Path();
        if (o->name() == wanted || path == wanted ||
            (path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0))
            top = o;
    }
    if (!top) return gWeb->answer.c_str();
    const platform::WindowMapping& m = gWeb->session->mapping();
    const platform::Rect r = platform::LayoutOf(*top).Final();
    const platform::Canvas* canvas = platform::CanvasOf(*top);
    const platform::Affine toPixels = m.CanvasMap(canvas ? canvas->referenceResolution : platform::Vec2{1080, 1920});
    const platform::Vec2 a = toPixels.Apply({r.x, r.y}), b = toPixels.Apply({r.x + r.w, r.y + r.h});
    const float perCss = static_cast<float>(m.pixelW) / static_cast<float>(m.windowW);
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"ok\":true,\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f}",
                  std::min(a.x, b.x) / perCss, std::min(a.y, b.y) / perCss, std::abs(b.x - a.x) / perCss,
                  std::abs(b.y - a.y) / perCss);
    gWeb->answer = buf;
    return gWeb->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void pred_web_finish_frames(int on) {
    if (gWeb) gWeb->finishFrames = on != 0;
}

// The allocator's figures: bytes in use now, and the most the heap has
// held at once (what the page's memory had to grow to).
EMSCRIPTEN_KEEPALIVE const char* pred_web_heap() {
    const struct mallinfo m = mallinfo();
    gWeb->answer =
        "{\"heapInUseBytes\":" + std::to_string(m.uordblks) + ",\"heapPeakBytes\":" + std::to_string(m.usmblks) + "}";
    return gWeb->answer.c_str();
}

}  // extern "C"

// The page passes "--driven" (its address has ?driven) for tests: game time
// then moves only through the driver hook's "wait", as under --headless.
int main(int argc, char** argv) {
    bool driven = false;
    for (int i = 1; i < argc; ++i) driven = driven || std::string(argv[i]) == "--driven";
    game::RegisterAllClasses();
    gWeb = new Web();
    app::Options opt;
    opt.dataDir = "/data";
    opt.packPath = "/game.pack";
    opt.logFile = "/tmp/predicaments.log";  // the log stays out of the saved folder
    gWeb->game = std::make_unique<app::App>(opt);
    const double t0 = emscripten_get_now();
    auto since = [t0] { return std::to_string(std::lround(emscripten_get_now() - t0)) + " ms"; };
    try {
        gWeb->game->Launch();
        platform::Log::Info("web: pack and scene ready after " + since());
    } catch (const std::exception& e) {
        pred_page_failed(e.what());
        return 1;
    }
    std::unique_ptr<platform::PageLoad> pages;
    try {
        pages = std::make_unique<platform::PageLoad>(gWeb->game->content());
        platform::Log::Info("web: texture pages decoded after " + since());
    } catch (const std::exception& e) {
        pred_page_failed(e.what());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Keys go to the game only while the canvas has them, not from the whole page.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        pred_page_failed((std::string("cannot start the display: ") + SDL_GetError()).c_str());
        return 1;
    }
    app::WindowSessionOptions options;
    options.openAudioDevice = false;
    options.decodeAudioInBackground = false;
    options.vsync = false;
    gWeb->session = std::make_unique<app::WindowSession>(*gWeb->game, options);
    if (std::string err = gWeb->session->Open(std::move(pages)); !err.empty()) {
        pred_page_failed(err.c_str());
        return 1;
    }
    platform::Log::Info("web: window open and pages uploaded after " + since());
    gWeb->session->audioOut = AudioOut;
    gWeb->session->stepTime = !driven;
    gWeb->driver = std::make_unique<app::Driver>(*gWeb->game, gWeb->driverOut);
    // The pack has been read into memory: the page's copy can go.
    std::remove(opt.packPath.c_str());
    emscripten_set_main_loop(Tick, 0, 1);
    return 0;
}
