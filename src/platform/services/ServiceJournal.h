#pragma once
// Local stand-ins for the analytics and push services record every call, in
// order: in memory (the driver's dump drains them) and as JSON lines in one
// journal file per service in the data directory. Nothing leaves the machine.
#include <string>
#include <vector>

#include "platform/reflect/Value.h"

namespace platform {

struct ServiceCall {
    std::string service;  // "app-metrics", "event-logging", "game-analytics", "push", ...
    std::string call;
    Value args;           // a list of the call's arguments
};

class ServiceJournal {
public:
    static void Record(const std::string& service, const std::string& call, Value args);
    static std::vector<ServiceCall> Drain();
    static const std::vector<ServiceCall>& History();
    static void ClearHistory();
    // "" stops writing files.
    static void SetDirectory(const std::string& dir);
};

}  // namespace platform
