// The services' call record stays bounded: memory keeps only the newest
// undrained calls, and each journal file moves aside when it is full, with
// only a few older files kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/services/ServiceJournal.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// The journal is reached through static calls, so its directory and its undrained calls outlive a
// test. Both ends of each test therefore drain it.
class ServiceJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string leaf = "pred-journal-";
        // The process id and the test name keep test processes running side by side out of each
        // other's directory.
        leaf += std::to_string(getpid());
        leaf += ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = (fs::temp_directory_path() / leaf).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        ServiceJournal::Drain();
    }
    void TearDown() override {
        ServiceJournal::SetDirectory("");
        ServiceJournal::Drain();
        fs::remove_all(dir);
    }
    // The number comes first so that a call can be recognised, and the 200 characters make each
    // record long enough to fill a file in fewer calls.
    static Value Args(int i) {
        Value a = Value::List();
        a.items().push_back(Value::Int(i));
        a.items().push_back(Value::Str(std::string(200, 'x')));
        return a;
    }
    std::string dir;
};

TEST_F(ServiceJournalTest, UndrainedCallsKeepOnlyTheNewest) {
    // With 1000 calls more than fit, numbers 0 to 999 drop out, which leaves 1000 at the front and
    // n - 1 at the back.
    const int n = static_cast<int>(ServiceJournal::kMaxPending) + 1000;
    for (int i = 0; i < n; ++i) ServiceJournal::Record("game-analytics", "NewDesignEvent", Args(i));
    std::vector<ServiceCall> calls = ServiceJournal::Drain();
    ASSERT_EQ(calls.size(), ServiceJournal::kMaxPending);
    EXPECT_EQ(calls.front().args.items()[0].AsInt(), 1000) << "the oldest go first";
    EXPECT_EQ(calls.back().args.items()[0].AsInt(), n - 1);
    EXPECT_TRUE(ServiceJournal::Drain().empty()) << "a drain empties the list";
    ServiceJournal::Record("push", "SendTag", Args(7));
    ASSERT_EQ(ServiceJournal::Drain().size(), 1u);
}

TEST_F(ServiceJournalTest, FullJournalsMoveAsideAndOnlyTwoOlderStay) {
    // A journal from an earlier run counts towards the limit.
    {
        // Leaves just under 100 bytes of room. The next record carries 200 characters of padding
        // and cannot fit, so the very first call has to move this file aside. The enclosing block
        // closes the file before the journal opens it.
        std::ofstream old(ServiceJournal::JournalPath(dir, "push"));
        old << std::string(ServiceJournal::kRotateBytes - 100, '#') << "\n";
    }
    ServiceJournal::SetDirectory(dir);
    ServiceJournal::Record("push", "SendTag", Args(0));
    ASSERT_TRUE(fs::exists(ServiceJournal::JournalPath(dir, "push", 1))) << "the earlier run's full file moved aside";
    EXPECT_LT(fs::file_size(ServiceJournal::JournalPath(dir, "push")), 1000u);
    // Enough calls to fill three more files.
    const size_t perCall = fs::file_size(ServiceJournal::JournalPath(dir, "push"));
    // Later numbers have at least as many digits as 0, so no record is shorter than the measured
    // one and the calls do fill three files. The extra ten make up for the rounding down.
    const int calls = static_cast<int>(3 * ServiceJournal::kRotateBytes / perCall) + 10;
    for (int i = 1; i <= calls; ++i) ServiceJournal::Record("push", "SendTag", Args(i));
    ServiceJournal::Drain();
    size_t total = 0;
    for (int k = 0; k <= ServiceJournal::kKeptOlder; ++k) {
        std::string p = ServiceJournal::JournalPath(dir, "push", k);
        ASSERT_TRUE(fs::exists(p)) << p;
        EXPECT_LE(fs::file_size(p), ServiceJournal::kRotateBytes) << p;
        total += fs::file_size(p);
    }
    EXPECT_FALSE(fs::exists(ServiceJournal::JournalPath(dir, "push", ServiceJournal::kKeptOlder + 1)));
    EXPECT_GT(total, 2 * ServiceJournal::kRotateBytes) << "the newest calls are all kept";
    // The newest call is the last line of the current file.
    std::ifstream cur(ServiceJournal::JournalPath(dir, "push"));
    std::string line, last;
    while (std::getline(cur, line)) last = line;
    // The bracket and the comma fence the number in, so that 12 would not be found inside 512 or
    // 123.
    std::string newest = "[";
    newest += std::to_string(calls);
    newest += ',';
    EXPECT_NE(last.find(newest), std::string::npos) << last;
    // Other services keep files of their own.
    ServiceJournal::Record("social", "LogEvent", Args(1));
    EXPECT_TRUE(fs::exists(ServiceJournal::JournalPath(dir, "social")));
    EXPECT_FALSE(fs::exists(ServiceJournal::JournalPath(dir, "social", 1)));
}

}  // namespace
}  // namespace platform
