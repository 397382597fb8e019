/*
 * Plays level 8 through short operations that share one Level_008 object holding the models,
 * props, effects and materials. PauseA01 and PauseB01 show the buttons of a decision; a click
 * handler hides them, hands 1 or 2 to the camera animator and swaps whole models of the man or the
 * woman. Between those large steps, other operations change materials in single mesh slots or pass
 * the flower along a chain of handFlower objects. OnContinue rebuilds the start of decision B, so
 * its changes must stay in step with those of OnButtonB01Clicked.
 */
#include "levels/level_008/Level_008.h"

#include "game/core/Registration.h"

namespace game {
using namespace platform;

namespace {
// Slots of the man's meshes that his looks go into.
constexpr size_t kEyeSlot = 2;    // char_1_head: face 0, hair 1, eyes 2
// Both constants count from zero and depend on the material order of the meshes. If a mesh is
// exported with another order, the swaps below land on the wrong part.
constexpr size_t kShirtSlot = 1;  // thsirtModel: torso 0, t-shirt 1
}  // namespace

// The static is built on the first call and reused afterwards. The rootClass name comes from the
// class itself, but the camera's class name is typed by hand and must match the type given to
// registerClasses.
const LevelDescriptor& Level_008::Descriptor() {
    static const LevelDescriptor d{
        .number = 8,
        .rootClass = ClassName(),
        .cards = {"A01", "A02", "B01", "B02"},
        .cameras = {{"camera001", "Level_008_Camera_001", {"A01", "A02", "B01", "B02"}}},
        .registerClasses = RegisterClasses<Level_008, Level_008_Camera_001>,
    };
    return d;
}

void Level_008::Describe(ClassBuilder<Level_008>& c) {
    PRED_FIELDS(c, Level_008, buttonA01, buttonA02, buttonB01, buttonB02, camera001, camera001_animator, kapak_animator,
                char_1, char_2, char_3, char_4, char_5, char_6, char02_1, char02_2, char02_3, char02_4, char_1_head,
                char_2_head, char_Women_1_head, legsModel, footModel, thsirtModel, skateBoard, Flower, handFlower,
                handFlower02, handFlower03, handFlower04, handFlower05, handFlower06, handFlower07, Spray, BlackPapper,
                flowerSpray02, flowerSpray03, papperSpray02, papperSpray03, flowerparticle01, flowerparticle02,
                flowerparticle03, heartParticle, HeartParticle01, HeartParticle02, smokeangry01, smokeangry02, Confeti,
                angryManFace, normalManFace, angryWomenFace, eyeheart, eye, legs, legsDirt, foot, footDirt, thsirt,
                thsirtDirt, flowerSpray01, papperSpray01, punchparticle, starparticle, eye01, eye02, camera002,
                camera003, char_5_head, smokeangry03, smokeangry04, EmojiAngry, sickManFace, coldManFace, successScreen,
                failContinueScreen, failScreen);
}

// ---- the man's looks -----------------------------------------------------------

void Level_008_Camera_001::EyeHeart() { MaterialSwap(level008->char_1_head, level008->eyeheart, kEyeSlot); }
// Puts the plain eye material back into the slot EyeHeart changed; face and hair, in slots 0 and
// 1, keep theirs.
void Level_008_Camera_001::EyeNormal() { MaterialSwap(level008->char_1_head, level008->eye, kEyeSlot); }
void Level_008_Camera_001::HeartParticle() { Show(level008->heartParticle); }

// The angry look goes on char_2_head, while the eye swaps work on char_1_head, so the two looks
// never write to the same mesh. It lasts until NormalMan is called.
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
    // The shirt is the odd one out: slot 0 of this mesh is the torso, so using 0 as for the legs
    // and feet would dirty the skin and leave the shirt clean.
    MaterialSwap(l.thsirtModel, l.thsirtDirt, kShirtSlot);
}

// Writes the same three slots as DirtTexture, so a part added to one has to be added to the other
// or it stays dirty.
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

// Shows two flower objects for the one it hides. Later steps treat them separately: both decision
// B handlers hide handFlower03, while FlowerHandDrop and OnContinue hide handFlower05.
void Level_008_Camera_001::FlowerHandOFF() {
    Level_008& l = *level008;
    Hide(l.handFlower02);
    Show(l.handFlower03);
    Show(l.handFlower05);
}

// Ends on handFlower05 as FlowerHandOFF does, but starts from handFlower06 and leaves handFlower03
// alone. FlowerHandDrop can follow either one, since it only needs handFlower05 to be showing.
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

// Besides the camera's integer, this answer starts a second animator, the one for kapak. The man
// becomes char_3 here and char_2 in the other answer.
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

// Answer 1 of decision B, the one OnContinue can undo. char_3 is the man when coming from the
// second answer of decision A, and char_5 is the man after a continue; hiding both works for
// either.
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

// Answer 2 of decision B, which can be the first pick or follow a continue. The woman changes from
// char02_1 to char02_4, and the man from char_3 or char_5 to char_6.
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
    // char02_3 is the woman's model from the first answer. Hiding it again is harmless when
    // OnContinue has already done so, and keeps it from standing beside char02_4.
    Hide(l.char02_3);
    Hide(l.handFlower03);
}

void Level_008_Camera_001::PaperSpray02() { Show(level008->papperSpray02); }
void Level_008_Camera_001::PaperSpray03() { Show(level008->papperSpray03); }
void Level_008_Camera_001::PaperDisable() { Hide(level008->BlackPapper); }

// ---- ends and the continue ------------------------------------------------------

void Level_008_Camera_001::FailScreen() { EndInFailure(); }
void Level_008_Camera_001::FailContinueScreen() { EndInFailContinue(); }

void Level_008_Camera_001::ShowSuccessScreen() { EndInSuccess(level008); }

// Back to decision B: the buttons at once, the clip sent back to its hold,
// and the spray-can branch's models and props undone. The flower the tap
// took from the man's hand (handFlower03) comes back as handFlower04.
void Level_008_Camera_001::OnContinue() {
    Level_008& l = *level008;
    Show(l.buttonB01);
    Show(l.buttonB02);
    // Clears the 1 or 2 written by the click before LevelContinue is set, so the animator goes
    // back without the old answer still in place.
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
    // These two hearts are the ones HeartParticleSucces shows; they are hidden so that they do not
    // carry over into the second try.
    Hide(l.HeartParticle01);
    Hide(l.HeartParticle02);
    ResumeLevelMusic();
}

// Lists the operations by name, so a new one must be added here as well as to the class.
void Level_008_Camera_001::Describe(ClassBuilder<Level_008_Camera_001>& c) {
    PRED_FIELDS(c, Level_008_Camera_001, level008);
    PRED_OPERATIONS(c, Level_008_Camera_001, EyeHeart, EyeNormal, HeartParticle, PauseA01, OnButtonA01Clicked,
                    OnButtonA02Clicked, Char02_Change, HeartParticleSucces, SplashSound, AngryMan, NormalMan,
                    AngryWomen, FlowerHandON, FlowerHandOFF, FlowerHandOFF02, FlowerHandDrop, FlowerParticle01,
                    FlowerParticle02, FlowerParticle03, DirtTexture, DirtTextureOFF, PauseB01, OnButtonB01Clicked,
                    Spray01, Spray02, SprayDisable, OnButtonB02Clicked, PaperSpray02, PaperSpray03, PaperDisable,
                    FailScreen, FailContinueScreen, ShowSuccessScreen, OnContinue);
}

}  // namespace game
