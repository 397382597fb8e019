// The store's two journals: the write-ahead log (desktop) and the rollback
// journal (the browser, whose file system has no shared memory and whose
// page has no threads). A rollback store must keep every commit complete in
// the database file alone, and each kind must open the other's files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/PrefStorage.h"
#include "storage_test_util.h"

using platform::PrefStorage;
using namespace storage_test;

namespace {

using Journal = PrefStorage::Journal;

const char* Name(Journal j) { return j == Journal::Wal ? "wal" : "rollback"; }

// What the file itself says its journal mode is, through a connection of its own.
std::string FileJournalMode(const std::string& dbPath) {
    sqlite3* db = nullptr;
    std::string mode;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return mode;
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::ClearHistory();
    }
    std::string db() const { return dir.file("prefs.db"); }
    Scratch dir;
};

TEST_F(JournalTest, RollbackCommitsAreCompleteInTheDatabaseFileAlone) {
    PrefStorage store(db(), Journal::Rollback);
    EXPECT_EQ(store.journal(), Journal::Rollback);
    for (int i = 0; i < 300; ++i) store.Set(Numbered("k", i), std::string(100, 'v'));
    store.Erase("k7");

    // No log or journal is left beside the file, and a copy taken now (as a
    // copy to IndexedDB is, between frames) holds every commit.
    EXPECT_FALSE(fs::exists(db() + "-wal"));
    EXPECT_FALSE(fs::exists(db() + "-journal"));
    Scratch copy;
    fs::copy_file(db(), copy.file("prefs.db"));
    EXPECT_EQ(CountRows(copy.file("prefs.db")), 299);
    EXPECT_EQ(IntegrityCheck(copy.file("prefs.db")), "ok");

    // No background thread, and Sync has nothing left to do.
    store.Sync();
    EXPECT_EQ(store.backgroundCheckpoints(), 0u);
    EXPECT_EQ(store.logPages(), 0);
    EXPECT_EQ(store.Get("k299"), std::string(100, 'v'));
    EXPECT_TRUE(WarningsSince(0).empty());
}

// A store written in one mode and opened in the other keeps everything and
// is switched over, including a WAL store whose last writes are still only
// in its log (a copy taken without closing, as after a crash).
TEST_F(JournalTest, EachJournalOpensTheOthersFiles) {
    struct Case {
        Journal writer, reader;
        bool closeFirst;
    };
    const std::vector<Case> cases = {
        {Journal::Wal, Journal::Rollback, true},
        {Journal::Rollback, Journal::Wal, true},
        {Journal::Wal, Journal::Rollback, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.writer)) + " -> " + Name(c.reader) + (c.closeFirst ? "" : ", unclosed"));
        Scratch here;
        const std::string path = here.file("prefs.db");
        const std::string moved = here.file("moved.db");
        {
            PrefStorage w(path, c.writer);
            for (int i = 0; i < 50; ++i) w.Set(Numbered("k", i), Numbered("v", i));
            if (!c.closeFirst) {
                ASSERT_GT(w.logPages(), 0) << "the writes should still be in the log";
                for (const char* suffix : {"", "-wal"})
                    if (fs::exists(path + suffix)) fs::copy_file(path + suffix, moved + suffix);
            }
        }
        const std::string open = c.closeFirst ? path : moved;
        {
            PrefStorage r(open, c.reader);
            EXPECT_EQ(r.All().size(), 50u);
            EXPECT_EQ(r.Get("k49"), "v49");
            r.Set("after", "switch");
        }
        EXPECT_EQ(FileJournalMode(open), Name(c.reader) == std::string("wal") ? "wal" : "delete");
        EXPECT_EQ(CountRows(open), 51);
        EXPECT_EQ(IntegrityCheck(open), "ok");
    }
    EXPECT_TRUE(WarningsSince(0).empty());
}

TEST_F(JournalTest, RollbackStoreMovesAnUnreadableFileAsideLikeTheLog) {
    WriteFile(db(), std::string(4096, 'x'));
    PrefStorage store(db(), Journal::Rollback);
    store.Set("fresh", "start");
    EXPECT_EQ(store.Get("fresh"), "start");
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.db.corrupt-").size(), 1u);
    EXPECT_EQ(WarningsSince(0).size(), 1u);
}

TEST_F(JournalTest, TheDefaultStoreTakesTheJournalItIsGiven) {
    EXPECT_EQ(PrefStorage::kPlatformJournal, Journal::Wal) << "the desktop keeps the write-ahead log";
    PrefStorage::OpenDefault(dir.path());
    EXPECT_EQ(PrefStorage::Default().journal(), Journal::Wal);
    PrefStorage::OpenDefault(dir.path(), Journal::Rollback);
    EXPECT_EQ(PrefStorage::Default().journal(), Journal::Rollback);
    PrefStorage::Default().Set("k", "v");
    PrefStorage::CloseDefault();
    EXPECT_EQ(FileJournalMode(db()), "delete");
}

}  // namespace
