// Rasterising single SVG sprites: sizes, exact pixels, alpha, pivots, errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "art/art.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(PRED_SOURCE_DIR) + "/tests/art/fixtures/" + name; }

// One pixel widened to int, so that differences can be negative and values print as numbers, not
// characters.
struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};
// GoogleTest uses this to show both pixels when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}
// Rows are stored one after another without gaps, four bytes to a pixel. The position is not
// checked, so tests assert the image size before reading near the edges.
Px At(const bake::RasterImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

constexpr Px kRed{255, 0, 0, 255};
// Colour must be zero as well as alpha, so a transparent pixel with leftover colour does not
// match.
constexpr Px kClear{0, 0, 0, 0};

TEST(RasterizeSvg, RedSquareLandsOnExactPixelsAtEachScale) {
    // The block covers units [0,10)x[0,8) of a 20x16 sprite.
    for (float scale : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        auto img = bake::RasterizeSvg(Fixture("red_square.svg"), scale);
        EXPECT_EQ(img.name, "red_square");
        ASSERT_EQ(img.width, static_cast<int>(20 * scale));
        ASSERT_EQ(img.height, static_cast<int>(16 * scale));
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4);
        EXPECT_FLOAT_EQ(img.unitsW, 20);
        EXPECT_FLOAT_EQ(img.unitsH, 16);
        // The first pixel outside the block on each axis. At scale 0.5 these are 5 and 4, so pixel
        // (4,3) must be fully red and (5,0) fully clear: edges on whole pixels may not blur.
        const int edgeX = static_cast<int>(10 * scale), edgeY = static_cast<int>(8 * scale);
        EXPECT_EQ(At(img, 0, 0), kRed);
        EXPECT_EQ(At(img, edgeX - 1, edgeY - 1), kRed);
        EXPECT_EQ(At(img, edgeX, 0), kClear);
        EXPECT_EQ(At(img, 0, edgeY), kClear);
        EXPECT_EQ(At(img, img.width - 1, img.height - 1), kClear);
    }
}

TEST(RasterizeSvg, PixelSizeRoundsUpAndIgnoresFloatNoise) {
    // 20 * 0.3 is 6.000000000000001 in floating point; that must stay 6 px.
    // 20 * 0.33 = 6.6 and 16 * 0.33 = 5.28 round up.
    struct Case {
        float scale;
        // At 0.05 the sprite measures 1 by 0.8 pixels and at 0.01 only 0.2 by 0.16; both round up
        // to 1x1, so a tiny scale never gives an empty image.
        int w, h;
    } cases[] = {{0.3f, 6, 5}, {0.33f, 7, 6}, {0.05f, 1, 1}, {0.01f, 1, 1}};
    for (const auto& c : cases) {
        auto img = bake::RasterizeSvg(Fixture("red_square.svg"), c.scale);
        EXPECT_EQ(img.width, c.w) << "scale " << c.scale;
        EXPECT_EQ(img.height, c.h) << "scale " << c.scale;
    }
}

TEST(RasterizeSvg, TranslucentFillComesOutStraightNotPremultiplied) {
    // #806040 at 50%: premultiplied storage would read about (64,48,32).
    auto img = bake::RasterizeSvg(Fixture("half_alpha.svg"), 1.0f);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Px p = At(img, x, y);
            // Half of 255 is 127.5, so either neighbour is accepted. The same slack of one on the
            // colours is far too small to let premultiplied values through: red would be about 64
            // and not 128.
            EXPECT_NEAR(p.a, 128, 1);
            EXPECT_NEAR(p.r, 0x80, 1);
            EXPECT_NEAR(p.g, 0x60, 1);
            EXPECT_NEAR(p.b, 0x40, 1);
        }
}

TEST(RasterizeSvg, OutputIsIdenticalAcrossRuns) {
    auto a = bake::RasterizeSvg(Fixture("half_alpha.svg"), 3.7f);
    auto b = bake::RasterizeSvg(Fixture("half_alpha.svg"), 3.7f);
    // Compares every byte with no tolerance; the same-bytes check on atlas pages relies on stable
    // pixels like these when art is baked again.
    EXPECT_EQ(a.rgba, b.rgba);
}

TEST(RasterizeSvg, ReadsPivotAndViewBoxOrigin) {
    auto sq = bake::RasterizeSvg(Fixture("red_square.svg"), 1.0f);
    // The two values differ, so swapped axes would be caught.
    EXPECT_FLOAT_EQ(sq.pivotX, 0.25f);
    EXPECT_FLOAT_EQ(sq.pivotY, 0.75f);

    // No data-pivot: centre. The viewBox starts at (100,200) and the blue half
    // must still land on the left half of the image.
    auto off = bake::RasterizeSvg(Fixture("offset_viewbox.svg"), 2.0f);
    EXPECT_FLOAT_EQ(off.pivotX, 0.5f);
    EXPECT_FLOAT_EQ(off.pivotY, 0.5f);
    // 20 pixels at scale 2 are 10 units, so the halves meet at pixel 10: column 9 is the last blue
    // one and column 10 the first clear one. If the origin were ignored, the drawing would fall
    // outside the image.
    ASSERT_EQ(off.width, 20);
    EXPECT_EQ(At(off, 0, 0), (Px{0, 0, 255, 255}));
    EXPECT_EQ(At(off, 9, 19), (Px{0, 0, 255, 255}));
    EXPECT_EQ(At(off, 10, 0), kClear);
}

TEST(RasterizeSvg, BadFilesFailNamingTheFileAndTheReason) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"does_not_exist.svg", "file not found"},
        {"empty.svg", "empty file"},
        {"plain_text.svg", "not an SVG file"},
        {"not_svg.svg", "root element is <html>"},
        {"no_viewbox.svg", "no viewBox"},
        {"no_width.svg", "no width"},
        {"size_mismatch.svg", "must equal the viewBox size"},
        {"width_in_mm.svg", "width \"10mm\" is not a number"},
        {"bad_viewbox.svg", "must be four numbers"},
        {"pivot_out_of_range.svg", "must lie within 0..1"},
        {"pivot_not_numbers.svg", "must be two numbers"},
        {"broken_body.svg", "not a valid SVG"},
    };
    for (const auto& c : cases) {
        const std::string path = Fixture(c.file);
        try {
            bake::RasterizeSvg(path, 1.0f);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const std::runtime_error& e) {
            const std::string msg = e.what();
            // The message must begin with the full path as it was passed in, followed by a colon
            // and a space; the reason may stand anywhere after that.
            EXPECT_EQ(msg.rfind(path + ": ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.reason), std::string::npos) << c.file << " gave: " << msg;
        }
    }
}

TEST(RasterizeSvg, RejectsNonsenseScale) {
    // Each value needs its own care in a range check: NaN makes every ordered comparison false, so
    // a test for "scale <= 0" lets it through, and infinity counts as positive.
    for (float s : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(bake::RasterizeSvg(Fixture("red_square.svg"), s), std::runtime_error) << s;
    EXPECT_THROW(bake::RasterizeSvg(Fixture(""), 1.0f), std::runtime_error);  // a directory
}

TEST(ParseSvgHeader, AcceptsTheUsualProlog) {
    // Puts the tolerated variations into one header: a byte order mark, an XML declaration, a
    // comment and a doctype before the root, both kinds of quotes, a px suffix, line breaks
    // between attributes, and stray spaces and commas in the viewBox.
    const std::string text =
        "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- made by hand -->\n<!DOCTYPE svg>\n"
        "<svg\n  width='32px' height=\"48\" viewBox=' 0, 0 ,32 48 ' data-pivot='0 1'>";
    auto h = bake::ParseSvgHeader(text, "inline");
    EXPECT_FLOAT_EQ(h.unitsW, 32);
    EXPECT_FLOAT_EQ(h.unitsH, 48);
    // 0 and 1 are the ends of the allowed pivot range and both are accepted.
    EXPECT_FLOAT_EQ(h.pivotX, 0);
    EXPECT_FLOAT_EQ(h.pivotY, 1);
}

TEST(ParseSvgHeader, RejectsMalformedRootAttributes) {
    // Some rows break two rules at once, which fixes the order of the checks: width -5 also
    // differs from the viewBox, yet the sign must be reported. The unclosed comment contains an
    // <svg that must not be taken for the root, and "svgx" shows that the whole element name is
    // compared, not its beginning.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"<svg width='-5' height='5' viewBox='0 0 5 5'>", "must be positive"},
        {"<svg width='5' height='5' viewBox='0 0 0 5' >", "positive size"},
        {"<svg width='5' height='5' viewBox='0 0 5 5' data-pivot='0.5'>", "two numbers"},
        {"<svg width='5' height='5' viewBox='0 0 5 5' data-pivot='0.5 0.5 0.5'>", "two numbers"},
        {"<svg width='5' height='5' viewBox='0 0 5 5' data-pivot='-0.1 0.5'>", "within 0..1"},
        {"<svg width=5 height='5' viewBox='0 0 5 5'>", "no quoted value"},
        {"<svg width='5' height='5' viewBox='0 0 5 5", "unterminated"},
        {"<!-- never closed <svg width='5'>", "unterminated comment"},
        {"<svgx width='5' height='5' viewBox='0 0 5 5'>", "root element is <svgx>"},
    };
    for (const auto& c : cases) {
        try {
            // Parses the text directly; the second argument only names the source and must come
            // back at the start of the error message.
            bake::ParseSvgHeader(c.text, "case.svg");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind("case.svg: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.reason), std::string::npos) << c.text << " gave: " << msg;
        }
    }
}

}  // namespace
