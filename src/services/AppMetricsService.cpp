/*
 * Writes app-metrics calls straight to the service journal and holds no buffer of its own, so
 * asking to send the events adds an entry and empties nothing.
 */
#include "services/AppMetricsService.h"

#include "platform/services/ServiceJournal.h"

namespace game {
using platform::Value;

void AppMetricsService::ReportEvent(const std::string& name, const Parameters& parameters) {
    Value map = Value::Map();
    for (const auto& [k, v] : parameters) map.Set(k, Value::Str(v));
    platform::ServiceJournal::Record(kJournalName, "ReportEvent", Value::List({Value::Str(name), map}));
}

void AppMetricsService::SendEventsBuffer() {
    platform::ServiceJournal::Record(kJournalName, "SendEventsBuffer", Value::List());
}

}  // namespace game
