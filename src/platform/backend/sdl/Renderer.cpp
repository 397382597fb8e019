/*
 * Draws the game's draw lists through an SDL renderer and manages the textures they need. PNG
 * pages are decoded by PageJob, on worker threads where the build has them, and then uploaded on
 * the drawing thread. Each frame UpdateArt requests, starts and releases pages according to the
 * art the world uses, then DrawItems paints sprites, solids and labels in list order, with Ensure
 * finishing any page that is still missing. For the software renderer, rotated sprites are cached
 * as turned copies and an unchanged bottom part of the scene is kept as a backdrop texture. frame_
 * is the clock for all these caches and advances at the end of each drawn list.
 */
#include "platform/backend/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "platform/content/Content.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {

// Clamps first, then rounds to nearest: 0.5 gives 128, and 1.7 gives 255 instead of overflowing
// the byte.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

constexpr float kDeg = 180.f / 3.14159265358979f;

// What SDL_image gives for the pack's RGBA pages, and a format every
// renderer takes as it is.
constexpr Uint32 kPageFormat = SDL_PIXELFORMAT_ABGR8888;

// The font the game's labels use when content names none.
constexpr const char* kDefaultFont = "quicksand_bold";

}  // namespace

PageJob::PageJob(const TexturePage& p) : page(p) {}

PageJob::~PageJob() {
    // The worker writes surface, so it must be joined before the surface is freed; destroying a
    // thread that is still joinable would also end the program.
    Wait();
    if (surface) SDL_FreeSurface(surface);
}

void PageJob::Run() {
    // The decoder reads the page's PNG bytes in place, so they have to stay alive until the job is
    // done. Upload gives them up only after that.
    SDL_RWops* rw = SDL_RWFromConstMem(page.png.data(), static_cast<int>(page.png.size()));
    // The 1 hands the stream to SDL_image, which closes it whether or not decoding succeeds.
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (s && s->format->format != kPageFormat) {  // a page without alpha, or a palette
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, kPageFormat, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    surface = s;
    // Read here because SDL keeps its error text per thread; the drawing thread would not see a
    // worker's message.
    if (!s) error = IMG_GetError();
    // Stored last and with release order, so a thread that reads the flag with acquire order also
    // sees the finished surface and error.
    done_.store(true, std::memory_order_release);
}

void PageJob::Start() {
    started_ = true;
    if constexpr (!kDecodeOnWorkers) {
        Run();  // a build without threads
        return;
    }
    worker_ = std::thread([this] {
        Run();
        SDL_TLSCleanup();  // SDL keeps per-thread state (the error text) it frees only for its own threads
    });
}

// May be called repeatedly: after the first join, or when there was no worker, it returns at once.
void PageJob::Wait() {
    if (worker_.joinable()) worker_.join();
}

namespace {

// IMG_Init returns the formats that are ready, so the PNG bit is tested rather than a plain error
// code. PageLoad calls this before it starts any worker.
void NeedPng() {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        throw std::runtime_error(std::string("SDL_image cannot decode PNG: ") + IMG_GetError());
}

// Pages with no group or in the shared group are wanted whatever the list holds. An empty list
// therefore selects just those pages, which is how the FrameRenderer constructor finds what to
// upload at once.
bool Wanted(const std::string& group, const std::vector<std::string>& groups) {
    return group.empty() || group == pack::kSharedGroup ||
           std::find(groups.begin(), groups.end(), group) != groups.end();
}

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

std::string Ms(double ms) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f ms", ms);
    return b;
}

}  // namespace

PageLoad::PageLoad(const Content& content, const std::vector<std::string>& groups) {
    NeedPng();
    const auto& pages = content.pages();
    // Jobs sit at the index of their page and stay null for unwanted pages, so FrameRenderer can
    // take them over by index.
    jobs_.resize(pages.size());
    // The pages are independent, and decoding them is most of the start-up.
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!Wanted(pages[i].group, groups)) continue;
        jobs_[i] = std::make_unique<PageJob>(pages[i]);
        if (kDecodeOnWorkers)
            jobs_[i]->Start();
        else
            jobs_[i]->Run();
    }
}

// Jobs already moved into a FrameRenderer are null here and are skipped.
void PageLoad::Wait() {
    for (auto& j : jobs_)
        if (j) j->Wait();
}

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, const Content& content, PageLoad* started)
        : renderer_(renderer), content_(content), text_(renderer) {
    if (!renderer_) throw std::runtime_error("no SDL renderer to draw with");
    SDL_RendererInfo info{};
    // The software flag decides whether turned copies and the held backdrop are used at all.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    NeedPng();
    const auto& pages = content.pages();
    pages_.resize(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        // The pack's sizes serve until Upload replaces them with the decoded picture's own.
        pages_[i].w = pages[i].width;
        pages_[i].h = pages[i].height;
        if (started && i < started->jobs_.size() && started->jobs_[i]) pages_[i].job = std::move(started->jobs_[i]);
    }
    // The shared pages are there from the first frame on.
    std::string failure;
    for (size_t i = 0; i < pages.size() && failure.empty(); ++i) {
        if (!Wanted(pages[i].group, {})) continue;
        if (!pages_[i].job) {
            pages_[i].job = std::make_unique<PageJob>(pages[i]);
            pages_[i].job->Run();
        }
        PageJob& job = *pages_[i].job;
        job.Wait();
        if (!job.surface) {
            failure = "texture page " + std::to_string(i) + " of the pack (" + std::to_string(pages[i].png.size()) +
                      " bytes) is not a PNG SDL_image can read: " + job.error;
        } else if (!Upload(i, job)) {
            failure = job.error;
        }
    }
    // A destructor does not run for an object whose constructor throws, so the textures made so
    // far are destroyed here before the error leaves.
    if (!failure.empty()) {
        for (Page& p : pages_)
            if (p.tex) SDL_DestroyTexture(p.tex);
        throw std::runtime_error(failure);
    }
    // Pages of other groups decoded ahead (the first screen's level) go up at the first frame.
}

// The renderer is borrowed, not destroyed here, and must still exist at this point because its
// textures are freed through it.
FrameRenderer::~FrameRenderer() {
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    for (auto& [k, t] : turned_) SDL_DestroyTexture(t.tex);
    for (Page& p : pages_)
        if (p.tex) SDL_DestroyTexture(p.tex);
}

bool FrameRenderer::Upload(size_t i, PageJob& job) {
    Page& p = pages_[i];
    SDL_Surface* surface = job.surface;
    // Ownership moves to this function, so the job's destructor cannot free the surface a second
    // time. Each path below frees it once.
    job.surface = nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, kPageFormat, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    // If the renderer refuses a texture in the page format, SDL is left to choose a format that
    // suits the surface.
    if (!t) t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        job.error = "texture page " + std::to_string(i) + " (" + std::to_string(surface->w) + "x" +
                    std::to_string(surface->h) + ") cannot be uploaded: " + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    // The picture wins over the pack's note of its size.
    p.w = surface->w;
    p.h = surface->h;
    // The picture now lives in the texture: give its memory back at once,
    // so a page is never held twice over; the PNG bytes too.
    SDL_FreeSurface(surface);
    content_.LetGo(content_.pages()[i].png);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The software renderer samples nearest unless told otherwise.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    p.tex = t;
    return true;
}

// Closes the timing of a group once each of its pages has a texture or has failed. Failed pages
// count as settled, so one unreadable picture does not keep the group open forever.
void FrameRenderer::NoteReady(size_t i) {
    const std::string& group = content_.pages()[i].group;
    auto it = asked_.find(group);
    if (it == asked_.end()) return;
    for (size_t j = 0; j < pages_.size(); ++j)
        if (content_.pages()[j].group == group && !pages_[j].tex && !pages_[j].failed) return;
    if (logArtTimes) Log::Info("art: " + group + " ready " + Ms(MsSince(it->second)) + " after it was asked for");
    asked_.erase(it);
}

// Only creates the job; UpdateArt decides when it starts. Pages that are loaded, under way or
// known to be bad are left alone.
void FrameRenderer::Request(size_t i) {
    Page& p = pages_[i];
    if (p.tex || p.job || p.failed) return;
    const std::string& group = content_.pages()[i].group;
    // emplace keeps an existing entry, so the time runs from the first page asked for in the
    // group, not the last.
    asked_.emplace(group, std::chrono::steady_clock::now());
    p.job = std::make_unique<PageJob>(content_.pages()[i]);
}

// Returns the page's texture, doing whatever work is left: it creates the job if there is none,
// decodes on this thread if no worker was started, joins the worker and uploads. Drawing calls it
// for each sprite, so a page not fetched ahead stalls the frame here instead of leaving a gap.
SDL_Texture* FrameRenderer::Ensure(size_t i) {
    Page& p = pages_[i];
    // A failed page returns its null texture straight away, so it is logged once and not decoded
    // again each frame.
    if (p.tex || p.failed) return p.tex;
    const auto t0 = std::chrono::steady_clock::now();
    if (!p.job) p.job = std::make_unique<PageJob>(content_.pages()[i]);
    PageJob& job = *p.job;
    // Taken before the decode and the join below, after which the job would look done in any case.
    const bool waited = !job.Done();
    if (!job.Started()) job.Run();
    job.Wait();
    bool ok = job.surface && Upload(i, job);
    if (!ok) {
        p.failed = true;
        Log::Error("texture page " + std::to_string(i) + " (" + content_.pages()[i].group +
                   ") cannot be drawn: " + (job.error.empty() ? "no picture" : job.error));
    } else if (waited && logArtTimes) {
        Log::Info("art: waited " + Ms(MsSince(t0)) + " for texture page " + std::to_string(i) + " (" +
                  content_.pages()[i].group + ")");
    }
    p.job.reset();
    // Comes after the texture or the failed mark is set, since NoteReady looks at both.
    NoteReady(i);
    return p.tex;
}

// Frees a page's job, texture and turned copies but leaves its failed mark, so a page that could
// not be read is not retried.
void FrameRenderer::Release(size_t i) {
    Page& p = pages_[i];
    if (p.job) {
        p.job.reset();  // waits for the worker, frees its picture
    }
    if (!p.tex) return;
    // Turned copies of the page go with it, so a new texture at the same
    // address never meets a stale copy.
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (it->first.tex == p.tex) {
            turnedBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
            SDL_DestroyTexture(it->second.tex);
            it = turned_.erase(it);
        } else {
            ++it;
        }
    }
    SDL_DestroyTexture(p.tex);
    p.tex = nullptr;
}

// Runs before each frame of a world. The first pass requests wanted pages, starts those on screen,
// uploads finished ones and releases old ones; the second starts at most one further page, and
// only if nothing else is busy.
void FrameRenderer::UpdateArt(const World& w) {
    const std::vector<std::string> inUse = w.ArtInUse(), live = w.ArtInUse(false);
    const auto& pages = content_.pages();
    bool busy = false;  // a page decoding (or decoded this frame) already
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& p = pages_[i];
        if (Wanted(pages[i].group, inUse)) {
            p.lastNeeded = frame_;
            Request(i);
            // Art on screen now that was not asked for ahead (a level picked
            // in the grid): all its pages at once, so the wait is the longest one's.
            if (decodeOnWorkers && p.job && !p.job->Started() && Wanted(pages[i].group, live)) p.job->Start();
        } else if (p.tex || p.job) {
            // Pages linger for a while after their last use: one last needed at frame 100 is
            // released once frame_ exceeds 100 + kReleaseFrames. Until then it counts as busy and
            // holds back the pages asked for ahead.
            if (frame_ - p.lastNeeded > kReleaseFrames) Release(i);
            // The art of the level just left goes before the next one's comes.
            else
                busy = true;
            continue;
        }
        if (!p.job) continue;
        if (p.job->Done()) {
            Ensure(i);
        } else if (p.job->Started()) {
            busy = true;
        }
    }
    // A level just started has its first frames to itself.
    std::string liveNow;
    // The newline keeps names apart: without it, the groups \"ab\" and \"c\" would look the same
    // as \"a\" and \"bc\".
    for (const std::string& g : live) liveNow += g + "\n";
    if (liveNow != live_) {
        live_ = std::move(liveNow);
        calmUntil_ = frame_ + kCalmFrames;
    }
    // The calm period only delays pages asked for ahead; art already on screen was dealt with in
    // the loop above.
    if (frame_ < calmUntil_) busy = true;
    // Pages asked for ahead decode one at a time, so at most one decoded
    // picture waits beside the textures; where there are no threads, one a frame here.
    for (size_t i = 0; i < pages_.size() && !busy; ++i) {
        Page& p = pages_[i];
        if (!p.job || p.job->Started()) continue;
        busy = true;
        if (decodeOnWorkers) {
            p.job->Start();
        } else {
            p.job->Run();
            Ensure(i);
        }
    }
}

int FrameRenderer::pagesHeld() const {
    int n = 0;
    for (const Page& p : pages_) n += p.tex != nullptr;
    return n;
}

size_t FrameRenderer::pageBytesHeld() const {
    size_t n = 0;
    for (const Page& p : pages_)
        if (p.tex) n += static_cast<size_t>(p.w) * p.h * 4;
    return n;
}

// Orders by every field, as the map needs: a field left out would let two different pictures share
// one copy. Colour is absent because the tint is applied when the copy is drawn.
bool FrameRenderer::TurnKey::operator<(const TurnKey& o) const {
    return std::tie(tex, sx, sy, sw, sh, w, h, angleStep, mirrored) <
           std::tie(o.tex, o.sx, o.sy, o.sw, o.sh, o.w, o.h, o.angleStep, o.mirrored);
}

// Draws a rotated sprite from a cached, already turned copy, making the copy on first use. It
// returns false only when the copy's texture cannot be created, and DrawQuad then rotates
// directly. A size that rounds to nothing returns true, as there is nothing to draw.
bool FrameRenderer::DrawTurned(SDL_Texture* tex, const SDL_Rect& src, Vec2 centre, float w, float h, double angle,
                               bool mirrored, Color c) {
    // Steps small enough that the sprite's corners move under a pixel.
    const double step = std::clamp(114.6 / std::max(1.0, std::hypot(double(w), double(h))), 0.1, 6.0);
    // Brings the angle into one turn and snaps it to the nearest step, so that close angles share
    // a copy. A 300 by 400 sprite has a diagonal of 500 and a step of 0.2292 degrees; -30 becomes
    // 330 and index 1440.
    const double norm = angle - 360.0 * std::floor(angle / 360.0);
    const int index = static_cast<int>(std::lround(norm / step));
    TurnKey key{tex,   src.x,   src.y, src.w, src.h, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)),
                index, mirrored};
    if (key.w <= 0 || key.h <= 0) return true;
    auto it = turned_.find(key);
    if (it == turned_.end()) {
        const double a = index * step, r = a * 3.14159265358979 / 180.0;
        // The box that encloses the turned sprite, plus two pixels so that its edges have an empty
        // margin to fade into. A 16 by 8 sprite at 30 degrees needs 17.86 by 14.93 and gets 20 by
        // 17.
        const int bw = static_cast<int>(std::ceil(std::fabs(key.w * std::cos(r)) + std::fabs(key.h * std::sin(r)))) + 2;
        const int bh = static_cast<int>(std::ceil(std::fabs(key.w * std::sin(r)) + std::fabs(key.h * std::cos(r)))) + 2;
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
        if (!t) return false;
        // Changing the render target also changes the viewport, so both are saved here and put
        // back afterwards; this may run in the middle of a frame or while a backdrop is being
        // built.
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        SDL_Rect viewport;
        SDL_RenderGetViewport(renderer_, &viewport);
        SDL_SetRenderTarget(renderer_, t);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Copied as they are (no blending into the empty picture), tinted later.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        // DrawQuad has already put the item's tint on the page texture. It is taken off so that
        // the cached copy stays neutral and can serve any colour.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_FRect dst{(bw - key.w) / 2.f, (bh - key.h) / 2.f, float(key.w), float(key.h)};
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, a, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        // The other drawing paths rely on the blend mode that Upload gave the page, so it is
        // restored.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, target);
        SDL_RenderSetViewport(renderer_, &viewport);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        it = turned_.emplace(key, Turned{t, bw, bh, 0}).first;
        turnedBytes_ += static_cast<size_t>(bw) * bh * 4;
    }
    it->second.lastUsed = frame_;
    Turned& tt = it->second;
    SDL_SetTextureColorMod(tt.tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tt.tex, Byte(c.a));
    // Drawn at the copy's own size on whole pixels, so that it is not filtered a second time.
    SDL_FRect dst{std::round(centre.x - tt.w / 2.f), std::round(centre.y - tt.h / 2.f), float(tt.w), float(tt.h)};
    SDL_RenderCopyF(renderer_, tt.tex, nullptr, &dst);
    return true;
}

// Ends the frame for the turned copies: it advances frame_, drops copies unused for too long or
// beyond the count limit, then trims the rest to the byte budget.
void FrameRenderer::EvictTurned() {
    ++frame_;
    auto drop = [&](std::map<TurnKey, Turned>::iterator it) {
        turnedBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
        SDL_DestroyTexture(it->second.tex);
        return turned_.erase(it);
    };
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (frame_ - it->second.lastUsed > kTurnedKeepFrames || turned_.size() > kTurnedMax)
            it = drop(it);
        else
            ++it;
    }
    if (turnedBytes_ <= kTurnedMaxBytes) return;
    // Over the budget: the longest unused go first, never one drawn this frame.
    std::vector<std::map<TurnKey, Turned>::iterator> byAge;
    // frame_ has already moved on, so a copy drawn in the frame just finished has lastUsed + 1
    // equal to frame_ and is left out.
    for (auto it = turned_.begin(); it != turned_.end(); ++it)
        if (it->second.lastUsed + 1 < frame_) byAge.push_back(it);
    std::sort(byAge.begin(), byAge.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    // Erasing from a map leaves its other iterators valid, so the sorted list can still be used
    // while entries go.
    for (auto it : byAge) {
        if (turnedBytes_ <= kTurnedMaxBytes) break;
        drop(it);
    }
}

void FrameRenderer::Draw(const World& w, const WindowMapping& m) {
    // Comes before drawing so that wanted pages can begin on workers before Ensure has to wait for
    // them.
    UpdateArt(w);
    Draw(BuildDrawList(w, m));
}

// Compares floats exactly on purpose of the cache: the slightest move or fade makes an item count
// as changed.
bool FrameRenderer::ItemKey::operator==(const ItemKey& o) const {
    if (what != o.what || color.r != o.color.r || color.g != o.color.g || color.b != o.color.b || color.a != o.color.a)
        return false;
    for (int i = 0; i < 4; ++i)
        if (quad[i].x != o.quad[i].x || quad[i].y != o.quad[i].y) return false;
    return true;
}

// Counts how many items at the bottom of the list are the same as in the previous frame. If the
// last frame had A B C D and this one has A B X D, the result is 2, because D lies above a change.
// A new background colour gives 0.
int FrameRenderer::StillItems(const DrawList& list) {
    std::vector<ItemKey> keys;
    keys.reserve(list.items.size());
    // Labels end the still part: their texts change in place.
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Text) break;
        ItemKey k{
            item.kind == DrawItem::Kind::Sprite ? static_cast<const void*>(item.sprite) : nullptr, {}, item.color};
        for (int i = 0; i < 4; ++i) k.quad[i] = item.quad[i];
        keys.push_back(k);
    }
    size_t same = 0;
    const Color& bg = list.background;
    if (bg.r == lastBackground_.r && bg.g == lastBackground_.g && bg.b == lastBackground_.b)
        while (same < keys.size() && same < lastItems_.size() && keys[same] == lastItems_[same]) ++same;
    // Replaced every frame, so changes are found between neighbouring frames. As Draw drops the
    // backdrop as soon as the count falls below held_, a held part has not changed since it was
    // painted.
    lastItems_ = std::move(keys);
    lastBackground_ = bg;
    return static_cast<int>(same);
}

// Only marks the picture as out of date. The texture is kept for the next HoldBackdrop and is
// freed on a size change or at destruction.
void FrameRenderer::DropBackdrop() { held_ = 0; }

// Paints the background and the first items into a texture the size of the output, for Draw to
// copy back in later frames. On false nothing new is held, and the caller drops the old backdrop.
bool FrameRenderer::HoldBackdrop(const DrawList& list, int items) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    if (backdrop_ && (w != backdropW_ || h != backdropH_)) {
        SDL_DestroyTexture(backdrop_);
        backdrop_ = nullptr;
    }
    if (!backdrop_) {
        backdrop_ = SDL_CreateTexture(renderer_, outputFormat_ ? outputFormat_ : Uint32{SDL_PIXELFORMAT_ARGB8888},
                                      SDL_TEXTUREACCESS_TARGET, w, h);
        if (!backdrop_) return false;
        backdropW_ = w;
        backdropH_ = h;
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect viewport, clip;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetClipRect(renderer_, &clip);
    // Kept apart from the rectangle, because restoring a rectangle when clipping was off would
    // switch it on.
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (SDL_SetRenderTarget(renderer_, backdrop_) != 0) return false;
    // The same viewport inside the texture puts the items on the same pixels as on the output.
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(list.background.r), Byte(list.background.g), Byte(list.background.b), 255);
    SDL_RenderClear(renderer_);
    DrawItems(list, 0, static_cast<size_t>(items));
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    held_ = items;
    return true;
}

void FrameRenderer::Draw(const DrawList& list) {
    drawn_ = 0;
    const int still = StillItems(list);
    // Counts the frames in a row with the same nonzero result: after some other value, counts of
    // 5, 5, 5, 7 give 0, 1, 2, 0.
    stillFor_ = still > 0 && still == stillCount_ ? stillFor_ + 1 : 0;
    stillCount_ = still;
    // An item inside the held picture has changed, so the picture no longer matches the scene.
    if (held_ > 0 && still < held_) DropBackdrop();
    // Worth holding: the same bottom items for a few frames, and more of them
    // than are held now (a scene that settled further).
    if (holdBackdrop && software_ && still > held_ && stillFor_ >= kHoldAfterFrames) {
        if (!HoldBackdrop(list, still)) DropBackdrop();
    }
    size_t from = 0;
    if (held_ > 0 && holdBackdrop) {
        // The copy replaces the whole output without blending, so this path needs no clear.
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
        from = static_cast<size_t>(held_);
        // Assigned rather than added: if the backdrop was built in this frame, DrawItems has
        // already counted these items once.
        drawn_ = held_;
    } else {
        held_ = 0;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Byte(list.background.r), Byte(list.background.g), Byte(list.background.b),
                               255);
        SDL_RenderClear(renderer_);
    }
    DrawItems(list, from, list.items.size());
    text_.EndFrame();
    EvictTurned();
}

// Draws the items from from up to but not including to, in list order. HoldBackdrop uses it for
// the bottom part and Draw for the rest.
void FrameRenderer::DrawItems(const DrawList& list, size_t from, size_t to) {
    // The scene stays on its frame; only the carried-on backdrops go beyond.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const Rect& f = list.frame;
    // The 0.01 slack absorbs rounding noise: a left edge of 99.995 gives 100, not 99, and a right
    // edge of 500.005 gives 500, not 501.
    const int fx0 = static_cast<int>(std::floor(f.x + 0.01f)), fy0 = static_cast<int>(std::floor(f.y + 0.01f));
    const SDL_Rect frame{fx0, fy0, static_cast<int>(std::ceil(f.x + f.w - 0.01f)) - fx0,
                         static_cast<int>(std::ceil(f.y + f.h - 0.01f)) - fy0};
    const bool clipNeeded = f.w > 0 && f.h > 0 && (frame.x > 0 || frame.y > 0 || frame.w < outW || frame.h < outH);
    bool clipping = false;
    for (size_t i = from; i < to; ++i) {
        const DrawItem& item = list.items[i];
        // The clip rectangle is touched only when an item's setting differs from the one before,
        // not for each item.
        if (clipNeeded && item.clipped != clipping) {
            clipping = item.clipped;
            SDL_RenderSetClipRect(renderer_, clipping ? &frame : nullptr);
        }
        switch (item.kind) {
            case DrawItem::Kind::Sprite: {
                const Sprite& s = *item.sprite;
                if (s.page < 0 || static_cast<size_t>(s.page) >= pages_.size()) continue;
                SDL_Texture* tex = Ensure(static_cast<size_t>(s.page));
                if (!tex) continue;
                // Read after Ensure, since Upload may have corrected the page's size.
                const Page& p = pages_[s.page];
                if (item.u0 == 0 && item.v0 == 0 && item.u1 == 1 && item.v1 == 1) {
                    DrawQuad(tex, s.x, s.y, s.w, s.h, p.w, p.h, item.quad, item.color, false);
                } else {
                    // A part of the sprite: at least one whole pixel of it.
                    int sx = s.x + static_cast<int>(std::floor(item.u0 * s.w));
                    int sy = s.y + static_cast<int>(std::floor(item.v0 * s.h));
                    int sw = std::max(1, static_cast<int>(std::lround((item.u1 - item.u0) * s.w)));
                    int sh = std::max(1, static_cast<int>(std::lround((item.v1 - item.v0) * s.h)));
                    // The start is limited before the size, which depends on it. For a sprite 10
                    // wide at x = 100 with u0 = u1 = 1, sx drops from 110 to 109 and sw stays 1,
                    // so no neighbouring picture on the page is sampled.
                    sx = std::min(sx, s.x + s.w - 1);
                    sy = std::min(sy, s.y + s.h - 1);
                    sw = std::min(sw, s.x + s.w - sx);
                    sh = std::min(sh, s.y + s.h - sy);
                    DrawQuad(tex, sx, sy, sw, sh, p.w, p.h, item.quad, item.color, false);
                }
                break;
            }
            case DrawItem::Kind::Solid: DrawSolid(item.quad, item.color); break;
            case DrawItem::Kind::Text: DrawLabel(item); break;
        }
        ++drawn_;
    }
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
}

// Draws part of a texture onto a quad whose corners run top left, top right, bottom right, bottom
// left of the picture. It picks the simplest of three ways that fits: a plain stretch, a rotated
// copy, or two triangles.
void FrameRenderer::DrawQuad(SDL_Texture* tex, int sx, int sy, int sw, int sh, int texW, int texH, const Vec2 q[4],
                             Color c, bool snap) {
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
    const SDL_Rect src{sx, sy, sw, sh};
    const Vec2 e1 = q[1] - q[0], e2 = q[3] - q[0];
    const float l1 = std::hypot(e1.x, e1.y), l2 = std::hypot(e2.x, e2.y);
    // A quad with no width or height shows nothing, and its direction could not be worked out
    // below.
    if (l1 < 1e-3f || l2 < 1e-3f) return;
    // Scales with the quad: a longest side of 500 pixels may lean by up to half a pixel and still
    // count as upright.
    const float tol = 1e-3f * std::max(l1, l2);
    if (std::fabs(e1.y) < tol && std::fabs(e2.x) < tol) {
        // Upright: a plain (possibly mirrored) stretch, which every renderer
        // filters well, the software one included.
        SDL_FRect dst{std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), std::fabs(e1.x), std::fabs(e2.y)};
        if (snap) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        // A top edge that runs leftwards means the picture is mirrored, and a left edge that runs
        // upwards means it is upside down.
        int flip = (e1.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (e2.y < 0 ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0)
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // The dot product over both lengths is the cosine of the corner, so this accepts corners
    // within about 0.06 degrees of square.
    if (std::fabs(e1.x * e2.x + e1.y * e2.y) < 1e-3f * l1 * l2) {
        // Rotated without shear: a rotated copy keeps smooth filtering in the
        // software renderer, whose triangles sample nearest.
        Vec2 centre = (q[0] + q[2]) * 0.5f;
        SDL_FRect dst{centre.x - l1 / 2, centre.y - l2 / 2, l1, l2};
        bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
        // The sign of the cross product above tells a mirrored quad. Its top edge points
        // backwards, so the angle comes from the side edge: pointing straight down that is 90
        // degrees, less 90 leaves 0.
        double angle = mirrored ? std::atan2(e2.y, e2.x) * kDeg - 90.0 : std::atan2(e1.y, e1.x) * kDeg;
        if (software_ && DrawTurned(tex, src, centre, l1, l2, angle, mirrored, c)) return;
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // Sheared (a rotated child of a non-uniformly scaled parent): triangles.
    const float u0 = float(sx) / texW, v0 = float(sy) / texH, u1 = float(sx + sw) / texW, v1 = float(sy + sh) / texH;
    // On this path the vertices carry the tint, so the texture's own is set back to neutral.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    const SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    SDL_Vertex v[4] = {{{q[0].x, q[0].y}, col, {u0, v0}},
                       {{q[1].x, q[1].y}, col, {u1, v0}},
                       {{q[2].x, q[2].y}, col, {u1, v1}},
                       {{q[3].x, q[3].y}, col, {u0, v1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

// Fills a quad with one blended colour: a plain rectangle if it is upright, otherwise two
// untextured triangles, whose texture coordinates are unused.
void FrameRenderer::DrawSolid(const Vec2 q[4], Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    const Vec2 e1 = q[1] - q[0], e2 = q[3] - q[0];
    if (std::fabs(e1.y) < 1e-3f && std::fabs(e2.x) < 1e-3f) {
        SDL_FRect r{std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), std::fabs(e1.x), std::fabs(e2.y)};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    SDL_Vertex v[4] = {{{q[0].x, q[0].y}, col, {0, 0}},
                       {{q[1].x, q[1].y}, col, {0, 0}},
                       {{q[2].x, q[2].y}, col, {0, 0}},
                       {{q[3].x, q[3].y}, col, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

// May return null when the label names no font and the pack lacks the default; DrawLabel checks
// for that.
const Font* FrameRenderer::FontFor(const Text& t) { return t.font ? t.font : content_.FindFont(kDefaultFont); }

// Renders a label at its final pixel size, then converts the texture's size back to the label's
// own units to place it in its rectangle. textToPixels finally maps the corners to the output, so
// the letters are not stretched up from a smaller size.
void FrameRenderer::DrawLabel(const DrawItem& item) {
    const Text& t = *item.text;
    const Font* font = FontFor(t);
    auto warnOnce = [&](const std::string& why) {
        // Keyed by the Text's address, so a label that fails every frame is reported once,
        // whatever the reason.
        if (std::find(warned_.begin(), warned_.end(), &t) != warned_.end()) return;
        warned_.push_back(&t);
        Log::Warning("text on " + item.source->Path() + " is not drawn: " + why);
    };
    if (!font) {
        warnOnce(std::string("it names no font and the pack has no \"") + kDefaultFont + "\"");
        return;
    }
    const float k = item.textScale;
    TextStyle st;
    st.font = font;
    st.pixelSize = std::max(1, static_cast<int>(std::lround(t.fontSize * k)));
    st.color = item.color;
    // An outline that is wanted never rounds away: 0.2 at a scale of 1.5 is 0.3 pixels and becomes
    // 1.
    st.outlinePixels = t.outline > 0 ? std::max(1, static_cast<int>(std::lround(t.outline * k))) : 0;
    st.outlineColor = t.outlineColor;
    st.wrapPixels = item.textRect.w > 0 ? static_cast<int>(std::lround(item.textRect.w * k)) : 0;
    st.align = t.alignment;
    const std::string& words = t.drawnText();
    TextTexture tex;
    try {
        if (t.bestFit && st.wrapPixels > 0) {
            // One line in its rectangle: a smaller font rather than a wrap.
            int width = text_.Measure(words, st);
            if (width > st.wrapPixels) {
                // Shrinks in proportion first: text 400 wide in a space of 300 takes a 36-pixel
                // font to 27 and a 4-pixel outline to 3. Glyph widths do not scale exactly, so the
                // loop below then takes off single pixels until it fits or reaches 1.
                float f = static_cast<float>(st.wrapPixels) / static_cast<float>(width);
                st.pixelSize = std::max(1, static_cast<int>(std::floor(st.pixelSize * f)));
                st.outlinePixels =
                    st.outlinePixels > 0 ? std::max(1, static_cast<int>(std::lround(st.outlinePixels * f))) : 0;
                while (st.pixelSize > 1 && text_.Measure(words, st) > st.wrapPixels) --st.pixelSize;
            }
        }
        tex = text_.Get(words, st);
    } catch (const std::exception& e) {
        // A label that cannot be rendered is skipped, and the rest of the frame is still drawn.
        warnOnce(e.what());
        return;
    }
    if (!tex.texture) return;
    const Rect& r = item.textRect;
    const float bw = tex.w / k, bh = tex.h / k, o = st.outlinePixels / k;
    float bx = r.x + (r.w - bw) / 2;
    // For left and right alignment the outline hangs over the edge, so that the letters themselves
    // line up with the rectangle.
    if (t.alignment == TextAlign::Left)
        bx = r.x - o;
    else if (t.alignment == TextAlign::Right)
        bx = r.x + r.w - bw + o;
    const float by = r.y + (r.h - bh) / 2;
    const Affine& m = item.textToPixels;
    // The upper edge is by + bh because y points up in label units, while DrawQuad expects the top
    // left corner first.
    Vec2 q[4] = {m.Apply({bx, by + bh}), m.Apply({bx + bw, by + bh}), m.Apply({bx + bw, by}), m.Apply({bx, by})};
    // White leaves the colours set in the style as they are; only the item's alpha is applied
    // here.
    Color mod{1, 1, 1, item.color.a};
    DrawQuad(tex.texture, 0, 0, tex.w, tex.h, tex.w, tex.h, q, mod, true);
}

}  // namespace platform
