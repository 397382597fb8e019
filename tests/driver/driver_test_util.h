/*
 * Turns a fixture folder and a script into answers that a test can examine. BakeFixture runs the
 * bake tool to make a pack; RunGame then writes the script to a file, runs the game on it and
 * parses each line of its output through Json into a Value. LogTexts and Active pick lists out of
 * a dump answer. The pack has to be baked before a run names it, and the Scratch folder that holds
 * the files has to outlive the runs.
 */
#pragma once
// Running the built game headless on a pack baked from a fixture folder, and
// reading its JSON answers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/reflect/Value.h"

namespace driver_test {

namespace fs = std::filesystem;
using platform::Value;

// A strict little JSON reader (objects keep their key order).
class Json {
public:
    // Reads one value and then insists that only white space is left, so "1 2" is refused and not
    // read as 1.
    static Value Parse(const std::string& text) {
        Json j(text);
        Value v = j.Any();
        j.Space();
        if (j.i_ != text.size()) throw std::runtime_error("trailing text in JSON: " + text);
        return v;
    }

private:
    explicit Json(const std::string& t) : t_(t) {}
    void Space() {
        while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
    // Skips white space, then takes the character only if it matches, so callers can use it to
    // test for an optional comma or closing bracket. Need() is the form that throws.
    bool Eat(char c) {
        Space();
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void Need(char c) {
        if (!Eat(c)) throw std::runtime_error(std::string("expected '") + c + "' in JSON: " + t_);
    }
    std::string Str() {
        Need('"');
        std::string s;
        // Stops at the closing quote or at the end of the text; in the second case the Need after
        // the loop throws.
        while (i_ < t_.size() && t_[i_] != '"') {
            char c = t_[i_++];
            if (c != '\\') {
                s += c;
                continue;
            }
            // at() throws when a backslash is the last character, where plain indexing would read
            // past the text.
            char e = t_.at(i_++);
            switch (e) {
                case 'n': s += '\n'; break;
                case 't': s += '\t'; break;
                case 'r': s += '\r'; break;
                case 'u': s += static_cast<char>(std::stoi(t_.substr(i_, 4), nullptr, 16)); i_ += 4; break;
                // Covers the escapes that stand for themselves: the quote, the backslash and the
                // slash.
                default: s += e;
            }
        }
        Need('"');
        return s;
    }
    Value Any() {
        Space();
        if (i_ >= t_.size()) throw std::runtime_error("JSON ends early: " + t_);
        char c = t_[i_];
        if (c == '{') {
            ++i_;
            Value m = Value::Map();
            // The empty map is handled first because the loop below demands a key. For the same
            // reason a comma before the closing brace throws.
            if (Eat('}')) return m;
            do {
                Space();
                std::string k = Str();
                Need(':');
                m.entries().emplace_back(k, Any());
            } while (Eat(','));
            Need('}');
            return m;
        }
        if (c == '[') {
            ++i_;
            Value l = Value::List();
            if (Eat(']')) return l;
            do l.items().push_back(Any());
            while (Eat(','));
            Need(']');
            return l;
        }
        if (c == '"') return Value::Str(Str());
        for (const char* w : {"true", "false", "null"})
            if (t_.compare(i_, std::strlen(w), w) == 0) {
                i_ += std::strlen(w);
                return w[0] == 't' ? Value::Bool(true) : w[0] == 'f' ? Value::Bool(false) : Value();
            }
        size_t used = 0;
        double d = std::stod(t_.substr(i_), &used);
        std::string num = t_.substr(i_, used);
        i_ += used;
        // The spelling decides the kind: 3600 becomes an Int and 0.05 a Float. Reading the integer
        // from its text also avoids rounding large values through a double.
        if (num.find_first_of(".eE") == std::string::npos) return Value::Int(std::stoll(num));
        return Value::Float(d);
    }
    // A reference, not a copy, so a reader may not outlive the text given to Parse.
    const std::string& t_;
    size_t i_ = 0;
};

// answers and lines have the same length and order, so index 3 in both is the fourth line the game
// printed.
struct GameRun {
    int exitCode = -1;
    std::vector<Value> answers;  // one per stdout line
    std::vector<std::string> lines;
    std::string err;
};

// Single quotes keep spaces and dollar signs from being interpreted by the shell. The text itself
// must not contain a single quote.
inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A scratch folder for packs, data and scripts.
class Scratch {
public:
    Scratch() {
        char tmpl[] = "/tmp/pred-driver-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~Scratch() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Bakes `assets` into `out` with the built bake tool; fails the test on errors.
inline void BakeFixture(const std::string& assets, const std::string& out) {
    // Joining stderr to stdout puts the tool's error messages into the text shown when the bake
    // fails.
    std::string cmd = Quote(PRED_BAKE_EXE) + " --assets " + Quote(assets) + " --font quicksand_bold=" +
                      Quote(PRED_FONT_PATH) + " --out " + Quote(out) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    std::string text;
    while (fgets(buf, sizeof buf, p)) text += buf;
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
}

// Runs `predicaments --headless ARGS --script FILE` with `script` as the file.
inline GameRun RunGame(const std::string& args, const std::string& script, const std::string& scratch) {
    // One counter for the whole program, so the script and stderr files of different runs never
    // overwrite each other. It is raised only after both names are made, which gives the pair the
    // same number.
    static int n = 0;
    std::string scriptFile = scratch + "/script" + std::to_string(n) + ".txt";
    std::string errFile = scratch + "/stderr" + std::to_string(n++) + ".txt";
    std::ofstream(scriptFile) << script;
    // stderr goes to a file of its own so that stdout holds nothing but JSON lines.
    std::string cmd = Quote(PRED_GAME_EXE) + " --headless " + args + " --script " + Quote(scriptFile) + " 2>" +
                      Quote(errFile);
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("cannot run " + cmd);
    std::string out;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    int status = pclose(p);
    // A game killed by a signal gets 128 plus the signal number, as in a shell: signal 11 gives
    // 139.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream ls(out);
    std::string line;
    while (std::getline(ls, line)) {
        r.lines.push_back(line);
        try {
            r.answers.push_back(Json::Parse(line));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a JSON line: " << line << " (" << e.what() << ")";
            // The empty Value keeps answers in step with lines, so later indexes still fit after a
            // bad line.
            r.answers.push_back(Value());
        }
    }
    std::ifstream ef(errFile);
    std::stringstream es;
    es << ef.rdbuf();
    r.err = es.str();
    return r;
}

// The log texts of a dump answer.
inline std::vector<std::string> LogTexts(const Value& dump) {
    std::vector<std::string> out;
    // An answer without a log gives an empty list. Entries take the form "info: text", which the
    // tests compare as a whole.
    if (const Value* log = dump.Find("log"))
        for (const Value& l : log->items()) out.push_back(l.Find("level")->AsString() + ": " + l.Find("text")->AsString());
    return out;
}

inline std::vector<std::string> Active(const Value& dump) {
    std::vector<std::string> out;
    if (const Value* a = dump.Find("active"))
        for (const Value& l : a->items()) out.push_back(l.AsString());
    return out;
}

}  // namespace driver_test
