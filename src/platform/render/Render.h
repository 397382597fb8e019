#pragma once
// The rendering model: sprites drawn by renderers with material arrays, and
// the cameras that frame the world. The window front end draws from these;
// the headless driver runs them without drawing.
#include <string>
#include <vector>

#include "platform/reflect/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Types.h"

namespace platform {

struct Sprite;
struct Material;

// Draws its art parts: part N with material slot N (a face material put into
// slot 0 changes the face on screen). Parts stack in slot order, slot 0 at
// the bottom, each centred on the object's origin plus its offset.
class SpriteRenderer : public Component {
public:
    PRED_COMPONENT(SpriteRenderer)
    Color color;
    int order = 0;    // sorting order among world renderers; ties keep hierarchy order
    Vec2 size{0, 0};  // drawn size in world units; 0 = the sprite's own size
    bool flipX = false;
    std::vector<Vec2> partOffsets;

    // Reading gives a copy; assigning replaces the array.
    std::vector<const Material*> materials() const { return materials_; }
    void SetMaterials(std::vector<const Material*> m) { materials_ = std::move(m); }
    const std::vector<const Material*>& materialsView() const { return materials_; }

    static void Describe(ClassBuilder<SpriteRenderer>& c) {
        c.field("materials", &SpriteRenderer::materials_)
            .field("color", &SpriteRenderer::color)
            .field("order", &SpriteRenderer::order)
            .field("size", &SpriteRenderer::size)
            .field("flipX", &SpriteRenderer::flipX)
            .field("partOffsets", &SpriteRenderer::partOffsets);
    }

private:
    std::vector<const Material*> materials_;
};

// An orthographic camera: its object's position is the centre of the view,
// `size` is half the view's height in world units (960 shows 1080×1920).
// The active camera is the one of highest depth whose object is active in
// hierarchy; among equals, the one created last.
class Camera : public Component {
public:
    PRED_COMPONENT(Camera)
    float size = 960;
    int depth = 0;
    Color backgroundColor{0.75f, 0.9f, 1.f, 1.f};
    static void Describe(ClassBuilder<Camera>& c) {
        c.field("size", &Camera::size)
            .field("depth", &Camera::depth)
            .field("backgroundColor", &Camera::backgroundColor);
    }
};

class World;
Camera* ActiveCamera(const World& w);

}  // namespace platform
