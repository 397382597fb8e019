/*
 * Builds matrices from position, rotation and scale, and composes them up the parent chain to
 * place an object in world space.
 */
#include "platform/scene/TransformMath.h"

#include <cmath>

namespace platform {

Affine Affine::From(const Transform& t) {
    const float r = t.rotation * 3.14159265358979f / 180.f;
    const float cs = std::cos(r), sn = std::sin(r);
    Affine m;
    // Scale acts before rotation: at 90 degrees and scale (2, 1) the columns are about (0, 2) and
    // (-1, 0).
    m.a = cs * t.scale.x;
    m.b = sn * t.scale.x;
    m.c = -sn * t.scale.y;
    m.d = cs * t.scale.y;
    m.tx = t.position.x;
    m.ty = t.position.y;
    return m;
}

float Affine::ScaleX() const { return std::sqrt(a * a + b * b); }
float Affine::ScaleY() const { return std::sqrt(c * c + d * d); }
float Affine::RotationDeg() const { return std::atan2(b, a) * 180.f / 3.14159265358979f; }

Affine WorldAffine(const GameObject& o) {
    Affine m = Affine::From(o.transform);
    // Each parent multiplies from the left, so the child's own transform acts first.
    for (const GameObject* p = o.parent(); p; p = p->parent()) m = Affine::From(p->transform) * m;
    return m;
}

Vec2 WorldPosition(const GameObject& o) { return WorldAffine(o).Apply({0, 0}); }

}  // namespace platform
