#pragma once
// The sound-effect ids. Values are fixed: content and saved clip tables name
// them, and the numbering is part of the game's vocabulary.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"

namespace game {

enum class FXTypes : std::int32_t {
    successlevel = 0,
    level001_glass_crack = 1,
    level001_child_laugh = 2,
    level001_child_laugh02 = 3,
    faillevel = 4,
    level002_car_open = 5,
    level002_ufo = 6,
    level004_water = 7,
    level004_plate_crash = 8,
    level005_spray = 9,
    level005_water_fill = 10,
    level005_water_spray = 11,
    level006_radio = 12,
    level006_air_condition = 13,
    level006_tv_noise = 14,
    level007_drop = 15,
    level008_splash = 16,
};

const char* FXTypeName(FXTypes fx);
// The id of that name; a failing engine call for an unknown name.
FXTypes FXTypeFromName(const std::string& name);

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::FXTypes> {
    static const std::vector<std::pair<const char*, game::FXTypes>>& List();
};
}  // namespace platform
