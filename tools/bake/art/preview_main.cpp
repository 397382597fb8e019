// art_preview: looks at the art the way a player would.
//
//   art_preview sheet  OUT.png DIR...   contact sheet of every SVG under the dirs
//   art_preview people OUT.png ASSETS   the person rig in its variations
//   art_preview rooms  OUT.png ASSETS   every wall finish, seat and carpet in the room
//   art_preview atlas  OUTDIR  SCALE DIR...   packs the SVGs, writes the pages
//
// ASSETS is the assets/art folder. Output is for eyes only; nothing reads it.
#include "art/art.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gathers the .svg files below each directory, subfolders included. Directory iteration has no
// fixed order, so the final sort is what gives each run the same sequence. A directory that can't
// be opened throws, and main turns that into exit code 1.
std::vector<std::string> ListSvgs(const std::vector<std::string>& dirs) {
    std::vector<std::string> out;
    for (const auto& d : dirs)
        for (const auto& e : fs::recursive_directory_iterator(d))
            if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path().string());
    // Files in one directory compare by stem, so leaf.svg comes before leaf-big.svg. Comparing
    // their whole paths would reverse them, because '-' sorts before '.'.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).parent_path() != fs::path(b).parent_path() ? a < b : fs::path(a).stem() < fs::path(b).stem();
    });
    return out;
}

// Converts straight RGBA bytes to cairo's premultiplied ARGB32 words. The caller owns the returned
// surface and must destroy it.
cairo_surface_t* ToSurface(const bake::RasterImage& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        // The stride is in bytes and can exceed width * 4, so the row offset is added to the byte
        // pointer before the cast.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            uint32_t a = p[3];
            // Adding 127 makes the integer division round to nearest: c = 3 at a = 128 gives (384
            // + 127) / 255 = 2, where plain division would give 1. At a = 255 the colour is
            // unchanged.
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
        }
    }
    // The pixels were written behind cairo's back, so it has to be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    return s;
}

// Sprites by name, rasterised at one scale.
class Sprites {
public:
    // Only paths are collected here; rasterising waits for the first use in Get. Sprites are keyed
    // by file stem alone, so if two folders hold the same stem, the one later in ListSvgs order
    // wins.
    Sprites(const std::string& assets, float scale) : scale_(scale) {
        for (const auto& p : ListSvgs({assets})) paths_[fs::path(p).stem().string()] = p;
    }
    // The cache owns its surfaces. Pointers obtained through Get must not be used after this
    // object is gone.
    ~Sprites() {
        for (auto& [n, s] : cache_) cairo_surface_destroy(s.second);
    }
    float scale() const { return scale_; }

    // Draws sprite `name` with its pivot at (x, y) canvas units.
    void Draw(cairo_t* cr, const std::string& name, double x, double y, double rotDeg = 0, double sx = 1, double sy = 1,
              double alpha = 1) {
        // The reference stays valid while other sprites are added, since std::map does not move
        // its entries.
        auto& [img, surf] = Get(name);
        cairo_save(cr);
        // Cairo applies the last transform to the drawing first: the sprite is scaled, then
        // rotated, then moved. Scaling and rotation therefore act around the pivot, and sx = -1
        // mirrors the sprite in place. Only the position is multiplied by scale_, because the
        // image was already rasterised at that scale.
        cairo_translate(cr, x * scale_, y * scale_);
        cairo_rotate(cr, rotDeg * M_PI / 180.0);
        cairo_scale(cr, sx, sy);
        // Pivots are fractions of the image size. A 100 px wide image with pivotX 0.5 is placed at
        // -50, which puts its pivot on the origin.
        cairo_set_source_surface(cr, surf, -img.pivotX * img.width, -img.pivotY * img.height);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    const bake::RasterImage& Info(const std::string& name) { return Get(name).first; }

private:
    // Returns the cached image and surface, rasterising on the first request. An unknown name
    // throws, and a failed rasterisation leaves nothing in the cache, so a later call tries again.
    std::pair<bake::RasterImage, cairo_surface_t*>& Get(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        auto p = paths_.find(name);
        if (p == paths_.end()) throw std::runtime_error("no sprite named " + name);
        bake::RasterImage img = bake::RasterizeSvg(p->second, scale_);
        // This must come before the move below, because ToSurface reads the pixels in img.
        cairo_surface_t* s = ToSurface(img);
        return cache_.emplace(name, std::make_pair(std::move(img), s)).first->second;
    }
    float scale_;
    std::map<std::string, std::string> paths_;
    std::map<std::string, std::pair<bake::RasterImage, cairo_surface_t*>> cache_;
};

// Here x is the centre of the text and y its baseline, in the current cairo coordinates.
void Label(cairo_t* cr, double x, double y, double size, const std::string& text, double r = 0.17, double g = 0.13,
           double b = 0.2) {
    cairo_select_font_face(cr, "Quicksand", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_set_source_rgb(cr, r, g, b);
    // The bearing is the gap between the pen position and the first ink. With width 40, bearing 2
    // and x = 100 the pen starts at 78, and the ink runs from 80 to 120.
    cairo_move_to(cr, x - ext.width / 2 - ext.x_bearing, y);
    cairo_show_text(cr, text.c_str());
}

// Draws each file in its own cell with its name, size and pivot. A file that fails gets a red
// label and the rest are still drawn, but the result is then 1 instead of 0.
int Sheet(const std::string& out, const std::vector<std::string>& dirs) {
    auto files = ListSvgs(dirs);
    const int cell = 230, labelH = 34, cols = 8;
    // Rounds up, so a partly filled last row gets its space: 17 files give (17 + 7) / 8 = 3 rows.
    const int rows = static_cast<int>((files.size() + cols - 1) / cols);
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell, rows * (cell + labelH));
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    int failures = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * (cell + labelH);
        for (int ty = 0; ty < cell; ty += 16)
            for (int tx = 0; tx < cell; tx += 16) {
                // The checkerboard lets transparent areas of a sprite show.
                bool dark = ((tx + ty) / 16) % 2;
                cairo_set_source_rgb(cr, dark ? 0.78 : 0.86, dark ? 0.80 : 0.88, dark ? 0.84 : 0.9);
                cairo_rectangle(cr, cx + tx, cy + ty, 16, 16);
                cairo_fill(cr);
            }
        const std::string name = fs::path(files[i]).stem().string();
        try {
            std::ifstream in(files[i]);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            // The header is read ahead of rasterising because the scale depends on the sprite's
            // size. A 436 unit wide sprite gets 218 / 436 = 0.5, while a 50 unit one would get
            // 4.36 and is held at 2.
            bake::SvgHeader h = bake::ParseSvgHeader(text, files[i]);
            // Small sprites are blown up (at most 2x) so their details can be judged.
            float scale = std::min(2.0f, (cell - 12) / std::max(h.unitsW, h.unitsH));
            bake::RasterImage img = bake::RasterizeSvg(files[i], scale);
            cairo_surface_t* s = ToSurface(img);
            const double ox = cx + (cell - img.width) / 2.0, oy = cy + (cell - img.height) / 2.0;
            // Whole-pixel positions keep cairo from blending neighbouring pixels. The pivot marker
            // below starts from the same floored origin, so it stays aligned with the image.
            cairo_set_source_surface(cr, s, std::floor(ox), std::floor(oy));
            cairo_paint(cr);
            cairo_surface_destroy(s);
            // pivot marker
            cairo_set_source_rgb(cr, 1, 0, 0.6);
            cairo_arc(cr, std::floor(ox) + img.pivotX * img.width, std::floor(oy) + img.pivotY * img.height, 3, 0,
                      2 * M_PI);
            cairo_fill(cr);
            char size[64];
            std::snprintf(size, sizeof size, "%gx%g", h.unitsW, h.unitsH);
            Label(cr, cx + cell / 2.0, cy + cell + 14, 12, name);
            Label(cr, cx + cell / 2.0, cy + cell + 28, 11, size, 0.4, 0.4, 0.45);
        } catch (const std::exception& e) {
            ++failures;
            std::fprintf(stderr, "%s\n", e.what());
            Label(cr, cx + cell / 2.0, cy + cell + 14, 12, name + " FAILED", 0.9, 0.1, 0.1);
        }
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(surf, out.c_str());
    cairo_surface_destroy(surf);
    return failures ? 1 : 0;
}

// One person from rig parts. (x, y) is the point between the feet.
struct Person {
    // These are suffixes of sprite names: shirt "tomato" selects both person_arm_tomato and
    // person_body_tomato. A suffix without a matching file makes Draw throw.
    std::string skin = "light", face = "normal", hair = "short_brown", shirt = "tomato", legs = "dark";
    // Angles are in degrees, and positive values turn clockwise on the canvas. The right arm's
    // angle is not negated for the mirrored sprite, so a symmetric pose needs opposite signs, as
    // in 12 and -12.
    double armL = 12, armR = -12, lean = 0;
};

void DrawPerson(Sprites& sp, cairo_t* cr, const Person& p, double x, double y, double s = 1) {
    // Rig offsets from the neck point (body pivot), canvas units.
    const double neckY = y - 420 * s;
    // The draw order is the layering: the body covers the tops of legs and arms, and face and hair
    // go over the head. Each offset is multiplied by s so the joints stay together at other sizes;
    // y = 1560 with s = 0.9 puts the neck at 1182.
    sp.Draw(cr, "person_leg_" + p.legs, x - 40 * s, neckY + 236 * s, 0, s, s);
    sp.Draw(cr, "person_leg_" + p.legs, x + 40 * s, neckY + 236 * s, 0, -s, s);
    sp.Draw(cr, "person_arm_" + p.shirt, x - 80 * s, neckY + 48 * s, p.armL, s, s);
    sp.Draw(cr, "person_arm_" + p.shirt, x + 80 * s, neckY + 48 * s, p.armR, -s, s);
    sp.Draw(cr, "person_body_" + p.shirt, x, neckY, 0, s, s);
    // Head, face and hair share one anchor and one angle, so a lean moves them together.
    sp.Draw(cr, "person_head_" + p.skin, x, neckY + 8 * s, p.lean, s, s);
    sp.Draw(cr, "person_face_" + p.face, x, neckY + 8 * s, p.lean, s, s);
    sp.Draw(cr, "person_hair_" + p.hair, x, neckY + 8 * s, p.lean, s, s);
}

int People(const std::string& out, const std::string& assets) {
    const float scale = 0.5f;
    Sprites sp(assets, scale);
    const int W = 2400, H = 1600;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(W * scale), int(H * scale));
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 1.0, 0.957, 0.878);
    cairo_paint(cr);
    const char* skins[] = {"light", "tan", "brown"};
    const char* faces[] = {"normal", "happy", "angry", "sick", "cold", "hearts", "surprised"};
    const char* hairs[] = {"short_brown", "curly_black", "bun_red", "cap_blue", "spiky_blond"};
    const char* shirts[] = {"tomato", "leaf", "sea", "grape", "sun"};
    // The first row shows each of the seven faces once in the default pose. Skins repeat after
    // three people and hair and shirts after five, which varies the combinations.
    for (int i = 0; i < 7; ++i) {
        Person p;
        p.skin = skins[i % 3];
        p.face = faces[i];
        p.hair = hairs[i % 5];
        p.shirt = shirts[i % 5];
        p.legs = i % 2 ? "blue" : "dark";
        double x = 170 + i * 340, y = 740;
        sp.Draw(cr, "fx_shadow", x, y - 8);
        DrawPerson(sp, cr, p, x, y);
    }
    // The second row tests the joints: from left to right armL goes from 40 to 120, armR from -150
    // to -30 and the lean from -12 to 12.
    for (int i = 0; i < 5; ++i) {
        Person p;
        p.skin = skins[(i + 1) % 3];
        p.face = faces[(i + 3) % 7];
        p.hair = hairs[(i + 2) % 5];
        p.shirt = shirts[(i + 3) % 5];
        p.legs = i % 2 ? "dark" : "blue";
        p.armL = 40 + i * 20;
        p.armR = -150 + i * 30;
        p.lean = (i - 2) * 6;
        double x = 250 + i * 480, y = 1540;
        sp.Draw(cr, "fx_shadow", x, y - 8);
        DrawPerson(sp, cr, p, x, y);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(surf, out.c_str());
    cairo_surface_destroy(surf);
    return 0;
}

int Rooms(const std::string& out, const std::string& assets) {
    const float scale = 0.4f;
    Sprites sp(assets, scale);
    const char* walls[] = {"", "home_wall_stripes", "home_wall_dots", "home_wall_bricks"};
    const char* seats[] = {"home_seat_sofa", "home_seat_armchair", "home_seat_beanbag", "home_seat_sofa"};
    const char* carpets[] = {"home_carpet_round", "home_carpet_stripes", "home_carpet_star", "home_carpet_round"};
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(4 * 1100 * scale), int(1920 * scale));
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_paint(cr);
    for (int i = 0; i < 4; ++i) {
        // A clip can only be narrowed, so each panel needs its own save and restore. The restore
        // also undoes the translation, on top of which Draw adds its own.
        cairo_save(cr);
        cairo_translate(cr, i * 1100 * scale, 0);
        // Panels are 1100 units apart but clipped to 1080, leaving a dark gap of 20 units, or 8
        // px, between them.
        cairo_rectangle(cr, 0, 0, 1080 * scale, 1920 * scale);
        cairo_clip(cr);
        sp.Draw(cr, "home_room", 540, 960);
        // An empty name means no wall overlay. Passing it to Draw would throw.
        if (*walls[i]) sp.Draw(cr, walls[i], 540, 0);
        sp.Draw(cr, carpets[i], 540, 1440);
        sp.Draw(cr, seats[i], 320, 1330);
        Person p;
        p.skin = i == 1 ? "brown" : "light";
        p.hair = i == 2 ? "curly_black" : "spiky_blond";
        p.shirt = i == 3 ? "grape" : "sun";
        p.face = i == 3 ? "surprised" : "normal";
        sp.Draw(cr, "fx_shadow", 800, 1555);
        DrawPerson(sp, cr, p, 800, 1560, 0.9);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(surf, out.c_str());
    cairo_surface_destroy(surf);
    return 0;
}

// Rasterises everything at one scale and packs it. A single bad SVG throws out of the loop, before
// the output folder is created.
int AtlasDump(const std::string& outDir, float scale, const std::vector<std::string>& dirs) {
    std::vector<bake::RasterImage> imgs;
    for (const auto& f : ListSvgs(dirs)) imgs.push_back(bake::RasterizeSvg(f, scale));
    bake::Atlas a = bake::PackAtlas(std::move(imgs));
    fs::create_directories(outDir);
    for (size_t i = 0; i < a.pagesPng.size(); ++i) {
        // Binary mode keeps newline translation away from the PNG bytes.
        std::ofstream o(outDir + "/page_" + std::to_string(i) + ".png", std::ios::binary);
        o.write(reinterpret_cast<const char*>(a.pagesPng[i].data()), std::streamsize(a.pagesPng[i].size()));
    }
    std::printf("pageSize %d, %zu pages, %zu sprites\n", a.pageSize, a.pagesPng.size(), a.rects.size());
    return 0;
}

}  // namespace

// Exit codes are 0 for success, 1 for a failure and 2 for a command line that matches no mode. The
// scale is parsed inside the try, so a non-numeric SCALE is reported as an error with code 1, not
// as usage.
int main(int argc, char** argv) {
    try {
        if (argc >= 4 && std::string(argv[1]) == "sheet")
            return Sheet(argv[2], std::vector<std::string>(argv + 3, argv + argc));
        if (argc == 4 && std::string(argv[1]) == "people") return People(argv[2], argv[3]);
        if (argc == 4 && std::string(argv[1]) == "rooms") return Rooms(argv[2], argv[3]);
        if (argc >= 5 && std::string(argv[1]) == "atlas")
            return AtlasDump(argv[2], std::stof(argv[3]), std::vector<std::string>(argv + 4, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "art_preview: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: art_preview sheet OUT.png DIR... | people OUT.png ASSETS | rooms OUT.png ASSETS |"
                 " atlas OUTDIR SCALE DIR...\n");
    return 2;
}
