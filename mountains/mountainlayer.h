#pragma once
// The mountain and island name layers: "▲name" at each mountain of the selected areas
// (with its reading above and its height below right when asked), and each island's
// name with its top-left corner at its point. The names of the search highlight are
// written again at the end in the highlight colour, so they stay readable where other
// names overlap them.
#include "common/canvas.h"
#include "mountains/mountainfile.h"
#include "view/display.h"
#include "view/projection.h"

#include <string>
#include <vector>

namespace oboro {

// The highlight keeps at most this many mountains and as many islands per drawing.
inline constexpr int kHighlightCapacity = 20;

struct IslandName {
    int32_t x = 0, y = 0;  // map units (Tokyo datum)
    std::string name;
    bool operator==(const IslandName&) const = default;
};

// The search highlight: every mountain or island of this name in `color`.
struct NameHighlight {
    bool on = false;
    std::string name;
    Color color = 255;     // SelectColor
};

// The mountains of the areas in order: font TownFontPixels in MountainColor on BackColor.
void DrawMountainNames(Canvas& c, const ViewState& v, const DisplayState& d,
                       const std::vector<const std::vector<MountainRecord>*>& areas, const NameHighlight& h);
// The islands of the areas in order: font TownFontPixels in IslandsColor, on white with
// 白抜き, else on the fill target at the point.
void DrawIslandNames(Canvas& c, const ViewState& v, const DisplayState& d,
                     const std::vector<const std::vector<IslandName>*>& areas, const NameHighlight& h);

// The pixel where a mountain's "▲" text starts: the point's pixel moved left and up by
// half the font size, so that the ▲ sits on the point.
QPoint mountainTextCorner(const ViewState& v, const DisplayState& d, const MountainRecord& m);

} // namespace oboro
