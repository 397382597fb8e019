#include "flow/FirstFramesCheck.h"

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <set>

#include "flow/GameManager.h"
#include "flow/MenuController.h"
#include "platform/content/ContentChecks.h"
#include "platform/storage/PrefStorage.h"
#include "services/ServiceSettings.h"

namespace game {
namespace {

constexpr int kSceneFrames = 10;
constexpr int kLevelFrames = 90;  // past the level-start report
constexpr float kStep = 1.0f / 60.0f;

// A store of its own for the check, removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        char tmpl[] = "/tmp/pred-check-XXXXXX";
        if (const char* d = mkdtemp(tmpl)) dir_ = d;
        if (!dir_.empty()) platform::PrefStorage::OpenDefault(dir_);
    }
    ~ScratchStore() {
        if (platform::PrefStorage::HasDefault()) platform::PrefStorage::CloseDefault();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return !dir_.empty(); }

private:
    std::string dir_;
};

// Error and warning lines written since `from`.
std::vector<std::string> ProblemsSince(size_t from) {
    std::vector<std::string> out;
    const auto& h = platform::Log::History();
    for (size_t i = std::min(from, h.size()); i < h.size(); ++i)
        if (h[i].level != platform::LogLevel::Info) out.push_back(h[i].text);
    return out;
}

}  // namespace

// What only shows when the game runs (a reference field left out, an
// animation parameter the code sets that the controller lacks, a level
// that does not build) is found by playing: the scene's first frames, then
// the first frames of each level, started the way the menu starts them.
void PlayFirstFrames(const platform::Content& content, platform::World&, const std::string& kind,
                     const std::string& name, const std::vector<platform::GameObject*>& roots,
                     const platform::SourcePos& where, std::vector<platform::ContentError>& errors) {
    if (kind != "scene" || !errors.empty()) return;
    std::function<bool(const platform::GameObject*)> hasGame = [&](const platform::GameObject* o) {
        if (o->GetComponentByClass(GameManager::ClassName())) return true;
        for (const platform::GameObject* c : o->children())
            if (hasGame(c)) return true;
        return false;
    };
    bool game = false;
    for (const platform::GameObject* r : roots) game = game || hasGame(r);
    if (!game) return;
    if (platform::PrefStorage::HasDefault()) return;  // the running game's own store is never touched
    ScratchStore store;
    if (!store.ok()) return;
    ResetServiceStandIns();
    // Each cause once, where it first shows: a fault of the scene would
    // otherwise be repeated by every level.
    std::set<std::string> seen;
    auto report = [&](const std::string& during, size_t from) {
        for (const std::string& e : ProblemsSince(from)) {
            // The cause is the last part of a guarded callback's line.
            const auto cut = e.rfind(": ");
            if (seen.insert(cut == std::string::npos ? e : e.substr(cut + 2)).second)
                errors.push_back({where, during + ": " + e});
        }
    };
    platform::World play;
    content.Attach(play);
    size_t from = platform::Log::History().size();
    if (!play.Guard("loading the scene", [&] { play.LoadSceneNow(name); })) {
        report("building scene \"" + name + "\"", from);
        return;
    }
    for (int i = 0; i < kSceneFrames; ++i) play.Step(kStep);
    report("the first frames of scene \"" + name + "\"", from);
    GameManager* gm = GameManager::Instance().get();
    MenuController* menu = MenuController::Instance().get();
    if (!gm || !menu) return;
    for (size_t k = 0; k < gm->levels.size(); ++k) {
        from = platform::Log::History().size();
        const std::string level =
            "level " + std::to_string(k + 1) + (gm->levels[k] ? " (template \"" + gm->levels[k]->name + "\")" : "");
        play.Guard("starting " + level, [&] {
            gm->set_currentLevelNumber(static_cast<int>(k) + 1);
            menu->StartLevel();
        });
        for (int i = 0; i < kLevelFrames; ++i) play.Step(kStep);
        report("the first frames of " + level, from);
        // The scene was replaced (a level that loads one): stop here.
        if (GameManager::Instance().get() != gm || MenuController::Instance().get() != menu) return;
    }
}

}  // namespace game
