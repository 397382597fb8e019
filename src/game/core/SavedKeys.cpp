/*
 * Gives reads of the encrypted store a caller-chosen default and builds the ownership keys of shop
 * items.
 */
#include "game/core/SavedKeys.h"

#include "platform/storage/SecurePrefs.h"

namespace game::saved {

std::string RightsKey(const std::string& itemName) { return itemName + kRightsSuffix; }

// The default depends on the key's existence, not its value: a stored 0 comes back as 0.
int ReadInt(const char* key, int absent) { return SecurePrefs::HasKey(key) ? SecurePrefs::GetInt(key) : absent; }

std::string ReadString(const char* key, const std::string& absent) {
    return SecurePrefs::HasKey(key) ? SecurePrefs::GetString(key) : absent;
}

void WriteInt(const char* key, int value) { SecurePrefs::SetInt(key, value); }
void WriteString(const char* key, const std::string& value) { SecurePrefs::SetString(key, value); }

}  // namespace game::saved
