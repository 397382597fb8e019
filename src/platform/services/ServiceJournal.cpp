/*
 * Each recorded call is appended to its service's file when a directory is set, then to two
 * in-memory lists in one shared state: Drain empties the first, while the second stays until
 * ClearHistory.
 */
#include "platform/services/ServiceJournal.h"

#include <cstdio>
#include <map>

namespace platform {
namespace {
struct JournalState {
    std::vector<ServiceCall> pending, history;
    std::string dir;
};
JournalState& S() {
    static JournalState s;
    return s;
}
}  // namespace

void ServiceJournal::Record(const std::string& service, const std::string& call, Value args) {
    JournalState& s = S();
    ServiceCall c{service, call, std::move(args)};
    if (!s.dir.empty()) {
        std::string path = s.dir + "/" + service + ".journal.jsonl";
        // Closing after each line flushes it before Record returns; if opening fails, the call is
        // still kept in memory.
        if (std::FILE* f = std::fopen(path.c_str(), "a")) {
            Value line = Value::Map();
            line.Set("call", Value::Str(call));
            line.Set("args", c.args);
            std::string text = line.ToJson();
            std::fprintf(f, "%s\n", text.c_str());
            std::fclose(f);
        }
    }
    // At 100000 entries a list drops newer calls; draining makes room here but not in history.
    if (s.pending.size() < 100000) s.pending.push_back(c);
    if (s.history.size() < 100000) s.history.push_back(std::move(c));
}

std::vector<ServiceCall> ServiceJournal::Drain() {
    std::vector<ServiceCall> out;
    out.swap(S().pending);
    return out;
}
// Refers to the live list, so a later Record can invalidate iterators into it.
const std::vector<ServiceCall>& ServiceJournal::History() { return S().history; }
void ServiceJournal::ClearHistory() {
    S().history.clear();
    S().pending.clear();
}
void ServiceJournal::SetDirectory(const std::string& dir) { S().dir = dir; }

}  // namespace platform
