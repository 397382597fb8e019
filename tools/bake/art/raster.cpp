// SVG -> straight RGBA through librsvg + cairo.
#include "art.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace bake {
namespace {

// Because this never returns, callers can go on after a failed check without an else branch.
[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    throw std::runtime_error(where + ": " + why);
}

// These deleters let unique_ptr release the C objects on each way out, including the exceptions
// thrown by Fail.
struct GObjectUnref {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDestroy {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Pixel count for a size in units. A hair of slack keeps 1080 * 0.3 from
// becoming 325 because of float noise.
int PixelsFor(float units, float scale) {
    // The float 0.3f is slightly above 0.3, so 1080 units give about 324.00001. Taking off 0.001
    // before rounding up yields 324, while a real fraction such as 10.5 still becomes 11.
    double px = static_cast<double>(units) * static_cast<double>(scale);
    return static_cast<int>(std::ceil(px - 1e-3));
}

}  // namespace

RasterImage RasterizeSvg(const std::string& path, float scale) {
    namespace fs = std::filesystem;
    // With an error code argument these checks return false instead of throwing, so a filesystem
    // error is also reported through Fail with the path.
    std::error_code ec;
    if (!fs::exists(path, ec)) Fail(path, "file not found");
    if (!fs::is_regular_file(path, ec)) Fail(path, "not a regular file");
    // Written as a negated comparison so that NaN is rejected too.
    if (!(scale > 0) || !std::isfinite(scale)) Fail(path, "scale must be a positive number");

    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open file");
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    if (text.empty()) Fail(path, "empty file");

    // Size and pivot come from this parser, not from librsvg, so a file that breaks the header
    // rules fails before any rendering.
    const SvgHeader header = ParseSvgHeader(text, path);

    RasterImage img;
    img.name = fs::path(path).stem().string();
    img.unitsW = header.unitsW;
    img.unitsH = header.unitsH;
    img.pivotX = header.pivotX;
    img.pivotY = header.pivotY;
    // The slack in PixelsFor can bring a tiny size down to 0: 0.5 units at scale 0.001 does. An
    // image keeps at least one pixel per side.
    img.width = std::max(1, PixelsFor(header.unitsW, scale));
    img.height = std::max(1, PixelsFor(header.unitsH, scale));
    constexpr int kMaxSide = 16384;
    if (img.width > kMaxSide || img.height > kMaxSide)
        Fail(path,
             "rendered size " + std::to_string(img.width) + "x" + std::to_string(img.height) + " px is too large");

    GError* err = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err));
    if (!handle) {
        // The message is copied before the GError that owns it is freed.
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        Fail(path, "not a valid SVG (" + why + ")");
    }

    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height));
    // Cairo reports a failed creation through an error surface, not a null pointer, so the status
    // is what must be tested.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) Fail(path, "cannot allocate a cairo surface");
    std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));

    // The viewport keeps the unrounded size. At scale 0.5, 101 units draw 50.5 px wide into a 51
    // px image, so the art is not stretched to fill the last pixel.
    RsvgRectangle viewport{0.0, 0.0, static_cast<double>(header.unitsW) * scale,
                           static_cast<double>(header.unitsH) * scale};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &err)) {
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        Fail(path, "render failed (" + why + ")");
    }
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface.get());

    // cairo keeps native-endian premultiplied 0xAARRGGBB words.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    CairoToStraightRgba(data, stride, img.width, img.height, true, img.rgba.data());
    return img;
}

namespace {
// libxml's messages span lines (the faulty bytes, a caret); an error is one.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

// Only checks that librsvg can parse the text; nothing is rendered. The size, viewBox and pivot
// rules of ParseSvgHeader are not applied here.
void ValidateSvg(const std::string& text, const std::string& where) {
    GError* err = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err));
    if (!handle) {
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        Fail(where, "not a valid SVG (" + OneLine(why) + ")");
    }
}

}  // namespace bake

// Fontconfig, pango, glib and libxml2 (reached through librsvg) keep
// process-lifetime caches that the leak checker reports; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name, hence the C linkage. Each line is one pattern
    // to match against the frames of a leak's stack.
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:librsvg\nleak:libcairo\nleak:"
           "libxml2\n";
}
