#pragma once
// Which mouse tools of the map are armed. Each feature arms and disarms its own tool;
// the armed tool of highest precedence gets the map's next press. The tools themselves
// (their presses, drags and overlays) live with the session's tool set.
#include <bitset>
#include <cstddef>

namespace oboro {

// The mouse tools of the map, in their precedence for a press. Navigate is the pointer
// without a tool: the distance between two points, the readout and the reading under it.
enum class MouseToolId {
    Navigate,
    WebMap,       // ウオッちず
    RegionArea,   // 面積
    Path,         // 距離
    Range,        // 範囲指定
    Stamp,        // the symbol palette
    LegendDrag,   // the legend box moved with the mouse (grabbed, never armed)
    ScaleBarDrag, // the scale bar moved with the mouse (grabbed, never armed)
    CircleCentre, // distance circles
    MapLine,      // the edited map line
    NameEdit,     // the name editors: a name to pick or its new place
    NameListEdit, // the designated-city and duplicate-name editors: a new place
    IslandEdit,   // the island name editor: an island to pick or its new place
    Paint,
    LabelPlace,
    LabelMove,
    PrefNameMove, // 県名移動: the name to move, then its new place
    Centre,       // "+" or a double-click
};
inline constexpr size_t kMouseToolCount = static_cast<size_t>(MouseToolId::Centre) + 1;

class ToolArming {
public:
    void arm(MouseToolId t) { armed_.set(index(t)); }
    void disarm(MouseToolId t) { armed_.reset(index(t)); }
    void set(MouseToolId t, bool on) { on ? arm(t) : disarm(t); }
    bool armed(MouseToolId t) const { return armed_.test(index(t)); }
    // The armed tool that a press goes to; Navigate when none is armed.
    MouseToolId top() const
    {
        for (size_t i = 1; i < kMouseToolCount; ++i)
            if (armed_.test(i))
                return static_cast<MouseToolId>(i);
        return MouseToolId::Navigate;
    }
    bool operator==(const ToolArming&) const = default;

private:
    static size_t index(MouseToolId t) { return static_cast<size_t>(t); }
    std::bitset<kMouseToolCount> armed_;
};

} // namespace oboro
