/*
 * Awake takes one of two paths: with the SDK already up it activates the app directly, otherwise
 * it starts the SDK and leaves activation to InitCallback.
 */
#include "services/FacebookController.h"

#include "platform/log/Log.h"
#include "services/SocialService.h"

namespace game {

void FacebookController::Awake() {
    if (SocialService::IsInitialized()) {
        SocialService::ActivateApp();
        return;
    }
    // Both callbacks are static, so they do not depend on this component still existing when they
    // run.
    SocialService::Init(&FacebookController::InitCallback, &FacebookController::OnHideUnity);
}

void FacebookController::InitCallback() {
    // A failed initialisation is silent: no activation, no retry.
    if (!SocialService::IsInitialized()) return;
    SocialService::ActivateApp();
    platform::Log::Info("Facebook SDK Initialized");
}

void FacebookController::OnHideUnity(bool isGameShown) { platform::Time::SetTimeScale(isGameShown ? 1.f : 0.f); }

}  // namespace game
