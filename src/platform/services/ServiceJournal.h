#pragma once
// Local stand-ins for the analytics and push services record every call, in
// order: in memory until someone drains them (the driver's dump; the window
// every frame) and as JSON lines in one journal file per service in the data
// directory. Nothing leaves the machine. Both are bounded, so a long session
// keeps a flat footprint: memory holds the newest kMaxPending undrained calls;
// a journal that reaches kRotateBytes moves aside as "<service>.journal.1.jsonl"
// (the one before as ".2"), and older ones go.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/reflect/Value.h"

namespace platform {

struct ServiceCall {
    std::string service;  // "app-metrics", "event-logging", "game-analytics", "push", ...
    std::string call;
    Value args;  // a list of the call's arguments
};

class ServiceJournal {
public:
    static constexpr size_t kMaxPending = 1024;  // about a hundred levels of calls
    static constexpr size_t kRotateBytes = 1 << 20;
    static constexpr int kKeptOlder = 2;

    static void Record(const std::string& service, const std::string& call, Value args);
    // The calls recorded since the last drain, oldest first.
    static std::vector<ServiceCall> Drain();
    // "" stops writing files.
    static void SetDirectory(const std::string& dir);
    // The journal file of a service: `older` 0 is the one being written.
    static std::string JournalPath(const std::string& dir, const std::string& service, int older = 0);
};

}  // namespace platform
