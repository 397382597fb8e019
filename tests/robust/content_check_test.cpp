// The content check catches what the bake or the game's first frames would
// trip on, each with file:line:col, and reports the cause first: one mistake
// at a time in a copy of the real content.
#include <gtest/gtest.h>

#include <algorithm>

#include "Bake.h"
#include "YamlSource.h"
#include "game/GameClasses.h"
#include "platform/log/Log.h"
#include "robust_util.h"

namespace robust_test {
namespace {

// One edit to the copied content and the error it must cause. `find` and `replace` together choose
// the edit: two nulls delete the file, a null `find` with "" leaves it there with no bytes, and an
// empty `find` adds `replace` at the end.
struct Mistake {
    const char* name;
    const char* file;  // under assets/; "" for the folder itself
    const char* find;  // replaced once; "" appends; nullptr deletes the file (or empties the folder)
    const char* replace;
    const char* where;    // the first error starts with assets/<where>; "@" stands for the changed line
    const char* message;  // and contains this
};

// Some rows rest on their numbers. In "nested aliases" each level holds ten of the one before,
// from 10 values in `a` to 1000000 in `f`, well past 200000. -1e309 is beyond a double's range
// (about 1.8e308), while 1e38 fits even a float, so that row needs a limit on the value itself. A
// `where` that starts with ':' places the error on the assets folder and not on a file in it.
const Mistake kMistakes[] = {
    {"alias in its own anchor", "levels/level_001/level_001.yaml", "", "\ndefs2:\n  a: &a [1, *a]\n",
     "levels/level_001/level_001.yaml:", "a cycle"},
    {"merge key into itself", "levels/level_001/level_001.yaml", "", "\nm: &m {a: 1, <<: *m}\n",
     "levels/level_001/level_001.yaml:", "a cycle"},
    {"nested aliases", "levels/level_001/level_001.yaml", "",
     "\nbomb:\n  a: &a [x, x, x, x, x, x, x, x, x, x]\n  b: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
     "  c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\n  d: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
     "  e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]\n  f: &f [*e, *e, *e, *e, *e, *e, *e, *e, *e, *e]\n",
     "levels/level_001/level_001.yaml:", "expands to more than 200000 values"},
    {"a scene name typo on the reset button", "scene/game.yaml", "op: ResetGameData, arg: Game}",
     "op: ResetGameData, arg: Gaem}", "scene/game.yaml:@:", "loads scene \"Gaem\", which the content does not have"},
    {"a null reference", "scene/game.yaml", "gamePlay: GamePlay", "gamePlay: null",
     "scene/game.yaml:@:", "an empty reference"},
    {"an empty reference", "scene/game.yaml", "gamePlay: GamePlay",
     "gamePlay:", "scene/game.yaml:@:", "an empty reference"},
    {"a deleted reference the first frame uses", "scene/game.yaml", "gamePlay: GamePlay", "",
     "scene/game.yaml:", "level 1 could not be created: null reference"},
    {"a track of an unknown class", "levels/level_003/level_003.yaml", "prop: Camera.size", "prop: Kamera.size",
     "levels/level_003/level_003.yaml:@:", "unknown component class \"Kamera\""},
    {"a track of an unknown field", "levels/level_003/level_003.yaml", "prop: Camera.size", "prop: Camera.zoom",
     "levels/level_003/level_003.yaml:@:", "Camera has no number field \"zoom\""},
    {"a track on an object without the class", "levels/level_003/level_003.yaml", "{path: \"\", prop: Camera.size",
     "{path: \"\", prop: ParticleSystem.rate",
     "levels/level_003/level_003.yaml:", "which has no ParticleSystem component"},
    {"a number past what a double holds", "scene/game.yaml", "rect: {pos: [0, 960]", "rect: {pos: [-1e309, 960]",
     "scene/game.yaml:@:", "the number -1e309 is out of range"},
    {"an absurd clip length", "levels/level_002/level_002.yaml", "length: 1.6", "length: 1e38",
     "levels/level_002/level_002.yaml:@:", "the number 1e38 is out of range"},
    {"a negative particle rate", "levels/level_003/level_003.yaml", "rate: 28", "rate: -5",
     "levels/level_003/level_003.yaml:", "burst and rate must not be negative"},
    {"a broken SVG body", "art/choices/choice_l1_balloon.svg", "</svg>", "<g><path d=\"M0 0\"></svg>",
     "art/choices/choice_l1_balloon.svg:", "not a valid SVG"},
    {"an empty game scene", "scene/game.yaml", nullptr, "", "scene/game.yaml:1:1:", "empty content file"},
    {"no game scene", "scene/game.yaml", nullptr, nullptr, ":1:1:", "no scene"},
    {"an empty assets folder", "", nullptr, nullptr, ":1:1:", "no content files"},
    {"one tab in level 3", "levels/level_003/level_003.yaml", "\n  face: &face", "\n\tface: &face",
     "levels/level_003/level_003.yaml:@:2:", "YAML syntax error"},
};

class ContentCheck : public testing::TestWithParam<Mistake> {
protected:
    // Runs the check-only bake over an assets folder and returns the errors as text, in the order
    // the report holds them. Sorting is left to the caller.
    static std::vector<std::string> Check(const std::string& assets) {
        game::RegisterAllClasses();
        platform::Log::SetEcho(false);
        bake::BakeOptions o;
        o.assetsDir = assets;
        o.checkOnly = true;
        o.startScene = "Game";
        o.fonts = {{"quicksand_bold", "unused"}};
        o.audioDir = std::string(PRED_BINARY_DIR) + "/gen/audio";
        bake::BakeReport r = bake::RunBake(o);
        std::vector<std::string> out;
        for (const auto& e : r.errors) out.push_back(e.Describe());
        return out;
    }
};

// Each row gets its own fresh copy of the assets, so the edits neither add up nor touch the source
// tree.
TEST_P(ContentCheck, TheMistakeIsReportedFirstWithItsPlace) {
    const Mistake& m = GetParam();
    TempDir d;
    const std::string assets = d.path() + "/assets";
    fs::copy(std::string(PRED_SOURCE_DIR) + "/assets", assets, fs::copy_options::recursive);
    const std::string file = assets + "/" + m.file;
    std::string where = m.where;
    // This case must come first: the folder row also has a null `find` and `replace`, and the next
    // branch would then try to remove the assets folder itself.
    if (std::string(m.file).empty()) {
        for (const auto& e : fs::directory_iterator(assets)) fs::remove_all(e.path());
    } else if (!m.find && !m.replace) {
        fs::remove(file);
    } else if (!m.find) {
        // `replace` is not null here, because the branch above took the rows where both are.
        // Truncating and writing "" leaves a file of zero bytes.
        std::ofstream(file, std::ios::trunc) << m.replace;
    } else {
        // Read and written back in binary, so the edit is the only difference from the real file.
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        // `find` is known not to be null by now, which building a std::string from it requires.
        if (std::string(m.find).empty()) {
            text += m.replace;
        } else {
            // Only the first match is changed. If the content has moved on and the text is gone,
            // the test stops here, since it would otherwise check content with no mistake in it.
            const auto at = text.find(m.find);
            ASSERT_NE(at, std::string::npos) << m.find << " not in " << m.file;
            text.replace(at, std::string(m.find).size(), m.replace);
            // Content moves as scenes are reworked: place the expected error on the changed line itself.
            const std::size_t line = 1 +
                                     std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') +
                                     (m.find[0] == '\n' ? 1 : 0);
            // With 11 newlines before the match the changed line is 12, so "scene/game.yaml:@:"
            // becomes "scene/game.yaml:12:". A `find` that begins with a newline matches at the
            // end of the line before, hence the extra 1: the tab row changes the line after that
            // newline. Rows without '@' leave the line open.
            if (const auto mark = where.find('@'); mark != std::string::npos)
                where.replace(mark, 1, std::to_string(line));
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    const std::vector<std::string> errors = Check(assets);
    ASSERT_FALSE(errors.empty()) << m.name << " passed the check";
    // The bake's main sorts syntax errors first; the rest by place.
    std::vector<std::string> sorted = errors;
    // Comparing the two bools with > puts true before false, so syntax errors move to the front.
    // The sort is stable, so within each group the report's own order holds.
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return (a.find("YAML syntax error") != std::string::npos) > (b.find("YAML syntax error") != std::string::npos);
    });
    const std::string& first = sorted[0];
    // rfind with position 0 looks only at the start, so 0 means "starts with". The expected start
    // is "<assets>/scene/game.yaml:1:1:" for a file but "<assets>:1:1:" for the folder, with no
    // slash between.
    EXPECT_EQ(first.rfind(assets + (where[0] == ':' ? "" : "/") + where, 0), 0u) << first;
    EXPECT_NE(first.find(m.message), std::string::npos) << first;
    for (const std::string& e : errors) EXPECT_EQ(e.rfind(assets, 0), 0u) << "every error has its place: " << e;
    // Keeps one mistake from setting off a long list in which its cause would be lost.
    EXPECT_LE(errors.size(), 2u) << "the cause, and at most one thing that follows from it:\n" << errors.back();
}

INSTANTIATE_TEST_SUITE_P(Mistakes, ContentCheck, testing::ValuesIn(kMistakes),
                         [](const testing::TestParamInfo<Mistake>& i) {
                             // GoogleTest takes only letters, digits and underscores here, so "one
                             // tab in level 3" becomes "one_tab_in_level_3". Names must still
                             // differ from each other after that.
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The baseline for the cases above: an error already in the untouched content would show up in
// their reports too. It reads the source tree directly, and the options match those in Check.
TEST(ContentCheckPristine, TheRealContentPassesWithItsFirstFramesPlayed) {
    game::RegisterAllClasses();
    platform::Log::SetEcho(false);
    bake::BakeOptions o;
    o.assetsDir = std::string(PRED_SOURCE_DIR) + "/assets";
    o.checkOnly = true;
    o.startScene = "Game";
    o.fonts = {{"quicksand_bold", "unused"}};
    o.audioDir = std::string(PRED_BINARY_DIR) + "/gen/audio";
    bake::BakeReport r = bake::RunBake(o);
    // One failure for each error, so a single run lists them all with their places.
    for (const auto& e : r.errors) ADD_FAILURE() << e.Describe();
}

}  // namespace
}  // namespace robust_test
