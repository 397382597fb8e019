// Child process for the crash-safety test: writes numbered values through
// SecurePrefs as fast as it can and prints each number (flushed with one
// write(2)) only after its SetInt has returned. The test kills it with
// SIGKILL at a random moment and then checks that every printed number is in
// the store.
//
//   storage_crash_writer <data-dir> <first-number> <count> [wal|rollback]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/PrefStorage.h"
#include "platform/storage/SecurePrefs.h"
#include "pred_build_secrets.h"

namespace {
std::string Numbered(const char* prefix, long n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string journal = argc == 5 ? argv[4] : "wal";
    if ((argc != 4 && argc != 5) || (journal != "wal" && journal != "rollback")) {
        std::fprintf(stderr, "usage: %s <data-dir> <first-number> <count> [wal|rollback]\n", argv[0]);
        return 2;
    }
    try {
        const long first = std::stol(argv[2]);
        const long count = std::stol(argv[3]);
        platform::Log::SetEcho(false);
        platform::PrefStorage::OpenDefault(
            argv[1], journal == "wal" ? platform::PrefStorage::Journal::Wal : platform::PrefStorage::Journal::Rollback);
        SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);

        // Filler rewritten in a ring so the log grows fast enough for the
        // background checkpointer to be busy when the kill lands.
        const std::string filler(1500, 'f');
        for (long i = first; i < first + count; ++i) {
            SecurePrefs::SetInt(Numbered("n", i), static_cast<std::int32_t>(i));
            SecurePrefs::SetInt("last", static_cast<std::int32_t>(i));
            const std::string line = std::to_string(i) + "\n";
            if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
                return 3;
            }
            SecurePrefs::SetString(Numbered("filler", i % 32), filler);
            // Sync's checkpoint now and then, so kills also land inside one.
            if (i % 200 == 0) platform::PrefStorage::Default().Sync();
        }
        platform::PrefStorage::CloseDefault();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "storage_crash_writer: %s\n", e.what());
        return 1;
    }
    return 0;
}
