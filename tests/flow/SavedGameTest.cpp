// The saved game across runs: the reset, and the wallet's limits.
#include <climits>

#include "flow/FlowPlay.h"

namespace flow_test {
namespace {

TEST(SavedGame, ResetDeletesEverythingReloadsAndPlaysLikeAFirstRun) {
    FlowGame g;
    g.Frames(1);
    // Fills the save before the reset: two successes move currentLevel from 1 to 3 and store fx
    // and gold, and the tap turns the music off.
    g.Call("MenuController.ShowSuccessScreen");
    g.Call("MenuController.NextLevel");
    g.Call("MenuController.ShowSuccessScreen");
    g.Call("MenuController.ShowHomeScreen");
    g.Tap("MusicButton");
    Value d = g.Dump();
    // Asserted, because the checks after the reset would prove nothing if the save had never been
    // filled.
    ASSERT_EQ(IntPref(d, "currentLevel"), 3);
    ASSERT_EQ(TextPref(d, "music"), "off");
    ASSERT_EQ(TextPref(d, "fx"), "on");

    g.Tap("ResetButton");
    d = g.Dump();
    EXPECT_EQ(PrefCount(d), 0u) << d.Find("prefs")->ToJson();
    g.Frames(1);  // the scene is rebuilt at the end of this frame
    g.Frames(1);  // and this is its first frame
    d = g.Dump();
    EXPECT_EQ(d.Find("scene")->AsString(), "FlowFixture");
    EXPECT_EQ(Level(d), "FlowLevel_one") << "level 1 starts at once again";
    EXPECT_FALSE(Active(d, "Canvas/HomeScreen"));
    EXPECT_EQ(TextPref(d, "music"), "on");
    EXPECT_TRUE(MusicOf(d).playing);
    EXPECT_FALSE(HasPref(d, "currentLevel"));
    EXPECT_FALSE(HasPref(d, "goldEarned"));
    EXPECT_FALSE(HasPref(d, "fx")) << "fx comes back with the first effect";
    EXPECT_EQ(CallsOf(d, "game-analytics"), std::vector<std::string>{"game-analytics Initialize"})
        << "the new scene's controllers start again";
    g.Call("MenuController.ShowSuccessScreen");
    d = g.Dump();
    EXPECT_EQ(TextPref(d, "fx"), "on");
    EXPECT_EQ(IntPref(d, "goldEarned"), 50);
    EXPECT_EQ(IntPref(d, "currentLevel"), 2);
}

TEST(SavedGame, TheBalanceHoldsAtTheLimitsInsteadOfWrappingRound) {
    FlowGame g;
    g.Frames(1);
    // Leaves room for 20 more. The success pays 50, which would pass INT_MAX by 30, so the balance
    // stops at the limit.
    g.Call("ScoreController.GetGolds " + std::to_string(INT_MAX - 20));
    g.Call("MenuController.ShowSuccessScreen");
    EXPECT_EQ(IntPref(g.Dump(), "goldEarned"), INT_MAX);
    g.Call("MenuController.Restart");
    g.Call("MenuController.ShowSuccessScreen");
    EXPECT_EQ(IntPref(g.Dump(), "goldEarned"), INT_MAX);
    g.Call("ScoreController.GetGolds -7");
    // The capped surplus is not remembered: 7 comes straight off INT_MAX.
    EXPECT_EQ(IntPref(g.Dump(), "goldEarned"), INT_MAX - 7);
    // Negative grants lower the balance, below zero too, and stop at the floor.
    g.Call("ScoreController.GetGolds " + std::to_string(INT_MIN));
    // The first INT_MIN takes INT_MAX - 7 to -8. The second would pass the lower limit, so the
    // balance stays at INT_MIN.
    g.Call("ScoreController.GetGolds " + std::to_string(INT_MIN));
    EXPECT_EQ(IntPref(g.Dump(), "goldEarned"), INT_MIN);
}

TEST(SavedGame, ProgressGoldAndSwitchesSurviveARelaunch) {
    FlowGame g;
    g.Frames(1);
    g.Call("MenuController.ShowSuccessScreen");
    g.Call("FXController.fxToggle");  // on -> off
    // A relaunch keeps the data directory, so what is read below comes from the saved file and not
    // from memory.
    g.Do("relaunch");
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_EQ(IntPref(d, "currentLevel"), 2);
    EXPECT_EQ(IntPref(d, "goldEarned"), 50);
    EXPECT_EQ(TextPref(d, "fx"), "off");
    EXPECT_TRUE(Active(d, "Canvas/HomeScreen"));
}

}  // namespace
}  // namespace flow_test
