// The driver's screenshots: drawn offscreen with no display, at the size
// asked for, byte for byte the same on every run of the same script.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/Frontend.h"
#include "render_test_util.h"
#include "support/GameDriver.h"
#include "support/Scratch.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored. A file that is missing reads as an empty string, not as
// an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Screenshots : public testing::Test {
protected:
    // Runs the game binary headless on the demo; returns its standard output
    // and then its standard error.
    std::string RunGame(const std::string& script, const std::string& extra = "") {
        // The child process inherits these, and the final 1 overwrites a value already set in the
        // shell, so the run needs neither a sound card nor a display.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        testing_support::GameRun r =
            testing_support::RunGame("--pack " + testing_support::Quote(PRED_DEMO_PACK) + " --scene Demo --data-dir " +
                                         testing_support::Quote((dir / "data").string()) + " " + extra,
                                     script, dir.string());
        std::string out;
        for (const std::string& l : r.lines) out += l + "\n";
        return out + r.err;
    }

    // Must stay above `dir`: members are initialised in declaration order, and `dir` takes its
    // path from this one.
    testing_support::Scratch scratch_{"pred-render-shots"};
    fs::path dir = scratch_.path();
};

TEST_F(Screenshots, TwoRunsOfTheSameScriptGiveTheSameBytes) {
    // The two scripts differ only in the file name, so a difference in the pictures must come from
    // the game.
    auto script = [&](const char* name) {
        return "tap PlayButton\nwait 0.2\ntap ConfettiButton\nwait 0.5\nscreenshot " + (dir / name).string() + "\n";
    };
    std::string out1 = RunGame(script("one.png"));
    std::string out2 = RunGame(script("two.png"));
    ASSERT_NE(out1.find("\"file\""), std::string::npos) << out1;
    ASSERT_NE(out2.find("\"file\""), std::string::npos) << out2;
    std::string a = ReadAll(dir / "one.png"), b = ReadAll(dir / "two.png");
    // Two missing files would both read as "" and compare equal, so a real picture is required
    // first.
    ASSERT_GT(a.size(), 1000u);
    // Compared as a bool because EXPECT_EQ would print both PNGs as text when it fails; the sizes
    // say enough.
    EXPECT_TRUE(a == b) << "screenshots differ: " << a.size() << " vs " << b.size() << " bytes";
}

TEST_F(Screenshots, AreTheSizeAskedForAndShowTheFrame) {
    std::string out = RunGame("screenshot " + (dir / "small.png").string() + "\n", "--screenshot-size 270x480");
    SDL_Surface* s = LoadPng((dir / "small.png").string());
    // Fatal, since the checks below read through the pointer.
    ASSERT_NE(s, nullptr) << out;
    EXPECT_EQ(s->w, 270);
    EXPECT_EQ(s->h, 480);
    // The title's green Play button spans x 70..200 around y 307 at this size.
    EXPECT_TRUE(Near(RgbOf(SurfacePixel(s, 85, 307)), {0x4C, 0xC3, 0x8A}, 20));
    SDL_FreeSurface(s);
}

TEST_F(Screenshots, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    // This test builds the app in its own process instead of running the binary, so it has to
    // register the classes itself, before the app exists.
    RegisterOnce();
    app::Options o;
    o.dataDir = (dir / "data").string();
    o.packPath = PRED_DEMO_PACK;
    o.scene = "Demo";
    app::App game(o);
    game.Launch();
    auto shoot = app::HeadlessScreenshot();
    ASSERT_TRUE(shoot);
    fs::create_directories(dir / "deeper/folder");
    EXPECT_EQ(shoot(game, (dir / "deeper/folder/ok.png").string(), 108, 192), "") << "into an existing folder";
    EXPECT_TRUE(fs::exists(dir / "deeper/folder/ok.png"));
    // /dev/null is a device and not a folder, so no file can be made beneath it, even by root.
    std::string err = shoot(game, "/dev/null/nope.png", 108, 192);
    EXPECT_NE(err.find("/dev/null/nope.png"), std::string::npos) << err;
    game.Relaunch();
    EXPECT_EQ(shoot(game, (dir / "after.png").string(), 108, 192), "") << "a relaunched world draws too";
}

}  // namespace
}  // namespace render_test
