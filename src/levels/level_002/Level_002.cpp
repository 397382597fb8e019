/*
 * Plays level 2 through three camera scripts that share the root's objects and hand over by
 * showing the next camera object and hiding the current one. Camera 1's script answers all five
 * cards, even the B cards that camera 3's script puts on screen, so its B handlers drive camera
 * 3's animator. Integer parameters carry each choice to the animators, and the car has two
 * animators of its own, CarOpen and CarSpeed. The glue script stands apart and finds the level by
 * climbing its parents.
 */
#include "levels/level_002/Level_002.h"

#include "game/core/Registration.h"

namespace game {
using namespace platform;

// The cards take entries 0 to 4 of "level2Buttons", in this order. The B cards are listed under
// camera001 because Level_002_Camera_001 holds their handlers; moving a handler to another script
// means moving its card here as well. B03 is the card that asks for a video first.
const LevelDescriptor& Level_002::Descriptor() {
    static const LevelDescriptor d{
        .number = 2,
        .rootClass = ClassName(),
        .cards = {"A01", "A02", "B01", "B02", "B03"},
        .cameras = {{"camera001", "Level_002_Camera_001", {"A01", "A02", "B01", "B02", "B03"}}},
        .registerClasses = RegisterClasses<Level_002, Level_002_Camera_001, Level_002_Camera_002, Level_002_Camera_003,
                                           Level_002_Glue_Anim>,
        .rewardedCard = "B03",
        .rewardType = "Level002_Ufo",
    };
    return d;
}

// Looks the animator up on the camera object itself. If it has none, this throws after the cards
// have already been assigned.
void Level_002::AfterCards() { AnimatorOf(camera001).SetInteger("Level002_ArrowDecider", 1); }

void Level_002::Describe(ClassBuilder<Level_002>& c) {
    PRED_FIELDS(c, Level_002, buttonA01, buttonA02, buttonB01, buttonB02, buttonB03, camera001, camera002, camera003,
                camera001_animator, camera003_animator, CarOpen, CarSpeed, char_1, char_2, char_2_head, char_3,
                charCarHand, char_4, char_5, char_5_head, char_6, char_6_head, char_1_head, glue, oil, glueAnim01,
                glueAnim02, carholdinghand, carholdingcar, car, kasis01, kasis02, ufo, eye01, eye02, hand,
                particleshine, particleheart, wheelPat, wheelair, ufoParticle01, ufoParticle02, smokeangry01,
                smokeangry02, smokeangry03, smokeangry04, smokeangry05, smokeangry06, smokePat01, Confeti, Confeti02,
                TxtzZz, angryManFace, normalManFace, successScreen, failContinueScreen, failScreen);
}

// ---- camera 1 ---------------------------------------------------------------------

void Level_002_Camera_001::Level002PauseA() {
    Show(level002->buttonA01);
    Show(level002->buttonA02);
}

// Takes the glue branch: the parameter becomes 1 and char_2 replaces char_1. The later steps
// AnimationCameraChar1Texture and carOpen change the face of char_2, so they belong to this
// branch.
void Level_002_Camera_001::OnButtonA01Clicked() {
    Level_002& l = *level002;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("Level002_A_Pause", 1);
    Show(l.glue);
    Hide(l.char_1);
    Show(l.char_2);
}

// Takes the oil branch: the parameter becomes 2 and char_3 replaces char_1. The oil shown here is
// put away by oilHide.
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

// Swaps the held car for the holding hand and clears both glue objects. carOpen later swaps the
// hand and the car back.
void Level_002_Camera_001::carHolder() {
    Level_002& l = *level002;
    Show(l.carholdinghand);
    Hide(l.carholdingcar);
    Hide(l.glueAnim02);
    Hide(l.glueAnim01);
}

// Undoes the angry look set by AnimationCameraChar1Texture, both the face and the two smoke
// objects, before the car opens.
void Level_002_Camera_001::carOpen() {
    Level_002& l = *level002;
    FaceSwap(l.char_2_head, l.normalManFace);
    Hide(l.smokeangry03);
    Hide(l.smokeangry04);
    Hide(l.carholdinghand);
    Show(l.carholdingcar);
    // Car_Open is shared by three steps: camera02Car sets 1, this one sets 2 and camera 3's
    // CarWindowOpen sets 3.
    l.CarOpen->SetInteger("Car_Open", 2);
    // The door's sound comes a second later; it plays even if the level is left.
    DelayedCall(
        1.0f, [] { PlayFx(FXTypes::level002_car_open); }, "level 2 car-open sound");
}

// Hands over from camera 1 to camera 2. The next camera is shown before the old one is hidden, so
// there is no step at which both are off.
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

void Level_002_Camera_001::FailScreen() { EndInFailure(); }

// Sends the same number to two animators, the car's and camera 3's, so that both follow one
// choice: 1 here and 2 for B02. Changing one number alone would let the car and the camera take
// different branches.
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

// Sets only the camera's parameter, to 3. Level002_Car_speedB01 keeps its value, because this
// branch brings in the ufo instead of a kasis object.
void Level_002_Camera_001::OnButtonB03Clicked() {
    Level_002& l = *level002;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Hide(l.buttonB03);
    l.camera003_animator->SetInteger("Level002_Camera_D02", 3);
    Show(l.ufo);
    PlayFx(FXTypes::level002_ufo);
}

// The B handlers are registered here and not on camera 3, in agreement with the descriptor's
// camera entry.
void Level_002_Camera_001::Describe(ClassBuilder<Level_002_Camera_001>& c) {
    PRED_FIELDS(c, Level_002_Camera_001, level002, camera001, camera002, camera003);
    PRED_OPERATIONS(c, Level_002_Camera_001, Level002PauseA, OnButtonA01Clicked, OnButtonA02Clicked, glueAnim01,
                    glueAnim02, AnimationCameraChar1Texture, carHolder, carOpen, camera02Car, oilHide, FailScreen,
                    OnButtonB01Clicked, OnButtonB02Clicked, OnButtonB03Clicked);
}

// ---- camera 2 ---------------------------------------------------------------------

void Level_002_Camera_002::camera01Car() {
    // Hands over from camera 2 to camera 3, whatever the name suggests, and char_4 takes the place
    // of charCarHand.
    Level_002& l = *level002;
    Show(camera003);
    Show(l.char_4);
    Hide(l.charCarHand);
    Hide(camera002);
}

void Level_002_Camera_002::HideCam2() { Hide(camera002); }

void Level_002_Camera_002::Describe(ClassBuilder<Level_002_Camera_002>& c) {
    PRED_FIELDS(c, Level_002_Camera_002, level002, camera002, camera003);
    PRED_OPERATIONS(c, Level_002_Camera_002, camera01Car, HideCam2);
}

// ---- camera 3 ---------------------------------------------------------------------

void Level_002_Camera_003::PauseD() {
    // The cards shown here are answered by Level_002_Camera_001, whose handlers therefore run
    // after camera02Car has hidden camera 1.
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

// Brings in char_5 with both eyes open on top. AnimationCameraChar1Texture, which acts on this
// same person, hides the eyes again once the face turns angry.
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

void Level_002_Camera_003::FailContinueScreen() { EndInFailContinue(); }

// EndInSuccess shows the first confetti along with the menu's screen; this level adds a second
// one.
void Level_002_Camera_003::ShowSuccessScreen() {
    EndInSuccess(level002);
    Show(level002->Confeti02);
}

void Level_002_Camera_003::OnContinue() {
    Level_002& l = *level002;
    // The bonus choice is not offered again after a continue.
    Show(l.buttonB01);
    Show(l.buttonB02);
    // Both animators get the same treatment: the choice goes back to 0 first, then a trigger sends
    // them back. If only one were reset, the car and the camera would no longer agree on where the
    // level stands.
    l.camera003_animator->SetInteger("Level002_Camera_D02", 0);
    l.camera003_animator->SetTrigger("Level002_TurnBack");
    l.CarSpeed->SetInteger("Level002_Car_speedB01", 0);
    l.CarSpeed->SetTrigger("Level002_Car_TurnBack");
    // Puts away what card B01 showed, so the second try starts without it.
    Hide(l.kasis01);
    ResumeLevelMusic();
}

void Level_002_Camera_003::Describe(ClassBuilder<Level_002_Camera_003>& c) {
    PRED_FIELDS(c, Level_002_Camera_003, level002, camera002, camera003);
    PRED_OPERATIONS(c, Level_002_Camera_003, PauseD, carHide, CharPat, Char6_Angry, ufoParticle01, ufoParticle02,
                    ufoParticleHide, WheelPat, CarWindowOpen, AnimationCameraChar1Texture, FailContinueScreen,
                    ShowSuccessScreen, OnContinue);
}

// ---- glue ---------------------------------------------------------------------------

Level_002& Level_002_Glue_Anim::Level() const {
    // Starts at the object itself and climbs one parent at a time, so the nearest Level_002 wins.
    // The walk ends when parent() gives null, and the call then throws instead of returning an
    // empty reference.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* l = o->GetComponent<Level_002>()) return *l;
    throw EngineError("Level_002_Glue_Anim on " + gameObject().Path() + " is not inside level 2");
}

void Level_002_Glue_Anim::glueAnim01() { Show(Level().glueAnim01); }
void Level_002_Glue_Anim::glueAnim02() { Show(Level().glueAnim02); }

// Only operations are listed: the level is looked up on each call, so there is no field to fill
// in.
void Level_002_Glue_Anim::Describe(ClassBuilder<Level_002_Glue_Anim>& c) {
    PRED_OPERATIONS(c, Level_002_Glue_Anim, glueAnim01, glueAnim02);
}

}  // namespace game
