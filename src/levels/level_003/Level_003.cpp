#include "levels/level_003/Level_003.h"

#include "audio/AudioController.h"
#include "flow/MenuController.h"
#include "game/core/MusicTrack.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

void Level_003::Start() {
    Ref<UICanvas> canvas = UICanvas::Instance();
    buttonA01 = At(canvas->level3Buttons, 0, "level3Buttons");
    buttonA02 = At(canvas->level3Buttons, 1, "level3Buttons");
    buttonB01 = At(canvas->level3Buttons, 2, "level3Buttons");
    buttonB02 = At(canvas->level3Buttons, 3, "level3Buttons");
}

ObjectRef Level_003::CameraField(const std::string& field) const {
    if (field == "camera001") return camera001;
    throw EngineError("Level_003 has no camera field " + field);
}

void Level_003::Describe(ClassBuilder<Level_003>& c) {
    using L = Level_003;
    c.field("buttonA01", &L::buttonA01).field("buttonA02", &L::buttonA02).field("buttonB01", &L::buttonB01)
        .field("buttonB02", &L::buttonB02)
        .field("camera001", &L::camera001).field("camera001_animator", &L::camera001_animator)
        .field("char_1", &L::char_1).field("char_2", &L::char_2).field("char_3", &L::char_3)
        .field("char_3_head", &L::char_3_head).field("char_4", &L::char_4).field("char_5", &L::char_5)
        .field("char_5_head", &L::char_5_head).field("char_6", &L::char_6).field("char_1_head", &L::char_1_head)
        .field("char_2_head", &L::char_2_head)
        .field("spoon01", &L::spoon01).field("spoon02", &L::spoon02).field("spoon03", &L::spoon03)
        .field("foodSpoon01", &L::foodSpoon01).field("foodSpoon02", &L::foodSpoon02)
        .field("ketchup", &L::ketchup).field("oil", &L::oil).field("oil02", &L::oil02).field("chili", &L::chili)
        .field("chili02", &L::chili02).field("chiliAnim", &L::chiliAnim)
        .field("cup01", &L::cup01).field("cup02", &L::cup02).field("cup03", &L::cup03).field("cup04", &L::cup04)
        .field("cup05", &L::cup05).field("eye01", &L::eye01).field("eye02", &L::eye02)
        .field("saltParticle", &L::saltParticle).field("oilParticle01", &L::oilParticle01)
        .field("oilParticle02", &L::oilParticle02).field("oilParticle03", &L::oilParticle03)
        .field("chiliSmoke", &L::chiliSmoke).field("chiliParticle01", &L::chiliParticle01)
        .field("chiliParticle02", &L::chiliParticle02).field("smokeangry01", &L::smokeangry01)
        .field("smokeangry02", &L::smokeangry02).field("HearthParticle", &L::HearthParticle)
        .field("Confeti", &L::Confeti)
        .field("angryManFace", &L::angryManFace).field("sickManFace", &L::sickManFace)
        .field("normalManFace", &L::normalManFace)
        .field("successScreen", &L::successScreen).field("failContinueScreen", &L::failContinueScreen);
}

// ---- decision A and the eating before it ---------------------------------------------

void Level_003_Camera_001::Level003PauseA() {
    Show(level003->buttonA01);
    Show(level003->buttonA02);
}

void Level_003_Camera_001::spoon01Hide() {
    Hide(level003->spoon01);
    Show(level003->spoon02);
}

void Level_003_Camera_001::spoonfood01Hide() {
    Hide(level003->foodSpoon01);
    Show(level003->foodSpoon02);
}

void Level_003_Camera_001::spoonfood02Hide() { Hide(level003->foodSpoon02); }

// The spoon goes back to the plate; the clip puts away the one in his hand.
void Level_003_Camera_001::spoon02Hide() {
    Show(level003->spoon01);
    Hide(level003->spoon03);
}

// ---- A01: oil ------------------------------------------------------------------------

// Decision A's parameter runs the other way round: 2 for the first card.
void Level_003_Camera_001::OnButtonA01Clicked() {
    Level_003& l = *level003;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("Level003_PauseA01", 2);
    Hide(l.char_1);
    Show(l.char_3);
    Hide(l.ketchup);
    Show(l.oil);
}

void Level_003_Camera_001::oil01Hide() {
    Hide(level003->oil);
    Show(level003->oil02);
}

void Level_003_Camera_001::SaltParticleON() { Show(level003->saltParticle); }
void Level_003_Camera_001::SaltParticleOFF() { Hide(level003->saltParticle); }

void Level_003_Camera_001::CharacterSick() { FaceSwap(level003->char_3_head, level003->sickManFace); }

void Level_003_Camera_001::oilParticle01() { Show(level003->oilParticle01); }
void Level_003_Camera_001::oilParticle02() { Show(level003->oilParticle02); }
void Level_003_Camera_001::oilParticle03() { Show(level003->oilParticle03); }

void Level_003_Camera_001::CharacterAngryOil() {
    Level_003& l = *level003;
    FaceSwap(l.char_3_head, l.angryManFace);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_003_Camera_001::CharacterNormal() {
    Level_003& l = *level003;
    FaceSwap(l.char_3_head, l.normalManFace);
    Hide(l.smokeangry01);
    Hide(l.smokeangry02);
}

// ---- A02: chili ----------------------------------------------------------------------

void Level_003_Camera_001::OnButtonA02Clicked() {
    Level_003& l = *level003;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    Hide(l.ketchup);
    Show(l.chili);
    l.camera001_animator->SetInteger("Level003_PauseA01", 1);
    Hide(l.char_1);
    Show(l.char_2);
}

void Level_003_Camera_001::chili01Hide() {
    Hide(level003->chili);
    Show(level003->chili02);
}

void Level_003_Camera_001::chiliSmoke() { Show(level003->chiliSmoke); }

void Level_003_Camera_001::chiliSmokeHide() {
    Hide(level003->chiliSmoke);
    Show(level003->HearthParticle);
}

void Level_003_Camera_001::FailScreen() { MenuController::Instance()->FailScreen(); }

// ---- decision B: the drink -------------------------------------------------------------

void Level_003_Camera_001::Level003PauseB() {
    Show(level003->buttonB01);
    Show(level003->buttonB02);
}

// Both B handlers hide char_6 too: after a continue it is char_6, not char_3,
// who sits at the table.
void Level_003_Camera_001::OnButtonB01Clicked() {
    Level_003& l = *level003;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("Level003_PauseB01", 1);
    Hide(l.char_3);
    Show(l.char_4);
    Hide(l.char_6);
    Hide(l.cup01);
    Show(l.cup02);
}

void Level_003_Camera_001::OnButtonB02Clicked() {
    Level_003& l = *level003;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("Level003_PauseB01", 2);
    Show(l.chiliAnim);
    Hide(l.char_3);
    Show(l.char_5);
    Hide(l.char_6);
    Hide(l.cup01);
    Show(l.cup03);
}

void Level_003_Camera_001::ChiliAnimOFF() {
    Level_003& l = *level003;
    Hide(l.cup03);
    Show(l.cup05);
    Hide(l.chiliAnim);
}

void Level_003_Camera_001::ChiliParticle01() { Show(level003->chiliParticle01); }
void Level_003_Camera_001::ChiliParticle02() { Show(level003->chiliParticle02); }

void Level_003_Camera_001::eyeAnim() {
    Show(level003->eye01);
    Show(level003->eye02);
}

void Level_003_Camera_001::eyeAnimHide() {
    Hide(level003->eye01);
    Hide(level003->eye02);
}

void Level_003_Camera_001::CharacterAngry() {
    Level_003& l = *level003;
    FaceSwap(l.char_5_head, l.angryManFace);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_003_Camera_001::colaAnim() {
    Level_003& l = *level003;
    Hide(l.cup05);
    Hide(l.cup03);
    Show(l.cup04);
}

void Level_003_Camera_001::HeartParticle() { Show(level003->HearthParticle); }

void Level_003_Camera_001::FailContinueScreen() { MenuController::Instance()->FailContinueScreen(); }

void Level_003_Camera_001::ShowSuccessScreen() {
    MenuController::Instance()->ShowSuccessScreen();
    Show(level003->Confeti);
}

// Back to decision B. The buttons come back when the clip, sent back by the
// trigger, reaches the decision again.
void Level_003_Camera_001::OnContinue() {
    Level_003& l = *level003;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("Level003_PauseB01", 0);
    l.camera001_animator->SetTrigger("Level003_Continue");
    Hide(l.cup02);
    Show(l.cup01);
    Hide(l.char_4);
    Show(l.char_6);
    AudioController::Instance()->set_currentAudio(MusicTrack::Level);
}

void Level_003_Camera_001::Describe(ClassBuilder<Level_003_Camera_001>& c) {
    using C = Level_003_Camera_001;
    c.field("level003", &C::level003)
        .operation("Level003PauseA", &C::Level003PauseA)
        .operation("spoon01Hide", &C::spoon01Hide)
        .operation("spoonfood01Hide", &C::spoonfood01Hide)
        .operation("spoonfood02Hide", &C::spoonfood02Hide)
        .operation("spoon02Hide", &C::spoon02Hide)
        .operation("OnButtonA01Clicked", &C::OnButtonA01Clicked)
        .operation("oil01Hide", &C::oil01Hide)
        .operation("SaltParticleON", &C::SaltParticleON)
        .operation("SaltParticleOFF", &C::SaltParticleOFF)
        .operation("CharacterSick", &C::CharacterSick)
        .operation("oilParticle01", &C::oilParticle01)
        .operation("oilParticle02", &C::oilParticle02)
        .operation("oilParticle03", &C::oilParticle03)
        .operation("CharacterAngryOil", &C::CharacterAngryOil)
        .operation("CharacterNormal", &C::CharacterNormal)
        .operation("OnButtonA02Clicked", &C::OnButtonA02Clicked)
        .operation("chili01Hide", &C::chili01Hide)
        .operation("chiliSmoke", &C::chiliSmoke)
        .operation("chiliSmokeHide", &C::chiliSmokeHide)
        .operation("FailScreen", &C::FailScreen)
        .operation("Level003PauseB", &C::Level003PauseB)
        .operation("OnButtonB01Clicked", &C::OnButtonB01Clicked)
        .operation("OnButtonB02Clicked", &C::OnButtonB02Clicked)
        .operation("ChiliAnimOFF", &C::ChiliAnimOFF)
        .operation("ChiliParticle01", &C::ChiliParticle01)
        .operation("ChiliParticle02", &C::ChiliParticle02)
        .operation("eyeAnim", &C::eyeAnim)
        .operation("eyeAnimHide", &C::eyeAnimHide)
        .operation("CharacterAngry", &C::CharacterAngry)
        .operation("colaAnim", &C::colaAnim)
        .operation("HeartParticle", &C::HeartParticle)
        .operation("FailContinueScreen", &C::FailContinueScreen)
        .operation("ShowSuccessScreen", &C::ShowSuccessScreen)
        .operation("OnContinue", &C::OnContinue);
}

}  // namespace game
