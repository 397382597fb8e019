/*
 * Dresses a rig on Awake by finding each part by path, setting its sorting order and putting the
 * configured material in slot 0.
 */
#include "levels/framework/Outfit.h"

namespace game {
using namespace platform;

void Outfit::Awake() {
    struct Part {
        const char* path;
        const Material* material;
        int layer;
    };
    const Part parts[] = {{"LegL", leg, 0}, {"LegR", leg, 0},       {"Body", body, 1},      {"ArmL", arm, 2},
                          {"ArmR", arm, 2}, {"Head/Skin", skin, 3}, {"Head/Face", face, 4}, {"Head/Hair", hair, 5}};
    for (const Part& p : parts) {
        GameObject* o = gameObject().FindPath(p.path);
        // Parts the rig lacks are skipped without an error.
        if (!o) continue;
        SpriteRenderer* r = o->GetComponent<SpriteRenderer>();
        if (!r) continue;
        // Set before the material check, so undressed parts are stacked too: with order 10, legs
        // get 10 and hair 15.
        r->order = order + p.layer;
        if (!p.material) continue;
        std::vector<const Material*> m = r->materials();
        if (m.empty())
            m.push_back(p.material);
        else
            m[0] = p.material;
        r->SetMaterials(std::move(m));
    }
}

}  // namespace game
