#include "platform/storage/PrefStorage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/log/Log.h"

namespace platform {
namespace {

std::atomic<std::uint64_t> gNextInstanceId{1};

// Resets a cached statement however the call leaves, so the next use starts
// clean and no read transaction stays open (an open one would pin the log
// and stop checkpoints from completing).
struct StmtReset {
    sqlite3_stmt* stmt;
    ~StmtReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// sqlite3_bind_blob treats a null pointer as SQL NULL, even for length 0, and
// an empty string_view may well carry one.
int BindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    const char* data = bytes.data() ? bytes.data() : "";
    return sqlite3_bind_blob64(stmt, index, data, bytes.size(), SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// SQLite gives the -wal and -shm files the same mode as the database file:
// an older file (or one copied in by hand) gets tightened to the owner.
void TightenPermissions(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != 0600 &&
        ::chmod(path.c_str(), 0600) != 0) {
        Log::Warning("PrefStorage: could not restrict permissions of " + path + ": " + std::strerror(errno));
    }
}

std::string FullDiskMessage(const std::string& path) {
    return "PrefStorage: the disk holding " + path + " is full: free some space and start the game again";
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID";

}  // namespace

// SQLite reports a full disk as SQLITE_FULL when it notices, but an open
// that cannot even make its shared-memory file says "disk I/O error": the
// free space of the folder tells the two apart.
bool PrefStorage::DiskFull(const std::string& path, int rc) {
    if ((rc & 0xff) == SQLITE_FULL) return true;
    if ((rc & 0xff) != SQLITE_IOERR && (rc & 0xff) != SQLITE_CANTOPEN) return false;
    struct statvfs vfs {};
    const std::string dir = std::filesystem::path(path).parent_path().string();
    if (::statvfs(dir.empty() ? "." : dir.c_str(), &vfs) != 0) return false;
    return vfs.f_bavail == 0 || (vfs.f_favail == 0 && vfs.f_files != 0);
}

PrefStorage::PrefStorage(const std::string& dbPath, Journal journal) : path_(dbPath), journal_(journal) {
    if (path_.empty()) throw std::invalid_argument("PrefStorage: database path is empty");
    instanceId_ = gNextInstanceId.fetch_add(1);

    try {
        std::string reason;
        if (TryOpen(&reason) == OpenResult::Corrupt) {
            MoveAside(reason);
            if (TryOpen(&reason) == OpenResult::Corrupt) {
                throw std::runtime_error("PrefStorage: fresh database at " + path_ + " is unusable: " + reason);
            }
        }
        if (!inMemory_ && journal_ == Journal::Wal) StartCheckpointer();
    } catch (...) {
        CloseConnection();
        throw;
    }
}

PrefStorage::~PrefStorage() {
    StopCheckpointer();
    CloseConnection();
}

void PrefStorage::Fail(const char* what, int rc) const {
    std::string msg = "PrefStorage: ";
    msg += what;
    msg += " failed for ";
    msg += path_;
    msg += ": ";
    msg += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    msg += " (code " + std::to_string(rc) + ")";
    if (DiskFull(path_, rc)) msg = FullDiskMessage(path_);
    throw std::runtime_error(msg);
}

// Opening is a row of steps; each either passes, finds the file damaged
// (Corrupt, with the reason: the file is then moved aside and a fresh one
// made) or throws for a real error (no permission, disk full), which must
// never get the player's file moved aside.
PrefStorage::OpenResult PrefStorage::TryOpen(std::string* reason) {
    using OpenStep = OpenResult (PrefStorage::*)(std::string*);
    static constexpr OpenStep kSteps[] = {
        &PrefStorage::OpenConnection,   &PrefStorage::CheckIntegrity,     &PrefStorage::CheckLayout,
        &PrefStorage::ConfigureJournal, &PrefStorage::FallBackIfReadOnly, &PrefStorage::PrepareStatements,
    };
    inMemory_ = false;
    for (OpenStep step : kSteps) {
        if ((this->*step)(reason) == OpenResult::Corrupt) {
            CloseConnection();
            return OpenResult::Corrupt;
        }
    }
    return OpenResult::Ok;
}

PrefStorage::OpenResult PrefStorage::OpenConnection(std::string*) {
    if (!Exists(path_))
        CreateFresh();
    else
        TightenPermissions(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseConnection();
        if (DiskFull(path_, rc)) throw std::runtime_error(FullDiskMessage(path_));
        throw std::runtime_error("PrefStorage: cannot open " + path_ + ": " + msg);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file has passed its check, closing must not fold the log into
    // it (or delete the log): a damaged set is moved aside as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Only another process (a debugging tool, say) can hold a lock we need;
    // wait for it a little rather than failing a write.
    sqlite3_busy_timeout(db_, 2000);
    return OpenResult::Ok;
}

// A new store is made complete under a temporary name and renamed into
// place, so a store file is never empty or half-made: one that is (a copy
// cut short, a crash of an older build) counts as damaged.
void PrefStorage::CreateFresh() {
    const std::string tmp = path_ + ".new";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((tmp + suffix).c_str());
    int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOSPC) throw std::runtime_error(FullDiskMessage(path_));
        throw std::runtime_error("PrefStorage: cannot open or create " + path_ + ": " + std::strerror(err));
    }
    ::close(fd);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK && std::rename(tmp.c_str(), path_.c_str()) != 0) {
        rc = SQLITE_CANTOPEN;
        msg = std::strerror(errno);
    }
    if (rc != SQLITE_OK) {
        ::unlink(tmp.c_str());
        if (DiskFull(path_, rc)) throw std::runtime_error(FullDiskMessage(path_));
        throw std::runtime_error("PrefStorage: cannot create " + path_ + ": " + msg);
    }
}

// Corruption shows up as an error code, or as quick_check rows that are not a
// single "ok".
PrefStorage::OpenResult PrefStorage::CheckIntegrity(std::string* reason) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        if (IsCorruption(rc)) return Damaged(reason, sqlite3_errmsg(db_));
        Fail("integrity check", rc);
    }
    std::string result;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        if (!result.empty()) result += "; ";
        result += text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) {
        if (IsCorruption(rc)) return Damaged(reason, sqlite3_errstr(rc));
        Fail("integrity check", rc);
    }
    if (result != "ok") {
        if (result.size() > 200) result = result.substr(0, 200) + "...";
        return Damaged(reason, "integrity check: " + result);
    }
    return OpenResult::Ok;
}

// A readable database that is not ours (no prefs table, or one of another
// shape) is found out before anything below writes to the file.
PrefStorage::OpenResult PrefStorage::CheckLayout(std::string* reason) {
    sqlite3_stmt* probe = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", -1, &probe, nullptr);
    if (rc != SQLITE_OK) Fail("reading the schema", rc);
    rc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if (rc == SQLITE_DONE) return Damaged(reason, "no prefs table (an empty or cut-short file)");
    if (rc != SQLITE_ROW) {
        if (IsCorruption(rc)) return Damaged(reason, sqlite3_errstr(rc));
        Fail("reading the schema", rc);
    }
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs WHERE key = ?1", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) return Damaged(reason, std::string("unexpected table layout: ") + sqlite3_errmsg(db_));
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

bool PrefStorage::Exec(const char* sql, const char* what, std::string* reason) {
    char* err = nullptr;
    int r = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    if (r != SQLITE_OK && !IsCorruption(r)) Fail(what, r);
    if (r != SQLITE_OK) *reason = std::string(what) + ": " + msg;
    return r == SQLITE_OK;
}

PrefStorage::OpenResult PrefStorage::ConfigureJournal(std::string* reason) {
    const bool wal = journal_ == Journal::Wal;
    // A file last written in the other mode is switched over here (the mode
    // is stored in the file); either kind opens the other's files.
    if (!Exec(wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", "setting the journal mode", reason))
        return OpenResult::Corrupt;
    // journal_mode answers with the mode it actually got; a filesystem
    // without shared memory support keeps the rollback journal.
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &mode, nullptr);
    std::string got;
    if (mode && sqlite3_step(mode) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(mode, 0);
        got = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(mode);
    const char* want = wal ? "wal" : "delete";
    if (got != want) {
        CloseConnection();
        throw std::runtime_error("PrefStorage: " + path_ + " cannot use the " + want + " journal (got '" + got + "')");
    }
    // WAL with NORMAL: a commit is a write() into the log, no fsync. That
    // survives the process being killed; power loss is covered by Sync().
    // The rollback journal syncs every commit, so there is nothing left for
    // Sync() to do.
    // No journal_size_limit: it would ftruncate the log inside the write
    // that starts it over (milliseconds on ext4). The log file keeps its
    // largest size until Sync() cuts it to nothing or the store closes.
    if (!Exec(wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", "setting synchronous", reason))
        return OpenResult::Corrupt;
    return OpenResult::Ok;
}

// A store that reads but cannot be written (its shared-memory file blocked,
// a read-only mount) would fail every write of the game. Its entries are
// copied into memory instead: play goes on, with one warning that nothing
// of this session will be kept.
PrefStorage::OpenResult PrefStorage::FallBackIfReadOnly(std::string* reason) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    if (IsCorruption(rc)) return Damaged(reason, sqlite3_errmsg(db_));
    if ((rc & 0xff) != SQLITE_READONLY && (rc & 0xff) != SQLITE_CANTOPEN && (rc & 0xff) != SQLITE_IOERR)
        Fail("opening for writing", rc);
    const std::string why = sqlite3_errmsg(db_);
    std::vector<std::pair<std::string, std::string>> entries;
    {
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all, nullptr) == SQLITE_OK)
            while (sqlite3_step(all) == SQLITE_ROW) entries.emplace_back(ColumnBytes(all, 0), ColumnBytes(all, 1));
        sqlite3_finalize(all);
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    CloseConnection();
    rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) Fail("opening the in-memory store", rc);
    sqlite3_extended_result_codes(db_, 1);
    Exec(kCreateTable, "creating the in-memory table", reason);
    sqlite3_stmt* put = nullptr;
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &put, nullptr);
    if (rc != SQLITE_OK) Fail("filling the in-memory store", rc);
    for (const auto& [k, v] : entries) {
        BindBytes(put, 1, k);
        BindBytes(put, 2, v);
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    inMemory_ = true;
    Log::Warning("PrefStorage: " + path_ + " cannot be written (" + why +
                 "); playing on from memory: nothing of this session will be saved");
    return OpenResult::Ok;
}

PrefStorage::OpenResult PrefStorage::PrepareStatements(std::string*) {
    if (!inMemory_ && journal_ == Journal::Wal) {
        // The automatic checkpoint would run inside whichever Set crosses the
        // threshold and fsync there (8-11 ms stalls measured). The hook below
        // hands that work to the background thread instead.
        sqlite3_wal_autocheckpoint(db_, 0);
        sqlite3_wal_hook(db_, &PrefStorage::OnWalCommit, this);
    }
    struct Prep {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Prep preps[] = {
        {&getStmt_, "SELECT value FROM prefs WHERE key = ?1"},
        {&hasStmt_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&setStmt_,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&eraseStmt_, "DELETE FROM prefs WHERE key = ?1"},
        {&clearStmt_, "DELETE FROM prefs"},
        {&allStmt_, "SELECT key, value FROM prefs ORDER BY key"},
    };
    for (const Prep& p : preps) {
        int rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) {
            if (IsCorruption(rc)) return OpenResult::Corrupt;
            Fail("preparing statements", rc);
        }
    }
    return OpenResult::Ok;
}

PrefStorage::OpenResult PrefStorage::Damaged(std::string* reason, std::string why) {
    *reason = std::move(why);
    return OpenResult::Corrupt;
}

void PrefStorage::CloseConnection() {
    for (sqlite3_stmt** s : {&getStmt_, &hasStmt_, &setStmt_, &eraseStmt_, &clearStmt_, &allStmt_}) {
        if (*s) sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) {
        // Last connection to close folds the log back in and removes it.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void PrefStorage::MoveAside(const std::string& reason) {
    const std::string base = path_ + ".corrupt-" + TimeStamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm") || Exists(target + "-journal");
         ++n) {
        target = base + "-" + std::to_string(n);
    }
    // The -wal/-shm keep their suffixes so the moved-aside set still opens as
    // one database for whoever looks into the report.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string from = path_ + suffix;
        if (!Exists(from)) continue;
        if (std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            throw std::runtime_error("PrefStorage: " + path_ +
                                     " is not a readable database and cannot be moved aside to " + target + suffix +
                                     ": " + std::strerror(errno));
        }
    }
    Log::Warning("PrefStorage: " + path_ + " is not a readable database (" + reason + "); moved it aside to " + target +
                 " and started a fresh store");
}

int PrefStorage::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* s = static_cast<PrefStorage*>(self);
    s->walPages_.store(pages, std::memory_order_relaxed);
    if (pages >= kCheckpointPages) {
        std::lock_guard<std::mutex> lk(s->wakeMutex_);
        if (!s->ckptWanted_) {
            s->ckptWanted_ = true;
            s->wake_.notify_one();
        }
    }
    return SQLITE_OK;
}

void PrefStorage::StartCheckpointer() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (db) sqlite3_close_v2(db);
        // Not fatal: the log then only shrinks on Sync() and on close.
        Log::Warning("PrefStorage: no background checkpoints for " + path_ + ": " + sqlite3_errstr(rc));
        return;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_wal_autocheckpoint(db, 0);
    // Its checkpoints fsync (synchronous=NORMAL still syncs checkpoints),
    // which is exactly the work kept off the game thread.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    ckptStop_ = false;
    ckptWanted_ = false;
    ckptThread_ = std::thread([this, db] { CheckpointerLoop(db); });
}

void PrefStorage::StopCheckpointer() {
    if (!ckptThread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lk(wakeMutex_);
        ckptStop_ = true;
    }
    wake_.notify_one();
    ckptThread_.join();
}

void PrefStorage::CheckpointerLoop(sqlite3* db) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lk(wakeMutex_);
            wake_.wait(lk, [this] { return ckptWanted_ || ckptStop_; });
            if (ckptStop_) break;
            ckptWanted_ = false;
        }
        int logFrames = 0;
        int doneFrames = 0;
        int rc;
        {
            std::lock_guard<std::mutex> lk(ckptMutex_);
            // PASSIVE never waits on and never blocks the game connection: it
            // copies what it can; the next write restarts the log from the
            // top once everything has been copied.
            rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &doneFrames);
        }
        if (rc == SQLITE_OK && walPages_.load(std::memory_order_relaxed) >= kLogCapPages) {
            // Writes kept coming during that checkpoint. Hold them off (same
            // lock order as Sync) and copy the frames added meanwhile, so the
            // next write can start the log over.
            std::lock_guard<std::mutex> writes(mutex_);
            std::lock_guard<std::mutex> lk(ckptMutex_);
            rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &doneFrames);
            heldCheckpoints_.fetch_add(1, std::memory_order_acq_rel);
        }
        if (rc == SQLITE_OK) bgCheckpoints_.fetch_add(1, std::memory_order_acq_rel);
        // Errors are left for the next Sync() to report: Log is not
        // thread-safe, and a failed checkpoint loses nothing (the log keeps
        // every frame).
        else if ((rc & 0xff) != SQLITE_BUSY)
            bgError_.store(rc, std::memory_order_release);
    }
    sqlite3_close_v2(db);
}

void PrefStorage::Step(sqlite3_stmt* stmt, const char* what) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) Fail(what, rc);
}

bool PrefStorage::Has(std::string_view key) {
    std::lock_guard<std::mutex> lk(mutex_);
    StmtReset reset{hasStmt_};
    BindBytes(hasStmt_, 1, key);
    int rc = sqlite3_step(hasStmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail("Has", rc);
    return false;
}

std::optional<std::string> PrefStorage::Get(std::string_view key) {
    std::lock_guard<std::mutex> lk(mutex_);
    StmtReset reset{getStmt_};
    BindBytes(getStmt_, 1, key);
    int rc = sqlite3_step(getStmt_);
    if (rc == SQLITE_ROW) return ColumnBytes(getStmt_, 0);
    if (rc != SQLITE_DONE) Fail("Get", rc);
    return std::nullopt;
}

void PrefStorage::Set(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lk(mutex_);
    StmtReset reset{setStmt_};
    BindBytes(setStmt_, 1, key);
    BindBytes(setStmt_, 2, value);
    // Bumped even when the write fails: a cache on top then re-reads rather
    // than trusting what it thinks is stored.
    generation_.fetch_add(1, std::memory_order_acq_rel);
    Step(setStmt_, "Set");
}

void PrefStorage::Erase(std::string_view key) {
    std::lock_guard<std::mutex> lk(mutex_);
    StmtReset reset{eraseStmt_};
    BindBytes(eraseStmt_, 1, key);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    Step(eraseStmt_, "Erase");
}

void PrefStorage::DeleteAll() {
    std::lock_guard<std::mutex> lk(mutex_);
    StmtReset reset{clearStmt_};
    generation_.fetch_add(1, std::memory_order_acq_rel);
    Step(clearStmt_, "DeleteAll");
}

std::vector<std::pair<std::string, std::string>> PrefStorage::All() {
    std::lock_guard<std::mutex> lk(mutex_);
    StmtReset reset{allStmt_};
    std::vector<std::pair<std::string, std::string>> out;
    int rc;
    while ((rc = sqlite3_step(allStmt_)) == SQLITE_ROW) {
        out.emplace_back(ColumnBytes(allStmt_, 0), ColumnBytes(allStmt_, 1));
    }
    if (rc != SQLITE_DONE) Fail("All", rc);
    return out;
}

void PrefStorage::Sync() {
    std::lock_guard<std::mutex> lk(mutex_);
    if (inMemory_) return;                      // nothing of it reaches the disk anyway
    if (journal_ == Journal::Rollback) return;  // every commit is already synced into the file
    if (int bg = bgError_.exchange(0)) {
        Log::Warning("PrefStorage: a background checkpoint of " + path_ + " failed: " + sqlite3_errstr(bg) +
                     " (the log still holds everything)");
    }
    std::lock_guard<std::mutex> ck(ckptMutex_);
    int logFrames = 0;
    int doneFrames = 0;
    // TRUNCATE: copy every frame into the database, fsync it, and cut the
    // log to zero bytes, so what is on disk is the database file alone.
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &doneFrames);
    if ((rc & 0xff) == SQLITE_BUSY) {
        // Only a reader in another process can cause this. What was copied
        // is synced; the rest stays in the log until the next Sync.
        if (logFrames != doneFrames) {
            Log::Warning("PrefStorage: Sync of " + path_ + " copied " + std::to_string(doneFrames) + " of " +
                         std::to_string(logFrames) + " log frames (another process holds the database)");
        }
        return;
    }
    if (rc != SQLITE_OK) Fail("Sync", rc);
    walPages_.store(0, std::memory_order_relaxed);
}

// ---- process-wide default -------------------------------------------------

namespace {
std::mutex gDefaultMutex;
std::unique_ptr<PrefStorage> gDefault;
std::atomic<PrefStorage*> gDefaultPtr{nullptr};
int gLockFd = -1;

// One game process owns a data folder's store: a second one writing beside
// it would interleave its writes with ours and lose one side's progress.
// The lock is an flock on a file beside the store, so it goes with the
// process however that ends.
void TakeLock(const std::string& dbPath) {
    if (gLockFd >= 0) return;
    const std::string lockPath = dbPath + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOSPC) throw std::runtime_error(FullDiskMessage(dbPath));
        throw std::runtime_error("PrefStorage: cannot make the lock file " + lockPath + ": " + std::strerror(err));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        ::close(fd);
        std::string who = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
        while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
        throw StoreInUse("another copy of the game is already running on " +
                         std::filesystem::path(dbPath).parent_path().string() +
                         (who.empty() ? "" : " (process " + who + ")") + ": close it first");
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    gLockFd = fd;
}

void ReleaseLock() {
    if (gLockFd < 0) return;
    ::close(gLockFd);  // drops the flock
    gLockFd = -1;
}
}  // namespace

void PrefStorage::OpenDefault(const std::string& dataDir, Journal journal) {
    if (dataDir.empty()) throw std::invalid_argument("PrefStorage::OpenDefault: data directory is empty");
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        throw std::runtime_error("PrefStorage::OpenDefault: cannot create data directory " + dataDir + ": " +
                                 ec.message());
    }
    std::lock_guard<std::mutex> lk(gDefaultMutex);
    // Close first: the same file is never open twice in one process.
    gDefaultPtr.store(nullptr, std::memory_order_release);
    gDefault.reset();
    ReleaseLock();
    const std::string path = (std::filesystem::path(dataDir) / kDefaultFileName).string();
    TakeLock(path);
    try {
        gDefault = std::make_unique<PrefStorage>(path, journal);
    } catch (...) {
        ReleaseLock();
        throw;
    }
    gDefaultPtr.store(gDefault.get(), std::memory_order_release);
}

PrefStorage& PrefStorage::Default() {
    PrefStorage* p = gDefaultPtr.load(std::memory_order_acquire);
    if (!p) {
        throw std::runtime_error(
            "PrefStorage::Default: no default store is open (call PrefStorage::OpenDefault "
            "first)");
    }
    return *p;
}

bool PrefStorage::HasDefault() { return gDefaultPtr.load(std::memory_order_acquire) != nullptr; }

void PrefStorage::CloseDefault() {
    std::lock_guard<std::mutex> lk(gDefaultMutex);
    gDefaultPtr.store(nullptr, std::memory_order_release);
    gDefault.reset();
    ReleaseLock();
}

}  // namespace platform
