#pragma once
// The fixture of the level scenario tests: a fresh run of the real game
// through the headless driver, with its own data folder.
#include <gtest/gtest.h>

#include <string>

#include "support/GameDriver.h"

namespace testing_support {

class LevelScenario : public ::testing::Test {
protected:
    // Level `n` started the way the game gets there (GameDriver::StartLevel),
    // `settle` seconds on: its instance is the running level.
    void StartAt(int n, double settle) {
        game.StartLevel(n);
        game.Wait(settle);
        ASSERT_EQ(game.Dump().Find("level")->AsString(), "Level_00" + std::to_string(n));
    }

    Scratch dir;
    GameDriver game{dir.path()};
};

}  // namespace testing_support
