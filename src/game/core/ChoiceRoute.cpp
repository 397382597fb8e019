/*
 * Resolves a route at run time purely by class and field names.
 */
#include "game/core/ChoiceRoute.h"

namespace game {
using namespace platform;

bool RouteChoice(GameObject& level, const ChoiceRoute& route) {
    Component* root = level.GetComponentByClass(route.rootClass);
    if (!root) return false;
    // Only the two component lookups answer false; this dereference requires the field to exist.
    GameObject& camera = *root->classInfo().ObjectField(*root, route.cameraField);
    Component* script = camera.GetComponentByClass(route.scriptClass);
    if (!script) return false;
    script->classInfo().Invoke(*script, route.handler);
    return true;
}

}  // namespace game
