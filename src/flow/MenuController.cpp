/*
 * Moves the game between the home screen, a running level, the end screens and pause by showing
 * and hiding scene objects. The saved level number in GameManager ties the steps together: a
 * success advances it, a failure leaves it, and starting or restarting builds whatever it names.
 * Levels and their sounds are cleared by tag, which works only while they are active, so the order
 * of clearing, hiding and creating matters throughout. Pause and Resume share a flag and the time
 * scale that was in force before the pause.
 */
#include "flow/MenuController.h"

#include <string>

#include "audio/AudioController.h"
#include "audio/FXController.h"
#include "economy/ScoreController.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "game/core/MusicTrack.h"
#include "game/core/Tags.h"
#include "platform/storage/PrefStorage.h"
#include "platform/storage/SecurePrefs.h"
#include "services/AnalyticsBridge.h"

namespace game {
namespace {

// Only objects active in hierarchy are found: callers show the gameplay root
// before they clear the previous level.
void DestroyTagged(const char* tag) { GameManager::DestroyObjects(platform::FindGameObjectsWithTag(tag)); }

void SetMusic(MusicTrack track) { AudioController::Instance()->set_currentAudio(track); }

std::string CurrentLevelText() { return std::to_string(GameManager::Instance()->currentLevelNumber()); }

}  // namespace

void MenuController::Awake() { RegisterInstance(this); }

// Level numbers start at 1 and template indexes at 0, so number 5 builds levels[4]. With 10
// templates, number 11 asks for index 10, and CreateLevel falls back to level 2 and saves that
// number.
void MenuController::CreateCurrentLevel() {
    LevelController::Instance()->CreateLevel(GameManager::Instance()->currentLevelNumber() - 1);
}

void MenuController::HideEndScreens() {
    successScreen->SetActive(false);
    failScreen->SetActive(false);
    failContinueScreen->SetActive(false);
}

void MenuController::Start() {
    // A second instance destroyed its own component on creation: no first frame.
    if (Instance().get() != this) return;
    if (GameManager::Instance()->currentLevelNumber() == 1) {
        // A new player goes straight into the first level; the scene has
        // the gameplay root shown for this.
        homeScreen->SetActive(false);
        SetMusic(MusicTrack::Level);
        // Must precede creation: the new level's root carries the same tag and would be destroyed
        // along with the old one.
        DestroyTagged(kLevelInfoTag);
        CreateCurrentLevel();
    } else {
        SetMusic(MusicTrack::Home);
        // Cleared while the gameplay root is still shown; once it is hidden, a level under it
        // would no longer be found.
        DestroyTagged(kLevelInfoTag);
        GameManager::Instance()->gamePlay->SetActive(false);
        homeScreen->SetActive(true);
        // Requests the art of the level a start would build, using the idle time on the home
        // screen.
        LevelController::Instance()->PrepareLevelArt(GameManager::Instance()->currentLevelNumber() - 1);
    }
}

void MenuController::StartLevel() {
    SetMusic(MusicTrack::Level);
    GameManager::Instance()->gamePlay->SetActive(true);
    DestroyTagged(kLevelInfoTag);
    DestroyTagged(kTempAudiosTag);
    CreateCurrentLevel();
    homeScreen->SetActive(false);
    levelsPanel->SetActive(false);
    mainMenuUI->SetActive(false);
}

void MenuController::ShowHomeScreen() {
    // Comes before the root is hidden, or sounds beneath it would be missed by the search.
    DestroyTagged(kTempAudiosTag);
    SetMusic(MusicTrack::Home);
    HideEndScreens();
    // The level instance stays, hidden with the root, until the next start.
    GameManager::Instance()->gamePlay->SetActive(false);
    mainMenuUI->SetActive(true);
    homeScreen->SetActive(true);
}

// Adds nothing to the level number, since ShowSuccessScreen has already advanced it; another step
// here would skip a level.
void MenuController::NextLevel() {
    HideEndScreens();
    StartLevel();
}

void MenuController::Restart() {
    HideEndScreens();
    SetMusic(MusicTrack::Level);
    GameManager::Instance()->gamePlay->SetActive(true);
    DestroyTagged(kLevelInfoTag);
    DestroyTagged(kTempAudiosTag);
    CreateCurrentLevel();
}

void MenuController::ShowHomeScreenSuccess() {
    ShowHomeScreen();
    GameManager& gm = *GameManager::Instance();
    platform::Log::Warning("currentLevelNumber: " + std::to_string(gm.currentLevelNumber()));
    platform::Log::Warning("lastPlayedLevelNumber: " + std::to_string(gm.lastFinishedLevelNumber()));
}

void MenuController::ResetGameData(std::string sceneName) {
    // Checked before anything is deleted: a reset that cannot load its scene
    // must not have wiped the player's progress on the way.
    platform::RequireScene(sceneName);
    // Both stores are emptied before the load, so the new scene's first frames read defaults
    // instead of old progress.
    SecurePrefs::DeleteAll();
    platform::PrefStorage::Default().DeleteAll();
    platform::LoadScene(sceneName);
}

void MenuController::ContinueLevel() {
    // CreateLevel stored these properties from the running level's root. The rewarded grant first
    // checks that the failed level is still current and its screen still shown.
    LevelController::Instance()->levelProperties->continueEvent.Invoke("continue event");
    failContinueScreen->SetActive(false);
}

void MenuController::ShowLevels() {
    levelsPanel->SetActive(true);
    levelButtonSpawner->CheckForLevelNumbers();
}

void MenuController::ShowSuccessScreen() {
    GameManager& gm = *GameManager::Instance();
    // Only ever raised: replaying level 3 after finishing 7 keeps 7. It must run before the
    // advance below, or a level not yet played would count as finished.
    if (gm.lastFinishedLevelNumber() < gm.currentLevelNumber()) gm.set_lastFinishedLevelNumber(gm.currentLevelNumber());
    // Stops one past the last template: with 10 levels, 10 becomes 11 and 11 stays, which the next
    // start turns into level 2.
    if (static_cast<int>(gm.levels.size()) >= gm.currentLevelNumber())
        gm.set_currentLevelNumber(gm.currentLevelNumber() + 1);
    // Read after the advance: the finish report names the level that follows.
    AnalyticsBridge::Instance()->LogLevelFinishEvent(CurrentLevelText());
    successScreen->SetActive(true);
    FXController::Instance()->PlayFxSound(FXTypes::successlevel);
    ScoreController& score = *ScoreController::Instance();
    // Paid each time this screen is shown, replays included.
    score.set_goldEarned(ScoreController::AddSaturated(score.goldEarned(), kSuccessReward));
}

void MenuController::FailScreen() {
    // The number has not moved on a failure, so this report names the level that was lost.
    AnalyticsBridge::Instance()->LogLevelFailEvent(CurrentLevelText());
    failScreen->SetActive(true);
    FXController::Instance()->PlayFxSound(FXTypes::faillevel);
    SetMusic(MusicTrack::Failure);
}

void MenuController::FailContinueScreen() {
    failContinueScreen->SetActive(true);
    FXController::Instance()->PlayFxSound(FXTypes::faillevel);
    SetMusic(MusicTrack::Failure);
    AnalyticsBridge::Instance()->LogLevelFailEvent(CurrentLevelText());
}

void MenuController::OnBack() {
    if (pausePanel && pausePanel->activeInHierarchy()) return;
    // The gameplay root stays shown beneath an end screen, so without this test the back button
    // would pause a level that is already over.
    const bool endScreen = successScreen->activeSelf() || failScreen->activeSelf() || failContinueScreen->activeSelf();
    if (GameManager::Instance()->gamePlay->activeInHierarchy() && !endScreen) {
        Pause();
    } else if (homeScreen->activeInHierarchy() && quitPanel) {
        quitPanel->SetActive(true);
    }
}

void MenuController::Pause() {
    // A second pause would save the time scale 0, and Resume would then leave the game frozen.
    if (paused_) return;
    paused_ = true;
    timeScaleBeforePause_ = platform::Time::timeScale();
    platform::Time::SetTimeScale(0);
    // The level's sounds hold with its time; the music plays on.
    for (platform::GameObject* o : platform::FindGameObjectsWithTag(kTempAudiosTag))
        if (auto* src = o->GetComponent<platform::AudioSource>()) src->Pause();
    if (pausePanel) pausePanel->SetActive(true);
}

void MenuController::Resume() {
    if (pausePanel) pausePanel->SetActive(false);
    if (!paused_) return;
    paused_ = false;
    // Restores the earlier scale, not a fixed 1: a level running at 0.5 continues at 0.5.
    platform::Time::SetTimeScale(timeScaleBeforePause_);
    for (platform::GameObject* o : platform::FindGameObjectsWithTag(kTempAudiosTag))
        if (auto* src = o->GetComponent<platform::AudioSource>()) src->UnPause();
}

void MenuController::PauseToHome() {
    // Has to come first, because ShowHomeScreen touches neither the time scale nor the paused
    // flag. Otherwise game time would stand still at home, delayed calls with it, and the next
    // Pause would return early.
    Resume();
    ShowHomeScreen();
}

}  // namespace game
