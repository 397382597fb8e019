// Sprite rasteriser and atlas packer used by the asset bake.
//
// Every sprite is one SVG file whose root <svg> has width/height equal to its
// viewBox size; that size is the sprite's size in canvas units. An optional
// root attribute data-pivot="px py" (0..1, origin top-left) gives the pivot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

struct RasterImage {
    std::string name;              // file stem
    int width = 0, height = 0;     // pixels
    std::vector<uint8_t> rgba;     // straight (un-premultiplied) RGBA8, row-major, no row padding
    float unitsW = 0, unitsH = 0;  // size in canvas units (viewBox)
    float pivotX = 0.5f, pivotY = 0.5f;
};

// What the root <svg> element says about a sprite. Exposed so tools can check
// art without rendering it.
struct SvgHeader {
    float unitsW = 0, unitsH = 0;
    float viewBoxX = 0, viewBoxY = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
};

// Reads and validates the root element of an SVG document held in `text`.
// `where` names the source in error messages. Throws std::runtime_error("where: reason").
SvgHeader ParseSvgHeader(const std::string& text, const std::string& where);

// Renders the SVG at `path` so that one canvas unit becomes `scale` pixels.
// Pixel size is ceil(units * scale). Throws std::runtime_error("path: reason").
RasterImage RasterizeSvg(const std::string& path, float scale);
// Parses the whole document (not only its root tag, as ParseSvgHeader does)
// without drawing it: what the bake's rasteriser would refuse, found by the
// check. Throws std::runtime_error("where: reason").
void ValidateSvg(const std::string& text, const std::string& where);

struct AtlasRect {
    std::string name;
    int page = 0, x = 0, y = 0, w = 0, h = 0;  // pixel rect of the image itself (padding excluded)
    float unitsW = 0, unitsH = 0, pivotX = 0.5f, pivotY = 0.5f;
};

struct Atlas {
    int pageSize = 0;                            // side of the regular pages when square (else their width)
    int pageW = 0, pageH = 0;                    // size of the regular pages
    std::vector<std::vector<uint8_t>> pagesPng;  // one PNG per page; an oversized image gets a page sized to it
    std::vector<AtlasRect> rects;                // sorted by name
};

// Packs the images onto as few pages as possible. Each image keeps `padding`
// pixels free on every side, filled with its own edge pixels so linear
// filtering never picks up a neighbour. Regular pages are square and as small
// as the content allows (up to maxPageSize); an image that does not fit a page
// gets a page of its own. The result depends only on the input, never on its
// order. Throws std::invalid_argument on bad sizes or duplicate names.
// With PageShape::FewestPixels the regular pages take whatever shape (within
// maxPageSize a side) holds the images on as few pages in the fewest pixels.
enum class PageShape { Square, FewestPixels };
Atlas PackAtlas(std::vector<RasterImage> images, int maxPageSize = 2048, int padding = 2,
                PageShape shape = PageShape::Square);

// Encodes straight RGBA8 as PNG through cairo. cairo stores premultiplied
// pixels, so fully transparent pixels come out as 0,0,0,0 and colours of very
// faint pixels are kept only as precisely as premultiplication allows; any
// pixel produced by RasterizeSvg survives exactly.
std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba);

// Decodes a PNG (as written by EncodePng) back to straight RGBA8.
// Throws std::runtime_error if the bytes are not a PNG.
std::vector<uint8_t> DecodePng(const std::vector<uint8_t>& png, int& w, int& h);

// cairo's native-endian premultiplied 0xAARRGGBB pixels (`stride` bytes a
// row; without alpha when `hasAlpha` is false) as straight RGBA8 into `out`
// (w * h * 4 bytes). Fully transparent pixels come out as zero.
void CairoToStraightRgba(const unsigned char* data, int stride, int w, int h, bool hasAlpha, uint8_t* out);

}  // namespace bake
