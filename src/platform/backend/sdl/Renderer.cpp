#include "platform/backend/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "platform/content/Content.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

constexpr float kDeg = 180.f / 3.14159265358979f;

// What SDL_image gives for the pack's RGBA pages, and a format every
// renderer takes as it is.
constexpr Uint32 kPageFormat = SDL_PIXELFORMAT_ABGR8888;

// The font the game's labels use when content names none.
constexpr const char* kDefaultFont = "quicksand_bold";

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

}  // namespace

PageLoad::PageLoad(const Content& content) : pages_(content.pages()) {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        throw std::runtime_error(std::string("SDL_image cannot decode PNG: ") + IMG_GetError());
    surfaces_.assign(pages_.size(), nullptr);
    errors_.resize(pages_.size());
    // The pages are independent, and decoding them is most of the start-up.
    for (size_t i = 0; i < pages_.size(); ++i) {
        auto decode = [this, i] {
            SDL_RWops* rw = SDL_RWFromConstMem(pages_[i].png.data(), static_cast<int>(pages_[i].png.size()));
            SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
            if (s && s->format->format != kPageFormat) {  // a page without alpha, or a palette
                SDL_Surface* c = SDL_ConvertSurfaceFormat(s, kPageFormat, 0);
                SDL_FreeSurface(s);
                s = c;
            }
            surfaces_[i] = s;
            if (!s) errors_[i] = IMG_GetError();
            if (kHasThreads) SDL_TLSCleanup();  // SDL keeps per-thread state (the error text) it frees only for its own threads
        };
        if (kHasThreads) workers_.emplace_back(decode);
        else decode();  // a page in the browser has one thread
    }
}

PageLoad::~PageLoad() {
    Wait();
    for (SDL_Surface* s : surfaces_)
        if (s) SDL_FreeSurface(s);
}

void PageLoad::Wait() {
    for (auto& t : workers_) t.join();
    workers_.clear();
}

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, const Content& content, PageLoad* started)
    : renderer_(renderer), content_(content), text_(renderer) {
    if (!renderer_) throw std::runtime_error("no SDL renderer to draw with");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    std::unique_ptr<PageLoad> own;
    if (!started) own = std::make_unique<PageLoad>(content);
    PageLoad& load = started ? *started : *own;
    // Making a texture is mostly the first touch of its memory; done while
    // the pages are still being decoded, it costs nothing.
    for (const TexturePage& p : content.pages()) {
        SDL_Texture* t = p.width > 0 && p.height > 0
                             ? SDL_CreateTexture(renderer_, kPageFormat, SDL_TEXTUREACCESS_STATIC, p.width, p.height)
                             : nullptr;
        pages_.push_back(t);
        pageSizes_.emplace_back(p.width, p.height);
    }
    load.Wait();
    std::string failure;
    for (size_t i = 0; i < load.surfaces_.size() && failure.empty(); ++i) {
        SDL_Surface* surface = load.surfaces_[i];
        if (!surface) {
            failure = "texture page " + std::to_string(i) + " of the pack (" + std::to_string(load.pages_[i].png.size()) +
                      " bytes) is not a PNG SDL_image can read: " + load.errors_[i];
            break;
        }
        SDL_Texture*& t = pages_[i];
        if (t && (surface->w != pageSizes_[i].first || surface->h != pageSizes_[i].second)) {
            SDL_DestroyTexture(t);  // the pack's note of the size was wrong; the picture wins
            t = nullptr;
        }
        if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (!t) t = SDL_CreateTextureFromSurface(renderer_, surface);
        if (!t) {
            failure = "texture page " + std::to_string(i) + " (" + std::to_string(surface->w) + "x" +
                      std::to_string(surface->h) + ") cannot be uploaded: " + SDL_GetError();
            break;
        }
        pageSizes_[i] = {surface->w, surface->h};
        // The picture now lives in the texture: give its memory back before
        // the next page is copied, so the pages are never held twice over.
        SDL_FreeSurface(surface);
        load.surfaces_[i] = nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // The software renderer samples nearest unless told otherwise.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    if (!failure.empty()) {
        for (SDL_Texture* t : pages_)
            if (t) SDL_DestroyTexture(t);
        throw std::runtime_error(failure);
    }
}

FrameRenderer::~FrameRenderer() {
    for (auto& [k, t] : turned_) SDL_DestroyTexture(t.tex);
    for (SDL_Texture* t : pages_)
        if (t) SDL_DestroyTexture(t);
}

bool FrameRenderer::TurnKey::operator<(const TurnKey& o) const {
    return std::tie(tex, sx, sy, sw, sh, w, h, angleStep, mirrored) <
           std::tie(o.tex, o.sx, o.sy, o.sw, o.sh, o.w, o.h, o.angleStep, o.mirrored);
}

bool FrameRenderer::DrawTurned(SDL_Texture* tex, const SDL_Rect& src, Vec2 centre, float w, float h, double angle,
                               bool mirrored, Color c) {
    // Steps small enough that the sprite's corners move under a pixel.
    const double step = std::clamp(114.6 / std::max(1.0, std::hypot(double(w), double(h))), 0.1, 6.0);
    const double norm = angle - 360.0 * std::floor(angle / 360.0);
    const int index = static_cast<int>(std::lround(norm / step));
    TurnKey key{tex, src.x, src.y, src.w, src.h, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)),
                index, mirrored};
    if (key.w <= 0 || key.h <= 0) return true;
    auto it = turned_.find(key);
    if (it == turned_.end()) {
        const double a = index * step, r = a * 3.14159265358979 / 180.0;
        const int bw = static_cast<int>(std::ceil(std::fabs(key.w * std::cos(r)) + std::fabs(key.h * std::sin(r)))) + 2;
        const int bh = static_cast<int>(std::ceil(std::fabs(key.w * std::sin(r)) + std::fabs(key.h * std::cos(r)))) + 2;
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
        if (!t) return false;
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        SDL_Rect viewport;
        SDL_RenderGetViewport(renderer_, &viewport);
        SDL_SetRenderTarget(renderer_, t);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Copied as they are (no blending into the empty picture), tinted later.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_FRect dst{(bw - key.w) / 2.f, (bh - key.h) / 2.f, float(key.w), float(key.h)};
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, a, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, target);
        SDL_RenderSetViewport(renderer_, &viewport);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        it = turned_.emplace(key, Turned{t, bw, bh, 0}).first;
    }
    it->second.lastUsed = frame_;
    Turned& tt = it->second;
    SDL_SetTextureColorMod(tt.tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tt.tex, Byte(c.a));
    SDL_FRect dst{std::round(centre.x - tt.w / 2.f), std::round(centre.y - tt.h / 2.f), float(tt.w), float(tt.h)};
    SDL_RenderCopyF(renderer_, tt.tex, nullptr, &dst);
    return true;
}

void FrameRenderer::EvictTurned() {
    ++frame_;
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (frame_ - it->second.lastUsed > kTurnedKeepFrames || turned_.size() > kTurnedMax) {
            SDL_DestroyTexture(it->second.tex);
            it = turned_.erase(it);
        } else {
            ++it;
        }
    }
}

void FrameRenderer::Draw(const World& w, const WindowMapping& m) { Draw(BuildDrawList(w, m)); }

void FrameRenderer::Draw(const DrawList& list) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(list.background.r), Byte(list.background.g), Byte(list.background.b), 255);
    SDL_RenderClear(renderer_);
    drawn_ = 0;
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawItem::Kind::Sprite: {
                const Sprite& s = *item.sprite;
                if (s.page < 0 || static_cast<size_t>(s.page) >= pages_.size() || !pages_[s.page]) continue;
                auto [tw, th] = pageSizes_[s.page];
                DrawQuad(pages_[s.page], s.x, s.y, s.w, s.h, tw, th, item.quad, item.color, false);
                break;
            }
            case DrawItem::Kind::Solid: DrawSolid(item.quad, item.color); break;
            case DrawItem::Kind::Text: DrawLabel(item); break;
        }
        ++drawn_;
    }
    text_.EndFrame();
    EvictTurned();
}

void FrameRenderer::DrawQuad(SDL_Texture* tex, int sx, int sy, int sw, int sh, int texW, int texH, const Vec2 q[4],
                             Color c, bool snap) {
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
    const SDL_Rect src{sx, sy, sw, sh};
    const Vec2 e1 = q[1] - q[0], e2 = q[3] - q[0];
    const float l1 = std::hypot(e1.x, e1.y), l2 = std::hypot(e2.x, e2.y);
    if (l1 < 1e-3f || l2 < 1e-3f) return;
    const float tol = 1e-3f * std::max(l1, l2);
    if (std::fabs(e1.y) < tol && std::fabs(e2.x) < tol) {
        // Upright: a plain (possibly mirrored) stretch, which every renderer
        // filters well, the software one included.
        SDL_FRect dst{std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), std::fabs(e1.x), std::fabs(e2.y)};
        if (snap) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        int flip = (e1.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (e2.y < 0 ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) SDL_RenderCopyF(renderer_, tex, &src, &dst);
        else SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    if (std::fabs(e1.x * e2.x + e1.y * e2.y) < 1e-3f * l1 * l2) {
        // Rotated without shear: a rotated copy keeps smooth filtering in the
        // software renderer, whose triangles sample nearest.
        Vec2 centre = (q[0] + q[2]) * 0.5f;
        SDL_FRect dst{centre.x - l1 / 2, centre.y - l2 / 2, l1, l2};
        bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
        double angle = mirrored ? std::atan2(e2.y, e2.x) * kDeg - 90.0 : std::atan2(e1.y, e1.x) * kDeg;
        if (software_ && DrawTurned(tex, src, centre, l1, l2, angle, mirrored, c)) return;
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // Sheared (a rotated child of a non-uniformly scaled parent): triangles.
    const float u0 = float(sx) / texW, v0 = float(sy) / texH, u1 = float(sx + sw) / texW, v1 = float(sy + sh) / texH;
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

const Font* FrameRenderer::FontFor(const Text& t) { return t.font ? t.font : content_.FindFont(kDefaultFont); }

void FrameRenderer::DrawLabel(const DrawItem& item) {
    const Text& t = *item.text;
    const Font* font = FontFor(t);
    auto warnOnce = [&](const std::string& why) {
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
    st.outlinePixels = t.outline > 0 ? std::max(1, static_cast<int>(std::lround(t.outline * k))) : 0;
    st.outlineColor = t.outlineColor;
    st.wrapPixels = item.textRect.w > 0 ? static_cast<int>(std::lround(item.textRect.w * k)) : 0;
    st.align = t.alignment;
    TextTexture tex;
    try {
        tex = text_.Get(t.text, st);
    } catch (const std::exception& e) {
        warnOnce(e.what());
        return;
    }
    if (!tex.texture) return;
    const Rect& r = item.textRect;
    const float bw = tex.w / k, bh = tex.h / k, o = st.outlinePixels / k;
    float bx = r.x + (r.w - bw) / 2;
    if (t.alignment == TextAlign::Left) bx = r.x - o;
    else if (t.alignment == TextAlign::Right) bx = r.x + r.w - bw + o;
    const float by = r.y + (r.h - bh) / 2;
    const Affine& m = item.textToPixels;
    Vec2 q[4] = {m.Apply({bx, by + bh}), m.Apply({bx + bw, by + bh}), m.Apply({bx + bw, by}), m.Apply({bx, by})};
    Color mod{1, 1, 1, item.color.a};
    DrawQuad(tex.texture, 0, 0, tex.w, tex.h, tex.w, tex.h, q, mod, true);
}

}  // namespace platform
