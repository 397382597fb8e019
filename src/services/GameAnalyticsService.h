#pragma once
// Local stand-in for the game-analytics client: every call is written to the
// service journal ("game-analytics").
#include <string>

namespace game {

enum class GAProgressionStatus { Start, Complete, Fail };
const char* GAProgressionStatusName(GAProgressionStatus s);

class GameAnalyticsService {
public:
    // Journal: "Initialize" [].
    static void Initialize();
    // Journal: "AddProgressionEvent" [status, progression01].
    static void AddProgressionEvent(GAProgressionStatus status, const std::string& progression01);

    static constexpr const char* kJournalName = "game-analytics";
};

}  // namespace game
