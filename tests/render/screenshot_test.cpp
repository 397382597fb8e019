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

namespace render_test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Screenshots : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game binary headless on the demo; returns its standard output.
    std::string RunGame(const std::string& script, const std::string& extra = "") {
        fs::path scriptFile = dir / "script.txt";
        std::ofstream(scriptFile) << script;
        std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ") + PRED_GAME_EXE +
                          " --headless --pack " + PRED_DEMO_PACK + " --scene Demo --data-dir " + (dir / "data").string() +
                          " " + extra + " --script " + scriptFile.string() + " 2>&1";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            pclose(p);
        }
        return out;
    }

    fs::path dir = fs::temp_directory_path() / ("pred-render-shots-" + std::to_string(getpid()));
};

TEST_F(Screenshots, TwoRunsOfTheSameScriptGiveTheSameBytes) {
    auto script = [&](const char* name) {
        return "tap PlayButton\nwait 0.2\ntap ConfettiButton\nwait 0.5\nscreenshot " + (dir / name).string() + "\n";
    };
    std::string out1 = RunGame(script("one.png"));
    std::string out2 = RunGame(script("two.png"));
    ASSERT_NE(out1.find("\"file\""), std::string::npos) << out1;
    ASSERT_NE(out2.find("\"file\""), std::string::npos) << out2;
    std::string a = ReadAll(dir / "one.png"), b = ReadAll(dir / "two.png");
    ASSERT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == b) << "screenshots differ: " << a.size() << " vs " << b.size() << " bytes";
}

TEST_F(Screenshots, AreTheSizeAskedForAndShowTheFrame) {
    std::string out = RunGame("screenshot " + (dir / "small.png").string() + "\n", "--screenshot-size 270x480");
    SDL_Surface* s = LoadPng((dir / "small.png").string());
    ASSERT_NE(s, nullptr) << out;
    EXPECT_EQ(s->w, 270);
    EXPECT_EQ(s->h, 480);
    // The title's green Play button spans x 70..200 around y 307 at this size.
    EXPECT_TRUE(Near(RgbOf(SurfacePixel(s, 85, 307)), {0x4C, 0xC3, 0x8A}, 20));
    SDL_FreeSurface(s);
}

TEST_F(Screenshots, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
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
    std::string err = shoot(game, "/dev/null/nope.png", 108, 192);
    EXPECT_NE(err.find("/dev/null/nope.png"), std::string::npos) << err;
    game.Relaunch();
    EXPECT_EQ(shoot(game, (dir / "after.png").string(), 108, 192), "") << "a relaunched world draws too";
}

}  // namespace
}  // namespace render_test
