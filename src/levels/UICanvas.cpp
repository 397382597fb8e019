#include "levels/UICanvas.h"

#include <utility>

#include "flow/AdMobController.h"
#include "flow/LevelController.h"
#include "game/core/ChoiceRoute.h"

namespace game {
using namespace platform;

namespace {
constexpr size_t kRouteCount = 32;
}

const std::vector<CanvasRoute>& UICanvas::Routes() {
    static const std::vector<CanvasRoute> routes = {
        {"OnLevel1ButtonAClicked", "Level_001", "camera001", "Level_001_Camera_001", "OnButtonAClicked"},
        {"OnLevel1ButtonBClicked", "Level_001", "camera001", "Level_001_Camera_001", "OnButtonBClicked"},
        {"OnLevel1ButtonCClicked", "Level_001", "camera001", "Level_001_Camera_001", "OnButtonCClicked"},
        {"OnLevel2ButtonA01Clicked", "Level_002", "camera001", "Level_002_Camera_001", "OnButtonA01Clicked"},
        {"OnLevel2ButtonA02Clicked", "Level_002", "camera001", "Level_002_Camera_001", "OnButtonA02Clicked"},
        {"OnLevel2ButtonB01Clicked", "Level_002", "camera001", "Level_002_Camera_001", "OnButtonB01Clicked"},
        {"OnLevel2ButtonB02Clicked", "Level_002", "camera001", "Level_002_Camera_001", "OnButtonB02Clicked"},
        {"OnLevel2ButtonB03Clicked", nullptr, nullptr, nullptr, nullptr},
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
    return routes;
}

void UICanvas::Route(const CanvasRoute& r) {
    if (!r.rootClass) {
        // The bonus choice asks for a rewarded video; its grant plays the branch.
        AdMobController::Instance()->ShowVideoWithRewardType(std::string("Level002_Ufo"));
        return;
    }
    // A tap meant for another level (or after the level was replaced) has no effect.
    if (!RouteChoice(*LevelController::Instance()->currentLevel,
                     {r.rootClass, r.cameraField, r.scriptClass, r.handler}))
        return;
    if (std::string(r.operation) == "OnLevel1ButtonAClicked") ballSent = true;
}

template <size_t... I>
void UICanvas::DescribeRoutes(ClassBuilder<UICanvas>& c, std::index_sequence<I...>) {
    (c.operation(Routes()[I].operation, &UICanvas::RouteRow<I>), ...);
}

void UICanvas::Describe(ClassBuilder<UICanvas>& c) {
    c.field("level1Buttons", &UICanvas::level1Buttons)
        .field("level2Buttons", &UICanvas::level2Buttons)
        .field("hand", &UICanvas::hand)
        .field("level3Buttons", &UICanvas::level3Buttons)
        .field("level4Buttons", &UICanvas::level4Buttons)
        .field("level5Buttons", &UICanvas::level5Buttons)
        .field("level6Buttons", &UICanvas::level6Buttons)
        .field("level7Buttons", &UICanvas::level7Buttons)
        .field("level8Buttons", &UICanvas::level8Buttons)
        .field("ballSent", &UICanvas::ballSent);
    DescribeRoutes(c, std::make_index_sequence<kRouteCount>{});
}

}  // namespace game
