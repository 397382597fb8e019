// Atlas packing and PNG pages: placement, padding extrusion, determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

#include "art/art.h"

namespace {

// An opaque image whose every pixel says which image and where it came from,
// so a misplaced or flipped copy can't go unnoticed.
bake::RasterImage Tagged(const std::string& name, int w, int h, int tag) {
    bake::RasterImage im;
    im.name = name;
    im.width = w;
    im.height = h;
    // Units are twice the pixels, so a packer that copied the pixel size into the unit fields
    // would be noticed.
    im.unitsW = w * 2.0f;
    im.unitsH = h * 2.0f;
    // Varies from 0 to 0.9 with the last digit of the tag, so pivots swapped between images can
    // show up.
    im.pivotX = 0.1f * (tag % 10);
    im.pivotY = 0.5f;
    im.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &im.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The cast keeps the low eight bits. As 37 is odd, tags below 256 all get different
            // values here: tag 77 gives 2849, stored as 33. That is what tells one image from
            // another.
            p[0] = static_cast<uint8_t>(tag * 37);
            // One step right adds 7 here and 3 to the next channel; one step down adds 1 and 5.
            // The steps differ, so a shifted, mirrored or transposed copy does not match its
            // source.
            p[1] = static_cast<uint8_t>(x * 7 + y);
            p[2] = static_cast<uint8_t>(y * 5 + x * 3);
            p[3] = 255;
        }
    return im;
}

// A mixed bag of sizes, including one too big for a 256 page.
std::vector<bake::RasterImage> Bag() {
    // The fixed seed gives the same bag on each run. The engine's sequence is set by the standard,
    // and sizes are taken with a plain remainder because the library distributions may differ
    // between implementations.
    std::mt19937 rng(1234);
    std::vector<bake::RasterImage> v;
    for (int i = 0; i < 60; ++i) {
        // Both sides fall in 3..72, small enough for a 256 page with padding.
        int w = 3 + static_cast<int>(rng() % 70), h = 3 + static_cast<int>(rng() % 70);
        // Every ninth image, starting with the first, is a single row of pixels, the case where
        // top and bottom edge are the same row.
        if (i % 9 == 0) h = 1;
        // Starting at 100 keeps the numbers at three digits, so name order is also the order of
        // creation.
        v.push_back(Tagged("img_" + std::to_string(100 + i), w, h, i));
    }
    // 300 pixels wide, over the 256 limit the tests use, and named to sort after all the others.
    v.push_back(Tagged("zz_banner", 300, 40, 77));
    return v;
}

// A decoded page; at() gives the four bytes of one pixel and does no bounds check, so callers
// check the rectangle first.
struct Page {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Checks run on pages decoded from the PNG bytes, so they cover the encoding as well as the
// placement.
std::vector<Page> Decode(const bake::Atlas& a) {
    std::vector<Page> pages;
    for (const auto& png : a.pagesPng) {
        Page p;
        p.rgba = bake::DecodePng(png, p.w, p.h);
        pages.push_back(std::move(p));
    }
    return pages;
}

// The name must be in the list. The reference points into the caller's vector and lasts only as
// long as that does.
const bake::RasterImage& Find(const std::vector<bake::RasterImage>& v, const std::string& n) {
    return *std::find_if(v.begin(), v.end(), [&](const auto& im) { return im.name == n; });
}

// Every image whole on its page, in name order, its padded cell clear of every other.
void ExpectWholeAndApart(const std::vector<bake::RasterImage>& images, const bake::Atlas& atlas,
                         const std::vector<Page>& pages, int pad) {
    for (size_t i = 0; i < atlas.rects.size(); ++i) {
        const auto& r = atlas.rects[i];
        SCOPED_TRACE(r.name);
        if (i > 0) {
            // Strictly less, so this proves the order and also that no name occurs twice. Together
            // with an equal count of rectangles and images, it shows that each image was placed
            // exactly once.
            EXPECT_LT(atlas.rects[i - 1].name, r.name);
        }
        const auto& src = Find(images, r.name);
        EXPECT_EQ(r.w, src.width);
        EXPECT_EQ(r.h, src.height);
        EXPECT_FLOAT_EQ(r.unitsW, src.unitsW);
        EXPECT_FLOAT_EQ(r.pivotX, src.pivotX);
        // These are assertions and not expectations because the page number and the rectangle are
        // used as indices just below.
        ASSERT_GE(r.page, 0);
        ASSERT_LT(r.page, static_cast<int>(pages.size()));
        const Page& pg = pages[r.page];
        // x and y are the corner of the image itself; its cell begins pad pixels earlier and ends
        // pad pixels after it. With pad 2 on a 256 page, an image 72 wide may have x from 2 to
        // 182.
        ASSERT_GE(r.x - pad, 0);
        ASSERT_GE(r.y - pad, 0);
        ASSERT_LE(r.x + r.w + pad, pg.w);
        ASSERT_LE(r.y + r.h + pad, pg.h);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                ASSERT_TRUE(std::equal(pg.at(r.x + x, r.y + y), pg.at(r.x + x, r.y + y) + 4,
                                       &src.rgba[(static_cast<size_t>(y) * r.w + x) * 4]))
                    << "pixel " << x << "," << y;
        // Padded cells never touch.
        for (size_t j = 0; j < i; ++j) {
            const auto& o = atlas.rects[j];
            if (o.page != r.page) continue;
            // Two cells are apart if they are separated along at least one axis. Touching borders
            // are allowed: with pad 2, an image at x 2 and 10 wide has a cell ending at 14, so its
            // right-hand neighbour may start at x 16.
            bool apart = r.x + r.w + pad <= o.x - pad || o.x + o.w + pad <= r.x - pad || r.y + r.h + pad <= o.y - pad ||
                         o.y + o.h + pad <= r.y - pad;
            EXPECT_TRUE(apart) << "overlaps " << o.name;
        }
    }
}

TEST(PackAtlas, EveryImageLandsWholeInsideItsPageWithoutOverlap) {
    const int pad = 2, maxPage = 256;
    auto images = Bag();
    auto atlas = bake::PackAtlas(images, maxPage, pad);
    auto pages = Decode(atlas);
    ASSERT_EQ(atlas.rects.size(), images.size());
    ASSERT_GE(pages.size(), 3u);  // the bag needs several pages plus one for the banner
    EXPECT_LE(atlas.pageSize, maxPage);

    ExpectWholeAndApart(images, atlas, pages, pad);
    // Regular pages are square at pageSize; the banner has its own page fitted to it.
    const auto& banner =
        *std::find_if(atlas.rects.begin(), atlas.rects.end(), [](const auto& r) { return r.name == "zz_banner"; });
    for (size_t p = 0; p < pages.size(); ++p) {
        bool own = static_cast<int>(p) == banner.page;
        // The banner's page is 300 + 4 = 304 wide and 40 + 4 = 44 high, so it goes past maxPage,
        // while pageSize describes only the regular pages.
        EXPECT_EQ(pages[p].w, own ? 300 + 2 * pad : atlas.pageSize) << "page " << p;
        EXPECT_EQ(pages[p].h, own ? 40 + 2 * pad : atlas.pageSize) << "page " << p;
    }
    for (const auto& r : atlas.rects) {
        if (r.name != "zz_banner") {
            EXPECT_NE(r.page, banner.page) << r.name << " shares the banner's page";
        }
    }
}

TEST(PackAtlas, PaddingRepeatsTheEdgePixels) {
    const int pad = 3;
    // The 1x1 image is the extreme case: its whole 7x7 cell must be one colour.
    std::vector<bake::RasterImage> images = {Tagged("a", 5, 4, 1), Tagged("b", 6, 2, 2), Tagged("c", 1, 1, 3)};
    auto atlas = bake::PackAtlas(images, 64, pad);
    auto pages = Decode(atlas);
    for (const auto& r : atlas.rects) {
        SCOPED_TRACE(r.name);
        const auto& src = Find(images, r.name);
        const Page& pg = pages[r.page];
        for (int y = -pad; y < r.h + pad; ++y)
            for (int x = -pad; x < r.w + pad; ++x) {
                // Clamping maps a padding position to the nearest pixel of the image. At width 5,
                // x from -3 to -1 reads column 0 and x from 5 to 7 reads column 4; the corners of
                // the cell repeat the corner pixel.
                const int sx = std::clamp(x, 0, r.w - 1), sy = std::clamp(y, 0, r.h - 1);
                const uint8_t* want = &src.rgba[(static_cast<size_t>(sy) * r.w + sx) * 4];
                ASSERT_TRUE(std::equal(want, want + 4, pg.at(r.x + x, r.y + y))) << "at " << x << "," << y;
            }
    }
}

TEST(PackAtlas, PageShrinksToFitSmallContent) {
    // Four 10x10 images with padding 2 are 14x14 cells: a 28x28 page holds them.
    std::vector<bake::RasterImage> images;
    for (int i = 0; i < 4; ++i) images.push_back(Tagged("s" + std::to_string(i), 10, 10, i));
    auto atlas = bake::PackAtlas(images, 2048, 2);
    EXPECT_EQ(atlas.pageSize, 28);
    ASSERT_EQ(atlas.pagesPng.size(), 1u);
    // The size is read back from the PNG, so the reported pageSize and the real page must agree.
    int w = 0, h = 0;
    bake::DecodePng(atlas.pagesPng[0], w, h);
    EXPECT_EQ(w, 28);
    EXPECT_EQ(h, 28);
}

TEST(PackAtlas, SameImagesGiveSameBytesWhateverTheOrder) {
    auto images = Bag();
    auto first = bake::PackAtlas(images, 256, 2);
    // The first atlas is already built, so only the second sees the new order. The exact shuffle
    // does not matter, since any order must give the same result.
    std::shuffle(images.begin(), images.end(), std::mt19937(99));
    auto second = bake::PackAtlas(images, 256, 2);
    EXPECT_EQ(first.pageSize, second.pageSize);
    ASSERT_EQ(first.pagesPng.size(), second.pagesPng.size());
    for (size_t i = 0; i < first.pagesPng.size(); ++i) EXPECT_EQ(first.pagesPng[i], second.pagesPng[i]) << i;
    ASSERT_EQ(first.rects.size(), second.rects.size());
    for (size_t i = 0; i < first.rects.size(); ++i) {
        const auto &a = first.rects[i], &b = second.rects[i];
        // The pages could match while the table differs, so names, page numbers and positions are
        // compared too.
        EXPECT_EQ(std::tie(a.name, a.page, a.x, a.y, a.w, a.h), std::tie(b.name, b.page, b.x, b.y, b.w, b.h));
    }
}

TEST(PackAtlas, EmptyInputGivesEmptyAtlas) {
    auto atlas = bake::PackAtlas({}, 512, 2);
    // No page at all, not one blank page.
    EXPECT_TRUE(atlas.pagesPng.empty());
    EXPECT_TRUE(atlas.rects.empty());
}

TEST(PackAtlas, RejectsBadInputNamingTheImage) {
    // Expects std::invalid_argument with the reason somewhere in its text. An exception of another
    // type is not caught here and fails the test.
    auto bad = [](std::vector<bake::RasterImage> v, int maxPage, int pad, const std::string& reason) {
        try {
            bake::PackAtlas(std::move(v), maxPage, pad);
            ADD_FAILURE() << "accepted; wanted " << reason;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    };
    bad({Tagged("dup", 2, 2, 0), Tagged("x", 2, 2, 1), Tagged("dup", 3, 3, 2)}, 64, 2, "duplicate image name 'dup'");
    auto shortPixels = Tagged("short", 4, 4, 0);
    // A 4x4 image needs 4 * 4 * 4 = 64 bytes; taking one away leaves the 63 named in the message.
    shortPixels.rgba.pop_back();
    bad({shortPixels}, 64, 2, "image 'short' has 63 bytes");
    auto empty = Tagged("flat", 4, 4, 0);
    // The 64 bytes of pixels stay, so the byte count is wrong as well. The expected message is
    // about the size, so the size has to be checked first.
    empty.height = 0;
    bad({empty}, 64, 2, "image 'flat' has size 4x0");
    auto nameless = Tagged("", 2, 2, 0);
    bad({nameless}, 64, 2, "has no name");
    bad({Tagged("a", 2, 2, 0)}, 0, 2, "maxPageSize");
    bad({Tagged("a", 2, 2, 0)}, 64, -1, "padding");
}

TEST(Png, RasterisedPixelsSurviveEncodeDecodeExactly) {
    // Anti-aliased, translucent output from the rasteriser must come back bit
    // for bit: that is what ends up in the atlas pages.
    auto img = bake::RasterizeSvg(std::string(PRED_SOURCE_DIR) + "/tests/art/fixtures/half_alpha.svg", 1.3f);
    int w = 0, h = 0;
    auto back = bake::DecodePng(bake::EncodePng(img.width, img.height, img.rgba), w, h);
    EXPECT_EQ(w, img.width);
    EXPECT_EQ(h, img.height);
    EXPECT_EQ(back, img.rgba);

    // Every (colour, alpha) pair a premultiplied renderer can produce.
    std::vector<uint8_t> all;
    // Alpha starts at 1 because the conversion divides by it, and colour stops at alpha because a
    // premultiplied channel cannot exceed it.
    for (int a = 1; a < 256; ++a)
        for (int c = 0; c <= a; ++c) {
            // Undoes premultiplication, rounding to nearest: colour 1 at alpha 2 gives (255 + 1) /
            // 2 = 128.
            auto straight = [a](int p) { return static_cast<uint8_t>(std::min(255, (p * 255 + a / 2) / a)); };
            all.insert(all.end(), {straight(c), straight(a - c), straight(c / 2), static_cast<uint8_t>(a)});
        }
    // The loops give 32895 pixels, or 131580 bytes, which is 128 full rows and a part. One row is
    // added and the rest filled with zeros, making 129 rows.
    all.resize((all.size() / 1024 + 1) * 1024, 0);  // whole rows of 256 pixels
    auto round = bake::DecodePng(bake::EncodePng(256, static_cast<int>(all.size() / 1024), all), w, h);
    EXPECT_EQ(round, all);
}

TEST(Png, RejectsWrongSizesAndGarbage) {
    // Four pixels need 16 bytes, so this is one short. Bad arguments to the encoder are
    // invalid_argument; unreadable data in the decoder is runtime_error.
    EXPECT_THROW(bake::EncodePng(2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(bake::EncodePng(0, 2, {}), std::invalid_argument);
    int w, h;
    EXPECT_THROW(bake::DecodePng({'n', 'o', 'p', 'e'}, w, h), std::runtime_error);
}

}  // namespace

// Pages of any shape hold the same images whole, on as many pages, in fewer pixels.
TEST(PackAtlas, PagesOfTheShapeWithFewestPixels) {
    const int pad = 2;
    std::vector<bake::RasterImage> images = {Tagged("tall", 100, 300, 1), Tagged("a", 90, 90, 2),
                                             Tagged("b", 90, 90, 3), Tagged("c", 90, 90, 4)};
    // With padding the cells are 104x304 and three of 94x94. The small ones stack to 282 beside
    // the tall one, so 198x304 holds everything, while a square needs a side of at least 304.
    auto square = bake::PackAtlas(images, 512, pad);
    auto tight = bake::PackAtlas(images, 512, pad, bake::PageShape::FewestPixels);
    ASSERT_EQ(square.pagesPng.size(), 1u);
    ASSERT_EQ(tight.pagesPng.size(), 1u);
    auto pages = Decode(tight);
    ExpectWholeAndApart(images, tight, pages, pad);
    EXPECT_EQ(pages[0].w, tight.pageW);
    EXPECT_EQ(pages[0].h, tight.pageH);
    EXPECT_LT(static_cast<long>(tight.pageW) * tight.pageH, static_cast<long>(square.pageSize) * square.pageSize);
    // The bound is 208 * 312 = 64896 pixels. The 198x304 layout takes 60192 and fits under it with
    // a little slack; a 304 square takes 92416 and does not.
    EXPECT_LE(static_cast<long>(tight.pageW) * tight.pageH, (200L + 4 * pad) * (304 + 8))
        << tight.pageW << "x" << tight.pageH;
    // The bag, too: every image whole, nothing overlapping.
    auto bag = Bag();
    auto bagAtlas = bake::PackAtlas(bag, 256, pad, bake::PageShape::FewestPixels);
    ExpectWholeAndApart(bag, bagAtlas, Decode(bagAtlas), pad);
}
