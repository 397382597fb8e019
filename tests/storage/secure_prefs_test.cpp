/*
 * Drives an encrypted key/value layer through its static interface and inspects the rows it leaves
 * in the plain store underneath. Both layers are process-wide state, so the fixture opens a store
 * in a scratch directory and installs test keys before a test body runs, then closes the store
 * afterwards. Tests check a result live and, where persistence matters, again after closing,
 * reopening and initializing anew. Rows are also altered directly to see how damage is read and
 * reported, using the log history cleared beforehand. The uninitialized state is checked in a
 * separate process, because the fixture itself calls Initialize.
 */
#include "platform/storage/SecurePrefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/storage/PrefStorage.h"
#include "pred_build_secrets.h"
#include "storage_test_util.h"

using platform::PrefStorage;
using platform::SecurePrefsEntry;
using namespace storage_test;

namespace {

// All three constants are exactly 16 characters long, the length Initialize accepts.
// kOtherPassword has to keep that length too, or tests using it would get an exception instead of
// an unreadable store.
constexpr std::string_view kPassword = "test-password-16";
constexpr std::string_view kSalt = "test-salt-16-chr";
constexpr std::string_view kOtherPassword = "other-passwd-16!";

class SecurePrefsTest : public ::testing::Test {
protected:
    // The history is cleared here so that WarningsSince(0) in a test covers that test alone.
    // Initialize also replaces whatever password or salt an earlier test in the same process left
    // in force.
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::ClearHistory();
        PrefStorage::OpenDefault(dir.path());
        SecurePrefs::Initialize(kPassword, kSalt);
    }
    // Runs before the fixture's members are destroyed, so the store is closed while dir still
    // exists.
    void TearDown() override { PrefStorage::CloseDefault(); }

    // What the headless driver's relaunch does.
    void Relaunch(std::string_view password = kPassword) {
        // Reopening the same directory and deriving the keys again means later reads must be
        // served from what was stored. Passing another password keeps the rows but changes the
        // keys.
        PrefStorage::CloseDefault();
        PrefStorage::OpenDefault(dir.path());
        SecurePrefs::Initialize(password, kSalt);
    }

    // Runs a write and returns the stored row it created or changed.
    static std::pair<std::string, std::string> RowWrittenBy(const std::function<void()>& write) {
        // Rows are compared as whole (key, value) pairs, so an overwrite shows up as a new pair
        // just as an insert does. Just the first difference is returned, so the write should touch
        // a single row. A write that merely removes rows leaves nothing new and ends in the
        // failure below.
        auto before = PrefStorage::Default().All();
        write();
        auto after = PrefStorage::Default().All();
        std::set<std::pair<std::string, std::string>> old(before.begin(), before.end());
        for (auto& row : after) {
            if (!old.count(row)) return row;
        }
        // The ASSERT macros need a function returning void, so this records a non-fatal failure
        // and the caller carries on with an empty pair.
        ADD_FAILURE() << "the write changed no row";
        return {};
    }

    // GoogleTest builds a new fixture object for each test, so no test sees rows written by
    // another.
    Scratch dir;
};

// ---- the interface ----------------------------------------------------------

TEST_F(SecurePrefsTest, AbsentKeysReadAsDefaults) {
    EXPECT_FALSE(SecurePrefs::HasKey("missing"));
    // The getters return a default for an absent key rather than throwing, which makes it
    // indistinguishable from a stored 0 or empty string. HasKey is what tells them apart.
    EXPECT_EQ(SecurePrefs::GetInt("missing"), 0);
    EXPECT_EQ(SecurePrefs::GetString("missing"), "");
    EXPECT_TRUE(SecurePrefs::Dump().empty());
}

TEST_F(SecurePrefsTest, IntsRoundTripAcrossTheWholeRange) {
    // The values sit on byte and sign boundaries: 255 fits one byte and 256 needs two, 65536 is
    // the first to need a third, and the limits use all 32 bits. A lost byte or a missing sign
    // extension changes at least one of them.
    const std::vector<std::int32_t> values = {0, 1, -1, 255, 256, 65536, -65536, INT32_MAX, INT32_MIN};
    for (size_t i = 0; i < values.size(); ++i) {
        SecurePrefs::SetInt(Numbered("i", i), values[i]);
    }
    // Without this, the reads below could be answered from memory and would say nothing about the
    // stored form.
    Relaunch();
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i]);
        EXPECT_TRUE(SecurePrefs::HasKey(Numbered("i", i)));
        EXPECT_EQ(SecurePrefs::GetInt(Numbered("i", i)), values[i]);
    }
}

TEST_F(SecurePrefsTest, StringsRoundTripAsBytes) {
    // The explicit length 10 keeps the embedded NUL; built from the bare literal, the string would
    // stop after "nul" at 3 characters. The 70000-byte string is longer than a 16-bit length can
    // express (65535).
    const std::vector<std::string> values = {
        "", "a", "Ünïcødé ✓", std::string("nul\0inside", 10), std::string(70000, 'z'),
    };
    for (size_t i = 0; i < values.size(); ++i) {
        SecurePrefs::SetString(Numbered("s", i), values[i]);
    }
    Relaunch();
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SecurePrefs::HasKey(Numbered("s", i)));
        EXPECT_EQ(SecurePrefs::GetString(Numbered("s", i)), values[i]);
    }
}

// An empty string is a value, not an absence; an int 0 likewise.
TEST_F(SecurePrefsTest, EmptyTextAndZeroAreStoredValues) {
    SecurePrefs::SetString("empty", "");
    SecurePrefs::SetInt("zero", 0);
    // The relaunch at the end of pass 0 makes pass 1 read the reopened store.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "live" : "after relaunch");
        EXPECT_TRUE(SecurePrefs::HasKey("empty"));
        EXPECT_EQ(SecurePrefs::GetString("empty"), "");
        EXPECT_TRUE(SecurePrefs::HasKey("zero"));
        EXPECT_EQ(SecurePrefs::Dump().size(), 2u);
        Relaunch();
    }
}

// The kind belongs to the latest write, so the getter for the other kind must fall back to its
// default: after "text now" replaces -7, GetInt gives 0 and not the old number.
TEST_F(SecurePrefsTest, OverwritesIncludingChangesOfKind) {
    struct Step {
        std::function<void()> write;
        const char* kind;
        std::int32_t asInt;
        std::string asString;
    };
    const std::vector<Step> steps = {
        {[] { SecurePrefs::SetInt("k", 5); }, "int", 5, ""},
        {[] { SecurePrefs::SetInt("k", -7); }, "int", -7, ""},
        {[] { SecurePrefs::SetString("k", "text now"); }, "string", 0, "text now"},
        {[] { SecurePrefs::SetString("k", "other"); }, "string", 0, "other"},
        {[] { SecurePrefs::SetInt("k", 9); }, "int", 9, ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].write();
        // The second pass rereads after a relaunch, and the loop ends with another one, so the
        // next step's write overwrites an entry loaded from the store rather than one just
        // written.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(SecurePrefs::HasKey("k"));
            EXPECT_EQ(SecurePrefs::GetInt("k"), steps[i].asInt);
            EXPECT_EQ(SecurePrefs::GetString("k"), steps[i].asString);
            const auto dump = SecurePrefs::Dump();
            // Fatal, because dump[0] below would be out of range on an empty list. A size of 2
            // would mean the previous kind had survived beside the new one.
            ASSERT_EQ(dump.size(), 1u);
            EXPECT_EQ(dump[0].kind, steps[i].kind);
            Relaunch();
        }
        // One key, one row: the key's encryption is deterministic.
        EXPECT_EQ(PrefStorage::Default().All().size(), 1u);
    }
}

// Reading a key as the other kind is "absent" for that read and must not
// disturb the stored value.
TEST_F(SecurePrefsTest, IntAndTextKindsAreKeptApart) {
    SecurePrefs::SetInt("number", 42);
    SecurePrefs::SetString("text", "42");
    EXPECT_EQ(SecurePrefs::GetString("number"), "");
    // Text that looks like a number is not converted: "42" stored as a string still reads as int
    // 0.
    EXPECT_EQ(SecurePrefs::GetInt("text"), 0);
    EXPECT_TRUE(SecurePrefs::HasKey("number"));
    EXPECT_TRUE(SecurePrefs::HasKey("text"));
    EXPECT_EQ(SecurePrefs::GetInt("number"), 42);
    EXPECT_EQ(SecurePrefs::GetString("text"), "42");
    EXPECT_TRUE(WarningsSince(0).empty()) << "a kind mismatch is not bad data";
}

TEST_F(SecurePrefsTest, DeleteAllEmptiesTheStoreForGood) {
    SecurePrefs::SetInt("a", 1);
    SecurePrefs::SetString("b", "two");
    // A row written directly to the underlying store, to show that DeleteAll clears the whole
    // store and not just the encrypted entries.
    PrefStorage::Default().Set("engine.plain", "3");
    SecurePrefs::DeleteAll();
    EXPECT_FALSE(SecurePrefs::HasKey("a"));
    EXPECT_FALSE(SecurePrefs::HasKey("b"));
    EXPECT_TRUE(PrefStorage::Default().All().empty());
    Relaunch();
    EXPECT_FALSE(SecurePrefs::HasKey("a"));
    EXPECT_TRUE(SecurePrefs::Dump().empty());
    SecurePrefs::SetInt("a", 4);
    EXPECT_EQ(SecurePrefs::GetInt("a"), 4);
}

TEST_F(SecurePrefsTest, DumpListsReadableEntriesSortedByKey) {
    // Written out of alphabetical order, so the expected order below cannot come from insertion
    // order.
    SecurePrefs::SetString("zeta", "last");
    SecurePrefs::SetInt("alpha", -3);
    SecurePrefs::SetInt("mid", 12);
    SecurePrefs::SetString("beta", "");
    PrefStorage::Default().Set("engine.plain", "not ours");  // not listed, no warning

    Relaunch();
    const std::vector<SecurePrefsEntry> dump = SecurePrefs::Dump();
    // Five rows are stored but four are listed, as the plain one is left out. The check is fatal
    // because the loop indexes four elements.
    ASSERT_EQ(dump.size(), 4u);
    const char* keys[] = {"alpha", "beta", "mid", "zeta"};
    const char* kinds[] = {"int", "string", "int", "string"};
    const char* texts[] = {"-3", "", "12", "last"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dump[i].key, keys[i]);
        EXPECT_EQ(dump[i].kind, kinds[i]);
        EXPECT_EQ(dump[i].ValueText(), texts[i]);
    }
    EXPECT_EQ(dump[0].intValue, -3);
    EXPECT_EQ(dump[3].stringValue, "last");
    EXPECT_TRUE(WarningsSince(0).empty());
}

// The engine's own plain entries share the store; they are neither read as
// ours nor reported as damage.
TEST_F(SecurePrefsTest, PlainEngineEntriesAreLeftAlone) {
    // The same name is used in both layers on purpose. The encrypted entry is stored under a
    // different row key, so 3 and "7" coexist and neither write replaces the other.
    PrefStorage::Default().Set("engine.volume", "7");
    SecurePrefs::SetInt("engine.volume", 3);
    EXPECT_EQ(SecurePrefs::GetInt("engine.volume"), 3);
    EXPECT_EQ(PrefStorage::Default().Get("engine.volume"), "7");
    EXPECT_TRUE(WarningsSince(0).empty());
}

// Neither names nor values may be readable in the files on disk, and writing
// the same value twice must not give the same bytes (fresh nonce each time).
TEST_F(SecurePrefsTest, NothingIsStoredInThePlain) {
    const std::string key = "secret.progress.key";
    const std::string value = "treasure-map-coordinates";
    const auto first = RowWrittenBy([&] { SecurePrefs::SetString(key, value); });
    // RowWrittenBy can find this second write only because the value's bytes differ. Were they to
    // repeat, the row would equal the old one and the helper would report that nothing changed.
    const auto second = RowWrittenBy([&] { SecurePrefs::SetString(key, value); });
    EXPECT_EQ(first.first, second.first) << "same key, same stored row";
    EXPECT_NE(first.second, second.second) << "a value's bytes must not repeat";
    SecurePrefs::SetInt("coins", 987654);

    for (const auto& [k, v] : PrefStorage::Default().All()) {
        EXPECT_EQ(k.find("secret"), std::string::npos);
        EXPECT_EQ(v.find("treasure"), std::string::npos);
    }
    // With SQLite's write-ahead log, recent commits may sit in the "-wal" file and not yet in the
    // main one, so both are searched. ReadFile returns an empty string for a file that does not
    // exist, so a missing log adds nothing.
    PrefStorage::Default().Sync();
    const std::string bytes =
        ReadFile(PrefStorage::Default().path()) + ReadFile(PrefStorage::Default().path() + "-wal");
    for (const std::string& needle : {key, value, std::string("coins"), std::string(kPassword)}) {
        EXPECT_EQ(bytes.find(needle), std::string::npos) << needle;
    }
}

// The secrets the build hands the game have the length Initialize insists on.
TEST_F(SecurePrefsTest, BuildSecretsInitializeTheStore) {
    EXPECT_EQ(pred::build::kPrefsPassword.size(), 16u);
    EXPECT_EQ(pred::build::kPrefsSalt.size(), 16u);
    // Replaces the test keys installed by SetUp. Nothing has been stored yet, so no entry becomes
    // unreadable through the change.
    SecurePrefs::Initialize(pred::build::kPrefsPassword, pred::build::kPrefsSalt);
    SecurePrefs::SetInt("k", 1);
    EXPECT_EQ(SecurePrefs::GetInt("k"), 1);
}

// Writes that go around SecurePrefs (straight into PrefStorage) must not be
// hidden by its read cache.
TEST_F(SecurePrefsTest, CacheFollowsWritesMadeAroundIt) {
    SecurePrefs::SetInt("coins", 10);
    const auto row = RowWrittenBy([] { SecurePrefs::SetInt("gems", 3); });
    // row.first is the encrypted row key of "gems", captured as it was written. Erasing that row
    // bypasses SecurePrefs, yet the next read must miss it while "coins" stays readable.
    PrefStorage::Default().Erase(row.first);
    EXPECT_FALSE(SecurePrefs::HasKey("gems"));
    EXPECT_EQ(SecurePrefs::GetInt("coins"), 10);
    PrefStorage::Default().DeleteAll();
    EXPECT_FALSE(SecurePrefs::HasKey("coins"));
}

// ---- bad data ---------------------------------------------------------------

std::string Flip(std::string s, size_t at) {
    // XOR with a non-zero constant changes the byte whatever its value (0x00 becomes 0x5a), so the
    // damage cannot be a no-op. The modulo keeps the offset within the string, which must not be
    // empty. The string is taken by value, leaving the caller's row intact.
    s[at % s.size()] = static_cast<char>(s[at % s.size()] ^ 0x5a);
    return s;
}

// Each case damages the stored rows directly; the victim must then read as
// absent (live and after a relaunch), the bystander must read as before, and
// exactly one warning must appear that gives away nothing stored.
TEST_F(SecurePrefsTest, DamagedEntriesReadAsAbsentWithOneWarning) {
    using Row = std::pair<std::string, std::string>;
    struct Case {
        const char* name;
        // The keys that must read as absent after the damage. Their number also determines the
        // expected Dump size, so a key whose entry stays readable must not be listed.
        std::vector<std::string> victims;
        std::function<void(PrefStorage&, const Row& coins, const Row& name)> damage;
    };
    // The offsets depend on the stored layout: as the case names say, 0 is the tag byte, 5 lies in
    // the nonce, 26 in the ciphertext and the last byte in the auth tag. If that layout changes,
    // they have to move with it, or a case will damage a different part than its name says.
    const std::vector<Case> cases = {
        {"value tag byte",
         {"coins"},
         [](PrefStorage& s, const Row& c, const Row&) { s.Set(c.first, Flip(c.second, 0)); }},
        {"value nonce", {"coins"}, [](PrefStorage& s, const Row& c, const Row&) { s.Set(c.first, Flip(c.second, 5)); }},
        {"value ciphertext",
         {"coins"},
         [](PrefStorage& s, const Row& c, const Row&) { s.Set(c.first, Flip(c.second, 26)); }},
        {"value auth tag",
         {"coins"},
         [](PrefStorage& s, const Row& c, const Row&) { s.Set(c.first, Flip(c.second, c.second.size() - 1)); }},
        {"value truncated",
         {"coins"},
         [](PrefStorage& s, const Row& c, const Row&) { s.Set(c.first, c.second.substr(0, 20)); }},
        {"value emptied", {"coins"}, [](PrefStorage& s, const Row& c, const Row&) { s.Set(c.first, ""); }},
        {"key bytes",
         {"coins"},
         [](PrefStorage& s, const Row& c, const Row&) {
             // The original row must go first; otherwise "coins" would still be readable under its
             // proper row key beside the altered copy.
             s.Erase(c.first);
             s.Set(Flip(c.first, 30), c.second);
         }},
        {"two values swapped",
         {"coins", "name"},
         [](PrefStorage& s, const Row& c, const Row& n) {
             // Both values are intact and were encrypted under the current keys, yet neither may
             // be accepted in the other's row: a value is bound to its key. In the copy case
             // below, "coins" keeps its own row and stays readable, so "name" is the sole victim.
             s.Set(c.first, n.second);
             s.Set(n.first, c.second);
         }},
        {"value copied under another key",
         {"name"},
         [](PrefStorage& s, const Row& c, const Row& n) { s.Set(n.first, c.second); }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty store. The keys stay in force across DeleteAll, so the
        // writes can follow without another Initialize.
        SecurePrefs::DeleteAll();
        const Row coins = RowWrittenBy([] { SecurePrefs::SetInt("coins", 4242); });
        const Row name = RowWrittenBy([] { SecurePrefs::SetString("name", "Hidden Hero"); });
        SecurePrefs::SetInt("bystander", 77);

        // Cleared after the setup writes and before the damage, so the count below covers just
        // what reading the damaged store logs.
        platform::Log::ClearHistory();
        c.damage(PrefStorage::Default(), coins, name);

        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "live" : "after relaunch");
            for (const std::string& victim : c.victims) {
                EXPECT_FALSE(SecurePrefs::HasKey(victim)) << victim;
                EXPECT_EQ(SecurePrefs::GetInt(victim), 0);
                EXPECT_EQ(SecurePrefs::GetString(victim), "");
            }
            EXPECT_EQ(SecurePrefs::GetInt("bystander"), 77);
            // Three keys were written: one victim leaves 2 entries, and the swapped pair leaves 1.
            EXPECT_EQ(SecurePrefs::Dump().size(), 3 - c.victims.size());
            // One line per load of the store, however often it is read.
            const std::vector<std::string> warnings = WarningsSince(0);
            // Swapping damages two rows and must still give a single line. The check is fatal
            // since warnings[0] is read next, so a failure here ends the remaining cases too.
            ASSERT_EQ(warnings.size(), 1u);
            for (const std::string& secret :
                 {std::string("4242"), std::string("Hidden Hero"), std::string(kPassword), std::string(kSalt)}) {
                EXPECT_EQ(warnings[0].find(secret), std::string::npos) << warnings[0];
            }
            // Clearing before the relaunch lets the second pass count the new load's warning by
            // itself; otherwise it would find two.
            platform::Log::ClearHistory();
            Relaunch();
        }

        // A new write replaces the damaged entry.
        SecurePrefs::SetInt("coins", 1);
        EXPECT_EQ(SecurePrefs::GetInt("coins"), 1);
    }
}

TEST_F(SecurePrefsTest, AnotherPasswordReadsNothingAndSaysSo) {
    SecurePrefs::SetInt("coins", 500);
    SecurePrefs::SetString("name", "Ada");

    platform::Log::ClearHistory();
    Relaunch(kOtherPassword);
    EXPECT_FALSE(SecurePrefs::HasKey("coins"));
    EXPECT_EQ(SecurePrefs::GetInt("coins"), 0);
    EXPECT_EQ(SecurePrefs::GetString("name"), "");
    EXPECT_TRUE(SecurePrefs::Dump().empty());
    auto warnings = WarningsSince(0);
    ASSERT_EQ(warnings.size(), 1u);
    // The message carries the number of unreadable rows, here both "coins" and "name". The
    // singular form is expected further down.
    EXPECT_NE(warnings[0].find("2 stored entries"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find(std::string(kOtherPassword)), std::string::npos);

    // Writing under the other password leaves the first password's data be.
    SecurePrefs::SetInt("coins", 1);
    platform::Log::ClearHistory();
    Relaunch(kPassword);
    EXPECT_EQ(SecurePrefs::GetInt("coins"), 500);
    EXPECT_EQ(SecurePrefs::GetString("name"), "Ada");
    warnings = WarningsSince(0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("1 stored entry"), std::string::npos) << warnings[0];

    // Switching keys without a relaunch behaves the same.
    SecurePrefs::Initialize(kOtherPassword, kSalt);
    EXPECT_EQ(SecurePrefs::GetInt("coins"), 1);
    // The password is right and only the salt differs, which is enough to make the existing
    // entries unreadable.
    SecurePrefs::Initialize(kPassword, "other-salt-16-ch");
    EXPECT_FALSE(SecurePrefs::HasKey("coins"));
}

// ---- programming errors -------------------------------------------------------

TEST_F(SecurePrefsTest, EveryOperationNeedsAnOpenStore) {
    SecurePrefs::SetInt("k", 1);
    // Initialize from SetUp remains in effect, so the closed store is the one precondition not met
    // by the operations below.
    PrefStorage::CloseDefault();
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"HasKey", [] { SecurePrefs::HasKey("k"); }},
        {"GetInt", [] { SecurePrefs::GetInt("k"); }},
        {"SetInt", [] { SecurePrefs::SetInt("k", 1); }},
        {"GetString", [] { SecurePrefs::GetString("k"); }},
        {"SetString", [] { SecurePrefs::SetString("k", "v"); }},
        {"DeleteAll", [] { SecurePrefs::DeleteAll(); }},
        {"Dump", [] { SecurePrefs::Dump(); }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        try {
            op();
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& e) {
            // The message must name both the operation that was called and the call that was
            // needed first. Exceptions of other types are not caught here and fail the test.
            const std::string msg = e.what();
            EXPECT_NE(msg.find(name), std::string::npos) << msg;
            EXPECT_NE(msg.find("OpenDefault"), std::string::npos) << msg;
        }
    }
    // Opening the store again makes them work, with the data intact.
    PrefStorage::OpenDefault(dir.path());
    // Initialize is not called again: the keys outlive closing the store. The value is still there
    // because the failed DeleteAll above removed nothing.
    EXPECT_EQ(SecurePrefs::GetInt("k"), 1);
}

TEST_F(SecurePrefsTest, BadArgumentsAreRejectedWithoutEchoingSecrets) {
    // The passwords are 10 and 27 characters in the first two cases, the salt is 4 in the third,
    // and both are empty in the last. One wrong length is enough for rejection.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"short-pass", std::string(kSalt)},
        {"a-password-that-is-too-long", std::string(kSalt)},
        {std::string(kPassword), "salt"},
        {"", ""},
    };
    for (const auto& [password, salt] : bad) {
        SCOPED_TRACE(password + " / " + salt);
        try {
            SecurePrefs::Initialize(password, salt);
            ADD_FAILURE() << "expected an error";
        } catch (const std::invalid_argument& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("16 characters"), std::string::npos) << msg;
            // Searching for an empty string succeeds at position 0, so the last case would fail
            // this check whatever the message said.
            if (!password.empty()) {
                EXPECT_EQ(msg.find(password), std::string::npos) << msg;
            }
        }
    }
    // A rejected Initialize keeps the keys already in use.
    SecurePrefs::SetInt("still", 1);
    EXPECT_EQ(SecurePrefs::GetInt("still"), 1);

    // An empty key is refused for reads as well as writes. The type is invalid_argument, distinct
    // from the runtime_error thrown when the store is closed or Initialize has not run.
    EXPECT_THROW(SecurePrefs::SetInt("", 1), std::invalid_argument);
    EXPECT_THROW(SecurePrefs::GetString(""), std::invalid_argument);
    EXPECT_THROW(SecurePrefs::HasKey(""), std::invalid_argument);
}

// Runs every operation with a store open but no Initialize; 0 when each one
// threw the right error and nothing was written.
int ExerciseWithoutInitialize() {
    // Repeats the part of SetUp that is needed here, as this runs outside the fixture.
    platform::Log::SetEcho(false);
    Scratch d;
    PrefStorage::OpenDefault(d.path());
    int failures = 0;
    const std::vector<std::function<void()>> ops = {
        [] { SecurePrefs::HasKey("k"); },
        [] { SecurePrefs::GetInt("k"); },
        [] { SecurePrefs::SetInt("k", 1); },
        [] { SecurePrefs::GetString("k"); },
        [] { SecurePrefs::SetString("k", ""); },
        [] { SecurePrefs::DeleteAll(); },
        [] { SecurePrefs::Dump(); },
    };
    for (const auto& op : ops) {
        try {
            op();
        } catch (const std::runtime_error& e) {
            if (std::string(e.what()).find("before SecurePrefs::Initialize") != std::string::npos) {
                // Skips the counter below, which is therefore reached both when nothing was thrown
                // and when the message was a different one.
                continue;
            }
        }
        ++failures;
    }
    // Has to be read before the store is closed, since it goes through the open default store.
    const bool written = !PrefStorage::Default().All().empty();
    PrefStorage::CloseDefault();
    // The parent process matches this line on stderr, so its format and the pattern in the death
    // test must change together.
    std::fprintf(stderr, "failures=%d written=%d\n", failures, written ? 1 : 0);
    return failures == 0 && !written ? 0 : 1;
}

// Uninitialised state cannot be restored once a test has called Initialize,
// so this check runs in a fresh copy of the test binary.
TEST(SecurePrefsDeathTest, EveryOperationNeedsInitialize) {
    // The "threadsafe" style starts the test binary again and runs this test alone in the child.
    // The "fast" style forks, and the child would inherit keys set by tests that ran earlier in
    // this process. A plain TEST is used because the fixture's SetUp would call Initialize.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EXPECT_EXIT needs the statement to end the process, so the function's result is turned into
    // the exit code. An exception escaping it would end the child without code 0 and fail the
    // check.
    EXPECT_EXIT(std::exit(ExerciseWithoutInitialize()), ::testing::ExitedWithCode(0), "failures=0 written=0");
}

}  // namespace
