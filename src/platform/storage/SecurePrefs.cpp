/*
 * Keeps named integers and strings encrypted in the default PrefStorage and serves reads from a
 * decrypted copy in memory. Initialize turns the password and salt into three keys; the other
 * calls depend on them. Each later call takes the one mutex, and Ready reloads the cache if the
 * store was replaced or changed from outside. Reads then look in the map alone, while writes
 * encrypt, go to the store first and update the map after. The helpers in the unnamed namespace
 * that take a State expect the caller to hold its mutex.
 */
#include "platform/storage/SecurePrefs.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/storage/PrefStorage.h"

namespace platform {
namespace {

// Stored layouts (all byte strings in PrefStorage):
//   key   = kKeyTag   | nonce(24) | AEAD_keyKey(plain key; ad = kKeyTag, nonce)
//           nonce = BLAKE2b-192 keyed with nonceKey over the plain key
//   value = kValueTag | nonce(24, random) | AEAD_valueKey(kind | payload; ad = kValueTag | stored key)
// AEAD is XChaCha20-Poly1305; its 24-byte nonce is big enough to pick at
// random on every write without ever repeating in practice.
//
// The key tag is a byte no UTF-8 text starts with, so the engine's own plain
// entries in the same store are never mistaken for ours.
constexpr unsigned char kKeyTag = 0xA1;
// First byte of a stored value and also first byte of its associated data, so it is authenticated
// as well as checked.
constexpr unsigned char kValueTag = 0x01;
constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kKeyLen = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

// These numbers are written inside the encrypted values, so renumbering them would make existing
// saves read wrongly or not at all.
enum class Kind : unsigned char { Int = 1, String = 2 };

// Counted in bytes, for the password and the salt alike.
constexpr size_t kSecretLength = 16;

// One key per job, so that the keyed hash and the two encryptions never share key material.
struct Keys {
    unsigned char nonceKey[kKeyLen];
    unsigned char keyKey[kKeyLen];
    unsigned char valueKey[kKeyLen];
};

struct Entry {
    // The encrypted form of the map's plain key, kept so that rewriting an existing entry need not
    // encrypt its name again.
    std::string storedKey;
    Kind kind = Kind::Int;
    std::int32_t intValue = 0;
    std::string stringValue;
};

// Together with std::equal_to<> this lets find() take a string_view without building a
// std::string. It works because a string and a view of the same text hash alike.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The mutex guards every other field. It is not recursive, so a public method that holds it must
// not call another public method.
struct State {
    std::mutex mutex;
    bool initialized = false;
    Keys keys{};
    // The cache holds every readable entry of the store it was loaded from,
    // valid while that store's generation only moved by our own writes.
    bool cacheValid = false;
    // Instance and generation together name the store state that the cache mirrors; a difference
    // in either makes Ready load again.
    std::uint64_t cacheInstance = 0;
    std::uint64_t cacheGeneration = 0;
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> entries;
};

State& S() {
    static State s;
    return s;
}

const unsigned char* U(const char* p) { return reinterpret_cast<const unsigned char*>(p); }
// A default-made view may hold a null pointer; this swaps in an empty literal, so libsodium gets a
// real address along with length 0.
const unsigned char* U(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data() ? s.data() : ""); }

// Hashes a fixed label, with the password as the BLAKE2b key and the salt in its own parameter,
// into a master key, then expands that into three subkeys. The label, personalisation, context and
// subkey numbers are all part of the result: changing one makes existing entries unreadable.
void DeriveKeys(std::string_view password, std::string_view salt, Keys* out) {
    // The password is compiled into the game, so anyone who can read the
    // save can also read the binary: slowing the derivation down (Argon2)
    // would buy no protection and cost ~10x the whole init budget (see the
    // storage benchmark). A keyed BLAKE2b is the PRF that matters here.
    static const unsigned char kPersonal[crypto_generichash_blake2b_PERSONALBYTES] = {
        'P', 'r', 'e', 'd', 'P', 'r', 'e', 'f', 's', '.', 'k', 'd', 'f', '.', 'v', '1'};
    // The hash call takes the salt as a bare pointer and reads a fixed number of bytes, so the
    // length Initialize checks must equal that number.
    static_assert(crypto_generichash_blake2b_SALTBYTES == kSecretLength);
    static const char kLabel[] = "prefs master key";
    unsigned char master[crypto_kdf_KEYBYTES];
    crypto_generichash_blake2b_salt_personal(master, sizeof master, U(kLabel), sizeof kLabel - 1, U(password),
                                             password.size(), U(salt), kPersonal);
    static const char kContext[crypto_kdf_CONTEXTBYTES + 1] = "PredPref";
    crypto_kdf_derive_from_key(out->nonceKey, kKeyLen, 1, kContext, master);
    crypto_kdf_derive_from_key(out->keyKey, kKeyLen, 2, kContext, master);
    crypto_kdf_derive_from_key(out->valueKey, kKeyLen, 3, kContext, master);
    sodium_memzero(master, sizeof master);
}

// Gives the same bytes for the same name and keys, which is what lets Write hit the existing row.
// The result is 41 bytes longer than the name (1 tag, 24 nonce, 16 authenticator): a 5-byte name
// is stored as 46 bytes.
std::string EncryptKey(const Keys& k, std::string_view plain) {
    std::string out(1 + kNonce + plain.size() + kTag, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    p[0] = kKeyTag;
    // The nonce must be in place before the encryption below, which reads it from the output
    // buffer.
    crypto_generichash_blake2b(p + 1, kNonce, U(plain), plain.size(), k.nonceKey, kKeyLen);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(p + 1 + kNonce, &written, U(plain), plain.size(), p, 1, nullptr, p + 1,
                                               k.keyKey);
    return out;
}

std::optional<std::string> DecryptKey(const Keys& k, std::string_view stored) {
    // Also keeps the size subtraction below from wrapping around. Exactly 41 bytes passes here and
    // would decrypt to an empty name.
    if (stored.size() < 1 + kNonce + kTag) return std::nullopt;
    const unsigned char* p = U(stored);
    std::string plain(stored.size() - 1 - kNonce - kTag, '\0');
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &written, nullptr,
                                                   p + 1 + kNonce, stored.size() - 1 - kNonce, p, 1, p + 1,
                                                   k.keyKey) != 0) {
        return std::nullopt;
    }
    // Only the nonce a lookup would compute counts, so Dump() never lists an
    // entry that HasKey() cannot find.
    unsigned char expect[kNonce];
    crypto_generichash_blake2b(expect, kNonce, U(plain), plain.size(), k.nonceKey, kKeyLen);
    if (sodium_memcmp(expect, p + 1, kNonce) != 0) return std::nullopt;
    return plain;
}

// Binds the value to its row by authenticating the stored key with it, without storing that key
// again. An integer has 5 plain bytes (kind and 4 of payload) and takes 46 stored; an empty string
// has 1 and takes 42.
std::string EncryptValue(const Keys& k, std::string_view storedKey, Kind kind, std::string_view payload) {
    std::string plain;
    plain.reserve(1 + payload.size());
    plain.push_back(static_cast<char>(kind));
    plain.append(payload);

    std::string ad;
    ad.reserve(1 + storedKey.size());
    ad.push_back(static_cast<char>(kValueTag));
    ad.append(storedKey);

    std::string out(1 + kNonce + plain.size() + kTag, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    p[0] = kValueTag;
    randombytes_buf(p + 1, kNonce);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(p + 1 + kNonce, &written, U(plain), plain.size(), U(ad), ad.size(),
                                               nullptr, p + 1, k.valueKey);
    return out;
}

std::optional<Entry> DecryptValue(const Keys& k, const std::string& storedKey, std::string_view stored) {
    // The extra 1 is the kind byte, so plain[0] exists once decryption succeeds.
    if (stored.size() < 1 + kNonce + kTag + 1) return std::nullopt;
    const unsigned char* p = U(stored);
    if (p[0] != kValueTag) return std::nullopt;
    // Must be built byte for byte as in EncryptValue, or authentication fails for every entry.
    std::string ad;
    ad.reserve(1 + storedKey.size());
    ad.push_back(static_cast<char>(kValueTag));
    ad.append(storedKey);

    std::string plain(stored.size() - 1 - kNonce - kTag, '\0');
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &written, nullptr,
                                                   p + 1 + kNonce, stored.size() - 1 - kNonce, U(ad), ad.size(), p + 1,
                                                   k.valueKey) != 0) {
        return std::nullopt;
    }
    Entry e;
    e.storedKey = storedKey;
    const auto kind = static_cast<unsigned char>(plain[0]);
    if (kind == static_cast<unsigned char>(Kind::Int) && plain.size() == 5) {
        e.kind = Kind::Int;
        std::uint32_t u = 0;
        // Least significant byte first, whatever the machine's byte order. Going through unsigned
        // char stops bytes of 0x80 and up from being sign-extended over the others.
        for (int i = 0; i < 4; ++i) u |= std::uint32_t(static_cast<unsigned char>(plain[1 + i])) << (8 * i);
        e.intValue = static_cast<std::int32_t>(u);
    } else if (kind == static_cast<unsigned char>(Kind::String)) {
        e.kind = Kind::String;
        // For an empty string the plaintext is just the kind byte, and substr(1) gives "", so the
        // entry still exists for HasKey.
        e.stringValue = plain.substr(1);
    } else {
        // Authenticated but of a shape this build does not write: a newer
        // game's save, say. Not readable here.
        return std::nullopt;
    }
    return e;
}

// Counterpart of the loop in DecryptValue: 258 (0x102) becomes the bytes 02 01 00 00, and -1
// becomes four ff bytes.
std::string IntPayload(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((u >> (8 * i)) & 0xff);
    return out;
}

// Reads the whole store into the cache. Unreadable entries are dropped from
// it (they read as absent) and reported in one line.
void Load(State& s, PrefStorage& storage) {
    s.entries.clear();
    // Stays false until the loop is done, so an exception on the way leaves a cache that the next
    // call reloads, not a partial one taken as complete.
    s.cacheValid = false;
    size_t badKeys = 0;
    size_t badValues = 0;
    for (auto& [storedKey, storedValue] : storage.All()) {
        // Entries without our tag belong to others: they are skipped without being counted as bad.
        if (storedKey.empty() || static_cast<unsigned char>(storedKey[0]) != kKeyTag) continue;
        std::optional<std::string> plain = DecryptKey(s.keys, storedKey);
        if (!plain) {
            ++badKeys;
            continue;
        }
        std::optional<Entry> e = DecryptValue(s.keys, storedKey, storedValue);
        if (!e) {
            ++badValues;
            continue;
        }
        // Two stored keys cannot yield the same name, since DecryptKey accepts just the nonce
        // derived from that name; emplace therefore drops nothing.
        s.entries.emplace(std::move(*plain), std::move(*e));
    }
    s.cacheInstance = storage.instanceId();
    s.cacheGeneration = storage.generation();
    s.cacheValid = true;
    if (badKeys + badValues > 0) {
        Log::Warning("SecurePrefs: " + std::to_string(badKeys + badValues) + " stored entr" +
                     (badKeys + badValues == 1 ? "y" : "ies") + " in " + storage.path() +
                     " failed to decrypt or authenticate (" + std::to_string(badKeys) + " by key, " +
                     std::to_string(badValues) +
                     " by value: edited, or written under another password); they read as "
                     "absent");
    }
}

// Checks the preconditions every call shares and brings the cache up to date.
PrefStorage& Ready(State& s, const char* op) {
    if (!s.initialized) {
        throw std::runtime_error(std::string("SecurePrefs::") + op + " called before SecurePrefs::Initialize");
    }
    if (!PrefStorage::HasDefault()) {
        throw std::runtime_error(std::string("SecurePrefs::") + op +
                                 ": no preference storage is open (call "
                                 "PrefStorage::OpenDefault first)");
    }
    PrefStorage& storage = PrefStorage::Default();
    // The instance is compared too, because a newly opened store could show the same generation
    // number as the one before it.
    if (!s.cacheValid || s.cacheInstance != storage.instanceId() || s.cacheGeneration != storage.generation()) {
        Load(s, storage);
    }
    return storage;
}

void CheckKey(std::string_view key, const char* op) {
    if (key.empty()) throw std::invalid_argument(std::string("SecurePrefs::") + op + ": key is empty");
}

void Write(State& s, PrefStorage& storage, std::string_view key, Kind kind, std::int32_t i, std::string_view text) {
    auto it = s.entries.find(key);
    // A row whose value was unreadable is missing from the cache, but EncryptKey yields its stored
    // key again, so the write goes to that same row.
    std::string storedKey = it != s.entries.end() ? it->second.storedKey : EncryptKey(s.keys, key);
    const std::string payload = kind == Kind::Int ? IntPayload(i) : std::string(text);
    const std::string storedValue = EncryptValue(s.keys, storedKey, kind, payload);

    storage.Set(storedKey, storedValue);  // throws: the cache is left for a reload

    Entry e;
    e.storedKey = std::move(storedKey);
    e.kind = kind;
    e.intValue = kind == Kind::Int ? i : 0;
    if (kind == Kind::String) e.stringValue.assign(text);
    if (it != s.entries.end()) {
        it->second = std::move(e);
    } else {
        s.entries.emplace(std::string(key), std::move(e));
    }
    // Takes in the change made by our own Set; otherwise the next call would see a foreign
    // generation and decrypt the whole store again.
    s.cacheGeneration = storage.generation();
}

}  // namespace

std::string SecurePrefsEntry::ValueText() const { return kind == "int" ? std::to_string(intValue) : stringValue; }

// Lengths and libsodium are checked before the shared state is touched, so a call that fails there
// leaves earlier keys and cache in use.
void SecurePrefs::Initialize(std::string_view password, std::string_view salt) {
    if (password.size() != kSecretLength) {
        throw std::invalid_argument("SecurePrefs::Initialize: password must be 16 characters, got " +
                                    std::to_string(password.size()));
    }
    if (salt.size() != kSecretLength) {
        throw std::invalid_argument("SecurePrefs::Initialize: salt must be 16 characters, got " +
                                    std::to_string(salt.size()));
    }
    // A negative result is the failure; a repeated start returns 1, so calling Initialize again is
    // fine.
    if (sodium_init() < 0) throw std::runtime_error("SecurePrefs::Initialize: libsodium failed to start");

    Keys keys;
    DeriveKeys(password, salt, &keys);

    State& s = S();
    std::lock_guard<std::mutex> lk(s.mutex);
    sodium_memzero(&s.keys, sizeof s.keys);
    s.keys = keys;
    sodium_memzero(&keys, sizeof keys);
    s.initialized = true;
    // The cached stored keys were made with the old keys, so the entries must go before anything
    // is looked up or written under the new ones.
    s.cacheValid = false;
    s.entries.clear();
    if (PrefStorage::HasDefault()) Load(s, PrefStorage::Default());
}

bool SecurePrefs::HasKey(std::string_view key) {
    CheckKey(key, "HasKey");
    State& s = S();
    std::lock_guard<std::mutex> lk(s.mutex);
    // The returned storage is not needed here, but the call is: it checks the preconditions and
    // refreshes the cache.
    Ready(s, "HasKey");
    return s.entries.find(key) != s.entries.end();
}

std::int32_t SecurePrefs::GetInt(std::string_view key) {
    CheckKey(key, "GetInt");
    State& s = S();
    std::lock_guard<std::mutex> lk(s.mutex);
    Ready(s, "GetInt");
    auto it = s.entries.find(key);
    // A stored 0, a missing entry and a string entry all give 0. HasKey tells the missing one
    // apart, but is true for either kind.
    if (it == s.entries.end() || it->second.kind != Kind::Int) return 0;
    return it->second.intValue;
}

std::string SecurePrefs::GetString(std::string_view key) {
    CheckKey(key, "GetString");
    State& s = S();
    std::lock_guard<std::mutex> lk(s.mutex);
    Ready(s, "GetString");
    auto it = s.entries.find(key);
    if (it == s.entries.end() || it->second.kind != Kind::String) return {};
    return it->second.stringValue;
}

void SecurePrefs::SetInt(std::string_view key, std::int32_t value) {
    CheckKey(key, "SetInt");
    State& s = S();
    std::lock_guard<std::mutex> lk(s.mutex);
    PrefStorage& storage = Ready(s, "SetInt");
    Write(s, storage, key, Kind::Int, value, {});
}

void SecurePrefs::SetString(std::string_view key, std::string_view value) {
    CheckKey(key, "SetString");
    State& s = S();
    std::lock_guard<std::mutex> lk(s.mutex);
    PrefStorage& storage = Ready(s, "SetString");
    Write(s, storage, key, Kind::String, 0, value);
}

void SecurePrefs::DeleteAll() {
    State& s = S();
    std::lock_guard<std::mutex> lk(s.mutex);
    PrefStorage& storage = Ready(s, "DeleteAll");
    s.entries.clear();
    // Marked invalid before the store is emptied: if that throws, the next call reads back
    // whatever is still there.
    s.cacheValid = false;
    storage.DeleteAll();
    s.cacheInstance = storage.instanceId();
    s.cacheGeneration = storage.generation();
    // An empty cache now matches the emptied store, so no reload is needed.
    s.cacheValid = true;
}

std::vector<SecurePrefsEntry> SecurePrefs::Dump() {
    State& s = S();
    std::lock_guard<std::mutex> lk(s.mutex);
    Ready(s, "Dump");
    std::vector<SecurePrefsEntry> out;
    out.reserve(s.entries.size());
    for (const auto& [key, e] : s.entries) {
        SecurePrefsEntry d;
        d.key = key;
        d.kind = e.kind == Kind::Int ? "int" : "string";
        d.intValue = e.intValue;
        d.stringValue = e.stringValue;
        out.push_back(std::move(d));
    }
    // The map has no useful order; sorting by the unique names makes the output the same from run
    // to run.
    std::sort(out.begin(), out.end(),
              [](const SecurePrefsEntry& a, const SecurePrefsEntry& b) { return a.key < b.key; });
    return out;
}

}  // namespace platform
