// The level-select grid of the flow fixture: five buttons over three level
// templates, with the default cell sizes (columns 35 apart from x = -230,
// rows 35 apart from y = 23) on a grid at the canvas centre.
#include "flow/FlowPlay.h"

namespace flow_test {
namespace {

constexpr const char* kGrid = "Canvas/LevelsPanel/Grid/";

std::string Tile(int n) { return kGrid + std::string("Level_") + std::to_string(n); }

// Driver coordinates (origin top-left, y down) of button i's centre.
std::string TapAtTile(int i) {
    const int x = 35 * (i % 3) - 230, y = 23 - 35 * (i / 3);
    return "tap-at " + std::to_string(540 + x) + " " + std::to_string(960 - y);
}

void ExpectOpen(const Value& d, int n, bool open) {
    SCOPED_TRACE("Level_" + std::to_string(n));
    EXPECT_TRUE(Active(d, Tile(n)));
    EXPECT_EQ(Active(d, Tile(n) + "/Number"), open);
    EXPECT_EQ(Active(d, Tile(n) + "/Lock"), !open);
}

TEST(LevelGrid, FirstRunOpensLevelsOneAndTwoAndLocksTheRest) {
    FlowGame g;
    g.Frames(1);
    g.Call("MenuController.ShowHomeScreen");
    Value before = g.Dump();
    EXPECT_FALSE(Active(before, Tile(1))) << "no grid before the panel opens";
    g.Tap("LevelsButton");
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, "Canvas/LevelsPanel"));
    for (int n = 1; n <= 5; ++n) ExpectOpen(d, n, n <= 2);
    EXPECT_FALSE(Active(d, Tile(6)));

    // Open buttons sit where the grid puts them; locked ones take no tap.
    for (int i = 2; i < 5; ++i) {
        Value r = g.Send("tap " + std::string("Level_") + std::to_string(i + 1));
        EXPECT_FALSE(r.Find("ok")->AsBool()) << "Level_" << i + 1 << " is locked";
        EXPECT_TRUE(g.Do(TapAtTile(i)).Find("button")->IsNull());
    }
    EXPECT_EQ(Level(g.Dump()), "FlowLevel_one") << "a locked tap starts nothing";
    Value hit = g.Do(TapAtTile(1));
    EXPECT_EQ(hit.Find("button")->AsString(), Tile(2));
    g.Frames(1);
    d = g.Dump();
    EXPECT_EQ(IntPref(d, "currentLevel"), 2) << "the button stores its number before starting";
    EXPECT_EQ(Level(d), "FlowLevel_two");
    EXPECT_FALSE(Active(d, "Canvas/LevelsPanel"));
    EXPECT_FALSE(Active(d, "Canvas/HomeScreen"));
    EXPECT_TRUE(Active(d, "GamePlay"));
    EXPECT_EQ(IntPref(d, "currentAudio"), 1);
}

TEST(LevelGrid, EachOpeningAddsAFreshSetThatShowsTheProgressOfThatMoment) {
    FlowGame g;
    g.Frames(1);
    g.Call("MenuController.ShowLevels");
    // Then level 2 is finished, so levels up to 3 open in the next set.
    g.Call("MenuController.ShowSuccessScreen");  // level 1 done: current 2
    g.Call("MenuController.NextLevel");
    g.Call("MenuController.ShowSuccessScreen");  // level 2 done: last finished 2
    g.Call("MenuController.ShowHomeScreen");
    g.Call("MenuController.ShowLevels");
    Value d = g.Dump();
    EXPECT_EQ(CountActive(d, Tile(1)), 2) << "two sets after two openings";
    EXPECT_EQ(CountActive(d, Tile(3) + "/Lock"), 1) << "the first set keeps its lock";
    EXPECT_EQ(CountActive(d, Tile(3) + "/Number"), 1) << "the new set has level 3 open";
    EXPECT_EQ(CountActive(d, Tile(4) + "/Lock"), 2) << "beyond the templates stays locked";
    // The newest set lies on top: a tap reaches its level 3.
    g.Tap("Level_3");
    g.Frames(1);
    EXPECT_EQ(Level(g.Dump()), "FlowLevel_three");
}

TEST(LevelGrid, LevelOneCanBeChosenAgainAfterPlayHasMovedOn) {
    FlowGame g;
    g.Frames(1);
    g.Call("MenuController.ShowSuccessScreen");
    g.Call("MenuController.NextLevel");
    g.Call("MenuController.ShowSuccessScreen");
    ASSERT_EQ(IntPref(g.Dump(), "currentLevel"), 3);
    g.Call("MenuController.ShowHomeScreen");
    g.Tap("LevelsButton");
    g.Tap("Level_1");
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_EQ(IntPref(d, "currentLevel"), 1);
    EXPECT_EQ(Level(d), "FlowLevel_one");
    // Finishing it again below the last finished level moves on to level 2.
    g.Call("MenuController.ShowSuccessScreen");
    d = g.Dump();
    EXPECT_EQ(IntPref(d, "currentLevel"), 2);
    EXPECT_EQ(IntPref(d, "lastPlayedLevelNumber"), 2);
}

}  // namespace
}  // namespace flow_test
