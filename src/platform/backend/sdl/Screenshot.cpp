/*
 * Renders a world into a memory surface with SDL's software renderer and writes surfaces out as
 * PNG files. The renderer draws into the surface and the FrameRenderer draws through the renderer,
 * so they are made in that order and released in reverse. The free functions work on any surface
 * or renderer and report SDL failures by return value.
 */
#include "platform/backend/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <stdexcept>

namespace platform {

OffscreenFrame::OffscreenFrame(const Content& content, int w, int h)
    : content_(content), mapping_(WindowMapping::ForPixels(w, h)) {
    // ARGB is the software renderer's native order: blending into any other
    // takes its slow, general path (several times slower).
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error("cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                                 " offscreen surface: " + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    try {
        frames_ = std::make_unique<FrameRenderer>(renderer_, content);
    } catch (...) {
        // The destructor does not run when the constructor throws, so both are released by hand
        // before the exception goes on.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        throw;
    }
}

OffscreenFrame::~OffscreenFrame() {
    // The frame renderer's textures belong to the SDL renderer, so it has to go while that still
    // exists.
    frames_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenFrame::Draw(const World& world) {
    frames_->Draw(world, mapping_);
    // SDL may queue draw commands; flushing them puts the frame in the surface before its pixels
    // are read.
    SDL_RenderFlush(renderer_);
}

uint32_t OffscreenFrame::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    // Moves alpha from the top byte to the bottom one: 0xFF102030 becomes 0x102030FF.
    return (argb << 8) | (argb >> 24);
}

std::string SavePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return "cannot write " + path + ": no picture";
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) return "cannot write " + path + ": cannot create its folder: " + ec.message();
    // RGB24 has no alpha channel, which is what makes the PNG opaque.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return "cannot write " + path + ": " + SDL_GetError();
    int rc = IMG_SavePNG(rgb, path.c_str());
    SDL_FreeSurface(rgb);
    if (rc != 0) return "cannot write " + path + ": " + IMG_GetError();
    return "";
}

SDL_Surface* ReadPixels(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // The caller owns the surface and frees it.
    return s;
}

}  // namespace platform
