#include "levels/level_002/Level_002.h"

#include "audio/AudioController.h"
#include "flow/MenuController.h"
#include "game/core/MusicTrack.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

void Level_002::Start() {
    Ref<UICanvas> canvas = UICanvas::Instance();
    buttonA01 = At(canvas->level2Buttons, 0, "level2Buttons");
    buttonA02 = At(canvas->level2Buttons, 1, "level2Buttons");
    buttonB01 = At(canvas->level2Buttons, 2, "level2Buttons");
    buttonB02 = At(canvas->level2Buttons, 3, "level2Buttons");
    buttonB03 = At(canvas->level2Buttons, 4, "level2Buttons");
    AnimatorOf(camera001).SetInteger("Level002_ArrowDecider", 1);
}

ObjectRef Level_002::CameraField(const std::string& field) const {
    if (field == "camera001") return camera001;
    if (field == "camera002") return camera002;
    if (field == "camera003") return camera003;
    throw EngineError("Level_002 has no camera field " + field);
}

void Level_002::Describe(ClassBuilder<Level_002>& c) {
    using L = Level_002;
    c.field("buttonA01", &L::buttonA01).field("buttonA02", &L::buttonA02).field("buttonB01", &L::buttonB01)
        .field("buttonB02", &L::buttonB02).field("buttonB03", &L::buttonB03)
        .field("camera001", &L::camera001).field("camera002", &L::camera002).field("camera003", &L::camera003)
        .field("camera001_animator", &L::camera001_animator).field("camera003_animator", &L::camera003_animator)
        .field("CarOpen", &L::CarOpen).field("CarSpeed", &L::CarSpeed)
        .field("char_1", &L::char_1).field("char_2", &L::char_2).field("char_2_head", &L::char_2_head)
        .field("char_3", &L::char_3).field("charCarHand", &L::charCarHand).field("char_4", &L::char_4)
        .field("char_5", &L::char_5).field("char_5_head", &L::char_5_head).field("char_6", &L::char_6)
        .field("char_6_head", &L::char_6_head).field("char_1_head", &L::char_1_head)
        .field("glue", &L::glue).field("oil", &L::oil).field("glueAnim01", &L::glueAnim01)
        .field("glueAnim02", &L::glueAnim02).field("carholdinghand", &L::carholdinghand)
        .field("carholdingcar", &L::carholdingcar).field("car", &L::car).field("kasis01", &L::kasis01)
        .field("kasis02", &L::kasis02).field("ufo", &L::ufo).field("eye01", &L::eye01).field("eye02", &L::eye02)
        .field("hand", &L::hand)
        .field("particleshine", &L::particleshine).field("particleheart", &L::particleheart)
        .field("wheelPat", &L::wheelPat).field("wheelair", &L::wheelair)
        .field("ufoParticle01", &L::ufoParticle01).field("ufoParticle02", &L::ufoParticle02)
        .field("smokeangry01", &L::smokeangry01).field("smokeangry02", &L::smokeangry02)
        .field("smokeangry03", &L::smokeangry03).field("smokeangry04", &L::smokeangry04)
        .field("smokeangry05", &L::smokeangry05).field("smokeangry06", &L::smokeangry06)
        .field("smokePat01", &L::smokePat01).field("Confeti", &L::Confeti).field("Confeti02", &L::Confeti02)
        .field("TxtzZz", &L::TxtzZz)
        .field("angryManFace", &L::angryManFace).field("normalManFace", &L::normalManFace)
        .field("successScreen", &L::successScreen).field("failContinueScreen", &L::failContinueScreen)
        .field("failScreen", &L::failScreen);
}

// ---- camera 1 ---------------------------------------------------------------------

void Level_002_Camera_001::Level002PauseA() {
    Show(level002->buttonA01);
    Show(level002->buttonA02);
}

void Level_002_Camera_001::OnButtonA01Clicked() {
    Level_002& l = *level002;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("Level002_A_Pause", 1);
    Show(l.glue);
    Hide(l.char_1);
    Show(l.char_2);
}

void Level_002_Camera_001::OnButtonA02Clicked() {
    Level_002& l = *level002;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("Level002_A_Pause", 2);
    Hide(l.char_1);
    Show(l.char_3);
    Show(l.oil);
}

void Level_002_Camera_001::glueAnim01() { Show(level002->glueAnim01); }
void Level_002_Camera_001::glueAnim02() { Show(level002->glueAnim02); }

void Level_002_Camera_001::AnimationCameraChar1Texture() {
    Level_002& l = *level002;
    FaceSwap(l.char_2_head, l.angryManFace);
    Show(l.smokeangry03);
    Show(l.smokeangry04);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_002_Camera_001::carHolder() {
    Level_002& l = *level002;
    Show(l.carholdinghand);
    Hide(l.carholdingcar);
    Hide(l.glueAnim02);
    Hide(l.glueAnim01);
}

void Level_002_Camera_001::carOpen() {
    Level_002& l = *level002;
    FaceSwap(l.char_2_head, l.normalManFace);
    Hide(l.smokeangry03);
    Hide(l.smokeangry04);
    Hide(l.carholdinghand);
    Show(l.carholdingcar);
    l.CarOpen->SetInteger("Car_Open", 2);
    // The door's sound comes a second later; it plays even if the level is left.
    DelayedCall(1.0f, [] { PlayFx(FXTypes::level002_car_open); }, "level 2 car-open sound");
}

void Level_002_Camera_001::camera02Car() {
    Level_002& l = *level002;
    Show(camera002);
    Show(l.charCarHand);
    l.CarSpeed->SetInteger("Level002_Car_speed", 1);
    l.CarOpen->SetInteger("Car_Open", 1);
    Hide(camera001);
}

void Level_002_Camera_001::oilHide() {
    Level_002& l = *level002;
    Hide(l.oil);
    Show(l.particleshine);
    Show(l.particleheart);
}

void Level_002_Camera_001::FailScreen() { MenuController::Instance()->FailScreen(); }

void Level_002_Camera_001::OnButtonB01Clicked() {
    Level_002& l = *level002;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Hide(l.buttonB03);
    l.CarSpeed->SetInteger("Level002_Car_speedB01", 1);
    l.camera003_animator->SetInteger("Level002_Camera_D02", 1);
    Show(l.kasis01);
}

void Level_002_Camera_001::OnButtonB02Clicked() {
    Level_002& l = *level002;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Hide(l.buttonB03);
    Show(l.kasis02);
    l.camera003_animator->SetInteger("Level002_Camera_D02", 2);
    l.CarSpeed->SetInteger("Level002_Car_speedB01", 2);
}

void Level_002_Camera_001::OnButtonB03Clicked() {
    Level_002& l = *level002;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Hide(l.buttonB03);
    l.camera003_animator->SetInteger("Level002_Camera_D02", 3);
    Show(l.ufo);
    PlayFx(FXTypes::level002_ufo);
}

void Level_002_Camera_001::Describe(ClassBuilder<Level_002_Camera_001>& c) {
    using C = Level_002_Camera_001;
    c.field("level002", &C::level002).field("camera001", &C::camera001).field("camera002", &C::camera002)
        .field("camera003", &C::camera003)
        .operation("Level002PauseA", &C::Level002PauseA)
        .operation("OnButtonA01Clicked", &C::OnButtonA01Clicked)
        .operation("OnButtonA02Clicked", &C::OnButtonA02Clicked)
        .operation("glueAnim01", &C::glueAnim01)
        .operation("glueAnim02", &C::glueAnim02)
        .operation("AnimationCameraChar1Texture", &C::AnimationCameraChar1Texture)
        .operation("carHolder", &C::carHolder)
        .operation("carOpen", &C::carOpen)
        .operation("camera02Car", &C::camera02Car)
        .operation("oilHide", &C::oilHide)
        .operation("FailScreen", &C::FailScreen)
        .operation("OnButtonB01Clicked", &C::OnButtonB01Clicked)
        .operation("OnButtonB02Clicked", &C::OnButtonB02Clicked)
        .operation("OnButtonB03Clicked", &C::OnButtonB03Clicked);
}

// ---- camera 2 ---------------------------------------------------------------------

void Level_002_Camera_002::camera01Car() {
    Level_002& l = *level002;
    Show(camera003);
    Show(l.char_4);
    Hide(l.charCarHand);
    Hide(camera002);
}

void Level_002_Camera_002::HideCam2() { Hide(camera002); }

void Level_002_Camera_002::Describe(ClassBuilder<Level_002_Camera_002>& c) {
    using C = Level_002_Camera_002;
    c.field("level002", &C::level002).field("camera002", &C::camera002).field("camera003", &C::camera003)
        .operation("camera01Car", &C::camera01Car)
        .operation("HideCam2", &C::HideCam2);
}

// ---- camera 3 ---------------------------------------------------------------------

void Level_002_Camera_003::PauseD() {
    Show(level002->buttonB01);
    Show(level002->buttonB02);
    Show(level002->buttonB03);
}

void Level_002_Camera_003::carHide() {
    Hide(level002->car);
    Show(level002->char_6);
}

void Level_002_Camera_003::CharPat() { Show(level002->smokePat01); }

void Level_002_Camera_003::Char6_Angry() {
    Level_002& l = *level002;
    FaceSwap(l.char_6_head, l.angryManFace);
    Show(l.smokeangry05);
    Show(l.smokeangry06);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_002_Camera_003::ufoParticle01() { Show(level002->ufoParticle01); }
void Level_002_Camera_003::ufoParticle02() { Show(level002->ufoParticle02); }
void Level_002_Camera_003::ufoParticleHide() {
    Hide(level002->ufoParticle02);
    Hide(level002->ufoParticle01);
}

void Level_002_Camera_003::WheelPat() {
    Show(level002->wheelPat);
    Show(level002->wheelair);
}

void Level_002_Camera_003::CarWindowOpen() {
    Level_002& l = *level002;
    l.CarOpen->SetInteger("Car_Open", 3);
    Hide(l.char_4);
    Show(l.char_5);
    Show(l.eye01);
    Show(l.eye02);
}

void Level_002_Camera_003::AnimationCameraChar1Texture() {
    Level_002& l = *level002;
    FaceSwap(l.char_5_head, l.angryManFace);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    PlayFx(FXTypes::level001_child_laugh);
    Hide(l.eye01);
    Hide(l.eye02);
}

void Level_002_Camera_003::FailContinueScreen() { MenuController::Instance()->FailContinueScreen(); }

void Level_002_Camera_003::ShowSuccessScreen() {
    MenuController::Instance()->ShowSuccessScreen();
    Show(level002->Confeti);
    Show(level002->Confeti02);
}

void Level_002_Camera_003::OnContinue() {
    Level_002& l = *level002;
    // The bonus choice is not offered again after a continue.
    Show(l.buttonB01);
    Show(l.buttonB02);
    l.camera003_animator->SetInteger("Level002_Camera_D02", 0);
    l.camera003_animator->SetTrigger("Level002_TurnBack");
    l.CarSpeed->SetInteger("Level002_Car_speedB01", 0);
    l.CarSpeed->SetTrigger("Level002_Car_TurnBack");
    Hide(l.kasis01);
    AudioController::Instance()->set_currentAudio(MusicTrack::Level);
}

void Level_002_Camera_003::Describe(ClassBuilder<Level_002_Camera_003>& c) {
    using C = Level_002_Camera_003;
    c.field("level002", &C::level002).field("camera002", &C::camera002).field("camera003", &C::camera003)
        .operation("PauseD", &C::PauseD)
        .operation("carHide", &C::carHide)
        .operation("CharPat", &C::CharPat)
        .operation("Char6_Angry", &C::Char6_Angry)
        .operation("ufoParticle01", &C::ufoParticle01)
        .operation("ufoParticle02", &C::ufoParticle02)
        .operation("ufoParticleHide", &C::ufoParticleHide)
        .operation("WheelPat", &C::WheelPat)
        .operation("CarWindowOpen", &C::CarWindowOpen)
        .operation("AnimationCameraChar1Texture", &C::AnimationCameraChar1Texture)
        .operation("FailContinueScreen", &C::FailContinueScreen)
        .operation("ShowSuccessScreen", &C::ShowSuccessScreen)
        .operation("OnContinue", &C::OnContinue);
}

// ---- glue ---------------------------------------------------------------------------

Level_002& Level_002_Glue_Anim::Level() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* l = o->GetComponent<Level_002>()) return *l;
    throw EngineError("Level_002_Glue_Anim on " + gameObject().Path() + " is not inside level 2");
}

void Level_002_Glue_Anim::glueAnim01() { Show(Level().glueAnim01); }
void Level_002_Glue_Anim::glueAnim02() { Show(Level().glueAnim02); }

void Level_002_Glue_Anim::Describe(ClassBuilder<Level_002_Glue_Anim>& c) {
    using C = Level_002_Glue_Anim;
    c.operation("glueAnim01", &C::glueAnim01).operation("glueAnim02", &C::glueAnim02);
}

}  // namespace game
