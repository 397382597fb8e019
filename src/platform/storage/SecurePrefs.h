#pragma once
// Encrypted key/value preferences for game state (coins, progress, settings),
// stored in PrefStorage::Default().
//
// Both keys and values are encrypted, so the file shows neither what is saved
// nor under which names, and a hand-edited entry is detected rather than
// believed:
//  - keys are encrypted deterministically (the nonce is a keyed hash of the
//    key), so the same key always maps to the same stored row and a lookup
//    can find it, while Dump() can still recover the plain name;
//  - values are encrypted with a fresh random nonce on every write and
//    authenticated together with their stored key, so a value copied under
//    another key, or from another save, does not decrypt;
//  - integers and text carry a kind inside the authenticated plaintext and
//    never read as each other.
//
// Bad data is not an error: an entry that fails to decrypt or authenticate
// (edited by hand, or written under another password) reads as absent, and
// one warning line reports it (no key, value or secret in it). Reading an
// integer key that holds text, or the reverse, also reads as absent.
//
// Reads are served from memory. Every write reaches the database (committed)
// before it returns; writes made through PrefStorage directly are noticed
// and the cache is rebuilt. Writes by another process while this one runs
// are not seen until the next relaunch.
//
// Calling anything but Initialize before Initialize, or while no default
// PrefStorage is open, is a programming error: std::runtime_error. An empty
// key is std::invalid_argument. Calls may come from several threads (they
// are serialised), though not while PrefStorage::CloseDefault() runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SecurePrefsEntry {
    std::string key;
    std::string kind;           // "int" or "string"
    std::int32_t intValue = 0;  // when kind == "int"
    std::string stringValue;    // when kind == "string"

    // Decimal for integers, the text itself for strings.
    std::string ValueText() const;
};

class SecurePrefs {
public:
    SecurePrefs() = delete;

    // Derives the encryption keys from the build's password and salt (16
    // characters each; see pred_build_secrets.h). Call again after a relaunch
    // or to switch keys; if a default store is open it is read in here.
    static void Initialize(std::string_view password, std::string_view salt);

    static bool HasKey(std::string_view key);
    static std::int32_t GetInt(std::string_view key);  // 0 when absent
    static void SetInt(std::string_view key, std::int32_t value);
    static std::string GetString(std::string_view key);  // "" when absent
    static void SetString(std::string_view key, std::string_view value);
    // Empties the whole PrefStorage::Default() store, entries not written
    // through SecurePrefs included (a progress reset leaves nothing behind).
    static void DeleteAll();

    // Every readable entry, sorted by key (the headless driver's dump).
    static std::vector<SecurePrefsEntry> Dump();
};

}  // namespace platform

using platform::SecurePrefs;
