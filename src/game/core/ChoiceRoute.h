#pragma once
// How a choice reaches the running level: the level instance's root
// component of a class, the camera object in one of its fields, that
// object's camera script, and the script's handler. A tap on a choice card
// and the level-2 bonus grant both go this way.
#include <string>

#include "platform/Engine.h"

namespace game {

struct ChoiceRoute {
    std::string rootClass;    // "Level_002"
    std::string cameraField;  // "camera001"
    std::string scriptClass;  // "Level_002_Camera_001"
    std::string handler;      // "OnButtonB03Clicked"
};

// Runs `route` on the level instance `level`. A level without the route's
// root class, or a camera without its script class, is a choice meant for
// another level: nothing happens and the answer is false. A missing camera
// field or a destroyed camera is a failing engine call.
bool RouteChoice(platform::GameObject& level, const ChoiceRoute& route);

}  // namespace game
