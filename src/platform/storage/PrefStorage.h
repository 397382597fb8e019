#pragma once
// The engine's preference store: one SQLite file of (key, value) byte
// strings. Every Set is its own committed transaction, so a write that has
// returned survives the process being killed at any moment; Sync() also makes
// it survive losing power (the app calls it on going to the background and on
// quit).
//
// Writes never fsync on the calling thread: SQLite's automatic checkpoint is
// off on this connection, and a background thread with its own connection
// folds the write-ahead log back into the database when it grows.
//
// A file that is not a readable database (also an empty or cut-short one:
// new stores are made whole under a temporary name) is moved aside (kept for
// a bug report) and a fresh store starts, with one warning line. A store
// that can be read but not written is copied into memory: play goes on,
// nothing is saved, one warning says so.
//
// All members are safe to call from several threads; calls are serialised.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Another process of the game holds the data folder's lock.
struct StoreInUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PrefStorage {
public:
    // How commits reach the file. Wal: a write-ahead log folded back by the
    // background thread and Sync() (the desktop). Rollback: each commit
    // writes the database file itself, fully synced, behind a rollback
    // journal; no thread and no shared memory, which the browser's file
    // system and a page without threads lack. Sync() then has nothing to do.
    enum class Journal { Wal, Rollback };
#if defined(__EMSCRIPTEN__)
    static constexpr Journal kPlatformJournal = Journal::Rollback;
#else
    static constexpr Journal kPlatformJournal = Journal::Wal;
#endif

    // Opens or creates the database at dbPath (its directory must exist).
    // Throws std::runtime_error, naming the path, when the file cannot be
    // opened at all (missing directory, no permission, I/O error).
    explicit PrefStorage(const std::string& dbPath, Journal journal = kPlatformJournal);
    ~PrefStorage();

    PrefStorage(const PrefStorage&) = delete;
    PrefStorage& operator=(const PrefStorage&) = delete;

    bool Has(std::string_view key);
    std::optional<std::string> Get(std::string_view key);    // raw bytes
    void Set(std::string_view key, std::string_view value);  // committed before return
    void Erase(std::string_view key);
    void DeleteAll();
    // Every entry, ordered by key bytes.
    std::vector<std::pair<std::string, std::string>> All();

    // Folds the whole log into the database file and fsyncs it: everything
    // written so far survives power loss. Blocks for a few milliseconds.
    void Sync();

    const std::string& path() const { return path_; }
    Journal journal() const { return journal_; }
    // True when the file could not be written and the store lives in memory.
    bool inMemory() const { return inMemory_; }
    // Whether an SQLite result code, on this path, means the disk is full.
    static bool DiskFull(const std::string& path, int rc);

    // Bumped by every write through this object: lets a cache layered on top
    // notice writes that went around it.
    std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
    // Unique per opened store in this process (addresses get reused after a
    // relaunch; these do not).
    std::uint64_t instanceId() const { return instanceId_; }
    // Checkpoints the background thread has completed (for tests and stats).
    std::uint64_t backgroundCheckpoints() const { return bgCheckpoints_.load(std::memory_order_acquire); }
    // How often the log hit kLogCapPages and writes were held off briefly.
    std::uint64_t heldCheckpoints() const { return heldCheckpoints_.load(std::memory_order_acquire); }
    // Pages in the write-ahead log after the latest commit (0 after Sync).
    int logPages() const { return walPages_.load(std::memory_order_relaxed); }

    // The log size, in pages, at which the background thread checkpoints.
    static constexpr int kCheckpointPages = 256;
    // A background checkpoint runs beside the writes, and the log can only
    // start over once one has caught up with every frame. Under a stream of
    // writes with no pause it never would, so past this size the thread
    // copies the last few frames with writes held off (one short wait, once
    // per this many pages written without a pause).
    static constexpr int kLogCapPages = 4096;
    static constexpr const char* kDefaultFileName = "prefs.db";

    // Process-wide store used by SecurePrefs and the engine.
    // Opens dataDir/prefs.db, creating dataDir if needed; replaces an already
    // open default store. Takes the folder's lock (prefs.db.lock) first and
    // throws StoreInUse while another process holds it.
    static void OpenDefault(const std::string& dataDir, Journal journal = kPlatformJournal);
    static PrefStorage& Default();  // throws std::runtime_error if none is open
    static bool HasDefault();
    static void CloseDefault();

private:
    enum class OpenResult { Ok, Corrupt };

    OpenResult TryOpen(std::string* reason);
    // The steps of TryOpen, in order.
    OpenResult OpenConnection(std::string* reason);
    OpenResult CheckIntegrity(std::string* reason);
    OpenResult CheckLayout(std::string* reason);
    OpenResult ConfigureJournal(std::string* reason);
    OpenResult FallBackIfReadOnly(std::string* reason);
    OpenResult PrepareStatements(std::string* reason);
    static OpenResult Damaged(std::string* reason, std::string why);
    void CreateFresh();
    bool Exec(const char* sql, const char* what, std::string* reason);
    void CloseConnection();
    void MoveAside(const std::string& reason);
    void StartCheckpointer();
    void StopCheckpointer();
    void CheckpointerLoop(sqlite3* db);
    static int OnWalCommit(void* self, sqlite3* db, const char* dbName, int pages);
    [[noreturn]] void Fail(const char* what, int rc) const;
    void Step(sqlite3_stmt* stmt, const char* what);

    std::string path_;
    Journal journal_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* hasStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    sqlite3_stmt* eraseStmt_ = nullptr;
    sqlite3_stmt* clearStmt_ = nullptr;
    sqlite3_stmt* allStmt_ = nullptr;
    std::mutex mutex_;  // guards db_ and the statements
    bool inMemory_ = false;

    std::atomic<std::uint64_t> generation_{0};
    std::uint64_t instanceId_ = 0;

    // Background checkpointer. ckptMutex_ is held for the length of any
    // checkpoint so Sync() and the thread never race for SQLite's checkpoint
    // lock (the loser would get SQLITE_BUSY instead of waiting).
    std::thread ckptThread_;
    std::mutex ckptMutex_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool ckptWanted_ = false;
    bool ckptStop_ = false;
    std::atomic<std::uint64_t> bgCheckpoints_{0};
    std::atomic<std::uint64_t> heldCheckpoints_{0};
    std::atomic<int> bgError_{0};   // last failure, reported by the next Sync()
    std::atomic<int> walPages_{0};  // log size after the latest commit
};

}  // namespace platform
