/*
 * Journals push calls and keeps what they register in one shared record. StartInit opens the
 * initialisation, the chained Init methods store their handlers, and EndInit marks the client
 * initialised. From then on delivered, opened and clicked messages are journaled and passed to the
 * matching handler; before that they are dropped without an entry. Log level, tags and the state
 * query touch only the journal.
 */
#include "services/PushService.h"

#include <utility>
#include <vector>

#include "platform/services/ServiceJournal.h"

namespace game {
using platform::Value;

namespace {

struct Registered {
    // True between StartInit and EndInit.
    bool initialising = false;
    // Gates the three incoming calls: delivery, opening and in-app clicks.
    bool initialised = false;
    PushService::OpenedHandler opened;
    PushService::ReceivedHandler received;
    PushService::InAppClickHandler inAppClicked;
    PushDisplay inFocus = PushDisplay::InAppAlert;  // the client's own default
    // The three kinds of observer share this list in the order they were added, with nothing to
    // tell the kinds apart.
    std::vector<PushService::Observer> observers;
};

Registered& R() {
    static Registered r;
    return r;
}

void Record(const char* call, Value args = Value::List()) {
    platform::ServiceJournal::Record(PushService::kJournalName, call, std::move(args));
}

}  // namespace

const char* PushLogLevelName(PushLogLevel l) {
    switch (l) {
        case PushLogLevel::None: return "None";
        case PushLogLevel::Fatal: return "Fatal";
        case PushLogLevel::Error: return "Error";
        case PushLogLevel::Warn: return "Warn";
        case PushLogLevel::Info: return "Info";
        case PushLogLevel::Debug: return "Debug";
        case PushLogLevel::Verbose: return "Verbose";
    }
    return "?";
}

const char* PushDisplayName(PushDisplay d) {
    switch (d) {
        case PushDisplay::None: return "None";
        case PushDisplay::InAppAlert: return "InAppAlert";
        case PushDisplay::Notification: return "Notification";
    }
    return "?";
}

void PushService::SetLogLevel(PushLogLevel log, PushLogLevel visualAlerts) {
    Record("SetLogLevel", Value::List({Value::Str(PushLogLevelName(log)), Value::Str(PushLogLevelName(visualAlerts))}));
}

PushService::Init PushService::StartInit(const std::string& appId) {
    Record("StartInit", Value::List({Value::Str(appId)}));
    R().initialising = true;
    // Init carries no data. The chained calls write to the shared record, so it does not matter
    // that this object is a temporary.
    return Init{};
}

PushService::Init& PushService::Init::HandleNotificationOpened(OpenedHandler h) {
    Record("HandleNotificationOpened");
    // Takes effect here, not at EndInit. A second call replaces the first handler, and an empty
    // one is allowed because OpenNotification tests it before calling.
    R().opened = std::move(h);
    return *this;
}

PushService::Init& PushService::Init::HandleNotificationReceived(ReceivedHandler h) {
    Record("HandleNotificationReceived");
    R().received = std::move(h);
    return *this;
}

PushService::Init& PushService::Init::HandleInAppMessageClicked(InAppClickHandler h) {
    Record("HandleInAppMessageClicked");
    R().inAppClicked = std::move(h);
    return *this;
}

void PushService::Init::EndInit() {
    Record("EndInit");
    // Copied, not simply set to true: EndInit without a StartInit leaves the client uninitialised,
    // and a second EndInit in a row turns it back to uninitialised.
    R().initialised = R().initialising;
    R().initialising = false;
}

void PushService::SetInFocusDisplaying(PushDisplay how) {
    Record("SetInFocusDisplaying", Value::List({Value::Str(PushDisplayName(how))}));
    // Read at the moment of delivery, so a change applies from the next notification on, whether
    // it is made before or after EndInit.
    R().inFocus = how;
}

void PushService::AddPermissionObserver(Observer o) {
    Record("AddPermissionObserver");
    R().observers.push_back(std::move(o));
}

void PushService::AddSubscriptionObserver(Observer o) {
    Record("AddSubscriptionObserver");
    R().observers.push_back(std::move(o));
}

void PushService::AddEmailSubscriptionObserver(Observer o) {
    Record("AddEmailSubscriptionObserver");
    R().observers.push_back(std::move(o));
}

PushService::State PushService::GetPermissionSubscriptionState() {
    Record("GetPermissionSubscriptionState");
    return State{};  // nobody is asked for permission on a desktop
}

void PushService::SendTag(const std::string& key, const std::string& value) {
    Record("SendTag", Value::List({Value::Str(key), Value::Str(value)}));
}

void PushService::DeliverNotification(const PushNotification& n) {
    if (!R().initialised) return;  // not registered: nothing reaches this device
    // Written ahead of the handler, so anything the handler records comes after it. With the
    // option None the entry still appears, as the id and "None", and the handler still runs.
    Record("NotificationShown", Value::List({Value::Str(n.id), Value::Str(PushDisplayName(R().inFocus))}));
    if (R().received) R().received(n);
}

// Needs no earlier delivery of the same notification, since ids are not remembered.
void PushService::OpenNotification(const PushOpenedResult& r) {
    if (!R().initialised) return;
    Record("NotificationOpened", Value::List({Value::Str(r.notification.id), Value::Str(r.action)}));
    if (R().opened) R().opened(r);
}

void PushService::ClickInAppMessage(const PushInAppAction& a) {
    if (!R().initialised) return;
    Record("InAppMessageClicked", Value::List({Value::Str(a.clickName)}));
    if (R().inAppClicked) R().inAppClicked(a);
}

// Replacing the whole record drops handlers, observers and any open initialisation, and puts the
// in-focus option back to InAppAlert. It writes no journal entry.
void PushService::Reset() { R() = Registered{}; }

}  // namespace game
