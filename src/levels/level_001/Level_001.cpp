#include "levels/level_001/Level_001.h"

#include "audio/AudioController.h"
#include "flow/MenuController.h"
#include "game/core/MusicTrack.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

void Level_001::Start() {
    Ref<UICanvas> canvas = UICanvas::Instance();
    buttonA = At(canvas->level1Buttons, 0, "level1Buttons");
    buttonB = At(canvas->level1Buttons, 1, "level1Buttons");
    buttonC = At(canvas->level1Buttons, 2, "level1Buttons");
    Hide(ball);
    hand = canvas->hand;
}

ObjectRef Level_001::CameraField(const std::string& field) const {
    if (field == "camera001") return camera001;
    throw EngineError("Level_001 has no camera field " + field);
}

void Level_001::Describe(ClassBuilder<Level_001>& c) {
    c.field("buttonA", &Level_001::buttonA)
        .field("buttonB", &Level_001::buttonB)
        .field("buttonC", &Level_001::buttonC)
        .field("hand", &Level_001::hand)
        .field("camera001", &Level_001::camera001)
        .field("camera001_animator", &Level_001::camera001_animator)
        .field("char_1", &Level_001::char_1)
        .field("char_1_head", &Level_001::char_1_head)
        .field("char_2", &Level_001::char_2)
        .field("char_2_head", &Level_001::char_2_head)
        .field("char_3", &Level_001::char_3)
        .field("ball", &Level_001::ball)
        .field("ball2", &Level_001::ball2)
        .field("ball3", &Level_001::ball3)
        .field("bowling_ball", &Level_001::bowling_ball)
        .field("balloon", &Level_001::balloon)
        .field("glass", &Level_001::glass)
        .field("smokeangry01", &Level_001::smokeangry01)
        .field("smokeangry02", &Level_001::smokeangry02)
        .field("smokeangry03", &Level_001::smokeangry03)
        .field("smokeangry04", &Level_001::smokeangry04)
        .field("smokePat01", &Level_001::smokePat01)
        .field("HearthParticle", &Level_001::HearthParticle)
        .field("TxtzZz", &Level_001::TxtzZz)
        .field("Confeti", &Level_001::Confeti)
        .field("angryManFace", &Level_001::angryManFace)
        .field("successScreen", &Level_001::successScreen)
        .field("failContinueScreen", &Level_001::failContinueScreen);
}

// ---- camera script -------------------------------------------------------------

void Level_001_Camera_001::AnimationCameraPauseA1() {
    Show(level001->buttonA);
    Show(level001->hand);
}

void Level_001_Camera_001::OnButtonAClicked() {
    Level_001& l = *level001;
    Hide(l.buttonA);
    Hide(l.hand);
    Show(l.ball);
    l.camera001_animator->SetTrigger("Level001_Pause01");
}

void Level_001_Camera_001::AnimationCameraHouseInsideB1() {
    Show(level001->ball2);
    Show(level001->char_1);
}

void Level_001_Camera_001::AnimationCameraChar1Texture() {
    Level_001& l = *level001;
    FaceSwap(l.char_1_head, l.angryManFace);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_001_Camera_001::AnimationCameraPauseB1() {
    Show(level001->buttonB);
    Show(level001->buttonC);
}

void Level_001_Camera_001::HideBObjects() {
    Level_001& l = *level001;
    Hide(l.char_1);
    Hide(l.buttonB);
    Hide(l.buttonC);
    Hide(l.ball2);
    Hide(l.ball3);
}

void Level_001_Camera_001::OnButtonBClicked() {
    Level_001& l = *level001;
    HideBObjects();
    l.camera001_animator->SetInteger("Level001_Pause02", 1);
    Show(l.bowling_ball);
    Hide(l.ball3);
    Show(l.char_2);
}

void Level_001_Camera_001::OnButtonCClicked() {
    Level_001& l = *level001;
    HideBObjects();
    l.camera001_animator->SetInteger("Level001_Pause02", 2);
    Show(l.balloon);
    Hide(l.ball3);
    Show(l.char_3);
}

void Level_001_Camera_001::AnimationCameraChar2Texture() {
    Level_001& l = *level001;
    FaceSwap(l.char_2_head, l.angryManFace);
    Show(l.smokeangry03);
    Show(l.smokeangry04);
    PlayFx(FXTypes::level001_child_laugh02);
}

void Level_001_Camera_001::PatEffect() { Show(level001->smokePat01); }
void Level_001_Camera_001::HeartParticle() { Show(level001->HearthParticle); }
void Level_001_Camera_001::TxtzZz() {}

void Level_001_Camera_001::ShowSuccessScreen() {
    MenuController::Instance()->ShowSuccessScreen();
    Show(level001->Confeti);
}

void Level_001_Camera_001::ShowFailContinueScreen() { MenuController::Instance()->FailContinueScreen(); }

void Level_001_Camera_001::OnContinue() {
    Level_001& l = *level001;
    Hide(l.buttonB);
    Hide(l.buttonC);
    l.camera001_animator->SetInteger("Level001_Pause02", 0);
    l.camera001_animator->SetTrigger("Level001_Continue");
    Show(l.char_1);
    Hide(l.char_3);
    Hide(l.balloon);
    Show(l.ball3);
    Hide(l.HearthParticle);
    AudioController::Instance()->set_currentAudio(MusicTrack::Level);
}

void Level_001_Camera_001::Describe(ClassBuilder<Level_001_Camera_001>& c) {
    using C = Level_001_Camera_001;
    c.field("level001", &C::level001)
        .operation("AnimationCameraPauseA1", &C::AnimationCameraPauseA1)
        .operation("OnButtonAClicked", &C::OnButtonAClicked)
        .operation("AnimationCameraHouseInsideB1", &C::AnimationCameraHouseInsideB1)
        .operation("AnimationCameraChar1Texture", &C::AnimationCameraChar1Texture)
        .operation("AnimationCameraPauseB1", &C::AnimationCameraPauseB1)
        .operation("HideBObjects", &C::HideBObjects)
        .operation("OnButtonBClicked", &C::OnButtonBClicked)
        .operation("OnButtonCClicked", &C::OnButtonCClicked)
        .operation("AnimationCameraChar2Texture", &C::AnimationCameraChar2Texture)
        .operation("PatEffect", &C::PatEffect)
        .operation("HeartParticle", &C::HeartParticle)
        .operation("TxtzZz", &C::TxtzZz)
        .operation("ShowSuccessScreen", &C::ShowSuccessScreen)
        .operation("ShowFailContinueScreen", &C::ShowFailContinueScreen)
        .operation("OnContinue", &C::OnContinue);
}

// ---- the glass -------------------------------------------------------------------

void Level_001_Glass::OnTriggerEnter(Collider&) {
    if (!UICanvas::Instance()->ballSent) return;
    gameObject().Get<Animator>().SetTrigger("crackGlass");
    PlayFx(FXTypes::level001_glass_crack);
}

}  // namespace game
