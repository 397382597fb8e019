#pragma once
// Plays the flow fixture (or the real game) through the headless driver and
// reads what the flow tests look at: screens, saved values, service calls,
// music and effects.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameDriver.h"

namespace flow_test {

using platform::Value;
using testing_support::GameDriver;
using testing_support::Scratch;
using namespace testing_support;

inline std::vector<std::string> FixtureArgs(const std::string& scene = "FlowFixture",
                                            std::vector<std::string> extra = {}) {
    // The extra arguments go last, after the pack, the scene and --strict.
    std::vector<std::string> a = {"--pack", PRED_FLOW_FIXTURE_PACK, "--scene", scene, "--strict"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// One run of the fixture game with its own data folder.
class FlowGame {
public:
    explicit FlowGame(const std::string& scene = "FlowFixture", std::vector<std::string> extra = {})
            : driver_(dir_.path(), FixtureArgs(scene, std::move(extra))) {}
    // The real game and its real content.
    struct Real {};
    explicit FlowGame(Real, std::vector<std::string> extra = {}) : driver_(dir_.path(), Strict(std::move(extra))) {}

    // Hands back the reply unchecked, for tests that want to look at a refused command themselves.
    Value Send(const std::string& line) { return driver_.Send(line); }
    // A command that must succeed.
    Value Do(const std::string& line) {
        Value v = driver_.Send(line);
        // A reply without an "ok" entry counts as a failure too. EXPECT records the failure and
        // lets the test run on, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(v.Find("ok") && v.Find("ok")->AsBool()) << line << " -> " << v.ToJson();
        return v;
    }
    Value Call(const std::string& op) { return Do("call " + op); }
    Value Tap(const std::string& name) { return Do("tap " + name); }
    Value Frames(int n) { return Do("frames " + std::to_string(n)); }
    // std::to_string writes six decimals, so 1.1 is sent as "wait 1.100000".
    Value Wait(double s) { return Do("wait " + std::to_string(s)); }
    Value Dump() { return Do("dump"); }
    const std::string& dataDir() const { return dir_.path(); }

private:
    static std::vector<std::string> Strict(std::vector<std::string> extra) {
        extra.push_back("--strict");
        return extra;
    }
    Scratch dir_;
    GameDriver driver_;
};

// Clip lengths of the generated audio pack, by name.
inline double ClipLength(const std::string& name) {
    std::ifstream in(std::string(PRED_AUDIO_DIR) + "/audio_manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string n, file;
        double length = 0;
        // A manifest line is a name, a file and a length in seconds, split at white space. Lines
        // that do not parse this way are skipped, and the first match wins.
        if (ls >> n >> file >> length && n == name) return length;
    }
    // Records a failure without ending the test, so the caller goes on with a length of 0.
    ADD_FAILURE() << "no clip " << name << " in the audio manifest";
    return 0;
}

}  // namespace flow_test
