#pragma once
// The canvas's owner of the choice buttons of all eight levels. A tap on a
// choice button reaches one of its 32 routing operations, which finds the
// running level's camera script and calls the handler of the tapped button.
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

// One row of the routing: operation name, level-root class, camera field,
// camera-script class, handler.
struct CanvasRoute {
    const char* operation;
    const char* rootClass;    // null: the level-2 bonus request, no level lookup
    const char* cameraField;
    const char* scriptClass;
    const char* handler;
};

class UICanvas : public platform::Component, public Singleton<UICanvas> {
public:
    PRED_COMPONENT(UICanvas)
    std::vector<platform::ObjectRef> level1Buttons;
    std::vector<platform::ObjectRef> level2Buttons;
    platform::ObjectRef hand;
    std::vector<platform::ObjectRef> level3Buttons;
    std::vector<platform::ObjectRef> level4Buttons;
    std::vector<platform::ObjectRef> level5Buttons;
    std::vector<platform::ObjectRef> level6Buttons;
    std::vector<platform::ObjectRef> level7Buttons;
    std::vector<platform::ObjectRef> level8Buttons;
    bool ballSent = false;

    void Awake() override { RegisterInstance(this); }

    static const std::vector<CanvasRoute>& Routes();
    // Runs one row of the routing table.
    void Route(const CanvasRoute& r);

    static void Describe(platform::ClassBuilder<UICanvas>& c);

private:
    template <size_t I>
    void RouteRow() {
        Route(Routes()[I]);
    }
    template <size_t... I>
    static void DescribeRoutes(platform::ClassBuilder<UICanvas>& c, std::index_sequence<I...>);
};

}  // namespace game
