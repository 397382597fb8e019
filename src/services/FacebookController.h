#pragma once
// Starts the social-network SDK when the game starts: one app activation per
// launch, and game time halted while the SDK covers the game.
#include "platform/Engine.h"

namespace game {

class FacebookController : public platform::Component {
public:
    PRED_COMPONENT(FacebookController)

    void Awake() override;
    // The SDK's init-complete callback.
    static void InitCallback();
    // The SDK's hide callback.
    static void OnHideUnity(bool isGameShown);

    static void Describe(platform::ClassBuilder<FacebookController>&) {}
};

}  // namespace game
