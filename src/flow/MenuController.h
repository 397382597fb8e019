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

    void StartLevel();
    void ShowHomeScreen();
    void NextLevel();
    void Restart();
    void ShowHomeScreenSuccess();
    void ResetGameData(std::string sceneName);
    void ContinueLevel();
    void ShowLevels();
    void ShowSuccessScreen();
    void FailScreen();
    void FailContinueScreen();

    void Awake() override;
    void Start() override;

    static void Describe(platform::ClassBuilder<MenuController>& c) {
        PRED_FIELDS(c, MenuController, successScreen, failScreen, failContinueScreen, homeScreen, levelsPanel,
            mainMenuUI, levelButtonSpawner, level1, mainMenuUICanvas, levelsButton, mainHomeButton, settingsButton,
            levelNumber);
        PRED_OPERATIONS(c, MenuController, StartLevel, ShowHomeScreen, NextLevel, Restart, ShowHomeScreenSuccess,
            ResetGameData, ContinueLevel, ShowLevels, ShowSuccessScreen, FailScreen, FailContinueScreen);
        c.namesScene("ResetGameData");
    }

private:
    void HideEndScreens();
    void CreateCurrentLevel();
};

}  // namespace game
