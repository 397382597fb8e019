// The content bake: every kind of content mistake is refused with
// file:line:col and what was expected, all mistakes are collected in one run,
// and good content becomes a pack the game opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Bake.h"
#include "YamlSource.h"
#include "game/GameClasses.h"
#include "platform/Engine.h"
#include "platform/content/Content.h"
#include "support/Scratch.h"

namespace {

namespace fs = std::filesystem;
using platform::ContentError;
using platform::Value;

// kBad ends in a slash because fixture folder names are appended to it and Lines cuts it off as a
// prefix, which leaves "wrong_kind/scene.yaml:6:16: ...". kGood is used whole as an assets folder,
// so it has none.
const std::string kBad = std::string(PRED_SOURCE_DIR) + "/tests/fixtures/bad/";
const std::string kGood = std::string(PRED_SOURCE_DIR) + "/tests/fixtures/engine";

// Googletest builds a new fixture object for each test, so files written by one test are not found
// by another.
class BakeTest : public ::testing::Test {
protected:
    // Runs again before each test, so registering the classes has to stand being repeated within
    // one process.
    BakeTest() {
        game::RegisterAllClasses();
        platform::Log::SetEcho(false);
    }

    // Checks without baking: no output path is set, and the font path names no real file. The
    // engine fixture passes this way, so check-only mode must not depend on reading the font.
    static bake::BakeReport Check(const std::string& assets) {
        bake::BakeOptions o;
        o.assetsDir = assets;
        o.checkOnly = true;
        o.fonts = {{"quicksand_bold", "unused"}};
        return bake::RunBake(o);
    }
    // Each error as "file:line:col: message" with file relative to `base`.
    static std::vector<std::string> Lines(const bake::BakeReport& r, const std::string& base) {
        std::vector<std::string> out;
        for (const ContentError& e : r.errors) {
            std::string d = e.Describe();
            // rfind with position 0 can match only at the start, so this is a prefix test. An
            // error from outside base keeps its full path and shows up as a mismatch.
            if (d.rfind(base, 0) == 0) d = d.substr(base.size());
            out.push_back(d);
        }
        // Makes the result independent of the order in which the bake finds mistakes. The order is
        // that of text, not of line numbers: "a.yaml:10:" comes before "a.yaml:5:". Expected lists
        // must follow it too.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Joined(const std::vector<std::string>& v) {
        std::string out;
        for (const auto& x : v) out += x + "\n";
        return out;
    }
    // Must stay above dir: members are initialised in the order they are declared, and dir reads
    // scratch_.path().
    testing_support::Scratch scratch_{"pred-bake"};
    std::string dir = scratch_.path();
};

struct BadFixture {
    const char* folder;
    const char* error;  // the one error it must produce
};

// Each row is used twice: alone, with its folder as the assets folder, and in
// OneRunReportsEveryMistakeInEveryFile, where all the folders are baked as one. A new bad folder
// therefore needs a row here, and its scene and clip names must not clash with those of another
// folder, or the joint run gains a "defined twice" error.
const BadFixture kBadFixtures[] = {
    {"duplicate_key", "duplicate_key/scene.yaml:8:9: duplicate key \"delay\""},
    {"yaml_syntax", "yaml_syntax/scene.yaml:5:46: YAML syntax error: illegal flow end"},
    {"unknown_class", "unknown_class/scene.yaml:5:16: unknown component class \"DebugProb\""},
    {"unknown_field",
     "unknown_field/scene.yaml:6:17: DebugProbe has no field \"delays\" (fields: delayedText, delay, logTriggers)"},
    {"wrong_kind", "wrong_kind/scene.yaml:6:16: DebugProbe.delay: expected a number, found a text"},
    {"unresolved_path", "unresolved_path/scene.yaml:12:26: Button.onClick: no object at path \"Canvas/Stop\""},
    {"unknown_asset", "unknown_asset/scene.yaml:10:21: Image.sprite: unknown sprite \"no_such_sprite\""},
    {"event_no_receiver",
     "event_no_receiver/scene.yaml:14:9: clip \"dancer_idle\" (controller \"dancer\" on Dancer) has event \"Wave\", "
     "but no component on that object has this operation"},
    {"button_op_missing", "button_op_missing/scene.yaml:15:17: Button.onClick: DebugProbe has no operation \"Shout\""},
    {"button_wrong_arg", "button_wrong_arg/scene.yaml:15:17: Button.onClick: DebugProbe.Log needs a text as arg"},
    {"clip_key_order", "clip_key_order/clips.yaml:10:13: clip \"wobble\": keys must be in time order"},
    {"unknown_state", "unknown_state/controllers.yaml:10:26: controller \"door\": unknown state \"Opened\""},
    {"scene_sound_unlisted",
     "scene_sound_unlisted/scene.yaml:14:43: scene \"SceneSoundUnlisted\", clip \"kitchen_idle\": PlaySceneSound "
     "plays \"scene_thud\", which the SceneSound on Kitchen does not list in clips"},
    {"route_no_camera_script",
     "route_no_camera_script/level.yaml:5:3: level template \"level_003\": Level_003.camera001 (Level_003/Camera) "
     "has no Level_003_Camera_001 component (its cards reach it there)"},
    {"level_untagged",
     "level_untagged/scene.yaml:4:3: scene \"LevelUntagged\", Manager GameManager.levels[0]: template "
     "\"untagged_level\" needs tag: LevelInfo on its root (the next level start clears it by that tag)"},
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadFixture. Without it a failing parameter is printed as raw bytes.
void PrintTo(const BadFixture& f, std::ostream* os) { *os << f.folder; }

// BakeTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BadFixtureTest : public BakeTest, public ::testing::WithParamInterface<BadFixture> {};

TEST_P(BadFixtureTest, RefusedWithFileLineColumnAndWhatWasExpected) {
    bake::BakeReport r = Check(kBad + GetParam().folder);
    EXPECT_FALSE(r.ok());
    // Comparing with a list of exactly one entry also fails when a mistake sets off follow-up
    // errors, not just when its own text is wrong.
    EXPECT_EQ(Lines(r, kBad), std::vector<std::string>{GetParam().error});
    EXPECT_TRUE(r.summary.empty());
}

// The folder becomes the last part of the test's name, as in ".../duplicate_key", so folders must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, BadFixtureTest, ::testing::ValuesIn(kBadFixtures),
                         [](const auto& info) { return std::string(info.param.folder); });

TEST_F(BakeTest, OneRunReportsEveryMistakeInEveryFile) {
    bake::BakeReport r = Check(kBad);
    std::vector<std::string> want;
    for (const BadFixture& f : kBadFixtures) want.push_back(f.error);
    // The table is not in text order (yaml_syntax stands before unknown_class), while Lines
    // returns sorted text, so both sides are sorted before comparing.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Lines(r, kBad), want);
}

TEST_F(BakeTest, ABakeThatWritesNothingOnErrors) {
    // checkOnly keeps its default here, unlike in Check, and an output path is given, so the
    // missing pack is due to the error and not to a check-only run.
    bake::BakeOptions o;
    o.assetsDir = kBad + "wrong_kind";
    o.outPack = dir + "/out.pack";
    EXPECT_FALSE(bake::RunBake(o).ok());
    EXPECT_FALSE(fs::exists(o.outPack));
}

TEST_F(BakeTest, NotAFolderOfAssets) {
    bake::BakeReport r = Check(dir + "/nowhere");
    // ASSERT, because the next line reads errors[0], which does not exist if the list is empty.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].Describe(), dir + "/nowhere:1:1: not a folder of game assets");
}

// Mistakes in how a file is laid out, written to a scratch folder.
struct LayoutCase {
    const char* name;
    // Pairs of file name and the file's whole text.
    std::vector<std::pair<const char*, const char*>> files;
    // The beginnings of the expected errors, in the sorted order that Lines returns. An entry may
    // stop early, as the first case does after "controllers, ".
    std::vector<const char*> errors;
};

TEST_F(BakeTest, FileLayoutMistakes) {
    const LayoutCase cases[] = {
        {"unknown section",
         {{"a.yaml", "scene: A\nobjects: []\nlevels: 3\n"}},
         {"a.yaml:3:9: unknown section \"levels\" (expected scene + objects, template + root, clips, controllers, "}},
        {"objects without a scene",
         {{"a.yaml", "objects:\n  - name: X\n"}},
         {"a.yaml:1:1: objects need a scene: name"}},
        {"template without a root",
         {{"a.yaml", "template: t\n"}},
         {"a.yaml:1:11: template \"t\" needs root: an object"}},
        {"scene defined twice",
         {{"a.yaml", "scene: S\nobjects: []\n"}, {"b.yaml", "scene: S\nobjects: []\n"}},
         {"b.yaml:1:8: scene \"S\" is defined twice"}},
        {"clip defined twice",
         {{"a.yaml", "clips:\n  c: {length: 1}\n"}, {"b.yaml", "clips:\n  c: {length: 2}\n"}},
         {"b.yaml:2:6: clip \"c\" is defined twice"}},
        {"two documents",
         {{"a.yaml", "clips: {}\n---\nclips: {}\n"}},
         {"a.yaml:3:1: one document per file (found a second \"---\")"}},
        {"a list at the top",
         {{"a.yaml", "- 1\n- 2\n"}},
         {"a.yaml:1:1: a content file is a map of sections (scene, template, clips, ...)"}},
        {"a map as a key",
         {{"a.yaml", "clips:\n  ? {a: 1}\n  : {length: 1}\n"}},
         {"a.yaml:2:5: a map key must be a plain text"}},
        {"material of an unknown sprite",
         {{"a.yaml", "materials:\n  tint: {sprite: nope, color: \"#ff0000\"}\n"}},
         {"a.yaml:2:18: unknown sprite \"nope\""}},
        {"clip with a bad ease",
         {{"a.yaml", "clips:\n  c:\n    length: 1\n    tracks:\n      - {prop: rot, keys: [[0, 1, wobbly]]}\n"}},
         {"a.yaml:5:35: clip \"c\": ease must be one of linear, step, in, out, inout, outback, inback, bounce"}},
        {"controller with an unknown clip",
         {{"a.yaml", "controllers:\n  m:\n    states: {Idle: nothing}\n"}},
         {"a.yaml:3:20: controller \"m\": unknown clip \"nothing\""}},
        {"transition on an unknown parameter",
         {{"a.yaml",
           "clips: {c: {length: 1}}\ncontrollers:\n  m:\n    states: {A: c, B: c}\n    transitions:\n"
           "      - {from: A, to: B, when: [Go]}\n"}},
         {"a.yaml:6:33: controller \"m\": unknown parameter \"Go\""}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is named after the case's index, found by pointer distance, so c must stay a
        // reference into the array. With one shared folder, b.yaml from "clip defined twice" would
        // still be there when "two documents" runs.
        fs::path d = fs::path(dir) / std::to_string(&c - cases);
        fs::create_directories(d);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Check reads it.
        for (const auto& [f, text] : c.files) std::ofstream(d / f) << text;
        bake::BakeReport r = Check(d.string());
        // Each error starts with the expected text (lists of what is allowed may grow).
        std::vector<std::string> got = Lines(r, d.string() + "/");
        // Guards the indexing of c.errors below. A wrong count ends the whole test, so later cases
        // are not run; Joined then shows what was reported.
        ASSERT_EQ(got.size(), c.errors.size()) << Joined(got);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rfind(c.errors[i], 0), 0u) << got[i];
    }
}

TEST(YamlSourceTest, ScalarsBecomeTheRightKindsAndKeepPositions) {
    std::vector<ContentError> errors;
    // Covers the borderline scalars: a quoted "12" stays a text, both ~ and an empty value become
    // null, and a lone dot is a text and not a number.
    Value v = bake::LoadYamlText("a: 12\nb: -3.5\nc: true\nd: \"12\"\ne: text\nf: ~\ng:\nh: [1, x]\ni: 1e3\nj: .\n",
                                 "f.yaml", errors);
    // The message after << is evaluated only when the assertion fails, so errors[0] is read only
    // if there is one.
    ASSERT_TRUE(errors.empty()) << errors[0].Describe();
    EXPECT_EQ(v.ToJson(),
              "{\"a\":12,\"b\":-3.5,\"c\":true,\"d\":\"12\",\"e\":\"text\",\"f\":null,\"g\":null,"
              "\"h\":[1,\"x\"],\"i\":1000,\"j\":\".\"}");
    // The JSON prints 1e3 as 1000, which looks like an integer, so the kind has to be checked
    // separately.
    EXPECT_EQ(v.Find("i")->kind(), Value::Kind::Float);
    EXPECT_EQ(v.Find("b")->pos.Describe(), "f.yaml:2:4");
    // Positions count from 1 and belong to the item, not to its list: in "h: [1, x]" the bracket
    // is at column 4 and x at column 8.
    EXPECT_EQ(v.Find("h")->items()[1].pos.Describe(), "f.yaml:8:8");
    EXPECT_EQ(v.Find("g")->pos.Describe(), "f.yaml:7:1") << "an empty value points at its key";
}

TEST(YamlSourceTest, AnchorsAreReusedAndAMissingFileIsAnError) {
    std::vector<ContentError> errors;
    // The alias *b must give the same map as the anchor &b, readable through "use" like any other
    // value.
    Value v = bake::LoadYamlText("base: &b {x: 1}\nuse: *b\n", "f.yaml", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(v.Find("use")->ToJson(), "{\"x\":1}");
    bake::LoadYamlFile("/nonexistent/file.yaml", "file.yaml", errors);
    // The same list served the first load and was still empty after it, so the single entry comes
    // from the file that cannot be read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "cannot read file");
}

// ---- good content -----------------------------------------------------------------

TEST_F(BakeTest, TheEngineFixtureBakesIntoAPackTheGameOpens) {
    bake::BakeReport check = Check(kGood);
    ASSERT_TRUE(check.ok()) << check.errors[0].Describe();
    // Only the start of the summary is compared, so text after the sprite count may change freely.
    EXPECT_EQ(check.summary.rfind("content ok: 1 scene(s), 1 template(s), 2 clip(s), 1 controller(s), 2 sprite(s)", 0),
              0u)
        << check.summary;

    bake::BakeOptions o;
    o.assetsDir = kGood;
    // Nothing in this test creates the packs folder, so the bake has to make the missing parent
    // itself.
    o.outPack = dir + "/packs/engine.pack";
    o.fonts = {{"quicksand_bold", PRED_FONT_PATH}};
    bake::BakeReport r = bake::RunBake(o);
    ASSERT_TRUE(r.ok()) << r.errors[0].Describe();
    ASSERT_TRUE(fs::exists(o.outPack));
    // No temporary file may be left beside the pack after a successful bake.
    EXPECT_FALSE(fs::exists(o.outPack + ".tmp"));

    std::unique_ptr<platform::Content> c = platform::Content::LoadPack(o.outPack);
    EXPECT_EQ(c->SceneNames(), std::vector<std::string>{"Fixture"});
    ASSERT_NE(c->FindTemplate("fixture_thing"), nullptr);
    ASSERT_NE(c->FindSprite("ui_box"), nullptr);
    // page is an index into pages(), so a negative value would mean the sprite has no page to be
    // drawn from.
    EXPECT_GE(c->FindSprite("ui_box")->page, 0) << "the art is in an atlas page";
    EXPECT_FALSE(c->pages().empty());
    ASSERT_NE(c->FindFont("quicksand_bold"), nullptr);
    // Compares only the number of bytes: the font must be stored at its full size.
    EXPECT_EQ(c->FindFont("quicksand_bold")->data.size(), fs::file_size(PRED_FONT_PATH));
    ASSERT_NE(c->FindController("mover"), nullptr);

    platform::World w;
    // The content is attached before the scene is asked for by name. c is declared before w and so
    // is destroyed after it, which keeps the content alive as long as the world.
    c->Attach(w);
    w.LoadSceneNow("Fixture");
    EXPECT_NE(w.FindPath("Canvas/Go"), nullptr);
    // FindPath must also find inactive objects: the panel is there, but switched off.
    EXPECT_FALSE(w.FindPath("Canvas/Panel")->activeSelf());
    platform::GameObject* thing = platform::Instantiate(c->FindTemplate("fixture_thing"), nullptr);
    EXPECT_EQ(thing->tag(), "Thing");
    // One hit means that only the new copy is in the world and the template it was made from is
    // not counted.
    EXPECT_EQ(w.FindWithTag("Thing").size(), 1u);
}

TEST_F(BakeTest, BakingTwiceGivesTheSameBytes) {
    // Bakes to the given path and returns the file's bytes. The two runs use different paths, so
    // the output name must not find its way into the pack. The lambda returns a string, so it has
    // to use EXPECT: ASSERT only works in functions that return void.
    auto bakeTo = [&](const std::string& out) {
        bake::BakeOptions o;
        o.assetsDir = kGood;
        o.outPack = out;
        o.fonts = {{"quicksand_bold", PRED_FONT_PATH}};
        EXPECT_TRUE(bake::RunBake(o).ok());
        std::ifstream in(out, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    std::string a = bakeTo(dir + "/a.pack"), b = bakeTo(dir + "/b.pack");
    // Without this, two unreadable packs would both give an empty string and count as equal.
    EXPECT_FALSE(a.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // binary packs.
    EXPECT_TRUE(a == b) << "the pack is not reproducible";
}

}  // namespace

// ---- art pages by screen, at the scale shown -------------------------------------------

class ArtBakeTest : public BakeTest {
protected:
    // Writes one file below the scratch assets folder and creates the folders on its path, so
    // "art/home.svg" needs no preparation.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories(fs::path(dir + "/assets/" + rel).parent_path());
        std::ofstream(dir + "/assets/" + rel) << text;
    }
    // Each drawing is 40x20 units, the base of all sizes in the test below.
    void Svg(const std::string& name) {
        Write("art/" + name + ".svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
              "<rect width=\"40\" height=\"20\" fill=\"#FF6B57\"/></svg>");
    }
    // Bakes what Write and Svg have put in place, so call it after them. On errors it records a
    // failure and returns null, so the caller must check the result before using it.
    std::unique_ptr<platform::Content> Bake() {
        bake::BakeOptions o;
        o.assetsDir = dir + "/assets";
        o.outPack = dir + "/out/game.pack";
        o.artScale = 0.5f;
        bake::BakeReport r = bake::RunBake(o);
        EXPECT_TRUE(r.ok()) << Joined(Lines(r, dir));
        return r.ok() ? platform::Content::LoadPack(o.outPack) : nullptr;
    }
    // The sprite must exist, since the result of FindSprite is used directly. A negative page
    // becomes a huge index in the cast, and at() throws.
    static std::string GroupOf(const platform::Content& c, const std::string& sprite) {
        return c.pages().at(static_cast<size_t>(c.FindSprite(sprite)->page)).group;
    }
};

TEST_F(ArtBakeTest, ALevelsOwnArtIsOnItsOwnPagesAtTheScaleItsCameraShowsIt) {
    for (const char* s : {"home", "one_prop", "both_prop", "two_prop", "two_flat", "tint_only", "nobody"}) Svg(s);
    Write("scene.yaml", R"(scene: Main
objects:
  - {name: Home, components: [{class: SpriteRenderer, materials: [home]}]}
)");
    // one_prop is used directly, tint_only only by way of the material one_tint, and both_prop
    // again in level two. Each reaches its page group by a different route.
    Write("one.yaml", R"(materials:
  one_tint: {sprite: tint_only, color: "#FF0000"}
template: one
root:
  name: One
  children:
    - {name: A, components: [{class: SpriteRenderer, materials: [one_prop, one_tint]}]}
    - {name: B, components: [{class: SpriteRenderer, materials: [both_prop]}]}
)");
    // Level two's closest camera shows half the usual height (twice the
    // zoom), and its prop is drawn half as big again: 3x.
    Write("two.yaml", R"(template: two
root:
  name: Two
  children:
    - {name: Cam, components: [{class: Camera, size: 480}]}
    - name: Holder
      scale: [-1.5, 1.5]
      children:
        - {name: P, components: [{class: SpriteRenderer, materials: [two_prop]}]}
    - {name: B, components: [{class: SpriteRenderer, materials: [both_prop]}]}
    - name: Ui
      components: [{class: Canvas}]
      children:
        - {name: Flat, components: [{class: SpriteRenderer, materials: [two_flat]}]}
)");
    auto c = Bake();
    ASSERT_TRUE(c);
    EXPECT_EQ(GroupOf(*c, "home"), "shared") << "the scene's art";
    EXPECT_EQ(GroupOf(*c, "both_prop"), "shared") << "art two levels use";
    EXPECT_EQ(GroupOf(*c, "nobody"), "shared") << "art nothing names (code might)";
    EXPECT_EQ(GroupOf(*c, "one_prop"), "one");
    EXPECT_EQ(GroupOf(*c, "tint_only"), "one") << "through a material";
    EXPECT_EQ(GroupOf(*c, "two_prop"), "two");
    // No page may belong to a group other than these three, so a stray group fails even if no
    // sprite above is in it.
    for (const auto& p : c->pages()) {
        EXPECT_TRUE(p.group == "shared" || p.group == "one" || p.group == "two") << p.group;
    }
    // 40x20 units at half a pixel a unit: 20x10, times what the camera and scale show.
    struct Row {
        const char* sprite;
        int w, h;
    } rows[] = {
        {"home", 20, 10}, {"one_prop", 20, 10}, {"two_prop", 60, 30}, {"both_prop", 40, 20}, {"two_flat", 20, 10}};
    for (const Row& r : rows) {
        const platform::Sprite* s = c->FindSprite(r.sprite);
        EXPECT_EQ(s->w, r.w) << r.sprite;
        EXPECT_EQ(s->h, r.h) << r.sprite;
        // Baking at more or fewer pixels must change only the sharpness: the width in world units
        // stays 40 whether the sprite has 20 pixels or 60.
        EXPECT_EQ(s->unitsW, 40.f) << r.sprite << " keeps its size in the world";
    }
}
