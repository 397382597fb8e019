/*
 * Turns a point on the canvas into a button click. TapAt asks HitTest, which walks CanvasDrawOrder
 * backwards, compares the point with the LayoutOf bounds of each active target, and climbs from
 * the hit to the nearest button. LayoutOf works down from the canvas on each call and caches
 * nothing, so a changed rectangle counts from the next call on.
 */
#include "platform/ui/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

void Button::Click() {
    if (!interactable) return;
    World& w = gameObject().world();
    clickedAt = w.unscaledTime();
    // The sound first: the click may hide or destroy the button.
    if (w.onButtonTap) {
        // The call runs on a copy, so a handler that reassigns onButtonTap does not destroy the
        // function being executed.
        auto tell = w.onButtonTap;
        w.Guard("tap feedback", [&] { tell(*this, false); });
    }
    onClick.Invoke("click on " + gameObject().Path());
}

void Button::Refuse() {
    World& w = gameObject().world();
    if (!w.onButtonTap) return;
    auto tell = w.onButtonTap;
    w.Guard("tap feedback", [&] { tell(*this, true); });
}

Rect UIBox::Final() const {
    Vec2 a = map.Apply({layout.x, layout.y});
    Vec2 b = map.Apply({layout.x + layout.w, layout.y + layout.h});
    // A negative scale swaps the mapped corners; min and abs keep the origin at the lower left and
    // the size non-negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Canvas* CanvasOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (Canvas* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}

UIBox LayoutOf(const GameObject& o) {
    // A canvas ends the recursion with its own fixed space, so whatever it is parented to has no
    // effect on the layout below it.
    if (Canvas* c = o.GetComponent<Canvas>()) {
        return {{0, 0, c->referenceResolution.x, c->referenceResolution.y}, Affine{}};
    }
    if (!o.parent()) return {{0, 0, 0, 0}, Affine{}};
    UIBox parent = LayoutOf(*o.parent());
    const RectTransform& r = o.rect;
    const Rect& pr = parent.layout;
    Vec2 amin{pr.x + r.anchorMin.x * pr.w, pr.y + r.anchorMin.y * pr.h};
    Vec2 amax{pr.x + r.anchorMax.x * pr.w, pr.y + r.anchorMax.y * pr.h};
    bool reached = parent.reached;
    // Anchored to a top edge that is the canvas's own: up to the window's top.
    // So is the top of what stretches to that edge but stops short of it (a
    // dim that leaves the top bar bright); what fills the canvas stays put.
    const bool atTop = r.anchorMin.y >= 1 && r.anchorMax.y >= 1;
    const bool shortOfTop = r.anchorMax.y >= 1 && r.anchorMin.y < 1 && r.sizeDelta.y < 0;
    if (atTop || shortOfTop) {
        Canvas* c = CanvasOf(o);
        if (c && c->topReach > 0 && parent.map.d > 0) {
            const Rect pf = parent.Final();
            // A parent already lifted beyond this half-unit tolerance fails the test, so its
            // children, which follow it anyway, do not rise twice.
            if (std::abs(pf.y + pf.h - c->referenceResolution.y) < 0.5f) {
                // The reach is in canvas units but anchors are in the parent's space: a reach of
                // 120 under a parent scaled by 0.5 needs 240 here.
                const float up = c->topReach / parent.map.d;
                // Raising both anchors moves the rectangle; raising the upper one alone stretches
                // it and leaves its bottom edge in place.
                if (atTop) amin.y += up;
                amax.y += up;
                reached = true;
            }
        }
    }
    // The size delta adds to the anchor span: anchors 0 and 1 in a parent 1000 wide with a delta
    // of -100 give a width of 900, and a pivot of 0.5 then puts the left edge at 50.
    Vec2 size = (amax - amin) + r.sizeDelta;
    Vec2 pivotPos = amin + (amax - amin) * r.pivot + r.anchoredPosition;
    Rect own{pivotPos.x - size.x * r.pivot.x, pivotPos.y - size.y * r.pivot.y, size.x, size.y};
    // Scale and rotation about the pivot.
    Transform t;
    t.rotation = o.transform.rotation;
    t.scale = o.transform.scale;
    Affine about = Affine::From(t);
    Affine toPivot;
    toPivot.tx = -pivotPos.x;
    toPivot.ty = -pivotPos.y;
    Affine back;
    back.tx = pivotPos.x;
    back.ty = pivotPos.y;
    // Read from right to left: pivot to the origin, scale and rotate, move back, then the parent's
    // map. The rectangle itself stays unscaled because children anchor to it and take the scale
    // from the map.
    return {own, parent.map * (back * (about * toPivot)), reached};
}

namespace {
void CollectUI(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (GameObject* c : o->children()) CollectUI(c, out);
}
}  // namespace

std::vector<GameObject*> CanvasDrawOrder(const World& w) {
    std::vector<GameObject*> out;
    for (GameObject* r : w.roots()) {
        // Canvases may sit anywhere; gather each canvas subtree once.
        std::vector<GameObject*> stack{r};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (o->GetComponent<Canvas>()) {
                CollectUI(o, out);
                // Children are not pushed, since CollectUI has already taken them; a canvas nested
                // in this one would otherwise be listed twice.
                continue;
            }
            // Pushed in reverse so that the stack pops siblings in their own order.
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
        }
    }
    return out;
}

HitResult HitTest(const World& w, Vec2 p) {
    HitResult res;
    std::vector<GameObject*> order = CanvasDrawOrder(w);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        if (!o->activeInHierarchy()) continue;
        bool target = false;
        for (Component* c : o->components()) {
            auto* g = dynamic_cast<Graphic*>(c);
            if (g && !g->IsDestroyed() && g->raycastTarget) target = true;
        }
        if (!target) continue;
        if (!LayoutOf(*o).Final().Contains(p)) continue;
        res.hit = o;
        break;
    }
    // The search above stopped at the topmost target even if no button lies above it in the tree,
    // so a plain image blocks the buttons it covers.
    for (GameObject* o = res.hit; o; o = o->parent()) {
        if (Button* b = o->GetComponent<Button>()) {
            res.button = b;
            break;
        }
    }
    return res;
}

Button* TapAt(World& w, Vec2 p) {
    HitResult h = HitTest(w, p);
    if (h.button && !h.button->interactable) h.button->Refuse();
    if (!h.button || !h.button->interactable) return nullptr;
    // The click may destroy the button, so the result is read back through the reference and not
    // the raw pointer.
    Ref<Button> b(h.button);
    h.button->Click();
    return b.get();
}

}  // namespace platform
