#pragma once
// Level 3: the meal. A man eats his rice with a spoon; first his ketchup is
// swapped for oil or chili sauce, then something happens to his cola.
// One camera films the whole table.
#include "levels/framework/LevelDescriptor.h"
#include "levels/framework/LevelKit.h"

namespace game {

class Level_003 : public LevelRoot {
public:
    PRED_COMPONENT(Level_003)
    platform::ObjectRef buttonA01, buttonA02, buttonB01, buttonB02;
    platform::ObjectRef camera001;
    platform::Ref<platform::Animator> camera001_animator;
    platform::ObjectRef char_1, char_2, char_3, char_3_head, char_4, char_5, char_5_head, char_6, char_1_head,
        char_2_head;
    platform::ObjectRef spoon01, spoon02, spoon03, foodSpoon01, foodSpoon02;
    platform::ObjectRef ketchup, oil, oil02, chili, chili02, chiliAnim;
    platform::ObjectRef cup01, cup02, cup03, cup04, cup05, eye01, eye02;
    platform::ObjectRef saltParticle, oilParticle01, oilParticle02, oilParticle03, chiliSmoke, chiliParticle01,
        chiliParticle02, smokeangry01, smokeangry02, HearthParticle, Confeti;
    const platform::Material* angryManFace = nullptr;
    const platform::Material* sickManFace = nullptr;
    const platform::Material* normalManFace = nullptr;
    platform::ObjectRef successScreen, failContinueScreen;

    static const LevelDescriptor& Descriptor();
    static void Describe(platform::ClassBuilder<Level_003>& c);
};

class Level_003_Camera_001 : public platform::Component {
public:
    PRED_COMPONENT(Level_003_Camera_001)
    platform::Ref<Level_003> level003;

    // Decision A and the eating before it.
    void Level003PauseA();
    void spoon01Hide();
    void spoonfood01Hide();
    void spoonfood02Hide();
    void spoon02Hide();
    // A01: oil in the ketchup bottle's place.
    void OnButtonA01Clicked();
    void oil01Hide();
    void SaltParticleON();
    void SaltParticleOFF();
    void CharacterSick();
    void oilParticle01();
    void oilParticle02();
    void oilParticle03();
    void CharacterAngryOil();
    void CharacterNormal();
    // A02: chili sauce in its place.
    void OnButtonA02Clicked();
    void chili01Hide();
    void chiliSmoke();
    void chiliSmokeHide();
    void FailScreen();
    // Decision B: the drink.
    void Level003PauseB();
    void OnButtonB01Clicked();
    void OnButtonB02Clicked();
    void ChiliAnimOFF();
    void ChiliParticle01();
    void ChiliParticle02();
    void eyeAnim();
    void eyeAnimHide();
    void CharacterAngry();
    void colaAnim();
    void HeartParticle();
    void FailContinueScreen();
    void ShowSuccessScreen();
    void OnContinue();
    static void Describe(platform::ClassBuilder<Level_003_Camera_001>& c);
};

}  // namespace game
