#pragma once
// What the player sees around the levels: home, level select, the gameplay
// root and the three end screens; starting, restarting and advancing levels.
#include <string>

#include "flow/LevelButtonSpawner.h"
#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class MenuController : public platform::Component, public Singleton<MenuController> {
public:
    PRED_COMPONENT(MenuController)

    // Gold paid for every success, also for a level played before.
    static constexpr int kSuccessReward = 50;

    platform::ObjectRef successScreen;
    platform::ObjectRef failScreen;
    platform::ObjectRef failContinueScreen;
    platform::ObjectRef homeScreen;
    platform::ObjectRef levelsPanel;
    platform::ObjectRef mainMenuUI;
    platform::Ref<LevelButtonSpawner> levelButtonSpawner;
    // Authored references that no operation reads.
    platform::ObjectRef level1;
    platform::ObjectRef mainMenuUICanvas;
    platform::ObjectRef levelsButton;
    platform::ObjectRef mainHomeButton;
    platform::ObjectRef settingsButton;
    int levelNumber = 1;
    // Around the operations above, never inside them: the pause panel that
    // the back button opens in a level, and the question it asks at home.
    platform::ObjectRef pausePanel;
    platform::ObjectRef quitPanel;

    void StartLevel();
    void ShowHomeScreen();
    void NextLevel();
    void Restart();
    void ShowHomeScreenSuccess();
    void ResetGameData(std::string sceneName);
    void ContinueLevel();
    void ShowLevels();
    // Call it once per finished level: each call pays the reward again and can advance the saved
    // number.
    void ShowSuccessScreen();
    void FailScreen();
    void FailContinueScreen();

    // The back button with no panel open: in a level it pauses, at home it
    // asks whether to quit.
    void OnBack();
    // Holds the level (its time and its sounds; the music plays on).
    void Pause();
    void Resume();
    // Leaves the paused level for the home screen.
    void PauseToHome();
    bool paused() const { return paused_; }

    void Awake() override;
    // Reads the saved level number, so GameManager's Awake must already have prepared the store.
    void Start() override;

    static void Describe(platform::ClassBuilder<MenuController>& c) {
        PRED_FIELDS(c, MenuController, successScreen, failScreen, failContinueScreen, homeScreen, levelsPanel,
                    mainMenuUI, levelButtonSpawner, level1, mainMenuUICanvas, levelsButton, mainHomeButton,
                    settingsButton, levelNumber);
        PRED_OPERATIONS(c, MenuController, StartLevel, ShowHomeScreen, NextLevel, Restart, ShowHomeScreenSuccess,
                        ResetGameData, ContinueLevel, ShowLevels, ShowSuccessScreen, FailScreen, FailContinueScreen);
        c.namesScene("ResetGameData");
        // Around the operations above: the back button's pause and quit panels.
        PRED_FIELDS(c, MenuController, pausePanel, quitPanel);
        PRED_OPERATIONS(c, MenuController, OnBack, Pause, Resume, PauseToHome);
    }

private:
    bool paused_ = false;
    float timeScaleBeforePause_ = 1;
    // Hides all three end screens, whichever was showing, so callers need not know how the level
    // ended.
    void HideEndScreens();
    void CreateCurrentLevel();
};

}  // namespace game
