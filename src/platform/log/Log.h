#pragma once
// Engine log: info, warning and error lines. Kept in memory (the headless
// driver drains them into its dumps), echoed to stderr, and appended to a log
// file in the data directory once one is set.
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Lines written since the last call (the driver's `dump`).
    static std::vector<LogLine> Drain();
    // Every line kept since start (bounded), for tests.
    static const std::vector<LogLine>& History();
    static void ClearHistory();

    // Appends every following line to this file ("" stops file output).
    static void SetFile(const std::string& path);
    // Whether lines also go to stderr (tests and the driver's quiet mode turn it off).
    static void SetEcho(bool echo);

    static const char* LevelName(LogLevel level);
};

}  // namespace platform
