#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Ref.h"

namespace platform {

class ClassInfo;
class Collider;
class World;

// Base of every behaviour attached to a scene object. Game classes override
// the life-cycle callbacks they need; the engine calls each one inside a
// callback boundary (a failing engine call abandons only that callback).
class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    const ClassInfo& classInfo() const { return *cls_; }
    const std::string& className() const;
    bool IsDestroyed() const { return destroyed_; }
    bool IsStarted() const { return started_; }

    // Creation: when the object is created active in hierarchy, otherwise the
    // first time it becomes active.
    virtual void Awake() {}
    // Each time the object becomes active in hierarchy (after Awake the first time).
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, before the next frame's updates, the first time the object is
    // active in hierarchy.
    virtual void Start() {}
    // A collider began overlapping a trigger on this object (or this object's
    // trigger began overlapping another collider).
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnDestroy() {}
    // Per-frame work of engine components (animators, particles, audio).
    // Only components whose WantsTick() is true at creation are ticked, and only
    // while their object is active in hierarchy.
    virtual bool WantsTick() const { return false; }
    virtual void Tick(float dt, float unscaledDt) {
        (void)dt;
        (void)unscaledDt;
    }

private:
    friend class World;
    friend class GameObject;
    friend void detail::KeyOf(const GameObject*, uint32_t&, uint32_t&);
    friend void detail::KeyOf(const Component*, uint32_t&, uint32_t&);
    GameObject* owner_ = nullptr;
    const ClassInfo* cls_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;  // destroyed at the end of this frame
    bool enabledCalled_ = false;
};

}  // namespace platform
