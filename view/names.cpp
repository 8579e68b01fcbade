#include "view/names.h"

#include "mapdata/namelists.h"
#include "view/borders.h"
#include "view/render.h"

#include <algorithm>
#include <array>
#include <vector>

namespace oboro {

namespace {

// The background of a name anchored at a pixel: white with 白抜き, else the fill target.
Color nameBackground(const Canvas& c, const DisplayState& d, int px, int py)
{
    return d.namesOnWhite ? kWhite : FillTarget(c, d, px, py);
}

bool preMergerView(const MainSwitches& sw) { return sw.preMergerBorders; }

void writeAt(NameWriter& names, Canvas& c, const DisplayState& d, const Projector& proj, int32_t x, int32_t y,
             std::string_view name)
{
    int px = 0, py = 0;
    proj(x, y, px, py);
    names.write(px, py, name, nameBackground(c, d, px, py));
}

// The colour and background of the list names (duplicate-name and designated-city lists).
void listNameFont(Canvas& c, const DisplayState& d, int imageSide, const NameOptions& opt)
{
    c.setFont(d.townFontPixels(imageSide), d.allInCoastColor ? d.CoastColor : d.TownFontColor);
    c.setBrush(opt.paintWhiteBackground ? kWhite : d.BackColor, BrushStyle::Solid);
}

} // namespace

bool IsWardName(std::string_view name)
{
    const size_t paren = name.find('(');
    if (paren != std::string_view::npos)
        name = name.substr(0, paren);
    static constexpr std::string_view ku = "区";
    return name.size() >= ku.size() && name.substr(name.size() - ku.size()) == ku;
}

NameWriter::NameWriter(Canvas& c, const DisplayState& d) : c_(c)
{
    // The colours the boundary layers draw with; a colour equal to the background is left
    // out (borders drawn in the background colour are not told apart from it).
    for (Color b : {d.CoastColor, prefBorderColor(d), wardBorderColor(d), townBorderColor(d), oldBorderColor(d)}) {
        if (b == d.BackColor)
            continue;
        const uint32_t p = toPixel(b);
        if (std::find(borders_.begin(), borders_.begin() + borderCount_, p) == borders_.begin() + borderCount_)
            borders_[static_cast<size_t>(borderCount_++)] = p;
    }
    std::fill(borders_.begin() + borderCount_, borders_.end(), borders_[0]);
}

void NameWriter::span(uint32_t* row, int a, int b, uint32_t px, int keepFrom, int keepTo) const
{
    if (borderCount_ == 0) {
        std::fill(row + a, row + b, px);
        return;
    }
    const int k0 = std::clamp(keepFrom, a, b), k1 = std::clamp(keepTo, k0, b);
    std::fill(row + a, row + k0, px);
    const uint32_t b0 = borders_[0], b1 = borders_[1], b2 = borders_[2], b3 = borders_[3], b4 = borders_[4];
    for (int i = k0; i < k1; ++i) {
        const uint32_t p = row[i];
        row[i] = ((p == b0) | (p == b1) | (p == b2) | (p == b3) | (p == b4)) ? p : px;
    }
    std::fill(row + k1, row + b, px);
}

void NameWriter::write(int x, int y, std::string_view text, Color back)
{
    QImage& img = c_.image();
    if (img.isNull() || text.empty())
        return;
    // The pixels of a boundary colour are kept within a box sure to hold the text's box
    // and glyphs: no glyph of the map font is wider than 1.25 em nor the line taller than
    // 2 em.
    const int em = fontPixels(std::clamp(c_.fontSize(), 1, 500));
    long chars = 0;
    for (unsigned char ch : text)
        chars += (ch & 0xC0u) != 0x80u;
    const long w = chars * (em + em / 4 + 1) + 4;
    const int width = img.width(), height = img.height();
    const int x1 = std::max(0, x - 2);
    const int y1 = std::max(0, y - 1);
    const int x2 = static_cast<int>(std::min<long>(width, static_cast<long>(x) + w));
    const int y2 = static_cast<int>(std::min<long>(height, static_cast<long>(y) + 2L * em + 2));
    if (x1 >= x2 || y1 >= y2)
        return; // entirely outside the picture
    c_.setBrush(back, BrushStyle::Solid);
    const uint32_t backPx = toPixel(back);
    const Canvas::TextStamp& stamp = c_.textStamp(text);
    if (!stamp.usable || isBorder(backPx)) {
        // A box of a boundary colour no longer tells the kept pixels from the written ones.
        writeUnkept(x1, y1, x2, y2, x, y, text, back);
        return;
    }
    // The box, then the glyphs over it, each pixel set only where the picture had no
    // boundary colour (a box pixel that was one is still one under the glyphs).
    uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
    const qsizetype stride = img.bytesPerLine() / 4;
    const auto keepFrom = [&](int yy) { return yy >= y1 && yy < y2 ? x1 : 0; };
    const auto keepTo = [&](int yy) { return yy >= y1 && yy < y2 ? x2 : 0; };
    const int bx0 = std::max(0, x), bx1 = static_cast<int>(std::min<long>(width, static_cast<long>(x) + stamp.advance));
    const int by0 = std::max(0, y), by1 = static_cast<int>(std::min<long>(height, static_cast<long>(y) + stamp.height));
    if (bx0 < bx1)
        for (int yy = by0; yy < by1; ++yy)
            span(bits + yy * stride, bx0, bx1, backPx, keepFrom(yy), keepTo(yy));
    const uint32_t ink = toPixel(c_.fontColor());
    for (const Canvas::TextStamp::Run& r : stamp.runs) {
        const long yy = static_cast<long>(y) + r.dy;
        if (yy < 0 || yy >= height)
            continue;
        const int a = static_cast<int>(std::max<long>(0, static_cast<long>(x) + r.x0));
        const int b = static_cast<int>(std::min<long>(width, static_cast<long>(x) + r.x1));
        if (a < b)
            span(bits + yy * stride, a, b, ink, keepFrom(static_cast<int>(yy)), keepTo(static_cast<int>(yy)));
    }
}

// The text written by the canvas, then the boundary pixels of the box put back.
void NameWriter::writeUnkept(int x1, int y1, int x2, int y2, int x, int y, std::string_view text, Color back)
{
    QImage& img = c_.image();
    struct Kept {
        int x, y;
        uint32_t p;
    };
    std::vector<Kept> kept;
    for (int yy = y1; yy < y2; ++yy) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(img.constScanLine(yy));
        for (int xx = x1; xx < x2; ++xx)
            if (isBorder(row[xx]))
                kept.push_back({xx, yy, row[xx]});
    }
    c_.setBrush(back, BrushStyle::Solid);
    c_.textOut(x, y, text);
    for (const Kept& k : kept)
        reinterpret_cast<uint32_t*>(img.scanLine(k.y))[k.x] = k.p;
}

void DrawMunicipalityNames(Canvas& c, const MapStore& store, const ViewState& v, const DisplayState& d,
                           const MainSwitches& sw)
{
    if (!sw.townNames)
        return;
    c.setPen(d.TownFontColor, c.pen.width, c.pen.style);
    c.setFont(d.townFontPixels(v.imageSide), d.TownFontColor);
    c.setBrush(c.brush.color, BrushStyle::Solid);
    const Projector proj(v);
    NameWriter names(c, d);
    const bool dup = sw.duplicateNames;
    const bool ku = d.wardNames;

    // 1. Names of both views.
    for (const NameEntry& e : store.commonNames.entries) {
        const bool ward = IsWardName(e.name);
        if (!(e.mark == 's' || dup))
            continue;
        if (!dup && ward && inDuplicateList(store, e.name))
            continue;
        if (!ku && ward)
            continue;
        writeAt(names, c, d, proj, e.x, e.y, e.name);
    }
    // 2./3. The old names in the pre-merger view, the new names otherwise.
    const NameTable& table = preMergerView(sw) ? store.oldNames : store.newNames;
    for (const NameEntry& e : table.entries) {
        if (!(e.mark == 's' || dup))
            continue;
        if (!ku && IsWardName(e.name))
            continue;
        writeAt(names, c, d, proj, e.x, e.y, e.name);
    }
}

void DrawDuplicateListNames(Canvas& c, const MapStore& store, const ViewState& v, const DisplayState& d,
                            const MainSwitches& sw, const NameOptions& opt)
{
    if (!sw.townNames)
        return;
    listNameFont(c, d, v.imageSide, opt);
    const Projector proj(v);
    NameWriter names(c, d);
    const bool old = preMergerView(sw);
    for (int area : store.selectedAreas) {
        for (const DuplicateNameEntry& e : store.duplicateNames) {
            // Two names of the current view whose entries only fit the pre-merger division.
            if (!old && (e.name == "三和町" || e.name == "一宮町"))
                continue;
            if ((!old && e.tag == 'X') || e.area != area)
                continue;
            if (IsWardName(e.name) && !d.wardNames)
                continue;
            writeAt(names, c, d, proj, e.x, e.y, e.name);
        }
    }
}

void DrawDesignatedCityNames(Canvas& c, const MapStore& store, const ViewState& v, const DisplayState& d,
                             const MainSwitches& sw, const NameOptions& opt)
{
    if (!sw.townNames || !d.cityNames)
        return;
    listNameFont(c, d, v.imageSide, opt);
    const Projector proj(v);
    NameWriter names(c, d);
    const bool old = preMergerView(sw);
    for (const DesignatedCityEntry& e : store.designatedCities) {
        for (int area : store.selectedAreas) {
            if (area != e.area)
                continue;
            if (!sw.duplicateNames && e.flag == 1)
                continue;
            if (old && e.name == "さいたま市")
                continue;
            writeAt(names, c, d, proj, e.x, e.y, e.name);
        }
    }
}

} // namespace oboro
