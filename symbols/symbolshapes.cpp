/*
 * Draws the program's own symbols as black-and-white pixel grids. Each shape is a set of lines,
 * rings, disks and polygons in a 16-unit design square, and Picture tests every pixel centre
 * against each primitive in turn. ownFiles pairs every file name with its own side and a drawing
 * callback. ownSymbolFiles lists those names and sides; drawSymbolShape finds a name, builds a
 * Picture at the asked side with strokes scaled up from the file's side, runs the callback and
 * hands over the pixels. Every primitive except clearDisk only sets pixels, so the order of calls
 * within a drawing matters.
 */
#include "symbols/symbolshapes.h"

#include <cmath>
#include <functional>
#include <initializer_list>

namespace oboro {

namespace {

// A point in design units, 0..16 across the symbol's square whatever the pixel side.
struct Pt {
    double x, y;
};

// A picture of side × side pixels, true for black. Stroke widths are given in pixels of
// the symbol's own picture and grow by `stroke` on a larger one.
class Picture {
public:
    // k_ is pixels per design unit: side 16 gives 1, side 48 gives 3, side 14 gives 0.875. stroke
    // multiplies every stroke width, and every pixel starts white.
    Picture(int side, double stroke)
        : side_(side), k_(side / 16.0), stroke_(stroke), px_(static_cast<size_t>(side * side), false)
    {
    }
    // Moves the pixel vector into the shape, so it is called once, after all drawing is done.
    SymbolShape take() { return SymbolShape(side_, std::move(px_)); }

    // Sets every pixel whose centre, in design units, passes the test.
    void paint(const std::function<bool(Pt design, double unitsPerPixel)>& inside)
    {
        // The test gets the pixel centre and the size of one pixel, both in design units, so it
        // can measure a distance in pixels by dividing by that size. Pixels are only ever set
        // here, so successive drawings add up.
        for (int j = 0; j < side_; ++j)
            for (int i = 0; i < side_; ++i)
                if (inside(Pt{(i + 0.5) / k_, (j + 0.5) / k_}, 1.0 / k_))
                    px_[static_cast<size_t>(j * side_ + i)] = true;
    }
    // A stroke of about `width` pixels along a segment.
    void line(Pt a, Pt b, double width = 1.0)
    {
        // Widths are in pixels of the file's own picture: side 48 drawn from a 16-pixel file has
        // stroke 3, so width 1 becomes 3 pixels, the stroke a threefold enlargement would have.
        width *= stroke_;
        // The distance to the segment, turned into pixels, must be at most half the width plus
        // 0.05: with width 2, centres up to 1.05 pixels away are set.
        paint([&](Pt p, double u) { return segmentDistance(p, a, b) / u <= width / 2 + 0.05; });
    }
    void polyline(std::initializer_list<Pt> pts, double width = 1.0)
    {
        // Copied into a vector for indexing. Each consecutive pair becomes a line, so fewer than
        // two points draw nothing, and the path is left open.
        const std::vector<Pt> v(pts);
        for (size_t i = 1; i < v.size(); ++i)
            line(v[i - 1], v[i], width);
    }
    void ring(Pt c, double r, double width = 1.0)
    {
        width *= stroke_;
        // Sets pixels whose centre lies within half the scaled width, plus 0.05, of the circle of
        // radius r, measured in pixels as in line.
        paint([&](Pt p, double u) { return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) / u <= width / 2 + 0.05; });
    }
    void disk(Pt c, double r)
    {
        // A disk's radius is in design units only, so it grows with the side through k_ and
        // ignores stroke.
        paint([&](Pt p, double) { return std::hypot(p.x - c.x, p.y - c.y) <= r; });
    }
    void fillPolygon(const std::vector<Pt>& poly)
    {
        // An even-odd fill; the point list need not repeat its first point.
        paint([&](Pt p, double) { return insidePolygon(p, poly); });
    }
    void outlinePolygon(const std::vector<Pt>& poly, double width = 1.0)
    {
        // The modulo joins the last point back to the first, closing the outline; an empty polygon
        // draws nothing.
        for (size_t i = 0; i < poly.size(); ++i)
            line(poly[i], poly[(i + 1) % poly.size()], width);
    }
    // Clears the pixels inside a circle (holes).
    void clearDisk(Pt c, double r)
    {
        // The same test as disk, but it clears pixels. It is called after the strokes it cuts
        // into, since a later line or disk would fill the hole again.
        for (int j = 0; j < side_; ++j)
            for (int i = 0; i < side_; ++i)
                if (std::hypot((i + 0.5) / k_ - c.x, (j + 0.5) / k_ - c.y) <= r)
                    px_[static_cast<size_t>(j * side_ + i)] = false;
    }

private:
    static double segmentDistance(Pt p, Pt a, Pt b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        // Projects p onto the line through a and b as a fraction t of the segment. A zero-length
        // segment takes t 0, so the distance is measured to a.
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
        // Clamping to 0..1 measures beyond either end to that end point, which gives strokes round
        // caps.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    }
    static bool insidePolygon(Pt p, const std::vector<Pt>& poly)
    {
        bool in = false;
        // Ray casting: each edge that straddles p's y and crosses to the right of p flips in. The
        // division runs only for straddling edges, so its divisor is never zero. j starts at the
        // last vertex, so the closing edge is included; an empty polygon never enters the loop.
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
            if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
                p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
                in = !in;
        return in;
    }

    int side_;
    double k_;
    double stroke_;
    // Row-major, index j * side + i, the same order SymbolShape::at reads.
    std::vector<bool> px_;
};

// The centre of the design square, around which rings, stars, gears and arrows are placed.
constexpr Pt C{8, 8};

// 文, the school sign.
void bun(Picture& p)
{
    p.line({8, 1.8}, {8, 3.6});
    p.line({2.2, 4.6}, {13.8, 4.6});
    p.line({4.8, 5.2}, {13.2, 14.2});
    p.line({11.2, 5.2}, {2.8, 14.2});
}

// The fire hook of the fire stations.
void fireHook(Picture& p, double top, double bottom)
{
    // The cross-bar runs at top + 3.2 with its arms rising to top, and the stem runs from that bar
    // down to bottom, so callers choose the height and placement.
    p.polyline({{4.2, top}, {4.2, top + 3.2}, {11.8, top + 3.2}, {11.8, top}});
    p.line({8, top + 3.2}, {8, bottom});
}

// Alternates outer and inner radii over 2 × points vertices, π / points apart: 5 points give 10
// vertices 36° apart. The default rotation puts the first outer tip at (8, 8 − outer), the
// smallest y.
std::vector<Pt> regularStar(int points, double outer, double inner, double rotate = -M_PI / 2)
{
    std::vector<Pt> v;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = rotate + i * M_PI / points;
        v.push_back({C.x + r * std::cos(a), C.y + r * std::sin(a)});
    }
    return v;
}

// Seven-segment digits in the box x 5.6..10.4, y 4.2..11.8.
void digit(Picture& p, int d)
{
    // Segment letters per digit: a top, b upper right, c lower right, d bottom, e lower left, f
    // upper left, g middle, as the switch draws them. d indexes the table unchecked, so it must be
    // 0..9.
    static const char* segs[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg",
                                   "abcdfg"};
    const double l = 5.6, r = 10.4, t = 4.2, m = 8.0, b = 11.8;
    for (const char* s = segs[d]; *s; ++s) {
        switch (*s) {
        case 'a': p.line({l, t}, {r, t}); break;
        case 'b': p.line({r, t}, {r, m}); break;
        case 'c': p.line({r, m}, {r, b}); break;
        case 'd': p.line({l, b}, {r, b}); break;
        case 'e': p.line({l, m}, {l, b}); break;
        case 'f': p.line({l, t}, {l, m}); break;
        case 'g': p.line({l, m}, {r, m}); break;
        }
    }
}

void arrow(Picture& p, double angle)
{
    // An arrow pointing along angle (0: right), drawn around the centre.
    auto rot = [&](double x, double y) {
        // Rotates (x, y) by angle about C: with angle π/2, the tip (7, 0) maps to (8, 15).
        return Pt{C.x + x * std::cos(angle) - y * std::sin(angle), C.y + x * std::sin(angle) + y * std::cos(angle)};
    };
    // The shaft ends at 2, past the head's base at 1, so shaft and head meet without a gap.
    p.line(rot(-6.5, 0), rot(2, 0), 2.0);
    p.fillPolygon({rot(7, 0), rot(1, -5), rot(1, 5)});
}

// The map symbols, 100..120.
void mapSymbol(Picture& p, int n)
{
    // Numbers outside 100..120 match no case and leave the picture blank.
    switch (n) {
    case 100: // 都府県庁: ◎ in a circle
        p.ring(C, 7.0);
        p.ring(C, 4.6);
        p.ring(C, 2.2);
        break;
    case 101: // 町村役場: a circle with its centre
        p.ring(C, 6.8);
        p.disk(C, 1.6);
        break;
    case 102: // 小中学校: 文
        bun(p);
        break;
    case 103: // 大学: 文 in a square
        p.outlinePolygon({{0.7, 0.7}, {15.3, 0.7}, {15.3, 15.3}, {0.7, 15.3}});
        p.line({8, 2.6}, {8, 4.0});
        p.line({3.4, 5.0}, {12.6, 5.0});
        p.line({5.4, 5.6}, {12.4, 13.4});
        p.line({10.6, 5.6}, {3.6, 13.4});
        break;
    case 104: // 郵便局: 〒 in a circle
        p.ring(C, 7.0);
        p.line({4.4, 4.8}, {11.6, 4.8});
        p.line({4.4, 7.4}, {11.6, 7.4});
        p.line({8, 7.4}, {8, 12.6});
        break;
    case 105: // 警察署: ✕ in a circle
        p.ring(C, 7.0);
        p.line({4.4, 4.4}, {11.6, 11.6});
        p.line({11.6, 4.4}, {4.4, 11.6});
        break;
    case 106: // 消防出張所: the fire hook in a square
        p.outlinePolygon({{0.7, 0.7}, {15.3, 0.7}, {15.3, 15.3}, {0.7, 15.3}});
        fireHook(p, 3.4, 13.0);
        break;
    case 107: // 交番，派出所: ✕
        p.line({2.5, 2.5}, {13.5, 13.5}, 1.6);
        p.line({13.5, 2.5}, {2.5, 13.5}, 1.6);
        break;
    case 108: // 消防署: the fire hook
        fireHook(p, 1.5, 14.5);
        p.line({5.6, 14.3}, {10.4, 14.3});
        break;
    case 109: // 病院: a cross in a shield
        p.polyline({{2, 2}, {14, 2}, {14, 9}, {8, 14.6}, {2, 9}, {2, 2}});
        p.line({8, 4.2}, {8, 11.2}, 2.0);
        p.line({4.6, 7.2}, {11.4, 7.2}, 2.0);
        break;
    case 110: // ホテル: a bed
        p.line({1.8, 3.2}, {1.8, 13.4}, 1.4);
        p.line({14.2, 8.2}, {14.2, 13.4}, 1.4);
        p.fillPolygon({{2, 8.4}, {14, 8.4}, {14, 10.6}, {2, 10.6}});
        p.disk({4.8, 6.6}, 1.5);
        break;
    case 111: // 工場: a gear
        // A thick ring with eight spokes from radius 4.6 to 7.2, 45° apart. The hole is cleared
        // last so that the ring and spokes do not fill it again.
        p.ring(C, 4.6, 2.4);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.line({C.x + 4.6 * std::cos(a), C.y + 4.6 * std::sin(a)}, {C.x + 7.2 * std::cos(a), C.y + 7.2 * std::sin(a)},
                   2.0);
        }
        p.clearDisk(C, 2.0);
        break;
    case 112: // 銀行: ¥ in a circle
        p.ring(C, 7.0);
        p.polyline({{4.6, 3.6}, {8, 8}, {11.4, 3.6}});
        p.line({8, 8}, {8, 12.8});
        p.line({5.2, 8.8}, {10.8, 8.8});
        p.line({5.2, 10.8}, {10.8, 10.8});
        break;
    case 113: // 神社: 鳥居
        p.polyline({{1.0, 2.2}, {3.0, 3.2}, {13.0, 3.2}, {15.0, 2.2}}, 1.6);
        p.line({3.0, 6.2}, {13.0, 6.2});
        p.line({5.0, 3.4}, {4.4, 14.6}, 1.4);
        p.line({11.0, 3.4}, {11.6, 14.6}, 1.4);
        break;
    case 114: // 寺院: 卍
        p.line({8, 2.6}, {8, 13.4});
        p.line({2.6, 8}, {13.4, 8});
        p.line({8, 2.6}, {3.0, 2.6});
        p.line({2.6, 8}, {2.6, 13.0});
        p.line({8, 13.4}, {13.0, 13.4});
        p.line({13.4, 8}, {13.4, 3.0});
        break;
    case 115: // 港: an anchor
        p.ring({8, 2.8}, 1.5);
        p.line({8, 4.3}, {8, 14.2});
        p.line({4.6, 6.6}, {11.4, 6.6});
        p.polyline({{2.4, 9.4}, {4.2, 12.6}, {8, 14.2}, {11.8, 12.6}, {13.6, 9.4}});
        break;
    case 116: // 名所旧跡: ∴
        p.disk({8, 4.2}, 1.8);
        p.disk({3.8, 11.6}, 1.8);
        p.disk({12.2, 11.6}, 1.8);
        break;
    case 117: // 発電所: a lightning bolt in a gear's circle
        p.ring(C, 7.0);
        p.polyline({{10.4, 2.6}, {5.8, 8.4}, {10.2, 8.4}, {5.6, 13.6}});
        break;
    case 118: // 市役所: ◎
        p.ring(C, 7.0);
        p.ring(C, 3.8);
        break;
    case 119: // 高校: 文 in a circle
        p.ring(C, 7.4);
        p.line({8, 3.0}, {8, 4.2});
        p.line({3.8, 5.2}, {12.2, 5.2});
        p.line({5.6, 5.8}, {12.0, 12.6});
        p.line({10.4, 5.8}, {4.0, 12.6});
        break;
    case 120: // 公民館: a hall under its roof
        p.polyline({{1.4, 7.4}, {8, 1.6}, {14.6, 7.4}});
        p.outlinePolygon({{3.6, 7.4}, {12.4, 7.4}, {12.4, 14.4}, {3.6, 14.4}});
        p.line({8, 10.4}, {8, 14.4});
        break;
    }
}

// The plain marks, 200..220.
void plainMark(Picture& p, int n)
{
    // The shared outlines let each filled mark and its outlined partner have the same shape.
    const std::vector<Pt> square{{2.5, 2.5}, {13.5, 2.5}, {13.5, 13.5}, {2.5, 13.5}};
    const std::vector<Pt> up{{8, 1.8}, {14.4, 13.4}, {1.6, 13.4}};
    const std::vector<Pt> down{{1.6, 2.6}, {14.4, 2.6}, {8, 14.2}};
    const std::vector<Pt> diamond{{8, 1.2}, {14.8, 8}, {8, 14.8}, {1.2, 8}};
    // Numbers outside 200..220 match no case and leave the picture blank.
    switch (n) {
    case 200: p.disk(C, 6.2); break;
    case 201: p.ring(C, 6.2, 1.4); break;
    case 202: p.fillPolygon(square); break;
    case 203: p.outlinePolygon(square, 1.4); break;
    case 204: p.fillPolygon(up); break;
    case 205: p.outlinePolygon(up, 1.2); break;
    case 206: p.fillPolygon(diamond); break;
    case 207: p.outlinePolygon(diamond, 1.2); break;
    case 208: p.fillPolygon(regularStar(5, 7.4, 3.0)); break;
    case 209: p.outlinePolygon(regularStar(5, 7.4, 3.0)); break;
    case 210: // ＋
        p.line({8, 1.5}, {8, 14.5}, 2.0);
        p.line({1.5, 8}, {14.5, 8}, 2.0);
        break;
    case 211: // ✕
        p.line({2.2, 2.2}, {13.8, 13.8}, 2.0);
        p.line({13.8, 2.2}, {2.2, 13.8}, 2.0);
        break;
    case 212: arrow(p, -M_PI / 2); break;
    case 213: arrow(p, 0); break;
    case 214: arrow(p, M_PI / 2); break;
    case 215: arrow(p, M_PI); break;
    case 216: // ◉
        p.ring(C, 6.6, 1.2);
        p.disk(C, 3.2);
        break;
    case 217: p.fillPolygon(down); break;
    case 218: p.disk(C, 3.0); break;
    case 219: // a flag
        p.line({3.4, 1.4}, {3.4, 14.8}, 1.4);
        p.fillPolygon({{3.6, 1.6}, {13.8, 4.8}, {3.6, 8.2}});
        break;
    case 220: // ✓
        p.polyline({{2.0, 8.4}, {6.2, 12.8}, {14.0, 3.0}}, 2.0);
        break;
    }
}


// side is the pixel side the file is made at, and it is what drawSymbolShape compares an asked
// side with; draw paints the design into a Picture.
struct OwnFile {
    int side;
    std::function<void(Picture&)> draw;
};

// Every file of the program's own symbols with its side and its drawing.
std::vector<std::pair<std::string, OwnFile>> ownFiles()
{
    // Rebuilt on every call: 63 map-symbol files, 7 numbered marks, 21 plain marks and the blank,
    // 92 in all.
    std::vector<std::pair<std::string, OwnFile>> files;
    // Each map symbol yields three files from one design, sampled at 16, 14 and 18 pixels. n is
    // captured by value, so each callback keeps its own number after the loop moves on.
    for (int n = 100; n <= 120; ++n)
        for (auto [side, suffix] : {std::pair{16, ""}, std::pair{14, "s"}, std::pair{18, "m"}})
            files.push_back({std::to_string(n) + suffix + ".bmp", {side, [n](Picture& p) { mapSymbol(p, n); }}});
    for (int k = 1; k <= 7; ++k)
        files.push_back({"mark" + std::to_string(k) + ".bmp", {16, [k](Picture& p) {
                                                                   p.ring(C, 7.2);
                                                                   digit(p, k);
                                                               }}});
    for (int n = 200; n <= 220; ++n)
        files.push_back({std::to_string(n) + ".bmp", {16, [n](Picture& p) { plainMark(p, n); }}});
    // Draws nothing, so its picture is all white at any side.
    files.push_back({"blank.bmp", {16, [](Picture&) {}}});
    return files;
}

} // namespace

std::vector<std::pair<std::string, int>> ownSymbolFiles()
{
    std::vector<std::pair<std::string, int>> out;
    // Keeps the order of ownFiles and drops the drawing callbacks.
    for (const auto& [name, file] : ownFiles())
        out.emplace_back(name, file.side);
    return out;
}

std::optional<SymbolShape> drawSymbolShape(const std::string& fileName, int side)
{
    // A side below 1 returns nothing before any Picture is built.
    if (side < 1)
        return std::nullopt;
    // A linear search of the rebuilt list. A custom file name matches nothing and returns nothing.
    for (const auto& [name, file] : ownFiles()) {
        if (name != fileName)
            continue;
        // Strokes only scale upward: "100.bmp" at 32 gets 32 / 16 = 2, while "100m.bmp" (18) drawn
        // at 16 keeps factor 1 rather than thinning its strokes.
        Picture p(side, side > file.side ? static_cast<double>(side) / file.side : 1.0);
        file.draw(p);
        return p.take();
    }
    return std::nullopt;
}

} // namespace oboro
