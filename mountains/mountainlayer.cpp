/*
 * Draws the mountain and island name layers onto a canvas. Each mountain and island of the given
 * area lists is written at its pixel. Names equal to the highlight's name are remembered, up to
 * kHighlightCapacity of each kind, and written once more at the end in the highlight colour so
 * they lie on top of names that overlap them.
 */
#include "mountains/mountainlayer.h"

#include "view/render.h"

namespace oboro {

namespace {

struct MountainText {
    QPoint at;
    const MountainRecord* m = nullptr;
};

void writeMountain(Canvas& c, const DisplayState& d, QPoint at, const MountainRecord& m)
{
    // The reading goes one text height above the start, and the height one text height to the
    // right and below.
    const std::string text = "▲" + m.name;
    const int th = c.textHeight(text);
    c.textOut(at.x(), at.y(), text);
    if (d.mountainReadings)
        c.textOut(at.x(), at.y() - th, m.reading);
    if (d.mountainHeights)
        c.textOut(at.x() + th, at.y() + th, m.height);
}

} // namespace

QPoint mountainTextCorner(const ViewState& v, const DisplayState& d, const MountainRecord& m)
{
    const MapUnits u = mountainMapUnits(m.latitude, m.longitude);
    const QPoint p = MapToPixel(v, u.x, u.y);
    // For example, a 16-pixel font moves the start 8 pixels left and 8 up.
    const int half = d.townFontPixels(v.imageSide) / 2;
    return {p.x() - half, p.y() - half};
}

void DrawMountainNames(Canvas& c, const ViewState& v, const DisplayState& d,
                       const std::vector<const std::vector<MountainRecord>*>& areas, const NameHighlight& h)
{
    const int size = d.townFontPixels(v.imageSide);
    c.setFont(size, d.MountainColor);
    c.setBrush(d.BackColor, BrushStyle::Solid);
    std::vector<MountainText> again;
    for (const auto* list : areas)
        for (const MountainRecord& m : *list) {
            const QPoint at = mountainTextCorner(v, d, m);
            writeMountain(c, d, at, m);
            // Past kHighlightCapacity matches, further highlighted mountains are drawn only once,
            // in MountainColor.
            if (h.on && m.name == h.name && again.size() < kHighlightCapacity)
                again.push_back({at, &m});
        }
    if (again.empty())
        return;
    // Only the font colour changes for the second pass; the BackColor brush set above stays.
    c.setFont(size, h.color);
    for (const MountainText& t : again)
        writeMountain(c, d, t.at, *t.m);
}

void DrawIslandNames(Canvas& c, const ViewState& v, const DisplayState& d,
                     const std::vector<const std::vector<IslandName>*>& areas, const NameHighlight& h)
{
    const int size = d.townFontPixels(v.imageSide);
    std::vector<std::pair<QPoint, const IslandName*>> again;
    auto write = [&](QPoint p, const IslandName& i, Color color) {
        c.setFont(size, color);
        // A name that starts on another name's letters is written on the background, not
        // on a box of its own letters' colour.
        Color back = d.namesOnWhite ? kWhite : FillTarget(c, d, p.x(), p.y());
        if (back == d.IslandsColor || back == d.MountainColor || back == h.color)
            back = d.BackColor;
        c.setBrush(back, BrushStyle::Solid);
        c.textOut(p.x(), p.y(), i.name);
    };
    for (const auto* list : areas)
        for (const IslandName& i : *list) {
            const QPoint p = MapToPixel(v, i.x, i.y);
            const bool chosen = h.on && i.name == h.name;
            // A highlighted island is written in the highlight colour at once and, within the
            // capacity, once more at the end.
            write(p, i, chosen ? h.color : d.IslandsColor);
            if (chosen && again.size() < kHighlightCapacity)
                again.push_back({p, &i});
        }
    for (const auto& [p, i] : again)
        write(p, *i, h.color);
}

} // namespace oboro
