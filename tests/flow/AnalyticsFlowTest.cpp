// What reaches the three analytics services and the push tags, per service
// and in order (the stand-ins journal every call).
#include <filesystem>
#include <fstream>

#include "flow/FlowPlay.h"

namespace flow_test {
namespace {

using Lines = std::vector<std::string>;

TEST(Analytics, StartUpChecksDependenciesAndSendsTheGameStartWhenAvailable) {
    FlowGame g;
    g.Frames(1);
    // One dump serves all three checks, because a later dump lists only the calls made since this
    // one.
    Value d = g.Dump();
    // The order is part of the check: collection is enabled and the game start logged only after
    // the dependency check has reported "Available".
    EXPECT_EQ(CallsOf(d, "event-logging"), (Lines{
                                               "event-logging CheckAndFixDependenciesAsync",
                                               R"(event-logging CheckAndFixDependenciesAsync.done ["Available"])",
                                               "event-logging SetAnalyticsCollectionEnabled [true]",
                                               "event-logging DefaultInstance",
                                               R"(event-logging LogEvent ["game_start",[]])",
                                           }));
    EXPECT_EQ(CallsOf(d, "game-analytics"), Lines{"game-analytics Initialize"});
    EXPECT_TRUE(CallsOf(d, "app-metrics").empty()) << "the app-metrics service needs no start-up call";
}

TEST(Analytics, AMissingDependencySendsNoGameStartButLevelEventsStillGo) {
    FlowGame g("FlowFixture", {"--event-logging-status", "missing"});
    g.Frames(1);
    // The list ends at the check's result: collection is not enabled and no instance is fetched.
    EXPECT_EQ(CallsOf(g.Dump(), "event-logging"),
              (Lines{"event-logging CheckAndFixDependenciesAsync",
                     R"(event-logging CheckAndFixDependenciesAsync.done ["UnavailableMissing"])"}));
    // Long enough to pass the one-second delay of the level start report.
    g.Wait(1.1);
    // The level event does not depend on the dependency check. The start-up calls are absent
    // because the previous dump already took them.
    EXPECT_EQ(CallsOf(g.Dump(), "event-logging"),
              Lines{R"(event-logging LogEvent ["level_start",[["level_name","1"]]])"});
}

TEST(Analytics, LevelStartsAndFinishesFanOutInOrderWithTheirPushTags) {
    FlowGame g;
    g.Frames(1);
    // Takes the start-up calls out of the way, so the next dump can be expected to be empty.
    g.Dump();
    g.Wait(0.9);
    EXPECT_TRUE(Calls(g.Dump()).empty()) << "the start report waits a second";
    // Brings the waiting to 1.1 seconds, just past the delay that 0.9 did not reach.
    g.Wait(0.2);
    EXPECT_EQ(Calls(g.Dump()), (Lines{
                                   R"(app-metrics ReportEvent ["level_start",{"level_name":"1"}])",
                                   "app-metrics SendEventsBuffer",
                                   R"(event-logging LogEvent ["level_start",[["level_name","1"]]])",
                                   R"(push SendTag ["level_start","1"])",
                                   R"(game-analytics AddProgressionEvent ["Start","1"])",
                               }));
    // The finish is reported under 2 although the start carried 1. The event name differs by
    // service as well: app-metrics gets "level_finish", while event-logging and push get
    // "level_end".
    g.Call("MenuController.ShowSuccessScreen");
    EXPECT_EQ(Calls(g.Dump()), (Lines{
                                   R"(app-metrics ReportEvent ["level_finish",{"level_name":"2"}])",
                                   "app-metrics SendEventsBuffer",
                                   R"(event-logging LogEvent ["level_end",[["level_name","2"]]])",
                                   R"(push SendTag ["level_end","2"])",
                                   R"(game-analytics AddProgressionEvent ["Complete","2"])",
                               }));
}

TEST(Analytics, EachStartReportReadsTheLevelNumberWhenItFires) {
    FlowGame g;
    g.Frames(1);  // level 1 made: its report is due a second later
    // Half the delay: level 1's report is still pending when the level changes.
    g.Wait(0.5);
    g.Call("MenuController.ShowSuccessScreen");
    g.Call("MenuController.NextLevel");  // level 2 made half a second later
    // Drops the calls made by the success screen, whose own push tag would otherwise show up in
    // the next check.
    g.Dump();
    // Now 1.1 seconds after level 1 was made but only 0.6 after level 2, so just the first report
    // is due.
    g.Wait(0.6);
    EXPECT_EQ(CallsOf(g.Dump(), "push"), Lines{R"(push SendTag ["level_start","2"])"})
        << "level 1's report fires after the advance and carries 2";
    // Level 2 is now 1.1 seconds old and sends its own report. The same tag therefore arrives
    // twice, once for each level made.
    g.Wait(0.5);
    EXPECT_EQ(CallsOf(g.Dump(), "push"), Lines{R"(push SendTag ["level_start","2"])"});
}

TEST(Analytics, BonusAndScreenNamesReachOnlyTheirTwoServices) {
    FlowGame g;
    g.Frames(1);
    // Clears the start-up calls. No further wait follows, so the level start report stays out of
    // the list below.
    g.Dump();
    g.Call("AnalyticsBridge.LogLevelBonusClickedEvent 2");
    g.Call("AnalyticsBridge.LogScreenName Home");
    // Uses the calls of all services, not one service's, so a stray push tag or game-analytics
    // event would fail the comparison.
    EXPECT_EQ(Calls(g.Dump()), (Lines{
                                   R"(app-metrics ReportEvent ["bonus_clicked",{"level_name":"2"}])",
                                   "app-metrics SendEventsBuffer",
                                   R"(event-logging LogEvent ["bonus_clicked",[["level_name","2"]]])",
                                   R"(app-metrics ReportEvent ["screen_name",{"screen_name":"Home"}])",
                                   "app-metrics SendEventsBuffer",
                                   R"(event-logging LogEvent ["screen_view",[["screen_name","Home"]]])",
                               }));
}

TEST(Analytics, EveryServiceKeepsAJournalInTheDataFolder) {
    FlowGame g;
    g.Frames(1);
    g.Wait(1.1);
    g.Call("MenuController.FailScreen");
    // Reads a journal file line by line. A file that cannot be opened gives an empty list, which
    // then fails the comparisons below. Unlike a dump, the file still holds the calls from the
    // start of the run.
    auto lines = [&](const std::string& service) {
        std::ifstream in(g.dataDir() + "/" + service + ".journal.jsonl");
        Lines out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    };
    EXPECT_EQ(lines("push"), Lines{R"({"call":"SendTag","args":["level_start","1"]})"}) << "a fail sets no tag";
    EXPECT_EQ(lines("game-analytics"),
              (Lines{R"({"call":"Initialize","args":[]})", R"({"call":"AddProgressionEvent","args":["Start","1"]})",
                     R"({"call":"AddProgressionEvent","args":["Fail","1"]})"}));
    // Two reports, the level start and the fail, each followed by a SendEventsBuffer call.
    EXPECT_EQ(lines("app-metrics").size(), 4u);
    // Five start-up calls, as listed in the first test, plus one event for the level start and one
    // for the fail.
    EXPECT_EQ(lines("event-logging").size(), 7u);
}

}  // namespace
}  // namespace flow_test
