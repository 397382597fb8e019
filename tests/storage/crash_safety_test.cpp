// A write that has returned must survive the process being killed at any
// moment: mid-commit, mid-checkpoint, mid-Sync. A child process writes
// numbered values and prints each number once its SetInt has returned; we
// SIGKILL it at random moments and then look for every printed number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/PrefStorage.h"
#include "platform/storage/SecurePrefs.h"
#include "pred_build_secrets.h"
#include "storage_test_util.h"

#ifndef PRED_STORAGE_CRASH_WRITER
#error "PRED_STORAGE_CRASH_WRITER (path of storage_crash_writer) comes from tests/storage/CMakeLists.txt"
#endif

extern char** environ;

using platform::PrefStorage;
using namespace storage_test;

namespace {

// Starts the writer with stdout going to a file: what it printed before the
// kill is then in the file whatever happens to the process.
pid_t SpawnWriter(const std::string& dataDir, long first, long count, const std::string& outPath,
                  PrefStorage::Journal journal) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string firstArg = std::to_string(first);
    const std::string countArg = std::to_string(count);
    std::vector<char*> argv = {const_cast<char*>(PRED_STORAGE_CRASH_WRITER),
                               const_cast<char*>(dataDir.c_str()),
                               const_cast<char*>(firstArg.c_str()),
                               const_cast<char*>(countArg.c_str()),
                               const_cast<char*>(journal == PrefStorage::Journal::Wal ? "wal" : "rollback"),
                               nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, PRED_STORAGE_CRASH_WRITER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Numbers on complete lines only: a line cut by the kill was never finished,
// so its write may or may not have landed.
std::vector<long> PrintedNumbers(const std::string& outPath) {
    const std::string text = ReadFile(outPath);
    std::vector<long> out;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        out.push_back(std::stol(text.substr(start, nl - start)));
    }
    return out;
}

// Both journals: the write-ahead log of the desktop and the rollback journal
// of the browser build.
class CrashSafetyTest : public ::testing::TestWithParam<PrefStorage::Journal> {};

TEST_P(CrashSafetyTest, EveryReturnedWriteSurvivesSigkill) {
    const PrefStorage::Journal journal = GetParam();
    platform::Log::SetEcho(false);
    Scratch dir;
    const std::string dataDir = dir.file("data");
    const std::string outPath = dir.file("printed.txt");
    std::mt19937 rng(std::random_device{}());
    constexpr int kRounds = 24;
    constexpr long kPerRound = 200000;  // far more than a round lives to write

    std::vector<long> confirmed;  // every number printed, all rounds
    int killedMidRun = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(Numbered("round ", round));
        const long first = round * kPerRound;
        const pid_t pid = SpawnWriter(dataDir, first, kPerRound, outPath, journal);
        ASSERT_GT(pid, 0) << "cannot start " << PRED_STORAGE_CRASH_WRITER;

        // Some rounds kill during start-up (opening, recovery, first writes);
        // the rest wait for the writing to be under way first.
        const bool early = round % 4 == 0;
        if (!early) {
            auto printedBytes = [&] {
                std::error_code ec;
                const auto n = fs::file_size(outPath, ec);
                return ec ? 0 : n;
            };
            for (int i = 0; i < 2000 && printedBytes() == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        // The rollback journal syncs every commit, so its writer gets through
        // far fewer in the same time: it gets a longer window.
        const int scale = journal == PrefStorage::Journal::Rollback ? 5 : 1;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, (early ? 15000 : 60000) * scale)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++killedMidRun;
        } else {
            ADD_FAILURE() << "writer ended on its own with status " << status;
        }

        const std::vector<long> printed = PrintedNumbers(outPath);
        confirmed.insert(confirmed.end(), printed.begin(), printed.end());

        if (!fs::exists(dataDir + "/prefs.db")) {
            // Killed before it had even created the store.
            ASSERT_TRUE(printed.empty());
            continue;
        }
        // The file must be intact (checked before anything of ours opens it,
        // so our own recovery cannot hide damage)...
        ASSERT_EQ(IntegrityCheck(dataDir + "/prefs.db"), "ok");
        // ...and must never have looked damaged to the writer.
        ASSERT_TRUE(FilesStartingWith(dataDir, "prefs.db.corrupt-").empty());

        PrefStorage::OpenDefault(dataDir, journal);
        SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);
        long missing = 0;
        for (long n : confirmed) {
            if (SecurePrefs::GetInt(Numbered("n", n)) != n) ++missing;
        }
        EXPECT_EQ(missing, 0) << "of " << confirmed.size() << " confirmed writes";
        if (!printed.empty()) {
            EXPECT_GE(SecurePrefs::GetInt("last"), printed.back());
        }
        PrefStorage::CloseDefault();
        if (missing) break;
    }
    EXPECT_EQ(killedMidRun, kRounds);
    // The test means nothing if the kills never caught the writer writing.
    EXPECT_GT(confirmed.size(), static_cast<size_t>(kRounds));
    RecordProperty("confirmed_writes", static_cast<int>(confirmed.size()));
}

INSTANTIATE_TEST_SUITE_P(Journals, CrashSafetyTest,
                         ::testing::Values(PrefStorage::Journal::Wal, PrefStorage::Journal::Rollback),
                         [](const auto& info) { return info.param == PrefStorage::Journal::Wal ? "Wal" : "Rollback"; });

}  // namespace
