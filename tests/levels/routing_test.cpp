// The choice routing as the levels declare it: the canvas's 32 operations
// with their names unchanged, each route reaching its camera script, and the
// first-frame copy of the cards when a canvas list is short.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/Rewards.h"
#include "levels/LevelList.h"
#include "levels/UICanvas.h"
#include "levels/level_002/Level_002.h"
#include "levels/level_003/Level_003.h"
#include "platform/Engine.h"
#include "support/InProcessGame.h"

namespace {
using namespace testing_support;

// Holds the choice routing against one literal table, then runs a game with a damaged card list.
// The operations registered on the canvas class are compared with the table as a set, while the
// levels' own answers are read in step with it, so the order of the rows is part of the check. The
// routing tests need only the registered classes; the last test starts an in-process game,
// shortens the canvas list before level 2 is opened, and afterwards reads the log, the level's
// root object and the camera's animator.
struct Row {
    // Both the name registered on UICanvas and the answer CanvasOperation must give for the card
    // of this row.
    const char* operation;
    const char* rootClass;
    // Not the same for a whole level: in level 4 the A cards go through camera001 and the B cards
    // through camera004.
    const char* cameraField;
    const char* script;
    const char* handler;
};

// The routing table every content binding relies on.
const Row kRoutes[] = {
    {"OnLevel1ButtonAClicked", "Level_001", "camera001", "Level_001_Camera_001", "OnButtonAClicked"},
    {"OnLevel1ButtonBClicked", "Level_001", "camera001", "Level_001_Camera_001", "OnButtonBClicked"},
    {"OnLevel1ButtonCClicked", "Level_001", "camera001", "Level_001_Camera_001", "OnButtonCClicked"},
    {"OnLevel2ButtonA01Clicked", "Level_002", "camera001", "Level_002_Camera_001", "OnButtonA01Clicked"},
    {"OnLevel2ButtonA02Clicked", "Level_002", "camera001", "Level_002_Camera_001", "OnButtonA02Clicked"},
    {"OnLevel2ButtonB01Clicked", "Level_002", "camera001", "Level_002_Camera_001", "OnButtonB01Clicked"},
    {"OnLevel2ButtonB02Clicked", "Level_002", "camera001", "Level_002_Camera_001", "OnButtonB02Clicked"},
    {"OnLevel2ButtonB03Clicked", "Level_002", "camera001", "Level_002_Camera_001", "OnButtonB03Clicked"},
    {"OnLevel3ButtonA01Clicked", "Level_003", "camera001", "Level_003_Camera_001", "OnButtonA01Clicked"},
    {"OnLevel3ButtonA02Clicked", "Level_003", "camera001", "Level_003_Camera_001", "OnButtonA02Clicked"},
    {"OnLevel3ButtonB01Clicked", "Level_003", "camera001", "Level_003_Camera_001", "OnButtonB01Clicked"},
    {"OnLevel3ButtonB02Clicked", "Level_003", "camera001", "Level_003_Camera_001", "OnButtonB02Clicked"},
    {"OnLevel4ButtonA01Clicked", "Level_004", "camera001", "Level_004_Camera_001", "OnButtonA01Clicked"},
    {"OnLevel4ButtonA02Clicked", "Level_004", "camera001", "Level_004_Camera_001", "OnButtonA02Clicked"},
    {"OnLevel4ButtonB01Clicked", "Level_004", "camera004", "Level_004_Camera_004", "OnButtonB01Clicked"},
    {"OnLevel4ButtonB02Clicked", "Level_004", "camera004", "Level_004_Camera_004", "OnButtonB02Clicked"},
    {"OnLevel5ButtonA01Clicked", "Level_005", "camera001", "Level_005_Camera_001", "OnButtonA01Clicked"},
    {"OnLevel5ButtonA02Clicked", "Level_005", "camera001", "Level_005_Camera_001", "OnButtonA02Clicked"},
    {"OnLevel5ButtonB01Clicked", "Level_005", "camera001", "Level_005_Camera_001", "OnButtonB01Clicked"},
    {"OnLevel5ButtonB02Clicked", "Level_005", "camera001", "Level_005_Camera_001", "OnButtonB02Clicked"},
    {"OnLevel6ButtonA01Clicked", "Level_006", "camera001", "Level_006_Camera_001", "OnButtonA01Clicked"},
    {"OnLevel6ButtonA02Clicked", "Level_006", "camera001", "Level_006_Camera_001", "OnButtonA02Clicked"},
    {"OnLevel6ButtonB01Clicked", "Level_006", "camera001", "Level_006_Camera_001", "OnButtonB01Clicked"},
    {"OnLevel6ButtonB02Clicked", "Level_006", "camera001", "Level_006_Camera_001", "OnButtonB02Clicked"},
    {"OnLevel7ButtonA01Clicked", "Level_007", "camera001", "Level_007_Camera_001", "OnButtonA01Clicked"},
    {"OnLevel7ButtonA02Clicked", "Level_007", "camera001", "Level_007_Camera_001", "OnButtonA02Clicked"},
    {"OnLevel7ButtonB01Clicked", "Level_007", "camera001", "Level_007_Camera_001", "OnButtonB01Clicked"},
    {"OnLevel7ButtonB02Clicked", "Level_007", "camera001", "Level_007_Camera_001", "OnButtonB02Clicked"},
    {"OnLevel8ButtonA01Clicked", "Level_008", "camera001", "Level_008_Camera_001", "OnButtonA01Clicked"},
    {"OnLevel8ButtonA02Clicked", "Level_008", "camera001", "Level_008_Camera_001", "OnButtonA02Clicked"},
    {"OnLevel8ButtonB01Clicked", "Level_008", "camera001", "Level_008_Camera_001", "OnButtonB01Clicked"},
    {"OnLevel8ButtonB02Clicked", "Level_008", "camera001", "Level_008_Camera_001", "OnButtonB02Clicked"},
};

// Levels and cards are walked in declared order under one running row number. Level 1 has 3 rows,
// level 2 has 5 and the other six have 4 each, 32 in all, so the first card of level 3 must match
// row 8, counted from 0. A card added or moved in a level needs the same change in the table.
TEST(Routing, TheCanvasHasTheThirtyTwoOperationsAndEachLevelRoutesAsTheTableSays) {
    game::RegisterAllClasses();
    const platform::ClassInfo& canvas = platform::Registry::Instance().Get("UICanvas");
    // Sets make the order of registration irrelevant, but they also swallow a name registered
    // twice, which is why the plain count is compared as well.
    std::set<std::string> want, have;
    for (const Row& r : kRoutes) want.insert(r.operation);
    for (const auto& op : canvas.operations) have.insert(op.name);
    EXPECT_EQ(have, want);
    EXPECT_EQ(canvas.operations.size(), std::size(kRoutes)) << "one operation per card";

    size_t rows = 0;
    for (const game::LevelDescriptor* level : game::Levels())
        for (const char* card : level->cards) {
            // The row number moves on before anything is checked, and the checks do not abort, so
            // one wrong card does not shift the rows of those after it.
            const Row& r = kRoutes[rows++];
            SCOPED_TRACE(r.operation);
            EXPECT_EQ(level->CanvasOperation(card), r.operation);
            game::ChoiceRoute route = level->Route(card);
            EXPECT_EQ(route.rootClass, r.rootClass);
            EXPECT_EQ(route.cameraField, r.cameraField);
            EXPECT_EQ(route.scriptClass, r.script);
            EXPECT_EQ(route.handler, r.handler);
        }
    // Catches cards missing at the end of the walk: if level 8 lost its last card, every
    // comparison above would still pass but only 31 rows would be used.
    EXPECT_EQ(rows, std::size(kRoutes));

    // The bonus grant plays the bonus card's route.
    const game::ChoiceRoute* bonus = game::RewardRoute("Level002_Ufo");
    // An assertion that aborts, because the pointer is dereferenced right below.
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->scriptClass, "Level_002_Camera_001");
    EXPECT_EQ(bonus->handler, "OnButtonB03Clicked");
}

// Index 3 is the fourth level, whose rows above end at B02. Asking it for B03 must throw and not
// hand back an empty route.
TEST(Routing, ACardNoCameraAnswersIsAFailingCall) {
    game::RegisterAllClasses();
    EXPECT_THROW(game::Levels()[3]->Route("B03"), platform::EngineError);
}

// A canvas list shorter than the level's cards: the first frame stops at the
// first missing entry, with one error line, and its later steps stay undone.
TEST(Routing, AShortCanvasListStopsTheFirstFrameAtItsFirstMissingEntry) {
    InProcessGame g;
    g.Run(0.1);
    // Must happen before the level is opened, since the copy is made on the level's first frame.
    // With three entries left, indices 0 to 2 (A01, A02, B01) still copy and index 3 (B02) is the
    // first one missing.
    game::UICanvas::Instance()->level2Buttons.resize(3);
    // Throws away the lines logged so far, so that the count below covers only the opening of
    // level 2.
    platform::Log::Drain();
    g.Call("MenuController", "ShowLevels");
    ASSERT_TRUE(g.Tap("Canvas/LevelsPanel/Panel/Grid/Level_2"));
    g.Run(0.05);
    int errors = 0;
    for (const auto& l : platform::Log::Drain())
        if (l.level == platform::LogLevel::Error) {
            ++errors;
            EXPECT_NE(l.text.find("index 3 out of range of level2Buttons (3 entries)"), std::string::npos) << l.text;
        }
    // B03 at index 4 is missing too, yet gives no second line, because the copy has already
    // stopped at index 3.
    EXPECT_EQ(errors, 1);
    // The root is reached through the camera script's own reference to it; its button fields are
    // what the first frame fills.
    auto& root = g.Level("Camera1")->Get<game::Level_002_Camera_001>().level002;
    EXPECT_TRUE(root->buttonB01) << "entries before the missing one are copied";
    EXPECT_FALSE(root->buttonB02);
    EXPECT_FALSE(root->buttonB03);
    EXPECT_EQ(g.Anim("Camera1").GetInteger("Level002_ArrowDecider"), 0) << "the extra step stays undone";
}

}  // namespace
