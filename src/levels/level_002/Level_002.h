/*
 * Declares the root that holds level 2's references and the scripts that act on them. Each camera
 * script reaches the shared objects through its level002 reference, while the glue script searches
 * its parents for the root. Calls arrive by the names that each Describe registers, so renaming a
 * method here also means changing the names that refer to it.
 */
#pragma once
// Level 2: the car, glue or oil, and the speed bumps, filmed by three
// cameras; decision B holds the game's bonus choice (a UFO, by video).
#include "levels/framework/LevelDescriptor.h"
#include "levels/framework/LevelKit.h"

namespace game {

class Level_002 : public LevelRoot {
public:
    PRED_COMPONENT(Level_002)
    platform::ObjectRef buttonA01, buttonA02, buttonB01, buttonB02, buttonB03;
    // The camera scripts carry camera fields of their own, and their hand-overs use those;
    // AfterCards uses camera001 from here.
    platform::ObjectRef camera001, camera002, camera003;
    // Held as components, so steps can set parameters without looking the animator up each time.
    // Camera 2 has no entry because no step sets a parameter on it.
    platform::Ref<platform::Animator> camera001_animator, camera003_animator, CarOpen, CarSpeed;
    platform::ObjectRef char_1, char_2, char_2_head, char_3, charCarHand, char_4, char_5, char_5_head, char_6,
        char_6_head, char_1_head;
    platform::ObjectRef glue, oil, glueAnim01, glueAnim02, carholdinghand, carholdingcar, car, kasis01, kasis02, ufo,
        eye01, eye02, hand;
    platform::ObjectRef particleshine, particleheart, wheelPat, wheelair, ufoParticle01, ufoParticle02;
    platform::ObjectRef smokeangry01, smokeangry02, smokeangry03, smokeangry04, smokeangry05, smokeangry06, smokePat01;
    platform::ObjectRef Confeti, Confeti02, TxtzZz;
    // Both faces start as null and FaceSwap does not check for that, so they have to be assigned
    // before the first face change.
    const platform::Material* angryManFace = nullptr;
    const platform::Material* normalManFace = nullptr;
    platform::ObjectRef successScreen, failContinueScreen, failScreen;

    static const LevelDescriptor& Descriptor();
    void AfterCards() override;
    static void Describe(platform::ClassBuilder<Level_002>& c);
};

// Covers the A decision and its two branches, and also holds the handlers for the B cards, which
// appear later under camera 3.
class Level_002_Camera_001 : public platform::Component {
public:
    PRED_COMPONENT(Level_002_Camera_001)
    platform::Ref<Level_002> level002;
    platform::ObjectRef camera001, camera002, camera003;

    void Level002PauseA();
    void OnButtonA01Clicked();
    void OnButtonA02Clicked();
    void glueAnim01();
    void glueAnim02();
    void AnimationCameraChar1Texture();
    void carHolder();
    void carOpen();
    void camera02Car();
    void oilHide();
    void FailScreen();
    void OnButtonB01Clicked();
    void OnButtonB02Clicked();
    void OnButtonB03Clicked();
    static void Describe(platform::ClassBuilder<Level_002_Camera_001>& c);
};

// A short link between the other two cameras: it shows camera 3 and hides camera 2.
class Level_002_Camera_002 : public platform::Component {
public:
    PRED_COMPONENT(Level_002_Camera_002)
    platform::Ref<Level_002> level002;
    platform::ObjectRef camera002, camera003;

    void camera01Car();
    void HideCam2();
    static void Describe(platform::ClassBuilder<Level_002_Camera_002>& c);
};

// Shows the B cards, plays what follows from them and ends the level, either in success or with an
// offer to continue that OnContinue takes up.
class Level_002_Camera_003 : public platform::Component {
public:
    PRED_COMPONENT(Level_002_Camera_003)
    platform::Ref<Level_002> level002;
    platform::ObjectRef camera002, camera003;

    void PauseD();
    void carHide();
    void CharPat();
    void Char6_Angry();
    void ufoParticle01();
    void ufoParticle02();
    void ufoParticleHide();
    void WheelPat();
    void CarWindowOpen();
    void AnimationCameraChar1Texture();
    void FailContinueScreen();
    void ShowSuccessScreen();
    void OnContinue();
    static void Describe(platform::ClassBuilder<Level_002_Camera_003>& c);
};

// On the glue object, for the glue's own clip. It holds no references: it
// finds the level it belongs to above it.
class Level_002_Glue_Anim : public platform::Component {
public:
    PRED_COMPONENT(Level_002_Glue_Anim)
    void glueAnim01();
    void glueAnim02();

private:
    // Throws when no parent holds the level, so callers can use the reference without a check.
    Level_002& Level() const;

public:
    static void Describe(platform::ClassBuilder<Level_002_Glue_Anim>& c);
};

}  // namespace game
