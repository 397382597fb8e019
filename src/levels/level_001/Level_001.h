#pragma once
// Level 1: a ball through the window. The root holds the level's references
// and, on the first frame, takes its choice buttons and the hand hint from
// the canvas.
#include "levels/framework/LevelDescriptor.h"
#include "levels/framework/LevelKit.h"

namespace game {

class Level_001 : public LevelRoot {
public:
    PRED_COMPONENT(Level_001)
    // Choice buttons (taken from UICanvas on the first frame) and the hint.
    platform::ObjectRef buttonA, buttonB, buttonC, hand;
    platform::ObjectRef camera001;
    platform::Ref<platform::Animator> camera001_animator;
    platform::ObjectRef char_1, char_1_head, char_2, char_2_head, char_3;
    platform::ObjectRef ball, ball2, ball3, bowling_ball, balloon, glass;
    platform::ObjectRef smokeangry01, smokeangry02, smokeangry03, smokeangry04, smokePat01;
    platform::ObjectRef HearthParticle, TxtzZz, Confeti;
    const platform::Material* angryManFace = nullptr;
    platform::ObjectRef successScreen, failContinueScreen;

    static const LevelDescriptor& Descriptor();
    void AfterCards() override;

    static void Describe(platform::ClassBuilder<Level_001>& c);
};

class Level_001_Camera_001 : public platform::Component {
public:
    PRED_COMPONENT(Level_001_Camera_001)
    platform::Ref<Level_001> level001;

    void AnimationCameraPauseA1();
    void OnButtonAClicked();
    void AnimationCameraHouseInsideB1();
    void AnimationCameraChar1Texture();
    void AnimationCameraPauseB1();
    void HideBObjects();
    void OnButtonBClicked();
    void OnButtonCClicked();
    void AnimationCameraChar2Texture();
    void PatEffect();
    void HeartParticle();
    void TxtzZz();
    void ShowSuccessScreen();
    void ShowFailContinueScreen();
    void OnContinue();

    static void Describe(platform::ClassBuilder<Level_001_Camera_001>& c);
};

// The window glass: cracks when something enters it, once the ball has been sent.
class Level_001_Glass : public platform::Component {
public:
    PRED_COMPONENT(Level_001_Glass)
    void OnTriggerEnter(platform::Collider& other) override;
    static void Describe(platform::ClassBuilder<Level_001_Glass>&) {}
};

}  // namespace game
