/*
 * Sends each line to up to four places: a pending list that Drain empties, a history, stderr and a
 * file. All calls share one LogState, built on first use, and there is no locking.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace platform {
namespace {

struct LogState {
    std::vector<LogLine> pending;
    std::vector<LogLine> history;
    std::FILE* file = nullptr;
    bool echo = true;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    static LogState s;
    return s;
}

constexpr size_t kMaxKept = 10000;

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
    LogState& s = State();
    // When full, pending drops new lines until the next Drain, while history drops old ones.
    if (s.pending.size() < kMaxKept) s.pending.push_back({level, text});
    // Dropping 5000 lines at once spares shifting the whole vector on each later write.
    if (s.history.size() >= kMaxKept) s.history.erase(s.history.begin(), s.history.begin() + kMaxKept / 2);
    s.history.push_back({level, text});
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    if (s.file) {
        std::fprintf(s.file, "[%s] %s\n", LevelName(level), text.c_str());
        // Flushed per line, so the file is current even if the program dies next.
        std::fflush(s.file);
    }
}

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

std::vector<LogLine> Log::Drain() {
    std::vector<LogLine> out;
    out.swap(State().pending);
    return out;
}

const std::vector<LogLine>& Log::History() { return State().history; }
void Log::ClearHistory() {
    State().history.clear();
    State().pending.clear();
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    // If the file can't be opened, `file` stays null and Write skips file output.
    if (!path.empty()) s.file = std::fopen(path.c_str(), "a");
}

void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace platform
