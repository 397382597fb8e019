// The flow fixture run inside the test: what the driver's dumps do not show
// (labels, positions, sprites, volumes, return values) and the edge cases of
// registration and level creation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Bake.h"
#include "app/App.h"
#include "audio/AudioController.h"
#include "audio/FXController.h"
#include "economy/ScoreController.h"
#include "flow/GameManager.h"
#include "flow/LevelButtonProperty.h"
#include "flow/LevelButtonSpawner.h"
#include "flow/LevelController.h"
#include "flow/MenuController.h"
#include "game/GameClasses.h"
#include "platform/content/Assets.h"
#include "platform/log/Log.h"
#include "platform/storage/PrefStorage.h"
#include "platform/storage/SecurePrefs.h"
#include "services/GAController.h"
#include "support/GameDriver.h"

namespace game {
namespace {

using platform::GameObject;

// Boots the flow fixture's app inside the test process and drives it by hand, so a test can read
// components, handles and return values directly. Launch opens a scene from the fixture pack over
// a scratch data directory, Step and Seconds advance the world in fixed frames, and Find turns a
// path into an object. Launch has to come first, because the other helpers go through app_.
// Controllers are reached through their Instance(), and what they hand out belongs to the current
// scene, so it goes stale after a reload.
class FlowWorld : public ::testing::Test {
protected:
    // Runs once for the suite, before any Launch, since scenes name their components by class. The
    // bake test at the end registers again, so repeated registration in one process has to be
    // harmless.
    static void SetUpTestSuite() {
        platform::Log::SetEcho(false);
        RegisterAllClasses();
    }
    // Called by each test rather than from SetUp, so a test can pick another scene or look at
    // objects before their first frame, as the duplicate test does.
    void Launch(const std::string& scene = "FlowFixture") {
        app::Options o;
        o.dataDir = dir_.path();
        o.packPath = PRED_FLOW_FIXTURE_PACK;
        o.scene = scene;
        app_ = std::make_unique<app::App>(o);
        app_->Launch();
    }
    // Also runs after a failed ASSERT has left the test body early. The check covers a test that
    // ends before app_ exists.
    void TearDown() override {
        if (app_) app_->Shutdown();
    }
    // Each frame is told that 1/60 s has passed, whatever the real clock says, so waits and clip
    // positions come out the same on a slow machine.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app_->world().Step(1.0f / 60);
    }
    // Rounds to the nearest frame: 0.5 s gives 30 frames and 0.2 s gives 12. Without the added
    // 0.5, a product just below a whole number would lose a frame in the cast.
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    // Throws instead of returning null, so a mistyped path fails the test with its name in the
    // message. The reference is good only as long as the object: after a reload, look it up again.
    GameObject& Find(const std::string& path) {
        GameObject* o = app_->world().FindPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A fresh list on each call. Effects remove their objects when their time is up, so don't keep
    // the pointers across frames.
    std::vector<GameObject*> TempAudios() { return app_->world().FindWithTag("TempAudios"); }
    // Returns a reference, so the text for a missing sprite has to be the member none_; a
    // temporary would be gone before the caller reads it.
    const std::string& SpriteName(const platform::Image& i) { return i.sprite ? i.sprite->name : none_; }

    // Declared before app_ and therefore destroyed after it: the app never outlives its data
    // directory object.
    testing_support::Scratch dir_;
    std::unique_ptr<app::App> app_;
    std::string none_ = "<none>";
};

// ---- the level grid --------------------------------------------------------------

TEST_F(FlowWorld, GridButtonsAreNamedLabelledPlacedAndLockedByProgress) {
    Launch();
    Step();
    MenuController::Instance()->ShowLevels();
    GameObject& grid = Find("Canvas/LevelsPanel/Grid");
    ASSERT_EQ(grid.children().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GameObject& b = *grid.children()[static_cast<size_t>(i)];
        auto& p = b.Get<LevelButtonProperty>();
        EXPECT_EQ(b.name(), "Level_" + std::to_string(i + 1));
        EXPECT_EQ(p.levelNumber, i + 1);
        EXPECT_EQ(p.levelNumberText->text, std::to_string(i + 1));
        // Column is i % 3 and row is i / 3, so index 3 wraps to x = -230 and y = 23 - 35 = -12.
        EXPECT_EQ(b.rect.anchoredPosition, platform::Vec2(35.0f * (i % 3) - 230, 23.0f - 35 * (i / 3)));
        const bool open = i <= 1;  // first run: levels 1 and 2
        EXPECT_EQ(b.Get<platform::Button>().interactable, open);
        EXPECT_EQ(p.levelNumberText->gameObject().activeSelf(), open);
        EXPECT_EQ(p.lockImg->gameObject().activeSelf(), !open);
    }
    // The worked example of the default layout: button index 4.
    EXPECT_EQ(grid.children()[4]->rect.anchoredPosition, platform::Vec2(-195, -12));
}

TEST_F(FlowWorld, GridOfNoneOrMoreButtonsThanTemplates) {
    Launch();
    Step();
    auto& spawner = Find("Canvas/LevelsPanel").Get<LevelButtonSpawner>();
    GameObject& grid = Find("Canvas/LevelsPanel/Grid");
    // The empty case has to come first. Each call adds a set of buttons to the grid, so only a
    // call that adds none lets the next one end at exactly ten.
    spawner.levelNumbers = 0;
    spawner.CheckForLevelNumbers();
    EXPECT_TRUE(grid.children().empty());

    // Whatever the progress, buttons past the three templates stay locked.
    GameManager::Instance()->set_lastFinishedLevelNumber(8);
    // A progress of 8 lies far beyond the three templates, so only the template count can be what
    // keeps levels 4 to 8 locked.
    spawner.levelNumbers = 10;
    spawner.CheckForLevelNumbers();
    ASSERT_EQ(grid.children().size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(grid.children()[i]->Get<platform::Button>().interactable, i < 3) << grid.children()[i]->name();
    // Row 4 keeps stepping down by the cell height plus padding.
    EXPECT_EQ(grid.children()[9]->rect.anchoredPosition, platform::Vec2(-230, 23 - 3 * 35));
}

// ---- switches -------------------------------------------------------------------------

TEST_F(FlowWorld, MusicSwitchShowsItsSpriteAndReplacesUnknownValues) {
    Launch();
    Step();
    AudioController& audio = *AudioController::Instance();
    EXPECT_EQ(SpriteName(*audio.musicImage), "flow_switch_on");
    audio.musicToggle();
    EXPECT_EQ(SpriteName(*audio.musicImage), "flow_switch_off");
    EXPECT_TRUE(audio.gameMusic->isPaused());
    EXPECT_FALSE(audio.MusicState("on"));
    EXPECT_TRUE(audio.MusicState("off"));

    // Written past the controller, straight into the store, so it is CheckMusicState that has to
    // repair the value, the sprite and the playback together.
    SecurePrefs::SetString("music", "loud");
    audio.CheckMusicState();
    EXPECT_EQ(SecurePrefs::GetString("music"), "on");
    EXPECT_EQ(SpriteName(*audio.musicImage), "flow_switch_on");
    EXPECT_TRUE(audio.gameMusic->isPlaying());

    // Every write restarts the track, also with the same value.
    Seconds(0.5);
    // Proves the track has moved on from its start; otherwise the zero expected after the write
    // would show nothing. No frame runs between the write and that check, so the position is
    // exactly 0.
    ASSERT_GT(audio.gameMusic->time(), 0.4f);
    audio.set_currentAudio(audio.currentAudio());
    EXPECT_EQ(audio.gameMusic->time(), 0.0f);
    // ifNotPlayMusic leaves a playing track where it is.
    Seconds(0.5);
    audio.ifNotPlayMusic();
    EXPECT_GT(audio.gameMusic->time(), 0.4f);
}

TEST_F(FlowWorld, MusicIndexWithoutATrackIsStoredBeforeTheLookupFails) {
    Launch();
    Step();
    AudioController& audio = *AudioController::Instance();
    // The setter stores the index first and looks up the track afterwards, so the exception leaves
    // 4 behind. Writing an index that has a track is what gets the controller going again.
    EXPECT_THROW(audio.set_currentAudio(4), platform::EngineError);
    EXPECT_EQ(audio.currentAudio(), 4);
    EXPECT_THROW(audio.CheckMusicState(), platform::EngineError) << "and every later check fails too";
    audio.set_currentAudio(0);
    EXPECT_EQ(AssetName(audio.gameMusic->clip), "music_home");
}

TEST_F(FlowWorld, EffectsSwitchSetsTheFxSourceVolumeAndSprite) {
    Launch();
    Step();
    FXController& fx = *FXController::Instance();
    struct Case {
        const char* before;  // "" = nothing stored
        const char* op;
        const char* after;
        float volume;
        const char* sprite;
    };
    // The rows run in order on one controller, and each expected volume builds on the row before.
    // It starts at the scene's 0.4, goes to 0 when switched off, to 0.9 when toggled back on, and
    // the two "loud" rows still see the 0 left by the "off" check. Moving a row changes the
    // numbers.
    const Case cases[] = {
        // With nothing stored the toggle only turns on: the volume stays.
        {"", "toggle", "on", 0.4f, "flow_switch_on"},
        {"on", "toggle", "off", 0.0f, "flow_switch_off"},
        {"off", "toggle", "on", 0.9f, "flow_switch_on"},
        {"on", "check", "on", 0.9f, "flow_switch_on"},
        {"off", "check", "off", 0.0f, "flow_switch_off"},
        // An unknown value turns on without touching the volume (still 0).
        {"loud", "check", "on", 0.0f, "flow_switch_on"},
        {"loud", "toggle", "on", 0.0f, "flow_switch_on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + c.op);
        // An empty "before" leaves the store alone and does not remove the key, so it means
        // "nothing stored" only in the first row.
        if (*c.before) SecurePrefs::SetString("fx", c.before);
        std::string(c.op) == "toggle" ? fx.fxToggle() : fx.CheckFxState();
        EXPECT_EQ(SecurePrefs::GetString("fx"), c.after);
        EXPECT_FLOAT_EQ(fx.fxSource->volume, c.volume);
        EXPECT_EQ(SpriteName(*fx.fxImage), c.sprite);
    }
}

// ---- effects ------------------------------------------------------------------------

TEST_F(FlowWorld, PlayFormsReturnTheClipLengthOrZeroAndMakeTwoDimensionalObjects) {
    Launch();
    Step();
    FXController& fx = *FXController::Instance();
    const float crash = fx.fxs[FXTypes::level004_plate_crash]->length;
    ASSERT_GT(crash, 0.2f);
    EXPECT_FLOAT_EQ(fx.PlayFxSound(FXTypes::level004_plate_crash), crash);
    ASSERT_EQ(TempAudios().size(), 1u);
    GameObject& o = *TempAudios()[0];
    EXPECT_EQ(o.name(), "TempAudio");
    auto& src = o.Get<platform::AudioSource>();
    EXPECT_EQ(src.spatialBlend, 0.0f);
    EXPECT_EQ(src.volume, 1.0f) << "full volume whatever volumeLevel holds";
    EXPECT_FALSE(src.loop);
    EXPECT_TRUE(src.isPlaying());

    // Switched off, all three forms return 0 and make no object. The count stays at 1 because the
    // first effect is still there: no frame has run since it started.
    SecurePrefs::SetString("fx", "off");
    EXPECT_EQ(fx.PlayFxSound(FXTypes::level004_plate_crash), 0.0f);
    EXPECT_EQ(fx.PlayFxSoundLoop(FXTypes::level004_water), 0.0f);
    EXPECT_EQ(fx.PlayFxSound(FXTypes::level004_plate_crash, 1.0f), 0.0f);
    EXPECT_EQ(TempAudios().size(), 1u);
}

TEST_F(FlowWorld, SpeedFormWaitsSpeedMinusOneSecondsAndKeepsTheClipsLength) {
    Launch();
    Step();
    FXController& fx = *FXController::Instance();
    // Nothing stored: no play, and unlike the other forms no "on" is stored.
    EXPECT_EQ(fx.PlayFxSound(FXTypes::level007_drop, 1.0f), 0.0f);
    // Gives a delayed start the chance to show itself; checking at once would pass even if a play
    // had been scheduled.
    Step(2);
    EXPECT_TRUE(TempAudios().empty());
    EXPECT_FALSE(SecurePrefs::HasKey("fx"));

    SecurePrefs::SetString("fx", "on");
    const float length = fx.fxs[FXTypes::level002_ufo]->length;
    // Speed 1.5 waits 1.5 - 1 = 0.5 s. The checks bracket that moment: nothing after 0.4 s, one
    // object after 0.6 s.
    EXPECT_FLOAT_EQ(fx.PlayFxSound(FXTypes::level002_ufo, 1.5f), length) << "returned before it sounds";
    EXPECT_TRUE(TempAudios().empty());
    Seconds(0.4);
    EXPECT_TRUE(TempAudios().empty());
    Seconds(0.2);
    ASSERT_EQ(TempAudios().size(), 1u);
    EXPECT_FLOAT_EQ(TempAudios()[0]->Get<platform::AudioSource>().pitch, 1.5f);
    // Destroyed after the clip's own length although it plays faster.
    Seconds(length / 1.5 + 0.1);
    // With a 1.5 s clip, the sound ends 1.0 s after its start, this check falls at about 1.2 s and
    // the object lives until 1.5 s. The next wait reaches about 1.7 s. The clip must be longer
    // than about 0.6 s for the object to be still there here.
    EXPECT_EQ(TempAudios().size(), 1u);
    Seconds(length - length / 1.5);
    EXPECT_TRUE(TempAudios().empty());

    // Speed 1 means no delay at all.
    fx.PlayFxSound(FXTypes::level002_ufo, 1.0f);
    Step();
    EXPECT_EQ(TempAudios().size(), 1u);
}

TEST_F(FlowWorld, AnEffectWithoutAClipFailsEvenWhenSwitchedOff) {
    Launch("FlowFixtureShort");
    Step();
    FXController& fx = *FXController::Instance();
    SecurePrefs::SetString("fx", "off");
    // The clip is looked up before the switch is read, so a missing clip throws even when nothing
    // would sound. The last line shows the same switch with a clip present: a plain 0.
    EXPECT_THROW(fx.PlayFxSound(FXTypes::level004_water), platform::EngineError);
    EXPECT_THROW(fx.PlayFxSoundLoop(FXTypes::level004_water), platform::EngineError);
    EXPECT_EQ(fx.PlayFxSound(FXTypes::faillevel), 0.0f);
}

// ---- wallet -------------------------------------------------------------------------

TEST_F(FlowWorld, GoldLabelFollowsTheStoredBalance) {
    Launch();
    auto& label = Find("Canvas/GoldLabel").Get<platform::Text>();
    Step();
    EXPECT_EQ(label.text, "0");
    EXPECT_FALSE(SecurePrefs::HasKey("goldEarned")) << "not written until it changes";
    ScoreController& score = *ScoreController::Instance();
    // GetGolds adds to the balance and does not stop at zero, so 0 - 5 shows as -5. The setter
    // below replaces the balance instead, and a success then adds 50: 120 + 50 = 170.
    score.GetGolds(-5);
    EXPECT_EQ(label.text, "-5");
    score.set_goldEarned(120);
    EXPECT_EQ(label.text, "120");
    MenuController::Instance()->ShowSuccessScreen();
    EXPECT_EQ(label.text, "170");
    // The reload replaces the scene's objects, so label must not be used from here on; the text is
    // found anew below.
    MenuController::Instance()->ResetGameData("FlowFixture");
    Step(2);
    EXPECT_EQ(Find("Canvas/GoldLabel").Get<platform::Text>().text, "0");
}

// ---- registration ---------------------------------------------------------------------

TEST_F(FlowWorld, SecondInstancesLoseOnlyTheirComponentsAndNeverRun) {
    Launch();
    GameObject& dup = Find("Duplicates");
    // Counted before the first frame, while the duplicates still have their components. That frame
    // takes the components away but leaves the object, which is why dup may still be used
    // afterwards.
    ASSERT_EQ(dup.components().size(), 3u);
    Step();
    EXPECT_TRUE(dup.components().empty());
    EXPECT_FALSE(dup.IsDestroyed());
    EXPECT_EQ(Find("Canvas/DuplicateGold").Get<platform::Text>().text, "untouched")
        << "the second wallet never showed its balance";
    EXPECT_EQ(&GameManager::Instance()->gameObject(), &Find("GameManager"));
}

TEST_F(FlowWorld, ASecondGameManagerStillSetsUpTheStore) {
    Launch();
    Step();
    GameManager::Instance()->set_currentLevelNumber(6);
    // Keyed otherwise, the store no longer reads what the game wrote...
    SecurePrefs::Initialize("0123456789abcdef", "fedcba9876543210");
    ASSERT_FALSE(SecurePrefs::HasKey("currentLevel"));
    // ...until a new GameManager, although a duplicate, sets it up again.
    GameObject* extra = app_->world().CreateObject("Extra");
    extra->AddComponent<GameManager>();
    // Read before any frame has run, so adding the component must itself have set up the store.
    // The duplicate is removed only by the Step that follows.
    EXPECT_EQ(GameManager::Instance()->currentLevelNumber(), 6);
    Step();
    EXPECT_EQ(extra->GetComponent<GameManager>(), nullptr);
    EXPECT_EQ(&GameManager::Instance()->gameObject(), &Find("GameManager"));
}

TEST_F(FlowWorld, AfterAReloadEveryControllerRegistersAnew) {
    Launch();
    Step();
    // These handles are kept across the reload on purpose: they don't keep the old controllers
    // alive, but turn false once those are destroyed.
    platform::Ref<MenuController> oldMenu = MenuController::Instance();
    platform::Ref<GameManager> oldGm = GameManager::Instance();
    MenuController::Instance()->ResetGameData("FlowFixture");
    Step();
    EXPECT_FALSE(oldMenu) << "the old scene's controller is gone";
    EXPECT_TRUE(MenuController::Instance());
    EXPECT_NE(MenuController::Instance(), oldMenu);
    EXPECT_NE(GameManager::Instance(), oldGm);
    EXPECT_TRUE(GAController::Instance());
}

TEST_F(FlowWorld, ResetAlsoEmptiesTheEngineStorageBeneathTheStore) {
    Launch();
    Step();
    platform::PrefStorage::Default().Set("written.by.engine", "x");
    SecurePrefs::SetInt("goldEarned", 10);
    MenuController::Instance()->ResetGameData("FlowFixture");
    // Checked without a Step in between: the storage is emptied during the call itself, not when
    // the scene reloads.
    EXPECT_FALSE(platform::PrefStorage::Default().Has("written.by.engine"));
    EXPECT_FALSE(SecurePrefs::HasKey("goldEarned"));
}

// ---- level creation ---------------------------------------------------------------------

TEST_F(FlowWorld, CreateLevelTakesTheRootsPropertiesAndKeepsTheInstanceItMadeLast) {
    Launch();
    Step();
    LevelController& lc = *LevelController::Instance();
    platform::ObjectRef first = lc.currentLevel;
    ASSERT_TRUE(first);
    EXPECT_EQ(&lc.levelProperties->gameObject(), first.get());
    EXPECT_EQ(lc.CreateLevel(LevelController::kKeepCurrentLevel), first);
    EXPECT_EQ(&lc.levelProperties->gameObject(), first.get());

    // The index counts from 0, so 2 makes the third template. The new instance joins the first one
    // under gamePlay; whoever switches levels has to destroy the old one.
    platform::ObjectRef third = lc.CreateLevel(2);
    EXPECT_EQ(third->name(), "FlowLevel_three");
    EXPECT_EQ(third->parent(), GameManager::Instance()->gamePlay.get());
    EXPECT_TRUE(first) << "creation does not remove the previous instance";
    platform::Destroy(third.get());
    Step();
    EXPECT_FALSE(lc.currentLevel) << "its target is gone...";
    // Distinguishes two kinds of false handle: one that was never set or was cleared, and one
    // whose target has died. Destroy takes effect by the next frame and leaves the field pointing
    // at the dead target.
    EXPECT_FALSE(lc.currentLevel.IsNullHandle()) << "...but the field was not cleared";
    EXPECT_EQ(lc.CreateLevel(-3), lc.currentLevel);
}

// ---- content checks -----------------------------------------------------------------------

TEST(LevelTemplateCheck, TheBakeNamesTemplatesThatTheScreenFlowCannotRun) {
    RegisterAllClasses();
    testing_support::Scratch dir;
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the bake reads it.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.path() + "/" + name) << text;
    };
    // Each faulty template breaks one rule first: this one has a listener but no tag, "bare" has
    // the tag but no LevelProperties, and "silent" has both but no listener.
    write("untagged.yaml",
          "template: untagged\nroot:\n  name: A\n  components:\n"
          "    - {class: LevelProperties, continueEvent: [{target: B, class: DebugProbe, op: Log, arg: x}]}\n"
          "  children: [{name: B, components: [{class: DebugProbe}]}]\n");
    write("bare.yaml", "template: bare\nroot:\n  name: A\n  tag: LevelInfo\n");
    write("silent.yaml",
          "template: silent\nroot:\n  name: A\n  tag: LevelInfo\n  components: [{class: LevelProperties}]\n");
    write("good.yaml",
          "template: good\nroot:\n  name: A\n  tag: LevelInfo\n  components:\n"
          "    - {class: LevelProperties, continueEvent: [{target: B, class: DebugProbe, op: Log, arg: x}]}\n"
          "  children: [{name: B, components: [{class: DebugProbe}]}]\n");
    // The order of levels fixes the indexes in the messages. "good" takes index 0 and must add no
    // message, so the errors start at levels[1].
    write("scene.yaml",
          "scene: S\nobjects:\n  - name: Root\n  - name: M\n    components:\n"
          "      - {class: GameManager, levels: [good, untagged, bare, silent], gamePlay: Root}\n");
    bake::BakeOptions o;
    o.assetsDir = dir.path();
    o.checkOnly = true;
    bake::BakeReport r = bake::RunBake(o);
    std::vector<std::string> messages;
    for (const auto& e : r.errors) messages.push_back(e.message);
    // Fatal, because the lines below index messages. Exactly three also means that no faulty
    // template is reported twice.
    ASSERT_EQ(messages.size(), 3u) << ::testing::PrintToString(messages);
    EXPECT_NE(messages[0].find("levels[1]: template \"untagged\" needs tag: LevelInfo"), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[1].find("levels[2]: template \"bare\" needs a LevelProperties component"), std::string::npos)
        << messages[1];
    EXPECT_NE(messages[2].find("levels[3]: template \"silent\": LevelProperties.continueEvent lists no listener"),
              std::string::npos)
        << messages[2];
}

}  // namespace
}  // namespace game
