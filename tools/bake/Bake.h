#pragma once
// The content bake: validates every source under assets/ and writes the
// compact pack the game loads.
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Content.h"

namespace bake {

struct BakeOptions {
    std::string assetsDir;
    std::string audioDir;  // generated audio and its manifest; "" = none
    std::string outPack;   // "" with checkOnly
    bool checkOnly = false;
    std::string startScene;                                  // a scene the content must have ("" = any one)
    float artScale = 0.5f;                                   // pixels per canvas unit in the atlases
    std::vector<std::pair<std::string, std::string>> fonts;  // name, TrueType file
};

struct BakeReport {
    std::vector<platform::ContentError> errors;
    std::string summary;
    bool ok() const { return errors.empty(); }
};

BakeReport RunBake(const BakeOptions& options);

}  // namespace bake
