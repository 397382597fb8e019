#pragma once
// Local stand-in for the app-metrics analytics client: every call is written
// to the service journal ("app-metrics"); nothing leaves the machine.
#include <string>
#include <utility>
#include <vector>

namespace game {

class AppMetricsService {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // Journal: "ReportEvent" [name, {key: value, ...}].
    static void ReportEvent(const std::string& name, const Parameters& parameters);
    // Journal: "SendEventsBuffer" [].
    static void SendEventsBuffer();

    static constexpr const char* kJournalName = "app-metrics";
};

}  // namespace game
