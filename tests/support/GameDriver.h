#pragma once
// Plays the real game through its headless driver: starts `predicaments
// --headless --script -`, sends one command at a time and reads its JSON
// answer. Scenario tests read like play: tap, wait, look at the dump.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Dump.h"
#include "support/Json.h"
#include "support/Scratch.h"

namespace testing_support {

class GameDriver {
public:
    explicit GameDriver(const std::string& dataDir, std::vector<std::string> extra = {}) {
        std::string exe = std::string(PRED_BINARY_DIR) + "/predicaments";
        std::vector<std::string> args = {exe, "--headless", "--data-dir", dataDir, "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        // A game that died must fail the test, not kill it on the next write.
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~GameDriver() { Close(); }
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Sends one line; returns its answer.
    platform::Value Send(const std::string& line) {
        std::fprintf(to_, "%s\n", line.c_str());
        std::fflush(to_);
        std::string answer;
        int c;
        while ((c = std::fgetc(from_)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
        if (answer.empty()) throw std::runtime_error("the game answered nothing to: " + line);
        return ParseJson(answer);
    }
    // The state now, with the log lines and service calls since the last
    // Dump (a wait for a moment looks at dumps too, and keeps what it saw).
    platform::Value Dump() {
        platform::Value d = Send("dump");
        for (const char* list : {"log", "events"}) {
            platform::Value* now = d.Find(list);
            if (!now) continue;
            std::vector<platform::Value>& seen = pending_[list[0] == 'l' ? 0 : 1];
            seen.insert(seen.end(), now->items().begin(), now->items().end());
            now->items() = std::move(seen);
            seen.clear();
        }
        return d;
    }
    // Plays on frame by frame until the object `name` (a name or the tail of
    // a path) is active; false when `seconds` of game time pass without it.
    bool WaitUntilActive(const std::string& name, double seconds) {
        for (long frame = 0;; ++frame) {
            platform::Value d = Send("dump");
            for (const char* list : {"log", "events"})
                if (const platform::Value* now = d.Find(list)) {
                    std::vector<platform::Value>& seen = pending_[list[0] == 'l' ? 0 : 1];
                    seen.insert(seen.end(), now->items().begin(), now->items().end());
                }
            if (IsActive(d, name)) return true;
            if (frame >= static_cast<long>(seconds * 60 + 0.5)) return false;
            Send("frames 1");
        }
    }
    platform::Value Wait(double seconds) { return Send("wait " + std::to_string(seconds)); }
    platform::Value Tap(const std::string& name) { return Send("tap " + name); }
    // From a fresh run, level `n` started the way the game gets there: each
    // success advances the current level, then "next" starts it.
    void StartLevel(int n) {
        Wait(0.1);
        for (int i = 1; i < n; ++i) Send("call MenuController.ShowSuccessScreen");
        Send("call MenuController.NextLevel");
    }

    pid_t pid() const { return pid_; }

    // Taps `name` as soon as it is shown (within `seconds`); the tap's answer,
    // or a failed one when it never showed.
    platform::Value TapWhenShown(const std::string& name, double seconds) {
        if (!WaitUntilActive(name, seconds)) {
            ADD_FAILURE() << name << " was not shown within " << seconds << " s";
            return ParseJson("{\"ok\":false,\"error\":\"never shown: " + name + "\"}");
        }
        return Tap(name);
    }

    // Ends the run; returns the exit status.
    int Close() {
        if (!to_) return status_;
        std::fprintf(to_, "quit\n");
        std::fflush(to_);
        std::fclose(to_);
        to_ = nullptr;
        // Read to the end, so the game's last answers never meet a closed pipe.
        while (std::fgetc(from_) != EOF) {}
        std::fclose(from_);
        from_ = nullptr;
        int st = 0;
        waitpid(pid_, &st, 0);
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::vector<platform::Value> pending_[2];  // log lines, service calls
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    int status_ = 0;
};

// ---- whole scripts ----------------------------------------------------------------

struct GameRun {
    int exitCode = -1;
    std::vector<platform::Value> answers;  // one per stdout line
    std::vector<std::string> lines;
    std::string err;
};

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs `predicaments --headless ARGS --script FILE` with `script` as the file.
inline GameRun RunGame(const std::string& args, const std::string& script, const std::string& scratch) {
    static int n = 0;
    std::string scriptFile = scratch + "/script" + std::to_string(n) + ".txt";
    std::string errFile = scratch + "/stderr" + std::to_string(n++) + ".txt";
    std::ofstream(scriptFile) << script;
    std::string cmd = Quote(std::string(PRED_BINARY_DIR) + "/predicaments") + " --headless " + args + " --script " +
                      Quote(scriptFile) + " 2>" + Quote(errFile);
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("cannot run " + cmd);
    std::string out;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream ls(out);
    std::string line;
    while (std::getline(ls, line)) {
        r.lines.push_back(line);
        try {
            r.answers.push_back(ParseJson(line));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a JSON line: " << line << " (" << e.what() << ")";
            r.answers.push_back(platform::Value());
        }
    }
    std::ifstream ef(errFile);
    std::stringstream es;
    es << ef.rdbuf();
    r.err = es.str();
    return r;
}

}  // namespace testing_support
