#pragma once
// Level 7: the home gym. A man picks a dumbbell to train with, then gears up
// and shows off his strength on a box or a block of cement. One camera
// script carries the whole scenario.
#include "levels/framework/LevelDescriptor.h"
#include "levels/framework/LevelKit.h"

namespace game {

class Level_007 : public LevelRoot {
public:
    PRED_COMPONENT(Level_007)
    // Choice buttons, taken from UICanvas on the first frame.
    platform::ObjectRef buttonA01, buttonA02, buttonB01, buttonB02;
    platform::ObjectRef camera001, camera002, camera003;
    platform::Ref<platform::Animator> camera001_animator;
    // The room objects that jump when something heavy lands, and the helmet.
    platform::Ref<platform::Animator> flower_animator, lamb_animator, bycle_animator, foto_animator, helmet_animator;
    platform::ObjectRef char_1, char_2, char_3, char_4, char_5, char_6;
    platform::ObjectRef char_1_head, char_2_head, char_5_head;
    platform::ObjectRef halter01, halter02, halter03, halter04;
    platform::ObjectRef helmet01, helmet02, helmet03;
    platform::ObjectRef glovesL01, glovesL02, glovesR01, glovesR02;
    platform::ObjectRef box01, box02, cement;
    platform::ObjectRef smokeparticle01, smokeparticle02, smokeparticle03, punchparticle, starparticle;
    platform::ObjectRef eye01, eye02;
    platform::ObjectRef smokeangry01, smokeangry02, smokeangry03, smokeangry04, EmojiAngry;
    platform::ObjectRef HeartParticle, Confeti;
    platform::ObjectRef TVScreen01, TVScreen02;
    const platform::Material* angryManFace = nullptr;
    const platform::Material* normalManFace = nullptr;
    const platform::Material* sickManFace = nullptr;
    const platform::Material* coldManFace = nullptr;
    platform::ObjectRef successScreen, failContinueScreen, failScreen;

    static const LevelDescriptor& Descriptor();
    static void Describe(platform::ClassBuilder<Level_007>& c);
};

class Level_007_Camera_001 : public platform::Component {
public:
    PRED_COMPONENT(Level_007_Camera_001)
    platform::Ref<Level_007> level007;

    void PauseA01();
    void OnButtonA01Clicked();
    void HalterChange();
    void OnButtonA02Clicked();
    void DropAnim();
    void SmokeAnim();
    void StarAnim();
    void StarAnimOFF();
    void eyeAnim();
    void eyeAnimOFF();
    void AngryMan();
    void NormalMan();
    void HelmetAnimation();
    void Helmet();
    void Gloves();
    void HearthParticle();
    void childLaugh();
    void PauseB01();
    void OnButtonB01Clicked();
    void OnButtonB02Clicked();
    void cementHide();
    void FailScreen();
    void FailContinueScreen();
    void ShowSuccessScreen();
    void OnContinue();
    static void Describe(platform::ClassBuilder<Level_007_Camera_001>& c);
};

}  // namespace game
