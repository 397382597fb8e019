// The pack's texture pages on their way to the renderer: decoded off the
// main thread, a broken one named, a wrong size note overruled by the picture.
#include "render_test_util.h"

namespace render_test {
namespace {

// A w x h PNG of one colour, as bytes.
std::string SolidPng(int w, int h, uint32_t rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_FillRect(s, nullptr, rgba);
    std::string bytes(64 * 1024, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    IMG_SavePNG_RW(s, rw, 0);
    bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}

// A pack of one page holding one sprite covering it, and a scene drawing it.
std::unique_ptr<Content> OnePagePack(const std::string& png, int notedW, int notedH) {
    Value page = Value::Map();
    page.Set("w", Value::Int(notedW));
    page.Set("h", Value::Int(notedH));
    page.Set("off", Value::Int(0));
    page.Set("len", Value::Int(static_cast<int64_t>(png.size())));
    Value sprite = Value::Map();
    for (auto [k, v] : {std::pair<const char*, double>{"page", 0}, {"x", 0}, {"y", 0}, {"w", 16}, {"h", 16}, {"uw", 32},
                        {"uh", 32}, {"px", 0.5}, {"py", 0.5}})
        sprite.Set(k, Value::Float(v));
    sprite.Set("name", Value::Str("square"));
    Value header = Value::Map();
    header.Set("pages", Value::List({page}));
    header.Set("sprites", Value::List({sprite}));
    return Content::FromValue(header, png);
}

TEST(Pages, APageThatIsNotAPictureIsNamed) {
    RegisterOnce();
    auto content = OnePagePack("certainly not a png", 16, 16);
    try {
        OffscreenFrame frame(*content, 64, 64);
        FAIL() << "expected a refusal";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("texture page 0"), std::string::npos) << e.what();
    }
}

TEST(Pages, TheDecodedPictureWinsOverAWrongSizeNote) {
    RegisterOnce();
    const std::string png = SolidPng(16, 16, 0xFF8000FF);
    for (auto [w, h] : {std::pair{16, 16}, std::pair{40, 8}, std::pair{0, 0}}) {
        auto content = OnePagePack(png, w, h);
        World world;
        world.MakeCurrent();
        world.CreateObject("Camera")->AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
        auto& r = world.CreateObject("Square")->AddComponent<SpriteRenderer>();
        Material m{"square", content->FindSprite("square"), {1, 1, 1, 1}};
        r.SetMaterials({&m});
        OffscreenFrame frame(*content, 108, 192);  // a tenth: the 32-unit square is 3 px across
        frame.Draw(world);
        EXPECT_TRUE(Near(PixelOf(frame, 54, 96), {255, 128, 0})) << "noted as " << w << "x" << h;
    }
}

}  // namespace
}  // namespace render_test
