// Preference storage figures: each SecurePrefs operation beside the same
// operation on a plain SQLite table (same schema, stock WAL settings:
// synchronous=NORMAL, automatic checkpoint every 1000 pages), timed in the
// same run so the ratio is meaningful. Per-operation latencies are sampled
// by hand so the write tail (p99, max) is visible, not only the mean.
//
// The store lives in $PRED_BENCH_DIR, or the system temp directory: put it on
// the device the game will use, fsync cost is the whole story for writes.
#include <benchmark/benchmark.h>
#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/storage/PrefStorage.h"
#include "platform/storage/SecurePrefs.h"
#include "pred_build_secrets.h"

namespace fs = std::filesystem;
using platform::PrefStorage;

namespace {

constexpr int kKeys = 200;

std::string Numbered(const char* prefix, long n, const char* suffix = "") {
    std::string s = prefix;
    s += std::to_string(n);
    s += suffix;
    return s;
}

fs::path BenchDir() {
    const char* env = std::getenv("PRED_BENCH_DIR");
    fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
    return base / "pred-storage-bench";
}

// The same table over a bare connection, as a game without this layer
// would have it.
class RawTable {
public:
    explicit RawTable(const std::string& path) {
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        Check(sqlite3_open(path.c_str(), &db_), "open");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID");
        Prepare(&get_, "SELECT value FROM prefs WHERE key = ?1");
        Prepare(&has_, "SELECT 1 FROM prefs WHERE key = ?1");
        Prepare(&set_,
                "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    }
    ~RawTable() {
        sqlite3_finalize(get_);
        sqlite3_finalize(has_);
        sqlite3_finalize(set_);
        sqlite3_close(db_);
    }
    bool Has(const std::string& key) {
        sqlite3_bind_blob(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const bool found = sqlite3_step(has_) == SQLITE_ROW;
        sqlite3_reset(has_);
        return found;
    }
    std::string Get(const std::string& key) {
        sqlite3_bind_blob(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string out;
        if (sqlite3_step(get_) == SQLITE_ROW) {
            out.assign(static_cast<const char*>(sqlite3_column_blob(get_, 0)),
                       static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
        }
        sqlite3_reset(get_);
        return out;
    }
    void Set(const std::string& key, const std::string& value) {
        sqlite3_bind_blob(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(set_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(set_);
        sqlite3_reset(set_);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    }

private:
    void Check(int rc, const char* what) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("raw table: ") + what);
    }
    void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql); }
    void Prepare(sqlite3_stmt** s, const char* sql) { Check(sqlite3_prepare_v2(db_, sql, -1, s, nullptr), sql); }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
};

struct Fixture {
    std::vector<std::string> intKeys, strKeys;
    std::string text = "a 32-byte player name, or so....";
    std::unique_ptr<RawTable> raw;

    Fixture() {
        platform::Log::SetEcho(false);
        fs::remove_all(BenchDir());
        fs::create_directories(BenchDir());
        PrefStorage::OpenDefault((BenchDir() / "secure").string());
        SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);
        raw = std::make_unique<RawTable>((BenchDir() / "raw.db").string());
        for (int i = 0; i < kKeys; ++i) {
            intKeys.push_back(Numbered("progress.level.", i, ".stars"));
            strKeys.push_back(Numbered("profile.slot.", i, ".name"));
            SecurePrefs::SetInt(intKeys.back(), i);
            SecurePrefs::SetString(strKeys.back(), text);
            raw->Set(intKeys.back(), std::to_string(i));
            raw->Set(strKeys.back(), text);
        }
    }
    ~Fixture() {
        PrefStorage::CloseDefault();
        raw.reset();
        std::error_code ec;
        fs::remove_all(BenchDir(), ec);
    }
};

Fixture& F() {
    static Fixture f;
    return f;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

using Clock = std::chrono::steady_clock;

// Times `batch` calls of each side per iteration, alternating sides so both
// see the same machine state. With batch > 1 each sample is the mean over
// the batch (clock reads would otherwise dominate sub-microsecond calls).
template <typename Secure, typename Raw>
void Compare(benchmark::State& state, int batch, Secure secure, Raw raw) {
    PrefStorage& store = PrefStorage::Default();
    const auto bgBefore = store.backgroundCheckpoints();
    const auto heldBefore = store.heldCheckpoints();
    std::vector<double> s, r;
    s.reserve(1 << 16);
    r.reserve(1 << 16);
    unsigned i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int b = 0; b < batch; ++b) secure(i + b);
        const auto t1 = Clock::now();
        for (int b = 0; b < batch; ++b) raw(i + b);
        const auto t2 = Clock::now();
        i += batch;
        s.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / batch);
        r.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() / batch);
    }
    const double sp50 = Percentile(s, 0.50), rp50 = Percentile(r, 0.50);
    const double sp99 = Percentile(s, 0.99), rp99 = Percentile(r, 0.99);
    state.counters["p50_ns"] = sp50;
    state.counters["p99_ns"] = sp99;
    state.counters["max_ns"] = Percentile(s, 1.0);
    state.counters["raw_p50_ns"] = rp50;
    state.counters["raw_p99_ns"] = rp99;
    state.counters["raw_max_ns"] = Percentile(r, 1.0);
    state.counters["ratio_p50"] = rp50 > 0 ? sp50 / rp50 : 0;
    state.counters["ratio_p99"] = rp99 > 0 ? sp99 / rp99 : 0;
    // Checkpoints done off the calling thread meanwhile, and how many of
    // them had to hold writes off (the log reached its cap).
    state.counters["bg_ckpt"] = static_cast<double>(store.backgroundCheckpoints() - bgBefore);
    state.counters["held_ckpt"] = static_cast<double>(store.heldCheckpoints() - heldBefore);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * batch * 2);
}

constexpr int kReadBatch = 32;

void BM_HasKey(benchmark::State& state) {
    Fixture& f = F();
    Compare(
        state, kReadBatch, [&](unsigned i) { benchmark::DoNotOptimize(SecurePrefs::HasKey(f.intKeys[i % kKeys])); },
        [&](unsigned i) { benchmark::DoNotOptimize(f.raw->Has(f.intKeys[i % kKeys])); });
}

void BM_GetInt(benchmark::State& state) {
    Fixture& f = F();
    Compare(
        state, kReadBatch, [&](unsigned i) { benchmark::DoNotOptimize(SecurePrefs::GetInt(f.intKeys[i % kKeys])); },
        [&](unsigned i) { benchmark::DoNotOptimize(std::atoi(f.raw->Get(f.intKeys[i % kKeys]).c_str())); });
}

void BM_GetString(benchmark::State& state) {
    Fixture& f = F();
    Compare(
        state, kReadBatch, [&](unsigned i) { benchmark::DoNotOptimize(SecurePrefs::GetString(f.strKeys[i % kKeys])); },
        [&](unsigned i) { benchmark::DoNotOptimize(f.raw->Get(f.strKeys[i % kKeys])); });
}

void BM_SetInt(benchmark::State& state) {
    Fixture& f = F();
    Compare(
        state, 1, [&](unsigned i) { SecurePrefs::SetInt(f.intKeys[i % kKeys], static_cast<int>(i)); },
        [&](unsigned i) { f.raw->Set(f.intKeys[i % kKeys], std::to_string(i)); });
}

// The text changes on every write: SQLite skips writing a row whose bytes
// are unchanged, which would flatter the plain table (our ciphertext always
// changes, fresh nonce).
std::string Stamped(const std::string& text, unsigned i) {
    std::string out = text;
    const std::string n = std::to_string(i);
    out.replace(0, std::min(n.size(), out.size()), n);
    return out;
}

void BM_SetString(benchmark::State& state) {
    Fixture& f = F();
    Compare(
        state, 1, [&](unsigned i) { SecurePrefs::SetString(f.strKeys[i % kKeys], Stamped(f.text, i)); },
        [&](unsigned i) { f.raw->Set(f.strKeys[i % kKeys], Stamped(f.text, i)); });
}

// Start-up as the app does it: open the store (integrity check included),
// derive the keys and read every entry in.
void BM_OpenAndInitialize(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const fs::path dir = BenchDir() / Numbered("init-", entries);
    fs::remove_all(dir);
    PrefStorage::OpenDefault(dir.string());
    SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);
    for (int i = 0; i < entries; ++i) {
        if (i % 2) {
            SecurePrefs::SetInt(Numbered("k", i), i);
        } else {
            SecurePrefs::SetString(Numbered("k", i), "some text value");
        }
    }
    PrefStorage::CloseDefault();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PrefStorage::OpenDefault(dir.string());
        SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        state.PauseTiming();
        PrefStorage::CloseDefault();
        state.ResumeTiming();
    }
    state.counters["p50_us"] = Percentile(samples, 0.5);
    state.counters["max_us"] = Percentile(samples, 1.0);
    // Leave the shared fixture's store as the default again.
    PrefStorage::OpenDefault((BenchDir() / "secure").string());
    SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);
}

// Key derivation alone (no store open: Initialize then only derives).
void BM_InitializeKeysOnly(benchmark::State& state) {
    PrefStorage::CloseDefault();
    for (auto _ : state) {
        SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);
    }
    PrefStorage::OpenDefault((BenchDir() / "secure").string());
    SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);
}

// What password stretching would cost instead: why the keys are derived with
// a keyed BLAKE2b and not Argon2id (the password ships inside the binary, so
// stretching protects nothing).
void BM_Argon2idInteractive(benchmark::State& state) {
    if (sodium_init() < 0) state.SkipWithError("sodium_init failed");
    unsigned char key[32];
    const auto& pw = pred::build::kPrefsPassword;
    const auto& salt = pred::build::kPrefsSalt;
    for (auto _ : state) {
        if (crypto_pwhash(key, sizeof key, pw.data(), pw.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                          crypto_pwhash_ALG_ARGON2ID13) != 0) {
            state.SkipWithError("crypto_pwhash failed (out of memory?)");
            break;
        }
        benchmark::DoNotOptimize(key);
    }
}

// Sync on background/quit after a typical batch of writes (a level's end).
void BM_SyncAfter50Writes(benchmark::State& state) {
    Fixture& f = F();
    unsigned n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 50; ++i, ++n) SecurePrefs::SetInt(f.intKeys[n % kKeys], static_cast<int>(n));
        state.ResumeTiming();
        PrefStorage::Default().Sync();
    }
}

}  // namespace

BENCHMARK(BM_HasKey)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GetInt)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GetString)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SetInt)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetString)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAndInitialize)->Arg(200)->Arg(2000)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitializeKeysOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Argon2idInteractive)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncAfter50Writes)->Iterations(50)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
