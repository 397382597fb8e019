#pragma once
// Plays the real game through its headless driver: starts `predicaments
// --headless --script -`, sends one command at a time and reads its JSON
// answer. Scenario tests read like play: tap, wait, look at the dump.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Json.h"

namespace testing_support {

// A fresh, empty data folder that is removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = (std::filesystem::temp_directory_path() / ("pred-test-" + std::to_string(getpid()) + "-" +
                                                           std::to_string(rd())))
                    .string();
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class GameDriver {
public:
    explicit GameDriver(const std::string& dataDir, std::vector<std::string> extra = {}) {
        std::string exe = std::string(PRED_BINARY_DIR) + "/predicaments";
        std::vector<std::string> args = {exe, "--headless", "--data-dir", dataDir, "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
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
    platform::Value Dump() { return Send("dump"); }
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

    // Ends the run; returns the exit status.
    int Close() {
        if (!to_) return status_;
        std::fprintf(to_, "quit\n");
        std::fflush(to_);
        std::fclose(to_);
        to_ = nullptr;
        // Read the answer to quit, so the game never writes into a closed pipe.
        while (std::fgetc(from_) != EOF) {
        }
        std::fclose(from_);
        from_ = nullptr;
        int st = 0;
        waitpid(pid_, &st, 0);
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    int status_ = 0;
};

// ---- reading dumps ----------------------------------------------------------------

inline bool IsActive(const platform::Value& dump, const std::string& pathSuffix) {
    const platform::Value* a = dump.Find("active");
    if (!a) return false;
    for (const auto& p : a->items()) {
        const std::string& s = p.AsString();
        if (s == pathSuffix ||
            (s.size() > pathSuffix.size() && s.compare(s.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0 &&
             s[s.size() - pathSuffix.size() - 1] == '/'))
            return true;
    }
    return false;
}

inline const platform::Value* Pref(const platform::Value& dump, const std::string& key) {
    const platform::Value* p = dump.Find("prefs");
    return p ? p->Find(key) : nullptr;
}

inline int PrefInt(const platform::Value& dump, const std::string& key, int absent = -999999) {
    const platform::Value* v = Pref(dump, key);
    return v ? static_cast<int>(v->AsInt()) : absent;
}

// Log lines of the dump that contain `text`.
inline int CountLog(const platform::Value& dump, const std::string& text) {
    int n = 0;
    if (const platform::Value* l = dump.Find("log"))
        for (const auto& e : l->items())
            if (e.Find("text") && e.Find("text")->AsString().find(text) != std::string::npos) ++n;
    return n;
}

// Service calls of the dump, as "service call arg1 arg2 ...".
inline std::vector<std::string> Events(const platform::Value& dump) {
    std::vector<std::string> out;
    if (const platform::Value* ev = dump.Find("events"))
        for (const auto& e : ev->items()) {
            std::string s = e.Find("service")->AsString() + " " + e.Find("call")->AsString();
            if (const platform::Value* a = e.Find("args"))
                for (const auto& x : a->items()) s += " " + (x.IsString() ? x.AsString() : x.ToJson());
            out.push_back(s);
        }
    return out;
}

// Effects playing now (clip names of the temporary sound objects).
inline std::vector<std::string> Effects(const platform::Value& dump) {
    std::vector<std::string> out;
    if (const platform::Value* a = dump.Find("audio"))
        if (const platform::Value* fx = a->Find("effects"))
            for (const auto& e : fx->items())
                if (const platform::Value* c = e.Find("clip"); c && c->IsString()) out.push_back(c->AsString());
    return out;
}

inline std::string Music(const platform::Value& dump) {
    if (const platform::Value* a = dump.Find("audio"))
        if (const platform::Value* m = a->Find("music"); m && m->IsMap())
            if (const platform::Value* c = m->Find("clip"); c && c->IsString()) return c->AsString();
    return "";
}

}  // namespace testing_support
