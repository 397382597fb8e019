// The shipped art: every SVG must bake, names must be unique, and the sprites
// that game code asks for by name must keep their size and pivot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "art/art.h"

namespace fs = std::filesystem;

namespace {

const fs::path kArt = fs::path(PRED_SOURCE_DIR) / "assets" / "art";

std::vector<fs::path> AllSvgs() {
    std::vector<fs::path> out;
    // The extension test is case-sensitive, so a file ending in ".SVG" is passed over.
    for (const auto& e : fs::recursive_directory_iterator(kArt))
        if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
    // Directory iteration has no specified order. Sorting makes failures come out in the same
    // order on each machine, and decides which of two files with the same name counts as the
    // first.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ShippedArt, EverySvgRasterisesAndShowsSomething) {
    const auto files = AllSvgs();
    // With no files the loop below would check nothing and the test would pass, so an empty list
    // has to fail here.
    ASSERT_FALSE(files.empty()) << "no SVGs under " << kArt;
    for (const auto& f : files) {
        try {
            auto img = bake::RasterizeSvg(f.string(), 0.5f);
            bool visible = false;
            // Pixels are four bytes each with alpha last, so the scan starts at byte 3 and steps
            // by 4. It stops at the first pixel whose alpha is not zero; one faintly visible pixel
            // is enough.
            for (size_t i = 3; i < img.rgba.size() && !visible; i += 4) visible = img.rgba[i] != 0;
            EXPECT_TRUE(visible) << f << " renders fully transparent (content outside the viewBox?)";
        } catch (const std::exception& e) {
            // Caught for each file, so one broken SVG is reported and the rest are still checked.
            // An exception leaving the loop would end the test at the first bad file.
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(ShippedArt, SpriteNamesAreUniqueAcrossGroups) {
    std::map<std::string, fs::path> seen;
    for (const auto& f : AllSvgs()) {
        // The stem drops both folder and extension, so common/icon.svg and ui/icon.svg would both
        // be "icon" and clash. Code asks for a sprite by this bare name, without its group.
        const std::string name = f.stem().string();
        // emplace leaves an existing entry alone, so on a clash it->second is still the first file
        // with that name, and the message can show both paths. A third file would also be compared
        // with the first.
        auto [it, fresh] = seen.emplace(name, f);
        EXPECT_TRUE(fresh) << "sprite name '" << name << "' is used by both " << it->second << " and " << f;
    }
}

// One expected sprite: its folder under the art root, its file name without ".svg", its size in
// sprite units and its pivot as a fraction of that size. For example, a pivotX of 0.5 on a width
// of 220 lies 110 units across.
struct Sprite {
    const char* group;
    const char* name;
    float w, h, pivotX, pivotY;
};

// Sprites the game, the scenes and the clips refer to by name.
const Sprite kCatalogue[] = {
    {"common", "fx_angry_emoji", 140, 140, 0.5, 0.5},
    {"common", "fx_confetti_a", 30, 18, 0.5, 0.5},
    {"common", "fx_confetti_b", 30, 18, 0.5, 0.5},
    {"common", "fx_confetti_c", 30, 18, 0.5, 0.5},
    {"common", "fx_confetti_d", 30, 18, 0.5, 0.5},
    {"common", "fx_confetti_e", 30, 18, 0.5, 0.5},
    {"common", "fx_heart", 80, 80, 0.5, 0.5},
    {"common", "fx_shadow", 240, 60, 0.5, 0.5},
    {"common", "fx_shine", 260, 260, 0.5, 0.5},
    {"common", "fx_smoke_puff", 160, 160, 0.5, 0.5},
    {"common", "fx_sparkle", 90, 90, 0.5, 0.5},
    {"common", "fx_star", 70, 70, 0.5, 0.5},
    {"common", "fx_steam", 90, 120, 0.5, 1},
    {"common", "fx_water_drop", 50, 70, 0.5, 0.5},
    {"common", "person_arm_grape", 70, 200, 0.5, 0.1},
    {"common", "person_arm_leaf", 70, 200, 0.5, 0.1},
    {"common", "person_arm_sea", 70, 200, 0.5, 0.1},
    {"common", "person_arm_sun", 70, 200, 0.5, 0.1},
    {"common", "person_arm_tomato", 70, 200, 0.5, 0.1},
    {"common", "person_body_grape", 200, 260, 0.5, 0},
    {"common", "person_body_leaf", 200, 260, 0.5, 0},
    {"common", "person_body_sea", 200, 260, 0.5, 0},
    {"common", "person_body_sun", 200, 260, 0.5, 0},
    {"common", "person_body_tomato", 200, 260, 0.5, 0},
    {"common", "person_face_angry", 220, 220, 0.5, 0.9},
    {"common", "person_face_cold", 220, 220, 0.5, 0.9},
    {"common", "person_face_happy", 220, 220, 0.5, 0.9},
    {"common", "person_face_hearts", 220, 220, 0.5, 0.9},
    {"common", "person_face_normal", 220, 220, 0.5, 0.9},
    {"common", "person_face_sick", 220, 220, 0.5, 0.9},
    {"common", "person_face_surprised", 220, 220, 0.5, 0.9},
    {"common", "person_hair_bun_red", 280, 280, 0.5, 0.85},
    {"common", "person_hair_cap_blue", 280, 280, 0.5, 0.85},
    {"common", "person_hair_curly_black", 280, 280, 0.5, 0.85},
    {"common", "person_hair_short_brown", 280, 280, 0.5, 0.85},
    {"common", "person_hair_spiky_blond", 280, 280, 0.5, 0.85},
    {"common", "person_head_brown", 220, 220, 0.5, 0.9},
    {"common", "person_head_light", 220, 220, 0.5, 0.9},
    {"common", "person_head_tan", 220, 220, 0.5, 0.9},
    {"common", "person_leg_blue", 80, 200, 0.5, 0.08},
    {"common", "person_leg_dark", 80, 200, 0.5, 0.08},
    {"ui", "icon_coin", 110, 110, 0.5, 0.5},
    {"ui", "icon_fx_off", 110, 110, 0.5, 0.5},
    {"ui", "icon_fx_on", 110, 110, 0.5, 0.5},
    {"ui", "icon_home", 110, 110, 0.5, 0.5},
    {"ui", "icon_levels", 110, 110, 0.5, 0.5},
    {"ui", "icon_lock", 110, 110, 0.5, 0.5},
    {"ui", "icon_music_off", 110, 110, 0.5, 0.5},
    {"ui", "icon_music_on", 110, 110, 0.5, 0.5},
    {"ui", "icon_next", 110, 110, 0.5, 0.5},
    {"ui", "icon_play", 110, 110, 0.5, 0.5},
    {"ui", "icon_reset", 110, 110, 0.5, 0.5},
    {"ui", "icon_restart", 110, 110, 0.5, 0.5},
    {"ui", "icon_video", 110, 110, 0.5, 0.5},
    {"ui", "ui_banner_fail", 920, 320, 0.5, 0.5},
    {"ui", "ui_banner_failcontinue", 920, 320, 0.5, 0.5},
    {"ui", "ui_banner_success", 920, 320, 0.5, 0.5},
    {"ui", "ui_bottom_tray", 1080, 560, 0.5, 0.5},
    {"ui", "ui_btn_blue", 440, 150, 0.5, 0.5},
    {"ui", "ui_btn_green", 440, 150, 0.5, 0.5},
    {"ui", "ui_btn_orange", 440, 150, 0.5, 0.5},
    {"ui", "ui_btn_pink", 440, 150, 0.5, 0.5},
    {"ui", "ui_btn_round_blue", 150, 150, 0.5, 0.5},
    {"ui", "ui_btn_round_orange", 150, 150, 0.5, 0.5},
    {"ui", "ui_card", 440, 280, 0.5, 0.5},
    {"ui", "ui_card_video", 440, 280, 0.5, 0.5},
    {"ui", "ui_dim", 16, 16, 0.5, 0.5},
    {"ui", "ui_gold_pill", 320, 110, 0.5, 0.5},
    {"ui", "ui_hand", 200, 220, 0.285, 0.03},
    {"ui", "ui_level_tile", 220, 220, 0.5, 0.5},
    {"ui", "ui_level_tile_locked", 220, 220, 0.5, 0.5},
    {"ui", "ui_logo", 900, 300, 0.5, 0.5},
    {"ui", "ui_panel", 960, 1200, 0.5, 0.5},
    {"ui", "ui_topbar", 1080, 200, 0.5, 0.5},
    {"home", "home_carpet_round", 700, 240, 0.5, 0.5},
    {"home", "home_carpet_star", 700, 240, 0.5, 0.5},
    {"home", "home_carpet_stripes", 700, 240, 0.5, 0.5},
    {"home", "home_room", 1080, 1920, 0.5, 0.5},
    {"home", "home_seat_armchair", 420, 360, 0.5, 1},
    {"home", "home_seat_beanbag", 336, 238, 0.5, 1},  // placed, it matches the other seats
    {"home", "home_seat_sofa", 500, 360, 0.5, 1},
    {"home", "home_wall_bricks", 1080, 1100, 0.5, 0},
    {"home", "home_wall_dots", 1080, 1100, 0.5, 0},
    {"home", "home_wall_stripes", 1080, 1100, 0.5, 0},
};

TEST(ShippedArt, CatalogueSpritesKeepTheirSizeAndPivot) {
    for (const Sprite& s : kCatalogue) {
        // The row {"common", "fx_heart", ...} becomes common/fx_heart.svg under the art root, so
        // moving a sprite to another group fails here even if its name stays the same.
        const fs::path f = kArt / s.group / (std::string(s.name) + ".svg");
        SCOPED_TRACE(f.string());
        // A missing file ends the whole test, so the rows after it go unchecked until it is back.
        ASSERT_TRUE(fs::exists(f)) << "missing sprite " << s.name;
        // The sizes compared below are in units, which do not change with the scale, so a small
        // bake is enough: home_room takes about 270 by 480 pixels here and still reports 1080 by
        // 1920 units.
        auto img = bake::RasterizeSvg(f.string(), 0.25f);
        EXPECT_FLOAT_EQ(img.unitsW, s.w);
        EXPECT_FLOAT_EQ(img.unitsH, s.h);
        // The pivot is compared with a small tolerance, as fractions such as 0.285 have no exact
        // binary form.
        EXPECT_NEAR(img.pivotX, s.pivotX, 1e-4);
        EXPECT_NEAR(img.pivotY, s.pivotY, 1e-4);
    }
}

TEST(ShippedArt, RigOverlaysShareTheHeadPivot) {
    // Head, face and hair are drawn at one point with one rotation, so the
    // pivot must land on the same spot of the head in each of them. Hair is a
    // larger canvas holding the head canvas at (30, 40).
    auto head = bake::RasterizeSvg((kArt / "common" / "person_head_light.svg").string(), 0.25f);
    // Turns the fractional pivot into units on the head canvas: 0.5 * 220 = 110 across and 0.9 *
    // 220 = 198 along the other axis. Every overlay is measured against this point.
    const float neckX = head.pivotX * head.unitsW, neckY = head.pivotY * head.unitsH;
    // Goes by file name and not by the catalogue, so a new face, head or hair is checked as soon
    // as its file exists.
    for (const auto& f : AllSvgs()) {
        const std::string n = f.stem().string();
        // rfind with position 0 can match only at the start, so this is a prefix test. A name with
        // "person_face_" further in does not count.
        const bool face = n.rfind("person_face_", 0) == 0 || n.rfind("person_head_", 0) == 0;
        const bool hair = n.rfind("person_hair_", 0) == 0;
        if (!face && !hair) continue;
        SCOPED_TRACE(n);
        auto img = bake::RasterizeSvg(f.string(), 0.25f);
        // Hair pivots are measured on the larger canvas, so the head's offset inside it is taken
        // off first. A 280 by 280 hair with pivot (0.5, 0.85) gives 140 - 30 = 110 and 238 - 40 =
        // 198, the same point as on the head.
        const float ox = hair ? 30.0f : 0.0f, oy = hair ? 40.0f : 0.0f;
        // Half a unit of slack allows for pivots written with few decimals; a larger gap would
        // make the parts drift apart as the head turns.
        EXPECT_NEAR(img.pivotX * img.unitsW - ox, neckX, 0.5);
        EXPECT_NEAR(img.pivotY * img.unitsH - oy, neckY, 0.5);
    }
}

}  // namespace
