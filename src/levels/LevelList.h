#pragma once
// Every level of the game, in order (levels/LevelList.cpp).
#include <string>
#include <vector>

#include "levels/framework/LevelDescriptor.h"

namespace game {

const std::vector<const LevelDescriptor*>& Levels();
// The level whose root class is `rootClass`, or null.
const LevelDescriptor* FindLevel(const std::string& rootClass);

}  // namespace game
