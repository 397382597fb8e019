/*
 * Records initialisation and level progress in the journal, with each status written as a word:
 * completing level 12 gives ["Complete", "12"].
 */
#include "services/GameAnalyticsService.h"

#include "platform/services/ServiceJournal.h"

namespace game {
using platform::Value;

const char* GAProgressionStatusName(GAProgressionStatus s) {
    switch (s) {
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new status is not handled above.
    return "?";
}

void GameAnalyticsService::Initialize() { platform::ServiceJournal::Record(kJournalName, "Initialize", Value::List()); }

void GameAnalyticsService::AddProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
    platform::ServiceJournal::Record(
        kJournalName, "AddProgressionEvent",
        Value::List({Value::Str(GAProgressionStatusName(status)), Value::Str(progression01)}));
}

}  // namespace game
