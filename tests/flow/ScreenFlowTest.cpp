// The screens around the levels, played through the headless driver on the
// flow fixture: three stand-in levels whose first frame logs "level N runs".
#include "flow/FlowPlay.h"

namespace flow_test {
namespace {

constexpr const char* kHome = "Canvas/HomeScreen";
constexpr const char* kMenu = "Canvas/HomeScreen/MainMenuUI";
constexpr const char* kSuccess = "Canvas/SuccessScreen";
constexpr const char* kFail = "Canvas/FailScreen";
constexpr const char* kFailContinue = "Canvas/FailContinueScreen";

// What the launch opens on depends on whether level 1 has been finished. With an empty store the
// level starts at once, within the first frame; when a success has been recorded, a relaunch opens
// on the home screen instead. Both runs share one FlowGame because the second reads what the first
// stored.
TEST(ScreenFlow, FirstRunGoesStraightIntoLevelOneAndLaterRunsOpenOnHome) {
    FlowGame g;
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_EQ(Level(d), "FlowLevel_one");
    EXPECT_TRUE(Active(d, "GamePlay/FlowLevel_one"));
    EXPECT_FALSE(Active(d, kHome));
    EXPECT_EQ(IntPref(d, "currentAudio"), 1);
    EXPECT_EQ(MusicOf(d).clip, "music_level");
    // Reading the level number does not store it.
    EXPECT_FALSE(HasPref(d, "currentLevel"));
    EXPECT_EQ(LogLines(d, "info"), std::vector<std::string>{"probe Probe: delayed: level one runs"});

    // Finishing level 1 moves the stored number to 2, and that is what makes the relaunch below a
    // later run. Without this call the launch would go into level 1 again.
    g.Call("MenuController.ShowSuccessScreen");
    g.Do("relaunch");
    g.Frames(1);
    d = g.Dump();
    EXPECT_TRUE(Active(d, kHome));
    EXPECT_TRUE(Active(d, kMenu));
    EXPECT_FALSE(Active(d, "GamePlay"));
    EXPECT_EQ(Level(d), "<none>") << "the home path creates no level";
    EXPECT_EQ(IntPref(d, "currentAudio"), 0);
    EXPECT_EQ(MusicOf(d).clip, "music_home");
    EXPECT_TRUE(MusicOf(d).playing);
}

// Follows two successes in a row through the stored numbers. The first takes currentLevel from 1
// to 2 and gold to 50; the second takes them to 3 and 100 and stores lastPlayedLevelNumber for the
// first time, as 2.
TEST(ScreenFlow, SuccessAdvancesRecordsProgressPaysAndKeepsTheLevelMusic) {
    FlowGame g;
    g.Frames(1);
    g.Call("MenuController.ShowSuccessScreen");
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, kSuccess));
    EXPECT_EQ(IntPref(d, "currentLevel"), 2);
    // Finishing level 1 leaves the last finished number at its default 1.
    EXPECT_FALSE(HasPref(d, "lastPlayedLevelNumber"));
    EXPECT_EQ(IntPref(d, "goldEarned"), 50);
    EXPECT_EQ(EffectsAndLoops(d), std::vector<std::string>{"successlevel"});
    EXPECT_EQ(MusicOf(d).clip, "music_level");
    EXPECT_TRUE(MusicOf(d).playing);
    EXPECT_EQ(CallsOf(d, "push"), std::vector<std::string>{R"(push SendTag ["level_end","2"])"})
        << "the finish report carries the advanced number";

    g.Tap("NextButton");
    g.Frames(1);
    d = g.Dump();
    EXPECT_FALSE(Active(d, kSuccess));
    EXPECT_EQ(Level(d), "FlowLevel_two");
    EXPECT_EQ(CountActive(d, "GamePlay/FlowLevel_two"), 1);
    EXPECT_FALSE(Active(d, "GamePlay/FlowLevel_one")) << "the previous instance is cleared";

    g.Call("MenuController.ShowSuccessScreen");
    d = g.Dump();
    EXPECT_EQ(IntPref(d, "currentLevel"), 3);
    EXPECT_EQ(IntPref(d, "lastPlayedLevelNumber"), 2);
    EXPECT_EQ(IntPref(d, "goldEarned"), 100) << "every success pays 50";

    // Restart on the success screen plays the level that follows.
    g.Tap("RestartButton");
    g.Frames(1);
    d = g.Dump();
    EXPECT_FALSE(Active(d, kSuccess));
    EXPECT_EQ(Level(d), "FlowLevel_three");
    EXPECT_EQ(IntPref(d, "currentAudio"), 1);
}

// Each round finishes the playing level, then goes on through NextButton. With three templates the
// stored number runs 1, 2, 3, 4, falls back to 2 and from there repeats 3, 4, 2, so level 1 is not
// played again.
TEST(ScreenFlow, BeyondTheLastLevelPlayCyclesFromLevelTwo) {
    FlowGame g;
    g.Frames(1);
    g.Wait(1.1);  // level 1's own start report
    struct Step {
        const char* level;  // instance playing before the success
        // current is the stored number just after the success, lastFinished the highest one
        // finished. In the fourth row both are 3: finishing level 2 again moves current from 2 to
        // 3, while the 3 already reached is kept.
        int current, lastFinished;
        const char* finishReport;
    };
    const Step steps[] = {
        {"FlowLevel_one", 2, 1, "2"},
        {"FlowLevel_two", 3, 2, "3"},
        // Past the last of three templates the number runs one beyond the list...
        {"FlowLevel_three", 4, 3, "4"},
        // ...and the next start falls back to level 2 and stores 2; a success
        // there no longer raises the last finished number.
        {"FlowLevel_two", 3, 3, "3"},
        {"FlowLevel_three", 4, 3, "4"},
        {"FlowLevel_two", 3, 3, "3"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.level) + " then " + std::to_string(s.current));
        // In the first round this dump also takes away the calls recorded while level 1 started,
        // so the list read after the success belongs to the success.
        Value d = g.Dump();
        ASSERT_EQ(Level(d), s.level);
        g.Call("MenuController.ShowSuccessScreen");
        d = g.Dump();
        EXPECT_EQ(IntPref(d, "currentLevel"), s.current);
        EXPECT_EQ(testing_support::PrefInt(d, "lastPlayedLevelNumber", 1), s.lastFinished);
        EXPECT_EQ(CallsOf(d, "game-analytics").back(),
                  std::string(R"(game-analytics AddProgressionEvent ["Complete",")") + s.finishReport + "\"]");
        g.Tap("NextButton");
        // The start report goes out after a delay, and 1.1 seconds is long enough for it to be in
        // the next dump. A dump taken right after the tap could miss it.
        g.Wait(1.1);
        d = g.Dump();
        const int started = s.current == 4 ? 2 : s.current;
        EXPECT_EQ(IntPref(d, "currentLevel"), started) << "the fallback stores 2";
        EXPECT_EQ(CallsOf(d, "push"),
                  std::vector<std::string>{"push SendTag [\"level_start\",\"" + std::to_string(started) + "\"]"});
    }
}

TEST(ScreenFlow, WithOneTemplateTheFallbackFindsNothingAndNothingChanges) {
    // With a single template, the success stores 2 and level 2 does not exist. The fallback for a
    // number past the end is level 2 as well, so it fails in the same way and nothing gets
    // created.
    FlowGame g("FlowFixtureShort");
    g.Frames(1);
    g.Wait(1.1);  // level 1's own start report
    g.Call("MenuController.ShowSuccessScreen");
    // Taking a dump here empties the recorded calls, so the success's own push is not counted when
    // the list is expected to be empty below.
    EXPECT_EQ(IntPref(g.Dump(), "currentLevel"), 2);
    g.Call("MenuController.NextLevel");
    // This is longer than the 1.1 seconds in which a start report arrives in the other tests, so
    // an empty list means that none is coming.
    g.Wait(1.5);
    Value d = g.Dump();
    EXPECT_EQ(IntPref(d, "currentLevel"), 2) << "level 2 does not exist, so 2 is not stored again or changed";
    EXPECT_FALSE(Active(d, "GamePlay/FlowLevel_one")) << "the old instance was still cleared";
    EXPECT_EQ(Level(d), "<none>");
    EXPECT_TRUE(CallsOf(d, "push").empty()) << "no level-start report was scheduled";
    EXPECT_TRUE(LogLines(d, "error").empty()) << "level creation swallows its failures";
}

// Both fail screens: the same report, sound and music, in their own order.
TEST(ScreenFlow, FailScreensReportTheLevelsOwnNumberAndSwitchToTheFailTrack) {
    // Each name serves twice: as the MenuController method to call and as the screen's object
    // under Canvas. A fresh FlowGame per round keeps the gold and level number of the first from
    // reaching the second.
    for (const char* op : {"FailScreen", "FailContinueScreen"}) {
        SCOPED_TRACE(op);
        FlowGame g;
        g.Frames(1);
        // One success first brings the game to level 2, so the "2" expected in the reports cannot
        // be confused with a default of 1.
        g.Call("MenuController.ShowSuccessScreen");
        g.Tap("NextButton");
        g.Wait(1.1);
        g.Dump();  // drains the start report
        g.Call(std::string("MenuController.") + op);
        Value d = g.Dump();
        EXPECT_TRUE(Active(d, std::string("Canvas/") + op));
        EXPECT_EQ(EffectsAndLoops(d), std::vector<std::string>{"faillevel"});
        EXPECT_EQ(IntPref(d, "currentAudio"), 3);
        EXPECT_EQ(MusicOf(d).clip, "music_fail");
        EXPECT_TRUE(MusicOf(d).playing);
        EXPECT_EQ(Calls(d),
                  (std::vector<std::string>{
                      R"(app-metrics ReportEvent ["level_fail",{"level_name":"2"}])",
                      "app-metrics SendEventsBuffer",
                      R"(event-logging LogEvent ["level_fail",[["level_name","2"],["item_category","time_over"]]])",
                      R"(game-analytics AddProgressionEvent ["Fail","2"])",
                  }));
        EXPECT_EQ(IntPref(d, "currentLevel"), 2);
        EXPECT_EQ(IntPref(d, "goldEarned"), 50) << "a fail pays nothing";

        // Restart after a fail plays the same level again, with the level track.
        g.Tap("RestartButton");
        g.Frames(1);
        d = g.Dump();
        EXPECT_FALSE(Active(d, std::string("Canvas/") + op));
        EXPECT_EQ(Level(d), "FlowLevel_two");
        EXPECT_EQ(CountActive(d, "GamePlay/FlowLevel_two"), 1);
        EXPECT_EQ(MusicOf(d).clip, "music_level");
        EXPECT_EQ(LogLines(d, "info"), std::vector<std::string>{"probe Probe: delayed: level two runs"});

        // And NextLevel after a fail is the same level too.
        g.Call(std::string("MenuController.") + op);
        g.Call("MenuController.NextLevel");
        g.Frames(1);
        EXPECT_EQ(Level(g.Dump()), "FlowLevel_two");
    }
}

TEST(ScreenFlow, ContinueInvokesTheLevelsContinueEventAndHidesTheScreen) {
    FlowGame g;
    g.Frames(1);
    g.Call("MenuController.FailContinueScreen");
    g.Call("MenuController.ContinueLevel");
    Value d = g.Dump();
    EXPECT_FALSE(Active(d, kFailContinue));
    // The log still holds the line from level one's first frame, as no dump was taken before, so
    // the continue line is looked for at the end.
    EXPECT_EQ(LogLines(d, "info").back(), "probe Probe: level one continues");

    // With no level made since the scene was loaded there is no event to
    // invoke: the call fails and the screen stays.
    g.Call("MenuController.ShowSuccessScreen");
    g.Do("relaunch");
    g.Frames(1);
    g.Call("MenuController.FailContinueScreen");
    Value r = g.Send("call MenuController.ContinueLevel");
    EXPECT_FALSE(r.Find("ok")->AsBool());
    EXPECT_TRUE(Active(g.Dump(), kFailContinue));
}

TEST(ScreenFlow, HomeKeepsTheLevelHiddenUntilTheNextStartReplacesIt) {
    FlowGame g;
    g.Frames(1);
    // Starts a looping effect, so that besides the fail sound the home button has a loop to clear
    // and the empty list below proves something.
    g.Call("FXController.PlayFxSoundLoop level004_water");
    g.Call("MenuController.FailScreen");
    g.Tap("HomeButton");
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, kHome));
    EXPECT_TRUE(Active(d, kMenu));
    EXPECT_FALSE(Active(d, kFail));
    EXPECT_FALSE(Active(d, "GamePlay"));
    EXPECT_EQ(Level(d), "FlowLevel_one") << "the instance is kept, hidden";
    EXPECT_TRUE(EffectsAndLoops(d).empty()) << "home clears the temporary sounds";
    EXPECT_EQ(MusicOf(d).clip, "music_home");

    g.Tap("PlayButton");
    g.Frames(1);
    d = g.Dump();
    EXPECT_FALSE(Active(d, kHome));
    EXPECT_EQ(CountActive(d, "GamePlay/FlowLevel_one"), 1) << "the kept instance was replaced, not added to";
    EXPECT_EQ(LogLines(d, "info"), std::vector<std::string>{"probe Probe: delayed: level one runs"});
}

TEST(ScreenFlow, RestartLeavesTheMenusAsTheyAreWhileStartLevelClosesThem) {
    FlowGame g;
    g.Frames(1);
    g.Call("MenuController.ShowHomeScreen");
    g.Call("MenuController.ShowLevels");
    // Restart brings GamePlay back underneath while the home menu and the level panel stay open.
    // The StartLevel call further down starts from that same state and closes both, which makes
    // the difference visible.
    g.Call("MenuController.Restart");
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, "GamePlay/FlowLevel_one"));
    EXPECT_TRUE(Active(d, kMenu));
    EXPECT_TRUE(Active(d, "Canvas/LevelsPanel"));
    g.Call("MenuController.StartLevel");
    d = g.Dump();
    EXPECT_FALSE(Active(d, kHome));
    EXPECT_FALSE(Active(d, "Canvas/LevelsPanel"));
    EXPECT_TRUE(Active(d, "GamePlay"));
}

TEST(ScreenFlow, HomeFromTheLevelPanelLeavesThePanelOpen) {
    FlowGame g;
    g.Frames(1);
    g.Call("MenuController.ShowHomeScreen");
    g.Tap("LevelsButton");
    g.Call("MenuController.ShowHomeScreen");
    EXPECT_TRUE(Active(g.Dump(), "Canvas/LevelsPanel"));
}

TEST(ScreenFlow, ShowHomeScreenSuccessWritesTheTwoLevelNumbersAsWarnings) {
    FlowGame g;
    g.Frames(1);
    g.Call("MenuController.ShowSuccessScreen");
    g.Call("MenuController.ShowHomeScreenSuccess");
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, kHome));
    // After one success the next number is 2 and the last finished is still the default 1,
    // reported although it was not stored. The order of the two lines is part of the check.
    EXPECT_EQ(LogLines(d, "warning"), (std::vector<std::string>{"currentLevelNumber: 2", "lastPlayedLevelNumber: 1"}));
}

TEST(ScreenFlow, CreateLevelKeepSentinelAndBadIndicesChangeNothing) {
    FlowGame g;
    g.Frames(1);
    g.Wait(1.1);
    g.Dump();
    // 7777 lies beyond the three templates just as 5 does, yet it leaves the running level alone,
    // while 5 falls back to level 2. -1 has the same effect as 7777. The dump before the loop took
    // level 1's start report, so the empty call list speaks for CreateLevel alone.
    for (const char* id : {"7777", "-1"}) {
        SCOPED_TRACE(id);
        g.Call(std::string("LevelController.CreateLevel ") + id);
        g.Wait(1.2);
        Value d = g.Dump();
        EXPECT_EQ(CountActive(d, "GamePlay/FlowLevel_one"), 1);
        EXPECT_EQ(Level(d), "FlowLevel_one");
        EXPECT_TRUE(Calls(d).empty()) << "no start report";
        EXPECT_TRUE(LogLines(d, "error").empty());
    }
    // An index beyond the list makes level 2 and stores 2, reported as 2.
    g.Call("LevelController.CreateLevel 5");
    g.Wait(1.1);
    Value d = g.Dump();
    EXPECT_EQ(Level(d), "FlowLevel_two");
    EXPECT_EQ(IntPref(d, "currentLevel"), 2);
    EXPECT_EQ(CallsOf(d, "push"), std::vector<std::string>{R"(push SendTag ["level_start","2"])"});
}

TEST(ScreenFlow, SecondControllersLeaveTheirObjectAndTheRegisteredOnesRun) {
    FlowGame g;
    g.Frames(2);
    Value d = g.Dump();
    EXPECT_TRUE(Active(d, "Duplicates")) << "only the components go";
    // The duplicate game manager's empty level list is never used.
    EXPECT_EQ(Level(d), "FlowLevel_one");
    EXPECT_EQ(CallsOf(d, "game-analytics"), std::vector<std::string>{"game-analytics Initialize"})
        << "the second GAController has no first frame";
    // Two wallets answering would have added 5 twice; a balance of 5 shows that the call reached
    // one controller.
    Value r = g.Send("call ScoreController.GetGolds 5");
    EXPECT_TRUE(r.Find("ok")->AsBool());
    EXPECT_EQ(IntPref(g.Dump(), "goldEarned"), 5) << "one wallet, changed once";
}

}  // namespace
}  // namespace flow_test
