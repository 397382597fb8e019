/*
 * Turns the current state of a World into one flat list of draw items in window pixels, where list
 * order is painting order. A Builder sets the background and frame, collects sprites and particles
 * from the hierarchy, sorts them and projects them through the active camera, then walks the
 * canvases and appends their parts on top. Alpha and colour are multiplied in as each item is
 * made, and quads that would not show are dropped on the way. The canvas pass needs ReachWindowTop
 * to have run first, so Build calls it between the two passes.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Assets.h"
#include "platform/render/Particles.h"
#include "platform/render/Render.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Motion.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Affine Translate(Vec2 t) {
    Affine a;
    a.tx = t.x;
    a.ty = t.y;
    return a;
}

Affine ScaleXY(float sx, float sy) {
    Affine a;
    a.a = sx;
    a.d = sy;
    return a;
}

// Takes degrees, counted as the fields a, b, c, d: 90 degrees at scale 2 gives about 0, 2, -2, 0.
Affine RotateScale(float deg, float s) {
    float r = deg * 3.14159265358979f / 180.f;
    Affine a;
    a.a = std::cos(r) * s;
    a.b = std::sin(r) * s;
    a.c = -std::sin(r) * s;
    a.d = std::cos(r) * s;
    return a;
}

// Tests the quad's bounding box against the whole window, not the portrait frame, because strips
// beyond the frame must count as visible. A turned quad can pass when just its box touches the
// window. A box of 0.01 pixels or less in either direction is rejected, which drops anything
// scaled to nothing.
bool Visible(const Vec2 q[4], const WindowMapping& m) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q[i].x);
        x1 = std::max(x1, q[i].x);
        y0 = std::min(y0, q[i].y);
        y1 = std::max(y1, q[i].y);
    }
    return x1 >= 0 && y1 >= 0 && x0 <= m.pixelW && y0 <= m.pixelH && x1 - x0 > 0.01f && y1 - y0 > 0.01f;
}

// A null material, a material without a sprite and a sprite with a negative page are all skipped
// quietly.
bool Drawable(const Material* mat) { return mat && mat->sprite && mat->sprite->page >= 0; }

// Good for one Build, since the finished list is moved out of it. It keeps references to the world
// and the mapping, so both must outlive it.
class Builder {
public:
    Builder(const World& w, const WindowMapping& m) : w_(w), m_(m) {}

    DrawList Build() {
        Camera* cam = ActiveCamera(w_);
        // With no active camera the world pass is skipped and a default Camera supplies the
        // colour; the canvases are still drawn.
        list_.background = cam ? cam->backgroundColor : Camera().backgroundColor;
        // The backdrop is forced opaque, whatever alpha was authored.
        list_.background.a = 1;
        list_.frame = {m_.frameX, m_.frameY, WindowMapping::kFrameW * m_.scale, WindowMapping::kFrameH * m_.scale};
        if (cam) {
            const GameObject& co = cam->gameObject();
            Affine at = WorldAffine(co);
            // The camera's position and rotation come from its world transform; any scale on its
            // object is not passed on, and the zoom comes from cam->size.
            worldToPixels_ = m_.WorldToPixels({at.tx, at.ty}, cam->size, at.RotationDeg());
            WorldPass();
        }
        // Must be taken after the world pass and before the first canvas item, as it marks the
        // boundary between them. Strips added by Extend for world sprites are counted too.
        list_.worldItems = static_cast<int>(list_.items.size());
        ReachWindowTop(w_, m_);
        CanvasPass();
        return std::move(list_);
    }

private:
    // A sortable reference to one drawable component. The pointers are borrowed from the world and
    // used just for the length of WorldPass.
    struct Entry {
        int order;
        const GameObject* object;
        const Component* component;
    };

    // Hierarchy order: parents before children, siblings in order; a hidden
    // object hides its subtree; canvases draw later, on top.
    void CollectWorld(const GameObject* o, std::vector<Entry>& out) {
        if (!o->activeInHierarchy() || o->IsDestroyed()) return;
        if (o->GetComponent<Canvas>()) return;
        for (const Component* c : o->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* r = dynamic_cast<const SpriteRenderer*>(c))
                out.push_back({r->order, o, c});
            else if (auto* p = dynamic_cast<const ParticleSystem*>(c))
                out.push_back({p->order, o, c});
        }
        for (const GameObject* ch : o->children()) CollectWorld(ch, out);
    }

    void WorldPass() {
        std::vector<Entry> entries;
        for (const GameObject* r : w_.roots()) CollectWorld(r, entries);
        // The order value is compared across the whole world, so a child with order -1 is painted
        // before its parent with order 0. The sort must be stable: orders 0, 5, 0 become 0, 0, 5
        // with the two zeros still in hierarchy order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.order < b.order; });
        for (const Entry& e : entries) {
            float alpha = e.object->HierarchyAlpha();
            // The unchecked cast in the else branch relies on CollectWorld storing no component
            // types but these two. A new drawable type needs a branch in both places.
            if (auto* r = dynamic_cast<const SpriteRenderer*>(e.component))
                AddRenderer(*r, worldToPixels_ * WorldAffine(*e.object), alpha, 1, true);
            else
                AddParticles(*static_cast<const ParticleSystem*>(e.component), worldToPixels_, alpha, 1);
        }
    }

    // May drop the item without telling the caller. Callers that need to know compare the list's
    // size before and after.
    void AddQuad(DrawItem item) {
        if (item.color.a <= 0.002f || !Visible(item.quad, m_)) return;
        list_.items.push_back(item);
    }

    // The scene is clipped to the portrait frame. What lies beyond the frame
    // in a window of another shape is the backdrops carried on by their edge
    // pixels: a world sprite that spans much of the frame and crosses its
    // edge (sky, street, walls), and an interface picture laid flush against
    // the frame's edge (the room, bars, dims). Nothing is stretched: the
    // picture keeps its proportions and only its edge column or row repeats.
    void Extend(const DrawItem item, bool world) {
        // The item has to be a copy: callers pass the last element of list_.items, and the pushes
        // below can move that storage.
        const Rect& f = list_.frame;
        const float fx0 = f.x, fy0 = f.y, fx1 = f.x + f.w, fy1 = f.y + f.h;
        const float W = static_cast<float>(m_.pixelW), H = static_cast<float>(m_.pixelH);
        if (fx0 < 0.5f && fy0 < 0.5f && fx1 > W - 0.5f && fy1 > H - 0.5f) return;  // the frame fills the window
        const Vec2* q = item.quad;
        // Upright and not mirrored only: edges of turned pictures stay in the frame.
        if (std::fabs(q[0].y - q[1].y) > 0.01f || std::fabs(q[0].x - q[3].x) > 0.01f) return;
        const float x0 = q[0].x, x1 = q[1].x, y0 = q[0].y, y1 = q[3].y;
        // A mirrored picture has x1 below x0, so this test turns it away as well as pictures less
        // than a pixel across.
        if (x1 - x0 < 1 || y1 - y0 < 1) return;
        const float eps = 0.75f;
        bool left, right, top, bottom;
        if (world) {
            // Measures just the part inside the frame. In a frame of 1000 by 2000 pixels a world
            // sprite must show at least 400 by 240 to count as a backdrop, so small props that
            // cross the edge are not smeared outwards.
            const float visW = std::min(x1, fx1) - std::max(x0, fx0), visH = std::min(y1, fy1) - std::max(y0, fy0);
            if (visW < 0.4f * f.w || visH < 0.12f * f.h) return;
            // A world sprite qualifies on a side when it reaches or crosses that edge, however far
            // it sticks out.
            left = x0 < fx0 + eps && x1 > fx0;
            right = x1 > fx1 - eps && x0 < fx1;
            top = y0 < fy0 + eps && y1 > fy0;
            bottom = y1 > fy1 - eps && y0 < fy1;
        } else {
            // An interface picture must line up with the edge to within eps. With the frame
            // starting at 100, a left side at 100.5 counts and one at 95 does not.
            left = std::fabs(x0 - fx0) < eps;
            right = std::fabs(x1 - fx1) < eps;
            top = std::fabs(y0 - fy0) < eps;
            bottom = std::fabs(y1 - fy1) < eps;
        }
        // A side counts just where the window has room beyond the frame, so a wide window gets
        // left and right strips and a tall one gets top and bottom strips.
        left = left && fx0 > 0.5f;
        right = right && fx1 < W - 0.5f;
        top = top && fy0 > 0.5f;
        bottom = bottom && fy1 < H - 0.5f;
        if (!left && !right && !top && !bottom) return;
        // The edge column or row, taken a little inside so that the soft
        // edge of the picture itself does not repeat.
        const float inset = 2.5f;
        // These turn a window position into a fraction of the picture, clamped so that the inset
        // cannot leave a very small picture.
        auto uAt = [&](float x) { return std::clamp((x - x0) / (x1 - x0), 0.f, 1.f); };
        auto vAt = [&](float y) { return std::clamp((y - y0) / (y1 - y0), 0.f, 1.f); };
        // The edge column is the one at the frame's edge when the picture sticks out, not the
        // picture's own border. For a picture from 0 to 1000 and a frame starting at 100, uL is
        // (100 + 2.5) / 1000 = 0.1025. The inset is in window pixels, not sprite pixels.
        const float uL = uAt(std::max(x0, fx0) + inset), uR = uAt(std::min(x1, fx1) - inset);
        const float vT = vAt(std::max(y0, fy0) + inset), vB = vAt(std::min(y1, fy1) - inset);
        // One sprite pixel as a fraction of the sprite. The max avoids a division by zero, and a
        // solid panel without a sprite gets 1.
        const float du = 1.f / std::max(1.f, item.sprite ? static_cast<float>(item.sprite->w) : 1.f);
        const float dv = 1.f / std::max(1.f, item.sprite ? static_cast<float>(item.sprite->h) : 1.f);
        const float cy0 = std::max(y0, fy0), cy1 = std::min(y1, fy1), cx0 = std::max(x0, fx0), cx1 = std::min(x1, fx1);
        // Adds one rectangle from (ax, ay) to (bx, by) that shows the part of the picture starting
        // at u, v. The fractions are mapped into the item's own u0..u1 and v0..v1 range. Strips
        // follow their picture directly in the list, so whatever is painted later still covers
        // them.
        auto strip = [&](float ax, float ay, float bx, float by, float u, float v, float uw, float vh) {
            if (bx - ax < 0.01f || by - ay < 0.01f) return;
            DrawItem e = item;
            // The strip lies outside the frame, so clipping to the frame would remove it.
            e.clipped = false;
            e.quad[0] = {ax, ay};
            e.quad[1] = {bx, ay};
            e.quad[2] = {bx, by};
            e.quad[3] = {ax, by};
            e.u0 = item.u0 + (item.u1 - item.u0) * u;
            e.u1 = item.u0 + (item.u1 - item.u0) * std::min(1.f, u + uw);
            e.v0 = item.v0 + (item.v1 - item.v0) * v;
            e.v1 = item.v0 + (item.v1 - item.v0) * std::min(1.f, v + vh);
            list_.items.push_back(e);
        };
        // Sides, over the part of the picture inside the frame.
        if (left) strip(0, cy0, fx0, cy1, uL, vAt(cy0), du, vAt(cy1) - vAt(cy0));
        // Steps back by du so that the repeated column ends at uR instead of starting there.
        if (right) strip(fx1, cy0, W, cy1, uR - du, vAt(cy0), du, vAt(cy1) - vAt(cy0));
        // Just the row is repeated here: u still runs across the visible width, so vertical lines
        // in the picture carry on straight past the frame.
        if (top) strip(cx0, 0, cx1, fy0, uAt(cx0), vT, uAt(cx1) - uAt(cx0), dv);
        if (bottom) strip(cx0, fy1, cx1, H, uAt(cx0), vB - dv, uAt(cx1) - uAt(cx0), dv);
        // Corners, from the corner pixel.
        if (left && top) strip(0, 0, fx0, fy0, uL, vT, du, dv);
        if (right && top) strip(fx1, 0, W, fy0, uR - du, vT, du, dv);
        if (left && bottom) strip(0, fy1, fx0, H, uL, vB - dv, du, dv);
        if (right && bottom) strip(fx1, fy1, W, H, uR - du, vB - dv, du, dv);
    }

    // Adds one quad for each drawable material, in material order, so later parts cover earlier
    // ones.
    void AddRenderer(const SpriteRenderer& r, const Affine& toPixels, float alpha, float shade, bool world = false) {
        const auto& mats = r.materialsView();
        // A set size scales every part (and its offset) by what it does to the first.
        const Sprite* first = nullptr;
        for (const Material* mat : mats)
            if (Drawable(mat)) {
                first = mat->sprite;
                break;
            }
        if (!first) return;
        Vec2 factor{1, 1};
        // A component of size left at 0 follows the other and keeps the proportions. If the first
        // part is 2 by 4 units and size is (1, 0), fx is 0.5, fy is 0 and the factor becomes (0.5,
        // 0.5).
        if (r.size.x > 0 || r.size.y > 0) {
            float fx = r.size.x > 0 && first->unitsW > 0 ? r.size.x / first->unitsW : 0;
            float fy = r.size.y > 0 && first->unitsH > 0 ? r.size.y / first->unitsH : 0;
            factor = {fx > 0 ? fx : fy, fy > 0 ? fy : fx};
        }
        Color tint = r.color;
        tint.a *= alpha;
        tint.r *= shade;
        tint.g *= shade;
        tint.b *= shade;
        for (size_t i = 0; i < mats.size(); ++i) {
            const Material* mat = mats[i];
            if (!Drawable(mat)) continue;
            const Sprite& s = *mat->sprite;
            // Offsets are matched to materials by index; a part beyond the end of partOffsets sits
            // at the origin.
            Vec2 offset = i < r.partOffsets.size() ? r.partOffsets[i] * factor : Vec2{0, 0};
            DrawItem item;
            item.kind = DrawItem::Kind::Sprite;
            item.source = &r.gameObject();
            item.sprite = &s;
            item.color = Mul(tint, mat->color);
            SpriteQuad(s, {s.unitsW * factor.x, s.unitsH * factor.y}, offset, r.flipX, toPixels, item.quad);
            // AddQuad may have dropped the quad, and then back() would be some earlier item, or
            // the list could be empty. Growth of the list shows that the last item is this one.
            size_t before = list_.items.size();
            AddQuad(item);
            if (world && list_.items.size() > before) Extend(list_.items.back(), true);
        }
    }

    void AddParticles(const ParticleSystem& ps, const Affine& spaceToPixels, float alpha, float shade) {
        if (ps.materials.empty()) return;
        // World-space particles were already placed in world coordinates when emitted. Others are
        // stored relative to the emitter, so its present frame is applied here and they follow it
        // as it moves.
        Affine toPixels = ps.worldSpace ? spaceToPixels : spaceToPixels * EmitterFrame(ps.gameObject());
        for (const Particle& p : ps.particles()) {
            // The index was chosen at emission and the list may have changed since, so it is
            // wrapped: index 2 with two materials left uses material 0.
            const Material* mat = ps.materials[static_cast<size_t>(p.material) % ps.materials.size()];
            if (!Drawable(mat)) continue;
            const Sprite& s = *mat->sprite;
            DrawItem item;
            item.kind = DrawItem::Kind::Sprite;
            item.source = &ps.gameObject();
            item.sprite = &s;
            Color c = Mul(ps.color, mat->color);
            c.a *= ps.AlphaOf(p) * alpha;
            c.r *= shade;
            c.g *= shade;
            c.b *= shade;
            item.color = c;
            // Rotation and size act first and the move comes last, so a particle turns about its
            // own pivot and not about the emitter. Its size is a factor on the sprite's natural
            // size.
            Affine local = Translate(p.pos) * RotateScale(p.rotation, ps.SizeOf(p));
            SpriteQuad(s, {s.unitsW, s.unitsH}, {0, 0}, false, toPixels * local, item.quad);
            AddQuad(item);
        }
    }

    // How the object is drawn beyond its layout: a held button squashes and
    // springs back after its click; a Motion pops, drops, shakes or flies it.
    // Each acts about its own object's centre, on the subtree below it.
    Affine DrawnOf(const GameObject* o, float& alpha, bool& moved) {
        // Gathers the effects from the object up to its root. Each ancestor's effect is multiplied
        // on the left, so it acts on the result of everything below it. alpha is multiplied in
        // place, and moved is set once any effect changes the geometry.
        Affine extra;
        const double now = w_.unscaledTime();
        for (const GameObject* p = o; p; p = p->parent()) {
            for (const Component* comp : p->components()) {
                if (comp->IsDestroyed()) continue;
                Vec2 scale{1, 1}, offset{0, 0};
                float rotation = 0;
                if (auto* b = dynamic_cast<const Button*>(comp)) {
                    if (!b->interactable) continue;
                    if (b->pressed) {
                        scale = {kPressedSquashX, kPressedSquashY};
                    } else if (b->clickedAt >= 0 && now - b->clickedAt < kPressSpringSeconds) {
                        // A damped swing from full squash to rest. At t = 0, k is 1; at t = 1/3, k
                        // is -2/3, which gives a scale of about (0.973, 1.067), narrower and
                        // taller than normal; at t = 1, k is 0 and the button is at rest.
                        float t = static_cast<float>(now - b->clickedAt) / kPressSpringSeconds;
                        float k = (1 - t) * std::cos(t * 3 * 3.14159265f);
                        scale = {1 + (kPressedSquashX - 1) * k, 1 + (kPressedSquashY - 1) * k};
                    } else {
                        continue;
                    }
                } else if (auto* mo = dynamic_cast<const Motion*>(comp)) {
                    MotionPose pose = mo->Pose();
                    alpha *= pose.alpha;
                    scale = pose.scale;
                    offset = pose.offset;
                    rotation = pose.rotation;
                    // A pose that changes nothing but alpha does not count as moved, so a backdrop
                    // that is fading keeps its strips beyond the frame.
                    if (scale == Vec2{1, 1} && offset == Vec2{0, 0} && rotation == 0) continue;
                } else {
                    continue;
                }
                moved = true;
                Vec2 c = LayoutOf(*p).Final().Center();
                Affine turn = rotation != 0 ? RotateScale(rotation, 1) : Affine{};
                // Read from the right: the effects found so far, then the centre moved to the
                // origin, the scale, the turn, and the move back with the offset added. Scaling
                // without the two moves would pull the object towards the canvas origin.
                extra = Translate(c + offset) * turn * ScaleXY(scale.x, scale.y) * Translate({-c.x, -c.y}) * extra;
            }
        }
        return extra;
    }

    void CanvasPass() {
        for (const GameObject* o : CanvasDrawOrder(w_)) {
            if (!o->activeInHierarchy() || o->IsDestroyed()) continue;
            Canvas* canvas = CanvasOf(*o);
            if (!canvas) continue;
            float alpha = o->HierarchyAlpha();
            if (alpha <= 0.002f) continue;
            const float shade = 1;
            bool moved = false;
            Affine drawn = DrawnOf(o, alpha, moved);
            // Checked again because a Motion on the object or an ancestor may have lowered alpha
            // in DrawnOf.
            if (alpha <= 0.002f) continue;
            Affine c2p = m_.CanvasMap(canvas->referenceResolution) * drawn;
            UIBox box = LayoutOf(*o);
            // map carries the object's own layout rectangle to pixels, while c2p starts from
            // canvas space. Renderers and particles below are given c2p because EmitterFrame
            // already includes box.map.
            Affine map = c2p * box.map;
            // Remembers where this object's items begin, so that all of them, strips included, can
            // be unclipped at the end.
            const size_t first = list_.items.size();
            for (const Component* c : o->components()) {
                if (c->IsDestroyed()) continue;
                if (auto* img = dynamic_cast<const Image*>(c)) {
                    size_t before = list_.items.size();
                    AddImage(*img, box.layout, map, alpha, shade);
                    // A moving picture would drag its strips about, and one that keeps its aspect
                    // may not fill its rectangle, so neither is extended.
                    if (!moved && !img->preserveAspect && list_.items.size() > before)
                        Extend(list_.items.back(), false);
                } else if (auto* t = dynamic_cast<const Text*>(c)) {
                    if (t->drawnText().empty()) continue;
                    DrawItem item;
                    item.kind = DrawItem::Kind::Text;
                    item.source = o;
                    item.text = t;
                    item.color = t->color;
                    item.color.a *= alpha;
                    item.color.r *= shade;
                    item.color.g *= shade;
                    item.color.b *= shade;
                    item.textRect = box.layout;
                    item.textToPixels = map;
                    // The scale of the canvas alone. A squash or pop from DrawnOf is left out here
                    // and reaches the text through textToPixels.
                    item.textScale = m_.CanvasScale(canvas->referenceResolution);
                    // Text bypasses AddQuad, as it has no quad to test, so the alpha limit is
                    // repeated here.
                    if (item.color.a > 0.002f) list_.items.push_back(item);
                } else if (auto* r = dynamic_cast<const SpriteRenderer*>(c)) {
                    AddRenderer(*r, c2p * EmitterFrame(*o), alpha, shade);
                } else if (auto* p = dynamic_cast<const ParticleSystem*>(c)) {
                    AddParticles(*p, c2p, alpha, shade);
                }
            }
            // Moved up to the window's top, above the frame: not clipped to it.
            if (box.reached)
                for (size_t i = first; i < list_.items.size(); ++i) list_.items[i].clipped = false;
        }
    }

    void AddImage(const Image& img, Rect r, const Affine& map, float alpha, float shade) {
        DrawItem item;
        item.source = &img.gameObject();
        item.color = img.color;
        item.color.a *= alpha;
        item.color.r *= shade;
        item.color.g *= shade;
        item.color.b *= shade;
        const Sprite* s = img.sprite;
        if (s && s->page >= 0) {
            item.kind = DrawItem::Kind::Sprite;
            item.sprite = s;
            if (img.preserveAspect && s->unitsW > 0 && s->unitsH > 0 && r.w > 0 && r.h > 0) {
                // The smaller ratio fits the whole sprite inside, centred. A 1 by 1 unit sprite in
                // a 200 by 100 rectangle gets k = 100, becomes 100 by 100 and moves 50 to the
                // right.
                float k = std::min(r.w / s->unitsW, r.h / s->unitsH);
                float w = s->unitsW * k, h = s->unitsH * k;
                r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
            }
        } else if (!s) {
            item.kind = DrawItem::Kind::Solid;  // an image with no sprite is a flat panel
        } else {
            return;  // a sprite without pixels (content baked for checking only)
        }
        // Layout coordinates have y up, so the top corners are at r.y + r.h; the order must match
        // the corner order of DrawItem::quad.
        item.quad[0] = map.Apply({r.x, r.y + r.h});
        item.quad[1] = map.Apply({r.x + r.w, r.y + r.h});
        item.quad[2] = map.Apply({r.x + r.w, r.y});
        item.quad[3] = map.Apply({r.x, r.y});
        AddQuad(item);
    }

    const World& w_;
    const WindowMapping& m_;
    Affine worldToPixels_;
    DrawList list_;
};

}  // namespace

void SpriteQuad(const Sprite& s, Vec2 size, Vec2 offset, bool flipX, const Affine& toPixels, Vec2 out[4]) {
    // pivotX is counted from the left edge and pivotY from the top edge downwards. With no offset
    // and a height of 3, a pivotY of 0 puts the sprite between 0 and -3.
    float left = offset.x - s.pivotX * size.x, right = left + size.x;
    float top = offset.y + s.pivotY * size.y, bottom = top - size.y;
    Vec2 local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        // Mirrors about the owner's origin after the offset is added, so the parts of a layered
        // sprite swap sides together. The corners keep their order, which is what mirrors the
        // texture: x from -1 to 3 becomes 1 to -3.
        if (flipX) local[i].x = -local[i].x;
        out[i] = toPixels.Apply(local[i]);
    }
}

DrawList BuildDrawList(const World& w, const WindowMapping& m) { return Builder(w, m).Build(); }

// Writes topReach even though the world is const. The value depends on the window and on the
// canvas's reference resolution, so it has to be set again when either changes; BuildDrawList does
// so on each call.
void ReachWindowTop(const World& w, const WindowMapping& m) {
    for (const GameObject* o : CanvasDrawOrder(w))
        if (const Canvas* c = o->GetComponent<Canvas>()) c->topReach = m.TopReach(c->referenceResolution);
}

}  // namespace platform
