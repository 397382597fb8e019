#pragma once
// The game in a window, one frame at a time. The desktop calls Frame() in a
// loop; the browser calls it from its animation-frame callback, since a page
// must hand control back to the browser after every frame.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/App.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {
class AudioDevice;
class AudioSync;
class FrameRenderer;
class FrontendInput;
class Mixer;
class PageLoad;
struct WindowMapping;
}  // namespace platform

namespace app {

struct WindowSessionOptions {
    // Open SDL's audio output. The browser feeds its own output instead,
    // through `audioOut`.
    bool openAudioDevice = true;
    // Decode music on a worker thread (the browser has none).
    bool decodeAudioInBackground = true;
    // Ask the renderer for vsync (the browser's animation frames pace it already).
    bool vsync = true;
    // Stop after this many frames (0: never); for benchmarks and smoke runs.
    long frameLimit = 0;
};

class WindowSession {
public:
    WindowSession(App& game, WindowSessionOptions options);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Opens the window, its renderer and the audio output, and uploads the
    // pack's pages (from `pages` when their decoding has started). Returns
    // "" or what went wrong.
    std::string Open(std::unique_ptr<platform::PageLoad> pages);

    // One frame: the window's events, the game's fixed steps for the time
    // that passed, audio, drawing and presenting. Returns false once the
    // player closes the window (or the frame limit is reached).
    bool Frame();
    // What is left of the frame on the desktop: sleeps without vsync, waits
    // for events while the game is in the background.
    void WaitForNextFrame();
    // Stops the audio, saves and ends the run.
    void Close();

    // The page going to the background and back (the browser calls this at
    // once, since no frame runs while its tab is hidden).
    void SetVisible(bool visible);

    // Called after each frame with the mixer and the seconds that passed,
    // in place of advancing a device-less mixer silently.
    std::function<void(platform::Mixer&, double dt)> audioOut;
    // While false, frames draw but game time stands still (a page driven by
    // the driver hook moves time only through "wait").
    bool stepTime = true;

    long framesShown() const { return framesShown_; }
    // Milliseconds the last frame's own work took (events to present).
    double lastFrameMs() const { return lastFrameMs_; }
    SDL_Renderer* renderer() const;
    // How the game sits in the window now (valid once open).
    const platform::WindowMapping& mapping() const;
    platform::Mixer& mixer();
    platform::FrameRenderer& frames();

private:
    struct Parts;
    using Clock = std::chrono::steady_clock;
    App& game_;
    WindowSessionOptions options_;
    std::unique_ptr<Parts> parts_;
    long framesShown_ = 0;
    double pending_ = 0;
    double lastFrameMs_ = 0;
    Clock::time_point last_{};
    Clock::time_point frameStart_{};  // before the frame's events
    Clock::time_point stepStart_{};   // after them, as the frame's own clock
    bool open_ = false;
};

}  // namespace app
