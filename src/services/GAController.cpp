/*
 * Reports level starts, finishes and failures as progression events with the level as their single
 * value. The service is initialised in Start, while the log methods work without looking at that,
 * so a level logged before the first frame stands ahead of Initialize in the journal.
 */
#include "services/GAController.h"

#include "services/GameAnalyticsService.h"

namespace game {

void GAController::Awake() { RegisterInstance(this); }

void GAController::Start() {
    // A second instance destroyed its own component on creation: no first frame.
    if (Instance().get() != this) return;
    GameAnalyticsService::Initialize();
}

void GAController::LogLevelStart(std::string levelName) {
    GameAnalyticsService::AddProgressionEvent(GAProgressionStatus::Start, levelName);
}
void GAController::LogLevelEnd(std::string levelName) {
    GameAnalyticsService::AddProgressionEvent(GAProgressionStatus::Complete, levelName);
}
void GAController::LogLevelFail(std::string levelName) {
    GameAnalyticsService::AddProgressionEvent(GAProgressionStatus::Fail, levelName);
}

}  // namespace game
