#pragma once
// Level 5: the garden. Six thirsty flowers, a spray, a hose on a leaky
// valve, then a wrench or glue for the leak. One camera carries the story.
#include "levels/framework/LevelDescriptor.h"
#include "levels/framework/LevelKit.h"

namespace game {

class Level_005 : public LevelRoot {
public:
    PRED_COMPONENT(Level_005)
    platform::ObjectRef buttonA01, buttonA02, buttonB01, buttonB02;
    platform::ObjectRef camera001, camera002, camera003;
    platform::Ref<platform::Animator> camera001_animator, camera003_animator;
    platform::Ref<platform::Animator> Flower_animator, Flower_animator01, Flower_animator02, Flower_animator03,
        Flower_animator04, Flower_animator05;
    platform::Ref<platform::Animator> Hose_animator, Glue_animator, Valve_animator;
    platform::ObjectRef char_1, char_2, char_3, char_4, char_5, char_6;
    platform::ObjectRef char_1_head, char_2_head, char_5_head;
    platform::ObjectRef spray01, spray02, spray03, spray04;
    platform::ObjectRef hose01, hose02, hose03, wrench, glue;
    platform::ObjectRef sprayParticle, sprayParticle02, sickParticle, flowerBadSmile;
    platform::ObjectRef waterParticle, waterParticle02, waterParticle03;
    platform::ObjectRef smokeangry01, smokeangry02, smokeangry03, smokeangry04, smokePat01;
    platform::ObjectRef HeartParticle, Confeti;
    const platform::Material* angryManFace = nullptr;
    const platform::Material* normalManFace = nullptr;
    const platform::Material* sickManFace = nullptr;
    platform::ObjectRef successScreen, failContinueScreen, failScreen;

    static const LevelDescriptor& Descriptor();
    // The six flowers' controllers, in the order the scenario drives them.
    std::vector<platform::Animator*> Flowers() const;
    static void Describe(platform::ClassBuilder<Level_005>& c);
};

class Level_005_Camera_001 : public platform::Component {
public:
    PRED_COMPONENT(Level_005_Camera_001)
    platform::Ref<Level_005> level005;

    // Decision A: the spray or the hose.
    void PauseA01();
    void OnButtonA01Clicked();
    void ParticleAnim01();
    void ParticleAnim02();
    void ParticleAnim03();
    void ParticleAnim04();
    void SickMan();
    void sickParticle01();
    void sickParticle02();
    void sickParticle03();
    void OnButtonA02Clicked();
    void ParticleAnim02_01();
    void ParticleAnim02_02();
    void ParticleAnim02_03();
    void ParticleAnim02_04();
    void AngryMan();
    void NormalMan();
    void SprayHide();
    // Decision B: the wrench or the glue.
    void PauseB01();
    void OnButtonB01Clicked();
    void char06Hide();
    void ValveAnim01();
    void WaterSplash();
    void AngryMan02();
    void ValveAnim02();
    void HearthParticle();
    void OnButtonB02Clicked();
    void char04Hide();
    void flowerAnim02();
    // Ends and the continue.
    void FailScreen();
    void FailContinueScreen();
    void ShowSuccessScreen();
    void OnContinue();

    static void Describe(platform::ClassBuilder<Level_005_Camera_001>& c);

private:
    void SetFlowers(int value);
};

}  // namespace game
