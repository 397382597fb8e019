#pragma once
// Registers the device with the push-notification service on the first
// frame. The game reacts to no notification: its handlers and observers do
// nothing.
#include <string>

#include "platform/Engine.h"
#include "services/PushService.h"

namespace game {

class OneSignalController : public platform::Component {
public:
    PRED_COMPONENT(OneSignalController)

    // The game's identifier in the service; the build setting unless the
    // scene says otherwise.
    std::string appId;

    OneSignalController();
    void Start() override;

    static void HandleNotificationReceived(const PushNotification& notification);
    static void HandleNotificationOpened(const PushOpenedResult& result);
    static void HandlerInAppMessageClicked(const PushInAppAction& action);

    void OnPermissionStateChanged() {}
    void OnSubscriptionStateChanged() {}
    void OnEmailSubscriptionStateChanged() {}

    static void Describe(platform::ClassBuilder<OneSignalController>& c) {
        c.field("appId", &OneSignalController::appId);
    }
};

}  // namespace game
