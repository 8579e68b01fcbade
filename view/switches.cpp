/*
 * Keeps the drawing switches in MainSwitches consistent when one of them changes. kNeeds lists
 * which switch each one depends on, and kFollows lists the switches that move along with another.
 * set applies a change, follows both tables recursively, and records every switch it actually
 * changes in the order it changed them. switchField maps each Switch to its bool, and two Switch
 * values share one field. switchUsable decides whether a control can be used, based on painting,
 * whether a map is shown, and the same needs table.
 */
#include "view/switches.h"

#include <algorithm>

namespace oboro {

namespace {

// `s` can only be on while `needs` is on.
struct Need {
    Switch s;
    Switch needs;
};
// Turning a switch off reaches down these chains. For example, 都府県界 off takes 市区町村界 off, which in
// turn takes 市区町村名 and then 読み off.
constexpr Need kNeeds[] = {
    {Switch::TownBorders, Switch::PrefBorders},      {Switch::TownNames, Switch::TownBorders},
    {Switch::PreMergerBorders, Switch::TownBorders}, {Switch::PreMergerNames, Switch::TownBorders},
    {Switch::LakeBorders, Switch::TownBorders},
    {Switch::Readings, Switch::TownNames},           {Switch::TenMinuteLines, Switch::Graticule},
    {Switch::DegreeNumbers, Switch::Graticule},      {Switch::EveryOtherDegree, Switch::DegreeNumbers},
};

// `s` set to `when` sets `other` to `value`.
struct Follow {
    Switch s;
    bool when;
    Switch other;
    bool value;
};
// These entries are applied only after the switch's own field has been written. So when 経緯線(1度)
// turns on, its ten-minute lines and degree numbers already find their need met.
constexpr Follow kFollows[] = {
    {Switch::Graticule, true, Switch::TenMinuteLines, true},
    {Switch::Graticule, true, Switch::DegreeNumbers, true},
    {Switch::DuplicateNames, true, Switch::Readings, false},
    {Switch::Readings, true, Switch::DuplicateNames, false},
    {Switch::SearchPaint, false, Switch::SearchTotalArea, false},
};

// A switch with no entry in kNeeds always passes.
bool needsMet(const MainSwitches& sw, Switch s)
{
    return std::all_of(std::begin(kNeeds), std::end(kNeeds),
                       [&](const Need& n) { return n.s != s || switchValue(sw, n.needs); });
}

// Recursion ends because a call that changes nothing returns at once. For example, 重複可 on sets 読み
// off. 読み's follow fires only for on, so it does not come back to 重複可.
void set(MainSwitches& sw, Switch s, bool on, std::vector<Switch>& changed)
{
    // If the caller asks for on but the needs are not met, nothing changes. The top-level result
    // is then empty.
    if (switchValue(sw, s) == on || (on && !needsMet(sw, s)))
        return;
    switchField(sw, s) = on;
    changed.push_back(s);
    // The pre-merger names are the pre-merger view itself: one value, two names.
    if (s == Switch::PreMergerBorders)
        changed.push_back(Switch::PreMergerNames);
    else if (s == Switch::PreMergerNames)
        changed.push_back(Switch::PreMergerBorders);
    for (const Follow& f : kFollows)
        if (f.s == s && f.when == on)
            set(sw, f.other, f.value, changed);
    // Example: 市区町村界 off records 市区町村界, 市区町村名, 読み, 旧, 旧市町村 and 湖境界, skipping any that were already
    // off. The later 旧市町村 entry returns early because its shared field is already false.
    if (!on)
        for (const Need& n : kNeeds)
            if (n.needs == s)
                set(sw, n.s, false, changed);
}

} // namespace

// 旧 and 旧市町村 return the same bool, so writing either one changes both.
bool& switchField(MainSwitches& w, Switch s)
{
    switch (s) {
    case Switch::PrefBorders: return w.prefBorders;
    case Switch::TownBorders: return w.townBorders;
    case Switch::PreMergerBorders: return w.preMergerBorders;
    case Switch::PreMergerNames: return w.preMergerBorders;
    case Switch::PrefNames: return w.prefNames;
    case Switch::TownNames: return w.townNames;
    case Switch::Readings: return w.readings;
    case Switch::Labels: return w.labels;
    case Switch::DuplicateNames: return w.duplicateNames;
    case Switch::ScaleBar: return w.scaleBar;
    case Switch::LakeBorders: return w.lakeBorders;
    case Switch::Graticule: return w.graticule;
    case Switch::TenMinuteLines: return w.tenMinuteLines;
    case Switch::DegreeNumbers: return w.degreeNumbers;
    case Switch::EveryOtherDegree: return w.everyOtherDegree;
    case Switch::Legend: return w.legend;
    case Switch::CentreMark: return w.centreMark;
    case Switch::SearchPaint: return w.searchPaint;
    case Switch::SearchTotalArea: return w.searchTotalArea;
    case Switch::ApprovalNotice: return w.approvalNotice;
    case Switch::PrefNameCorner: return w.prefNameCorner;
    case Switch::PleaseWait: return w.pleaseWait;
    case Switch::GraticuleBelow: return w.graticuleBelow;
    case Switch::HokkaidoBorders: return w.hokkaidoBorders;
    }
    // Reached only for a value outside the enumerators.
    return w.hokkaidoBorders; // not reached: every switch is listed
}

// Only reads through the mutable accessor. The const_cast never leads to a write.
bool switchValue(const MainSwitches& sw, Switch s) { return switchField(const_cast<MainSwitches&>(sw), s); }

// Returns an empty vector when the switch already had the value or when its needs block it.
std::vector<Switch> applySwitch(MainSwitches& sw, Switch s, bool on)
{
    std::vector<Switch> changed;
    set(sw, s, on, changed);
    return changed;
}

bool lockedWhilePainting(Switch s)
{
    switch (s) {
    case Switch::PrefBorders:
    case Switch::TownBorders:
    case Switch::PreMergerBorders:
    case Switch::TownNames:
    case Switch::Labels:
    case Switch::ScaleBar:
    case Switch::Graticule:
    case Switch::LakeBorders:
        return true;
    default:
        return false;
    }
}

// The painting lock is checked first. After that, the settings-window switches are usable even
// with no map shown. Every other switch needs a map and its prerequisites on.
bool switchUsable(const MainSwitches& sw, Switch s, const SwitchUse& use)
{
    if (use.painting && lockedWhilePainting(s))
        return false;
    switch (s) {
    case Switch::SearchPaint:
    case Switch::SearchTotalArea:
    case Switch::ApprovalNotice:
    case Switch::PrefNameCorner:
    case Switch::PleaseWait:
    case Switch::GraticuleBelow:
    case Switch::HokkaidoBorders:
        return true;
    case Switch::PreMergerNames:
        return false; // follows 旧; never set by hand
    default:
        break;
    }
    if (!use.mapShown)
        return false;
    // The prerequisite here is checked directly instead of through kNeeds. The caller's flag is
    // also required.
    if (s == Switch::DuplicateNames)
        return use.duplicateNamesUsable && sw.townNames; // 重複可 says which names are written
    if (s == Switch::Readings && sw.duplicateNames)
        return false; // 重複可 must go off first
    return needsMet(sw, s);
}

} // namespace oboro
