// The window loop as one frame at a time (the desktop loops over Frame(),
// the browser calls it from its animation frames): frames step game time as
// it passes, a click pushed through SDL's queue reaches the button, hiding
// pauses, quitting and the frame limit end the loop. Runs on SDL's dummy
// video driver with the software renderer, so no display is needed.
#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/App.h"
#include "app/WindowSession.h"
#include "render_test_util.h"

namespace render_test {
namespace {

class WindowSessionTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterOnce();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        dataDir = std::filesystem::temp_directory_path() / ("pred-session-" + std::to_string(::getpid()));
        app::Options o;
        o.dataDir = dataDir.string();
        o.packPath = PRED_DEMO_PACK;
        o.scene = "Demo";
        game = std::make_unique<app::App>(o);
        game->Launch();
    }
    void TearDown() override {
        session.reset();
        game.reset();
        SDL_Quit();
        std::filesystem::remove_all(dataDir);
    }
    void Open(app::WindowSessionOptions o = {}) {
        o.openAudioDevice = false;
        o.decodeAudioInBackground = false;
        session = std::make_unique<app::WindowSession>(*game, o);
        ASSERT_EQ(session->Open(nullptr), "");
    }
    static void Push(Uint32 type, int x = 0, int y = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&e);
    }
    static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    bool TitleShown() { return game->world().FindPath("Canvas/Title")->activeSelf(); }

    std::filesystem::path dataDir;
    std::unique_ptr<app::App> game;
    std::unique_ptr<app::WindowSession> session;
};

TEST_F(WindowSessionTest, FramesStepGameTimeAsItPassesUnlessHeld) {
    Open();
    ASSERT_TRUE(session->Frame());
    const auto t0 = game->world().time();
    Pause(50);
    ASSERT_TRUE(session->Frame());
    const auto t1 = game->world().time();
    EXPECT_GT(t1, t0 + 0.03f) << "about 50 ms of play, in 1/60 s steps";
    EXPECT_LE(t1, t0 + 4.f / 60 + 1e-4f) << "at most four steps a frame";
    EXPECT_EQ(session->framesShown(), 2);

    session->stepTime = false;
    Pause(50);
    ASSERT_TRUE(session->Frame());
    EXPECT_EQ(game->world().time(), t1) << "a driven page moves time only through the driver";
}

TEST_F(WindowSessionTest, AClickThroughSdlsQueueReachesTheButton) {
    Open();
    ASSERT_TRUE(session->Frame());
    ASSERT_TRUE(TitleShown());
    // The demo's Play button is at window (270, 614) in the 540x960 window.
    Push(SDL_MOUSEBUTTONDOWN, 270, 614);
    Push(SDL_MOUSEBUTTONUP, 272, 616);
    ASSERT_TRUE(session->Frame());
    EXPECT_FALSE(TitleShown());
}

TEST_F(WindowSessionTest, HidingPausesAndShowingGoesOnWithoutCatchingUp) {
    Open();
    ASSERT_TRUE(session->Frame());
    session->SetVisible(false);
    const auto t0 = game->world().time();
    Pause(40);
    ASSERT_TRUE(session->Frame());
    EXPECT_EQ(game->world().time(), t0);
    Pause(300);  // hidden a while: none of it is play time
    session->SetVisible(true);
    ASSERT_TRUE(session->Frame());
    EXPECT_LT(game->world().time(), t0 + 2.f / 60);
}

TEST_F(WindowSessionTest, QuittingOrTheFrameLimitEndsTheLoop) {
    struct Case {
        const char* name;
        long limit;
        bool quit;
        long framesUntilEnd;
    };
    for (const Case& c : {Case{"quit event", 0, true, 1}, Case{"frame limit", 3, false, 3}}) {
        SCOPED_TRACE(c.name);
        app::WindowSessionOptions o;
        o.frameLimit = c.limit;
        Open(o);
        if (c.quit) Push(SDL_QUIT);
        long frames = 1;
        while (session->Frame()) ++frames;
        EXPECT_EQ(frames, c.framesUntilEnd);
        session->Close();
        EXPECT_FALSE(session->Frame()) << "a closed session draws nothing";
        session.reset();
        game->Launch();
    }
}

}  // namespace
}  // namespace render_test
