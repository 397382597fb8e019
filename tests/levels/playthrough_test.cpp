// The whole game played as a player plays it, by taps only: each level's
// cards are tapped when they show, every level is won in turn, the level grid
// opens up, and after level 8 the play goes on with level 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameDriver.h"

namespace {
using namespace testing_support;

// The sensible choice of each decision, level by level.
const std::vector<std::vector<std::string>> kWinningCards = {
    {"Level1_ButtonA", "Level1_ButtonB"},     {"Level2_ButtonA01", "Level2_ButtonB02"},
    {"Level3_ButtonA01", "Level3_ButtonB02"}, {"Level4_ButtonA02", "Level4_ButtonB02"},
    {"Level5_ButtonA02", "Level5_ButtonB01"}, {"Level6_ButtonA02", "Level6_ButtonB01"},
    {"Level7_ButtonA02", "Level7_ButtonB02"}, {"Level8_ButtonA02", "Level8_ButtonB02"},
};

class Playthrough : public ::testing::Test {
protected:
    // Plays on until `name` is shown; false after `seconds` of game time without it.
    bool WaitFor(const std::string& name, double seconds = 20) {
        bool shown = game.WaitUntilActive(name, seconds);
        CollectErrors(game.Dump());
        return shown;
    }
    void CollectErrors(const platform::Value& d) {
        if (const platform::Value* l = d.Find("log"))
            for (const auto& e : l->items())
                if (e.Find("level")->AsString() != "info") errors.push_back(e.Find("text")->AsString());
    }

    Scratch dir;
    GameDriver game{dir.path(), {"--strict"}};
    std::vector<std::string> errors;
};

TEST_F(Playthrough, EveryLevelIsWonByTapsAndThenTheGameGoesOnWithLevelTwo) {
    for (size_t i = 0; i < kWinningCards.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        SCOPED_TRACE("level " + std::to_string(level));
        for (const std::string& card : kWinningCards[i]) {
            ASSERT_TRUE(WaitFor(card)) << card << " never showed";
            ASSERT_TRUE(game.Tap(card).Find("ok")->AsBool()) << card;
        }
        ASSERT_TRUE(WaitFor("SuccessScreen")) << "no success";
        platform::Value d = game.Dump();
        EXPECT_EQ(PrefInt(d, "goldEarned"), 50 * level);
        EXPECT_EQ(PrefInt(d, "lastPlayedLevelNumber", 1), level) << "absent reads as 1";
        EXPECT_EQ(PrefInt(d, "currentLevel"), level + 1);
        ASSERT_TRUE(game.Tap("NextButton").Find("ok")->AsBool());
        d = game.Dump();
        const std::string expected = level < 8 ? "Level_00" + std::to_string(level + 1) : "Level_002";
        EXPECT_EQ(d.Find("level")->AsString(), expected);
    }
    // The ninth level played is level 2 again, and it plays to its first card.
    EXPECT_TRUE(WaitFor("Level2_ButtonA01"));
    // Every tile of the grid is open now.
    game.Send("call MenuController.ShowLevels");
    platform::Value d = game.Dump();
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(IsActive(d, "Level_" + std::to_string(n) + "/Lock")) << n;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
