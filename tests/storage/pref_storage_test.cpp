#include "platform/storage/PrefStorage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "storage_test_util.h"

using platform::PrefStorage;
using namespace storage_test;

namespace {

class PrefStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::ClearHistory();
    }
    std::string db() const { return dir.file("prefs.db"); }

    Scratch dir;
};

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}

std::string Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Keys and values are raw bytes: NULs, high bytes and empty strings must come
// back exactly (an empty blob bound carelessly turns into SQL NULL).
TEST_F(PrefStorageTest, KeysAndValuesRoundTripAsRawBytes) {
    struct Case {
        const char* name;
        std::string key;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"text", "player.name", "Ada"},
        {"empty value", "empty", ""},
        {"empty key", "", "under the empty key"},
        {"embedded NULs", Bytes({'a', 0, 'b'}), Bytes({0, 0, 1, 0})},
        {"high bytes", Bytes({0xff, 0xfe, 0x80}), Bytes({0xa1, 0x00, 0xff})},
        {"large value", "big", Noise(1 << 20, 7)},
    };
    PrefStorage store(db());
    for (const Case& c : cases) store.Set(c.key, c.value);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(store.Has(c.key));
        std::optional<std::string> got = store.Get(c.key);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.value);
    }
    EXPECT_FALSE(store.Has("missing"));
    EXPECT_FALSE(store.Get("missing").has_value());
    // The stored key is the whole byte string, not a C-string prefix of it.
    EXPECT_FALSE(store.Has("a"));
}

TEST_F(PrefStorageTest, OverwriteEraseAllAndDeleteAll) {
    PrefStorage store(db());
    store.Set("b", "1");
    store.Set("a", "2");
    store.Set("b", "3");
    store.Set("c", "4");
    store.Erase("c");
    store.Erase("never there");

    const std::vector<std::pair<std::string, std::string>> want = {{"a", "2"}, {"b", "3"}};
    EXPECT_EQ(store.All(), want);

    store.DeleteAll();
    EXPECT_TRUE(store.All().empty());
    EXPECT_FALSE(store.Has("a"));
    store.Set("a", "again");
    EXPECT_EQ(store.Get("a"), "again");
}

TEST_F(PrefStorageTest, WritesSurviveReopening) {
    {
        PrefStorage store(db());
        store.Set("coins", "120");
        store.Set("gone", "x");
        store.Erase("gone");
    }
    {
        PrefStorage store(db());
        EXPECT_EQ(store.Get("coins"), "120");
        EXPECT_FALSE(store.Has("gone"));
        store.DeleteAll();
    }
    PrefStorage store(db());
    EXPECT_TRUE(store.All().empty());
    EXPECT_TRUE(WarningsSince(0).empty());
}

// Sync is the power-loss guarantee: afterwards the database file alone, with
// no log beside it, must hold every write.
TEST_F(PrefStorageTest, SyncLeavesEverythingInTheDatabaseFile) {
    PrefStorage store(db());
    for (int i = 0; i < 300; ++i) store.Set(Numbered("k", i), std::string(100, 'v'));
    store.Sync();

    EXPECT_EQ(fs::file_size(db() + "-wal"), 0u) << "the log should be cut to nothing";
    Scratch copy;
    fs::copy_file(db(), copy.file("prefs.db"));
    EXPECT_EQ(CountRows(copy.file("prefs.db")), 300);

    // The store keeps working after the log was cut.
    store.Set("after", "sync");
    EXPECT_EQ(store.Get("after"), "sync");
}

TEST_F(PrefStorageTest, FilesAreOwnerOnly) {
    const mode_t old = ::umask(022);
    {
        PrefStorage store(db());
        store.Set("k", "v");
        EXPECT_EQ(Mode(db()), 0600u);
        EXPECT_EQ(Mode(db() + "-wal"), 0600u);
        EXPECT_EQ(Mode(db() + "-shm"), 0600u);
    }
    // A file left with wider permissions (copied in by hand) is tightened.
    ::chmod(db().c_str(), 0644);
    {
        PrefStorage store(db());
        EXPECT_EQ(Mode(db()), 0600u);
        EXPECT_EQ(store.Get("k"), "v");
    }
    ::umask(old);
}

// ---- damaged files ---------------------------------------------------------

// A real store's bytes, for the cases that damage one.
std::string RealDatabaseBytes(const Scratch& dir) {
    const std::string path = dir.file("source.db");
    {
        PrefStorage store(path);
        for (int i = 0; i < 400; ++i) store.Set(Numbered("key", i), Noise(200, i));
    }  // closing folds the log in and removes it
    return ReadFile(path);
}

std::string OtherAppsDatabase(const Scratch& dir) {
    const std::string path = dir.file("other.db");
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    sqlite3_exec(raw,
                 "CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT);"
                 "INSERT INTO prefs(name) VALUES('not ours');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return ReadFile(path);
}

TEST_F(PrefStorageTest, UnreadableDatabasesAreMovedAsideAndAFreshStoreStarts) {
    Scratch src;
    const std::string real = RealDatabaseBytes(src);
    ASSERT_GT(real.size(), 16384u);

    struct Case {
        const char* name;
        std::string bytes;
        std::string walBytes;  // empty: no -wal file
    };
    const std::vector<Case> cases = {
        {"garbage", Noise(8192, 1), ""},
        {"truncated to half", real.substr(0, real.size() / 2), ""},
        {"cut inside the header", real.substr(0, 60), ""},
        {"valid header, garbage pages", real.substr(0, 100) + Noise(16284, 2), ""},
        {"garbage with a log beside it", Noise(4096, 3), Noise(5000, 4)},
        {"another program's database", OtherAppsDatabase(src), ""},
    };
    const std::regex movedName(R"(prefs\.db\.corrupt-\d{8}-\d{6})");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch d;
        const std::string path = d.file("prefs.db");
        WriteFile(path, c.bytes);
        if (!c.walBytes.empty()) WriteFile(path + "-wal", c.walBytes);
        const size_t logStart = platform::Log::History().size();

        {
            PrefStorage store(path);
            EXPECT_TRUE(store.All().empty());
            store.Set("fresh", "start");
            EXPECT_EQ(store.Get("fresh"), "start");
        }

        const std::vector<std::string> warnings = WarningsSince(logStart);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("moved it aside"), std::string::npos) << warnings[0];

        // Sorted: the database, then its -shm (SQLite may have made one while
        // looking) and -wal under the same stamp.
        const std::vector<std::string> moved = FilesStartingWith(d.path(), "prefs.db.corrupt-");
        ASSERT_FALSE(moved.empty());
        EXPECT_TRUE(std::regex_match(moved[0], movedName)) << moved[0];
        // (Compared as a bool: a failure would otherwise print megabytes.)
        EXPECT_TRUE(ReadFile(d.file(moved[0])) == c.bytes) << "the damaged file is kept as it was";
        for (size_t i = 1; i < moved.size(); ++i) {
            EXPECT_TRUE(moved[i] == moved[0] + "-shm" || moved[i] == moved[0] + "-wal") << moved[i];
        }
        if (!c.walBytes.empty()) {
            ASSERT_EQ(moved.back(), moved[0] + "-wal");
            EXPECT_TRUE(ReadFile(d.file(moved.back())) == c.walBytes) << "the log is kept untouched too";
        }

        // The fresh store is a normal one from now on.
        const size_t reopenStart = platform::Log::History().size();
        PrefStorage again(path);
        EXPECT_EQ(again.Get("fresh"), "start");
        EXPECT_TRUE(WarningsSince(reopenStart).empty());
        EXPECT_EQ(IntegrityCheck(path), "ok");
    }
}

TEST_F(PrefStorageTest, RepeatedDamageWithinOneSecondKeepsEveryCopy) {
    for (int round = 0; round < 3; ++round) {
        WriteFile(db(), Noise(4096, 10 + round));
        PrefStorage store(db());
    }
    // Three damaged files, three distinct names, none overwritten.
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.db.corrupt-").size(), 3u);
}

TEST_F(PrefStorageTest, HealthyFilesAreNotMovedAside) {
    Scratch src;
    const std::string real = RealDatabaseBytes(src);
    struct Case {
        const char* name;
        std::string bytes;
        std::string walBytes;
        long rows;
    };
    const std::vector<Case> cases = {
        {"earlier store", real, "", 400},
        // A torn or foreign log fails its checksums and is ignored, not fatal.
        {"earlier store with a garbage log", real, Noise(9000, 5), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch d;
        const std::string path = d.file("prefs.db");
        WriteFile(path, c.bytes);
        if (!c.walBytes.empty()) WriteFile(path + "-wal", c.walBytes);
        const size_t logStart = platform::Log::History().size();
        PrefStorage store(path);
        EXPECT_EQ(static_cast<long>(store.All().size()), c.rows);
        EXPECT_TRUE(WarningsSince(logStart).empty());
        EXPECT_TRUE(FilesStartingWith(d.path(), "prefs.db.corrupt-").empty());
    }
}

// A file that cannot be opened at all is an error to report, never a reason
// to move the user's data out of the way.
TEST_F(PrefStorageTest, UnopenablePathsThrowNamingThePath) {
    const std::vector<std::string> paths = {
        dir.file("no-such-dir/prefs.db"),
        dir.path(),  // a directory
    };
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        try {
            PrefStorage store(p);
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(FilesStartingWith(dir.path(), "").empty());
    EXPECT_THROW(PrefStorage(""), std::invalid_argument);
}

// ---- background checkpoints -------------------------------------------------

// Polls for a condition that background work makes true; the limit only
// keeps a broken build from hanging.
template <typename F>
bool Eventually(F cond) {
    for (int i = 0; i < 3000; ++i) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
}

TEST_F(PrefStorageTest, BackgroundCheckpointsFoldTheLogWithoutSync) {
    PrefStorage store(db());
    const std::string value(3000, 'x');
    const int writes = 2 * PrefStorage::kCheckpointPages;
    for (int i = 0; i < writes; ++i) store.Set(Numbered("k", i), value);

    ASSERT_TRUE(Eventually([&] { return store.backgroundCheckpoints() >= 1; }));
    // The database file itself now holds a good part of what was written.
    ASSERT_TRUE(Eventually([&] { return fs::file_size(db()) >= PrefStorage::kCheckpointPages * 4096ull / 2; }))
        << fs::file_size(db());
}

// After a burst of writes the checkpointer catches up, and the next write
// starts the log over from the top instead of letting it grow for good.
TEST_F(PrefStorageTest, LogStartsOverAfterABurst) {
    PrefStorage store(db());
    const std::string value(3000, 'x');
    const int writes = 2 * PrefStorage::kLogCapPages;
    for (int i = 0; i < writes; ++i) store.Set(Numbered("k", i % 500), value);

    int n = 0;
    ASSERT_TRUE(Eventually([&] {
        store.Set("tick", std::to_string(n++));
        return store.logPages() < PrefStorage::kCheckpointPages;
    })) << store.logPages()
        << " pages in the log";
    EXPECT_GE(store.backgroundCheckpoints(), 1u);
    EXPECT_EQ(IntegrityCheck(db()), "ok");
    EXPECT_EQ(store.All().size(), 501u);

    // Sync cuts the file itself down to nothing.
    store.Sync();
    EXPECT_EQ(fs::file_size(db() + "-wal"), 0u);
    EXPECT_EQ(store.logPages(), 0);
}

TEST_F(PrefStorageTest, ConcurrentWritersAndReadersLoseNothing) {
    PrefStorage store(db());
    constexpr int kThreads = 4;
    constexpr int kPerThread = 600;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&store, t] {
            const std::string filler(2000, static_cast<char>('a' + t));
            for (int i = 0; i < kPerThread; ++i) {
                const std::string key = Numbered("t", t) + Numbered(".", i);
                store.Set(key, filler + std::to_string(i));
                if (store.Get(key) != filler + std::to_string(i)) {
                    ADD_FAILURE() << "read-back mismatch for " << key;
                    return;
                }
                if (i % 150 == 0) store.Sync();
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(store.All().size(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_EQ(IntegrityCheck(db()), "ok");
}

// Opening and closing in quick succession, with the checkpointer mid-work,
// must neither hang nor damage the file.
TEST_F(PrefStorageTest, CloseWhileCheckpointingIsClean) {
    const std::string value(3000, 'y');
    for (int round = 0; round < 15; ++round) {
        PrefStorage store(db());
        for (int i = 0; i < PrefStorage::kCheckpointPages + 20; ++i) {
            store.Set(Numbered("r", round) + Numbered(".", i), value);
        }
    }
    EXPECT_EQ(IntegrityCheck(db()), "ok");
    PrefStorage store(db());
    EXPECT_EQ(store.All().size(), 15u * (PrefStorage::kCheckpointPages + 20));
}

// ---- process-wide default ---------------------------------------------------

TEST_F(PrefStorageTest, DefaultStoreLifecycle) {
    PrefStorage::CloseDefault();
    EXPECT_FALSE(PrefStorage::HasDefault());
    try {
        PrefStorage::Default();
        ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("OpenDefault"), std::string::npos) << e.what();
    }

    const std::string dataDir = dir.file("nested/data");
    PrefStorage::OpenDefault(dataDir);  // creates the directories
    ASSERT_TRUE(PrefStorage::HasDefault());
    EXPECT_EQ(PrefStorage::Default().path(), dataDir + "/prefs.db");
    PrefStorage::Default().Set("k", "v");
    const auto firstId = PrefStorage::Default().instanceId();

    // What the driver's relaunch does.
    PrefStorage::CloseDefault();
    EXPECT_FALSE(PrefStorage::HasDefault());
    PrefStorage::OpenDefault(dataDir);
    EXPECT_EQ(PrefStorage::Default().Get("k"), "v");
    EXPECT_NE(PrefStorage::Default().instanceId(), firstId);
    PrefStorage::CloseDefault();

    // A data directory path that is a file cannot be used.
    WriteFile(dir.file("plain-file"), "x");
    EXPECT_THROW(PrefStorage::OpenDefault(dir.file("plain-file")), std::runtime_error);
    EXPECT_FALSE(PrefStorage::HasDefault());
    EXPECT_THROW(PrefStorage::OpenDefault(""), std::invalid_argument);
}

}  // namespace
