// PNG encode/decode through cairo's PNG support.
#include "art.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace bake {
namespace {

struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// Same rounding cairo uses when it loads a PNG: round(a * c / 255).
inline uint32_t Premul(uint32_t a, uint32_t c) {
    uint32_t t = a * c + 0x80;
    return ((t >> 8) + t) >> 8;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct ReadCursor {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* cur = static_cast<ReadCursor*>(closure);
    if (cur->bytes->size() - cur->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cur->bytes->data() + cur->pos, length);
    cur->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0)
        throw std::invalid_argument("EncodePng: size " + std::to_string(w) + "x" + std::to_string(h) +
                                    " must be positive");
    if (rgba.size() != static_cast<size_t>(w) * h * 4)
        throw std::invalid_argument("EncodePng: " + std::to_string(rgba.size()) + " bytes of pixels for " +
                                    std::to_string(w) + "x" + std::to_string(h) + " RGBA (expected " +
                                    std::to_string(static_cast<size_t>(w) * h * 4) + ")");
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("EncodePng: cannot allocate a cairo surface");
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const uint8_t* in = rgba.data();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x, in += 4) {
            const uint32_t a = in[3];
            row[x] = (a << 24) | (Premul(a, in[0]) << 16) | (Premul(a, in[1]) << 8) | Premul(a, in[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    std::vector<uint8_t> png;
    if (cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &png) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("EncodePng: cairo failed to write the PNG");
    return png;
}

std::vector<uint8_t> DecodePng(const std::vector<uint8_t>& png, int& w, int& h) {
    ReadCursor cur{&png, 0};
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create_from_png_stream(ReadBytes, &cur));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("DecodePng: not a readable PNG (" +
                                 std::string(cairo_status_to_string(cairo_surface_status(surface.get()))) +
                                 ")");
    w = cairo_image_surface_get_width(surface.get());
    h = cairo_image_surface_get_height(surface.get());
    const cairo_format_t fmt = cairo_image_surface_get_format(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x, out += 4) {
            const uint32_t p = row[x];
            const uint32_t a = fmt == CAIRO_FORMAT_ARGB32 ? p >> 24 : 255;
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            auto un = [a](uint32_t c) {
                uint32_t v = (c * 255 + a / 2) / a;
                return static_cast<uint8_t>(v > 255 ? 255 : v);
            };
            out[0] = un((p >> 16) & 0xFF);
            out[1] = un((p >> 8) & 0xFF);
            out[2] = un(p & 0xFF);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return rgba;
}

}  // namespace bake
