/*
 * Keeps game objects and components in slot tables and drives them through their life cycle. A
 * slot number plus a generation stamp forms a handle, and a handle resolves while its stamp still
 * matches the table. Step runs queued starts, delayed calls, component ticks and physics, then
 * EndOfFrame carries out the queued destructions and a pending scene load. Callbacks into
 * components go through Guard, so a throwing one is logged and the walk goes on. The order of
 * steps matters throughout: flags are set before the callbacks that could re-enter them, and
 * memory is freed after pointers to it have left the lists.
 */
#include "platform/scene/World.h"

#include <cxxabi.h>
#include <algorithm>
#include <atomic>

#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Registry.h"

namespace platform {

namespace {
// The constructor and Step both set this, so the newest or last stepped world is the one handles
// resolve against.
World* g_current = nullptr;
// One counter serves both objects and components, so a stamp is not repeated until the 32 bits
// wrap.
std::atomic<uint32_t> g_generation{0};
std::atomic<uint64_t> g_creation{0};
}  // namespace

// After 4294967295 the increment wraps to 0, which is skipped, so the next stamp is 1.
uint32_t NextGeneration() {
    uint32_t g = ++g_generation;
    if (g == 0) g = ++g_generation;  // 0 means "null handle"
    return g;
}
uint64_t NextCreationIndex() { return ++g_creation; }

namespace detail {
// Null covers both cases: no world is current, or the slot's stamp no longer matches gen.
GameObject* ResolveObject(uint32_t slot, uint32_t gen) {
    if (!g_current) return nullptr;
    GameObject* o = g_current->ObjectAt(slot, gen);
    return o;
}
void KeyOf(const GameObject* o, uint32_t& slot, uint32_t& gen) {
    slot = o->slot_;
    gen = o->gen_;
}
void KeyOf(const Component* c, uint32_t& slot, uint32_t& gen) {
    slot = c->slot_;
    gen = c->gen_;
}
Component* ResolveComponent(uint32_t slot, uint32_t gen) {
    if (!g_current) return nullptr;
    return g_current->ComponentAt(slot, gen);
}
// The result points into a per-thread buffer and holds until the next call on that thread, so copy
// it to keep it. A name such as platform::World comes back as World; if demangling fails, the
// mangled text is used.
const char* ShortTypeName(const char* mangled) {
    thread_local std::string buf;
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    buf = (status == 0 && d) ? d : mangled;
    std::free(d);
    auto pos = buf.rfind("::");
    if (pos != std::string::npos) buf = buf.substr(pos + 2);
    return buf.c_str();
}
void ThrowDeadRef(const char* what, bool wasNull) {
    std::string t = ShortTypeName(what);
    throw EngineError(wasNull ? "null reference to " + t : "reference to a destroyed " + t);
}
}  // namespace detail

// PhysicsSystem receives this world half built: the members declared after physics_, such as
// time_, are not yet initialised, and the world is not yet current. Its constructor may keep the
// reference but must not rely on those.
World::World() : physics_(std::make_unique<PhysicsSystem>(*this)) { MakeCurrent(); }

World::~World() {
    // Destroying a world that is not current leaves the current one in place.
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) throw EngineError("no world is running");
    return *g_current;
}
World* World::CurrentOrNull() { return g_current; }
void World::MakeCurrent() { g_current = this; }

void World::ReportFailure(std::string_view what, std::string_view why) {
    Log::Error(std::string(what) + ": " + std::string(why));
}

// ---- creation ---------------------------------------------------------------

GameObject* World::NewObjectRaw(std::string name, GameObject* parent, bool asset) {
    // Takes the most recently freed slot, or grows both tables together. ObjectAt checks the index
    // against objects_ alone, so objGen_ must keep the same length.
    uint32_t slot;
    if (!objFree_.empty()) {
        slot = objFree_.back();
        objFree_.pop_back();
    } else {
        slot = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
        objGen_.push_back(0);
    }
    auto o = std::make_unique<GameObject>();
    GameObject* p = o.get();
    p->world_ = this;
    p->name_ = std::move(name);
    p->slot_ = slot;
    // A new stamp cuts off handles to the slot's former object: if slot 3 held stamp 7 and is
    // reused with stamp 12, ObjectAt(3, 7) gives null.
    p->gen_ = NextGeneration();
    p->creationIndex_ = NextCreationIndex();
    // A child of an asset is an asset too, even when the caller passes false.
    p->isAsset_ = asset || (parent && parent->isAsset_);
    objGen_[slot] = p->gen_;
    objects_[slot] = std::move(o);
    // These lists hold plain pointers; objects_ owns the object. No callback runs here, so the
    // caller may finish building before calling Activate.
    if (parent) {
        p->parent_ = parent;
        parent->children_.push_back(p);
    } else if (p->isAsset_) {
        assetRoots_.push_back(p);
    } else {
        roots_.push_back(p);
    }
    return p;
}

// Attaches a component without running its callbacks. owner_ and cls_ are set after create()
// returns, so a component's constructor can't use them.
Component& World::AddComponentRaw(GameObject& o, const ClassInfo& cls) {
    std::unique_ptr<Component> c = cls.create();
    uint32_t slot;
    if (!compFree_.empty()) {
        slot = compFree_.back();
        compFree_.pop_back();
    } else {
        slot = static_cast<uint32_t>(comps_.size());
        comps_.emplace_back();
        compGen_.push_back(0);
    }
    Component* p = c.get();
    p->owner_ = &o;
    p->cls_ = &cls;
    p->slot_ = slot;
    p->gen_ = NextGeneration();
    compGen_[slot] = p->gen_;
    comps_[slot] = std::move(c);
    o.components_.push_back(p);
    // Components on assets are not registered, so prefabs don't tick.
    if (!o.isAsset_ && p->WantsTick()) tickers_.push_back(p);
    return *p;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    GameObject* o = NewObjectRaw(std::move(name), parent, false);
    // Under an inactive parent the new object starts inactive, whatever its own flag says.
    o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy_);
    return o;
}

// startQueued_ keeps a component from being queued twice when its object is switched off and on
// before the next RunStarts.
void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.push_back(c);
}

// Brings an object's components to life in the order Awake, OnEnable, queued Start. Conditions are
// tested again between steps because a callback may deactivate the object; components skipped then
// get their turn at the next activation.
void World::EnableObject(GameObject* o) {
    // Callbacks may change the component list; walk by index over a snapshot.
    std::vector<Component*> comps = o->components_;
    for (Component* c : comps) {
        if (c->destroyed_ || !o->activeInHierarchy_) continue;
        if (!c->awoken_) {
            // Set before the call, so an Awake that throws or re-activates its own object is not
            // run again.
            c->awoken_ = true;
            Guard([&] { return c->className() + ".Awake on " + o->Path(); }, [&] { c->Awake(); });
        }
        // If Awake switched the object off and on again, the nested EnableObject has already
        // called OnEnable, and this test prevents a second call.
        if (!c->enabledCalled_ && o->activeInHierarchy_ && !c->destroyed_) {
            c->enabledCalled_ = true;
            Guard([&] { return c->className() + ".OnEnable on " + o->Path(); }, [&] { c->OnEnable(); });
        }
        if (!c->started_) QueueStart(c);
    }
}

void World::DisableObject(GameObject* o) {
    std::vector<Component*> comps = o->components_;
    for (Component* c : comps) {
        if (c->enabledCalled_) {
            // Cleared first, so each OnEnable is matched by at most one OnDisable even if the
            // callback changes the active state again.
            c->enabledCalled_ = false;
            Guard([&] { return c->className() + ".OnDisable on " + o->Path(); }, [&] { c->OnDisable(); });
        }
    }
}

// Lists a parent before its descendants. Activate relies on this order, and DestroyNow reverses it
// to reach children first.
void World::Collect(GameObject* o, std::vector<GameObject*>& out) const {
    out.push_back(o);
    for (GameObject* c : o->children_) Collect(c, out);
}

// Sets the flags of the whole subtree before the first callback, so Awake sees the final state of
// its relatives. Each object can read its parent's flag because the parent was handled earlier in
// the list.
void World::Activate(GameObject* root) {
    std::vector<GameObject*> all;
    Collect(root, all);
    for (GameObject* o : all) {
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : !o->isAsset_;
        o->activeInHierarchy_ = !o->isAsset_ && o->activeSelf_ && parentActive;
    }
    // The flag is read again because a callback on an earlier object may have switched this one
    // off.
    for (GameObject* o : all)
        if (o->activeInHierarchy_ && !o->dead_) EnableObject(o);
}

// Recomputes the effective state down the tree and records just the objects whose state changed.
// Switching off a parent whose child has activeSelf_ false puts the parent in off but not the
// child, which was inactive already.
void World::Propagate(GameObject* o, bool parentActive, std::vector<GameObject*>& on, std::vector<GameObject*>& off) {
    bool now = !o->isAsset_ && o->activeSelf_ && parentActive;
    if (now != o->activeInHierarchy_) {
        o->activeInHierarchy_ = now;
        (now ? on : off).push_back(o);
    }
    for (GameObject* c : o->children_) Propagate(c, now, on, off);
}

void World::SetActiveImpl(GameObject* o, bool active) {
    // With no change, or on a dead object, the wish is stored and no callback runs.
    if (o->dead_ || o->activeSelf_ == active) {
        o->activeSelf_ = active;
        return;
    }
    o->activeSelf_ = active;
    std::vector<GameObject*> on, off;
    bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : !o->isAsset_;
    // All flags are final before the callbacks below run. Destroy merely queues, so calling it
    // from one of them leaves the pointers in both lists valid.
    Propagate(o, parentActive, on, off);
    for (GameObject* x : off) DisableObject(x);
    for (GameObject* x : on)
        if (x->activeInHierarchy_) EnableObject(x);
}

void World::RunStarts() {
    // Starts queued by other starts run in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // Cleared before the tests below; otherwise a component skipped for being inactive could
        // not be queued again.
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        // A component destroyed before its first frame never has one (a
        // duplicate singleton removing itself in its creation callback).
        if (c->destroyPending_ || c->owner_->IsDestroyed()) continue;
        if (!c->owner_->activeInHierarchy_) continue;  // queued again when it becomes active
        // Set before the call, so a Start that throws is not retried.
        c->started_ = true;
        Guard([&] { return c->className() + ".Start on " + c->owner_->Path(); }, [&] { c->Start(); });
    }
    startQueue_.clear();
}

// ---- destruction ----------------------------------------------------------------

void World::Destroy(GameObject* o) {
    // The object stays in the tables and keeps running until EndOfFrame. A repeated call is
    // ignored through destroyPending_.
    if (!o || o->dead_ || o->destroyPending_) return;
    o->destroyPending_ = true;
    destroyQueue_.push_back(ObjectRef(o));
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyPending_ = true;
    // The same component may be queued twice; after the first removal its stamp is zeroed, so the
    // second handle resolves to null and is skipped.
    compDestroyQueue_.push_back(Ref<Component>(c));
}

void World::Destroy(GameObject* o, double seconds) {
    if (!o) return;
    // Captures a handle, since the object may be gone when the call comes due. The delay counts
    // game time, so it follows the time scale and stands still while paused.
    ObjectRef r(o);
    DelayedCall(
        seconds,
        [this, r] {
            if (GameObject* x = r.get()) Destroy(x);
        },
        "timed destroy");
}

// Makes handles fail at once while the memory lives on. The slot is already on the free list, so
// no callback may run between this and the reset: a component created there could take the slot
// and be freed in its place.
void World::ReleaseComponent(Component* c) {
    c->destroyed_ = true;
    if (c->WantsTick()) tickersDirty_ = true;
    compGen_[c->slot_] = 0;
    compFree_.push_back(c->slot_);
    // The unique_ptr in comps_ is reset by the caller after callbacks finish.
}

void World::ReleaseObject(GameObject* o) {
    o->dead_ = true;
    objGen_[o->slot_] = 0;
    objFree_.push_back(o->slot_);
}

// Destroys a subtree at once, in phases: callbacks, unlinking, release of slots, clearing of
// lists, freeing. Generations are zeroed after the callbacks, so handles within the subtree still
// resolve inside OnDisable and OnDestroy.
void World::DestroyNow(GameObject* root) {
    if (root->dead_) return;
    std::vector<GameObject*> all;
    Collect(root, all);
    // Reverse order gives children their OnDisable before their parents.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        if (o->activeInHierarchy_) DisableObject(o);
        o->activeInHierarchy_ = false;
    }
    // Components that never had Awake get no OnDestroy. This pass runs parents first.
    for (GameObject* o : all)
        for (Component* c : o->components_)
            if (c->awoken_ && !c->destroyed_)
                Guard([&] { return c->className() + ".OnDestroy on " + o->name(); }, [&] { c->OnDestroy(); });
    // Detach from the parent or the root list.
    if (root->parent_) {
        auto& sib = root->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
    } else {
        auto& list = root->isAsset_ ? assetRoots_ : roots_;
        list.erase(std::remove(list.begin(), list.end(), root), list.end());
    }
    // Slots are noted here because the pointers can't be followed once the freeing starts.
    std::vector<uint32_t> compSlots, objSlots;
    for (GameObject* o : all) {
        for (Component* c : o->components_) {
            if (!c->destroyed_) ReleaseComponent(c);
            compSlots.push_back(c->slot_);
        }
        ReleaseObject(o);
        objSlots.push_back(o->slot_);
    }
    // This sweep and the one over startQueue_ read destroyed_ through the pointers, so both must
    // come before the resets below.
    if (tickersDirty_) {
        tickers_.erase(std::remove_if(tickers_.begin(), tickers_.end(), [](Component* c) { return c->destroyed_; }),
                       tickers_.end());
        tickersDirty_ = false;
    }
    startQueue_.erase(
        std::remove_if(startQueue_.begin(), startQueue_.end(), [](Component* c) { return c->destroyed_; }),
        startQueue_.end());
    // Components go before the objects that own_er_ points to.
    for (uint32_t s : compSlots) comps_[s].reset();
    for (uint32_t s : objSlots) objects_[s].reset();
}

void World::EndOfFrame() {
    // Destroying may destroy more (callbacks): loop until quiet.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !compDestroyQueue_.empty()); ++round) {
        std::vector<Ref<Component>> cq;
        // Swapping lets callbacks append to the emptied member queue, which the next round picks
        // up, without disturbing this loop.
        cq.swap(compDestroyQueue_);
        for (const Ref<Component>& rc : cq) {
            Component* c = ComponentAt(rc.slot(), rc.gen());  // null: already gone with its object
            if (!c || c->destroyed_) continue;
            GameObject* o = c->owner_;
            if (c->enabledCalled_) Guard([&] { return c->className() + ".OnDisable"; }, [&] { c->OnDisable(); });
            if (c->awoken_) Guard([&] { return c->className() + ".OnDestroy"; }, [&] { c->OnDestroy(); });
            // Same order as in DestroyNow: release, drop the pointer from the owner, start queue
            // and tickers, then free.
            ReleaseComponent(c);
            o->components_.erase(std::remove(o->components_.begin(), o->components_.end(), c), o->components_.end());
            startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c), startQueue_.end());
            tickers_.erase(std::remove(tickers_.begin(), tickers_.end(), c), tickers_.end());
            comps_[c->slot_].reset();
        }
        std::vector<ObjectRef> q;
        q.swap(destroyQueue_);
        for (const ObjectRef& r : q)
            if (GameObject* o = ObjectAt(r.slot(), r.gen()); o && !o->dead_) DestroyNow(o);
    }
    if (hasPendingScene_) {
        // Cleared before loading, so a LoadScene call made while the scene is built is kept for
        // the next EndOfFrame.
        hasPendingScene_ = false;
        // Both names are copied: LoadSceneNow overwrites sceneName_, and a callback may overwrite
        // pendingScene_. The test next != previous keeps a failed reload of the same scene from
        // being tried twice.
        const std::string previous = sceneName_;
        const std::string next = pendingScene_;
        if (!Guard([&] { return "loading scene \"" + next + "\""; }, [&] { LoadSceneNow(next); }) && next != previous) {
            Guard([&] { return "building scene \"" + previous + "\" again"; }, [&] { LoadSceneNow(previous); });
        }
    }
}

void World::DestroyAllSceneObjects() {
    // Works on a copy because DestroyNow erases from roots_. Objects under assetRoots_ survive a
    // scene change.
    std::vector<GameObject*> rs = roots_;
    for (GameObject* r : rs) DestroyNow(r);
    destroyQueue_.clear();
    compDestroyQueue_.clear();
    startQueue_.clear();
}

void World::RequireScene(const std::string& name) const {
    if (!sceneBuilder) throw EngineError("no scene builder: cannot load scene \"" + name + "\"");
    // Without a sceneExists callback any name passes this check.
    if (sceneExists && !sceneExists(name)) throw EngineError("there is no scene \"" + name + "\"");
}

void World::LoadScene(const std::string& name) {
    // Throws before anything changes, so a bad name leaves an earlier request standing. Of several
    // valid requests in one frame, the last wins.
    RequireScene(name);
    pendingScene_ = name;
    hasPendingScene_ = true;
}

void World::LoadSceneNow(const std::string& name) {
    DestroyAllSceneObjects();
    // Set before building, so the builder and the callbacks it triggers see the new name.
    sceneName_ = name;
    if (!sceneBuilder) throw EngineError("no scene builder: cannot load scene \"" + name + "\"");
    sceneBuilder(*this, name);
}

// ---- instantiate ------------------------------------------------------------------

GameObject* World::CloneTree(const GameObject& src, GameObject* parent, RemapTable& map) {
    GameObject* o = NewObjectRaw(src.name_, parent, false);
    o->tag_ = src.tag_;
    o->activeSelf_ = src.activeSelf_;
    o->transform = src.transform;
    o->rect = src.rect;
    o->alpha = src.alpha;
    // The key packs the slot in the high half and the stamp in the low half: slot 2 with stamp 5
    // gives 8589934597.
    map.objects[(static_cast<uint64_t>(src.slot_) << 32) | src.gen_] = o;
    for (Component* c : src.components_) {
        if (c->destroyed_) continue;
        Component& nc = AddComponentRaw(*o, *c->cls_);
        map.components[(static_cast<uint64_t>(c->slot_) << 32) | c->gen_] = &nc;
    }
    for (GameObject* ch : src.children_)
        if (!ch->dead_) CloneTree(*ch, o, map);
    return o;
}

GameObject* World::Instantiate(const GameObject& source, GameObject* parent) {
    if (source.dead_) throw EngineError("cannot instantiate a destroyed object");
    RemapTable map;
    GameObject* root = CloneTree(source, parent, map);
    // Second pass: field values, now that every copy exists.
    std::vector<const GameObject*> srcs;
    std::vector<GameObject*> dsts;
    // Walks source and copy side by side, counting live entries. It must skip exactly what
    // CloneTree skipped: for components A, a destroyed B, and C, the copy holds A and C, so C
    // pairs with index 1.
    std::function<void(const GameObject&, GameObject*)> pair = [&](const GameObject& s, GameObject* d) {
        size_t k = 0;
        for (Component* c : s.components_) {
            if (c->destroyed_) continue;
            Component* nc = d->components_[k++];
            for (const FieldInfo& f : c->cls_->fields) f.copy(*nc, *c, map);
        }
        size_t j = 0;
        for (GameObject* ch : s.children_)
            if (!ch->dead_) pair(*ch, d->children_[j++]);
    };
    pair(source, root);
    // Comes last so that Awake already finds the copied field values.
    Activate(root);
    return root;
}

// ---- queries ----------------------------------------------------------------------

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_) Collect(r, out);
    return out;
}

std::vector<GameObject*> World::FindWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : AllObjects())
        if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
    // AllObjects gives tree order, where a child added late to the first root precedes an older
    // second root, hence the sort.
    std::sort(out.begin(), out.end(),
              [](GameObject* a, GameObject* b) { return a->creationIndex_ < b->creationIndex_; });
    return out;
}

std::vector<GameObject*> World::FindAllNamed(const std::string& name) const {
    std::vector<GameObject*> out;
    for (GameObject* o : AllObjects())
        if (o->name_ == name && !o->dead_) out.push_back(o);
    return out;
}

// For /UI/Menu/Title the leading slash is dropped, a root named UI is sought, and Menu/Title is
// resolved below it. If several roots share the name, the next is tried when the rest is not
// found. Inactive objects count too.
GameObject* World::FindPath(const std::string& path) const {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p = p.substr(1);
    auto slash = p.find('/');
    std::string first = p.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name_ != first || r->dead_) continue;
        if (slash == std::string::npos) return r;
        if (GameObject* f = r->FindPath(p.substr(slash + 1))) return f;
    }
    return nullptr;
}

// Compares the exact class name, so a derived class does not match its base's name, unlike
// FindComponents, which uses dynamic_cast. Components on inactive objects are included.
Component* World::FindComponentByClass(const std::string& className) const {
    for (GameObject* o : AllObjects())
        for (Component* c : o->components_)
            if (!c->destroyed_ && c->cls_->name == className) return c;
    return nullptr;
}

// ---- time ------------------------------------------------------------------------

void World::DelayedCall(double seconds, std::function<void()> fn, std::string label) {
    scheduler_.After(time_, seconds, std::move(fn), std::move(label));
}

// Advances one frame. Starts run first, so a component queued earlier has had Start before its
// tick. Starts and EndOfFrame also run while paused, so destruction and scene loads still work
// then.
void World::Step(float dt) {
    MakeCurrent();
    inStep_ = true;
    ++frame_;
    RunStarts();
    if (!paused_) {
        // With dt 0.02 and a time scale of 0.5, game time advances by 0.01 and unscaled time by
        // 0.02.
        deltaTime_ = dt * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += dt;
        scheduler_.RunDue(time_,
                          [this](const std::string& label, const std::function<void()>& fn) { Guard(label, fn); });
        // Components created during this loop tick from the next frame on.
        const size_t n = tickers_.size();
        // The second bound covers a list that shrinks when a callback destroys components during
        // the loop.
        for (size_t i = 0; i < n && i < tickers_.size(); ++i) {
            Component* c = tickers_[i];
            if (c->destroyed_ || !c->owner_->activeInHierarchy_) continue;
            Guard([&] { return c->className() + " on " + c->owner_->name(); }, [&] { c->Tick(deltaTime_, dt); });
        }
        physics_->Step();
    } else {
        deltaTime_ = 0;
    }
    EndOfFrame();
    inStep_ = false;
}

void World::NoteArtUser(const std::string& templateName, GameObject* copy) {
    auto& c = art.copies;
    // Pruning on each addition keeps the list from growing with copies long gone.
    c.erase(std::remove_if(c.begin(), c.end(),
                           [this](const auto& e) {
                               GameObject* o = ObjectAt(e.second.slot(), e.second.gen());
                               return !o || o->IsDestroyed();
                           }),
            c.end());
    c.emplace_back(templateName, ObjectRef(copy));
}

// Names come out once each, in the order of the copies: copies of a, a and b with b prepared give
// a, b. An empty name is skipped.
std::vector<std::string> World::ArtInUse(bool withPrepared) const {
    std::vector<std::string> out;
    auto add = [&](const std::string& n) {
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    };
    for (const auto& [name, ref] : art.copies) {
        GameObject* o = ObjectAt(ref.slot(), ref.gen());
        if (o && !o->IsDestroyed()) add(name);
    }
    if (withPrepared) add(art.prepared);
    return out;
}

}  // namespace platform
