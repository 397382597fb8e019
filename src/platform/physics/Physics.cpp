/*
 * Finds which trigger and solid collider pairs overlap in each step and reports the new ones.
 * Colliders enter the system in Awake and leave it in OnDestroy. Step compares the pairs it finds
 * now with touching_ from the previous step, and calls OnTriggerEnter only after the search is
 * complete.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/TransformMath.h"
#include "platform/scene/World.h"

namespace platform {

void Collider::Awake() { gameObject().world().physics().Add(this); }
void Collider::OnDestroy() { gameObject().world().physics().Remove(this); }

void PhysicsSystem::Remove(Collider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

Vec2 Collider::WorldCenter() const { return WorldAffine(gameObject()).Apply(offset); }

Rect BoxCollider::Bounds() const {
    Affine m = WorldAffine(gameObject());
    // Half extents: the default size of 100 by 100 puts the corners 50 to each side of `offset`.
    Vec2 h = size * 0.5f;
    Vec2 corners[4] = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                       offset + Vec2{-h.x, h.y}};
    // Starts inverted, so the first corner replaces all four limits. The result is axis-aligned: a
    // square of side 100 turned by 45 degrees gets bounds about 141 wide.
    float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
    for (Vec2 c : corners) {
        Vec2 p = m.Apply(c);
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    return {minx, miny, maxx - minx, maxy - miny};
}

float CircleCollider::WorldRadius() const {
    Affine m = WorldAffine(gameObject());
    // A circle stays a circle under uneven scale: radius 50 scaled by 2 and 1 gives 100.
    return radius * std::max(m.ScaleX(), m.ScaleY());
}

Rect CircleCollider::Bounds() const {
    Vec2 c = WorldCenter();
    float r = WorldRadius();
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

bool PhysicsSystem::Overlap(const Collider& a, const Collider& b) {
    if (a.IsCircle() && b.IsCircle()) {
        Vec2 d = a.WorldCenter() - b.WorldCenter();
        float r = a.WorldRadius() + b.WorldRadius();
        // Squared distances avoid a square root, and exact contact counts. Radii 50 and 50 with
        // centres (60, 80) apart give 3600 + 6400 = 10000 <= 10000, a touch.
        return d.x * d.x + d.y * d.y <= r * r;
    }
    if (a.IsCircle() || b.IsCircle()) {
        const Collider& circle = a.IsCircle() ? a : b;
        const Collider& box = a.IsCircle() ? b : a;
        Rect r = box.Bounds();
        Vec2 c = circle.WorldCenter();
        // The point of the box nearest to the circle's centre. A centre inside the box is its own
        // nearest point, at distance zero.
        float cx = std::clamp(c.x, r.x, r.x + r.w), cy = std::clamp(c.y, r.y, r.y + r.h);
        float dx = c.x - cx, dy = c.y - cy, rad = circle.WorldRadius();
        return dx * dx + dy * dy <= rad * rad;
    }
    Rect r1 = a.Bounds(), r2 = b.Bounds();
    return r1.x <= r2.x + r2.w && r2.x <= r1.x + r1.w && r1.y <= r2.y + r2.h && r2.y <= r1.y + r1.h;
}

void PhysicsSystem::Step() {
    // With pairs left in touching_ the step must still run, so that they are cleared.
    if (colliders_.size() < 2 && touching_.empty()) return;
    std::vector<Collider*> live;
    // A deactivated collider drops out of touching_, so it can enter again once it is active.
    for (Collider* c : colliders_)
        if (!c->IsDestroyed() && c->gameObject().activeInHierarchy()) live.push_back(c);
    std::set<std::pair<uint64_t, uint64_t>> now;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            Collider* a = live[i];
            Collider* b = live[j];
            // A trigger senses solid colliders only: two triggers lying over each
            // other (an old and a new copy of a level in the frame between them)
            // do not touch.
            if (a->isTrigger == b->isTrigger) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            if (!Overlap(*a, *b)) continue;
            uint64_t ka = Ref<Collider>(a).key(), kb = Ref<Collider>(b).key();
            // Ordered keys make a pair the same whichever collider comes first in the list.
            auto key = std::minmax(ka, kb);
            now.insert(key);
            if (!touching_.count(key)) entered.emplace_back(a, b);
        }
    // Stored before any handler runs, so a handler that throws or destroys objects can't cause a
    // repeat.
    touching_ = std::move(now);
    for (auto& [ra, rb] : entered) {
        auto notify = [&](Ref<Collider> self, Ref<Collider> other) {
            Collider* s = self.get();
            Collider* ot = other.get();
            if (!s || !ot) return;
            // Iterates over a copy, since a handler may add or remove components.
            std::vector<Component*> comps = s->gameObject().components();
            for (Component* c : comps) {
                if (c->IsDestroyed()) continue;
                Ref<Component> rc(c);
                world_.Guard(c->className() + ".OnTriggerEnter on " + s->gameObject().Path(), [&] {
                    // Looked up again through the references, because an earlier handler may have
                    // destroyed either one.
                    if (Component* cc = rc.get())
                        if (Collider* o2 = other.get()) cc->OnTriggerEnter(*o2);
                });
            }
        };
        notify(ra, rb);
        notify(rb, ra);
    }
}

}  // namespace platform
