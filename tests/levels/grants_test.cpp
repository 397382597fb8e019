// Rewarded-video grants: what each reward type does, after its delay, and
// what it does not do.
#include <gtest/gtest.h>

#include "economy/ItemSpawner.h"
#include "flow/AdMobController.h"
#include "platform/storage/SecurePrefs.h"
#include "support/GameDriver.h"
#include "support/InProcessGame.h"

namespace {
using namespace testing_support;

TEST(Grants, TwoMoreGoldRequestsWithinHalfASecondPayTwiceAndGoHomeTwice) {
    Scratch dir;
    GameDriver game(dir.path());
    game.Wait(0.2);
    game.Dump();  // drain the start-up lines
    game.Send("call AdMobController.ShowVideoWithRewardType moreGold");
    game.Wait(0.2);
    game.Send("call AdMobController.ShowVideoWithRewardType moreGold");
    game.Wait(0.2);
    platform::Value d = game.Dump();
    EXPECT_EQ(PrefInt(d, "goldEarned", 0), 0) << "nothing before 0.5 s";
    EXPECT_FALSE(IsActive(d, "HomeScreen"));
    game.Wait(0.2);  // the first grant is due
    d = game.Dump();
    EXPECT_EQ(PrefInt(d, "goldEarned"), 200);
    EXPECT_TRUE(IsActive(d, "HomeScreen"));
    int homeLines = CountLog(d, "currentLevelNumber: ");
    game.Wait(0.2);  // and the second
    d = game.Dump();
    EXPECT_EQ(PrefInt(d, "goldEarned"), 400);
    homeLines += CountLog(d, "currentLevelNumber: ");
    EXPECT_EQ(homeLines, 2) << "each grant goes home";
    EXPECT_TRUE(IsActive(d, "MainMenuUI"));
}

TEST(Grants, UnknownAndWrongCaseTypesDoNothingAtAll) {
    Scratch dir;
    GameDriver game(dir.path());
    game.Wait(0.2);
    platform::Value before = game.Dump();
    for (const char* type : {"MoreGold", "moregold", "ContinueLevel", "level002_ufo", "itemname", "gold"})
        EXPECT_TRUE(
            game.Send(std::string("call AdMobController.ShowVideoWithRewardType ") + type).Find("ok")->AsBool());
    game.Send("call AdMobController.ShowVideoWithRewardType");  // the empty type
    game.Wait(1.0);
    platform::Value d = game.Dump();
    EXPECT_EQ(PrefInt(d, "goldEarned", 0), 0);
    EXPECT_FALSE(IsActive(d, "HomeScreen"));
    EXPECT_TRUE(d.Find("log")->items().empty()) << d.Find("log")->ToJson();
    for (const auto& e : Events(d)) EXPECT_EQ(e.find("bonus"), std::string::npos) << e;
}

TEST(Grants, TimeScaleZeroHoldsAPendingGrantUntilTimeResumes) {
    Scratch dir;
    GameDriver game(dir.path());
    game.Wait(0.2);
    game.Send("call AdMobController.ShowVideoWithRewardType moreGold");
    game.Send("timescale 0");
    game.Wait(3);
    EXPECT_EQ(PrefInt(game.Dump(), "goldEarned", 0), 0);
    game.Send("timescale 1");
    game.Wait(0.55);
    EXPECT_EQ(PrefInt(game.Dump(), "goldEarned"), 200);
}

TEST(Grants, ABonusGrantWhoseLevelIsGoneDoesNothing) {
    Scratch dir;
    GameDriver game(dir.path());
    game.Wait(0.2);
    game.Dump();
    // Level 1 runs: the level-2 bonus finds no level 2 and stays silent.
    game.Send("call AdMobController.ShowVideoWithRewardType Level002_Ufo");
    game.Wait(1);
    platform::Value d = game.Dump();
    for (const auto& e : Events(d)) EXPECT_EQ(e.find("bonus_clicked"), std::string::npos) << e;
    for (const auto& l : d.Find("log")->items()) EXPECT_NE(l.Find("level")->AsString(), "error") << l.ToJson();
}

// A mended fault: each item grant grants the item its own request named, so
// two quick requests for two items grant both (the shop's two video items).
TEST(Grants, EachItemGrantGrantsTheItemItsRequestNamed) {
    // The beanbag is asked for at 0 s and due at 0.7; the carpet is asked for at 0.3 and due at
    // 1.0. The checks come at 0.75 and 1.05 s. If the grants shared the latest name, the one at
    // 0.7 s would give the carpet and leave the beanbag unowned.
    InProcessGame g;
    auto ad = game::AdMobController::Instance();
    auto spawner = game::ItemSpawner::Instance();
    ad->ShowVideoWithRewardType("itemName", "beanbag");
    g.Run(0.3);
    ad->ShowVideoWithRewardType("itemName", "carpet_star");
    g.Run(0.45);
    EXPECT_TRUE(spawner->Entry("beanbag")->HasRights()) << "0.7 s after its request";
    EXPECT_FALSE(spawner->Entry("carpet_star")->HasRights());
    g.Run(0.3);
    EXPECT_TRUE(spawner->Entry("carpet_star")->HasRights());
    // A seat and a carpet are different categories, so both choices stand, while selectedItem
    // holds the one granted last.
    EXPECT_EQ(spawner->selectedSeat(), "beanbag");
    EXPECT_EQ(spawner->selectedCarpet(), "carpet_star");
    EXPECT_EQ(spawner->selectedItem(), "carpet_star");
    // A one-argument item request names the item of the last two-argument one.
    spawner->Entry("carpet_star")->DeselectItem();
    // The carpet has just been deselected, so finding it selected again shows that this grant
    // placed it. HasRights would prove nothing, since the earlier grant already set it.
    ad->ShowVideoWithRewardType("itemName");
    g.Run(0.8);
    EXPECT_EQ(spawner->selectedCarpet(), "carpet_star");
}

TEST(Grants, AnItemRequestBeforeAnyNamedItemOrForAnUnknownItemGrantsNothing) {
    InProcessGame g;
    auto ad = game::AdMobController::Instance();
    ad->ShowVideoWithRewardType("itemName");
    ad->ShowVideoWithRewardType("itemName", "no_such_item");
    g.Run(1);
    EXPECT_EQ(game::ItemSpawner::Instance()->selectedItem(), "");
    for (const auto& e : platform::SecurePrefs::Dump()) EXPECT_EQ(e.key.find("_rights"), std::string::npos) << e.key;
}

// ---- a continue that outlives its screen ------------------------------------------

// Level 1 from a fresh run to its fail-continue screen (the balloon).
void FailLevel1(GameDriver& game) {
    ASSERT_TRUE(game.WaitUntilActive("Level1_ButtonA", 6));
    game.Tap("Level1_ButtonA");
    ASSERT_TRUE(game.WaitUntilActive("Level1_ButtonC", 10));
    game.Tap("Level1_ButtonC");
    ASSERT_TRUE(game.WaitUntilActive("FailContinueScreen", 10));
    game.Dump();  // drain the log
}

// What the player does within the half second between CONTINUE and the grant.
TEST(Grants, AContinueWhoseScreenOrLevelIsGoneDoesNothingButOneLogLine) {
    struct Way {
        const char* name;
        const char* command;  // after the CONTINUE tap
        const char* why;      // the reason the log line gives
    };
    const Way ways[] = {
        {"home", "call MenuController.ShowHomeScreen", "fail-continue screen is no longer shown"},
        {"restart", "call MenuController.Restart", "level that failed is no longer running"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Scratch dir;
        GameDriver game(dir.path());
        FailLevel1(game);
        ASSERT_TRUE(game.Tap("ContinueButton").Find("ok")->AsBool());
        game.Wait(0.2);
        game.Send(way.command);
        game.Wait(0.5);  // the grant is due
        platform::Value d = game.Dump();
        EXPECT_EQ(CountLog(d, "continueLevel grant dropped"), 1);
        EXPECT_EQ(CountLog(d, way.why), 1) << d.Find("log")->ToJson();
        EXPECT_FALSE(IsActive(d, "Level1_ButtonB"));
        EXPECT_FALSE(IsActive(d, "Level1_ButtonC"));
        EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
        if (std::string(way.name) == "home") {
            EXPECT_TRUE(IsActive(d, "HomeScreen"));
            EXPECT_EQ(Music(d), "music_home") << "the level music stays out of the home screen";
            game.Wait(6);  // long enough for any decision B the continue could have sent the hidden level to
            d = game.Dump();
            EXPECT_FALSE(IsActive(d, "Level1_ButtonB")) << "no cards over the home screen";
            EXPECT_EQ(Music(d), "music_home");
        } else {
            // The fresh level plays from its first decision, with the kid outside only.
            EXPECT_FALSE(IsActive(d, "Inside/char_1"));
            EXPECT_FALSE(IsActive(d, "Inside/char_3"));
            EXPECT_TRUE(game.WaitUntilActive("Level1_ButtonA", 6)) << "decision A is not skipped";
            d = game.Dump();
            EXPECT_FALSE(IsActive(d, "Level1_ButtonB"));
            EXPECT_EQ(Music(d), "music_level");
        }
    }
}

TEST(Grants, TwoContinueTapsResumeTheLevelOnceAndDropTheSecond) {
    Scratch dir;
    GameDriver game(dir.path());
    FailLevel1(game);
    game.Tap("ContinueButton");
    game.Wait(0.1);
    game.Tap("ContinueButton");
    game.Wait(0.45);  // the first grant is due
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
    EXPECT_EQ(CountLog(d, "continueLevel grant dropped"), 0);
    EXPECT_EQ(Music(d), "music_level");
    game.Wait(0.1);  // and the second
    d = game.Dump();
    EXPECT_EQ(CountLog(d, "continueLevel grant dropped: the fail-continue screen is no longer shown"), 1);
    EXPECT_TRUE(game.WaitUntilActive("Level1_ButtonB", 4)) << "back at decision B";
    d = game.Dump();
    EXPECT_TRUE(IsActive(d, "Inside/char_1"));
    EXPECT_FALSE(IsActive(d, "Inside/char_3"));
    for (const auto& l : d.Find("log")->items()) EXPECT_NE(l.Find("level")->AsString(), "error") << l.ToJson();
}

TEST(Grants, AContinueOnTheShownScreenOfTheRunningLevelStillResumesIt) {
    Scratch dir;
    GameDriver game(dir.path());
    FailLevel1(game);
    game.Tap("ContinueButton");
    game.Wait(0.4);
    EXPECT_TRUE(IsActive(game.Dump(), "FailContinueScreen")) << "nothing before 0.5 s";
    game.Wait(0.15);
    platform::Value d = game.Dump();
    EXPECT_FALSE(IsActive(d, "FailContinueScreen"));
    EXPECT_EQ(CountLog(d, "continueLevel grant dropped"), 0);
    EXPECT_TRUE(game.WaitUntilActive("Level1_ButtonB", 4));
}

}  // namespace
