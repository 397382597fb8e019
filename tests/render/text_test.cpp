// Labels: rendered once and reused while they stay the same, a new texture
// for a new look, freed when no longer shown; a font that cannot be read is
// an error naming it.
#include "platform/backend/sdl/TextCache.h"
#include "platform/ui/UI.h"
#include "render_test_util.h"

namespace render_test {
namespace {

// A TextCache draws labels through a software renderer on a small surface, so no window is needed.
// The tests ask it for the same or altered text and styles, then compare the texture pointers and
// the count of renders to tell a reused label from a new one. The font belongs to the loaded
// content, and the textures belong to the renderer, so both must outlive their use by the cache.
class Labels : public testing::Test {
protected:
    void SetUp() override {
        RegisterOnce();
        content = Content::LoadPack(PRED_DEMO_PACK);
        font = content->FindFont("quicksand_bold");
        ASSERT_NE(font, nullptr);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        cache = std::make_unique<TextCache>(renderer);
    }
    void TearDown() override {
        // The cache goes first because its textures belong to the renderer, and the renderer goes
        // before the surface it draws into.
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    TextStyle Style(int px = 40) {
        TextStyle s;
        s.font = font;
        s.pixelSize = px;
        return s;
    }

    std::unique_ptr<Content> content;
    const Font* font = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextCache> cache;
};

TEST_F(Labels, TheSameLabelIsRenderedOnceAndANewLookGetsItsOwnTexture) {
    TextTexture a = cache->Get("Play", Style());
    TextTexture again = cache->Get("Play", Style());
    EXPECT_EQ(a.texture, again.texture);
    EXPECT_EQ(cache->renders(), 1u);

    TextStyle red = Style();
    red.color = {1, 0, 0, 1};
    TextStyle faded = Style();
    faded.color.a = 0.3f;
    TextStyle outlined = Style();
    outlined.outlinePixels = 3;
    EXPECT_NE(cache->Get("Play", red).texture, a.texture);
    // Colour makes a new texture but alpha does not, so a fading label costs no new render per
    // frame.
    EXPECT_EQ(cache->Get("Play", faded).texture, a.texture) << "alpha is applied when drawing";
    TextTexture o = cache->Get("Play", outlined);
    EXPECT_EQ(o.w, a.w + 6) << "an outline grows the label by its width on each side";
    EXPECT_EQ(o.h, a.h + 6);
    TextTexture big = cache->Get("Play", Style(80));
    EXPECT_GT(big.h, a.h * 3 / 2);
    // Four renders: the plain, red, outlined and 80-pixel labels; the repeat and the faded one add
    // none.
    EXPECT_EQ(cache->renders(), 4u);
}

TEST_F(Labels, LongTextWrapsInsideItsWidth) {
    TextStyle s = Style();
    TextTexture oneLine = cache->Get("a label that is long", s);
    // Half the width of the single line forces at least two lines.
    s.wrapPixels = oneLine.w / 2;
    TextTexture wrapped = cache->Get("a label that is long", s);
    EXPECT_LE(wrapped.w, oneLine.w / 2);
    EXPECT_GE(wrapped.h, oneLine.h * 2 - 4);
}

TEST_F(Labels, UnusedLabelsAreFreedAfterAWhile) {
    cache->Get("Keep", Style());
    cache->Get("Drop", Style());
    // Runs kKeepFrames + 1 times with only one label asked for, long enough for the other to be
    // dropped.
    for (uint64_t f = 0; f <= TextCache::kKeepFrames; ++f) {
        cache->Get("Keep", Style());
        cache->EndFrame();
    }
    // One frame without asking for the kept label: a single missed frame must not free it.
    cache->EndFrame();
    EXPECT_EQ(cache->size(), 1u);
    uint64_t renders = cache->renders();
    cache->Get("Keep", Style());
    // An unchanged count shows that the one remaining entry is this label, which the size alone
    // does not tell.
    EXPECT_EQ(cache->renders(), renders) << "the one still shown was kept";
}

TEST_F(Labels, BlankTextDrawsNothingAndABrokenFontIsNamed) {
    // Blank text gives a null texture rather than an error, so code that draws labels has to
    // expect null.
    EXPECT_EQ(cache->Get("   ", Style()).texture, nullptr);
    Font broken{"scribbles", "this is not a TrueType font"};
    TextStyle s = Style();
    s.font = &broken;
    try {
        cache->Get("Play", s);
        // Reached only if Get did not throw, so a silently accepted font fails the test.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("scribbles"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace render_test
