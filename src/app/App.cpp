/*
 * Holds one run of the game together: the folders, the pack, the saved store and the world. The
 * constructor only settles paths; Launch prepares the data folder, log, journal and pack once,
 * then StartRun opens the store and builds the scene. Relaunch repeats just that last part, so the
 * loaded pack is reused. Wherever a run ends, the world goes before the store is closed.
 */
#include "app/App.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/services/ServiceJournal.h"
#include "platform/storage/PrefStorage.h"
#include "services/ServiceSettings.h"

namespace app {

std::string ExecutableDir() {
    char buf[4096];
    // readlink writes no terminating zero, so one byte of the buffer is kept back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    return std::filesystem::path(buf).parent_path().string();
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset; HOME=/home/u alone gives
    // /home/u/.local/share/predicaments.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/predicaments";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/predicaments";
    return "./predicaments-data";
}

App::App(Options o) : options_(std::move(o)) {
    if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir();
    if (options_.packPath.empty()) options_.packPath = ExecutableDir() + "/pack/game.pack";
}

App::~App() { Shutdown(); }

void App::Launch() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    // A folder that already exists leaves ec clear, so later launches pass here.
    if (ec) throw std::runtime_error("cannot create the data folder " + options_.dataDir + ": " + ec.message());
    ::chmod(options_.dataDir.c_str(), 0700);
    platform::Log::SetFile(options_.logFile.empty() ? options_.dataDir + "/predicaments.log" : options_.logFile);
    platform::ServiceJournal::SetDirectory(options_.dataDir);
    game::SetEventLoggingStatus(options_.eventLoggingStatus);
    content_ = platform::Content::LoadPack(options_.packPath);
    if (!content_->HasScene(options_.scene))
        throw std::runtime_error("the pack has no scene \"" + options_.scene + "\"");
    StartRun();
}

platform::World& App::world() {
    if (!world_) throw platform::EngineError("the game is not running (the last relaunch failed)");
    return *world_;
}

void App::StartRun() {
    // A run starts whole or not at all: a half-made world (no scene, no
    // store) would be reached by the next command or frame.
    try {
        platform::PrefStorage::OpenDefault(options_.dataDir);
        game::ResetServiceStandIns();
        world_ = std::make_unique<platform::World>();
        content_->Attach(*world_);
        world_->LoadSceneNow(options_.scene);
    } catch (...) {
        // OpenDefault itself may have thrown, hence the HasDefault check before closing.
        world_.reset();
        if (platform::PrefStorage::HasDefault()) platform::PrefStorage::CloseDefault();
        throw;
    }
}

void App::SyncStore(const char* when) {
    if (!platform::PrefStorage::HasDefault()) return;
    try {
        platform::PrefStorage::Default().Sync();
    } catch (const std::exception& e) {
        platform::Log::Warning(std::string("saving on ") + when + " failed: " + e.what());
    }
}

void App::CloseStore(const char* when) {
    SyncStore(when);
    platform::PrefStorage::CloseDefault();
}

void App::Relaunch() {
    // Destroyed first, so that anything its objects still write to the store is covered by the
    // sync in CloseStore.
    world_.reset();
    CloseStore("relaunch");
    StartRun();
}

void App::Shutdown() {
    world_.reset();
    CloseStore("quit");
}

void App::SetFocus(bool focused) {
    // After a failed relaunch there is no world to pause, yet onFocus is still called.
    if (world_) world_->SetPaused(!focused);
    if (!focused) SyncStore("focus loss");
    if (onFocus) onFocus(*this, focused);
}

}  // namespace app
