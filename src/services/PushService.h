#pragma once
// Local stand-in for the push-notification client: every call is written to
// the service journal ("push"). It keeps what the client would keep (the
// handlers and observers, the in-focus display option) so that a test can
// deliver a notification the way the service would.
#include <functional>
#include <string>

namespace game {

enum class PushLogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };
// How a notification arriving while the game is in front is shown.
enum class PushDisplay { None, InAppAlert, Notification };

struct PushNotification {
    std::string id;
    std::string title;
    std::string body;
};
struct PushOpenedResult {
    PushNotification notification;
    std::string action;  // "Opened" or the identifier of the button pressed
};
struct PushInAppAction {
    std::string clickName;
};

class PushService {
public:
    using ReceivedHandler = std::function<void(const PushNotification&)>;
    using OpenedHandler = std::function<void(const PushOpenedResult&)>;
    using InAppClickHandler = std::function<void(const PushInAppAction&)>;
    using Observer = std::function<void()>;

    // The initialisation, begun by StartInit and ended by EndInit.
    class Init {
    public:
        // Journal: "HandleNotificationOpened" [], and the like.
        Init& HandleNotificationOpened(OpenedHandler h);
        Init& HandleNotificationReceived(ReceivedHandler h);
        Init& HandleInAppMessageClicked(InAppClickHandler h);
        // Journal: "EndInit" [].
        void EndInit();
    };

    // Journal: "SetLogLevel" [log level, alert level] (level names).
    static void SetLogLevel(PushLogLevel log, PushLogLevel visualAlerts);
    // Journal: "StartInit" [appId].
    static Init StartInit(const std::string& appId);
    // Journal: "SetInFocusDisplaying" [option name].
    static void SetInFocusDisplaying(PushDisplay how);
    // Journal: "AddPermissionObserver" [], and the like.
    static void AddPermissionObserver(Observer o);
    static void AddSubscriptionObserver(Observer o);
    static void AddEmailSubscriptionObserver(Observer o);
    struct State {
        bool permissionGranted = false;
        bool subscribed = false;
    };
    // Journal: "GetPermissionSubscriptionState" [].
    static State GetPermissionSubscriptionState();
    // Sets a tag on the player's record. Journal: "SendTag" [key, value].
    static void SendTag(const std::string& key, const std::string& value);

    // What the service does on its side. A notification arriving while the
    // game is in front is shown as the in-focus option says (journal:
    // "NotificationShown" [id, option name]) and reaches the received
    // handler; opening one reaches the opened handler (journal:
    // "NotificationOpened" [id, action]).
    static void DeliverNotification(const PushNotification& n);
    static void OpenNotification(const PushOpenedResult& r);
    static void ClickInAppMessage(const PushInAppAction& a);

    // A fresh launch of the game: nothing registered yet.
    static void Reset();

    static constexpr const char* kJournalName = "push";
};

const char* PushLogLevelName(PushLogLevel l);
const char* PushDisplayName(PushDisplay d);

}  // namespace game
