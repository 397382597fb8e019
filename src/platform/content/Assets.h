#pragma once
// Named assets of the baked pack.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Types.h"

namespace platform {

class World;
class GameObject;

struct Sprite {
    std::string name;
    int page = -1;                       // texture page index; -1 = no pixels (validation-only content)
    int x = 0, y = 0, w = 0, h = 0;      // pixels in the page
    float unitsW = 0, unitsH = 0;        // size in world/canvas units
    float pivotX = 0.5f, pivotY = 0.5f;  // 0..1, from the top-left
};

struct Material {
    std::string name;
    const Sprite* sprite = nullptr;
    Color color;
};

struct AudioClip {
    std::string name;
    float length = 0;       // seconds
    bool loop = false;      // authored as a loop
    std::string format;     // "wav" or "ogg"
    std::string_view data;  // encoded bytes inside the pack
};

struct Font {
    std::string name;
    std::string_view data;  // TrueType bytes
};

struct TexturePage {
    int width = 0, height = 0;
    std::string_view png;
    std::string group;  // what needs the page: "shared", or the one template (a level) whose art it holds
};

// A level template (or any prefab): its content description, built into a
// hidden prefab the first time it is instantiated in a world.
struct Template {
    std::string name;
    std::string_view encoded;  // binary content value
};

}  // namespace platform
