/*
 * Renders text labels with SDL_ttf and keeps the textures for reuse, keyed by text and style. Get
 * returns a cached texture or has RenderSurface draw the label, using a font that FontAt opens
 * once per font and pixel size. EndFrame advances the frame counter that Get stamps on entries,
 * and frees those left unused too long. Fonts stay open until the cache is destroyed, which must
 * happen while the renderer still exists.
 */
#include "platform/backend/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "platform/content/Assets.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128. Values outside the range
// are clamped, so the cast can't overflow.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

uint32_t Rgb(Color c) { return (uint32_t(Byte(c.r)) << 16) | (uint32_t(Byte(c.g)) << 8) | Byte(c.b); }

// Alpha is dropped and text is rendered opaque. Rgb leaves it out of the key too, so labels that
// differ only in the alpha of their colour share one texture.
SDL_Color SdlRgb(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), 255}; }

int WrapAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_CENTER;
    }
}

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf init failed: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextCache::FontAt(const Font* font, int pixelSize) {
    auto key = std::make_pair(font, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (font->data.empty()) throw std::runtime_error("font \"" + font->name + "\" has no bytes in the pack");
    // SDL reads these bytes in place and the font goes on using them, so font->data must stay
    // unchanged for as long as the font is open. The 1 below hands the stream to SDL_ttf to close.
    SDL_RWops* rw = SDL_RWFromConstMem(font->data.data(), static_cast<int>(font->data.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f)
        throw std::runtime_error("font \"" + font->name + "\" is not a usable TrueType font at " +
                                 std::to_string(pixelSize) + " px: " + TTF_GetError());
    fonts_[key] = f;
    return f;
}

SDL_Surface* TextCache::RenderSurface(const std::string& text, const TextStyle& st) {
    if (!st.font) throw std::runtime_error("a text label without a font");
    // Null here means nothing to draw, not a failure; failures throw.
    if (Blank(text)) return nullptr;
    TTF_Font* f = FontAt(st.font, std::max(1, st.pixelSize));
    TTF_SetFontWrappedAlign(f, WrapAlign(st.align));
    // A wrap width of 0 breaks lines only at newlines.
    const int wrap = std::max(0, st.wrapPixels);
    SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SdlRgb(st.color), static_cast<Uint32>(wrap));
    if (!fill)
        throw std::runtime_error("cannot render \"" + text + "\" in font \"" + st.font->name + "\": " + TTF_GetError());
    if (st.outlinePixels <= 0) return fill;
    const int o = st.outlinePixels;
    TTF_SetFontOutline(f, o);
    // The wrap width grows with the glyphs: at 200 pixels with an outline of 2 it is 204. Zero
    // stays zero, or unwrapped text would start to wrap.
    SDL_Surface* out = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SdlRgb(st.outlineColor),
                                                      static_cast<Uint32>(wrap > 0 ? wrap + 2 * o : 0));
    // The font is shared by every label of this size, so the outline is reset before any exit;
    // otherwise later plain text would come out outlined.
    TTF_SetFontOutline(f, 0);
    if (!out) {
        SDL_FreeSurface(fill);
        throw std::runtime_error("cannot render the outline of \"" + text + "\": " + TTF_GetError());
    }
    // The outlined glyphs are `o` pixels bigger on every side; the plain ones sit inside.
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{o, o, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, out, &at);
    SDL_FreeSurface(fill);
    return out;
}

TextTexture TextCache::Get(const std::string& text, const TextStyle& st) {
    // The outline colour counts only when there is an outline, so plain labels that differ just in
    // that unused colour share an entry.
    Key key{st.font,
            st.pixelSize,
            st.outlinePixels,
            Rgb(st.color),
            st.outlinePixels > 0 ? Rgb(st.outlineColor) : 0u,
            st.wrapPixels,
            static_cast<int>(st.align),
            text};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex;
    }
    Entry e;
    e.lastUsed = frame_;
    if (SDL_Surface* s = RenderSurface(text, st)) {
        e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
        e.tex.w = s->w;
        e.tex.h = s->h;
        SDL_FreeSurface(s);
        if (!e.tex.texture)
            throw std::runtime_error(std::string("cannot make a texture for a text label: ") + SDL_GetError());
        SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.tex.texture, SDL_ScaleModeLinear);
        ++renders_;
    }
    // Blank text is stored as well, with a null texture, so callers must expect one. A label that
    // throws is not stored and is tried again at the next call.
    entries_[key] = e;
    return e.tex;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 10 survives while frame_ is at most 10 + kKeepFrames.
        // Textures handed out by Get are therefore only borrowed, and a label must be asked for
        // again to stay alive.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Measures the text as a single line, ignoring wrapPixels, and adds the outline on both sides: 80
// pixels with an outline of 2 gives 84. No font or empty text gives 0, but a font that cannot be
// opened still throws from FontAt.
int TextCache::Measure(const std::string& text, const TextStyle& style) {
    if (!style.font) return 0;
    TTF_Font* f = FontAt(style.font, std::max(1, style.pixelSize));
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w + 2 * style.outlinePixels;
}

}  // namespace platform
