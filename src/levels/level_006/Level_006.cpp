#include "levels/level_006/Level_006.h"

#include "audio/AudioController.h"
#include "audio/FXController.h"
#include "flow/MenuController.h"
#include "game/core/MusicTrack.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

void Level_006::Start() {
    Ref<UICanvas> canvas = UICanvas::Instance();
    buttonA01 = At(canvas->level6Buttons, 0, "level6Buttons");
    buttonA02 = At(canvas->level6Buttons, 1, "level6Buttons");
    buttonB01 = At(canvas->level6Buttons, 2, "level6Buttons");
    buttonB02 = At(canvas->level6Buttons, 3, "level6Buttons");
}

ObjectRef Level_006::CameraField(const std::string& field) const {
    if (field == "camera001") return camera001;
    if (field == "camera002") return camera002;
    if (field == "camera003") return camera003;
    throw EngineError("Level_006 has no camera field " + field);
}

void Level_006::Describe(ClassBuilder<Level_006>& c) {
    using L = Level_006;
    c.field("buttonA01", &L::buttonA01).field("buttonA02", &L::buttonA02).field("buttonB01", &L::buttonB01)
        .field("buttonB02", &L::buttonB02)
        .field("camera001", &L::camera001).field("camera002", &L::camera002).field("camera003", &L::camera003)
        .field("camera001_animator", &L::camera001_animator).field("ac_animator", &L::ac_animator)
        .field("pin_animator", &L::pin_animator)
        .field("char_1", &L::char_1).field("char_2", &L::char_2).field("char_3", &L::char_3)
        .field("char_4", &L::char_4).field("char_5", &L::char_5).field("char_6", &L::char_6)
        .field("char_1_head", &L::char_1_head).field("char_2_head", &L::char_2_head)
        .field("char_5_head", &L::char_5_head)
        .field("tv", &L::tv).field("tv_fail", &L::tv_fail).field("remote", &L::remote)
        .field("remoteHand", &L::remoteHand).field("ACremote", &L::ACremote).field("ACremoteHand", &L::ACremoteHand)
        .field("pin", &L::pin)
        .field("zZz", &L::zZz).field("music01", &L::music01).field("music02", &L::music02)
        .field("wind01", &L::wind01).field("wind02", &L::wind02).field("ice", &L::ice)
        .field("smokeangry01", &L::smokeangry01).field("smokeangry02", &L::smokeangry02)
        .field("smokeangry03", &L::smokeangry03).field("smokeangry04", &L::smokeangry04)
        .field("EmojiAngry", &L::EmojiAngry)
        .field("HeartParticle", &L::HeartParticle).field("Confeti", &L::Confeti)
        .field("TVScreen01", &L::TVScreen01).field("TVScreen02", &L::TVScreen02)
        .field("angryManFace", &L::angryManFace).field("normalManFace", &L::normalManFace)
        .field("coldManFace", &L::coldManFace).field("sickManFace", &L::sickManFace)
        .field("successScreen", &L::successScreen).field("failContinueScreen", &L::failContinueScreen)
        .field("failScreen", &L::failScreen);
}

// ---- decision A: the radio or the television ---------------------------------------

void Level_006_Camera_001::PauseA01() {
    Show(level006->buttonA01);
    Show(level006->buttonA02);
}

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

void Level_006_Camera_001::OnButtonB01Clicked() {
    Level_006& l = *level006;
    l.camera001_animator->SetInteger("Level006_PauseB", 1);
    Hide(l.buttonB01);
    Hide(l.buttonB02);
    Hide(l.char_5);
    Hide(l.char_3);
    Show(l.char_6);
    l.ac_animator->SetInteger("Level006_AC", 1);
    // The unit's hum starts once it has opened up; nothing cancels it, so it
    // plays even when the level is left or restarted within the delay.
    DelayedCall(
        4.0f, [] { FXController::Instance()->PlayFxSoundLoop(FXTypes::level006_air_condition); },
        "level 6 air-conditioner sound");
}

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

void Level_006_Camera_001::RemoteHand() {
    Hide(level006->remote);
    Show(level006->remoteHand);
}

void Level_006_Camera_001::HearthParticle() { Show(level006->HeartParticle); }

// ---- ends and the continue -----------------------------------------------------------

void Level_006_Camera_001::FailScreen() { MenuController::Instance()->FailScreen(); }

void Level_006_Camera_001::FailContinueScreen() { MenuController::Instance()->FailContinueScreen(); }

void Level_006_Camera_001::ShowSuccessScreen() {
    MenuController::Instance()->ShowSuccessScreen();
    Show(level006->Confeti);
}

void Level_006_Camera_001::OnContinue() {
    Level_006& l = *level006;
    l.camera001_animator->SetInteger("Level006_PauseB", 0);
    l.camera001_animator->SetTrigger("Level006_PauseContinue");
    Hide(l.char_4);
    Show(l.char_5);
    Hide(l.HeartParticle);
    AudioController::Instance()->set_currentAudio(MusicTrack::Level);
    Show(l.remote);
    Hide(l.remoteHand);
    Hide(l.pin);
    // The B buttons come back when the clip reaches decision B again.
}

void Level_006_Camera_001::Describe(ClassBuilder<Level_006_Camera_001>& c) {
    using C = Level_006_Camera_001;
    c.field("level006", &C::level006)
        .operation("PauseA01", &C::PauseA01)
        .operation("OnButtonA01Clicked", &C::OnButtonA01Clicked)
        .operation("OnButtonA02Clicked", &C::OnButtonA02Clicked)
        .operation("AngryMan", &C::AngryMan)
        .operation("NormalMan", &C::NormalMan)
        .operation("PauseB01", &C::PauseB01)
        .operation("OnButtonB01Clicked", &C::OnButtonB01Clicked)
        .operation("RemoteChange", &C::RemoteChange)
        .operation("ACRemoteHand", &C::ACRemoteHand)
        .operation("ACopenWind", &C::ACopenWind)
        .operation("ColdMan", &C::ColdMan)
        .operation("OnButtonB02Clicked", &C::OnButtonB02Clicked)
        .operation("RemoteHand", &C::RemoteHand)
        .operation("HearthParticle", &C::HearthParticle)
        .operation("FailScreen", &C::FailScreen)
        .operation("FailContinueScreen", &C::FailContinueScreen)
        .operation("ShowSuccessScreen", &C::ShowSuccessScreen)
        .operation("OnContinue", &C::OnContinue);
}

}  // namespace game
