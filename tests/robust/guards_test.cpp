// Failures that once escaped every guard: a reset naming no scene (after it
// had wiped the save), a relaunch that could not open the store, a store
// that could not be written, a level template that did not build.
#include <gtest/gtest.h>

#include <cstring>

#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "platform/Engine.h"
#include "robust_util.h"
#include "support/InProcessGame.h"

namespace robust_test {
namespace {

using testing_support::CountLog;
using testing_support::GameDriver;
using testing_support::PrefInt;

// The reset has to find out that its scene cannot be loaded before it deletes the save. Both ways
// to get there are tried: a name the game lacks and no name at all.
TEST(Guards, AResetThatCannotLoadItsSceneDeletesNothingAndTheGamePlaysOn) {
    TempDir d;
    GameDriver g(d.path());
    g.Wait(0.5);
    ASSERT_TRUE(Ok(g.Send("call ScoreController.GetGolds 120")));
    for (const char* line : {"call MenuController.ResetGameData nonexist", "call MenuController.ResetGameData"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(Ok(g.Send(line)));
        EXPECT_TRUE(Ok(g.Wait(0.1))) << "the end of the frame has nothing left to fail on";
        platform::Value dump = g.Dump();
        EXPECT_EQ(PrefInt(dump, "goldEarned"), 120) << "nothing was deleted";
        EXPECT_EQ(dump.Find("scene")->AsString(), "Game");
    }
    // The real thing still resets.
    EXPECT_TRUE(Ok(g.Send("call MenuController.ResetGameData Game")));
    g.Wait(0.1);
    // -1 is the value to give when the key is absent, which tells a deleted entry from a stored 0.
    EXPECT_EQ(PrefInt(g.Dump(), "goldEarned", -1), -1);
    EXPECT_EQ(g.Close(), 0);
}

// Puts a folder where the database file was, so the relaunch cannot open its store, then puts the
// file back and relaunches in the same process.
TEST(Guards, AFailedRelaunchLeavesNoHalfWorldAndALaterOneRecovers) {
    TempDir d;
    GameDriver g(d.path());
    g.Wait(0.2);
    ASSERT_TRUE(Ok(g.Send("call ScoreController.GetGolds 7")));
    const std::string db = d.path() + "/prefs.db";
    fs::rename(db, db + ".kept");
    fs::create_directory(db);  // the store replaced by a folder mid-run
    platform::Value a = g.Send("relaunch");
    EXPECT_FALSE(Ok(a));
    EXPECT_EQ(ErrorOf(a).rfind("relaunch failed: ", 0), 0u) << ErrorOf(a);
    // With no world to act on, each kind of command must answer with an error and leave the driver
    // running for the later relaunch.
    for (const char* line : {"wait 0.1", "dump", "tap PlayButton", "focus off", "call ScoreController.GetGolds 1"}) {
        platform::Value b = g.Send(line);
        EXPECT_FALSE(Ok(b)) << line;
        EXPECT_NE(ErrorOf(b).find("the game is not running"), std::string::npos) << line << ": " << ErrorOf(b);
    }
    // The folder has to go first, as a file cannot be renamed onto a folder.
    fs::remove(db);
    fs::rename(db + ".kept", db);
    EXPECT_TRUE(Ok(g.Send("relaunch")));
    g.Wait(0.1);
    // 7 and not 8: the gold earned before the failure was in the file set aside, and the GetGolds
    // 1 sent in between was refused.
    EXPECT_EQ(PrefInt(g.Dump(), "goldEarned"), 7);
    EXPECT_EQ(g.Close(), 0);
}

TEST(Guards, AStoreThatCannotBeWrittenPlaysFromMemoryWithOneWarning) {
    TempDir d;
    {
        // Its own block, so this game has closed and its 30 gold is in the file before the store
        // is blocked.
        GameDriver first(d.path());
        first.Wait(0.2);
        first.Send("call ScoreController.GetGolds 30");
        ASSERT_EQ(first.Close(), 0);
    }
    fs::create_directory(d.path() + "/prefs.db-shm");  // SQLite cannot make its shared memory
    {
        GameDriver g(d.path());
        g.Wait(0.2);
        platform::Value dump = g.Dump();
        EXPECT_EQ(CountLog(dump, "cannot be written"), 1);
        EXPECT_EQ(CountLog(dump, "playing on from memory"), 1);
        EXPECT_EQ(PrefInt(dump, "goldEarned"), 30) << "what was saved is there";
        // Added to the 30 that was read from the file, so the check below expects 35 though
        // nothing can be saved.
        EXPECT_TRUE(Ok(g.Send("call ScoreController.GetGolds 5")));
        EXPECT_TRUE(Ok(g.Send("focus off")));
        EXPECT_TRUE(Ok(g.Send("focus on")));
        EXPECT_EQ(PrefInt(g.Dump(), "goldEarned"), 35) << "and play goes on";
        EXPECT_TRUE(Ok(g.Send("relaunch")));
        g.Wait(0.1);
        EXPECT_EQ(CountLog(g.Dump(), "playing on from memory"), 1) << "said again by the new run";
        EXPECT_EQ(g.Close(), 0) << "quitting syncs nothing and fails on nothing";
    }
    // The block above has ended, so the game that played from memory is gone before the store is
    // freed and opened again.
    fs::remove(d.path() + "/prefs.db-shm");
    GameDriver after(d.path());
    after.Wait(0.1);
    // 30 and not 35: the 5 gold from the blocked session went with it.
    EXPECT_EQ(PrefInt(after.Dump(), "goldEarned"), 30) << "the memory session wrote nothing";
}

TEST(Guards, ALevelWhoseTemplateFailsToBuildIsLogged) {
    testing_support::InProcessGame g;
    g.Run(0.2);
    platform::Template broken;
    broken.name = "Level_003";
    // The length is given outright: one control byte and the seven letters of "garbage" make 8.
    // Being static, the bytes outlive `broken`, whatever `encoded` keeps of them.
    static const std::string garbage("\x07garbage", 8);
    broken.encoded = garbage;
    auto& gm = *game::GameManager::Instance();
    // Fatal, since levels[2] is read and swapped below.
    ASSERT_GE(gm.levels.size(), 3u);
    const platform::Template* real = gm.levels[2];
    gm.levels[2] = &broken;
    // Clears what the launch logged, so the count further down holds only what this one call says.
    platform::Log::ClearHistory();
    platform::ObjectRef before = game::LevelController::Instance()->currentLevel;
    platform::ObjectRef after = game::LevelController::Instance()->CreateLevel(2);
    // Put back before any check can return early: `broken` is a local and dies before the game
    // does, which would leave the list pointing at nothing.
    gm.levels[2] = real;
    EXPECT_EQ(after.get(), before.get()) << "the previous instance stays in charge";
    std::vector<std::string> errors;
    for (const platform::LogLine& l : platform::Log::History())
        if (l.level == platform::LogLevel::Error) errors.push_back(l.text);
    ASSERT_EQ(errors.size(), 1u);
    // The message counts levels from 1, so index 2 is "level 3".
    EXPECT_EQ(errors[0].rfind("level 3 could not be created: ", 0), 0u) << errors[0];
    // An index with no template still changes nothing and says nothing.
    platform::Log::ClearHistory();
    game::LevelController::Instance()->CreateLevel(-1);
    EXPECT_TRUE(platform::Log::History().empty());
}

// Uses a bare World with its own scene callbacks, so the failed load can be followed without the
// game's content.
TEST(Guards, ASceneThatFailsToBuildAtTheEndOfTheFrameIsLoggedOnceAndThePreviousOneRebuilt) {
    platform::Log::SetEcho(false);
    platform::World w;
    int builds = 0;
    w.sceneExists = [](const std::string& n) { return n == "Main" || n == "Broken"; };
    w.sceneBuilder = [&](platform::World& world, const std::string& n) {
        ++builds;
        // The root is made before the throw, so the failed build leaves an object behind that has
        // to be cleared away.
        world.CreateObject(n + "Root");
        if (n == "Broken") throw platform::EngineError("half-built");
    };
    w.LoadSceneNow("Main");
    EXPECT_THROW(w.LoadScene("Missing"), platform::EngineError) << "refused at the call, before anything";
    platform::Log::ClearHistory();
    // Only asks for the scene; the building happens at the end of the Step below, so the failure
    // is logged there and not thrown here.
    w.LoadScene("Broken");
    w.Step(1.0f / 60);
    EXPECT_EQ(platform::Log::History().size(), 1u);
    EXPECT_NE(platform::Log::History().back().text.find("loading scene \"Broken\": half-built"), std::string::npos);
    EXPECT_EQ(w.sceneName(), "Main");
    EXPECT_NE(w.FindPath("MainRoot"), nullptr);
    EXPECT_EQ(w.FindPath("BrokenRoot"), nullptr) << "nothing of the failed build is left";
    // "Main", then "Broken", which throws, then "Main" once more to restore the scene.
    EXPECT_EQ(builds, 3);
}

}  // namespace
}  // namespace robust_test

namespace robust_test {
namespace {

TEST(PackIntegrity, OneFlippedByteInALevelTemplateIsRefusedAtLaunchNamingThePack) {
    TempDir d;
    const std::string pack = d.path() + "/game.pack";
    // The damage is done to a copy, so the pack in the build folder stays whole for other tests.
    fs::copy_file(std::string(PRED_BINARY_DIR) + "/pack/game.pack", pack);
    std::string bytes;
    {
        std::ifstream in(pack, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    // Inside the template blobs, which follow the header.
    uint32_t headerLen = 0;
    // The header's length is a 32-bit number at byte 12. memcpy reads it without needing the bytes
    // to be aligned.
    std::memcpy(&headerLen, bytes.data() + 12, 4);
    // The header starts at byte 16 and the templates follow it, so with a header of 2000 bytes
    // this is byte 2116, 100 into the templates.
    const size_t at = 16 + headerLen + 100;
    ASSERT_LT(at, bytes.size());
    // XOR with 0x10 flips a single bit, so the byte is sure to change (0x41 becomes 0x51) while
    // the file keeps its length.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    std::ofstream(pack, std::ios::binary | std::ios::trunc) << bytes;
    GameRun r = RunGame(d.path() + "/data", "wait 0.1\n", "--pack " + pack);
    EXPECT_EQ(r.exitCode, 1);
    // No answer at all, not even to the first wait: the pack is refused before the script begins.
    EXPECT_TRUE(r.lines.empty());
    EXPECT_NE(r.err.find(pack + " is damaged (its checksum does not match its contents)"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace robust_test
