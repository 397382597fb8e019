/*
 * Runs level 3 with a single camera script and two decisions, the sauce and then the drink. Each
 * handler hides the offered cards, sets an integer on the camera's animator and swaps in the
 * person and props of its branch. The remaining operations are small steps that change one prop
 * for the next or alter a face. State lives in which objects are visible, so each swap has to hide
 * what an earlier step showed. A continue goes back to the second decision only.
 */
#include "levels/level_003/Level_003.h"

#include "game/core/Registration.h"

namespace game {
using namespace platform;

// The cards take entries 0 to 3 of "level3Buttons". No rewarded card is named, so that field stays
// null and all four cards go straight to the level.
const LevelDescriptor& Level_003::Descriptor() {
    static const LevelDescriptor d{
        .number = 3,
        .rootClass = ClassName(),
        .cards = {"A01", "A02", "B01", "B02"},
        .cameras = {{"camera001", "Level_003_Camera_001", {"A01", "A02", "B01", "B02"}}},
        .registerClasses = RegisterClasses<Level_003, Level_003_Camera_001>,
    };
    return d;
}

void Level_003::Describe(ClassBuilder<Level_003>& c) {
    PRED_FIELDS(c, Level_003, buttonA01, buttonA02, buttonB01, buttonB02, camera001, camera001_animator, char_1, char_2,
                char_3, char_3_head, char_4, char_5, char_5_head, char_6, char_1_head, char_2_head, spoon01, spoon02,
                spoon03, foodSpoon01, foodSpoon02, ketchup, oil, oil02, chili, chili02, chiliAnim, cup01, cup02, cup03,
                cup04, cup05, eye01, eye02, saltParticle, oilParticle01, oilParticle02, oilParticle03, chiliSmoke,
                chiliParticle01, chiliParticle02, smokeangry01, smokeangry02, HearthParticle, Confeti, angryManFace,
                sickManFace, normalManFace, successScreen, failContinueScreen);
}

// ---- decision A and the eating before it ---------------------------------------------

void Level_003_Camera_001::Level003PauseA() {
    Show(level003->buttonA01);
    Show(level003->buttonA02);
}

// The spoon is several objects of which one is shown at a time: this step changes spoon01 for
// spoon02, and spoon02Hide brings spoon01 back.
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
    // From here on char_3 is the person at the table. CharacterSick, CharacterAngryOil and
    // CharacterNormal all change char_3_head, so they fit this branch only.
    Hide(l.char_1);
    Show(l.char_3);
    Hide(l.ketchup);
    Show(l.oil);
}

// The oil has two objects, and this step changes the first, shown by the card, for the second.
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

// Uses the same two smoke objects as CharacterAngry in the drink scene. CharacterNormal hides
// them, which lets the later scene show them afresh.
void Level_003_Camera_001::CharacterAngryOil() {
    Level_003& l = *level003;
    FaceSwap(l.char_3_head, l.angryManFace);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    PlayFx(FXTypes::level001_child_laugh);
}

// Takes back both halves of the angry look; changing the face alone would leave the smoke around a
// calm person.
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
    // The second card sends 1, and char_2 is this branch's person. Exchanging the numbers of the
    // two handlers would show one sauce and play the other one's clip.
    l.camera001_animator->SetInteger("Level003_PauseA01", 1);
    Hide(l.char_1);
    Show(l.char_2);
}

void Level_003_Camera_001::chili01Hide() {
    Hide(level003->chili);
    Show(level003->chili02);
}

void Level_003_Camera_001::chiliSmoke() { Show(level003->chiliSmoke); }

// One step ends the smoke and starts the hearts, so the two effects follow each other without a
// gap.
void Level_003_Camera_001::chiliSmokeHide() {
    Hide(level003->chiliSmoke);
    Show(level003->HearthParticle);
}

// Ends on the plain fail screen and not on the one that offers to continue. This fits OnContinue,
// which restores the drink scene and nothing from the first decision.
void Level_003_Camera_001::FailScreen() { EndInFailure(); }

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
    // Level003_PauseB01 is 1 for this card, 2 for B02 and 0 after a continue.
    l.camera001_animator->SetInteger("Level003_PauseB01", 1);
    Hide(l.char_3);
    Show(l.char_4);
    Hide(l.char_6);
    // Each drink has its own cup object: cup01 stands on offer, then B01 changes it for cup02 and
    // B02 for cup03.
    Hide(l.cup01);
    Show(l.cup02);
}

void Level_003_Camera_001::OnButtonB02Clicked() {
    Level_003& l = *level003;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    l.camera001_animator->SetInteger("Level003_PauseB01", 2);
    // The chili animation belongs to this branch alone and runs until ChiliAnimOFF hides it.
    Show(l.chiliAnim);
    Hide(l.char_3);
    Show(l.char_5);
    Hide(l.char_6);
    Hide(l.cup01);
    Show(l.cup03);
}

// Moves the cup on from cup03 to cup05 as the chili animation ends.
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

// Acts on char_5, the person whom OnButtonB02Clicked brings in, so it has an effect only in that
// branch.
void Level_003_Camera_001::CharacterAngry() {
    Level_003& l = *level003;
    FaceSwap(l.char_5_head, l.angryManFace);
    Show(l.smokeangry01);
    Show(l.smokeangry02);
    PlayFx(FXTypes::level001_child_laugh);
}

// Hides both cup05 and cup03, so cup04 ends up alone whether or not ChiliAnimOFF has already
// changed the cup.
void Level_003_Camera_001::colaAnim() {
    Level_003& l = *level003;
    Hide(l.cup05);
    Hide(l.cup03);
    Show(l.cup04);
}

void Level_003_Camera_001::HeartParticle() { Show(level003->HearthParticle); }

void Level_003_Camera_001::FailContinueScreen() { EndInFailContinue(); }

void Level_003_Camera_001::ShowSuccessScreen() { EndInSuccess(level003); }

// Back to decision B. The buttons come back when the clip, sent back by the
// trigger, reaches the decision again.
void Level_003_Camera_001::OnContinue() {
    Level_003& l = *level003;
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    // The choice is cleared before the trigger fires. Otherwise the 1 from B01 would still be set
    // when the animator gets back to the decision.
    l.camera001_animator->SetInteger("Level003_PauseB01", 0);
    l.camera001_animator->SetTrigger("Level003_Continue");
    // Undoes what card B01 staged: cup02 gives way to cup01, and char_4 leaves. The seat goes to
    // char_6, which is why the B handlers hide that person on the second try.
    Hide(l.cup02);
    Show(l.cup01);
    Hide(l.char_4);
    Show(l.char_6);
    ResumeLevelMusic();
}

// The card handlers must stay in this list under the names formed from the descriptor's cards:
// card "B02" needs OnButtonB02Clicked.
void Level_003_Camera_001::Describe(ClassBuilder<Level_003_Camera_001>& c) {
    PRED_FIELDS(c, Level_003_Camera_001, level003);
    PRED_OPERATIONS(c, Level_003_Camera_001, Level003PauseA, spoon01Hide, spoonfood01Hide, spoonfood02Hide, spoon02Hide,
                    OnButtonA01Clicked, oil01Hide, SaltParticleON, SaltParticleOFF, CharacterSick, oilParticle01,
                    oilParticle02, oilParticle03, CharacterAngryOil, CharacterNormal, OnButtonA02Clicked, chili01Hide,
                    chiliSmoke, chiliSmokeHide, FailScreen, Level003PauseB, OnButtonB01Clicked, OnButtonB02Clicked,
                    ChiliAnimOFF, ChiliParticle01, ChiliParticle02, eyeAnim, eyeAnimHide, CharacterAngry, colaAnim,
                    HeartParticle, FailContinueScreen, ShowSuccessScreen, OnContinue);
}

}  // namespace game
