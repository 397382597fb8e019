#pragma once
// Local stand-in for the event-logging analytics client, with its predefined
// event and parameter names. Every call is written to the service journal
// ("event-logging"). The dependency check completes on the main loop at the
// first frame step after it was asked for, with the status set on the
// command line (ServiceSettings), so every run sees the same order.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

enum class DependencyStatus { Available, UnavailableMissing };
const char* DependencyStatusName(DependencyStatus s);

class EventLoggingService {
public:
    // The service's predefined names.
    static constexpr const char* EventLevelStart = "level_start";
    static constexpr const char* EventLevelEnd = "level_end";
    static constexpr const char* EventScreenView = "screen_view";
    static constexpr const char* ParameterLevelName = "level_name";
    static constexpr const char* ParameterScreenName = "screen_name";
    static constexpr const char* ParameterItemCategory = "item_category";

    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Journal: "CheckAndFixDependenciesAsync" [], and when it completes
    // "CheckAndFixDependenciesAsync.done" [status]. `done` must touch nothing
    // but this service.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Journal: "SetAnalyticsCollectionEnabled" [enabled].
    static void SetAnalyticsCollectionEnabled(bool enabled);
    struct App {
        std::string name = "[DEFAULT]";
    };
    // Journal: "DefaultInstance" [].
    static const App& DefaultInstance();
    // Journal: "LogEvent" [name, [[parameter, value], ...]] (parameters in order).
    static void LogEvent(const std::string& name, const Parameters& parameters = {});

    static constexpr const char* kJournalName = "event-logging";
};

}  // namespace game
