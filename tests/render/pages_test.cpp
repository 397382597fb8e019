// The pack's texture pages on their way to the renderer: decoded off the
// main thread, a broken one named, a wrong size note overruled by the picture.
#include "render_test_util.h"

namespace render_test {
namespace {

// A w x h PNG of one colour, as bytes.
std::string SolidPng(int w, int h, uint32_t rgba) {
    // RGBA8888 is a packed format with red in the top byte, so 0xFF8000FF reads as red 255, green
    // 128, blue 0, alpha 255.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_FillRect(s, nullptr, rgba);
    // SDL_RWFromMem writes into this buffer and cannot grow it, so the encoded picture has to fit
    // in 64 KiB. The 16x16 pages used here are 1 KiB even before compression.
    std::string bytes(64 * 1024, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The last argument 0 keeps the stream open after saving. Its position is then the length of
    // the PNG, which the resize below uses to cut off the unused tail.
    IMG_SavePNG_RW(s, rw, 0);
    bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}

// A pack of one page holding one sprite covering it, and a scene drawing it.
std::unique_ptr<Content> OnePagePack(const std::string& png, int notedW, int notedH) {
    // The noted size is kept apart from the bytes so that a test can make the two disagree. Offset
    // and length describe the blob passed to FromValue, which here is the single PNG from byte 0.
    Value page = Value::Map();
    page.Set("w", Value::Int(notedW));
    page.Set("h", Value::Int(notedH));
    page.Set("off", Value::Int(0));
    page.Set("len", Value::Int(static_cast<int64_t>(png.size())));
    Value sprite = Value::Map();
    for (auto [k, v] : {std::pair<const char*, double>{"page", 0},
                        {"x", 0},
                        {"y", 0},
                        {"w", 16},
                        {"h", 16},
                        {"uw", 32},
                        {"uh", 32},
                        {"px", 0.5},
                        {"py", 0.5}})
        sprite.Set(k, Value::Float(v));
    sprite.Set("name", Value::Str("square"));
    Value header = Value::Map();
    header.Set("pages", Value::List({page}));
    header.Set("sprites", Value::List({sprite}));
    return Content::FromValue(header, png);
}

TEST(Pages, APageThatIsNotAPictureIsNamed) {
    RegisterOnce();
    // The pack is built outside the try block: reading the header has to succeed, and the refusal
    // is expected only when the frame is constructed from it.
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
    // The correct note comes first as a baseline, then one of the wrong shape, then an empty one.
    // All three must give the same orange pixel.
    for (auto [w, h] : {std::pair{16, 16}, std::pair{40, 8}, std::pair{0, 0}}) {
        auto content = OnePagePack(png, w, h);
        World world;
        world.MakeCurrent();
        world.CreateObject("Camera")->AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
        auto& r = world.CreateObject("Square")->AddComponent<SpriteRenderer>();
        // The renderer is handed the address of this material, so it has to stay in scope until
        // the frame has been drawn.
        Material m{"square", content->FindSprite("square"), {1, 1, 1, 1}};
        r.SetMaterials({&m});
        OffscreenFrame frame(*content, 108, 192);  // a tenth: the 32-unit square is 3 px across
        frame.Draw(world);
        EXPECT_TRUE(Near(PixelOf(frame, 54, 96), {255, 128, 0})) << "noted as " << w << "x" << h;
    }
}

// A shared page (orange) and a level's page (blue), each one sprite covering it.
std::unique_ptr<Content> GroupedPack(const std::string& levelPng) {
    const std::string shared = SolidPng(16, 16, 0xFF8000FF);
    // Both pages live in one blob, so each needs its own offset. With a shared PNG of 100 bytes,
    // the level's page would start at byte 100.
    auto page = [](int64_t off, int64_t len, const char* group) {
        Value p = Value::Map();
        p.Set("w", Value::Int(16));
        p.Set("h", Value::Int(16));
        p.Set("off", Value::Int(off));
        p.Set("len", Value::Int(len));
        p.Set("group", Value::Str(group));
        return p;
    };
    auto sprite = [](const char* name, int pageIndex) {
        Value sp = Value::Map();
        for (auto [k, v] : {std::pair<const char*, double>{"x", 0},
                            {"y", 0},
                            {"w", 16},
                            {"h", 16},
                            {"uw", 32},
                            {"uh", 32},
                            {"px", 0.5},
                            {"py", 0.5}})
            sp.Set(k, Value::Float(v));
        sp.Set("page", Value::Int(pageIndex));
        sp.Set("name", Value::Str(name));
        return sp;
    };
    Value header = Value::Map();
    header.Set(
        "pages",
        Value::List({page(0, static_cast<int64_t>(shared.size()), "shared"),
                     page(static_cast<int64_t>(shared.size()), static_cast<int64_t>(levelPng.size()), "level_x")}));
    header.Set("sprites", Value::List({sprite("home", 0), sprite("prop", 1)}));
    return Content::FromValue(header, shared + levelPng);
}

// The content is declared first, so it is built before the world and the materials that use its
// sprites, and destroyed after them. The renderers get the addresses of the home and prop members,
// which ties them to this one instance.
struct GroupedScene {
    std::unique_ptr<Content> content;
    World world;
    Material home, prop;
    // The default level picture is blue, 0x2060FFFF being (32, 96, 255). A test can pass other
    // bytes to get a level page that does not decode while the shared one stays good.
    explicit GroupedScene(const std::string& levelPng = SolidPng(16, 16, 0x2060FFFF)) : content(GroupedPack(levelPng)) {
        world.MakeCurrent();
        world.CreateObject("Camera")->AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
        home = {"home", content->FindSprite("home"), {1, 1, 1, 1}};
        prop = {"prop", content->FindSprite("prop"), {1, 1, 1, 1}};
        GameObject* h = world.CreateObject("Home");
        // On a frame 108 pixels wide one pixel is ten units, so -300 lands 30 pixels left of the
        // centre column 54, at column 24.
        h->transform.position = {-300, 0};
        h->AddComponent<SpriteRenderer>().SetMaterials({&home});
    }
    // The prop is the only user of the level's page and is not created with the scene, so each
    // test decides when that page is first needed. It appears at column 84.
    GameObject* AddProp() {
        GameObject* p = world.CreateObject("Prop");
        p->transform.position = {300, 0};
        p->AddComponent<SpriteRenderer>().SetMaterials({&prop});
        return p;
    }
};

TEST(Pages, ALevelsPagesComeWhenAskedForAndGoWhenNothingNeedsThem) {
    RegisterOnce();
    for (bool workers : {true, false}) {
        SCOPED_TRACE(workers ? "decoded on workers" : "decoded on the main thread");
        GroupedScene s;
        OffscreenFrame frame(*s.content, 108, 192);
        FrameRenderer& r = frame.frames();
        // The shared page is already held when the constructor returns, so this switch only
        // affects the pages loaded later.
        r.decodeOnWorkers = workers;
        EXPECT_EQ(r.pagesHeld(), 1) << "only the shared page at first";
        frame.Draw(s.world);
        EXPECT_EQ(r.pagesHeld(), 1) << "nothing asked for the level's art";
        // Asked for ahead: ready within a few frames, before anything draws it.
        s.world.art.prepared = "level_x";
        // The loop is bounded so that a page that never arrives fails the check below instead of
        // hanging. The 1 ms sleep gives a worker time to decode; on the main thread there is
        // nothing to wait for.
        for (int i = 0; i < 200 && r.pagesHeld() < 2; ++i) {
            frame.Draw(s.world);
            if (workers && r.pagesHeld() < 2) SDL_Delay(1);
        }
        EXPECT_EQ(r.pagesHeld(), 2);
        // Two pages of 16x16 pixels at 4 bytes each make 2048 bytes.
        EXPECT_EQ(r.pageBytesHeld(), 2u * 16 * 16 * 4);
        s.AddProp();
        frame.Draw(s.world);
        EXPECT_TRUE(Near(PixelOf(frame, 54 + 30, 96), {32, 96, 255}));
        EXPECT_TRUE(Near(PixelOf(frame, 54 - 30, 96), {255, 128, 0}));
        // No longer asked for: it goes once it has not been needed for a while.
        s.world.art.prepared.clear();
        // Dropping the request is not enough, since a prop that is still drawn would need the page
        // as well.
        for (GameObject* o : s.world.FindAllNamed("Prop")) s.world.Destroy(o);
        s.world.Step(1.f / 60);
        // Counting from 0 through kReleaseFrames + 1 draws kReleaseFrames + 2 frames, a little
        // more than the waiting period.
        for (uint64_t i = 0; i <= FrameRenderer::kReleaseFrames + 1; ++i) frame.Draw(s.world);
        EXPECT_EQ(r.pagesHeld(), 1);
        // Drawn without being asked for: the frame waits for it and is whole.
        s.AddProp();
        // Just one draw, with no retry loop as above: the page must be decoded and on screen
        // within this call, in worker mode too.
        frame.Draw(s.world);
        EXPECT_EQ(r.pagesHeld(), 2);
        EXPECT_TRUE(Near(PixelOf(frame, 54 + 30, 96), {32, 96, 255}));
    }
}

TEST(Pages, ABrokenLevelPageIsReportedAndTheRestIsDrawn) {
    RegisterOnce();
    // The log history outlives a single test, so it is emptied to make the count at the end cover
    // this scene alone.
    Log::ClearHistory();
    GroupedScene s("not a picture at all");
    OffscreenFrame frame(*s.content, 108, 192);  // the shared page is fine
    s.AddProp();
    // Two draws give a repeated report the chance to show: reporting on each frame would bring the
    // count to 2.
    frame.Draw(s.world);
    frame.Draw(s.world);
    EXPECT_TRUE(Near(PixelOf(frame, 54 - 30, 96), {255, 128, 0}));
    // Black is the camera's background colour, so nothing at all was painted where the prop
    // stands.
    EXPECT_TRUE(Near(PixelOf(frame, 54 + 30, 96), {0, 0, 0})) << "the broken art is left out";
    int errors = 0;
    // The match needs both the page's index and its group name in the same error line.
    for (const LogLine& l : Log::History())
        errors += l.level == LogLevel::Error && l.text.find("texture page 1 (level_x)") != std::string::npos;
    EXPECT_EQ(errors, 1) << "reported once";
}

}  // namespace
}  // namespace render_test
