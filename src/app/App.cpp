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
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    return std::filesystem::path(buf).parent_path().string();
}

std::string DefaultDataDir() {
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
    if (ec) throw std::runtime_error("cannot create the data folder " + options_.dataDir + ": " + ec.message());
    ::chmod(options_.dataDir.c_str(), 0700);
    platform::Log::SetFile(options_.logFile.empty() ? options_.dataDir + "/predicaments.log" : options_.logFile);
    platform::ServiceJournal::SetDirectory(options_.dataDir);
    game::SetEventLoggingStatus(options_.eventLoggingStatus);
    content_ = platform::Content::LoadPack(options_.packPath);
    if (!content_->HasScene(options_.scene)) throw std::runtime_error("the pack has no scene \"" + options_.scene + "\"");
    StartRun();
}

void App::StartRun() {
    platform::PrefStorage::OpenDefault(options_.dataDir);
    game::ResetServiceStandIns();
    world_ = std::make_unique<platform::World>();
    content_->Attach(*world_);
    world_->LoadSceneNow(options_.scene);
}

void App::Relaunch() {
    if (world_) {
        world_.reset();
    }
    if (platform::PrefStorage::HasDefault()) {
        platform::PrefStorage::Default().Sync();
        platform::PrefStorage::CloseDefault();
    }
    StartRun();
}

void App::Shutdown() {
    world_.reset();
    if (platform::PrefStorage::HasDefault()) {
        platform::PrefStorage::Default().Sync();
        platform::PrefStorage::CloseDefault();
    }
}

void App::SetFocus(bool focused) {
    if (world_) world_->SetPaused(!focused);
    if (!focused && platform::PrefStorage::HasDefault()) platform::PrefStorage::Default().Sync();
    if (onFocus) onFocus(*this, focused);
}

}  // namespace app
