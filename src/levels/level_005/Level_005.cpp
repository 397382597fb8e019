#include "levels/level_005/Level_005.h"

#include "audio/AudioController.h"
#include "flow/MenuController.h"
#include "game/core/MusicTrack.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

namespace {
// A particle effect plays from its start each time it is shown: hiding and
// showing it again gives one more burst.
void Restart(const ObjectRef& o) {
    Hide(o);
    Show(o);
}
}  // namespace

void Level_005::Start() {
    Ref<UICanvas> canvas = UICanvas::Instance();
    buttonA01 = At(canvas->level5Buttons, 0, "level5Buttons");
    buttonA02 = At(canvas->level5Buttons, 1, "level5Buttons");
    buttonB01 = At(canvas->level5Buttons, 2, "level5Buttons");
    buttonB02 = At(canvas->level5Buttons, 3, "level5Buttons");
}

ObjectRef Level_005::CameraField(const std::string& field) const {
    if (field == "camera001") return camera001;
    if (field == "camera002") return camera002;
    if (field == "camera003") return camera003;
    throw EngineError("Level_005 has no camera field " + field);
}

std::vector<Animator*> Level_005::Flowers() const {
    return {&*Flower_animator,   &*Flower_animator01, &*Flower_animator02,
            &*Flower_animator03, &*Flower_animator04, &*Flower_animator05};
}

void Level_005::Describe(ClassBuilder<Level_005>& c) {
    using L = Level_005;
    c.field("buttonA01", &L::buttonA01).field("buttonA02", &L::buttonA02).field("buttonB01", &L::buttonB01)
        .field("buttonB02", &L::buttonB02)
        .field("camera001", &L::camera001).field("camera002", &L::camera002).field("camera003", &L::camera003)
        .field("camera001_animator", &L::camera001_animator).field("camera003_animator", &L::camera003_animator)
        .field("Flower_animator", &L::Flower_animator).field("Flower_animator01", &L::Flower_animator01)
        .field("Flower_animator02", &L::Flower_animator02).field("Flower_animator03", &L::Flower_animator03)
        .field("Flower_animator04", &L::Flower_animator04).field("Flower_animator05", &L::Flower_animator05)
        .field("Hose_animator", &L::Hose_animator).field("Glue_animator", &L::Glue_animator)
        .field("Valve_animator", &L::Valve_animator)
        .field("char_1", &L::char_1).field("char_2", &L::char_2).field("char_3", &L::char_3)
        .field("char_4", &L::char_4).field("char_5", &L::char_5).field("char_6", &L::char_6)
        .field("char_1_head", &L::char_1_head).field("char_2_head", &L::char_2_head)
        .field("char_5_head", &L::char_5_head)
        .field("spray01", &L::spray01).field("spray02", &L::spray02).field("spray03", &L::spray03)
        .field("spray04", &L::spray04)
        .field("hose01", &L::hose01).field("hose02", &L::hose02).field("hose03", &L::hose03)
        .field("wrench", &L::wrench).field("glue", &L::glue)
        .field("sprayParticle", &L::sprayParticle).field("sprayParticle02", &L::sprayParticle02)
        .field("sickParticle", &L::sickParticle).field("flowerBadSmile", &L::flowerBadSmile)
        .field("waterParticle", &L::waterParticle).field("waterParticle02", &L::waterParticle02)
        .field("waterParticle03", &L::waterParticle03)
        .field("smokeangry01", &L::smokeangry01).field("smokeangry02", &L::smokeangry02)
        .field("smokeangry03", &L::smokeangry03).field("smokeangry04", &L::smokeangry04)
        .field("smokePat01", &L::smokePat01)
        .field("HeartParticle", &L::HeartParticle).field("Confeti", &L::Confeti)
        .field("angryManFace", &L::angryManFace).field("normalManFace", &L::normalManFace)
        .field("sickManFace", &L::sickManFace)
        .field("successScreen", &L::successScreen).field("failContinueScreen", &L::failContinueScreen)
        .field("failScreen", &L::failScreen);
}

// ---- decision A -----------------------------------------------------------------

void Level_005_Camera_001::PauseA01() {
    Show(level005->buttonA01);
    Show(level005->buttonA02);
}

void Level_005_Camera_001::OnButtonA01Clicked() {
    Level_005& l = *level005;
    l.camera001_animator->SetInteger("Level005_PauseA01", 1);
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    Hide(l.char_1);
    Show(l.char_2);
    Hide(l.spray01);
    Show(l.spray02);
}

void Level_005_Camera_001::ParticleAnim01() {
    Show(level005->sprayParticle);
    PlayFx(FXTypes::level005_spray);
}
void Level_005_Camera_001::ParticleAnim02() { Restart(level005->sprayParticle); }
void Level_005_Camera_001::ParticleAnim03() { Restart(level005->sprayParticle); }
void Level_005_Camera_001::ParticleAnim04() {
    Restart(level005->sprayParticle);
    SetFlowers(1);
}

void Level_005_Camera_001::SickMan() { FaceSwap(level005->char_2_head, level005->sickManFace); }
void Level_005_Camera_001::sickParticle01() { Show(level005->sickParticle); }
void Level_005_Camera_001::sickParticle02() { Restart(level005->sickParticle); }
void Level_005_Camera_001::sickParticle03() { Restart(level005->sickParticle); }

void Level_005_Camera_001::OnButtonA02Clicked() {
    Level_005& l = *level005;
    l.camera001_animator->SetInteger("Level005_PauseA01", 2);
    l.Hose_animator->SetInteger("Level005_HoseAnim", 1);
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    Hide(l.char_1);
    Show(l.char_3);
    Hide(l.spray01);
    Show(l.spray03);
}

void Level_005_Camera_001::ParticleAnim02_01() {
    Show(level005->sprayParticle02);
    PlayFx(FXTypes::level005_spray);
}
void Level_005_Camera_001::ParticleAnim02_02() { Restart(level005->sprayParticle02); }
void Level_005_Camera_001::ParticleAnim02_03() { Restart(level005->sprayParticle02); }
void Level_005_Camera_001::ParticleAnim02_04() {
    Restart(level005->sprayParticle02);
    Show(level005->flowerBadSmile);
}

void Level_005_Camera_001::AngryMan() {
    Level_005& l = *level005;
    FaceSwap(l.char_2_head, l.angryManFace);
    PlayFx(FXTypes::level001_child_laugh);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
}

void Level_005_Camera_001::NormalMan() {
    Level_005& l = *level005;
    FaceSwap(l.char_2_head, l.normalManFace);
    Hide(l.smokeangry01);
    Hide(l.smokeangry02);
    Hide(l.flowerBadSmile);
}

void Level_005_Camera_001::SprayHide() {
    Hide(level005->spray03);
    Show(level005->spray04);
}

// ---- decision B -----------------------------------------------------------------

void Level_005_Camera_001::PauseB01() {
    Show(level005->buttonB01);
    Show(level005->buttonB02);
}

void Level_005_Camera_001::OnButtonB01Clicked() {
    Level_005& l = *level005;
    l.camera001_animator->SetInteger("Level005_PauseB01", 1);
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Show(l.wrench);
    Show(l.char_6);
    // The water's hiss comes late and is never called off, even if the level is left.
    DelayedCall(13.0f, [] { PlayFx(FXTypes::level005_water_spray); }, "level 5 wrench water sound");
}

void Level_005_Camera_001::char06Hide() {
    Level_005& l = *level005;
    Hide(l.char_6);
    Hide(l.char_3);
    Show(l.char_5);
    Hide(l.hose01);
}

void Level_005_Camera_001::ValveAnim01() { level005->Valve_animator->SetInteger("Level005_ValvaAnim", 1); }
void Level_005_Camera_001::WaterSplash() { Show(level005->waterParticle02); }

void Level_005_Camera_001::AngryMan02() {
    Level_005& l = *level005;
    FaceSwap(l.char_5_head, l.angryManFace);
    PlayFx(FXTypes::level001_child_laugh);
    Show(l.smokeangry03);
    Show(l.smokeangry04);
}

void Level_005_Camera_001::ValveAnim02() { level005->Valve_animator->SetInteger("Level005_ValvaAnim", 2); }
void Level_005_Camera_001::HearthParticle() { Show(level005->HeartParticle); }

void Level_005_Camera_001::OnButtonB02Clicked() {
    Level_005& l = *level005;
    l.camera001_animator->SetInteger("Level005_PauseB01", 2);
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Show(l.glue);
    l.Glue_animator->SetInteger("Level005_GlueAnim", 1);
    Show(l.char_4);
    DelayedCall(12.0f, [] { PlayFx(FXTypes::level005_water_spray); }, "level 5 glue water sound");
}

void Level_005_Camera_001::char04Hide() {
    Level_005& l = *level005;
    Hide(l.char_4);
    Hide(l.hose01);
    Show(l.hose02);
    Show(l.waterParticle);
}

void Level_005_Camera_001::flowerAnim02() { SetFlowers(1); }

void Level_005_Camera_001::SetFlowers(int value) {
    for (Animator* f : level005->Flowers()) f->SetInteger("Level005_FlowerAnim", value);
}

// ---- ends and the continue --------------------------------------------------------

void Level_005_Camera_001::FailScreen() { MenuController::Instance()->FailScreen(); }
void Level_005_Camera_001::FailContinueScreen() { MenuController::Instance()->FailContinueScreen(); }

void Level_005_Camera_001::ShowSuccessScreen() {
    MenuController::Instance()->ShowSuccessScreen();
    Show(level005->Confeti);
}

void Level_005_Camera_001::OnContinue() {
    Level_005& l = *level005;
    l.camera001_animator->SetInteger("Level005_PauseB01", 0);
    l.camera001_animator->SetTrigger("Level005_PauseContinue");
    // Decision B is offered again at once; the clip's way back only restores the scene.
    Show(l.buttonB01);
    Show(l.buttonB02);
    SetFlowers(0);
    for (Animator* f : l.Flowers()) f->SetTrigger("Level005_FlowerAnimCon");
    l.Glue_animator->SetInteger("Level005_GlueAnim", 0);
    l.Glue_animator->SetTrigger("Level005_GlueAnim_Continue");
    Hide(l.glue);
    l.Valve_animator->SetInteger("Level005_ValvaAnim", 0);
    l.Valve_animator->SetTrigger("Level005_ValvaAnimCon");
    AudioController::Instance()->set_currentAudio(MusicTrack::Level);
}

void Level_005_Camera_001::Describe(ClassBuilder<Level_005_Camera_001>& c) {
    using C = Level_005_Camera_001;
    c.field("level005", &C::level005)
        .operation("PauseA01", &C::PauseA01)
        .operation("OnButtonA01Clicked", &C::OnButtonA01Clicked)
        .operation("ParticleAnim01", &C::ParticleAnim01)
        .operation("ParticleAnim02", &C::ParticleAnim02)
        .operation("ParticleAnim03", &C::ParticleAnim03)
        .operation("ParticleAnim04", &C::ParticleAnim04)
        .operation("SickMan", &C::SickMan)
        .operation("sickParticle01", &C::sickParticle01)
        .operation("sickParticle02", &C::sickParticle02)
        .operation("sickParticle03", &C::sickParticle03)
        .operation("OnButtonA02Clicked", &C::OnButtonA02Clicked)
        .operation("ParticleAnim02_01", &C::ParticleAnim02_01)
        .operation("ParticleAnim02_02", &C::ParticleAnim02_02)
        .operation("ParticleAnim02_03", &C::ParticleAnim02_03)
        .operation("ParticleAnim02_04", &C::ParticleAnim02_04)
        .operation("AngryMan", &C::AngryMan)
        .operation("NormalMan", &C::NormalMan)
        .operation("SprayHide", &C::SprayHide)
        .operation("PauseB01", &C::PauseB01)
        .operation("OnButtonB01Clicked", &C::OnButtonB01Clicked)
        .operation("char06Hide", &C::char06Hide)
        .operation("ValveAnim01", &C::ValveAnim01)
        .operation("WaterSplash", &C::WaterSplash)
        .operation("AngryMan02", &C::AngryMan02)
        .operation("ValveAnim02", &C::ValveAnim02)
        .operation("HearthParticle", &C::HearthParticle)
        .operation("OnButtonB02Clicked", &C::OnButtonB02Clicked)
        .operation("char04Hide", &C::char04Hide)
        .operation("flowerAnim02", &C::flowerAnim02)
        .operation("FailScreen", &C::FailScreen)
        .operation("FailContinueScreen", &C::FailContinueScreen)
        .operation("ShowSuccessScreen", &C::ShowSuccessScreen)
        .operation("OnContinue", &C::OnContinue);
}

}  // namespace game
