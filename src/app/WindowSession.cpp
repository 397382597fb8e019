/*
 * Runs the game in an SDL window, one frame per call. Open builds the window, renderer and frame
 * drawer and connects input to the game; Frame then takes events, moves the world in fixed steps,
 * brings the audio up to date, draws and presents. SDL state lives in Parts, which Open creates
 * and Close destroys, while open_ turns Frame, WaitForNextFrame and SetVisible into no-ops outside
 * that span. Frame and SetVisible share last_, the moment from which the next frame's elapsed time
 * is measured.
 */
#include "app/WindowSession.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/Driver.h"
#include "platform/audio/AudioSync.h"
#include "platform/audio/Mixer.h"
#include "platform/backend/sdl/AudioDevice.h"
#include "platform/backend/sdl/FrontendInput.h"
#include "platform/backend/sdl/Renderer.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Panels.h"

namespace app {

namespace {

// The counter keeps names apart within one run: two shots in the same second share the time stamp
// but end in -1 and -2.
std::string ScreenshotName(const std::string& dir) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    static int n = 0;
    return dir + "/screenshots/predicaments-" + stamp + "-" + std::to_string(++n) + ".png";
}

}  // namespace

struct WindowSession::Parts {
    // First, so it outlives the device whose callback pulls from it.
    platform::Mixer mixer;
    platform::AudioDevice device{mixer};
    platform::AudioSync audio{mixer};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    std::unique_ptr<platform::FrameRenderer> frames;
    platform::FrontendInput input;
    bool screenshotWanted = false;

    // The frame drawer was built on the renderer, and the renderer on the window, so they go in
    // reverse order. The null checks cover an Open that stopped partway.
    ~Parts() {
        frames.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    // Window units and output pixels differ on a high-density display: a 540 by 960 window may
    // have 1080 by 1920 pixels. If either size comes back as zero, a plain 540 by 960 mapping
    // keeps zeros out of the layout.
    platform::WindowMapping CurrentMapping() const {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return platform::WindowMapping::For(540, 960, 540, 960);
        return platform::WindowMapping::For(ww, wh, pw, ph);
    }
};

WindowSession::WindowSession(App& game, WindowSessionOptions options) : game_(game), options_(options) {}

WindowSession::~WindowSession() { Close(); }

// This and the next two accessors dereference parts_ unchecked, so they are for use between a
// successful Open and Close; renderer() alone accepts a missing parts_.
platform::Mixer& WindowSession::mixer() { return parts_->mixer; }

platform::FrameRenderer& WindowSession::frames() { return *parts_->frames; }

const platform::WindowMapping& WindowSession::mapping() const { return parts_->input.mapping(); }

SDL_Renderer* WindowSession::renderer() const { return parts_ ? parts_->renderer : nullptr; }

// A failure returns its message with open_ still false and parts_ half built; Close or the
// destructor then drops what exists. The callbacks are connected only after every step that can
// fail.
std::string WindowSession::Open(std::unique_ptr<platform::PageLoad> pages) {
    parts_ = std::make_unique<Parts>();
    Parts& p = *parts_;
    p.window = SDL_CreateWindow("Predicaments", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!p.window) return std::string("cannot open a window: ") + SDL_GetError();
    SDL_SetWindowMinimumSize(p.window, 180, 320);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    p.renderer = SDL_CreateRenderer(p.window, -1, flags);
    // Without an accelerated renderer the software one is tried before giving up.
    if (!p.renderer) p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_SOFTWARE);
    if (!p.renderer) return std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(p.renderer, &info);
    // The software renderer claims vsync but presents at once.
    p.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    platform::Log::Info(std::string("window: renderer ") + (info.name ? info.name : "?") +
                        (p.vsync ? ", vsync" : ", no vsync"));

    try {
        p.frames = std::make_unique<platform::FrameRenderer>(p.renderer, game_.content(), pages.get());
        pages.reset();
        // The held backdrop is drawn as the window's own pixels are, so its copy is exact.
        p.frames->SetOutputFormat(SDL_GetWindowPixelFormat(p.window));
        p.frames->logArtTimes = true;
    } catch (const std::exception& e) {
        return e.what();
    }

    if (options_.openAudioDevice) p.device.Open();
    p.audio.decodeInBackground = options_.decodeAudioInBackground;
    // This callback is stored in the game, not in the session, so it checks parts_ and Close
    // clears it.
    game_.onFocus = [this](App&, bool focused) {
        if (parts_) parts_->audio.SetFocus(focused);
    };

    p.input.world = [this]() -> platform::World& { return game_.world(); };
    p.input.onFocus = [this](bool focused) { game_.SetFocus(focused); };
    // Only a flag is set here, because the pixels have to be read between drawing and presenting,
    // which Frame does.
    p.input.onScreenshot = [this] { parts_->screenshotWanted = true; };
    p.input.onBack = [this] { platform::PressBack(game_.world()); };
    // Starting the clock last keeps the time spent opening out of the first frame's step.
    last_ = Clock::now();
    open_ = true;
    return "";
}

bool WindowSession::Frame() {
    if (!open_) return false;
    Parts& p = *parts_;
    frameStart_ = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!p.input.Handle(e)) return false;
    // Taken after the events, so a resize among them already counts for this frame's drawing.
    p.input.SetMapping(p.CurrentMapping());

    const auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    stepStart_ = now;
    // The game steps exactly as under the driver, 1/60 s at a time;
    // a long stall (a drag of the window, a debugger) is not caught up.
    if (stepTime) {
        // Leftover time carries over: 0.04 s runs two steps of 1/60 s and keeps about 0.007 s for
        // the next frame.
        pending_ += std::min(dt, 0.25);
        int steps = 0;
        while (pending_ >= Driver::kStep && steps < 4) {
            game_.world().Step(Driver::kStep);
            pending_ -= Driver::kStep;
            ++steps;
        }
        // Reaching four steps discards the rest, so a 0.25 s stall, worth fifteen steps, moves the
        // game by four and leaves no backlog.
        if (steps == 4) pending_ = 0;
        // The first frame shown is one the game has stepped: its first-frame
        // work (the home screen, the gold) is on it, not a blank scene.
        if (game_.world().frame() == 0) game_.world().Step(Driver::kStep);
    } else {
        pending_ = 0;
    }
    p.audio.Sync(game_.world());
    // Audio follows real time even while stepTime is false, but by at most a quarter second per
    // frame. An open device pulls from the mixer itself, so the mixer is moved by hand only when
    // there is neither a device nor an audioOut.
    const double audioDt = std::min(dt, 0.25);
    if (audioOut)
        audioOut(mixer(), audioDt);
    else if (!p.device.IsOpen())
        mixer().Advance(static_cast<int>(std::lround(audioDt * platform::kMixRate)));

    p.frames->Draw(game_.world(), p.input.mapping());
    if (p.screenshotWanted) {
        // Cleared before the attempt, so a failed save is logged once and not retried every frame.
        p.screenshotWanted = false;
        SDL_Surface* shot = platform::ReadPixels(p.renderer);
        std::string file = ScreenshotName(game_.options().dataDir);
        std::string err =
            shot ? platform::SavePng(shot, file) : std::string("cannot read the window: ") + SDL_GetError();
        if (shot) SDL_FreeSurface(shot);
        if (err.empty())
            platform::Log::Info("screenshot saved to " + file);
        else
            platform::Log::Warning("screenshot: " + err);
    }
    SDL_RenderPresent(p.renderer);
    lastFrameMs_ = std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count();
    ++framesShown_;
    // Both endings are tested after presenting, so the last frame is still shown and counted: with
    // a limit of 3, the third call returns false.
    if (game_.world().quitRequested) return false;  // the game's own QUIT
    return !(options_.frameLimit > 0 && framesShown_ >= options_.frameLimit);
}

void WindowSession::WaitForNextFrame() {
    if (!open_) return;
    // Passing null leaves the event in the queue for Frame to handle; the wait ends early when one
    // arrives.
    if (!parts_->input.focused())
        SDL_WaitEventTimeout(nullptr, 50);  // nothing moves: spare the battery
    else if (!parts_->vsync) {
        double spent = std::chrono::duration<double>(Clock::now() - stepStart_).count();
        // The delay is cut to whole milliseconds: after 10 ms of work, 6.67 ms remain and 6 are
        // slept. With vsync, presenting does the waiting instead.
        if (spent < Driver::kStep) SDL_Delay(static_cast<Uint32>((Driver::kStep - spent) * 1000));
    }
}

void WindowSession::SetVisible(bool visible) {
    if (!open_) return;
    parts_->input.SetMapping(parts_->CurrentMapping());
    game_.SetFocus(visible);
    // The frame after a long hidden stretch must not count it as play time.
    last_ = Clock::now();
}

// Safe to repeat: a second call, or one after a failed Open, only drops parts_. Otherwise sound
// stops before the game shuts down, and the focus callback is removed before the parts it uses are
// gone.
void WindowSession::Close() {
    if (!open_) {
        parts_.reset();
        return;
    }
    open_ = false;
    parts_->audio.StopAll();
    parts_->device.Close();
    game_.Shutdown();
    parts_->frames.reset();
    game_.onFocus = nullptr;
    parts_.reset();
}

}  // namespace app
