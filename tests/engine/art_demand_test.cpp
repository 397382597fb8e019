// Which art the renderer keeps ready: the templates with a live copy and the
// one asked for ahead; a copy destroyed takes its template's art out of use,
// and the record of copies stays as small as the copies alive.
#include "engine_test_util.h"
#include "platform/content/Content.h"

namespace engine_test {
namespace {

std::unique_ptr<Content> TwoTemplates() {
    std::string blobs;
    Value list = Value::List();
    for (const char* name : {"level_a", "level_b"}) {
        Value root = Value::Map();
        root.Set("name", Value::Str(std::string("Root_") + name));
        Value tpl = Value::Map();
        tpl.Set("name", Value::Str(name));
        tpl.Set("root", root);
        std::string enc;
        tpl.Encode(enc);
        Value e = Value::Map();
        e.Set("name", Value::Str(name));
        e.Set("off", Value::Int(static_cast<int64_t>(blobs.size())));
        e.Set("len", Value::Int(static_cast<int64_t>(enc.size())));
        list.items().push_back(e);
        blobs += enc;
    }
    Value header = Value::Map();
    header.Set("templates", list);
    return Content::FromValue(header, blobs);
}

using Names = std::vector<std::string>;

TEST_F(EngineTest, ArtInUseFollowsLiveCopiesAndTheOneAskedForAhead) {
    auto content = TwoTemplates();
    content->Attach(world);
    const Template* a = content->FindTemplate("level_a");
    const Template* b = content->FindTemplate("level_b");
    EXPECT_EQ(world.ArtInUse(), Names{});
    GameObject* copy = Instantiate(a, nullptr);
    PrepareArt(b);
    EXPECT_EQ(world.ArtInUse(), (Names{"level_a", "level_b"}));
    EXPECT_EQ(world.ArtInUse(false), Names{"level_a"}) << "without the one asked for ahead";
    // Destroyed: out of use at once (the object is gone at the frame's end).
    Destroy(copy);
    EXPECT_EQ(world.ArtInUse(false), Names{});
    world.Step(1.f / 60);
    EXPECT_EQ(world.ArtInUse(false), Names{});
    // The next level made, the one after asked for; a thousand levels later
    // the record holds no more than the copies alive.
    for (int i = 0; i < 1000; ++i) {
        for (GameObject* r : world.roots())
            if (r->name().rfind("Root_", 0) == 0 && !r->IsDestroyed()) Destroy(r);
        Instantiate(i % 2 ? a : b, nullptr);
        PrepareArt(i % 2 ? b : a);
        world.Step(1.f / 60);
    }
    EXPECT_LE(world.art.copies.size(), 2u);
    EXPECT_EQ(world.ArtInUse(), (Names{"level_a", "level_b"}));
    PrepareArt(nullptr);
    EXPECT_EQ(world.ArtInUse(), Names{"level_a"});
}

}  // namespace
}  // namespace engine_test
