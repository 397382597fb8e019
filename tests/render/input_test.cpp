// The window's events as the game sees them: a press shows on the button and
// the click comes on release over it; touches are taps too; losing focus in
// any way pauses game time and sound, and coming back resumes them, through
// the same input object and hooks the window loop uses.
#include <unistd.h>

#include <filesystem>

#include "app/App.h"
#include "platform/audio/AudioSync.h"
#include "platform/backend/sdl/FrontendInput.h"
#include "render_test_util.h"
#include "support/Scratch.h"

namespace render_test {
namespace {

// Feeds hand-made SDL events to FrontendInput and checks what follows: the pressed and held
// button, clicks, hooks and the pausing of the game. The tap tests work on the demo scene alone,
// with positions given in window coordinates. The focus tests run a whole App together with an
// AudioSync and a mixer moved by hand; there a change goes from the input's focus hook to the app,
// and from the app's own hook on to the audio. Events are zeroed and then given only the fields
// that matter, so the tests need no real window or device.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: motion and button events keep their position in different members, so
    // the one that belongs to the type has to be filled.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

SDL_Event Finger(Uint32 type, float nx, float ny, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    // SDL gives touch positions as fractions of the window from 0 to 1, so window y 614 is passed
    // as 614 / 960.
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    e.tfinger.fingerId = id;
    return e;
}

// SDL reports window changes under one event type and puts the kind of change in a field of its
// own.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The repeat field stays 0 from the zeroing, so this is a fresh press and not a key being held.
SDL_Event Key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

// The demo's title screen: its Play button is 520x177 canvas units at
// (540, 691), which is window (270, 614) at 540x960.
class Taps : public testing::Test {
protected:
    void SetUp() override {
        // The return type is spelled out because the lambda would otherwise deduce a plain World
        // and try to return a copy.
        input.world = [this]() -> World& { return *scene.world; };
        input.SetMapping(WindowMapping::ForPixels(540, 960));
    }
    // Serves as the sign of a click: the title goes away once Play has been clicked.
    bool TitleShown() { return scene.Find("Canvas/Title").activeSelf(); }
    Button& Play() { return scene.Find("Canvas/Title/PlayButton").Get<Button>(); }

    Scene scene = DemoScene();
    FrontendInput input;
};

// At this window size the button covers about x 140 to 400 and y 570 to 659, so the release at
// (300, 620) is away from the press but still on it.
TEST_F(Taps, APressShowsAndTheClickComesOnReleaseOverTheButton) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 614));
    EXPECT_TRUE(Play().pressed);
    EXPECT_EQ(input.held(), &Play());
    EXPECT_TRUE(TitleShown()) << "nothing happens on the way down";
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 300, 620));
    EXPECT_FALSE(Play().pressed);
    EXPECT_FALSE(TitleShown()) << "released over the button: clicked";
    EXPECT_TRUE(scene.Find("Canvas/Hud").activeSelf());
}

// The press stays bound to the button while the pointer is off it, which is why sliding back shows
// it pressed again. Only the place of the release decides about the click.
TEST_F(Taps, SlidingOffLetsGoAndReleasingElsewhereDoesNotClick) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 614));
    input.Handle(Mouse(SDL_MOUSEMOTION, 270, 300));
    EXPECT_FALSE(Play().pressed) << "off the button it shows up again";
    input.Handle(Mouse(SDL_MOUSEMOTION, 260, 610));
    EXPECT_TRUE(Play().pressed) << "and back on, pressed again";
    input.Handle(Mouse(SDL_MOUSEMOTION, 270, 300));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 300));
    EXPECT_TRUE(TitleShown());
    EXPECT_EQ(input.held(), nullptr);
}

// A press belongs to what lay under it when it began; arriving over a button later does not hand
// it on.
TEST_F(Taps, PressingBesideAButtonAndSlidingOntoItDoesNotClick) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 300));
    input.Handle(Mouse(SDL_MOUSEMOTION, 270, 614));
    EXPECT_FALSE(Play().pressed);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 614));
    EXPECT_TRUE(TitleShown());
}

TEST_F(Taps, AButtonThatCannotBeClickedDoesNotPress) {
    Play().interactable = false;
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 614));
    EXPECT_FALSE(Play().pressed);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 614));
    EXPECT_TRUE(TitleShown());
}

// The world's tap hook is told of refused taps as well as clicks. Both are reported on release
// over the button, with true for refused, and a release elsewhere reports nothing.
TEST_F(Taps, ATapOnAButtonThatCannotBeClickedIsRefusedOnRelease) {
    Play().interactable = false;
    std::vector<bool> told;
    scene.world->onButtonTap = [&](Component&, bool refused) { told.push_back(refused); };
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 614));
    EXPECT_TRUE(told.empty()) << "nothing on the way down";
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 275, 616));
    EXPECT_EQ(told, std::vector<bool>{true}) << "a locked level shakes when let go of";
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 614));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 100));
    EXPECT_EQ(told.size(), 1u) << "slid away first: no refusal";
    Play().interactable = true;
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 614));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 614));
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "and an open one clicks";
}

TEST_F(Taps, AFingerTapsAndItsMouseEchoIsIgnored) {
    input.Handle(Finger(SDL_FINGERDOWN, 0.5f, 614.f / 960));
    EXPECT_TRUE(Play().pressed);
    // SDL's copy of the touch as a mouse release, elsewhere: not ours to act on.
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 100, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(Play().pressed);
    // Comes to about (281, 620) in the window, still on the button, so the tap counts although the
    // finger moved a little.
    input.Handle(Finger(SDL_FINGERUP, 0.52f, 620.f / 960));
    EXPECT_FALSE(TitleShown());
}

// Fingers are told apart by id. The second one goes down and up at (54, 96), beside the button,
// and must neither end the first one's press nor turn it into a miss.
TEST_F(Taps, ASecondFingerDoesNotStealTheFirstOnesPress) {
    input.Handle(Finger(SDL_FINGERDOWN, 0.5f, 614.f / 960, 1));
    input.Handle(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2));
    input.Handle(Finger(SDL_FINGERUP, 0.1f, 0.1f, 2));
    EXPECT_TRUE(Play().pressed);
    input.Handle(Finger(SDL_FINGERUP, 0.5f, 614.f / 960, 1));
    EXPECT_FALSE(TitleShown());
}

TEST_F(Taps, OnAHiDpiWideWindowTheSameSpotOfTheFrameHitsTheSameButton) {
    // 800x960 window drawn at 1600x1920: the frame is centred, 260 px in.
    input.SetMapping(WindowMapping::For(800, 960, 1600, 1920));
    // Events come in window units, not pixels. The frame's inset of 260 pixels is 130 of these
    // units, so the button's centre at 270 moves to 400.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 400, 614));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 400, 614));
    EXPECT_FALSE(TitleShown());
}

// Handle returns false when the loop should end and true when it should go on. No back hook is set
// here, so Escape and the back key ask to quit.
TEST_F(Taps, KeysAndClosingAskToQuitAndF12AsksForAScreenshot) {
    int shots = 0;
    input.onScreenshot = [&] { ++shots; };
    EXPECT_TRUE(input.Handle(Key(SDLK_F12)));
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(input.Handle(Key(SDLK_SPACE)));
    EXPECT_FALSE(input.Handle(Key(SDLK_ESCAPE)));
    EXPECT_FALSE(input.Handle(Key(SDLK_AC_BACK)));
    EXPECT_FALSE(input.Handle(Plain(SDL_QUIT)));
    EXPECT_FALSE(input.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE)));
}

TEST_F(Taps, WithTheGameListeningEscapeAndTheBackButtonGoBackInsteadOfQuitting) {
    int backs = 0;
    input.onBack = [&] { ++backs; };
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 614));
    EXPECT_TRUE(input.Handle(Key(SDLK_ESCAPE)));
    EXPECT_FALSE(Play().pressed) << "a press in progress lets go";
    EXPECT_TRUE(input.Handle(Key(SDLK_AC_BACK)));
    SDL_Event held = Key(SDLK_ESCAPE);
    // SDL marks the key-downs of a key that is kept down this way. They are accepted but not
    // passed to the hook, so one long press does not go back several screens.
    held.key.repeat = 1;
    EXPECT_TRUE(input.Handle(held));
    EXPECT_EQ(backs, 2) << "a held key goes back once";
    EXPECT_FALSE(input.Handle(Plain(SDL_QUIT))) << "closing the window still quits";
}

// ---- focus --------------------------------------------------------------------

class Focus : public testing::Test {
protected:
    // Launch comes before the wiring, since the speaker is created in the world of the running
    // game. The closing frame gives the speaker its voice, which ExpectFrozen relies on.
    void SetUp() override {
        RegisterOnce();
        dir = scratch_.path();
        app::Options o;
        o.dataDir = dir.string();
        o.packPath = PRED_DEMO_PACK;
        o.scene = "Demo";
        game = std::make_unique<app::App>(o);
        game->Launch();
        // Wired as the window loop wires them.
        game->onFocus = [this](app::App&, bool focused) { audio.SetFocus(focused); };
        input.world = [this]() -> World& { return game->world(); };
        input.onFocus = [this](bool focused) {
            // Counted before passing on, so tests can tell one change of focus from several events
            // that report it.
            ++focusCalls;
            game->SetFocus(focused);
        };
        input.SetMapping(WindowMapping::ForPixels(540, 960));
        speaker = &game->world().CreateObject("Speaker")->AddComponent<AudioSource>();
        clip = ToneClip("hum", 2, bytes);
        speaker->clip = &clip;
        // Loops, so the speaker is still playing however many frames a test runs.
        speaker->loop = true;
        speaker->Play();
        Frame();
    }
    // Drops the app while the audio objects its focus hook refers to still exist. Left to the
    // order of the members it would go after them, as they are declared later.
    void TearDown() override {
        audio.StopAll();
        game.reset();
    }
    // Keeps the order of a real frame: the world moves, its audio state is handed to the mixer,
    // and then the mixer plays on.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            game->world().Step(1.f / 60);
            audio.Sync(game->world());
            mixer.Advance(735);
        }
    }
    // Reads three clocks, runs 30 frames and expects each of them unchanged to the last digit:
    // game time, the time in the source, and the position of its voice. Checking all three shows a
    // pause that reaches only part of the chain.
    void ExpectFrozen(const char* why) {
        double t = game->world().time();
        float heard = static_cast<float>(mixer.Position(audio.VoiceOf(*speaker)));
        float modelled = speaker->time();
        Frame(30);
        EXPECT_EQ(game->world().time(), t) << why << ": game time";
        EXPECT_EQ(speaker->time(), modelled) << why << ": the audio model";
        EXPECT_EQ(static_cast<float>(mixer.Position(audio.VoiceOf(*speaker))), heard) << why << ": the voice";
        EXPECT_TRUE(mixer.MasterPaused()) << why;
    }
    void ExpectRunning(const char* why) {
        double t = game->world().time();
        Frame(30);
        // Thirty frames are half a second, scaled by the time scale: at 0.5 the game's clock must
        // gain 0.25 seconds.
        EXPECT_NEAR(game->world().time() - t, 0.5 * game->world().timeScale(), 1e-3) << why;
        EXPECT_FALSE(mixer.MasterPaused()) << why;
        EXPECT_TRUE(speaker->isPlaying()) << why;
    }

    // Declared first, so the folder is removed last, after all that may use it.
    testing_support::Scratch scratch_{"pred-render-focus"};

    std::filesystem::path dir;
    std::unique_ptr<app::App> game;
    Mixer mixer;
    AudioSync audio{mixer};
    FrontendInput input;
    std::string bytes;
    AudioClip clip;
    // Owned by the game's world; it must not be used once the app is gone.
    AudioSource* speaker = nullptr;
    int focusCalls = 0;
};

struct FocusCase {
    const char* name;
    // Sent in this order. Some ways of leaving take two events, and together they must count as
    // one change.
    std::vector<SDL_Event> away, back;
};

const FocusCase kFocusCases[] = {
    {"FocusLost", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}},
    {"Minimised", {WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}, {WindowEvent(SDL_WINDOWEVENT_RESTORED)}},
    {"Hidden", {WindowEvent(SDL_WINDOWEVENT_HIDDEN)}, {WindowEvent(SDL_WINDOWEVENT_SHOWN)}},
    {"AppBackground",
     {Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERBACKGROUND)},
     {Plain(SDL_APP_WILLENTERFOREGROUND), Plain(SDL_APP_DIDENTERFOREGROUND)}},
    {"MinimisedThenFocusLost",
     {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
     {WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}},
};

class FocusWays : public Focus, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusWays, GoingAwayPausesTimeAndSoundAndComingBackResumes) {
    // A value other than the usual 1, so a resume that resets the scale instead of keeping it
    // would be noticed.
    game->world().SetTimeScale(0.5f);
    ExpectRunning("before");
    for (const SDL_Event& e : GetParam().away) EXPECT_TRUE(input.Handle(e));
    EXPECT_FALSE(input.focused());
    EXPECT_TRUE(game->world().paused());
    ExpectFrozen("away");
    EXPECT_EQ(focusCalls, 1) << "one change, one call";
    for (const SDL_Event& e : GetParam().back) input.Handle(e);
    EXPECT_TRUE(input.focused());
    // One call for leaving and one for returning, even where two events had to be undone.
    EXPECT_EQ(focusCalls, 2);
    EXPECT_EQ(game->world().timeScale(), 0.5f) << "the time scale is kept";
    ExpectRunning("back");
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusWays, testing::ValuesIn(kFocusCases),
                         [](const testing::TestParamInfo<FocusCase>& i) { return std::string(i.param.name); });

// Each cause of being away is kept on its own. Regaining focus lifts only the loss of focus, so
// the game stays paused until the window is restored too.
TEST_F(Focus, BackFromOneCauseIsNotBackWhileAnotherHolds) {
    input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(input.focused()) << "still minimised";
    ExpectFrozen("minimised, focus back");
    input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    ExpectRunning("restored");
}

TEST_F(Focus, LosingFocusMidPressLetsTheButtonGoWithoutAClick) {
    GameObject* title = game->world().FindPath("Canvas/Title");
    ASSERT_NE(title, nullptr);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 614));
    ASSERT_NE(input.held(), nullptr);
    // Kept because held() is null after the loss of focus, while the button's own flag still has
    // to be checked.
    Button* b = input.held();
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(b->pressed);
    EXPECT_EQ(input.held(), nullptr);
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Lands on the button's centre, so the position is no excuse: the click must fail to come
    // because the press was dropped.
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 614));
    EXPECT_TRUE(title->activeSelf()) << "the release after coming back is not a click";
}

}  // namespace
}  // namespace render_test
