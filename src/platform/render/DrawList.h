#pragma once
// What one frame draws, in order, worked out from the world without touching
// SDL: the camera's backdrop, the world's sprites and particles through the
// active camera, then every canvas. The SDL renderer only replays this list,
// so tests can check what is drawn (and in which order) without pixels.
#include <vector>

#include "platform/render/WindowMapping.h"
#include "platform/scene/TransformMath.h"
#include "platform/scene/Types.h"

namespace platform {

class World;
class GameObject;
class Text;
struct Sprite;

struct DrawItem {
    enum class Kind { Sprite, Solid, Text };
    Kind kind = Kind::Sprite;
    const GameObject* source = nullptr;
    const Sprite* sprite = nullptr;  // Sprite
    const Text* text = nullptr;      // Text
    // Where the texture's top-left, top-right, bottom-right and bottom-left
    // corners land, in pixels (y down). A mirrored draw swaps them.
    Vec2 quad[4];
    // The part of the sprite drawn, as fractions of it (a backdrop's edge
    // carried on beyond the frame draws one column or row of it).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Drawn inside the frame only; what carries a backdrop beyond it is not.
    bool clipped = true;
    Color color;  // straight colour, alpha included (hierarchy alpha applied)
    // Text: the label's layout rectangle (canvas units) and the map from it
    // to pixels; the text is laid out inside when its size is known.
    Rect textRect;
    Affine textToPixels;
    float textScale = 1;  // pixels per canvas unit, for the font size
};

struct DrawList {
    Color background{0, 0, 0, 1};
    Rect frame;  // the portrait frame in pixels (x, y of its top-left, y down)
    std::vector<DrawItem> items;
    int worldItems = 0;  // items[0 .. worldItems) are the world's
};

// How a held button looks: squashed about its centre (wider, lower), and how
// long it springs back after its click.
constexpr float kPressedSquashX = 1.04f;
constexpr float kPressedSquashY = 0.9f;
constexpr float kPressSpringSeconds = 0.3f;

DrawList BuildDrawList(const World& w, const WindowMapping& m);
// Tells every canvas how far the window reaches above it (see Canvas::topReach).
void ReachWindowTop(const World& w, const WindowMapping& m);

// The quad a sprite covers in its owner's space: pivot at the origin, y up.
void SpriteQuad(const Sprite& s, Vec2 size, Vec2 offset, bool flipX, const Affine& toPixels, Vec2 out[4]);

}  // namespace platform
