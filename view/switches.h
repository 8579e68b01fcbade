#pragma once
// The main window's drawing switches by what they do, and the one set of rules that ties
// them together. Every control that changes a switch (the main window's boxes and menus,
// the display settings window's 決　定, painting, a new selection, a search) goes through
// applySwitch, so each shows the same result.
#include "view/display.h"

#include <array>
#include <vector>

namespace oboro {

enum class Switch {
    PrefBorders,       // 都府県界
    TownBorders,       // 市区町村界
    PreMergerBorders,  // 旧
    PreMergerNames,    // 旧市町村: the same value as 旧
    PrefNames,         // 都道府県名
    TownNames,         // 市区町村名
    Readings,          // 読み
    Labels,            // ラベル
    DuplicateNames,    // 重複可
    ScaleBar,          // 尺度
    LakeBorders,       // 湖境界
    Graticule,         // 経緯線(1度)
    TenMinuteLines,    // 経緯線(10分)
    DegreeNumbers,     // 経緯度
    EveryOtherDegree,  // 1度おき
    Legend,            // 地図凡例
    CentreMark,        // 中心
    SearchPaint,       // 市町村検索ペイント
    SearchTotalArea,   // 総面積表示
    ApprovalNotice,    // 国土地理院承認番号表示
    PrefNameCorner,    // 都府県名表示
    PleaseWait,        // お待ちください．．．
    GraticuleBelow,    // 経緯度線下層表示
    HokkaidoBorders,   // 北海道支庁界表示
};
inline constexpr int kSwitchCount = static_cast<int>(Switch::HokkaidoBorders) + 1;

// The value of a switch, and where it is kept.
bool switchValue(const MainSwitches& sw, Switch s);
bool& switchField(MainSwitches& sw, Switch s);

// Sets s to on with everything that follows from it, and returns the switches whose
// value changed, s first:
//  - a switch that needs another cannot go on without it and goes off with it: 市区町村界
//    needs 都府県界; 市区町村名, 旧 and 湖境界 need 市区町村界; 読み needs 市区町村名;
//    経緯線(10分) and 経緯度 need 経緯線(1度); 1度おき needs 経緯度;
//  - 重複可 and 読み exclude each other: either on takes the other off;
//  - 市町村検索ペイント off takes 総面積表示 with it (the total area measures the searched
//    regions);
//  - 経緯線(1度) on brings its ten-minute lines and degree numbers;
//  - the pre-merger names (旧市町村) are one value with 旧: setting either sets both, and
//    both are announced.
std::vector<Switch> applySwitch(MainSwitches& sw, Switch s, bool on);

// What decides whether a switch's control can be used now.
struct SwitchUse {
    bool mapShown = false;             // a map is shown
    bool painting = false;             // painting locks what would change the borders or the view
    bool duplicateNamesUsable = false; // 重複可 can be used for this selection
};
bool switchUsable(const MainSwitches& sw, Switch s, const SwitchUse& use);

// The switches painting locks: they would move the map or change the borders under the paint.
bool lockedWhilePainting(Switch s);

// The switches painting takes over while it runs, given back when it ends. The
// pre-merger view is not among them: painting locks it, and what 旧町村ペイント turns on
// stays, so the old municipalities' fills keep the borders they were made in.
inline constexpr std::array<Switch, 14> kPaintSavedSwitches = {
    Switch::PrefBorders,      Switch::TownBorders,    Switch::TownNames,      Switch::Labels,
    Switch::ScaleBar,         Switch::Graticule,      Switch::TenMinuteLines, Switch::DegreeNumbers,
    Switch::EveryOtherDegree, Switch::DuplicateNames, Switch::LakeBorders,    Switch::CentreMark,
    Switch::Legend,           Switch::SearchPaint};

} // namespace oboro
