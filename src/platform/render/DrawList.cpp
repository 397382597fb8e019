#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Assets.h"
#include "platform/render/Particles.h"
#include "platform/render/Render.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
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

Affine Scale(float s) {
    Affine a;
    a.a = a.d = s;
    return a;
}

Affine RotateScale(float deg, float s) {
    float r = deg * 3.14159265358979f / 180.f;
    Affine a;
    a.a = std::cos(r) * s;
    a.b = std::sin(r) * s;
    a.c = -std::sin(r) * s;
    a.d = std::cos(r) * s;
    return a;
}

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

bool Drawable(const Material* mat) { return mat && mat->sprite && mat->sprite->page >= 0; }

class Builder {
public:
    Builder(const World& w, const WindowMapping& m) : w_(w), m_(m) {}

    DrawList Build() {
        Camera* cam = ActiveCamera(w_);
        list_.background = cam ? cam->backgroundColor : Camera().backgroundColor;
        list_.background.a = 1;
        if (cam) {
            const GameObject& co = cam->gameObject();
            Affine at = WorldAffine(co);
            worldToPixels_ = m_.WorldToPixels({at.tx, at.ty}, cam->size, at.RotationDeg());
            WorldPass();
        }
        list_.worldItems = static_cast<int>(list_.items.size());
        CanvasPass();
        return std::move(list_);
    }

private:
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
            if (auto* r = dynamic_cast<const SpriteRenderer*>(c)) out.push_back({r->order, o, c});
            else if (auto* p = dynamic_cast<const ParticleSystem*>(c)) out.push_back({p->order, o, c});
        }
        for (const GameObject* ch : o->children()) CollectWorld(ch, out);
    }

    void WorldPass() {
        std::vector<Entry> entries;
        for (const GameObject* r : w_.roots()) CollectWorld(r, entries);
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
        for (const Entry& e : entries) {
            float alpha = e.object->HierarchyAlpha();
            if (auto* r = dynamic_cast<const SpriteRenderer*>(e.component))
                AddRenderer(*r, worldToPixels_ * WorldAffine(*e.object), alpha, 1);
            else
                AddParticles(*static_cast<const ParticleSystem*>(e.component), worldToPixels_, alpha, 1);
        }
    }

    void AddQuad(DrawItem item) {
        if (item.color.a <= 0.002f || !Visible(item.quad, m_)) return;
        list_.items.push_back(item);
    }

    void AddRenderer(const SpriteRenderer& r, const Affine& toPixels, float alpha, float shade) {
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
            Vec2 offset = i < r.partOffsets.size() ? r.partOffsets[i] * factor : Vec2{0, 0};
            DrawItem item;
            item.kind = DrawItem::Kind::Sprite;
            item.source = &r.gameObject();
            item.sprite = &s;
            item.color = Mul(tint, mat->color);
            SpriteQuad(s, {s.unitsW * factor.x, s.unitsH * factor.y}, offset, r.flipX, toPixels, item.quad);
            AddQuad(item);
        }
    }

    void AddParticles(const ParticleSystem& ps, const Affine& spaceToPixels, float alpha, float shade) {
        if (ps.materials.empty()) return;
        Affine toPixels = ps.worldSpace ? spaceToPixels : spaceToPixels * EmitterFrame(ps.gameObject());
        for (const Particle& p : ps.particles()) {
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
            Affine local = Translate(p.pos) * RotateScale(p.rotation, ps.SizeOf(p));
            SpriteQuad(s, {s.unitsW, s.unitsH}, {0, 0}, false, toPixels * local, item.quad);
            AddQuad(item);
        }
    }

    // A held button shrinks about its centre, its children with it.
    Affine PressOf(const GameObject* o, float& shade) {
        Affine press;
        for (const GameObject* p = o; p; p = p->parent()) {
            Button* b = p->GetComponent<Button>();
            if (!b || !b->pressed || !b->interactable) continue;
            Vec2 c = LayoutOf(*p).Final().Center();
            press = Translate(c) * Scale(kPressedScale) * Translate({-c.x, -c.y}) * press;
            shade = kPressedShade;
        }
        return press;
    }

    void CanvasPass() {
        for (const GameObject* o : CanvasDrawOrder(w_)) {
            if (!o->activeInHierarchy() || o->IsDestroyed()) continue;
            Canvas* canvas = CanvasOf(*o);
            if (!canvas) continue;
            float alpha = o->HierarchyAlpha();
            if (alpha <= 0.002f) continue;
            float shade = 1;
            Affine press = PressOf(o, shade);
            Affine c2p = m_.CanvasMap(canvas->referenceResolution) * press;
            UIBox box = LayoutOf(*o);
            Affine map = c2p * box.map;
            for (const Component* c : o->components()) {
                if (c->IsDestroyed()) continue;
                if (auto* img = dynamic_cast<const Image*>(c)) {
                    AddImage(*img, box.layout, map, alpha, shade);
                    if (shade == 1 && !img->preserveAspect) Bleed(*img, box, canvas->referenceResolution);
                } else if (auto* t = dynamic_cast<const Text*>(c)) {
                    if (t->text.empty()) continue;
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
                    item.textScale = m_.CanvasScale(canvas->referenceResolution);
                    if (item.color.a > 0.002f) list_.items.push_back(item);
                } else if (auto* r = dynamic_cast<const SpriteRenderer*>(c)) {
                    AddRenderer(*r, c2p * EmitterFrame(*o), alpha, shade);
                } else if (auto* p = dynamic_cast<const ParticleSystem*>(c)) {
                    AddParticles(*p, c2p, alpha, shade);
                }
            }
        }
    }

    // A backdrop, dim or bar laid flush against the canvas's edge carries on
    // to the window's edge, so a window of another shape shows it whole
    // rather than the world beside it (as a canvas that expands would).
    void Bleed(const Image& img, const UIBox& box, Vec2 ref) {
        if (list_.items.empty() || list_.items.back().source != &img.gameObject()) return;
        const Affine& mp = box.map;
        if (std::fabs(mp.b) > 1e-4f || std::fabs(mp.c) > 1e-4f) return;  // turned: leave it be
        Rect f = box.Final();
        const float eps = 0.5f;
        bool left = f.x <= eps, right = f.x + f.w >= ref.x - eps, bottom = f.y <= eps, top = f.y + f.h >= ref.y - eps;
        if (!left && !right && !bottom && !top) return;
        Vec2* q = list_.items.back().quad;
        float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
        for (int i = 0; i < 4; ++i) {
            bool atLeft = q[i].x == x0, atTop = q[i].y == y0;
            if (atLeft && left) q[i].x = std::min(q[i].x, 0.f);
            if (!atLeft && right) q[i].x = std::max(q[i].x, static_cast<float>(m_.pixelW));
            if (atTop && top) q[i].y = std::min(q[i].y, 0.f);
            if (!atTop && bottom) q[i].y = std::max(q[i].y, static_cast<float>(m_.pixelH));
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
                float k = std::min(r.w / s->unitsW, r.h / s->unitsH);
                float w = s->unitsW * k, h = s->unitsH * k;
                r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
            }
        } else if (!s) {
            item.kind = DrawItem::Kind::Solid;  // an image with no sprite is a flat panel
        } else {
            return;  // a sprite without pixels (content baked for checking only)
        }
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
    float left = offset.x - s.pivotX * size.x, right = left + size.x;
    float top = offset.y + s.pivotY * size.y, bottom = top - size.y;
    Vec2 local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        if (flipX) local[i].x = -local[i].x;
        out[i] = toPixels.Apply(local[i]);
    }
}

DrawList BuildDrawList(const World& w, const WindowMapping& m) { return Builder(w, m).Build(); }

}  // namespace platform
