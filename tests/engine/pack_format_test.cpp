// The pack's records are written and read in one place: what the bake writes
// the game reads back exactly, and a damaged record is named.
#include <gtest/gtest.h>

#include "platform/content/PackFormat.h"

namespace platform::pack {
namespace {

// The byte ranges are offset and length into the ten bytes "PNG!pgWTtp" used below: {0, 4} is
// "PNG!", {4, 2} "pg", {6, 1} "W", {7, 1} "T" and {8, 2} "tp". The string and the ranges have to
// change together.
Header Sample() {
    Header h;
    h.signature = "0123456789abcdef";
    h.sprites.push_back({"dot", 1, 2, 3, 40, 50, 20.5, 25, 0.25, 1});
    h.sprites.push_back({"ghost", -1, 0, 0, 0, 0, 10, 10, 0.5, 0.5});
    h.pages.push_back({64, 32, kSharedGroup, {0, 4}});
    h.pages.push_back({16, 16, "level_003", {4, 2}});
    // Three shapes of material: a sprite alone, a sprite with a colour, and neither. The missing
    // parts are null values and have to come back as null.
    h.materials.push_back({"dot", Value::Str("dot"), Value()});
    h.materials.push_back({"red_dot", Value::Str("dot"), Value::Str("#FF0000")});
    h.materials.push_back({"panel", Value(), Value()});
    h.audio.push_back({"pop", 0.25, false, "wav", {6, 1}});
    h.fonts.push_back({"f", {7, 1}});
    h.templates.push_back({"level_003", {8, 2}});
    Value scene = Value::Map();
    scene.Set("objects", Value::List());
    h.scenes.Set("Game", scene);
    return h;
}

TEST(PackFormat, EveryRecordReadsBackAsWritten) {
    const Header h = Sample();
    const std::string blobs = "PNG!pgWTtp";
    const std::string file = WritePack(h, blobs);
    PackView view = ReadPack(file, "sample.pack");
    EXPECT_EQ(view.blobs, blobs);
    Header back = ReadHeader(view.header);
    EXPECT_EQ(back.signature, h.signature);
    ASSERT_EQ(back.sprites.size(), 2u);
    EXPECT_EQ(back.sprites[0].name, "dot");
    EXPECT_EQ(back.sprites[0].page, 1);
    EXPECT_EQ(back.sprites[0].w, 40);
    // Exact comparison works because 20.5 and 0.25 have exact binary forms; a value such as 0.1
    // could differ if it passed through another precision.
    EXPECT_EQ(back.sprites[0].unitsW, 20.5);
    EXPECT_EQ(back.sprites[0].pivotX, 0.25);
    EXPECT_EQ(back.sprites[1].page, -1);
    ASSERT_EQ(back.pages.size(), 2u);
    EXPECT_EQ(back.pages[1].group, "level_003");
    EXPECT_EQ(Slice(view.blobs, back.pages[1].png), "pg");
    ASSERT_EQ(back.materials.size(), 3u);
    EXPECT_EQ(back.materials[1].color.AsString(), "#FF0000");
    EXPECT_TRUE(back.materials[2].sprite.IsNull());
    ASSERT_EQ(back.audio.size(), 1u);
    EXPECT_EQ(back.audio[0].length, 0.25);
    EXPECT_EQ(back.audio[0].format, "wav");
    EXPECT_EQ(Slice(view.blobs, back.audio[0].data), "W");
    EXPECT_EQ(Slice(view.blobs, back.fonts[0].data), "T");
    EXPECT_EQ(Slice(view.blobs, back.templates[0].data), "tp");
    EXPECT_NE(back.scenes.Find("Game"), nullptr);
    // Written again, the same bytes.
    EXPECT_EQ(WritePack(back, view.blobs), file);
}

TEST(PackFormat, PagesFromBeforeGroupsAreShared) {
    Value v = WriteHeader(Sample());
    // Relies on the group being the last entry written for a page. The second page was in
    // "level_003", so reading it as shared shows that the default was applied.
    for (Value& p : v.Find("pages")->items()) p.entries().erase(p.entries().end() - 1);  // the group
    Header back = ReadHeader(v);
    for (const PageRecord& p : back.pages) EXPECT_EQ(p.group, kSharedGroup);
}

TEST(PackFormat, ADamagedRecordIsNamed) {
    struct Row {
        const char* section;
        const char* key;
        Value value;
        const char* message;
    } rows[] = {
        {"sprites", "page", Value::Str("one"), "pack sprite entry's \"page\" is not a number"},
        {"pages", "off", Value::Float(1.5), "pack texture page entry's \"off\" is not a byte range"},
        {"audio", "loop", Value::Int(1), "pack audio entry's \"loop\" is not true or false"},
        {"fonts", "name", Value::Int(3), "pack font entry's \"name\" is not a text"},
    };
    for (const Row& r : rows) {
        // Starts from an undamaged header for each row, so that the error caught belongs to this
        // row's change alone.
        Value v = WriteHeader(Sample());
        v.Find(r.section)->items()[0].Set(r.key, r.value);
        try {
            ReadHeader(v);
            ADD_FAILURE() << r.section << "." << r.key << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
    }
    Value v = WriteHeader(Sample());
    v.Find("templates")->items()[0].entries().clear();
    EXPECT_THROW(ReadHeader(v), std::runtime_error);
    std::string tooFar = "xyz";
    // Offset 2 plus length 2 ends at byte 4 of a three-byte string. Slice has to throw here and
    // not hand back the one byte that is left.
    EXPECT_THROW(Slice(tooFar, {2, 2}), std::runtime_error);
}

}  // namespace
}  // namespace platform::pack
