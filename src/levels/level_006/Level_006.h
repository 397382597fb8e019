#pragma once
// Level 6: the sleeping man. A radio or the television to wake him, then
// the air conditioner or a pin to get him out of bed; one camera films it.
#include "levels/framework/LevelDescriptor.h"
#include "levels/framework/LevelKit.h"

namespace game {

class Level_006 : public LevelRoot {
public:
    PRED_COMPONENT(Level_006)
    // Choice buttons (taken from UICanvas on the first frame).
    platform::ObjectRef buttonA01, buttonA02, buttonB01, buttonB02;
    platform::ObjectRef camera001, camera002, camera003;
    platform::Ref<platform::Animator> camera001_animator, ac_animator, pin_animator;
    platform::ObjectRef char_1, char_2, char_3, char_4, char_5, char_6;
    platform::ObjectRef char_1_head, char_2_head, char_5_head;
    platform::ObjectRef tv, tv_fail, remote, remoteHand, ACremote, ACremoteHand, pin;
    platform::ObjectRef zZz, music01, music02, wind01, wind02, ice;
    platform::ObjectRef smokeangry01, smokeangry02, smokeangry03, smokeangry04, EmojiAngry;
    platform::ObjectRef HeartParticle, Confeti, TVScreen01, TVScreen02;
    const platform::Material* angryManFace = nullptr;
    const platform::Material* normalManFace = nullptr;
    const platform::Material* coldManFace = nullptr;
    const platform::Material* sickManFace = nullptr;
    platform::ObjectRef successScreen, failContinueScreen, failScreen;

    static const LevelDescriptor& Descriptor();
    static void Describe(platform::ClassBuilder<Level_006>& c);
};

class Level_006_Camera_001 : public platform::Component {
public:
    PRED_COMPONENT(Level_006_Camera_001)
    platform::Ref<Level_006> level006;

    void PauseA01();
    void OnButtonA01Clicked();
    void OnButtonA02Clicked();
    void AngryMan();
    void NormalMan();
    void PauseB01();
    void OnButtonB01Clicked();
    void RemoteChange();
    void ACRemoteHand();
    void ACopenWind();
    void ColdMan();
    void OnButtonB02Clicked();
    void RemoteHand();
    void HearthParticle();
    void FailScreen();
    void FailContinueScreen();
    void ShowSuccessScreen();
    void OnContinue();
    static void Describe(platform::ClassBuilder<Level_006_Camera_001>& c);
};

}  // namespace game
