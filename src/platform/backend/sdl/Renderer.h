#pragma once
// Draws frames with an SDL renderer (the window's, or a software one for
// screenshots): the pack's texture pages, sprites placed by the draw list,
// text labels through the text cache.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/TextCache.h"
#include "platform/render/DrawList.h"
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

// Whether this build decodes pages on worker threads. A build without
// threads (the browser's, without its thread support) decodes on the main
// thread instead, one page a frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kDecodeOnWorkers = false;
#else
constexpr bool kDecodeOnWorkers = true;
#endif

// One texture page decoded (on a worker thread where there are threads).
struct PageJob {
    explicit PageJob(const TexturePage& page);
    ~PageJob();
    PageJob(const PageJob&) = delete;
    PageJob& operator=(const PageJob&) = delete;
    void Run();    // decodes now, on this thread
    void Start();  // decodes on a worker thread
    bool Done() const { return done_.load(std::memory_order_acquire); }
    bool Started() const { return started_ || Done(); }
    void Wait();

    const TexturePage& page;
    SDL_Surface* surface = nullptr;  // the picture, until it is uploaded
    std::string error;

private:
    std::thread worker_;
    bool started_ = false;
    std::atomic<bool> done_{false};
};

// The first screen's texture pages being decoded on worker threads. Started
// before the window opens, the decoding overlaps the graphics driver's start.
class PageLoad {
public:
    // The shared pages and those of the named groups.
    PageLoad(const Content& content, const std::vector<std::string>& groups = {});
    void Wait();

private:
    friend class FrameRenderer;
    std::vector<std::unique_ptr<PageJob>> jobs_;  // one per page of the pack, null for pages not asked for
};

class FrameRenderer {
public:
    // Uploads the shared texture pages (from `started` when given, else
    // decoding them now); the others come when the art in use needs them.
    // Throws std::runtime_error naming the shared page that cannot be
    // decoded or uploaded.
    FrameRenderer(SDL_Renderer* renderer, const Content& content, PageLoad* started = nullptr);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Keeps the art the world uses ready: starts decoding the pages of the
    // groups it uses (or has asked for), uploads those decoded, and lets go
    // of pages no group in use has needed for kReleaseFrames. Draw(World)
    // does this first.
    void UpdateArt(const World& w);
    // Frames a page may go unneeded before it is released: a level's copy
    // is made in the callback that destroys the last one, so a level played
    // again keeps its pages.
    static constexpr uint64_t kReleaseFrames = 2;
    // Pages whose textures are held now, and their bytes.
    int pagesHeld() const;
    size_t pageBytesHeld() const;
    // Decode on worker threads (where the build has them), or on this one.
    bool decodeOnWorkers = kDecodeOnWorkers;
    // Log how long art took (the window's figures); off, the log stays the
    // same from run to run, as screenshots and recorded tours need.
    bool logArtTimes = false;

    // Clears to the camera's backdrop and draws the world, then the canvases.
    // Does not present.
    void Draw(const World& w, const WindowMapping& m);
    void Draw(const DrawList& list);

    // The software renderer holds what stands still at the bottom of the
    // picture (the items that begin the draw list and have not changed for a
    // few frames) in a backdrop of its own, and copies that while the items
    // on top move: a pure copy, so every frame is the frame drawn whole.
    // Off: every frame is drawn whole.
    bool holdBackdrop = true;
    // The pixel format of what this renders into (a backdrop must match it
    // for its copy to be exact). The window's is its surface's.
    void SetOutputFormat(uint32_t sdlPixelFormat) { outputFormat_ = sdlPixelFormat; }
    int heldItems() const { return held_; }
    // Frames the bottom items must stay the same before they are held.
    static constexpr int kHoldAfterFrames = 3;

    TextCache& text() { return text_; }
    SDL_Renderer* renderer() const { return renderer_; }
    int drawnLastFrame() const { return drawn_; }
    size_t turnedCached() const { return turned_.size(); }

    // Frames a turned sprite may go unused before it is freed, and how many are kept.
    static constexpr uint64_t kTurnedKeepFrames = 120;
    static constexpr size_t kTurnedMax = 2048;
    // and how many bytes they may take: a large sprite that turns every
    // frame (a light burst) makes a new copy each frame, and each is big.
    static constexpr size_t kTurnedMaxBytes = 8u << 20;
    size_t turnedBytes() const { return turnedBytes_; }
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

    struct Page {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::unique_ptr<PageJob> job;
        uint64_t lastNeeded = 0;
        bool failed = false;
    };
    // Makes the page's texture from its decoded picture and frees the picture.
    bool Upload(size_t i, PageJob& job);
    // The page's texture, decoding it now if need be (an art wait).
    SDL_Texture* Ensure(size_t i);
    void Request(size_t i);
    void Release(size_t i);
    void NoteReady(size_t i);

    // What an item looks like, for telling whether it changed.
    struct ItemKey {
        const void* what;  // the sprite, or null for a panel
        Vec2 quad[4];
        Color color;
        bool operator==(const ItemKey& o) const;
    };
    // How many items at the bottom of the list are as they were last frame.
    int StillItems(const DrawList& list);
    void DrawItems(const DrawList& list, size_t from, size_t to);
    bool HoldBackdrop(const DrawList& list, int items);
    void DropBackdrop();

    SDL_Renderer* renderer_;
    const Content& content_;
    std::vector<Page> pages_;
    std::vector<ItemKey> lastItems_;
    Color lastBackground_{-1, -1, -1, -1};
    int stillFor_ = 0, stillCount_ = 0;  // frames the same count of bottom items stayed still
    int held_ = 0;                       // items in the backdrop; 0 = none held
    SDL_Texture* backdrop_ = nullptr;
    int backdropW_ = 0, backdropH_ = 0;
    uint32_t outputFormat_ = 0;                                           // 0: ARGB8888, what the offscreen frames use
    std::map<std::string, std::chrono::steady_clock::time_point> asked_;  // groups on their way, since when
    std::string live_;                                                    // the groups with live copies, last frame
    uint64_t calmUntil_ = 0;                                              // no decoding ahead before this frame
    static constexpr uint64_t kCalmFrames = 30;
    TextCache text_;
    std::vector<const void*> warned_;  // labels already reported as undrawable
    int drawn_ = 0;
    bool software_ = false;
    std::map<TurnKey, Turned> turned_;
    size_t turnedBytes_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace platform
