// The save has one owner: a second copy of the game on the same data folder
// is refused, a store file cut to nothing is treated as damaged, and a full
// disk is named as one.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/storage/PrefStorage.h"
#include "robust_util.h"

namespace robust_test {
namespace {

using testing_support::GameDriver;
using testing_support::PrefInt;

// The first game keeps the folder open while RunGame starts another process on it. The writes come
// after that refusal, so they also show that the owner's store still works once a second copy has
// been turned away.
TEST(StoreOwner, ASecondCopyOnTheSameFolderIsRefusedAndNoWriteIsLost) {
    TempDir d;
    GameDriver first(d.path());
    first.Wait(0.2);
    // The 1000 is a marker: if this call got through, the total checked below would be 4000
    // instead of 3000.
    GameRun second = RunGame(d.path(), "wait 0.1\ncall ScoreController.GetGolds 1000\n");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.lines.empty()) << "it never started";
    EXPECT_NE(second.err.find("another copy of the game is already running on " + d.path()), std::string::npos)
        << second.err;
    constexpr int kWrites = 3000;
    for (int i = 0; i < kWrites; ++i) ASSERT_TRUE(Ok(first.Send("call ScoreController.GetGolds 1")));
    EXPECT_EQ(PrefInt(first.Dump(), "goldEarned"), kWrites);
    // The first game must have exited before the third run starts, or that run would be refused as
    // well.
    ASSERT_EQ(first.Close(), 0);
    // Once the first has quit, the folder is free again.
    GameRun third = RunGame(d.path(), "wait 0.1\ndump\n");
    ASSERT_EQ(third.exitCode, 0) << third.err;
    // The script ends with dump, so the reply to parse is the last line printed.
    EXPECT_EQ(PrefInt(Parse(third.lines.back()), "goldEarned"), kWrites);
}

TEST(StoreOwner, AStoreFileOfNoneOrOneByteIsMovedAsideWithOneWarning) {
    platform::Log::SetEcho(false);
    // SQLite opens a zero-length file as a new, empty database without any error, so the empty
    // case needs telling apart from a first launch.
    for (const std::string& bytes : {std::string(), std::string("x")}) {
        SCOPED_TRACE(bytes.size());
        TempDir d;
        const std::string path = d.path() + "/prefs.db";
        std::ofstream(path, std::ios::binary) << bytes;
        platform::Log::ClearHistory();
        {
            // The block closes this store before the same path is opened again below.
            platform::PrefStorage store(path);
            store.Set("k", "v");
            EXPECT_EQ(store.Get("k"), "v");
        }
        // Fatal on a mismatch, because the next check indexes the first entry.
        ASSERT_EQ(platform::Log::History().size(), 1u);
        EXPECT_NE(platform::Log::History()[0].text.find("is not a readable database (no prefs table"),
                  std::string::npos)
            << platform::Log::History()[0].text;
        int aside = 0;
        for (const auto& e : fs::directory_iterator(d.path()))
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++aside;
        EXPECT_EQ(aside, 1);
        // Drops the expected warning, so the history checked at the end belongs to the second open
        // alone.
        platform::Log::ClearHistory();
        platform::PrefStorage again(path);
        EXPECT_EQ(again.Get("k"), "v");
        EXPECT_TRUE(platform::Log::History().empty()) << "a store made by the game is healthy";
    }
}

TEST(StoreOwner, AFullDiskAtLaunchIsNamedAsAFullDisk) {
    TempDir disk;
    if (std::system(("mount -t tmpfs -o size=256k tmpfs '" + disk.path() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small disk here (needs root)";
    const std::string fresh = disk.path() + "/fresh", earlier = disk.path() + "/earlier";
    // Makes a real store while there is still room; its result is checked only after the unmount.
    GameRun made = RunGame(earlier, "wait 0.1\ncall ScoreController.GetGolds 3\n");
    fs::create_directories(fresh);
    // Without a count, dd writes until the disk has no space left, so its failing exit status is
    // expected and ignored.
    std::system(("dd if=/dev/zero of='" + disk.path() + "/fill' bs=4k 2>/dev/null").c_str());
    GameRun a = RunGame(fresh, "wait 0.1\n");
    GameRun b = RunGame(earlier, "wait 0.1\n");
    // Must be read before the unmount, which takes the tmpfs contents with it.
    const bool keptEarlier = fs::exists(earlier + "/prefs.db");
    // Unmounting comes before the assertions because a failed ASSERT returns from the test at once
    // and would leave the disk mounted.
    std::system(("umount '" + disk.path() + "'").c_str());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    for (const GameRun* r : {&a, &b}) {
        EXPECT_EQ(r->exitCode, 1);
        EXPECT_NE(r->err.find(" is full"), std::string::npos) << r->err;
        EXPECT_EQ(r->err.find("integrity check"), std::string::npos) << r->err;
    }
    EXPECT_TRUE(keptEarlier) << "the saved progress is never moved aside for a full disk";
}

TEST(StoreOwner, ADiskThatFillsUpMidRunLosesNoAcknowledgedWriteAndCrashesNothing) {
    TempDir disk;
    if (std::system(("mount -t tmpfs -o size=512k tmpfs '" + disk.path() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small disk here (needs root)";
    const std::string data = disk.path() + "/data";
    int acknowledged = 0, refused = 0;
    int status = -1;
    {
        GameDriver g(data);
        g.Wait(0.2);
        for (int i = 0; i < 50; ++i) acknowledged += Ok(g.Send("call ScoreController.GetGolds 1"));
        std::system(("dd if=/dev/zero of='" + disk.path() + "/fill' bs=4k 2>/dev/null").c_str());
        // A full disk may still accept some writes, so each reply is counted by its answer and no
        // particular split is required.
        for (int i = 0; i < 400; ++i) {
            const platform::Value a = g.Send("call ScoreController.GetGolds 1");
            Ok(a) ? ++acknowledged : ++refused;
        }
        for (const char* line : {"focus off", "focus on", "wait 0.5", "dump"}) EXPECT_NO_THROW(g.Send(line)) << line;
        // Space is freed before the relaunch, so the store can be opened and written normally
        // again.
        fs::remove(disk.path() + "/fill");
        g.Send("relaunch");
        g.Wait(0.1);
        // If 20 of the 400 later calls were acknowledged, the total must be 70: less means a lost
        // write, more means a refused one was kept.
        EXPECT_EQ(PrefInt(g.Dump(), "goldEarned"), acknowledged) << "every acknowledged write, and only those";
        status = g.Close();
    }
    std::system(("umount '" + disk.path() + "'").c_str());
    EXPECT_EQ(status, 0);
    EXPECT_GE(acknowledged, 50);
    std::printf("full disk mid-run: %d writes acknowledged, %d refused\n", acknowledged, refused);
}

}  // namespace
}  // namespace robust_test
