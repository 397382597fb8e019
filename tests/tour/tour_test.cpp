// The fixed tour: tests/tour/tour.script plays the whole game (every level's
// decisions, each losing card to its end screen and back, the winning cards,
// the home room, the shop and the grid). Every answer of the driver (dumps of
// events, prefs, audio and log included) and every picture must match the
// recorded ones in tests/tour/expected byte for byte. tools/record-tour
// records them again when a change alters them on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const fs::path kTour = fs::path(PRED_SOURCE_DIR) / "tests/tour";

std::vector<std::string> Lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The script's commands, in order: one answer each.
std::vector<std::string> Commands(const fs::path& script) {
    std::vector<std::string> out;
    for (std::string l : Lines(script)) {
        if (auto hash = l.find('#'); hash != std::string::npos) l.resize(hash);
        if (l.find_first_not_of(" \t") != std::string::npos) out.push_back(l);
    }
    return out;
}

std::string Quote(const fs::path& p) {
    std::string q = "'";
    q += p.string();
    q += '\'';
    return q;
}

TEST(Tour, EveryAnswerAndPictureIsAsRecorded) {
    // The run stays in the build folder afterwards, for a look when it differs.
    const fs::path run = fs::path(PRED_BINARY_DIR) / "tour-check";
    fs::remove_all(run);
    fs::create_directories(run / "shots");
    // The same command as tools/record-tour.
    const std::string cmd = "cd " + Quote(run) + " && " + Quote(fs::path(PRED_BINARY_DIR) / "predicaments") +
                            " --headless --data-dir data --screenshot-size 180x320 --script " +
                            Quote(kTour / "tour.script") + " > answers.jsonl";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    const std::vector<std::string> commands = Commands(kTour / "tour.script");
    const std::vector<std::string> want = Lines(kTour / "expected/answers.jsonl");
    const std::vector<std::string> got = Lines(run / "answers.jsonl");
    ASSERT_EQ(want.size(), commands.size()) << "the recording is older than the script: run tools/record-tour";
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_LT(i, got.size()) << "the tour stopped before command " << i + 1 << ": " << commands[i];
        if (got[i] == want[i]) continue;
        size_t at = 0;
        while (at < got[i].size() && at < want[i].size() && got[i][at] == want[i][at]) ++at;
        const size_t from = at < 60 ? 0 : at - 60;
        FAIL() << "the answer to command " << i + 1 << " (" << commands[i] << ") differs at character " << at
               << "\n  recorded: ..." << want[i].substr(from, 160) << "\n  now:      ..." << got[i].substr(from, 160)
               << "\nthis run is in " << run << "; tools/record-tour records it again if the change is meant";
    }
    EXPECT_EQ(got.size(), want.size());

    size_t pictures = 0;
    for (const auto& e : fs::directory_iterator(kTour / "expected/shots")) {
        ++pictures;
        const fs::path mine = run / "shots" / e.path().filename();
        ASSERT_TRUE(fs::exists(mine)) << mine << " was not taken";
        EXPECT_TRUE(Bytes(mine) == Bytes(e.path())) << e.path().filename() << " differs; see " << mine;
    }
    size_t taken = 0;
    for (const auto& c : commands) taken += c.rfind("screenshot ", 0) == 0;
    EXPECT_EQ(pictures, taken) << "every screenshot of the tour has its recorded picture";
}

}  // namespace
