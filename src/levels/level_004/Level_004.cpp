/*
 * Plays the dishwashing level as many small steps acting on one shared Level_004, whose object
 * references all four camera classes use. A choice sets an integer on an animator and swaps props
 * and characters by hiding one object and showing another. Camera 1 hands over to camera 2 or
 * camera 3; camera 2 can only end in failure, while camera 3 leads on to camera 4 and decision B.
 * Objects stay as the last step left them, so a step relies on the ones that ran before it.
 */
#include "levels/level_004/Level_004.h"

#include "audio/FXController.h"
#include "flow/GameManager.h"
#include "game/core/Registration.h"
#include "game/core/Tags.h"

namespace game {
using namespace platform;

// The descriptor is built on the first call and the same object is returned afterwards. Cards are
// listed under the camera whose class holds their click handlers: A01 and A02 with camera 1, B01
// and B02 with camera 4. Cameras 2 and 3 take no choice, so they appear only among the registered
// classes.
const LevelDescriptor& Level_004::Descriptor() {
    static const LevelDescriptor d{
        .number = 4,
        .rootClass = ClassName(),
        .cards = {"A01", "A02", "B01", "B02"},
        .cameras = {{"camera001", "Level_004_Camera_001", {"A01", "A02"}},
                    {"camera004", "Level_004_Camera_004", {"B01", "B02"}}},
        .registerClasses = RegisterClasses<Level_004, Level_004_Camera_001, Level_004_Camera_002, Level_004_Camera_003,
                                           Level_004_Camera_004>,
    };
    return d;
}

// A field added to the header needs an entry here too, or the class builder is never told about
// it.
void Level_004::Describe(ClassBuilder<Level_004>& c) {
    PRED_FIELDS(c, Level_004, buttonA01, buttonA02, buttonB01, buttonB02, camera001, camera002, camera003, camera004,
                camera001_animator, camera002_animator, camera003_animator, char_1, char_2, char_3, char_4, char_5,
                char_5_head, char_6, char_7_continue, char_1_head, char_2_head, char_3_head, sponge01, sponge02,
                sponge03, sponge04, Detergent01, Detergent02, DetergentHandSuper, Detergent03, Detergent04,
                DetergentHandRainbow, plate01, plate03, plate02, plateAll01, plateAll02, plateAll03, plateAll04, glue01,
                glueAnim01, glueAnim02, banana01, window, wall, curtains, eye01, eye02, Bubble, HearthParticle,
                smokeangry01, smokeangry02, smokeangry03, smokeangry04, AngryEmoji, smokePat01, Confeti, angryManFace,
                normalManFace, sickManFace, successScreen, failContinueScreen);
}

// ---- camera 1: the sink, decision A --------------------------------------------

void Level_004_Camera_001::Start() { FXController::Instance()->PlayFxSoundLoop(FXTypes::level004_water); }

// Leaves sponge02 on view, the one that SpongeHand and SpongeHand02 later replace with sponge03 or
// sponge04.
void Level_004_Camera_001::SpongeHide() {
    Hide(level004->sponge01);
    Show(level004->sponge02);
}

void Level_004_Camera_001::PauseA01() {
    Show(level004->buttonA01);
    Show(level004->buttonA02);
}

// Both buttons go, so the choice can't be made twice. The value 1 in Level004_PauseA01 stands for
// this card and 2 for the other. Detergent02, shown here, is the bottle that camera 2 then swaps
// in and out of the hand.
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

// char_3 stays on view from here until Camera01 replaces it with char_4.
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

// Window, wall and curtains stay hidden for the rest of this branch, since no step of camera 2
// shows them again.
void Level_004_Camera_001::Camera02() {
    Level_004& l = *level004;
    Show(l.camera002);
    Hide(l.camera001);
    Hide(l.window);
    Hide(l.wall);
    Hide(l.curtains);
}

// Hides the same scenery as Camera02, but here Camera01 brings it back when camera 3 is done.
void Level_004_Camera_001::Camera03() {
    Level_004& l = *level004;
    Show(l.camera003);
    Hide(l.camera001);
    Hide(l.window);
    Hide(l.wall);
    Hide(l.curtains);
}

void Level_004_Camera_001::Describe(ClassBuilder<Level_004_Camera_001>& c) {
    PRED_FIELDS(c, Level_004_Camera_001, level004);
    PRED_OPERATIONS(c, Level_004_Camera_001, SpongeHide, PauseA01, OnButtonA01Clicked, OnButtonA02Clicked, Camera02,
                    Camera03);
}

// ---- camera 2: the bubble bath ---------------------------------------------------

void Level_004_Camera_002::DetergentHand() {
    Hide(level004->Detergent02);
    Show(level004->DetergentHandSuper);
}

// Exact reverse of DetergentHand; keep the two in step when either changes.
void Level_004_Camera_002::DetergentHandoff() {
    Hide(level004->DetergentHandSuper);
    Show(level004->Detergent02);
}

// One way only: camera 2 has no step that brings sponge02 back, unlike camera 3 with
// SpongeHandOff02.
void Level_004_Camera_002::SpongeHand() {
    Hide(level004->sponge02);
    Show(level004->sponge03);
}

void Level_004_Camera_002::BubbleShow() { Show(level004->Bubble); }
void Level_004_Camera_002::HearthParticle() { Show(level004->HearthParticle); }
void Level_004_Camera_002::FailScreen() { EndInFailure(); }

void Level_004_Camera_002::Describe(ClassBuilder<Level_004_Camera_002>& c) {
    PRED_FIELDS(c, Level_004_Camera_002, level004);
    PRED_OPERATIONS(c, Level_004_Camera_002, DetergentHand, DetergentHandoff, SpongeHand, BubbleShow, HearthParticle,
                    FailScreen);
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

// The plates don't follow their numbers: plate01 gives way to plate03 here, and PlateAnim then
// replaces plate03 with plate02.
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

// Clears what both CharacterAngry and eyeAnim put up, so one call is enough after either of them.
// The laugh sounds here as well as on the angry face.
void Level_004_Camera_003::CharacterNormal() {
    Level_004& l = *level004;
    FaceSwap(l.char_1_head, l.normalManFace);
    Hide(l.smokeangry01);
    Hide(l.smokeangry02);
    Hide(l.eye01);
    Hide(l.eye02);
    PlayFx(FXTypes::level001_child_laugh);
}

// Despite the name this moves on to camera 4, not back to camera 1. It restores the scenery
// Camera03 hid, and showing camera 4 for the first time also sets off its Start, which clears the
// temporary sounds.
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
    PRED_FIELDS(c, Level_004_Camera_003, level004);
    PRED_OPERATIONS(c, Level_004_Camera_003, DetergentHand02, DetergentHandoff02, SpongeHand02, SpongeHandOff02,
                    RainbowPlate, PlateAnim, PlateAll, eyeAnim, CharacterAngry, CharacterNormal, Camera01);
}

// ---- camera 4: the stack of plates, decision B -----------------------------------

void Level_004_Camera_004::Start() { GameManager::DestroyObjects(FindGameObjectsWithTag(kTempAudiosTag)); }

void Level_004_Camera_004::PauseB01() {
    Show(level004->buttonB01);
    Show(level004->buttonB02);
}

// The choice is split over two animators: the banana on camera002_animator and the branch, 1 here
// and 2 for B02, on camera003_animator. OnContinue has to reset both. Hiding char_4 as well as
// char_7_continue covers the first try and a retry, when a different one of them is standing
// there.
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

// The delayed lambda captures nothing, so it reaches for no level object when it runs.
void Level_004_Camera_004::OnButtonB02Clicked() {
    Level_004& l = *level004;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera003_animator->SetInteger("Level004_PauseC", 2);
    Hide(l.char_4);
    Show(l.char_6);
    Hide(l.char_7_continue);
    // The stack lands 4.5 s later; the crash sounds even if the level is left by then.
    DelayedCall(
        4.5f, [] { PlayFx(FXTypes::level004_plate_crash); }, "level 4 plate-crash sound");
}

// Works on the head of char_5, which OnButtonB01Clicked shows, so it belongs to that branch alone.
void Level_004_Camera_004::CharacterAngry02() {
    Level_004& l = *level004;
    FaceSwap(l.char_5_head, l.angryManFace);
    Show(l.smokeangry03);
    Show(l.smokeangry04);
    Show(l.AngryEmoji);
    PlayFx(FXTypes::level001_child_laugh);
}

// char_5 has to go before the continue, because OnContinue puts char_7_continue on view instead
// and doesn't hide char_5 itself.
void Level_004_Camera_004::FailContinueScreen() {
    Hide(level004->char_5);
    EndInFailContinue();
}

void Level_004_Camera_004::GlueAnim01() {
    Show(level004->glue01);
    Show(level004->glueAnim01);
}

void Level_004_Camera_004::GlueAnim02() { Show(level004->glueAnim02); }
void Level_004_Camera_004::GlueHide() { Hide(level004->glue01); }

// Also clears the two glue animations. The glue01 object isn't touched here; GlueHide takes care
// of it.
void Level_004_Camera_004::PlatesALLHide() {
    Level_004& l = *level004;
    Hide(l.plateAll03);
    Show(l.plateAll04);
    Hide(l.glueAnim01);
    Hide(l.glueAnim02);
}

void Level_004_Camera_004::Pat() { Show(level004->smokePat01); }

void Level_004_Camera_004::ShowSuccessScreen() { EndInSuccess(level004); }

// Offers decision B again straight away, without waiting for PauseB01.
void Level_004_Camera_004::OnContinue() {
    Level_004& l = *level004;
    Show(l.buttonB01);
    Show(l.buttonB02);
    // An animator integer keeps its value until it is set again, so both go back to 0 before the
    // triggers fire. For example, B01 sets Level004_PauseC to 1, this line's neighbour returns it
    // to 0, and a click on B02 then sets it to 2.
    l.camera002_animator->SetInteger("Level004_Banana", 0);
    l.camera003_animator->SetInteger("Level004_PauseC", 0);
    l.camera002_animator->SetTrigger("Level004_Banana_Continue");
    l.camera003_animator->SetTrigger("Level004_Continue");
    Hide(l.banana01);
    Show(l.char_7_continue);
    ResumeLevelMusic();
}

void Level_004_Camera_004::Describe(ClassBuilder<Level_004_Camera_004>& c) {
    PRED_FIELDS(c, Level_004_Camera_004, level004);
    PRED_OPERATIONS(c, Level_004_Camera_004, PauseB01, OnButtonB01Clicked, OnButtonB02Clicked, CharacterAngry02,
                    FailContinueScreen, GlueAnim01, GlueAnim02, GlueHide, PlatesALLHide, Pat, ShowSuccessScreen,
                    OnContinue);
}

}  // namespace game
