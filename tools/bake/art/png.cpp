// PNG encode (libpng) and decode (cairo's PNG support).
#include "art.h"

#include <cairo.h>
#include <png.h>

#include <csetjmp>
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

void PngAppend(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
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
    // The pixels as cairo would store and give them back (premultiplied, then
    // straight again): what the rasteriser drew, with no colour under a
    // fully clear pixel (the filtering at sprite edges blends towards it).
    std::vector<uint8_t> pixels(rgba.size());
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint32_t a = rgba[i + 3];
        pixels[i + 3] = static_cast<uint8_t>(a);
        for (int k = 0; k < 3; ++k) {
            if (a == 0) {
                pixels[i + k] = 0;
                continue;
            }
            const uint32_t v = (Premul(a, rgba[i + k]) * 255 + a / 2) / a;
            pixels[i + k] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
    // Written by libpng with no row filter: art of flat colours compresses as
    // well without one, and the game decodes such pages in half the time
    // (decoding the pages is most of its start-up).
    std::vector<uint8_t> out;
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * w * 4;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw std::runtime_error("EncodePng: libpng cannot start");
    png_infop info = png_create_info_struct(png);
    // libpng's errors come back here (everything with a destructor is made above).
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("EncodePng: libpng failed to write the PNG");
    }
    png_set_write_fn(png, &out, PngAppend, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void CairoToStraightRgba(const unsigned char* data, int stride, int w, int h, bool hasAlpha, uint8_t* out) {
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x, out += 4) {
            const uint32_t p = row[x];
            const uint32_t a = hasAlpha ? p >> 24 : 255;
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
}

std::vector<uint8_t> DecodePng(const std::vector<uint8_t>& png, int& w, int& h) {
    ReadCursor cur{&png, 0};
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create_from_png_stream(ReadBytes, &cur));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("DecodePng: not a readable PNG (" +
                                 std::string(cairo_status_to_string(cairo_surface_status(surface.get()))) + ")");
    w = cairo_image_surface_get_width(surface.get());
    h = cairo_image_surface_get_height(surface.get());
    const cairo_format_t fmt = cairo_image_surface_get_format(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    CairoToStraightRgba(data, stride, w, h, fmt == CAIRO_FORMAT_ARGB32, rgba.data());
    return rgba;
}

}  // namespace bake
