// Level 1's glass, in process: anything entering it before the first throw
// of the run leaves it whole; after the throw every entry cracks it again.
#include <gtest/gtest.h>

#include "app/App.h"
#include "game/GameClasses.h"
#include "levels/UICanvas.h"
#include "platform/Engine.h"
#include "support/GameDriver.h"

namespace {
using namespace platform;

// Members are destroyed in reverse order, so the app goes before the scratch directory that holds
// its data.
struct GlassRun : ::testing::Test {
    testing_support::Scratch dir;
    std::unique_ptr<app::App> app;

    void SetUp() override {
        game::RegisterAllClasses();
        Log::SetEcho(false);
        app::Options o;
        o.dataDir = dir.path();
        o.packPath = std::string(PRED_BINARY_DIR) + "/pack/game.pack";
        app = std::make_unique<app::App>(o);
        app->Launch();
    }
    // Adding 0.5 rounds to the nearest whole step: 0.1 s gives 6 steps and 2.7 s gives 162, even
    // if the product lands just under the whole number.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) app->world().Step(1.0f / 60);
    }
    // Looks below each running level in turn, so callers leave the level's name out of the path.
    // The first match wins, and no match gives null.
    GameObject* Find(const std::string& path) {
        GameObject* level = app->world().FindPath("GamePlay");
        for (GameObject* c : level->children())
            if (GameObject* o = c->FindPath(path)) return o;
        return nullptr;
    }
    // Counts sound objects still present in the world, so it must be read soon after the crack.
    int CrackSounds() {
        int n = 0;
        for (GameObject* o : app->world().FindWithTag("TempAudios"))
            if (auto* s = o->GetComponent<AudioSource>(); s && s->clip && s->clip->name == "level001_glass_crack") ++n;
        return n;
    }
    // A stone dropped onto the glass and taken away again.
    GameObject* stone = nullptr;
    void Poke() {
        GameObject* glass = Find("Outside/glass");
        ASSERT_NE(glass, nullptr);
        if (!stone) {
            stone = app->world().CreateObject("Stone", glass->parent());
            stone->AddComponent<CircleCollider>().radius = 20;
        }
        // The stone is moved away and stepped there first, so that its return is a new entry. Left
        // on the glass by an earlier poke, it would never enter again.
        stone->transform.position = {2000, 2000};
        Run(0.1);
        stone->transform.position = glass->transform.position;
        Run(0.1);
    }
};

TEST_F(GlassRun, NothingCracksItBeforeTheFirstThrow) {
    Run(1);
    Poke();
    EXPECT_FALSE(Find("Outside/glass/Cracked")->activeSelf());
    EXPECT_EQ(CrackSounds(), 0);
    EXPECT_FALSE(game::UICanvas::Instance()->ballSent);
}

TEST_F(GlassRun, AfterTheThrowEveryEntryCracksItAndSoundsAgain) {
    Run(2.7);
    GameObject* a = app->world().FindPath("Canvas/Level1_ButtonA");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(TapAt(app->world(), LayoutOf(*a).Final().Center()), nullptr);
    EXPECT_TRUE(game::UICanvas::Instance()->ballSent);
    Run(1.3);
    EXPECT_TRUE(Find("Outside/glass/Cracked")->activeSelf());
    // The Cracked object is already active by now, so only the sound count can tell a second entry
    // from the first.
    EXPECT_EQ(CrackSounds(), 1);
    Poke();
    EXPECT_EQ(CrackSounds(), 2) << "the entering collider is not examined";
}

}  // namespace
