/*
 * Runs level 1 through operations that show and hide the root's objects, set animator parameters
 * and play effects. The descriptor sends cards A, B and C to one camera script, whose handlers put
 * away the offered cards and then steer the camera's animator. That script keeps no state of its
 * own beyond its reference to the root. The glass works apart from it and listens to the canvas's
 * ballSent flag.
 */
#include "levels/level_001/Level_001.h"

#include "game/core/Registration.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The order of the cards must match the canvas list: A, B and C take entries 0, 1 and 2.
const LevelDescriptor& Level_001::Descriptor() {
    static const LevelDescriptor d{
        .number = 1,
        .rootClass = ClassName(),
        .cards = {"A", "B", "C"},
        .cameras = {{"camera001", "Level_001_Camera_001", {"A", "B", "C"}}},
        .registerClasses = RegisterClasses<Level_001, Level_001_Camera_001, Level_001_Glass>,
        .ballSentCard = "A",
    };
    return d;
}

void Level_001::AfterCards() {
    // The ball stays hidden until OnButtonAClicked shows it.
    Hide(ball);
    // The hint is a field of the canvas and not an entry of the card list, so the copy in
    // LevelRoot::Start does not cover it.
    hand = UICanvas::Instance()->hand;
}

void Level_001::Describe(ClassBuilder<Level_001>& c) {
    PRED_FIELDS(c, Level_001, buttonA, buttonB, buttonC, hand, camera001, camera001_animator, char_1, char_1_head,
                char_2, char_2_head, char_3, ball, ball2, ball3, bowling_ball, balloon, glass, smokeangry01,
                smokeangry02, smokeangry03, smokeangry04, smokePat01, HearthParticle, TxtzZz, Confeti, angryManFace,
                successScreen, failContinueScreen);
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

// Clears the stage for either second choice, so both handlers call it before showing their own
// objects. It is registered as an operation as well, so its name has to stay in Describe.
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
    // Level001_Pause02 carries the second choice: 1 for card B, 2 for card C, and 0 once
    // OnContinue has cleared it.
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

void Level_001_Camera_001::ShowSuccessScreen() { EndInSuccess(level001); }

void Level_001_Camera_001::ShowFailContinueScreen() { EndInFailContinue(); }

void Level_001_Camera_001::OnContinue() {
    Level_001& l = *level001;
    Hide(l.buttonB);
    Hide(l.buttonC);
    // Cleared before the trigger fires, so the 2 left by card C is gone when the animator reacts
    // to Level001_Continue.
    l.camera001_animator->SetInteger("Level001_Pause02", 0);
    l.camera001_animator->SetTrigger("Level001_Continue");
    // Takes back what card C staged: char_1 returns in place of char_3, and the balloon goes.
    Show(l.char_1);
    Hide(l.char_3);
    Hide(l.balloon);
    Show(l.ball3);
    Hide(l.HearthParticle);
    ResumeLevelMusic();
}

void Level_001_Camera_001::Describe(ClassBuilder<Level_001_Camera_001>& c) {
    PRED_FIELDS(c, Level_001_Camera_001, level001);
    PRED_OPERATIONS(c, Level_001_Camera_001, AnimationCameraPauseA1, OnButtonAClicked, AnimationCameraHouseInsideB1,
                    AnimationCameraChar1Texture, AnimationCameraPauseB1, HideBObjects, OnButtonBClicked,
                    OnButtonCClicked, AnimationCameraChar2Texture, PatEffect, HeartParticle, TxtzZz, ShowSuccessScreen,
                    ShowFailContinueScreen, OnContinue);
}

// ---- the glass -------------------------------------------------------------------

void Level_001_Glass::OnTriggerEnter(Collider&) {
    // Contacts before the flag is set are ignored. The descriptor's ballSentCard ties the flag to
    // the route of card A.
    if (!UICanvas::Instance()->ballSent) return;
    gameObject().Get<Animator>().SetTrigger("crackGlass");
    PlayFx(FXTypes::level001_glass_crack);
}

}  // namespace game
