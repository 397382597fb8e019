/*
 * Draws a world in memory with SDL's software renderer and turns pictures into PNG files.
 * OffscreenFrame owns a surface, the renderer that targets it and the FrameRenderer that draws
 * through that renderer, so each depends on the one made before it. SavePng works on any surface:
 * it converts the pixels, encodes them into a string, then writes the string to a temporary file
 * that is renamed into place. ReadPixels copies a renderer's output into a new surface that the
 * caller must free.
 */
#include "platform/backend/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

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
    // A constructor that throws never gets its destructor run, so the renderer and surface are
    // freed here before the error goes on.
    try {
        frames_ = std::make_unique<FrameRenderer>(renderer_, content);
    } catch (...) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        throw;
    }
}

OffscreenFrame::~OffscreenFrame() {
    // Reverse order of creation: the FrameRenderer holds textures that belong to the renderer, and
    // the renderer draws into the surface.
    frames_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenFrame::Draw(const World& world) {
    frames_->Draw(world, mapping_);
    // SDL may queue draw commands, so the flush makes the pixels in the surface current before
    // surface() or PixelAt reads them.
    SDL_RenderFlush(renderer_);
}

uint32_t OffscreenFrame::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // Rows are pitch bytes apart, which may exceed width times four, so the row is found in bytes
    // before it is read as pixels.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    // Rotates the alpha from the top byte to the bottom: 0xFF102030 becomes 0x102030FF. Points
    // outside the picture gave 0 above.
    return (argb << 8) | (argb >> 24);
}

namespace {

// SDL_image writes through an SDL_RWops; this one appends to a string, so
// the picture is whole in memory before a byte reaches the disk.
size_t AppendWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 NoSeek(SDL_RWops*, Sint64, int) { return -1; }
Sint64 NoSize(SDL_RWops*) { return -1; }
int NoClose(SDL_RWops* rw) {
    // Frees only the SDL_RWops; the string it appended to belongs to EncodePng's caller.
    SDL_FreeRW(rw);
    return 0;
}

bool EncodePng(SDL_Surface* rgb, std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->size = NoSize;
    rw->seek = NoSeek;
    rw->read = nullptr;
    rw->write = AppendWrite;
    rw->close = NoClose;
    rw->hidden.unknown.data1 = &out;
    // The 1 has SDL_image close the stream when done, which runs NoClose, so nothing is freed
    // here.
    return IMG_SavePNG_RW(rgb, rw, 1) == 0;
}

// Every byte written, or why not; a short write (a full disk) is an error,
// and the half-written file is removed instead of being left behind.
std::string WriteWhole(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".part";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is copied first, because close and unlink may change errno.
            const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            ::unlink(tmp.c_str());
            return why;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so the file counts as complete only
    // after this succeeds.
    if (::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return why;
    }
    // The temporary file sits in the same folder, so the rename replaces an older picture in one
    // step; until then that picture is untouched.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return why;
    }
    return "";
}

}  // namespace

std::string SavePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return "cannot write " + path + ": no picture";
    std::error_code ec;
    // A rename would replace a device or pipe at this path with a plain file, so anything that
    // exists and isn't a regular file is refused.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        return "cannot write " + path + ": it is not a regular file";
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return "cannot write " + path + ": " + SDL_GetError();
    std::string png;
    const bool encoded = EncodePng(rgb, png);
    SDL_FreeSurface(rgb);
    if (!encoded) return "cannot write " + path + ": " + IMG_GetError();
    if (std::string why = WriteWhole(path, png); !why.empty()) return "cannot write " + path + ": " + why;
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
    return s;
}

}  // namespace platform
