// predicaments-fuzz: throws generated input at the game and its content
// check, and counts what escapes.
//
//   predicaments-fuzz --game EXE --bake EXE --assets DIR [--audio DIR]
//                     [--seed N] [--scripts N] [--mutants N] [--jobs N]
//                     [--work DIR] [--keep DIR]
//
// Driver scripts: random lines of the driver's commands, with numbers from
// the edges (huge, tiny, not finite), bytes that are not UTF-8, names and
// operations taken from the content. A run fails when the game dies, does
// not finish in time, or answers anything that is not one JSON line.
//
// Content mutants: one random change to one file of a copy of the content
// (a line dropped, doubled or cut, a value swapped for an edge case, an
// alias loop). The check fails when it dies, does not finish in time, or
// refuses with an error that names no file:line:col.
//
// Same seed, same inputs. Exit status 1 when anything failed; --keep
// keeps each failing input.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "JsonCheck.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string game, bake, assets, audio, work, keep;
    uint64_t seed = 1;
    int scripts = 200, mutants = 50, jobs = 0;
    double timeout = 20;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct Outcome {
    bool timedOut = false;
    int signal = 0;
    int exitCode = -1;
};

// Runs argv in `cwd` with stdin from `in`, stdout and stderr to files; kills
// it after `timeout` seconds.
Outcome RunProcess(const std::vector<std::string>& argv, const std::string& cwd, const std::string& in,
                   const std::string& out, const std::string& err, double timeout) {
    // Everything the child needs is made before fork: in a threaded parent
    // the child may not allocate (another thread may hold the allocator's
    // lock, which a sanitizer's allocator does not reset).
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const char* input = in.empty() ? "/dev/null" : in.c_str();
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        int fi = open(input, O_RDONLY);
        int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fi < 0 || fo < 0 || fe < 0) _exit(126);
        dup2(fi, 0);
        dup2(fo, 1);
        dup2(fe, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    Outcome o;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    int st = 0;
    for (;;) {
        pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGABRT first: a sanitizer build then writes where it was stuck.
            kill(pid, SIGABRT);
            for (int i = 0; i < 300 && waitpid(pid, &st, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            o.timedOut = true;
            return o;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFSIGNALED(st)) o.signal = WTERMSIG(st);
    if (WIFEXITED(st)) o.exitCode = WEXITSTATUS(st);
    return o;
}

// ---- driver scripts -------------------------------------------------------------

struct Vocabulary {
    std::vector<std::string> names;  // object names
    std::vector<std::string> calls;  // CLASS.OPERATION
    std::vector<std::string> scenes;
};

// Names and bindings as the content spells them: what a player can reach.
Vocabulary ReadVocabulary(const std::string& assets) {
    Vocabulary v;
    std::set<std::string> names, calls;
    const std::regex name(R"(name:\s*"?([A-Za-z0-9_]+))");
    const std::regex call(R"(class:\s*([A-Za-z0-9_]+),\s*op:\s*([A-Za-z0-9_]+))");
    const std::regex scene(R"(^scene:\s*"?([A-Za-z0-9_]+))");
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        if (e.path().extension() != ".yaml") continue;
        const std::string text = ReadAll(e.path().string());
        for (std::sregex_iterator i(text.begin(), text.end(), name), end; i != end; ++i) names.insert((*i)[1]);
        for (std::sregex_iterator i(text.begin(), text.end(), call), end; i != end; ++i)
            calls.insert((*i)[1].str() + "." + (*i)[2].str());
        std::smatch m;
        std::istringstream lines(text);
        for (std::string l; std::getline(lines, l);)
            if (std::regex_search(l, m, scene)) v.scenes.push_back(m[1]);
    }
    v.names.assign(names.begin(), names.end());
    v.calls.assign(calls.begin(), calls.end());
    if (v.names.empty()) v.names.push_back("PlayButton");
    if (v.calls.empty()) v.calls.push_back("MenuController.StartLevel");
    return v;
}

class ScriptMaker {
public:
    ScriptMaker(const Vocabulary& v, uint64_t seed) : v_(v), rng_(seed) {}

    std::string Make() {
        std::string s;
        const int lines = Int(3, 24);
        for (int i = 0; i < lines; ++i) s += Line() + "\n";
        return s;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))];
    }

    // Mostly small, playable numbers; sometimes the edges.
    std::string Number(bool time) {
        static const std::vector<std::string> edges = {
            "0",    "-0",         "-1",     "1e300",  "-1e300",   "1e309",  "nan",  "inf",
            "-inf", "2147483648", "9.3e18", "1e17",   "3.5e38",   "1e-320", "0x10", "1e",
            ".",    "+",          "3601",   "216001", "100.0001", "1,5",    "",     "0.0000001"};
        if (Chance(20)) return Pick(edges);
        std::ostringstream o;
        o << std::uniform_real_distribution<double>(0, time ? 2.5 : 100)(rng_);
        return o.str();
    }
    std::string Bytes() {
        std::string s;
        const int n = Int(1, 12);
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(Int(1, 255)));
        for (char& c : s)
            if (c == '\n' || c == '\r') c = '\xff';
        return s;
    }
    std::string Name() {
        if (Chance(10)) return Bytes();
        if (Chance(10)) return Pick(v_.names) + "/" + Pick(v_.names);
        return Pick(v_.names);
    }
    std::string Line() {
        switch (Int(0, 15)) {
            case 0:
            case 1:
            case 2: return "wait " + Number(true);
            case 3: return "frames " + (Chance(70) ? std::to_string(Int(0, 90)) : Number(false));
            case 4:
            case 5:
            case 6: return "tap " + Name();
            case 7: return "tap-at " + Number(false) + " " + Number(false);
            case 8:
            case 9: {
                std::string c = "call " + Pick(v_.calls);
                if (Chance(40))
                    c += " " + (Chance(50)                         ? std::to_string(Int(-3, 10))
                                : Chance(50) && !v_.scenes.empty() ? Pick(v_.scenes)
                                                                   : Name());
                return c;
            }
            case 10: return "timescale " + (Chance(60) ? std::to_string(Int(0, 4)) : Number(false));
            case 11: return std::string("focus ") + (Chance(45) ? "off" : Chance(90) ? "on" : "maybe");
            case 12: return Chance(30) ? "relaunch" : "dump";
            case 13: {
                // Relative: inside the run's data folder (the working folder).
                static const std::vector<std::string> targets = {
                    "shot.png", "a/b/shot.png", "/dev/full", "/nonexistent-pred/x.png", ".", "shot.png/x"};
                return "screenshot " + Pick(targets);
            }
            case 14: return Bytes();
            default: return Chance(50) ? "# " + Bytes() : Pick(v_.calls) + " " + Number(false);
        }
    }

    const Vocabulary& v_;
    std::mt19937_64 rng_;
};

// ---- content mutants ------------------------------------------------------------

class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    std::string Mutate(const std::string& text, bool yaml, std::string& what) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        if (lines.empty()) lines.push_back("");
        const size_t at = static_cast<size_t>(Int(0, static_cast<int>(lines.size()) - 1));
        static const std::vector<std::string> values = {"null", "\"\"", "-1e309",    "1e38",          "-5",
                                                        "Gaem", "[",    "}",         "*nowhere",      "&x [1, *x]",
                                                        "\t",   "~",    "[1, 2, 3]", "{a: 1}",        "0",
                                                        "NaN",  ".inf", "\"\\xff\"", "9999999999999", "asset: nothing"};
        switch (Int(0, yaml ? 7 : 3)) {
            case 0:
                what = "drop line " + std::to_string(at + 1);
                lines.erase(lines.begin() + static_cast<long>(at));
                break;
            case 1:
                what = "double line " + std::to_string(at + 1);
                lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
                break;
            case 2: {
                what = "cut the file at line " + std::to_string(at + 1);
                lines.resize(at);
                break;
            }
            case 3: {
                what = "flip a byte in line " + std::to_string(at + 1);
                if (!lines[at].empty())
                    lines[at][static_cast<size_t>(Int(0, static_cast<int>(lines[at].size()) - 1))] =
                        static_cast<char>(Int(1, 255));
                break;
            }
            case 4:
            case 5: {
                // The value after a key's colon.
                const auto colon = lines[at].find(": ");
                const std::string v = values[static_cast<size_t>(Int(0, static_cast<int>(values.size()) - 1))];
                what = "value of line " + std::to_string(at + 1) + " := " + v;
                if (colon != std::string::npos) {
                    auto end = lines[at].find_first_of(",}]", colon + 2);
                    lines[at] = lines[at].substr(0, colon + 2) + v +
                                (end == std::string::npos ? std::string() : lines[at].substr(end));
                } else {
                    lines[at] += " " + v;
                }
                break;
            }
            case 6:
                what = "an alias loop after line " + std::to_string(at + 1);
                lines.push_back("fuzzdefs:\n  a: &fz [1, *fz]");
                break;
            default:
                what = "a tab at line " + std::to_string(at + 1);
                lines[at] = "\t" + lines[at];
                break;
        }
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::mt19937_64 rng_;
};

// Every error line names file:line:col (the last line counts them).
bool AllPositioned(const std::string& err, std::string& bad) {
    static const std::regex positioned(R"(^.+:[0-9]+:[0-9]+: .+)");
    static const std::regex count(R"(^[0-9]+ content error\(s\)$)");
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);) {
        if (l.empty() || std::regex_match(l, count) || std::regex_match(l, positioned)) continue;
        bad = l;
        return false;
    }
    return true;
}

// ---- the runs ---------------------------------------------------------------------------

struct Tally {
    std::atomic<int> inputs{0}, crashes{0}, hangs{0}, bad{0}, refused{0};
    std::mutex mu;
    std::vector<std::string> firstFailures;
    void Fail(const std::string& what) {
        std::lock_guard<std::mutex> l(mu);
        if (firstFailures.size() < 10) firstFailures.push_back(what);
    }
};

void Keep(const Options& o, const std::string& name, const std::string& text) {
    if (o.keep.empty()) return;
    fs::create_directories(o.keep);
    WriteAll(o.keep + "/" + name, text);
}

void DriverWorker(const Options& o, const Vocabulary& v, int worker, int count, Tally& t) {
    const std::string dir = o.work + "/driver-" + std::to_string(worker);
    for (int i = worker; i < count; i += o.jobs) {
        ScriptMaker maker(v, o.seed * 1000003u + static_cast<uint64_t>(i));
        const std::string script = maker.Make();
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir + "/data");
        WriteAll(dir + "/script", script);
        Outcome r = RunProcess(
            {o.game, "--headless", "--data-dir", dir + "/data", "--script", "-", "--screenshot-size", "54x96"},
            dir + "/data", dir + "/script", dir + "/out", dir + "/err", o.timeout);
        ++t.inputs;
        const std::string id = "script-" + std::to_string(o.seed) + "-" + std::to_string(i);
        std::string problem;
        if (r.timedOut) {
            ++t.hangs;
            problem = "hang";
        } else if (r.signal || r.exitCode != 0) {
            ++t.crashes;
            problem = r.signal ? "signal " + std::to_string(r.signal) : "exit " + std::to_string(r.exitCode);
        } else {
            std::istringstream out(ReadAll(dir + "/out"));
            for (std::string l; std::getline(out, l);) {
                std::string why;
                if (!fuzz::IsJsonObject(l, why)) {
                    ++t.bad;
                    problem = "not JSON (" + why + "): " + l.substr(0, 200);
                    break;
                }
            }
        }
        if (!problem.empty()) {
            t.Fail(id + ": " + problem);
            Keep(o, id + ".script", script);
            Keep(o, id + ".stderr", ReadAll(dir + "/err"));
        }
    }
}

void ContentWorker(const Options& o, const std::vector<std::string>& files, int worker, int count, Tally& t) {
    const std::string copy = o.work + "/assets-" + std::to_string(worker);
    std::error_code ec;
    fs::remove_all(copy, ec);
    fs::copy(o.assets, copy, fs::copy_options::recursive);
    for (int i = worker; i < count; i += o.jobs) {
        std::mt19937_64 pick(o.seed * 7919u + static_cast<uint64_t>(i));
        const std::string& rel = files[pick() % files.size()];
        const std::string path = copy + "/" + rel;
        const std::string original = ReadAll(path);
        Mutator m(pick());
        std::string what;
        const std::string mutated = m.Mutate(original, fs::path(rel).extension() == ".yaml", what);
        WriteAll(path, mutated);
        std::vector<std::string> args = {
            o.bake, "--check", "--assets", copy, "--font", "quicksand_bold=unused", "--start-scene", "Game"};
        if (!o.audio.empty()) args.insert(args.end(), {"--audio", o.audio});
        Outcome r = RunProcess(args, o.work, "", copy + ".out", copy + ".err", o.timeout);
        WriteAll(path, original);
        ++t.inputs;
        const std::string id = "mutant-" + std::to_string(o.seed) + "-" + std::to_string(i);
        std::string problem, bad;
        if (r.timedOut) {
            ++t.hangs;
            problem = "hang";
        } else if (r.signal || (r.exitCode != 0 && r.exitCode != 1)) {
            ++t.crashes;
            problem = r.signal ? "signal " + std::to_string(r.signal) : "exit " + std::to_string(r.exitCode);
        } else if (r.exitCode == 1) {
            ++t.refused;
            if (!AllPositioned(ReadAll(copy + ".err"), bad)) {
                ++t.bad;
                problem = "an error without file:line:col: " + bad;
            }
        }
        if (!problem.empty()) {
            t.Fail(id + " (" + rel + ", " + what + "): " + problem);
            Keep(o, id + "-" + fs::path(rel).filename().string(), mutated);
        }
    }
}

int Usage() {
    std::fprintf(stderr,
                 "usage: predicaments-fuzz --game EXE --bake EXE --assets DIR [--audio DIR] [--seed N] "
                 "[--scripts N] [--mutants N] [--jobs N] [--timeout S] [--work DIR] [--keep DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return Usage();
        ++i;
        try {
            if (a == "--game")
                o.game = v;
            else if (a == "--bake")
                o.bake = v;
            else if (a == "--assets")
                o.assets = v;
            else if (a == "--audio")
                o.audio = v;
            else if (a == "--work")
                o.work = v;
            else if (a == "--keep")
                o.keep = v;
            else if (a == "--seed")
                o.seed = std::stoull(v);
            else if (a == "--scripts")
                o.scripts = std::stoi(v);
            else if (a == "--mutants")
                o.mutants = std::stoi(v);
            else if (a == "--jobs")
                o.jobs = std::stoi(v);
            else if (a == "--timeout")
                o.timeout = std::stod(v);
            else
                return Usage();
        } catch (const std::exception&) {
            return Usage();
        }
    }
    if (o.game.empty() || o.bake.empty() || o.assets.empty()) return Usage();
    for (std::string* p : {&o.game, &o.bake, &o.assets, &o.audio, &o.keep})
        if (!p->empty()) *p = fs::absolute(*p).string();
    if (o.jobs <= 0) {
        // The cores this process may use (taskset, a container's share), not the machine's.
        cpu_set_t set;
        CPU_ZERO(&set);
        o.jobs = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                             : static_cast<int>(std::thread::hardware_concurrency());
        o.jobs = std::max(1, o.jobs);
    }
    const bool ownWork = o.work.empty();
    if (ownWork) {
        char tmpl[] = "/tmp/pred-fuzz-XXXXXX";
        if (!mkdtemp(tmpl)) return 2;
        o.work = tmpl;
    }
    o.work = fs::absolute(o.work).string();
    fs::create_directories(o.work);

    // Under the sanitizers a report must not pass for the check's own
    // "refused" (exit status 1).
    for (const char* var : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* had = std::getenv(var);
        std::string v = had && *had ? std::string(had) + ":exitcode=86" : "exitcode=86";
        setenv(var, v.c_str(), 1);
    }
    const auto start = std::chrono::steady_clock::now();
    Tally driver, content;
    const Vocabulary vocab = ReadVocabulary(o.assets);
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(o.assets))
        if (e.is_regular_file() && (e.path().extension() == ".yaml" || e.path().extension() == ".svg"))
            files.push_back(fs::relative(e.path(), o.assets).string());
    std::sort(files.begin(), files.end());
    // YAML is where the mistakes are made: weigh it up against the many SVGs.
    std::vector<std::string> weighted;
    for (const auto& f : files) {
        const int copies = fs::path(f).extension() == ".yaml" ? 40 : 1;
        for (int k = 0; k < copies; ++k) weighted.push_back(f);
    }
    {
        std::vector<std::thread> ts;
        for (int w = 0; w < o.jobs; ++w)
            ts.emplace_back([&, w] {
                DriverWorker(o, vocab, w, o.scripts, driver);
                if (!weighted.empty()) ContentWorker(o, weighted, w, o.mutants, content);
            });
        for (auto& t : ts) t.join();
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("driver fuzz (seed %llu): %d scripts, %d crashes, %d hangs, %d answers not JSON\n",
                static_cast<unsigned long long>(o.seed), driver.inputs.load(), driver.crashes.load(),
                driver.hangs.load(), driver.bad.load());
    std::printf("content fuzz (seed %llu): %d mutants (%d refused), %d crashes, %d hangs, %d errors without a place\n",
                static_cast<unsigned long long>(o.seed), content.inputs.load(), content.refused.load(),
                content.crashes.load(), content.hangs.load(), content.bad.load());
    std::printf("fuzz took %.1f s on %d jobs\n", secs, o.jobs);
    for (const Tally* t : {&driver, &content})
        for (const auto& f : t->firstFailures) std::printf("  FAILED %s\n", f.c_str());
    if (ownWork) {
        std::error_code ec;
        fs::remove_all(o.work, ec);
    }
    const int failures = driver.crashes + driver.hangs + driver.bad + content.crashes + content.hangs + content.bad;
    return failures ? 1 : 0;
}
