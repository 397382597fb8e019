/*
 * Plays level 7 through short operations that share one Level_007 object holding the buttons,
 * models, props and animators. A decision opens by showing its two buttons; the click handler
 * hides them, writes 1 or 2 into the camera animator's integer for that decision and swaps the
 * visible models. Smaller operations switch single props, faces and particles. OnContinue reopens
 * decision B after its first answer, with the man and the box put back.
 */
#include "levels/level_007/Level_007.h"

#include "game/core/Registration.h"

namespace game {
using namespace platform;

// Built once, on the first call, so the returned reference stays valid. The camera class appears
// as a string in cameras and as a type in registerClasses; a rename has to change both.
const LevelDescriptor& Level_007::Descriptor() {
    static const LevelDescriptor d{
        .number = 7,
        .rootClass = ClassName(),
        .cards = {"A01", "A02", "B01", "B02"},
        .cameras = {{"camera001", "Level_007_Camera_001", {"A01", "A02", "B01", "B02"}}},
        .registerClasses = RegisterClasses<Level_007, Level_007_Camera_001>,
    };
    return d;
}

void Level_007::Describe(ClassBuilder<Level_007>& c) {
    PRED_FIELDS(c, Level_007, buttonA01, buttonA02, buttonB01, buttonB02, camera001, camera002, camera003,
                camera001_animator, flower_animator, lamb_animator, bycle_animator, foto_animator, helmet_animator,
                char_1, char_2, char_3, char_4, char_5, char_6, char_1_head, char_2_head, char_5_head, halter01,
                halter02, halter03, halter04, helmet01, helmet02, helmet03, glovesL01, glovesL02, glovesR01, glovesR02,
                box01, box02, cement, smokeparticle01, smokeparticle02, smokeparticle03, punchparticle, starparticle,
                eye01, eye02, smokeangry01, smokeangry02, smokeangry03, smokeangry04, EmojiAngry, HeartParticle,
                Confeti, TVScreen01, TVScreen02, angryManFace, normalManFace, sickManFace, coldManFace, successScreen,
                failContinueScreen, failScreen);
}

// ---- camera script -------------------------------------------------------------

void Level_007_Camera_001::PauseA01() {
    Show(level007->buttonA01);
    Show(level007->buttonA02);
}

// Answer 1 of decision A. The integer passes the choice to the camera animator, while the models
// are swapped by hand. The halter02 shown here is the one HalterChange later trades for halter03.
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

// Answer 2 of decision A. It brings in char_3, the model that both decision B handlers hide.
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

// The three puffs come one second apart: at once, after 1 s and after 2 s. Both delays count from
// this call, not from each other.
void Level_007_Camera_001::SmokeAnim() {
    Show(level007->smokeparticle01);
    Later(
        1.0f, level007, [](Level_007& l) { Show(l.smokeparticle02); }, "level 7 second smoke puff");
    Later(
        2.0f, level007, [](Level_007& l) { Show(l.smokeparticle03); }, "level 7 third smoke puff");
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

// Takes back the face and both smoke objects set by AngryMan; the laugh is a sound already started
// and is left alone.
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

// Answer 1 of decision B. The man may be on stage as char_3, from the second answer of decision A,
// or as char_5, from OnContinue. Hiding both covers either way in, so neither is left beside
// char_4.
void Level_007_Camera_001::OnButtonB01Clicked() {
    Level_007& l = *level007;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("LevelPauseB", 1);
    Hide(l.char_3);
    Show(l.char_4);
    Hide(l.char_5);
    // Both come due in the same frame, in this order: the box swaps in one step.
    Later(
        0.5f, level007, [](Level_007& lv) { Hide(lv.box01); }, "level 7 box out");
    Later(
        0.5f, level007, [](Level_007& lv) { Show(lv.box02); }, "level 7 box in");
}

// Answer 2 of decision B. Both delays count from the click: the cement shows at 0.5 s and the
// punch effect at 3.5 s, three seconds later. cementHide removes the cement.
void Level_007_Camera_001::OnButtonB02Clicked() {
    Level_007& l = *level007;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("LevelPauseB", 2);
    Hide(l.char_3);
    Show(l.char_6);
    Hide(l.char_5);
    Later(
        0.5f, level007, [](Level_007& lv) { Show(lv.cement); }, "level 7 cement");
    Later(
        3.5f, level007, [](Level_007& lv) { Show(lv.punchparticle); }, "level 7 punch");
}

void Level_007_Camera_001::cementHide() { Hide(level007->cement); }

void Level_007_Camera_001::FailScreen() { EndInFailure(); }
void Level_007_Camera_001::FailContinueScreen() { EndInFailContinue(); }

void Level_007_Camera_001::ShowSuccessScreen() { EndInSuccess(level007); }

// Reverses the first answer of decision B only: char_4 and box02 go, but the man returns as
// char_5, not char_3.
void Level_007_Camera_001::OnContinue() {
    Level_007& l = *level007;
    Show(l.buttonB01);
    // The buttons are shown directly here, without going through PauseB01.
    Show(l.buttonB02);
    // The click left its answer in this integer. Zero clears it, so the old choice is no longer
    // set when the animator handles LevelContinue.
    l.camera001_animator->SetInteger("LevelPauseB", 0);
    l.camera001_animator->SetTrigger("LevelContinue");
    Hide(l.char_4);
    Show(l.char_5);
    Hide(l.box02);
    Show(l.box01);
    ResumeLevelMusic();
}

void Level_007_Camera_001::Describe(ClassBuilder<Level_007_Camera_001>& c) {
    PRED_FIELDS(c, Level_007_Camera_001, level007);
    PRED_OPERATIONS(c, Level_007_Camera_001, PauseA01, OnButtonA01Clicked, HalterChange, OnButtonA02Clicked, DropAnim,
                    SmokeAnim, StarAnim, StarAnimOFF, eyeAnim, eyeAnimOFF, AngryMan, NormalMan, HelmetAnimation, Helmet,
                    Gloves, HearthParticle, childLaugh, PauseB01, OnButtonB01Clicked, OnButtonB02Clicked, cementHide,
                    FailScreen, FailContinueScreen, ShowSuccessScreen, OnContinue);
}

}  // namespace game
