/*
 * Declares the collider components and the system that pairs them up. A collider gives its shape
 * through Bounds, IsCircle and WorldRadius, and PhysicsSystem::Overlap picks the matching test
 * from these. Adding a shape means answering all three in a way that Overlap can use.
 */
#pragma once
// Trigger contact between 2D colliders. "Enter" fires once when a trigger
// and a solid collider start overlapping; both objects' components hear it.
// Overlap is tested on world-space bounds.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/reflect/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Types.h"

namespace platform {

class World;

class Collider : public Component {
public:
    bool isTrigger = false;
    // In the object's local space, so it turns and scales with the object.
    Vec2 offset;
    // World-space bounds.
    virtual Rect Bounds() const = 0;
    virtual bool IsCircle() const { return false; }
    // Has meaning only when IsCircle returns true.
    virtual float WorldRadius() const { return 0; }
    Vec2 WorldCenter() const;
    void Awake() override;
    void OnDestroy() override;
};

class BoxCollider : public Collider {
public:
    PRED_COMPONENT(BoxCollider)
    Vec2 size{100, 100};
    Rect Bounds() const override;
    static void Describe(ClassBuilder<BoxCollider>& c) {
        c.field("isTrigger", &BoxCollider::isTrigger)
            .field("offset", &BoxCollider::offset)
            .field("size", &BoxCollider::size);
    }
};

class CircleCollider : public Collider {
public:
    PRED_COMPONENT(CircleCollider)
    float radius = 50;
    Rect Bounds() const override;
    bool IsCircle() const override { return true; }
    float WorldRadius() const override;
    static void Describe(ClassBuilder<CircleCollider>& c) {
        c.field("isTrigger", &CircleCollider::isTrigger)
            .field("offset", &CircleCollider::offset)
            .field("radius", &CircleCollider::radius);
    }
};

class PhysicsSystem {
public:
    explicit PhysicsSystem(World& w) : world_(w) {}
    // Runs one round of detection and then the callbacks.
    void Step();
    void Add(Collider* c) { colliders_.push_back(c); }
    void Remove(Collider* c);
    static bool Overlap(const Collider& a, const Collider& b);

private:
    World& world_;
    // Pairs found by the last Step, as reference keys with the smaller first. Keys rather than
    // pointers, so nothing here is dereferenced.
    std::set<std::pair<uint64_t, uint64_t>> touching_;
    // Not owned. Collider::OnDestroy must remove its entry, or Step would read a dead pointer.
    std::vector<Collider*> colliders_;
};

}  // namespace platform
