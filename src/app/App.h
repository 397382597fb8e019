#pragma once
// One run of the game: the pack, the world, the saved state, the services.
// The window front end and the headless driver both drive an App.
#include <functional>
#include <memory>
#include <string>

#include "platform/content/Content.h"
#include "platform/scene/World.h"

namespace app {

struct Options {
    std::string dataDir;
    std::string packPath;
    std::string scene = "Game";
    std::string eventLoggingStatus = "available";
    // Where the log goes; empty: predicaments.log in the data folder.
    std::string logFile;
    int screenshotW = 540, screenshotH = 960;
    std::string windowScript;  // the window played from a driver script ("" = by hand)
};

class App {
public:
    explicit App(Options o);
    ~App();

    // Opens the data directory and the pack, builds the scene. Throws
    // std::runtime_error with a clear message when something is missing.
    void Launch();
    // Ends this run and starts a new one from the saved data, as a fresh
    // launch of the game would.
    void Relaunch();
    void Shutdown();
    // App to the background / back: game time pauses and resumes (and, through
    // onFocus, the front end's sound); saved state is made durable when leaving.
    void SetFocus(bool focused);

    // Whether a run is going: false after a relaunch that failed (its error
    // was reported) until the next one succeeds.
    bool running() const { return world_ != nullptr; }
    // Throws platform::EngineError "the game is not running" when not running().
    platform::World& world();
    const platform::Content& content() const { return *content_; }
    const Options& options() const { return options_; }

    // Called by the frame loop before and after each step (audio sync, …).
    std::function<void(App&, bool focused)> onFocus;

private:
    void StartRun();
    // Makes the saved state durable; a failure is logged, never thrown: it
    // runs on focus loss and on the way out, where nobody could handle it.
    void SyncStore(const char* when);
    void CloseStore(const char* when);
    Options options_;
    std::unique_ptr<platform::Content> content_;
    std::unique_ptr<platform::World> world_;
};

std::string DefaultDataDir();
std::string ExecutableDir();

}  // namespace app
