// The push-notification and social-network start-up of the real game: what
// the two stand-in services are told, in order, once per launch, and that
// nothing they do on their side changes the game, except the social SDK
// halting game time while it covers the game.
#include <algorithm>

#include "economy/ScoreController.h"
#include "flow/AdMobController.h"
#include "flow/FlowPlay.h"
#include "flow/MenuController.h"
#include "platform/log/Log.h"
#include "platform/services/ServiceJournal.h"
#include "platform/storage/SecurePrefs.h"
#include "pred_service_settings.h"
#include "services/PushService.h"
#include "services/SocialService.h"
#include "support/InProcessGame.h"

namespace flow_test {
namespace {

using Lines = std::vector<std::string>;

// Expected calls of one launch, compared as a whole vector, so a missing, extra or swapped call
// fails the test. Arguments follow the call name as a JSON array, and a call without arguments has
// no brackets. The app id is spliced in from the build settings, so changing it there needs no
// edit here.
Lines PushStartUp() {
    return {
        R"(push SetLogLevel ["Verbose","None"])",
        std::string(R"(push StartInit [")") + pred::build::kPushAppId + R"("])",
        "push HandleNotificationOpened",
        "push HandleNotificationReceived",
        "push HandleInAppMessageClicked",
        "push EndInit",
        R"(push SetInFocusDisplaying ["Notification"])",
        "push AddPermissionObserver",
        "push AddSubscriptionObserver",
        "push AddEmailSubscriptionObserver",
        "push GetPermissionSubscriptionState",
    };
}

// IsInitialized appears twice because the state is asked again after Init reports back. Only the
// second answer, true, leads to ActivateApp; when it is false the list ends there, as the
// failed-initialisation test below shows.
const Lines kSocialFirstLaunch = {
    R"(social IsInitialized [false])", "social Init",        R"(social Init.done [true])",
    R"(social IsInitialized [true])",  "social ActivateApp",
};

// Counts exact matches of the text, each comparison adding 0 or 1. A dump without a "log" entry
// gives 0, but an item inside the log must carry a "text".
int InitLines(const Value& dump) {
    int n = 0;
    if (const Value* log = dump.Find("log"))
        for (const auto& l : log->items()) n += l.Find("text")->AsString() == "Facebook SDK Initialized";
    return n;
}

TEST(StartUpServices, EachLaunchRegistersForPushAndActivatesTheAppOnce) {
    FlowGame g(FlowGame::Real{});
    g.Frames(1);
    Value d = g.Dump();
    EXPECT_EQ(CallsOf(d, "push"), PushStartUp());
    EXPECT_EQ(CallsOf(d, "social"), kSocialFirstLaunch);
    EXPECT_EQ(InitLines(d), 1);

    // A dump holds what happened since the previous one, so the start-up calls are already gone.
    // An empty social list here therefore means that three more seconds brought no second
    // activation.
    g.Wait(3);
    d = g.Dump();
    EXPECT_TRUE(CallsOf(d, "social").empty()) << "one activation a launch";
    EXPECT_EQ(CallsOf(d, "push"), Lines{R"(push SendTag ["level_start","1"])"}) << "only the level tags follow";

    // A relaunch is a new process: the SDK starts from nothing again.
    g.Do("relaunch");
    g.Frames(1);
    d = g.Dump();
    EXPECT_EQ(CallsOf(d, "social"), kSocialFirstLaunch);
    EXPECT_EQ(CallsOf(d, "push"), PushStartUp());
    EXPECT_EQ(InitLines(d), 1);
}

// The reset reloads the game scene inside the same launch: the new
// controller finds the SDK initialised, activates at once and logs nothing.
TEST(StartUpServices, AReloadedSceneActivatesAtOnceWithoutTheLogLine) {
    FlowGame g(FlowGame::Real{});
    g.Frames(1);
    g.Call("MenuController.ShowHomeScreen");
    // Discards the launch's own calls and log. Without this the final dump would also hold the
    // first launch's Init sequence and its log line, and the checks for a bare activation and for
    // 0 lines would fail.
    g.Dump();
    g.Tap("SettingsButton");
    g.Tap("StartOverButton");
    g.Tap("ConfirmButton");
    g.Frames(2);
    Value d = g.Dump();
    EXPECT_EQ(CallsOf(d, "social"), (Lines{R"(social IsInitialized [true])", "social ActivateApp"}));
    EXPECT_EQ(InitLines(d), 0);
    EXPECT_EQ(CallsOf(d, "push"), PushStartUp()) << "the new scene's controller registers again";
}

class StartUpInProcess : public ::testing::Test {
protected:
    // The switch is static and outlives a test, so it is put back even when a test never touched
    // it. Otherwise the forced failure would carry over into later tests in the same process.
    void TearDown() override { game::SocialService::SetInitSucceeds(true); }
    // Returns one service's calls without the service name in front, so Init.done with the
    // argument false reads "Init.done [false]". Draining empties the journal for the other
    // services too: a second call straight afterwards finds nothing, whichever service it asks
    // for.
    static Lines Journal(const std::string& service) {
        Lines out;
        for (const auto& c : platform::ServiceJournal::Drain())
            if (c.service == service) {
                std::string line = c.call;
                if (c.args.size()) line.append(" ").append(c.args.ToJson());
                out.push_back(std::move(line));
            }
        return out;
    }
    static int InitLogLines() {
        const auto& h = platform::Log::History();
        return static_cast<int>(std::count_if(
            h.begin(), h.end(), [](const platform::LogLine& l) { return l.text == "Facebook SDK Initialized"; }));
    }
};

TEST_F(StartUpInProcess, AFailedSocialInitialisationIsSilentAndTheGameRunsOn) {
    // Set before the game exists, so the start-up initialisation already meets the failure. The
    // log and journal are process-wide and are emptied next, which keeps lines of earlier tests
    // out of the exact comparisons.
    game::SocialService::SetInitSucceeds(false);
    platform::Log::ClearHistory();
    platform::ServiceJournal::Drain();
    testing_support::InProcessGame g;
    g.Run(1.2);
    EXPECT_EQ(Journal("social"),
              (Lines{R"(IsInitialized [false])", "Init", R"(Init.done [false])", R"(IsInitialized [false])"}))
        << "no activation and no retry";
    EXPECT_EQ(InitLogLines(), 0);
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_NE(g.Level("Camera"), nullptr) << "level 1 plays";
}

// The gold grant is due 0.5 s of game time after its request. Two seconds of frames would cover
// that four times over, yet nothing is paid while the scale is 0. After the hand-back, 0.6 s is
// enough to pass the delay.
TEST_F(StartUpInProcess, TheSdkCoveringTheGameHaltsTimeAndAPendingGrantUntilItHandsBack) {
    testing_support::InProcessGame g;
    g.Run(0.1);
    auto score = game::ScoreController::Instance();
    const int before = score->goldEarned();
    game::AdMobController::Instance()->ShowVideoWithRewardType("moreGold");
    game::SocialService::ShowGame(false);
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
    // Exact equality of doubles is right here, because at scale 0 the clock must not advance at
    // all.
    const double t = platform::Time::time();
    g.Run(2);
    EXPECT_EQ(platform::Time::time(), t);
    EXPECT_EQ(score->goldEarned(), before) << "the grant waits with game time";
    game::SocialService::ShowGame(true);
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    g.Run(0.6);
    EXPECT_GT(score->goldEarned(), before);
}

TEST_F(StartUpInProcess, NotificationsChangeNoScreenLevelOrSavedValue) {
    testing_support::InProcessGame g;
    g.Run(1.5);
    // Flattens saved values, screens and the number of running levels into strings, so a single
    // vector comparison covers them and a failure prints the entry that differs. A screen object
    // that can't be found counts as hidden.
    auto state = [&] {
        std::vector<std::string> s;
        for (const auto& e : platform::SecurePrefs::Dump())
            s.push_back(e.key + "=" + (e.kind == "int" ? std::to_string(e.intValue) : e.stringValue));
        for (const char* screen : {"Canvas/HomeScreen", "Canvas/LevelsPanel", "Canvas/SuccessScreen",
                                   "Canvas/FailScreen", "Canvas/FailContinueScreen"}) {
            platform::GameObject* o = g.world().FindPath(screen);
            s.push_back(std::string(screen) + (o && o->activeInHierarchy() ? " shown" : " hidden"));
        }
        s.push_back("levels running: " + std::to_string(g.world().FindPath("GamePlay")->children().size()));
        return s;
    };
    const auto before = state();
    // Clears the start-up registrations, so the list below holds just the three deliveries.
    platform::ServiceJournal::Drain();
    game::PushService::DeliverNotification({"n1", "Come back!", "Gold is waiting"});
    game::PushService::OpenNotification({{"n1", "Come back!", "Gold is waiting"}, "Opened"});
    game::PushService::ClickInAppMessage({"shop"});
    // Gives a delayed reaction half a second to show itself before the state is compared.
    g.Run(0.5);
    EXPECT_EQ(Journal("push"), (Lines{R"(NotificationShown ["n1","Notification"])",
                                      R"(NotificationOpened ["n1","Opened"])", R"(InAppMessageClicked ["shop"])"}))
        << "shown as a system notification while the game is in front";
    EXPECT_EQ(state(), before);
}

}  // namespace
}  // namespace flow_test
