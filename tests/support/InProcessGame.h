#pragma once
// The real game and content, run inside the test process: for what a
// scenario needs to see that the driver's dump does not show (animation
// parameters, materials, component fields).
#include <memory>
#include <string>

#include "app/App.h"
#include "game/GameClasses.h"
#include "platform/Engine.h"
#include "support/GameDriver.h"

namespace testing_support {

class InProcessGame {
public:
    InProcessGame() {
        game::RegisterAllClasses();
        platform::Log::SetEcho(false);
        app::Options o;
        o.dataDir = dir_.path();
        o.packPath = std::string(PRED_BINARY_DIR) + "/pack/game.pack";
        app_ = std::make_unique<app::App>(o);
        app_->Launch();
    }
    platform::World& world() { return app_->world(); }
    app::App& app() { return *app_; }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world().Step(1.0f / 60);
    }
    // Plays on frame by frame until the object at `path` is shown; false when
    // `seconds` of game time pass without it.
    bool RunUntilShown(const std::string& path, double seconds) {
        for (int i = 0;; ++i) {
            if (platform::GameObject* o = world().FindPath(path); o && o->activeInHierarchy()) return true;
            if (i >= static_cast<int>(seconds * 60 + 0.5)) return false;
            world().Step(1.0f / 60);
        }
    }
    // Taps the object at `path` as soon as it is shown (within `seconds`).
    bool TapWhenShown(const std::string& path, double seconds) { return RunUntilShown(path, seconds) && Tap(path); }
    // A finger on the centre of the named canvas object; true when a button took it.
    bool Tap(const std::string& canvasPath) {
        platform::GameObject* o = world().FindPath(canvasPath);
        if (!o || !o->activeInHierarchy()) return false;
        return platform::TapAt(world(), platform::LayoutOf(*o).Final().Center()) != nullptr;
    }
    // An object of the running level instance, by its path below the level root.
    platform::GameObject* Level(const std::string& path) {
        platform::GameObject* root = world().FindPath("GamePlay");
        if (!root) return nullptr;
        for (auto it = root->children().rbegin(); it != root->children().rend(); ++it)
            if (!(*it)->IsDestroyed())
                if (platform::GameObject* o = (*it)->FindPath(path)) return o;
        return nullptr;
    }
    // As GameDriver::StartLevel.
    void StartLevel(int n) {
        Run(0.1);
        for (int i = 1; i < n; ++i) Call("MenuController", "ShowSuccessScreen");
        Call("MenuController", "NextLevel");
    }
    // The face material now on the head at `headPath` (its "Face" part, slot 0).
    std::string Face(const std::string& headPath) {
        platform::GameObject* face = Level(headPath + "/Face");
        if (!face) return "(no " + headPath + ")";
        return platform::AssetName(face->Get<platform::SpriteRenderer>().materials().at(0));
    }
    platform::Animator& Anim(const std::string& path) { return Level(path)->Get<platform::Animator>(); }
    void Call(const std::string& cls, const std::string& op, const platform::Value& arg = platform::Value()) {
        platform::Component* c = world().FindComponentByClass(cls);
        if (!c) throw std::runtime_error("no " + cls);
        c->classInfo().Invoke(*c, op, arg);
    }

private:
    Scratch dir_;
    std::unique_ptr<app::App> app_;
};

}  // namespace testing_support
