/*
 * Toggles objects found by path below the component, and turns a back press into a button click
 * or, failing that, an event. PressBack takes the first active Panels, and its Back asks
 * TopBackButton which listed button is drawn last. A press that finds no active Panels changes
 * nothing and yields an empty string.
 */
#include "platform/ui/Panels.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {
GameObject& Below(GameObject& self, const std::string& path) {
    GameObject* o = self.FindPath(path);
    if (!o) throw EngineError("no panel at " + path + " below " + self.Path());
    return *o;
}
}  // namespace

void Panels::Show(std::string path) { Below(gameObject(), path).SetActive(true); }

void Panels::Hide(std::string path) { Below(gameObject(), path).SetActive(false); }

Button* Panels::TopBackButton() const {
    Button* top = nullptr;
    // The last in draw order lies on top.
    for (GameObject* o : CanvasDrawOrder(gameObject().world())) {
        if (!o->activeInHierarchy()) continue;
        // Both the button's object and its parents must be active; a later match replaces an
        // earlier one.
        for (const Ref<Button>& b : backButtons)
            if (b && &b->gameObject() == o && b->interactable) top = b.get();
    }
    return top;
}

void Panels::Back() {
    if (Button* b = TopBackButton()) {
        b->Click();
        return;
    }
    onBack.Invoke("back on " + gameObject().Path());
}

void Panels::Quit() { gameObject().world().quitRequested = true; }

std::string PressBack(World& w) {
    std::vector<Panels*> all = w.FindComponents<Panels>();
    for (Panels* p : all) {
        if (!p->gameObject().activeInHierarchy()) continue;
        Ref<Panels> keep(p);
        std::string what = "back";
        // Read before Back runs, since the click may hide or destroy the button.
        if (Button* b = p->TopBackButton()) what = b->gameObject().Path();
        w.Guard("back button", [&] { p->Back(); });
        return what;
    }
    return "";
}

}  // namespace platform
