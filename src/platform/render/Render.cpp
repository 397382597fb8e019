/*
 * Chooses the active camera by scanning every object and keeping the best candidate, or null if no
 * undestroyed camera sits on an active object.
 */
#include "platform/render/Render.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

Camera* ActiveCamera(const World& w) {
    Camera* best = nullptr;
    for (GameObject* o : w.AllObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (Component* c : o->components()) {
            auto* cam = dynamic_cast<Camera*>(c);
            if (!cam || cam->IsDestroyed()) continue;
            // Creation index settles equal depths, so the result doesn't depend on scan order.
            if (!best || cam->depth > best->depth ||
                (cam->depth == best->depth && o->creationIndex() > best->gameObject().creationIndex()))
                best = cam;
        }
    }
    return best;
}

}  // namespace platform
