#pragma once
// The user-interface model: a canvas with a portrait reference resolution,
// layout rectangles, images, text labels and buttons, and the hit test that
// both the driver's taps and real fingers go through.
#include <string>
#include <vector>

#include "platform/reflect/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/TransformMath.h"
#include "platform/scene/Types.h"

namespace platform {

struct Sprite;
struct Font;
class World;

class Canvas : public Component {
public:
    PRED_COMPONENT(Canvas)
    Vec2 referenceResolution{1080, 1920};
    // Canvas units the window shows above the canvas's top edge (a window
    // taller than the canvas's shape). Whatever is anchored to the canvas's
    // top rides up by this much to the window's top; set from the window
    // mapping by whoever draws or hit-tests, never saved.
    mutable float topReach = 0;
    static void Describe(ClassBuilder<Canvas>& c) { c.field("referenceResolution", &Canvas::referenceResolution); }
};

// Anything drawn on the canvas that a tap may hit.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    PRED_COMPONENT(Image)
    const Sprite* sprite = nullptr;
    bool preserveAspect = false;
    static void Describe(ClassBuilder<Image>& c) {
        c.field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("raycastTarget", &Image::raycastTarget)
            .field("preserveAspect", &Image::preserveAspect);
    }
};

enum class TextAlign { Left, Center, Right };
template <>
struct EnumNames<TextAlign> {
    static const std::vector<std::pair<const char*, TextAlign>>& List() {
        static const std::vector<std::pair<const char*, TextAlign>> l = {
            {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
        return l;
    }
};

class Text : public Graphic {
public:
    PRED_COMPONENT(Text)
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 60;
    const Font* font = nullptr;
    TextAlign alignment = TextAlign::Center;
    Color outlineColor{0.169f, 0.133f, 0.2f, 1.f};
    float outline = 0;  // outline width in canvas units
    // Shrinks the font when the text would not fit on one line of its rectangle.
    bool bestFit = false;
    // Drawn in place of `text` while not empty (a count on its way to `text`).
    std::string shown;
    const std::string& drawnText() const { return shown.empty() ? text : shown; }
    static void Describe(ClassBuilder<Text>& c) {
        c.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("font", &Text::font)
            .field("alignment", &Text::alignment)
            .field("color", &Text::color)
            .field("outline", &Text::outline)
            .field("outlineColor", &Text::outlineColor)
            .field("bestFit", &Text::bestFit)
            .field("raycastTarget", &Text::raycastTarget);
    }
};

class Button : public Component {
public:
    PRED_COMPONENT(Button)
    Event onClick;
    bool interactable = true;
    // Set by the front end while a finger or the mouse holds the button down.
    bool pressed = false;
    // Real time of the last click, for the spring back of the press (-1: none).
    double clickedAt = -1;
    void Click();
    // A tap that a non-interactable button turned away.
    void Refuse();
    static void Describe(ClassBuilder<Button>& c) {
        c.field("onClick", &Button::onClick)
            .field("interactable", &Button::interactable)
            .operation("Click", &Button::Click);
    }
};

// Layout of a canvas object: its rectangle before its own scale, and the map
// from that rectangle's space to canvas space (scales of it and its parents
// about their pivots).
struct UIBox {
    Rect layout;
    Affine map;
    bool reached = false;  // it or a parent rides up to the window's top
    Rect Final() const;    // axis-aligned bounds on the canvas
};

// The canvas an object lies under (null for world objects).
Canvas* CanvasOf(const GameObject& o);
UIBox LayoutOf(const GameObject& o);

// Canvas objects in draw order (parents before children, siblings in order).
std::vector<GameObject*> CanvasDrawOrder(const World& w);

struct HitResult {
    GameObject* hit = nullptr;  // topmost raycast target under the point
    Button* button = nullptr;   // the button that would take the click
};
// `p` in canvas units, y up from the bottom-left.
HitResult HitTest(const World& w, Vec2 p);

// A tap: hit test, then a click on the button if it is interactable.
// Returns the button clicked, or null.
Button* TapAt(World& w, Vec2 p);

}  // namespace platform
