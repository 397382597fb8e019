#include "levels/level_007/Level_007.h"

#include "audio/AudioController.h"
#include "flow/MenuController.h"
#include "game/core/MusicTrack.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

void Level_007::Start() {
    Ref<UICanvas> canvas = UICanvas::Instance();
    buttonA01 = At(canvas->level7Buttons, 0, "level7Buttons");
    buttonA02 = At(canvas->level7Buttons, 1, "level7Buttons");
    buttonB01 = At(canvas->level7Buttons, 2, "level7Buttons");
    buttonB02 = At(canvas->level7Buttons, 3, "level7Buttons");
}

ObjectRef Level_007::CameraField(const std::string& field) const {
    if (field == "camera001") return camera001;
    if (field == "camera002") return camera002;
    if (field == "camera003") return camera003;
    throw EngineError("Level_007 has no camera field " + field);
}

void Level_007::Describe(ClassBuilder<Level_007>& c) {
    using L = Level_007;
    c.field("buttonA01", &L::buttonA01).field("buttonA02", &L::buttonA02)
        .field("buttonB01", &L::buttonB01).field("buttonB02", &L::buttonB02)
        .field("camera001", &L::camera001).field("camera002", &L::camera002).field("camera003", &L::camera003)
        .field("camera001_animator", &L::camera001_animator)
        .field("flower_animator", &L::flower_animator).field("lamb_animator", &L::lamb_animator)
        .field("bycle_animator", &L::bycle_animator).field("foto_animator", &L::foto_animator)
        .field("helmet_animator", &L::helmet_animator)
        .field("char_1", &L::char_1).field("char_2", &L::char_2).field("char_3", &L::char_3)
        .field("char_4", &L::char_4).field("char_5", &L::char_5).field("char_6", &L::char_6)
        .field("char_1_head", &L::char_1_head).field("char_2_head", &L::char_2_head)
        .field("char_5_head", &L::char_5_head)
        .field("halter01", &L::halter01).field("halter02", &L::halter02).field("halter03", &L::halter03)
        .field("halter04", &L::halter04)
        .field("helmet01", &L::helmet01).field("helmet02", &L::helmet02).field("helmet03", &L::helmet03)
        .field("glovesL01", &L::glovesL01).field("glovesL02", &L::glovesL02)
        .field("glovesR01", &L::glovesR01).field("glovesR02", &L::glovesR02)
        .field("box01", &L::box01).field("box02", &L::box02).field("cement", &L::cement)
        .field("smokeparticle01", &L::smokeparticle01).field("smokeparticle02", &L::smokeparticle02)
        .field("smokeparticle03", &L::smokeparticle03).field("punchparticle", &L::punchparticle)
        .field("starparticle", &L::starparticle).field("eye01", &L::eye01).field("eye02", &L::eye02)
        .field("smokeangry01", &L::smokeangry01).field("smokeangry02", &L::smokeangry02)
        .field("smokeangry03", &L::smokeangry03).field("smokeangry04", &L::smokeangry04)
        .field("EmojiAngry", &L::EmojiAngry).field("HeartParticle", &L::HeartParticle)
        .field("Confeti", &L::Confeti).field("TVScreen01", &L::TVScreen01).field("TVScreen02", &L::TVScreen02)
        .field("angryManFace", &L::angryManFace).field("normalManFace", &L::normalManFace)
        .field("sickManFace", &L::sickManFace).field("coldManFace", &L::coldManFace)
        .field("successScreen", &L::successScreen).field("failContinueScreen", &L::failContinueScreen)
        .field("failScreen", &L::failScreen);
}

// ---- camera script -------------------------------------------------------------

void Level_007_Camera_001::Later(float seconds, void (*action)(Level_007&), const char* label) {
    Ref<Level_007> level = level007;
    DelayedCall(
        seconds,
        [level, action] {
            if (Level_007* l = level.get()) action(*l);
        },
        label);
}

void Level_007_Camera_001::PauseA01() {
    Show(level007->buttonA01);
    Show(level007->buttonA02);
}

void Level_007_Camera_001::OnButtonA01Clicked() {
    Level_007& l = *level007;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("LevelPauseA", 1);
    Hide(l.char_1);
    Show(l.char_2);
    Hide(l.halter01);
    Show(l.halter02);
}

void Level_007_Camera_001::HalterChange() {
    Hide(level007->halter02);
    Show(level007->halter03);
}

void Level_007_Camera_001::OnButtonA02Clicked() {
    Level_007& l = *level007;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("LevelPauseA", 2);
    Hide(l.char_1);
    Show(l.char_3);
    Hide(l.halter01);
    Show(l.halter04);
}

void Level_007_Camera_001::DropAnim() {
    Level_007& l = *level007;
    l.flower_animator->SetInteger("Level007_flower", 1);
    l.lamb_animator->SetInteger("Level007_lamb", 1);
    l.bycle_animator->SetInteger("Level007_gym_bycle", 1);
    l.foto_animator->SetInteger("Level007_foto", 1);
    PlayFx(FXTypes::level007_drop);
}

void Level_007_Camera_001::SmokeAnim() {
    Show(level007->smokeparticle01);
    Later(1.0f, [](Level_007& l) { Show(l.smokeparticle02); }, "level 7 second smoke puff");
    Later(2.0f, [](Level_007& l) { Show(l.smokeparticle03); }, "level 7 third smoke puff");
}

void Level_007_Camera_001::StarAnim() { Show(level007->starparticle); }
void Level_007_Camera_001::StarAnimOFF() { Hide(level007->starparticle); }

void Level_007_Camera_001::eyeAnim() {
    Show(level007->eye01);
    Show(level007->eye02);
}

void Level_007_Camera_001::eyeAnimOFF() {
    Hide(level007->eye01);
    Hide(level007->eye02);
}

void Level_007_Camera_001::AngryMan() {
    Level_007& l = *level007;
    FaceSwap(l.char_1_head, l.angryManFace);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_007_Camera_001::NormalMan() {
    Level_007& l = *level007;
    FaceSwap(l.char_1_head, l.normalManFace);
    Hide(l.smokeangry01);
    Hide(l.smokeangry02);
}

void Level_007_Camera_001::HelmetAnimation() { level007->helmet_animator->SetInteger("Level007_Helmet", 1); }

void Level_007_Camera_001::Helmet() {
    Hide(level007->helmet01);
    Show(level007->helmet02);
}

void Level_007_Camera_001::Gloves() {
    Level_007& l = *level007;
    Hide(l.glovesL01);
    Show(l.glovesL02);
    Hide(l.glovesR01);
    Show(l.glovesR02);
}

void Level_007_Camera_001::HearthParticle() { Show(level007->HeartParticle); }

void Level_007_Camera_001::childLaugh() { PlayFx(FXTypes::level001_child_laugh); }

void Level_007_Camera_001::PauseB01() {
    Show(level007->buttonB01);
    Show(level007->buttonB02);
}

void Level_007_Camera_001::OnButtonB01Clicked() {
    Level_007& l = *level007;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("LevelPauseB", 1);
    Hide(l.char_3);
    Show(l.char_4);
    Hide(l.char_5);
    // Both come due in the same frame, in this order: the box swaps in one step.
    Later(0.5f, [](Level_007& lv) { Hide(lv.box01); }, "level 7 box out");
    Later(0.5f, [](Level_007& lv) { Show(lv.box02); }, "level 7 box in");
}

void Level_007_Camera_001::OnButtonB02Clicked() {
    Level_007& l = *level007;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("LevelPauseB", 2);
    Hide(l.char_3);
    Show(l.char_6);
    Hide(l.char_5);
    Later(0.5f, [](Level_007& lv) { Show(lv.cement); }, "level 7 cement");
    Later(3.5f, [](Level_007& lv) { Show(lv.punchparticle); }, "level 7 punch");
}

void Level_007_Camera_001::cementHide() { Hide(level007->cement); }

void Level_007_Camera_001::FailScreen() { MenuController::Instance()->FailScreen(); }
void Level_007_Camera_001::FailContinueScreen() { MenuController::Instance()->FailContinueScreen(); }

void Level_007_Camera_001::ShowSuccessScreen() {
    MenuController::Instance()->ShowSuccessScreen();
    Show(level007->Confeti);
}

void Level_007_Camera_001::OnContinue() {
    Level_007& l = *level007;
    Show(l.buttonB01);
    Show(l.buttonB02);
    l.camera001_animator->SetInteger("LevelPauseB", 0);
    l.camera001_animator->SetTrigger("LevelContinue");
    Hide(l.char_4);
    Show(l.char_5);
    Hide(l.box02);
    Show(l.box01);
    AudioController::Instance()->set_currentAudio(MusicTrack::Level);
}

void Level_007_Camera_001::Describe(ClassBuilder<Level_007_Camera_001>& c) {
    using C = Level_007_Camera_001;
    c.field("level007", &C::level007)
        .operation("PauseA01", &C::PauseA01)
        .operation("OnButtonA01Clicked", &C::OnButtonA01Clicked)
        .operation("HalterChange", &C::HalterChange)
        .operation("OnButtonA02Clicked", &C::OnButtonA02Clicked)
        .operation("DropAnim", &C::DropAnim)
        .operation("SmokeAnim", &C::SmokeAnim)
        .operation("StarAnim", &C::StarAnim)
        .operation("StarAnimOFF", &C::StarAnimOFF)
        .operation("eyeAnim", &C::eyeAnim)
        .operation("eyeAnimOFF", &C::eyeAnimOFF)
        .operation("AngryMan", &C::AngryMan)
        .operation("NormalMan", &C::NormalMan)
        .operation("HelmetAnimation", &C::HelmetAnimation)
        .operation("Helmet", &C::Helmet)
        .operation("Gloves", &C::Gloves)
        .operation("HearthParticle", &C::HearthParticle)
        .operation("childLaugh", &C::childLaugh)
        .operation("PauseB01", &C::PauseB01)
        .operation("OnButtonB01Clicked", &C::OnButtonB01Clicked)
        .operation("OnButtonB02Clicked", &C::OnButtonB02Clicked)
        .operation("cementHide", &C::cementHide)
        .operation("FailScreen", &C::FailScreen)
        .operation("FailContinueScreen", &C::FailContinueScreen)
        .operation("ShowSuccessScreen", &C::ShowSuccessScreen)
        .operation("OnContinue", &C::OnContinue);
}

}  // namespace game
