#pragma once
// Draws frames with an SDL renderer (the window's, or a software one for
// screenshots): the pack's texture pages, sprites placed by the draw list,
// text labels through the text cache.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/backend/sdl/TextCache.h"
#include "platform/render/WindowMapping.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace platform {

class Content;
class World;
struct TexturePage;
class Text;
struct Font;

// The pack's texture pages being decoded on worker threads. Started before
// the window opens, the decoding overlaps the graphics driver's start-up.
class PageLoad {
public:
    explicit PageLoad(const Content& content);
    ~PageLoad();
    PageLoad(const PageLoad&) = delete;
    PageLoad& operator=(const PageLoad&) = delete;
    void Wait();

private:
    friend class FrameRenderer;
    const std::vector<TexturePage>& pages_;
    std::vector<SDL_Surface*> surfaces_;
    std::vector<std::string> errors_;
    std::vector<std::thread> workers_;
};

class FrameRenderer {
public:
    // Uploads every texture page of the pack, from `started` when given, else
    // decoding them now. Throws std::runtime_error naming the page that
    // cannot be decoded or uploaded.
    FrameRenderer(SDL_Renderer* renderer, const Content& content, PageLoad* started = nullptr);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Clears to the camera's backdrop and draws the world, then the canvases.
    // Does not present.
    void Draw(const World& w, const WindowMapping& m);
    void Draw(const DrawList& list);

    TextCache& text() { return text_; }
    SDL_Renderer* renderer() const { return renderer_; }
    int drawnLastFrame() const { return drawn_; }
    size_t turnedCached() const { return turned_.size(); }

    // Frames a turned sprite may go unused before it is freed, and how many are kept.
    static constexpr uint64_t kTurnedKeepFrames = 120;
    static constexpr size_t kTurnedMax = 2048;
    // Turned copies of a label go before the label's texture can, so a new
    // texture at a freed one's address never meets a stale copy.
    static_assert(kTurnedKeepFrames < TextCache::kKeepFrames);

private:
    // The software renderer turns a sprite pixel by pixel on every draw, a
    // dozen times slower than a plain copy. It draws turned sprites from
    // copies turned once instead, at angles a fraction of a pixel apart.
    struct TurnKey {
        SDL_Texture* tex;
        int sx, sy, sw, sh, w, h, angleStep;
        bool mirrored;
        bool operator<(const TurnKey& o) const;
    };
    struct Turned {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    bool DrawTurned(SDL_Texture* tex, const SDL_Rect& src, Vec2 centre, float w, float h, double angle, bool mirrored,
                    Color c);
    void EvictTurned();

    void DrawQuad(SDL_Texture* tex, int sx, int sy, int sw, int sh, int texW, int texH, const Vec2 q[4], Color c,
                  bool snap);
    void DrawSolid(const Vec2 q[4], Color c);
    void DrawLabel(const DrawItem& item);
    const Font* FontFor(const Text& t);

    SDL_Renderer* renderer_;
    const Content& content_;
    std::vector<SDL_Texture*> pages_;
    std::vector<std::pair<int, int>> pageSizes_;
    TextCache text_;
    std::vector<const void*> warned_;  // labels already reported as undrawable
    int drawn_ = 0;
    bool software_ = false;
    std::map<TurnKey, Turned> turned_;
    uint64_t frame_ = 0;
};

}  // namespace platform
