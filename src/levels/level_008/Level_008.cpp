#include "levels/level_008/Level_008.h"

#include "audio/AudioController.h"
#include "flow/MenuController.h"
#include "game/core/MusicTrack.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

namespace {
// Slots of the man's meshes that his looks go into.
constexpr size_t kEyeSlot = 2;    // char_1_head: face 0, hair 1, eyes 2
constexpr size_t kShirtSlot = 1;  // thsirtModel: torso 0, t-shirt 1
}  // namespace

void Level_008::Start() {
    Ref<UICanvas> canvas = UICanvas::Instance();
    buttonA01 = At(canvas->level8Buttons, 0, "level8Buttons");
    buttonA02 = At(canvas->level8Buttons, 1, "level8Buttons");
    buttonB01 = At(canvas->level8Buttons, 2, "level8Buttons");
    buttonB02 = At(canvas->level8Buttons, 3, "level8Buttons");
}

ObjectRef Level_008::CameraField(const std::string& field) const {
    if (field == "camera001") return camera001;
    if (field == "camera002") return camera002;
    if (field == "camera003") return camera003;
    throw EngineError("Level_008 has no camera field " + field);
}

void Level_008::Describe(ClassBuilder<Level_008>& c) {
    using L = Level_008;
    c.field("buttonA01", &L::buttonA01).field("buttonA02", &L::buttonA02).field("buttonB01", &L::buttonB01)
        .field("buttonB02", &L::buttonB02)
        .field("camera001", &L::camera001).field("camera001_animator", &L::camera001_animator)
        .field("kapak_animator", &L::kapak_animator)
        .field("char_1", &L::char_1).field("char_2", &L::char_2).field("char_3", &L::char_3)
        .field("char_4", &L::char_4).field("char_5", &L::char_5).field("char_6", &L::char_6)
        .field("char02_1", &L::char02_1).field("char02_2", &L::char02_2).field("char02_3", &L::char02_3)
        .field("char02_4", &L::char02_4)
        .field("char_1_head", &L::char_1_head).field("char_2_head", &L::char_2_head)
        .field("char_Women_1_head", &L::char_Women_1_head)
        .field("legsModel", &L::legsModel).field("footModel", &L::footModel).field("thsirtModel", &L::thsirtModel)
        .field("skateBoard", &L::skateBoard).field("Flower", &L::Flower).field("handFlower", &L::handFlower)
        .field("handFlower02", &L::handFlower02).field("handFlower03", &L::handFlower03)
        .field("handFlower04", &L::handFlower04).field("handFlower05", &L::handFlower05)
        .field("handFlower06", &L::handFlower06).field("handFlower07", &L::handFlower07)
        .field("Spray", &L::Spray).field("BlackPapper", &L::BlackPapper)
        .field("flowerSpray02", &L::flowerSpray02).field("flowerSpray03", &L::flowerSpray03)
        .field("papperSpray02", &L::papperSpray02).field("papperSpray03", &L::papperSpray03)
        .field("flowerparticle01", &L::flowerparticle01).field("flowerparticle02", &L::flowerparticle02)
        .field("flowerparticle03", &L::flowerparticle03)
        .field("heartParticle", &L::heartParticle).field("HeartParticle01", &L::HeartParticle01)
        .field("HeartParticle02", &L::HeartParticle02)
        .field("smokeangry01", &L::smokeangry01).field("smokeangry02", &L::smokeangry02)
        .field("Confeti", &L::Confeti)
        .field("angryManFace", &L::angryManFace).field("normalManFace", &L::normalManFace)
        .field("angryWomenFace", &L::angryWomenFace).field("eyeheart", &L::eyeheart).field("eye", &L::eye)
        .field("legs", &L::legs).field("legsDirt", &L::legsDirt).field("foot", &L::foot)
        .field("footDirt", &L::footDirt).field("thsirt", &L::thsirt).field("thsirtDirt", &L::thsirtDirt)
        .field("flowerSpray01", &L::flowerSpray01).field("papperSpray01", &L::papperSpray01)
        .field("punchparticle", &L::punchparticle).field("starparticle", &L::starparticle)
        .field("eye01", &L::eye01).field("eye02", &L::eye02).field("camera002", &L::camera002)
        .field("camera003", &L::camera003).field("char_5_head", &L::char_5_head)
        .field("smokeangry03", &L::smokeangry03).field("smokeangry04", &L::smokeangry04)
        .field("EmojiAngry", &L::EmojiAngry).field("sickManFace", &L::sickManFace)
        .field("coldManFace", &L::coldManFace)
        .field("successScreen", &L::successScreen).field("failContinueScreen", &L::failContinueScreen)
        .field("failScreen", &L::failScreen);
}

// ---- the man's looks -----------------------------------------------------------

void Level_008_Camera_001::EyeHeart() { MaterialSwap(level008->char_1_head, level008->eyeheart, kEyeSlot); }
void Level_008_Camera_001::EyeNormal() { MaterialSwap(level008->char_1_head, level008->eye, kEyeSlot); }
void Level_008_Camera_001::HeartParticle() { Show(level008->heartParticle); }

void Level_008_Camera_001::AngryMan() {
    Level_008& l = *level008;
    FaceSwap(l.char_2_head, l.angryManFace);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_008_Camera_001::NormalMan() {
    Level_008& l = *level008;
    FaceSwap(l.char_2_head, l.normalManFace);
    Hide(l.smokeangry01);
    Hide(l.smokeangry02);
}

// Legs, feet, t-shirt, in that order, each in its own slot only.
void Level_008_Camera_001::DirtTexture() {
    Level_008& l = *level008;
    MaterialSwap(l.legsModel, l.legsDirt, 0);
    MaterialSwap(l.footModel, l.footDirt, 0);
    MaterialSwap(l.thsirtModel, l.thsirtDirt, kShirtSlot);
}

void Level_008_Camera_001::DirtTextureOFF() {
    Level_008& l = *level008;
    MaterialSwap(l.legsModel, l.legs, 0);
    MaterialSwap(l.footModel, l.foot, 0);
    MaterialSwap(l.thsirtModel, l.thsirt, kShirtSlot);
}

void Level_008_Camera_001::SplashSound() { PlayFx(FXTypes::level008_splash); }

// ---- the woman ------------------------------------------------------------------

void Level_008_Camera_001::AngryWomen() {
    FaceSwap(level008->char_Women_1_head, level008->angryWomenFace);
    PlayFx(FXTypes::level001_child_laugh);
}

void Level_008_Camera_001::Char02_Change() {
    Hide(level008->char02_1);
    Show(level008->char02_2);
}

void Level_008_Camera_001::HeartParticleSucces() {
    Show(level008->HeartParticle01);
    Show(level008->HeartParticle02);
}

// ---- the flower -----------------------------------------------------------------

void Level_008_Camera_001::FlowerHandON() {
    Show(level008->handFlower);
    Hide(level008->Flower);
}

void Level_008_Camera_001::FlowerHandOFF() {
    Level_008& l = *level008;
    Hide(l.handFlower02);
    Show(l.handFlower03);
    Show(l.handFlower05);
}

void Level_008_Camera_001::FlowerHandOFF02() {
    Hide(level008->handFlower06);
    Show(level008->handFlower05);
}

void Level_008_Camera_001::FlowerHandDrop() {
    Hide(level008->handFlower05);
    Show(level008->handFlower07);
}

void Level_008_Camera_001::FlowerParticle01() { Show(level008->flowerparticle01); }
void Level_008_Camera_001::FlowerParticle02() { Show(level008->flowerparticle02); }
void Level_008_Camera_001::FlowerParticle03() { Show(level008->flowerparticle03); }

// ---- decision A -----------------------------------------------------------------

void Level_008_Camera_001::PauseA01() {
    Show(level008->buttonA01);
    Show(level008->buttonA02);
}

void Level_008_Camera_001::OnButtonA01Clicked() {
    Level_008& l = *level008;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("LevelPauseA", 1);
    Hide(l.char_1);
    Show(l.char_2);
    Show(l.skateBoard);
}

void Level_008_Camera_001::OnButtonA02Clicked() {
    Level_008& l = *level008;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("LevelPauseA", 2);
    l.kapak_animator->SetInteger("Level008_kapak", 1);
    Hide(l.char_1);
    Show(l.char_3);
}

// ---- decision B -----------------------------------------------------------------

void Level_008_Camera_001::PauseB01() {
    Show(level008->buttonB01);
    Show(level008->buttonB02);
}

void Level_008_Camera_001::OnButtonB01Clicked() {
    Level_008& l = *level008;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("LevelPauseB", 1);
    Hide(l.char_5);
    Hide(l.char_3);
    Show(l.char_4);
    Hide(l.char02_1);
    Show(l.char02_3);
    Show(l.Spray);
    Hide(l.handFlower03);
}

void Level_008_Camera_001::Spray01() { Show(level008->flowerSpray02); }
void Level_008_Camera_001::Spray02() { Show(level008->flowerSpray03); }
void Level_008_Camera_001::SprayDisable() { Hide(level008->Spray); }

void Level_008_Camera_001::OnButtonB02Clicked() {
    Level_008& l = *level008;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("LevelPauseB", 2);
    Show(l.BlackPapper);
    Hide(l.char_5);
    Hide(l.char_3);
    Show(l.char_6);
    Hide(l.char02_1);
    Show(l.char02_4);
    Hide(l.char02_3);
    Hide(l.handFlower03);
}

void Level_008_Camera_001::PaperSpray02() { Show(level008->papperSpray02); }
void Level_008_Camera_001::PaperSpray03() { Show(level008->papperSpray03); }
void Level_008_Camera_001::PaperDisable() { Hide(level008->BlackPapper); }

// ---- ends and the continue ------------------------------------------------------

void Level_008_Camera_001::FailScreen() { MenuController::Instance()->FailScreen(); }
void Level_008_Camera_001::FailContinueScreen() { MenuController::Instance()->FailContinueScreen(); }

void Level_008_Camera_001::ShowSuccessScreen() {
    MenuController::Instance()->ShowSuccessScreen();
    Show(level008->Confeti);
}

// Back to decision B: the buttons at once, the clip sent back to its hold,
// and the spray-can branch's models and props undone. The flower the tap
// took from the man's hand (handFlower03) comes back as handFlower04.
void Level_008_Camera_001::OnContinue() {
    Level_008& l = *level008;
    Show(l.buttonB01);
    Show(l.buttonB02);
    l.camera001_animator->SetInteger("LevelPauseB", 0);
    l.camera001_animator->SetTrigger("LevelContinue");
    Hide(l.char_4);
    Show(l.char_5);
    Hide(l.char02_3);
    Show(l.char02_1);
    Show(l.handFlower04);
    Show(l.handFlower02);
    Hide(l.Spray);
    Hide(l.handFlower05);
    Hide(l.HeartParticle01);
    Hide(l.HeartParticle02);
    AudioController::Instance()->set_currentAudio(MusicTrack::Level);
}

void Level_008_Camera_001::Describe(ClassBuilder<Level_008_Camera_001>& c) {
    using C = Level_008_Camera_001;
    c.field("level008", &C::level008)
        .operation("EyeHeart", &C::EyeHeart)
        .operation("EyeNormal", &C::EyeNormal)
        .operation("HeartParticle", &C::HeartParticle)
        .operation("PauseA01", &C::PauseA01)
        .operation("OnButtonA01Clicked", &C::OnButtonA01Clicked)
        .operation("OnButtonA02Clicked", &C::OnButtonA02Clicked)
        .operation("Char02_Change", &C::Char02_Change)
        .operation("HeartParticleSucces", &C::HeartParticleSucces)
        .operation("SplashSound", &C::SplashSound)
        .operation("AngryMan", &C::AngryMan)
        .operation("NormalMan", &C::NormalMan)
        .operation("AngryWomen", &C::AngryWomen)
        .operation("FlowerHandON", &C::FlowerHandON)
        .operation("FlowerHandOFF", &C::FlowerHandOFF)
        .operation("FlowerHandOFF02", &C::FlowerHandOFF02)
        .operation("FlowerHandDrop", &C::FlowerHandDrop)
        .operation("FlowerParticle01", &C::FlowerParticle01)
        .operation("FlowerParticle02", &C::FlowerParticle02)
        .operation("FlowerParticle03", &C::FlowerParticle03)
        .operation("DirtTexture", &C::DirtTexture)
        .operation("DirtTextureOFF", &C::DirtTextureOFF)
        .operation("PauseB01", &C::PauseB01)
        .operation("OnButtonB01Clicked", &C::OnButtonB01Clicked)
        .operation("Spray01", &C::Spray01)
        .operation("Spray02", &C::Spray02)
        .operation("SprayDisable", &C::SprayDisable)
        .operation("OnButtonB02Clicked", &C::OnButtonB02Clicked)
        .operation("PaperSpray02", &C::PaperSpray02)
        .operation("PaperSpray03", &C::PaperSpray03)
        .operation("PaperDisable", &C::PaperDisable)
        .operation("FailScreen", &C::FailScreen)
        .operation("FailContinueScreen", &C::FailContinueScreen)
        .operation("ShowSuccessScreen", &C::ShowSuccessScreen)
        .operation("OnContinue", &C::OnContinue);
}

}  // namespace game
