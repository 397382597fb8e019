/*
 * Ties each sound-effect id to its name through one table, which serves both directions: id to
 * name for messages, name to id for content and scripts. Both lookups walk the table from the
 * start.
 */
#include "audio/FXTypes.h"

namespace platform {

const std::vector<std::pair<const char*, game::FXTypes>>& EnumNames<game::FXTypes>::List() {
    using F = game::FXTypes;
    // Built on the first call and kept from then on, so the returned reference stays valid. A new
    // id needs a row here, or it has no name and cannot be found by one.
    static const std::vector<std::pair<const char*, F>> names = {
        {"successlevel", F::successlevel},
        {"level001_glass_crack", F::level001_glass_crack},
        {"level001_child_laugh", F::level001_child_laugh},
        {"level001_child_laugh02", F::level001_child_laugh02},
        {"faillevel", F::faillevel},
        {"level002_car_open", F::level002_car_open},
        {"level002_ufo", F::level002_ufo},
        {"level004_water", F::level004_water},
        {"level004_plate_crash", F::level004_plate_crash},
        {"level005_spray", F::level005_spray},
        {"level005_water_fill", F::level005_water_fill},
        {"level005_water_spray", F::level005_water_spray},
        {"level006_radio", F::level006_radio},
        {"level006_air_condition", F::level006_air_condition},
        {"level006_tv_noise", F::level006_tv_noise},
        {"level007_drop", F::level007_drop},
        {"level008_splash", F::level008_splash},
    };
    return names;
}

}  // namespace platform

namespace game {

const char* FXTypeName(FXTypes fx) {
    for (const auto& [name, value] : platform::EnumNames<FXTypes>::List())
        if (value == fx) return name;
    // Does not throw, because ClipOf calls this while building its own error message.
    return "?";
}

FXTypes FXTypeFromName(const std::string& name) {
    // Compares the text exactly, case included: "Faillevel" does not find "faillevel".
    for (const auto& [n, value] : platform::EnumNames<FXTypes>::List())
        if (name == n) return value;
    throw platform::EngineError("unknown sound effect \"" + name + "\"");
}

}  // namespace game
