/*
 * Drives the level's two decisions from one camera component, with all objects held by a shared
 * Level_006. Each click hides its pair of buttons, sets the camera animator to 1 or 2 and swaps
 * characters, and later steps change the props and faces for that branch. Two sounds loop, the
 * television noise and the air conditioner's hum, and the second starts late, so it first checks
 * that its level is still on view. OnContinue undoes the pin branch and sends the clip back
 * towards decision B.
 */
#include "levels/level_006/Level_006.h"

#include "audio/FXController.h"
#include "game/core/Registration.h"

namespace game {
using namespace platform;

// Both decisions belong to the same camera, so it lists all four cards.
const LevelDescriptor& Level_006::Descriptor() {
    static const LevelDescriptor d{
        .number = 6,
        .rootClass = ClassName(),
        .cards = {"A01", "A02", "B01", "B02"},
        .cameras = {{"camera001", "Level_006_Camera_001", {"A01", "A02", "B01", "B02"}}},
        .registerClasses = RegisterClasses<Level_006, Level_006_Camera_001>,
    };
    return d;
}

void Level_006::Describe(ClassBuilder<Level_006>& c) {
    PRED_FIELDS(c, Level_006, buttonA01, buttonA02, buttonB01, buttonB02, camera001, camera002, camera003,
                camera001_animator, ac_animator, pin_animator, char_1, char_2, char_3, char_4, char_5, char_6,
                char_1_head, char_2_head, char_5_head, tv, tv_fail, remote, remoteHand, ACremote, ACremoteHand, pin,
                zZz, music01, music02, wind01, wind02, ice, smokeangry01, smokeangry02, smokeangry03, smokeangry04,
                EmojiAngry, HeartParticle, Confeti, TVScreen01, TVScreen02, angryManFace, normalManFace, coldManFace,
                sickManFace, successScreen, failContinueScreen, failScreen);
}

// ---- decision A: the radio or the television ---------------------------------------

void Level_006_Camera_001::PauseA01() {
    Show(level006->buttonA01);
    Show(level006->buttonA02);
}

// The radio is played once with PlayFx, unlike the television noise of the other card, which
// loops.
void Level_006_Camera_001::OnButtonA01Clicked() {
    Level_006& l = *level006;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("Level006_PauseA", 1);
    Hide(l.char_1);
    Show(l.char_2);
    Show(l.music01);
    Show(l.music02);
    Hide(l.zZz);
    PlayFx(FXTypes::level006_radio);
}

// char_3 stays on view from here until one of the decision B clicks hides it.
void Level_006_Camera_001::OnButtonA02Clicked() {
    Level_006& l = *level006;
    Hide(l.buttonA01);
    Hide(l.buttonA02);
    l.camera001_animator->SetInteger("Level006_PauseA", 2);
    Hide(l.char_1);
    Show(l.char_3);
    Hide(l.zZz);
    Hide(l.tv);
    Show(l.tv_fail);
    // The noise goes on until the level's temporary sounds are cleared.
    FXController::Instance()->PlayFxSoundLoop(FXTypes::level006_tv_noise);
}

void Level_006_Camera_001::AngryMan() {
    Level_006& l = *level006;
    FaceSwap(l.char_1_head, l.angryManFace);
    PlayFx(FXTypes::level001_child_laugh);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    Show(l.EmojiAngry);
}

// Takes away all that AngryMan showed, the emoji included; a new effect added there needs its hide
// here.
void Level_006_Camera_001::NormalMan() {
    Level_006& l = *level006;
    FaceSwap(l.char_1_head, l.normalManFace);
    Hide(l.smokeangry01);
    Hide(l.smokeangry02);
    Hide(l.EmojiAngry);
}

// ---- decision B: the air conditioner or the pin --------------------------------------

void Level_006_Camera_001::PauseB01() {
    Show(level006->buttonB01);
    Show(level006->buttonB02);
}

// Hides both char_3 and char_5 because either may be there: char_3 on the first try, char_5 once
// OnContinue has run.
void Level_006_Camera_001::OnButtonB01Clicked() {
    Level_006& l = *level006;
    l.camera001_animator->SetInteger("Level006_PauseB", 1);
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Hide(l.char_5);
    Hide(l.char_3);
    Show(l.char_6);
    l.ac_animator->SetInteger("Level006_AC", 1);
    // The unit's hum starts once it has opened up. It loops until the level's
    // sounds are cleared, so it must not start after that clearing: if this
    // instance is gone (restart) or hidden (home) by then, it stays silent.
    ObjectRef self = l.gameObject().ref();
    // The lambda keeps its own copy of self and not l, since a plain reference to the level could
    // outlive it during the wait.
    DelayedCall(
        4.0f,
        [self] {
            // Looked up when the call runs, not when the button was clicked, and tested for null
            // before it is used. Only the state at 4 seconds counts: a level hidden after 2
            // seconds and shown again after 3 still gets its hum.
            GameObject* level = self.get();
            if (!level || !level->activeInHierarchy()) {
                Log::Info("level 6 air-conditioner hum dropped: its level is no longer shown");
                return;
            }
            FXController::Instance()->PlayFxSoundLoop(FXTypes::level006_air_condition);
        },
        "level 6 air-conditioner sound");
}

// The remote changes in two steps on this branch: remote to ACremote here, then ACremote to
// ACremoteHand in ACRemoteHand.
void Level_006_Camera_001::RemoteChange() {
    Hide(level006->remote);
    Show(level006->ACremote);
}

void Level_006_Camera_001::ACRemoteHand() {
    Hide(level006->ACremote);
    Show(level006->ACremoteHand);
}

void Level_006_Camera_001::ACopenWind() {
    Show(level006->wind01);
    Show(level006->wind02);
}

void Level_006_Camera_001::ColdMan() {
    Level_006& l = *level006;
    FaceSwap(l.char_2_head, l.coldManFace);
    Show(l.ice);
}

// Shows char_4 and the pin, both of which OnContinue removes again before another try.
void Level_006_Camera_001::OnButtonB02Clicked() {
    Level_006& l = *level006;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("Level006_PauseB", 2);
    Hide(l.char_3);
    Show(l.char_4);
    Hide(l.char_5);
    Show(l.pin);
}

// The pin branch swaps remote straight for remoteHand, and OnContinue swaps them back.
void Level_006_Camera_001::RemoteHand() {
    Hide(level006->remote);
    Show(level006->remoteHand);
}

void Level_006_Camera_001::HearthParticle() { Show(level006->HeartParticle); }

// ---- ends and the continue -----------------------------------------------------------

void Level_006_Camera_001::FailScreen() { EndInFailure(); }

void Level_006_Camera_001::FailContinueScreen() { EndInFailContinue(); }

void Level_006_Camera_001::ShowSuccessScreen() { EndInSuccess(level006); }

// Puts char_5 in the place of char_4, not char_3, which is why both B handlers hide char_5 as
// well.
void Level_006_Camera_001::OnContinue() {
    Level_006& l = *level006;
    // Cleared before the trigger, as the value from the last click would otherwise still be set
    // when the clip returns to the decision: 2 after the pin, 0 from here until the next click.
    l.camera001_animator->SetInteger("Level006_PauseB", 0);
    l.camera001_animator->SetTrigger("Level006_PauseContinue");
    Hide(l.char_4);
    Show(l.char_5);
    Hide(l.HeartParticle);
    ResumeLevelMusic();
    Show(l.remote);
    Hide(l.remoteHand);
    Hide(l.pin);
    // The B buttons come back when the clip reaches decision B again.
}

void Level_006_Camera_001::Describe(ClassBuilder<Level_006_Camera_001>& c) {
    PRED_FIELDS(c, Level_006_Camera_001, level006);
    PRED_OPERATIONS(c, Level_006_Camera_001, PauseA01, OnButtonA01Clicked, OnButtonA02Clicked, AngryMan, NormalMan,
                    PauseB01, OnButtonB01Clicked, RemoteChange, ACRemoteHand, ACopenWind, ColdMan, OnButtonB02Clicked,
                    RemoteHand, HearthParticle, FailScreen, FailContinueScreen, ShowSuccessScreen, OnContinue);
}

}  // namespace game
