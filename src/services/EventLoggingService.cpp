/*
 * Writes each call to the service journal and answers the dependency check later through a delayed
 * call. The check records its request at once; the delayed step records the status and then hands
 * it to the caller. Apart from the one App object no state is kept here, so these functions do not
 * depend on each other's order.
 */
#include "services/EventLoggingService.h"

#include "platform/Engine.h"
#include "platform/services/ServiceJournal.h"
#include "services/ServiceSettings.h"

namespace game {
using platform::Value;

const char* DependencyStatusName(DependencyStatus s) {
    return s == DependencyStatus::Available ? "Available" : "UnavailableMissing";
}

void EventLoggingService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    platform::ServiceJournal::Record(kJournalName, "CheckAndFixDependenciesAsync", Value::List());
    // Fixed now and captured by value, so a later change of the setting does not alter this
    // answer. Any text but "available" counts as missing.
    const DependencyStatus status =
        EventLoggingStatus() == "available" ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    // The real check runs on a worker; here it completes at a fixed point of
    // the main loop so scripted runs are reproducible.
    platform::DelayedCall(
        0,
        [status, done = std::move(done)] {
            // Recorded before the callback, so entries the callback causes come after it.
            platform::ServiceJournal::Record(kJournalName, "CheckAndFixDependenciesAsync.done",
                                             Value::List({Value::Str(DependencyStatusName(status))}));
            if (done) done(status);
        },
        "event-logging dependency check");
}

void EventLoggingService::SetAnalyticsCollectionEnabled(bool enabled) {
    platform::ServiceJournal::Record(kJournalName, "SetAnalyticsCollectionEnabled",
                                     Value::List({Value::Bool(enabled)}));
}

const EventLoggingService::App& EventLoggingService::DefaultInstance() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // between calls.
    static const App app;
    platform::ServiceJournal::Record(kJournalName, "DefaultInstance", Value::List());
    return app;
}

void EventLoggingService::LogEvent(const std::string& name, const Parameters& parameters) {
    Value list = Value::List();
    // A list of pairs keeps the parameters' order and any repeated names.
    for (const auto& [k, v] : parameters) list.items().push_back(Value::List({Value::Str(k), Value::Str(v)}));
    platform::ServiceJournal::Record(kJournalName, "LogEvent", Value::List({Value::Str(name), list}));
}

}  // namespace game
