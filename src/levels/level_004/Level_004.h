#pragma once
// Level 4: washing the dishes, filmed by four cameras. Camera 1 opens on the
// sink and asks for a new detergent; camera 2 follows the bubble bath (a
// fail), camera 3 the rainbow detergent; camera 4 asks how to keep the clean
// stack of plates standing, and holds the continue.
#include "levels/framework/LevelDescriptor.h"
#include "levels/framework/LevelKit.h"

namespace game {

class Level_004 : public LevelRoot {
public:
    PRED_COMPONENT(Level_004)
    // Choice buttons (taken from UICanvas on the first frame).
    platform::ObjectRef buttonA01, buttonA02, buttonB01, buttonB02;
    platform::ObjectRef camera001, camera002, camera003, camera004;
    platform::Ref<platform::Animator> camera001_animator, camera002_animator, camera003_animator;
    platform::ObjectRef char_1, char_2, char_3, char_4, char_5, char_5_head, char_6, char_7_continue;
    platform::ObjectRef char_1_head, char_2_head, char_3_head;
    platform::ObjectRef sponge01, sponge02, sponge03, sponge04;
    platform::ObjectRef Detergent01, Detergent02, DetergentHandSuper, Detergent03, Detergent04, DetergentHandRainbow;
    platform::ObjectRef plate01, plate03, plate02, plateAll01, plateAll02, plateAll03, plateAll04;
    platform::ObjectRef glue01, glueAnim01, glueAnim02, banana01;
    platform::ObjectRef window, wall, curtains, eye01, eye02;
    platform::ObjectRef Bubble, HearthParticle, smokeangry01, smokeangry02, smokeangry03, smokeangry04, AngryEmoji,
        smokePat01, Confeti;
    const platform::Material* angryManFace = nullptr;
    const platform::Material* normalManFace = nullptr;
    const platform::Material* sickManFace = nullptr;
    platform::ObjectRef successScreen, failContinueScreen;

    static const LevelDescriptor& Descriptor();
    static void Describe(platform::ClassBuilder<Level_004>& c);
};

// Camera 1: the wide shot of the sink, decision A.
class Level_004_Camera_001 : public platform::Component {
public:
    PRED_COMPONENT(Level_004_Camera_001)
    platform::Ref<Level_004> level004;

    // The tap runs from the moment the level opens.
    void Start() override;
    void SpongeHide();
    void PauseA01();
    void OnButtonA01Clicked();
    void OnButtonA02Clicked();
    void Camera02();
    void Camera03();
    static void Describe(platform::ClassBuilder<Level_004_Camera_001>& c);
};

// Camera 2: the close-up of the bubble bath (A01).
class Level_004_Camera_002 : public platform::Component {
public:
    PRED_COMPONENT(Level_004_Camera_002)
    platform::Ref<Level_004> level004;

    void DetergentHand();
    void DetergentHandoff();
    void SpongeHand();
    void BubbleShow();
    void HearthParticle();
    void FailScreen();
    static void Describe(platform::ClassBuilder<Level_004_Camera_002>& c);
};

// Camera 3: the close-up of the rainbow detergent (A02).
class Level_004_Camera_003 : public platform::Component {
public:
    PRED_COMPONENT(Level_004_Camera_003)
    platform::Ref<Level_004> level004;

    void DetergentHand02();
    void DetergentHandoff02();
    void SpongeHand02();
    void SpongeHandOff02();
    void RainbowPlate();
    void PlateAnim();
    void PlateAll();
    void eyeAnim();
    void CharacterAngry();
    void CharacterNormal();
    void Camera01();
    static void Describe(platform::ClassBuilder<Level_004_Camera_003>& c);
};

// Camera 4: the stack of clean plates, decision B and the level's end.
class Level_004_Camera_004 : public platform::Component {
public:
    PRED_COMPONENT(Level_004_Camera_004)
    platform::Ref<Level_004> level004;

    // The first time camera 4 films, the tap is off: every temporary sound
    // goes, the water loop among them.
    void Start() override;
    void PauseB01();
    void OnButtonB01Clicked();
    void OnButtonB02Clicked();
    void CharacterAngry02();
    void FailContinueScreen();
    void GlueAnim01();
    void GlueAnim02();
    void GlueHide();
    void PlatesALLHide();
    void Pat();
    void ShowSuccessScreen();
    void OnContinue();
    static void Describe(platform::ClassBuilder<Level_004_Camera_004>& c);
};

}  // namespace game
