#pragma once
// Helpers for the robustness tests: running the built game on a script with
// its output and exit status, and small file tricks.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameDriver.h"

namespace robust_test {

namespace fs = std::filesystem;
using TempDir = testing_support::Scratch;

struct GameRun {
    int exitCode = -1;  // -1: killed by a signal
    int signal = 0;
    std::vector<std::string> lines;  // standard output
    std::string err;                 // standard error
};

// Runs the game headless on `script` in `dataDir`.
inline GameRun RunGame(const std::string& dataDir, const std::string& script, const std::string& extra = "") {
    // Beside the test, not the data folder (which may sit on a full disk).
    static int runs = 0;
    const std::string base =
        (fs::temp_directory_path() / ("pred-run-" + std::to_string(getpid()) + "-" + std::to_string(++runs))).string();
    { std::ofstream(base + ".script", std::ios::binary) << script; }
    const std::string cmd = "timeout -s KILL 120 " + std::string(PRED_BINARY_DIR) +
                            "/predicaments --headless --data-dir '" + dataDir + "' --script '" + base + ".script' " +
                            extra + " >'" + base + ".out' 2>'" + base + ".err'";
    const int st = std::system(cmd.c_str());
    GameRun r;
    if (WIFEXITED(st)) r.exitCode = WEXITSTATUS(st);
    if (r.exitCode == 137 || r.exitCode >= 128) r.signal = r.exitCode - 128;
    std::ifstream out(base + ".out", std::ios::binary);
    for (std::string l; std::getline(out, l);) r.lines.push_back(l);
    std::ifstream err(base + ".err", std::ios::binary);
    std::stringstream ss;
    ss << err.rdbuf();
    r.err = ss.str();
    for (const char* suffix : {".script", ".out", ".err"}) fs::remove(base + suffix);
    return r;
}

inline platform::Value Parse(const std::string& line) { return testing_support::ParseJson(line); }

inline bool Ok(const platform::Value& v) { return v.Find("ok") && v.Find("ok")->AsBool(); }

inline std::string ErrorOf(const platform::Value& v) {
    const platform::Value* e = v.Find("error");
    return e && e->IsString() ? e->AsString() : "";
}

}  // namespace robust_test
