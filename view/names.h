#pragma once
// Municipality names on the map: the names of the three name tables, the entries of the
// duplicate-name list and the names of the designated cities, each written at its own
// anchor (the top-left corner of the text) on an opaque box. Which names are written
// depends on the view (current or pre-merger) and on 重複可, 区名 and 市名.
//
// A name's box and glyphs never overwrite a pixel of a boundary colour: the borders stay
// closed outlines, so flood fills started after the names still stop at them.
#include "common/canvas.h"
#include "mapdata/store.h"
#include "view/display.h"
#include "view/projection.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace oboro {

// A ward name: the part before the first "(" (the whole name without one) ends in 区.
bool IsWardName(std::string_view name);

// Settings of other windows the name layers read.
struct NameOptions {
    bool paintWhiteBackground = false; // paint tool 背景白色: list names start on white
};

// Writes names in the canvas's current font, each with its top-left corner at (x, y) on
// a box of colour back, leaving every pixel of a boundary colour as it was. A text is
// laid out and rasterised once per font and kept (Canvas::textStamp); writing it again
// sets pixels only.
class NameWriter {
public:
    NameWriter(Canvas& c, const DisplayState& d);
    void write(int x, int y, std::string_view text, Color back);

private:
    // With fewer than five boundary colours the last slots repeat the first (no colour at
    // all: no pixel is kept).
    bool isBorder(uint32_t p) const
    {
        return borderCount_ > 0
               && (int(p == borders_[0]) | int(p == borders_[1]) | int(p == borders_[2]) | int(p == borders_[3])
                   | int(p == borders_[4])) != 0;
    }
    // Pixels [a, b) of a row set to px, but those of [keepFrom, keepTo) of a boundary colour.
    void span(uint32_t* row, int a, int b, uint32_t px, int keepFrom, int keepTo) const;
    void writeUnkept(int x1, int y1, int x2, int y2, int x, int y, std::string_view text, Color back);

    Canvas& c_;
    std::array<uint32_t, 5> borders_{};
    int borderCount_ = 0;
};

// The three layers, in the order the map calls them. Each returns at once when
// 市区町村名 is unchecked. The names are written in the font size in effect for the
// image side (DisplayState::townFontPixels).
void DrawMunicipalityNames(Canvas& c, const MapStore& store, const ViewState& v, const DisplayState& d,
                           const MainSwitches& sw);
void DrawDuplicateListNames(Canvas& c, const MapStore& store, const ViewState& v, const DisplayState& d,
                            const MainSwitches& sw, const NameOptions& opt = {});
// Only when 市名 is checked.
void DrawDesignatedCityNames(Canvas& c, const MapStore& store, const ViewState& v, const DisplayState& d,
                             const MainSwitches& sw, const NameOptions& opt = {});

} // namespace oboro
