#pragma once
// Small value types shared by the whole engine.
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

// A failing engine call: a destroyed or null reference, an index out of
// range, a missing component or map key. The engine catches it at the
// boundary of the callback that made the call, logs it, and goes on.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Transform {
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
};

// Layout rectangle of a user-interface object (y up, units of the canvas's
// reference resolution). Same model as the usual engine rect transform.
struct RectTransform {
    bool present = false;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y = lower-left corner
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

}  // namespace platform
