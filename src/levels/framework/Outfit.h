#pragma once
// Dresses a person made of the shared rig (LegL, LegR, Body, ArmL, ArmR and
// Head/{Face,Skin,Hair}): the level content writes the rig once and each
// person says only what differs. Applied on creation.
#include "platform/Engine.h"

namespace game {

class Outfit : public platform::Component {
public:
    PRED_COMPONENT(Outfit)
    const platform::Material* skin = nullptr;
    const platform::Material* face = nullptr;
    const platform::Material* hair = nullptr;
    const platform::Material* body = nullptr;
    const platform::Material* arm = nullptr;
    const platform::Material* leg = nullptr;
    int order = 10;  // sorting order of the lowest part; parts stack above it

    void Awake() override;

    static void Describe(platform::ClassBuilder<Outfit>& c) {
        PRED_FIELDS(c, Outfit, skin, face, hair, body, arm, leg, order);
    }
};

}  // namespace game
