// Atlas packing: MaxRects (best short side fit) on square pages, then the
// smallest page side that keeps the same page count.
#include "art.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace bake {
namespace {

// Half-open: x + w and y + h are the first column and row outside, so rects that merely touch do
// not overlap.
struct Rect {
    int x, y, w, h;
};

// Shared edges count as contained, so two equal rects contain each other; the pruning in Place
// relies on this to detect them.
bool Contains(const Rect& a, const Rect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// Tracks the empty space of one page as the largest free rects, which may overlap one another.
// Find only proposes a position; Place must follow before the next Find, or two cells could get
// the same spot.
class MaxRectsPage {
public:
    MaxRectsPage(int w, int h) { free_.push_back({0, 0, w, h}); }

    // Best short side fit; ties broken by long side, then top-most, then left-most.
    bool Find(int w, int h, Rect& out, std::tuple<int, int, int, int>& score) const {
        bool found = false;
        for (const Rect& f : free_) {
            if (f.w < w || f.h < h) continue;
            // For a 30x20 cell, a 100x25 free rect leaves 70 and 5 and scores (5, 70), beating a
            // 40x40 one that scores (10, 20). Lower is better, and cells are never rotated.
            int dw = f.w - w, dh = f.h - h;
            auto s = std::make_tuple(std::min(dw, dh), std::max(dw, dh), f.y, f.x);
            if (!found || s < score) {
                score = s;
                out = {f.x, f.y, w, h};
                found = true;
            }
        }
        return found;
    }

    // Cuts the used rect out of each free rect it overlaps, leaving up to four strips that keep
    // the full extent of the old rect. Placing 30x20 at the corner of an empty 100x100 page leaves
    // a 70x100 strip on the right and a 100x80 strip below. They share the lower right area, so a
    // later cell can use it from either.
    void Place(const Rect& used) {
        std::vector<Rect> next;
        next.reserve(free_.size() + 4);
        for (const Rect& f : free_) {
            if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
                next.push_back(f);
                continue;
            }
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Drop free rects wholly inside another (keep the first of equal pairs).
        std::vector<Rect> pruned;
        pruned.reserve(next.size());
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j || !Contains(next[j], next[i])) continue;
                bool equal = Contains(next[i], next[j]);
                // Of two equal rects, the later sees j < i and goes, while the earlier stays.
                // Without the index test both would be dropped and their space lost.
                inside = !equal || j < i;
            }
            if (!inside) pruned.push_back(next[i]);
        }
        free_ = std::move(pruned);
    }

private:
    std::vector<Rect> free_;
};

struct Cell {
    size_t image;  // index into the name-sorted images
    int w, h;      // with padding
};

struct Placement {
    int page = 0, x = 0, y = 0;
};

// Packs cells (already in packing order) on pages of the given side.
// Returns the page count; fills `where` indexed by image.
int PackOnPages(const std::vector<Cell>& cells, int w, int h, std::vector<Placement>& where) {
    std::vector<MaxRectsPage> pages;
    for (const Cell& c : cells) {
        bool placed = false;
        // First fit across pages: the earliest page with room takes the cell, even if a later one
        // would fit it more tightly. A new page opens only when all existing ones refuse, so small
        // cells still fill gaps on early pages.
        for (size_t p = 0; p < pages.size() && !placed; ++p) {
            Rect r{};
            std::tuple<int, int, int, int> score;
            if (pages[p].Find(c.w, c.h, r, score)) {
                pages[p].Place(r);
                where[c.image] = {static_cast<int>(p), r.x, r.y};
                placed = true;
            }
        }
        if (!placed) {
            pages.emplace_back(w, h);
            Rect r{};
            std::tuple<int, int, int, int> score;
            // An empty page refuses only a cell larger than itself. PackAtlas keeps w and h at or
            // above the largest regular cell, so this guards against a caller that does not.
            if (!pages.back().Find(c.w, c.h, r, score)) throw std::logic_error("PackAtlas: cell larger than a page");
            pages.back().Place(r);
            where[c.image] = {static_cast<int>(pages.size() - 1), r.x, r.y};
        }
    }
    return static_cast<int>(pages.size());
}

// Copies the image into the page at (x, y) and smears its edge pixels
// outwards `pad` pixels on every side.
void BlitExtruded(std::vector<uint8_t>& page, int pageW, const RasterImage& img, int x, int y, int pad) {
    for (int dy = -pad; dy < img.height + pad; ++dy) {
        // Clamping the source row and column does the smearing: for a 10 pixel wide image with pad
        // 2, dx runs from -2 to 11 and reads columns 0, 0, 0, 1 ... 9, 9, 9. Corners repeat the
        // corner pixel. The caller must leave pad pixels free around (x, y), as nothing here
        // checks the page bounds.
        const int sy = std::clamp(dy, 0, img.height - 1);
        uint8_t* dst = page.data() + (static_cast<size_t>(y + dy) * pageW + (x - pad)) * 4;
        for (int dx = -pad; dx < img.width + pad; ++dx, dst += 4) {
            const int sx = std::clamp(dx, 0, img.width - 1);
            const uint8_t* src = img.rgba.data() + (static_cast<size_t>(sy) * img.width + sx) * 4;
            std::copy(src, src + 4, dst);
        }
    }
}

}  // namespace

// Checks the input, splits off images too large for a regular page, searches for the page size
// with trial packings, then packs once more for real and draws. Indices into the name-sorted
// images tie cells, placements and rects together, so images must not be reordered after the sort.
Atlas PackAtlas(std::vector<RasterImage> images, int maxPageSize, int padding, PageShape shape) {
    if (maxPageSize <= 0)
        throw std::invalid_argument("PackAtlas: maxPageSize " + std::to_string(maxPageSize) + " must be positive");
    if (padding < 0)
        throw std::invalid_argument("PackAtlas: padding " + std::to_string(padding) + " must not be negative");

    // Sorting by name makes the result independent of input order, puts duplicates next to each
    // other for the check below, and gives the output rects their order.
    std::sort(images.begin(), images.end(), [](const RasterImage& a, const RasterImage& b) { return a.name < b.name; });
    for (size_t i = 0; i < images.size(); ++i) {
        const RasterImage& im = images[i];
        if (im.name.empty()) throw std::invalid_argument("PackAtlas: an image has no name");
        if (i > 0 && images[i - 1].name == im.name)
            throw std::invalid_argument("PackAtlas: duplicate image name '" + im.name + "'");
        if (im.width <= 0 || im.height <= 0)
            throw std::invalid_argument("PackAtlas: image '" + im.name + "' has size " + std::to_string(im.width) +
                                        "x" + std::to_string(im.height));
        // BlitExtruded computes its reads from width and height alone, so a short buffer would be
        // read past its end.
        if (im.rgba.size() != static_cast<size_t>(im.width) * im.height * 4)
            throw std::invalid_argument("PackAtlas: image '" + im.name + "' has " + std::to_string(im.rgba.size()) +
                                        " bytes of pixels, expected " +
                                        std::to_string(static_cast<size_t>(im.width) * im.height * 4));
    }

    std::vector<Cell> regular, oversized;
    for (size_t i = 0; i < images.size(); ++i) {
        // Padding counts on both sides: with padding 2 and a limit of 2048, an image 2044 pixels
        // wide still fits a regular page, while one of 2045 gets its own.
        Cell c{i, images[i].width + 2 * padding, images[i].height + 2 * padding};
        (c.w > maxPageSize || c.h > maxPageSize ? oversized : regular).push_back(c);
    }
    // Big first: longest side, then area, then name (the index is name order).
    std::sort(regular.begin(), regular.end(), [](const Cell& a, const Cell& b) {
        // Sizes are negated so the ascending sort puts large cells first. The image index makes
        // each key unique, which leaves no tie for std::sort to order arbitrarily.
        auto ka = std::make_tuple(-std::max(a.w, a.h), -static_cast<long>(a.w) * a.h, a.image);
        auto kb = std::make_tuple(-std::max(b.w, b.h), -static_cast<long>(b.w) * b.h, b.image);
        return ka < kb;
    });

    std::vector<Placement> where(images.size());
    int pageW = 0, pageH = 0, pageCount = 0;
    if (!regular.empty()) {
        // Packing at the full size sets the page count that the smaller sizes tried below must not
        // exceed.
        pageCount = PackOnPages(regular, maxPageSize, maxPageSize, where);
        // No page can be narrower than the widest cell or lower than the tallest, so the searches
        // start from these.
        int loW = 0, loH = 0;
        for (const Cell& c : regular) {
            loW = std::max(loW, c.w);
            loH = std::max(loH, c.h);
        }
        // Takes the placements of the trial packings, which are thrown away; only the page count
        // they return matters.
        std::vector<Placement> trial(images.size());
        // The smallest height of pages `w` wide that holds everything on as many pages.
        auto fewestRows = [&](int w, int lo) {
            // hi is always a height known to work: at first the full height, which the caller has
            // already tried for this width, later a mid that passed.
            int hi = maxPageSize;
            while (lo < hi) {
                int mid = lo + (hi - lo) / 2;
                if (PackOnPages(regular, w, mid, trial) <= pageCount)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return hi;
        };
        if (shape == PageShape::Square) {
            // A square side must cover the largest cell in both directions. From lo 300 and hi
            // 2048 the first trial is 1174; if it holds the cells, the search goes on below it,
            // otherwise from 1175.
            int lo = std::max(loW, loH), hi = maxPageSize;
            while (lo < hi) {
                int mid = lo + (hi - lo) / 2;
                if (PackOnPages(regular, mid, mid, trial) <= pageCount)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            pageW = pageH = hi;
        } else {
            // Every width (in steps of 8), each with its fewest rows: the fewest pixels win.
            long best = -1;
            // The last step is cut short so that the full width is tried too: from 2030 with a
            // limit of 2048 the widths are 2030, 2038, 2046 and 2048, then 2049 ends the loop. The
            // full width is known to reach the page count, so some size is always chosen.
            for (int w = loW; w <= maxPageSize; w = w == maxPageSize ? w + 1 : std::min(maxPageSize, w + 8)) {
                if (PackOnPages(regular, w, maxPageSize, trial) > pageCount) continue;
                int h = fewestRows(w, loH);
                long area = static_cast<long>(w) * h;
                // The strict comparison keeps the narrower page when two have the same area.
                if (best < 0 || area < best) {
                    best = area;
                    pageW = w;
                    pageH = h;
                }
            }
        }
        // Packs again at the chosen size, because the placements in where still belong to the
        // full-size pages.
        pageCount = PackOnPages(regular, pageW, pageH, where);
    }

    // If there are no regular images, the page sizes and the page count stay 0 and the oversized
    // pages start at index 0.
    Atlas atlas;
    atlas.pageSize = pageW;
    atlas.pageW = pageW;
    atlas.pageH = pageH;
    std::vector<std::vector<uint8_t>> pixels(pageCount,
                                             std::vector<uint8_t>(static_cast<size_t>(pageW) * pageH * 4, 0));
    for (const Cell& c : regular) {
        // A placement is the corner of the padded cell; the image itself starts padding pixels
        // further in.
        const Placement& p = where[c.image];
        BlitExtruded(pixels[p.page], pageW, images[c.image], p.x + padding, p.y + padding, padding);
    }
    for (auto& px : pixels) atlas.pagesPng.push_back(EncodePng(pageW, pageH, px));

    // Oversized images: one page each, in name order (cells are already in name order).
    for (const Cell& c : oversized) {
        // The page is exactly the padded cell. Its index is the number of pages encoded so far, so
        // it has to be read before the push, and oversized pages follow the regular ones.
        std::vector<uint8_t> px(static_cast<size_t>(c.w) * c.h * 4, 0);
        BlitExtruded(px, c.w, images[c.image], padding, padding, padding);
        where[c.image] = {static_cast<int>(atlas.pagesPng.size()), 0, 0};
        atlas.pagesPng.push_back(EncodePng(c.w, c.h, px));
    }

    atlas.rects.reserve(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const RasterImage& im = images[i];
        const Placement& p = where[i];
        // Adds the padding back, so the rect covers the image's own pixels on regular and
        // oversized pages alike.
        atlas.rects.push_back({im.name, p.page, p.x + padding, p.y + padding, im.width, im.height, im.unitsW, im.unitsH,
                               im.pivotX, im.pivotY});
    }
    return atlas;
}

}  // namespace bake
