#pragma once
// Draws frames with an SDL renderer (the window's, or a software one for
// screenshots): the pack's texture pages, sprites placed by the draw list,
// text labels through the text cache.
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/DrawList.h"
#include "platform/backend/sdl/TextCache.h"
#include "platform/backend/sdl/WindowMapping.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class Content;
class World;
class Text;
struct Font;

class FrameRenderer {
public:
    // Uploads every texture page of the pack (decoded in parallel). Throws
    // std::runtime_error naming the page that cannot be decoded or uploaded.
    FrameRenderer(SDL_Renderer* renderer, const Content& content);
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

private:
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
};

}  // namespace platform
