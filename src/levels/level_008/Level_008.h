#pragma once
// Level 8: a man, a woman across a mud puddle, and a flower. Skateboard or
// the drain lid to cross; then spray can or black wrapping paper for the
// flower. One camera films it all.
#include "levels/framework/LevelDescriptor.h"
#include "levels/framework/LevelKit.h"

namespace game {

class Level_008 : public LevelRoot {
public:
    PRED_COMPONENT(Level_008)
    // Choice buttons (taken from UICanvas on the first frame).
    platform::ObjectRef buttonA01, buttonA02, buttonB01, buttonB02;
    platform::ObjectRef camera001;
    platform::Ref<platform::Animator> camera001_animator, kapak_animator;
    // Successive models of the man and of the woman, and the heads and
    // clothes that take other materials.
    platform::ObjectRef char_1, char_2, char_3, char_4, char_5, char_6;
    platform::ObjectRef char02_1, char02_2, char02_3, char02_4;
    platform::ObjectRef char_1_head, char_2_head, char_Women_1_head;
    platform::ObjectRef legsModel, footModel, thsirtModel;
    // Props.
    platform::ObjectRef skateBoard, Flower, handFlower, handFlower02, handFlower03, handFlower04, handFlower05,
        handFlower06, handFlower07, Spray, BlackPapper;
    // Effects.
    platform::ObjectRef flowerSpray02, flowerSpray03, papperSpray02, papperSpray03;
    platform::ObjectRef flowerparticle01, flowerparticle02, flowerparticle03;
    platform::ObjectRef heartParticle, HeartParticle01, HeartParticle02, smokeangry01, smokeangry02, Confeti;
    // Materials.
    const platform::Material* angryManFace = nullptr;
    const platform::Material* normalManFace = nullptr;
    const platform::Material* angryWomenFace = nullptr;
    const platform::Material* eyeheart = nullptr;
    const platform::Material* eye = nullptr;
    const platform::Material* legs = nullptr;
    const platform::Material* legsDirt = nullptr;
    const platform::Material* foot = nullptr;
    const platform::Material* footDirt = nullptr;
    const platform::Material* thsirt = nullptr;
    const platform::Material* thsirtDirt = nullptr;
    // Declared for the scene, read by no operation.
    platform::ObjectRef flowerSpray01, papperSpray01, punchparticle, starparticle, eye01, eye02, camera002, camera003,
        char_5_head, smokeangry03, smokeangry04, EmojiAngry;
    const platform::Material* sickManFace = nullptr;
    const platform::Material* coldManFace = nullptr;
    platform::ObjectRef successScreen, failContinueScreen, failScreen;

    static const LevelDescriptor& Descriptor();
    static void Describe(platform::ClassBuilder<Level_008>& c);
};

class Level_008_Camera_001 : public platform::Component {
public:
    PRED_COMPONENT(Level_008_Camera_001)
    platform::Ref<Level_008> level008;

    void EyeHeart();
    void EyeNormal();
    void HeartParticle();
    void PauseA01();
    void OnButtonA01Clicked();
    void OnButtonA02Clicked();
    void Char02_Change();
    void HeartParticleSucces();
    void SplashSound();
    void AngryMan();
    void NormalMan();
    void AngryWomen();
    void FlowerHandON();
    void FlowerHandOFF();
    void FlowerHandOFF02();
    void FlowerHandDrop();
    void FlowerParticle01();
    void FlowerParticle02();
    void FlowerParticle03();
    void DirtTexture();
    void DirtTextureOFF();
    void PauseB01();
    void OnButtonB01Clicked();
    void Spray01();
    void Spray02();
    void SprayDisable();
    void OnButtonB02Clicked();
    void PaperSpray02();
    void PaperSpray03();
    void PaperDisable();
    void FailScreen();
    void FailContinueScreen();
    void ShowSuccessScreen();
    void OnContinue();

    static void Describe(platform::ClassBuilder<Level_008_Camera_001>& c);
};

}  // namespace game
