#pragma once
// Text labels as textures: fonts opened from the pack's TrueType bytes with
// SDL2_ttf, one per pixel size, and each rendered label kept until it has
// gone unused for a while (labels rarely change, so most frames render no
// text at all).
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/scene/Types.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace platform {

struct Font;
enum class TextAlign;

struct TextStyle {
    const Font* font = nullptr;
    int pixelSize = 30;
    Color color;  // alpha is applied when drawing, not baked
    int outlinePixels = 0;
    Color outlineColor{0, 0, 0, 1};
    int wrapPixels = 0;  // 0: break only at newlines
    TextAlign align{};
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

class TextCache {
public:
    // Frames a label may go unused before its texture is freed.
    static constexpr uint64_t kKeepFrames = 180;

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label's texture, rendered on first use. Throws std::runtime_error
    // naming the font when its bytes are not a usable TrueType font.
    TextTexture Get(const std::string& text, const TextStyle& style);
    // The width in pixels of the text on one line, its outline included.
    int Measure(const std::string& text, const TextStyle& style);
    // Renders a label to a new RGBA surface (the caller frees it).
    SDL_Surface* RenderSurface(const std::string& text, const TextStyle& style);

    // Ends a frame: labels unused for kKeepFrames frames are dropped.
    void EndFrame();
    size_t size() const { return entries_.size(); }
    uint64_t renders() const { return renders_; }

private:
    using Key = std::tuple<const Font*, int, int, uint32_t, uint32_t, int, int, std::string>;
    struct Entry {
        TextTexture tex;
        uint64_t lastUsed = 0;
    };
    TTF_Font* FontAt(const Font* font, int pixelSize);

    SDL_Renderer* renderer_;
    std::map<std::pair<const Font*, int>, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    uint64_t frame_ = 0;
    uint64_t renders_ = 0;
};

}  // namespace platform
