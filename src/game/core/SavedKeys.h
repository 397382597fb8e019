#pragma once
// Every key of the saved game and the value a read yields while the key is
// absent. The game keeps no copy of its own: each read asks the encrypted
// store (which answers from its cache), each write reaches it at once.
#include <string>

namespace game::saved {

// The 1-based level that starting a level plays.
inline constexpr const char* kCurrentLevel = "currentLevel";
inline constexpr int kCurrentLevelDefault = 1;
// The highest level finished so far (1 also while nothing is finished).
inline constexpr const char* kLastPlayedLevelNumber = "lastPlayedLevelNumber";
inline constexpr int kLastPlayedLevelNumberDefault = 1;
inline constexpr const char* kGoldEarned = "goldEarned";
inline constexpr int kGoldEarnedDefault = 0;
// Index into AudioController.sounds: 0 home, 1 level, 3 failure.
inline constexpr const char* kCurrentAudio = "currentAudio";
inline constexpr int kCurrentAudioDefault = 0;

// The two switches hold "on" or "off"; anything else (absent included) is
// replaced by "on" at the next check.
inline constexpr const char* kMusic = "music";
inline constexpr const char* kFx = "fx";
inline constexpr const char* kOn = "on";
inline constexpr const char* kOff = "off";

// The shop's choices: item names, "" when none.
inline constexpr const char* kSelectedItem = "selectedItem";
inline constexpr const char* kSelectedSeat = "selectedSeat";
inline constexpr const char* kSelectedCarpet = "selectedCarpet";
inline constexpr const char* kSelectedWall = "selectedWall";
inline constexpr const char* kSelectionDefault = "";
// Ownership of one shop item lives under its name plus this suffix; owned
// when the stored value is above 0.
inline constexpr const char* kRightsSuffix = "_rights";
std::string RightsKey(const std::string& itemName);

// The stored value when the key exists, otherwise `absent`.
int ReadInt(const char* key, int absent);
std::string ReadString(const char* key, const std::string& absent);
void WriteInt(const char* key, int value);
void WriteString(const char* key, const std::string& value);

}  // namespace game::saved
