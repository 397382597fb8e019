#include "levels/LevelList.h"

#include "levels/level_001/Level_001.h"
#include "levels/level_002/Level_002.h"
#include "levels/level_003/Level_003.h"
#include "levels/level_004/Level_004.h"
#include "levels/level_005/Level_005.h"
#include "levels/level_006/Level_006.h"
#include "levels/level_007/Level_007.h"
#include "levels/level_008/Level_008.h"

namespace game {

// One line per level: a new level is its YAML, its .h/.cpp pair and a line here.
const std::vector<const LevelDescriptor*>& Levels() {
    static const std::vector<const LevelDescriptor*> levels = {
        &Level_001::Descriptor(),  // a ball through the window
        &Level_002::Descriptor(),  // the car, glue or oil, and the speed bumps
        &Level_003::Descriptor(),  // the meal
        &Level_004::Descriptor(),  // washing the dishes
        &Level_005::Descriptor(),  // the garden
        &Level_006::Descriptor(),  // the sleeping man
        &Level_007::Descriptor(),  // the home gym
        &Level_008::Descriptor(),  // the flower across the mud puddle
    };
    return levels;
}

const LevelDescriptor* FindLevel(const std::string& rootClass) {
    for (const LevelDescriptor* d : Levels())
        if (rootClass == d->rootClass) return d;
    return nullptr;
}

}  // namespace game
