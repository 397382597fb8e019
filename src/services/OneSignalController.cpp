#include "services/OneSignalController.h"

#include "pred_service_settings.h"

namespace game {

OneSignalController::OneSignalController() : appId(pred::build::kPushAppId) {}

void OneSignalController::Start() {
    PushService::SetLogLevel(PushLogLevel::Verbose, PushLogLevel::None);
    PushService::StartInit(appId)
        .HandleNotificationOpened(&OneSignalController::HandleNotificationOpened)
        .HandleNotificationReceived(&OneSignalController::HandleNotificationReceived)
        .HandleInAppMessageClicked(&OneSignalController::HandlerInAppMessageClicked)
        .EndInit();
    // Shown as an ordinary system notification, never as an in-game alert.
    PushService::SetInFocusDisplaying(PushDisplay::Notification);
    // The service may call these after this component is gone (a reset
    // reloads the scene): the handle then finds nothing.
    platform::Ref<OneSignalController> self(this);
    PushService::AddPermissionObserver([self] {
        if (auto* c = self.get()) c->OnPermissionStateChanged();
    });
    PushService::AddSubscriptionObserver([self] {
        if (auto* c = self.get()) c->OnSubscriptionStateChanged();
    });
    PushService::AddEmailSubscriptionObserver([self] {
        if (auto* c = self.get()) c->OnEmailSubscriptionStateChanged();
    });
    (void)PushService::GetPermissionSubscriptionState();
}

void OneSignalController::HandleNotificationReceived(const PushNotification&) {}
void OneSignalController::HandleNotificationOpened(const PushOpenedResult&) {}
void OneSignalController::HandlerInAppMessageClicked(const PushInAppAction&) {}

}  // namespace game
