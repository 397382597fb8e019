#pragma once
// Frames rendered offscreen by SDL's software renderer into a memory surface:
// no display, no GPU, the same pixels on every machine. The driver's
// screenshots and the pixel tests use it; the window's F12 uses SavePng.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/sdl/Renderer.h"
#include "platform/render/WindowMapping.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {

class Content;
class World;

class OffscreenFrame {
public:
    // Throws std::runtime_error (naming the size or the page at fault).
    OffscreenFrame(const Content& content, int w, int h);
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    void Draw(const World& world);
    // ARGB8888 pixels of the last frame, rows top to bottom.
    SDL_Surface* surface() const { return surface_; }
    // Pixel at (x, y) as 0xRRGGBBAA.
    uint32_t PixelAt(int x, int y) const;
    FrameRenderer& frames() { return *frames_; }
    const WindowMapping& mapping() const { return mapping_; }
    const Content& content() const { return content_; }
    int width() const { return mapping_.pixelW; }
    int height() const { return mapping_.pixelH; }

private:
    const Content& content_;
    WindowMapping mapping_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameRenderer> frames_;
};

// Writes the surface as an opaque RGB PNG into an existing folder (whole or
// not at all: a failed write leaves no file). Returns "" or what went wrong,
// naming the file.
std::string SavePng(SDL_Surface* surface, const std::string& path);

// Reads a renderer's current target into a new RGBA8888 surface (null on
// failure, with SDL's error set).
SDL_Surface* ReadPixels(SDL_Renderer* renderer);

}  // namespace platform
