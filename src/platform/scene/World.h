#pragma once
// The engine's world: every scene object and component, their life cycle,
// deferred destruction, game time, delayed calls and the frame step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/time/Scheduler.h"

namespace platform {

class ClassInfo;
class Content;
class PhysicsSystem;

// Maps source objects/components to their copies while instantiating.
struct RemapTable {
    std::unordered_map<uint64_t, GameObject*> objects;
    std::unordered_map<uint64_t, Component*> components;
    GameObject* Object(uint64_t key) const {
        auto it = objects.find(key);
        return it == objects.end() ? nullptr : it->second;
    }
    Component* Comp(uint64_t key) const {
        auto it = components.find(key);
        return it == components.end() ? nullptr : it->second;
    }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that handles resolve against and that the game's calls reach.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    // ---- objects ------------------------------------------------------------
    // A new, active object at the root (or under `parent`). Components added
    // to it afterwards get their creation callback at once.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Objects of content and copies are made inactive-to-callbacks first
    // and then activated as a whole: see BeginBuild/FinishBuild.
    GameObject* NewObjectRaw(std::string name, GameObject* parent, bool asset);
    Component& AddComponentRaw(GameObject& o, const ClassInfo& cls);
    // Runs creation callbacks for a freshly built subtree.
    void Activate(GameObject* root);

    void Destroy(GameObject* o);
    void Destroy(Component* c);
    void Destroy(GameObject* o, double seconds);

    // Deep copy of `source` (a scene object or a template's prefab) under
    // `parent`, field values included; references inside the copied tree are
    // remapped to the copy, others kept.
    GameObject* Instantiate(const GameObject& source, GameObject* parent);

    // Objects that carry the tag and are active in hierarchy, in creation order.
    std::vector<GameObject*> FindWithTag(const std::string& tag) const;
    // "Root/Child/..." from the scene roots.
    GameObject* FindPath(const std::string& path) const;
    // Every live scene object with this name, in creation order.
    std::vector<GameObject*> FindAllNamed(const std::string& name) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every live scene (non-asset) object in creation order.
    std::vector<GameObject*> AllObjects() const;
    // First live component of the class, in creation order.
    Component* FindComponentByClass(const std::string& className) const;
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (auto* o : AllObjects())
            for (auto* c : o->components())
                if (!c->IsDestroyed())
                    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // ---- scenes ---------------------------------------------------------------
    // Loads a scene by name at the end of the frame: every scene object is
    // destroyed and the scene is built again. A name that names no scene is
    // a failing call here, before anything is queued. A load that fails at
    // the end of the frame is logged once and the previous scene is built
    // again, so there is always a game to play.
    void LoadScene(const std::string& name);
    // Throws EngineError unless `name` is a scene that can be loaded.
    void RequireScene(const std::string& name) const;
    void LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    std::function<void(World&, const std::string&)> sceneBuilder;
    std::function<bool(const std::string&)> sceneExists;

    // ---- time ---------------------------------------------------------------
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return deltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frame() const { return frame_; }
    // Focus lost / app in the background: game time, delayed calls,
    // animation and audio all stand still; the time scale is kept.
    void SetPaused(bool p) { paused_ = p; }
    bool paused() const { return paused_; }
    void DelayedCall(double seconds, std::function<void()> fn, std::string label = "delayed call");
    Scheduler& scheduler() { return scheduler_; }

    // One frame of `dt` real seconds.
    void Step(float dt);
    // Ends the frame early: deferred destruction and pending scene loads.
    void EndOfFrame();

    // ---- callbacks ------------------------------------------------------------
    // Runs `fn` as one callback: a failing call inside it is logged as one
    // error line naming `what`, and the engine carries on.
    template <class F>
    bool Guard(std::string_view what, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ReportFailure(what, e.what());
            return false;
        }
    }
    // The same, with the label made only when the callback fails: labels name
    // paths, and building one for every callback that succeeds cost more
    // than most callbacks do.
    template <class L, class F, class = std::enable_if_t<std::is_invocable_r_v<std::string, L&>>>
    bool Guard(L&& label, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ReportFailure(label(), e.what());
            return false;
        }
    }
    void ReportFailure(std::string_view what, std::string_view why);

    Content* content = nullptr;
    // Told of every button click, and of every tap on a button that is not
    // interactable (refused): the game's tap sounds and refusals.
    std::function<void(Component& button, bool refused)> onButtonTap;
    // Set by the game's quit button; the window loop and the driver end the run.
    bool quitRequested = false;
    PhysicsSystem& physics() { return *physics_; }

    // Which art the renderer keeps ready: each template with a live copy
    // (its pages stay while a copy does), and the one asked for ahead of
    // its copy (the next level, decoded while this one plays).
    struct ArtDemand {
        std::vector<std::pair<std::string, ObjectRef>> copies;  // template name, its copy
        std::string prepared;
    };
    ArtDemand art;
    // Notes a template's copy; forgets the copies that are gone.
    void NoteArtUser(const std::string& templateName, GameObject* copy);
    // The template names whose art is in use now: live copies, and the prepared one.
    std::vector<std::string> ArtInUse(bool withPrepared = true) const;

    // Components ticked each frame (engine components).
    size_t tickerCount() const { return tickers_.size(); }

    // Slot table access for handle resolution.
    GameObject* ObjectAt(uint32_t slot, uint32_t gen) const {
        return slot < objects_.size() && objGen_[slot] == gen ? objects_[slot].get() : nullptr;
    }
    Component* ComponentAt(uint32_t slot, uint32_t gen) const {
        return slot < comps_.size() && compGen_[slot] == gen ? comps_[slot].get() : nullptr;
    }

private:
    friend class GameObject;
    void SetActiveImpl(GameObject* o, bool active);
    void Propagate(GameObject* o, bool parentActive, std::vector<GameObject*>& on, std::vector<GameObject*>& off);
    void EnableObject(GameObject* o);
    void DisableObject(GameObject* o);
    void QueueStart(Component* c);
    void RunStarts();
    void DestroyNow(GameObject* o);
    void ReleaseObject(GameObject* o);
    void ReleaseComponent(Component* c);
    GameObject* CloneTree(const GameObject& src, GameObject* parent, RemapTable& map);
    void Collect(GameObject* o, std::vector<GameObject*>& out) const;
    void DestroyAllSceneObjects();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<uint32_t> objGen_;
    std::vector<uint32_t> objFree_;
    std::vector<std::unique_ptr<Component>> comps_;
    std::vector<uint32_t> compGen_;
    std::vector<uint32_t> compFree_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> assetRoots_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> tickers_;
    bool tickersDirty_ = false;
    // Handles, not pointers: destroying a parent frees its children before a
    // queued child (or a component in the subtree) comes up.
    std::vector<ObjectRef> destroyQueue_;
    std::vector<Ref<Component>> compDestroyQueue_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::string sceneName_;

    Scheduler scheduler_;
    std::unique_ptr<PhysicsSystem> physics_;
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float timeScale_ = 1;
    bool paused_ = false;
    uint64_t frame_ = 0;
    bool inStep_ = false;
};

// Process-wide counters shared by all worlds.
uint32_t NextGeneration();
uint64_t NextCreationIndex();

}  // namespace platform
