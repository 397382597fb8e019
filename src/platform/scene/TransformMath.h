#pragma once
// World-space placement of scene objects (parent transforms composed).
#include "platform/scene/GameObject.h"

namespace platform {

// 2D affine map: p' = [a c; b d] p + [tx ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {  // this after o
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    static Affine From(const Transform& t);
    float ScaleX() const;
    float ScaleY() const;
    float RotationDeg() const;
};

Affine WorldAffine(const GameObject& o);
Vec2 WorldPosition(const GameObject& o);

}  // namespace platform
