/*
 * Runs the garden level from a single camera component that acts on the references held by one
 * Level_005. A choice sets an animator integer to 1 or 2 and swaps characters and props, and the
 * steps after it add bursts of particles, faces, water and sounds piece by piece. The flowers have
 * an animator each but are driven together through SetFlowers. OnContinue returns the decision B
 * animators to 0 and fires their continue triggers, so that B can be chosen again.
 */
#include "levels/level_005/Level_005.h"

#include "game/core/Registration.h"

namespace game {
using namespace platform;

namespace {
// A particle effect plays from its start each time it is shown: hiding and
// showing it again gives one more burst.
void Restart(const ObjectRef& o) {
    // The hide must come first: an object that is already on view has to go away before showing it
    // can start the effect over.
    Hide(o);
    Show(o);
}
}  // namespace

// One camera carries both decisions, so all four cards are listed under it and only its class is
// registered beside the root.
const LevelDescriptor& Level_005::Descriptor() {
    static const LevelDescriptor d{
        .number = 5,
        .rootClass = ClassName(),
        .cards = {"A01", "A02", "B01", "B02"},
        .cameras = {{"camera001", "Level_005_Camera_001", {"A01", "A02", "B01", "B02"}}},
        .registerClasses = RegisterClasses<Level_005, Level_005_Camera_001>,
    };
    return d;
}

// Builds a new list on each call. The pointers are borrowed from the Ref fields and own nothing,
// so use them at once and don't store them. Each Ref is dereferenced to take its address, so all
// six must be assigned before this is called.
std::vector<Animator*> Level_005::Flowers() const {
    return {&*Flower_animator,   &*Flower_animator01, &*Flower_animator02,
            &*Flower_animator03, &*Flower_animator04, &*Flower_animator05};
}

void Level_005::Describe(ClassBuilder<Level_005>& c) {
    PRED_FIELDS(c, Level_005, buttonA01, buttonA02, buttonB01, buttonB02, camera001, camera002, camera003,
                camera001_animator, camera003_animator, Flower_animator, Flower_animator01, Flower_animator02,
                Flower_animator03, Flower_animator04, Flower_animator05, Hose_animator, Glue_animator, Valve_animator,
                char_1, char_2, char_3, char_4, char_5, char_6, char_1_head, char_2_head, char_5_head, spray01, spray02,
                spray03, spray04, hose01, hose02, hose03, wrench, glue, sprayParticle, sprayParticle02, sickParticle,
                flowerBadSmile, waterParticle, waterParticle02, waterParticle03, smokeangry01, smokeangry02,
                smokeangry03, smokeangry04, smokePat01, HeartParticle, Confeti, angryManFace, normalManFace,
                sickManFace, successScreen, failContinueScreen, failScreen);
}

// ---- decision A -----------------------------------------------------------------

void Level_005_Camera_001::PauseA01() {
    Show(level005->buttonA01);
    Show(level005->buttonA02);
}

// char_2 appears here, and SickMan later changes the face on its head.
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

// First of four bursts. Only this one plays the spray sound; the next three restart the particles
// silently.
void Level_005_Camera_001::ParticleAnim01() {
    Show(level005->sprayParticle);
    PlayFx(FXTypes::level005_spray);
}
void Level_005_Camera_001::ParticleAnim02() { Restart(level005->sprayParticle); }
void Level_005_Camera_001::ParticleAnim03() { Restart(level005->sprayParticle); }
// The last burst is also the moment when all the flowers change, by way of SetFlowers.
void Level_005_Camera_001::ParticleAnim04() {
    Restart(level005->sprayParticle);
    SetFlowers(1);
}

void Level_005_Camera_001::SickMan() { FaceSwap(level005->char_2_head, level005->sickManFace); }
void Level_005_Camera_001::sickParticle01() { Show(level005->sickParticle); }
void Level_005_Camera_001::sickParticle02() { Restart(level005->sickParticle); }
void Level_005_Camera_001::sickParticle03() { Restart(level005->sickParticle); }

// Sets two animators, the camera's and the hose's. OnContinue resets neither of these values,
// because it goes back to decision B and not to this one.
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

// Same four-burst pattern as ParticleAnim01 to ParticleAnim04, on sprayParticle02. The names are
// close: ParticleAnim02 belongs to the first spray, ParticleAnim02_01 to the second.
void Level_005_Camera_001::ParticleAnim02_01() {
    Show(level005->sprayParticle02);
    PlayFx(FXTypes::level005_spray);
}
void Level_005_Camera_001::ParticleAnim02_02() { Restart(level005->sprayParticle02); }
void Level_005_Camera_001::ParticleAnim02_03() { Restart(level005->sprayParticle02); }
// Ends with flowerBadSmile in place of a flower animation; NormalMan takes it away again.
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

// Reverses AngryMan and also removes flowerBadSmile, which came from ParticleAnim02_04.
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

// char_6 joins the scene here while char_3, from the hose choice, is left in place; char06Hide
// removes the two together.
void Level_005_Camera_001::OnButtonB01Clicked() {
    Level_005& l = *level005;
    l.camera001_animator->SetInteger("Level005_PauseB01", 1);
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Show(l.wrench);
    Show(l.char_6);
    // The water's hiss comes late and is never called off, even if the level is left.
    DelayedCall(
        13.0f, [] { PlayFx(FXTypes::level005_water_spray); }, "level 5 wrench water sound");
}

// Puts char_5 on view, so it has to run before AngryMan02 changes that character's face.
void Level_005_Camera_001::char06Hide() {
    Level_005& l = *level005;
    Hide(l.char_6);
    Hide(l.char_3);
    Show(l.char_5);
    Hide(l.hose01);
}

// The parameter is spelled Level005_ValvaAnim wherever it is set, and the name must match the one
// in the valve's controller. The valve goes to 1 here, to 2 in ValveAnim02 and back to 0 in
// OnContinue.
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

// The water sound follows 12 seconds after the click, against 13 for the wrench. Its lambda
// captures nothing, so it doesn't depend on the level still existing.
void Level_005_Camera_001::OnButtonB02Clicked() {
    Level_005& l = *level005;
    l.camera001_animator->SetInteger("Level005_PauseB01", 2);
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Show(l.glue);
    l.Glue_animator->SetInteger("Level005_GlueAnim", 1);
    Show(l.char_4);
    DelayedCall(
        12.0f, [] { PlayFx(FXTypes::level005_water_spray); }, "level 5 glue water sound");
}

// Swaps hose01 for hose02 and starts waterParticle in the same step, so the new hose and its water
// appear together.
void Level_005_Camera_001::char04Hide() {
    Level_005& l = *level005;
    Hide(l.char_4);
    Hide(l.hose01);
    Show(l.hose02);
    Show(l.waterParticle);
}

void Level_005_Camera_001::flowerAnim02() { SetFlowers(1); }

// Gives every flower the same value, so they can't drift apart: 1 from ParticleAnim04 or
// flowerAnim02, 0 from OnContinue.
void Level_005_Camera_001::SetFlowers(int value) {
    for (Animator* f : level005->Flowers()) f->SetInteger("Level005_FlowerAnim", value);
}

// ---- ends and the continue --------------------------------------------------------

void Level_005_Camera_001::FailScreen() { EndInFailure(); }
void Level_005_Camera_001::FailContinueScreen() { EndInFailContinue(); }

void Level_005_Camera_001::ShowSuccessScreen() { EndInSuccess(level005); }

void Level_005_Camera_001::OnContinue() {
    Level_005& l = *level005;
    // The integer goes back to 0 before the trigger because it would otherwise keep the last
    // choice. After B02 it holds 2, drops to 0 here, and a click on B01 then makes it 1.
    l.camera001_animator->SetInteger("Level005_PauseB01", 0);
    l.camera001_animator->SetTrigger("Level005_PauseContinue");
    // Decision B is offered again at once; the clip's way back only restores the scene.
    Show(l.buttonB01);
    Show(l.buttonB02);
    // Each flower needs both calls: the value back to 0 and then its own continue trigger.
    SetFlowers(0);
    for (Animator* f : l.Flowers()) f->SetTrigger("Level005_FlowerAnimCon");
    // Glue and valve are both reset whichever card was chosen, so this method needn't know which
    // branch led here.
    l.Glue_animator->SetInteger("Level005_GlueAnim", 0);
    l.Glue_animator->SetTrigger("Level005_GlueAnim_Continue");
    Hide(l.glue);
    l.Valve_animator->SetInteger("Level005_ValvaAnim", 0);
    l.Valve_animator->SetTrigger("Level005_ValvaAnimCon");
    ResumeLevelMusic();
}

// SetFlowers is left out because it is a private helper that takes an argument; the other steps
// reach it directly.
void Level_005_Camera_001::Describe(ClassBuilder<Level_005_Camera_001>& c) {
    PRED_FIELDS(c, Level_005_Camera_001, level005);
    PRED_OPERATIONS(c, Level_005_Camera_001, PauseA01, OnButtonA01Clicked, ParticleAnim01, ParticleAnim02,
                    ParticleAnim03, ParticleAnim04, SickMan, sickParticle01, sickParticle02, sickParticle03,
                    OnButtonA02Clicked, ParticleAnim02_01, ParticleAnim02_02, ParticleAnim02_03, ParticleAnim02_04,
                    AngryMan, NormalMan, SprayHide, PauseB01, OnButtonB01Clicked, char06Hide, ValveAnim01, WaterSplash,
                    AngryMan02, ValveAnim02, HearthParticle, OnButtonB02Clicked, char04Hide, flowerAnim02, FailScreen,
                    FailContinueScreen, ShowSuccessScreen, OnContinue);
}

}  // namespace game
