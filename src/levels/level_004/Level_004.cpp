#include "levels/level_004/Level_004.h"

#include "audio/AudioController.h"
#include "audio/FXController.h"
#include "flow/GameManager.h"
#include "flow/MenuController.h"
#include "game/core/MusicTrack.h"
#include "game/core/Tags.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

void Level_004::Start() {
    Ref<UICanvas> canvas = UICanvas::Instance();
    buttonA01 = At(canvas->level4Buttons, 0, "level4Buttons");
    buttonA02 = At(canvas->level4Buttons, 1, "level4Buttons");
    buttonB01 = At(canvas->level4Buttons, 2, "level4Buttons");
    buttonB02 = At(canvas->level4Buttons, 3, "level4Buttons");
}

ObjectRef Level_004::CameraField(const std::string& field) const {
    if (field == "camera001") return camera001;
    if (field == "camera002") return camera002;
    if (field == "camera003") return camera003;
    if (field == "camera004") return camera004;
    throw EngineError("Level_004 has no camera field " + field);
}

void Level_004::Describe(ClassBuilder<Level_004>& c) {
    using L = Level_004;
    c.field("buttonA01", &L::buttonA01).field("buttonA02", &L::buttonA02).field("buttonB01", &L::buttonB01)
        .field("buttonB02", &L::buttonB02)
        .field("camera001", &L::camera001).field("camera002", &L::camera002).field("camera003", &L::camera003)
        .field("camera004", &L::camera004)
        .field("camera001_animator", &L::camera001_animator).field("camera002_animator", &L::camera002_animator)
        .field("camera003_animator", &L::camera003_animator)
        .field("char_1", &L::char_1).field("char_2", &L::char_2).field("char_3", &L::char_3).field("char_4", &L::char_4)
        .field("char_5", &L::char_5).field("char_5_head", &L::char_5_head).field("char_6", &L::char_6)
        .field("char_7_continue", &L::char_7_continue).field("char_1_head", &L::char_1_head)
        .field("char_2_head", &L::char_2_head).field("char_3_head", &L::char_3_head)
        .field("sponge01", &L::sponge01).field("sponge02", &L::sponge02).field("sponge03", &L::sponge03)
        .field("sponge04", &L::sponge04)
        .field("Detergent01", &L::Detergent01).field("Detergent02", &L::Detergent02)
        .field("DetergentHandSuper", &L::DetergentHandSuper).field("Detergent03", &L::Detergent03)
        .field("Detergent04", &L::Detergent04).field("DetergentHandRainbow", &L::DetergentHandRainbow)
        .field("plate01", &L::plate01).field("plate03", &L::plate03).field("plate02", &L::plate02)
        .field("plateAll01", &L::plateAll01).field("plateAll02", &L::plateAll02).field("plateAll03", &L::plateAll03)
        .field("plateAll04", &L::plateAll04)
        .field("glue01", &L::glue01).field("glueAnim01", &L::glueAnim01).field("glueAnim02", &L::glueAnim02)
        .field("banana01", &L::banana01)
        .field("window", &L::window).field("wall", &L::wall).field("curtains", &L::curtains)
        .field("eye01", &L::eye01).field("eye02", &L::eye02)
        .field("Bubble", &L::Bubble).field("HearthParticle", &L::HearthParticle)
        .field("smokeangry01", &L::smokeangry01).field("smokeangry02", &L::smokeangry02)
        .field("smokeangry03", &L::smokeangry03).field("smokeangry04", &L::smokeangry04)
        .field("AngryEmoji", &L::AngryEmoji).field("smokePat01", &L::smokePat01).field("Confeti", &L::Confeti)
        .field("angryManFace", &L::angryManFace).field("normalManFace", &L::normalManFace)
        .field("sickManFace", &L::sickManFace)
        .field("successScreen", &L::successScreen).field("failContinueScreen", &L::failContinueScreen);
}

// ---- camera 1: the sink, decision A --------------------------------------------

void Level_004_Camera_001::Start() { FXController::Instance()->PlayFxSoundLoop(FXTypes::level004_water); }

void Level_004_Camera_001::SpongeHide() {
    Hide(level004->sponge01);
    Show(level004->sponge02);
}

void Level_004_Camera_001::PauseA01() {
    Show(level004->buttonA01);
    Show(level004->buttonA02);
}

void Level_004_Camera_001::OnButtonA01Clicked() {
    Level_004& l = *level004;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    Hide(l.Detergent01);
    Show(l.Detergent02);
    Hide(l.char_1);
    Show(l.char_2);
    l.camera001_animator->SetInteger("Level004_PauseA01", 1);
}

void Level_004_Camera_001::OnButtonA02Clicked() {
    Level_004& l = *level004;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    Hide(l.Detergent01);
    Show(l.Detergent03);
    Hide(l.char_1);
    Show(l.char_3);
    l.camera001_animator->SetInteger("Level004_PauseA01", 2);
}

void Level_004_Camera_001::Camera02() {
    Level_004& l = *level004;
    Show(l.camera002);
    Hide(l.camera001);
    Hide(l.window);
    Hide(l.wall);
    Hide(l.curtains);
}

void Level_004_Camera_001::Camera03() {
    Level_004& l = *level004;
    Show(l.camera003);
    Hide(l.camera001);
    Hide(l.window);
    Hide(l.wall);
    Hide(l.curtains);
}

void Level_004_Camera_001::Describe(ClassBuilder<Level_004_Camera_001>& c) {
    using C = Level_004_Camera_001;
    c.field("level004", &C::level004)
        .operation("SpongeHide", &C::SpongeHide)
        .operation("PauseA01", &C::PauseA01)
        .operation("OnButtonA01Clicked", &C::OnButtonA01Clicked)
        .operation("OnButtonA02Clicked", &C::OnButtonA02Clicked)
        .operation("Camera02", &C::Camera02)
        .operation("Camera03", &C::Camera03);
}

// ---- camera 2: the bubble bath ---------------------------------------------------

void Level_004_Camera_002::DetergentHand() {
    Hide(level004->Detergent02);
    Show(level004->DetergentHandSuper);
}

void Level_004_Camera_002::DetergentHandoff() {
    Hide(level004->DetergentHandSuper);
    Show(level004->Detergent02);
}

void Level_004_Camera_002::SpongeHand() {
    Hide(level004->sponge02);
    Show(level004->sponge03);
}

void Level_004_Camera_002::BubbleShow() { Show(level004->Bubble); }
void Level_004_Camera_002::HearthParticle() { Show(level004->HearthParticle); }
void Level_004_Camera_002::FailScreen() { MenuController::Instance()->FailScreen(); }

void Level_004_Camera_002::Describe(ClassBuilder<Level_004_Camera_002>& c) {
    using C = Level_004_Camera_002;
    c.field("level004", &C::level004)
        .operation("DetergentHand", &C::DetergentHand)
        .operation("DetergentHandoff", &C::DetergentHandoff)
        .operation("SpongeHand", &C::SpongeHand)
        .operation("BubbleShow", &C::BubbleShow)
        .operation("HearthParticle", &C::HearthParticle)
        .operation("FailScreen", &C::FailScreen);
}

// ---- camera 3: the rainbow detergent ---------------------------------------------

void Level_004_Camera_003::DetergentHand02() {
    Hide(level004->Detergent04);
    Show(level004->DetergentHandRainbow);
}

void Level_004_Camera_003::DetergentHandoff02() {
    Hide(level004->DetergentHandRainbow);
    Show(level004->Detergent04);
}

void Level_004_Camera_003::SpongeHand02() {
    Hide(level004->sponge02);
    Show(level004->sponge04);
}

void Level_004_Camera_003::SpongeHandOff02() {
    Show(level004->sponge02);
    Hide(level004->sponge04);
}

void Level_004_Camera_003::RainbowPlate() {
    Hide(level004->plate01);
    Show(level004->plate03);
}

void Level_004_Camera_003::PlateAnim() {
    Hide(level004->plate03);
    Show(level004->plate02);
}

void Level_004_Camera_003::PlateAll() {
    Hide(level004->plateAll01);
    Show(level004->plateAll02);
}

void Level_004_Camera_003::eyeAnim() {
    Show(level004->eye01);
    Show(level004->eye02);
}

void Level_004_Camera_003::CharacterAngry() {
    Level_004& l = *level004;
    FaceSwap(l.char_1_head, l.angryManFace);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_004_Camera_003::CharacterNormal() {
    Level_004& l = *level004;
    FaceSwap(l.char_1_head, l.normalManFace);
    Hide(l.smokeangry01);
    Hide(l.smokeangry02);
    Hide(l.eye01);
    Hide(l.eye02);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_004_Camera_003::Camera01() {
    Level_004& l = *level004;
    Hide(l.camera003);
    Show(l.camera004);
    Show(l.window);
    Show(l.wall);
    Show(l.curtains);
    Hide(l.char_3);
    Show(l.char_4);
}

void Level_004_Camera_003::Describe(ClassBuilder<Level_004_Camera_003>& c) {
    using C = Level_004_Camera_003;
    c.field("level004", &C::level004)
        .operation("DetergentHand02", &C::DetergentHand02)
        .operation("DetergentHandoff02", &C::DetergentHandoff02)
        .operation("SpongeHand02", &C::SpongeHand02)
        .operation("SpongeHandOff02", &C::SpongeHandOff02)
        .operation("RainbowPlate", &C::RainbowPlate)
        .operation("PlateAnim", &C::PlateAnim)
        .operation("PlateAll", &C::PlateAll)
        .operation("eyeAnim", &C::eyeAnim)
        .operation("CharacterAngry", &C::CharacterAngry)
        .operation("CharacterNormal", &C::CharacterNormal)
        .operation("Camera01", &C::Camera01);
}

// ---- camera 4: the stack of plates, decision B -----------------------------------

void Level_004_Camera_004::Start() { GameManager::DestroyObjects(FindGameObjectsWithTag(kTempAudiosTag)); }

void Level_004_Camera_004::PauseB01() {
    Show(level004->buttonB01);
    Show(level004->buttonB02);
}

void Level_004_Camera_004::OnButtonB01Clicked() {
    Level_004& l = *level004;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Show(l.banana01);
    l.camera002_animator->SetInteger("Level004_Banana", 1);
    l.camera003_animator->SetInteger("Level004_PauseC", 1);
    Hide(l.char_4);
    Show(l.char_5);
    Hide(l.char_7_continue);
}

void Level_004_Camera_004::OnButtonB02Clicked() {
    Level_004& l = *level004;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera003_animator->SetInteger("Level004_PauseC", 2);
    Hide(l.char_4);
    Show(l.char_6);
    Hide(l.char_7_continue);
    // The stack lands 4.5 s later; the crash sounds even if the level is left by then.
    DelayedCall(4.5f, [] { PlayFx(FXTypes::level004_plate_crash); }, "level 4 plate-crash sound");
}

void Level_004_Camera_004::CharacterAngry02() {
    Level_004& l = *level004;
    FaceSwap(l.char_5_head, l.angryManFace);
    Show(l.smokeangry03);
    Show(l.smokeangry04);
    Show(l.AngryEmoji);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_004_Camera_004::FailContinueScreen() {
    Hide(level004->char_5);
    MenuController::Instance()->FailContinueScreen();
}

void Level_004_Camera_004::GlueAnim01() {
    Show(level004->glue01);
    Show(level004->glueAnim01);
}

void Level_004_Camera_004::GlueAnim02() { Show(level004->glueAnim02); }
void Level_004_Camera_004::GlueHide() { Hide(level004->glue01); }

void Level_004_Camera_004::PlatesALLHide() {
    Level_004& l = *level004;
    Hide(l.plateAll03);
    Show(l.plateAll04);
    Hide(l.glueAnim01);
    Hide(l.glueAnim02);
}

void Level_004_Camera_004::Pat() { Show(level004->smokePat01); }

void Level_004_Camera_004::ShowSuccessScreen() {
    MenuController::Instance()->ShowSuccessScreen();
    Show(level004->Confeti);
}

void Level_004_Camera_004::OnContinue() {
    Level_004& l = *level004;
    Show(l.buttonB01);
    Show(l.buttonB02);
    l.camera002_animator->SetInteger("Level004_Banana", 0);
    l.camera003_animator->SetInteger("Level004_PauseC", 0);
    l.camera002_animator->SetTrigger("Level004_Banana_Continue");
    l.camera003_animator->SetTrigger("Level004_Continue");
    Hide(l.banana01);
    Show(l.char_7_continue);
    AudioController::Instance()->set_currentAudio(MusicTrack::Level);
}

void Level_004_Camera_004::Describe(ClassBuilder<Level_004_Camera_004>& c) {
    using C = Level_004_Camera_004;
    c.field("level004", &C::level004)
        .operation("PauseB01", &C::PauseB01)
        .operation("OnButtonB01Clicked", &C::OnButtonB01Clicked)
        .operation("OnButtonB02Clicked", &C::OnButtonB02Clicked)
        .operation("CharacterAngry02", &C::CharacterAngry02)
        .operation("FailContinueScreen", &C::FailContinueScreen)
        .operation("GlueAnim01", &C::GlueAnim01)
        .operation("GlueAnim02", &C::GlueAnim02)
        .operation("GlueHide", &C::GlueHide)
        .operation("PlatesALLHide", &C::PlatesALLHide)
        .operation("Pat", &C::Pat)
        .operation("ShowSuccessScreen", &C::ShowSuccessScreen)
        .operation("OnContinue", &C::OnContinue);
}

}  // namespace game
