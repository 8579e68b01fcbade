/*
 * Carries out the changes that features make to the shared map state and announces each one on its
 * signal. Switch changes go through the rules with drawing held off, then draw once. Changes to
 * the look only emit displayChanged and leave the drawing to the next redraw. Name edits change
 * the store's tables in place and emit namesChanged, while out-of-range indexes are ignored
 * without a signal.
 */
#include "view/mapcontext.h"

namespace oboro {

MapContext::MapContext(MessageSink& messages, QObject* parent) : QObject(parent), messages_(messages) {}

MapContext::~MapContext() = default;

bool MapContext::switchUsable(Switch s) const
{
    return oboro::switchUsable(switches_, s, SwitchUse{mapShown_, painting_, duplicateNamesUsable_});
}

void MapContext::setSwitch(Switch s, bool on) { setSwitches({{s, on}}); }

void MapContext::applyRules(Switch s, bool on)
{
    for (Switch changed : applySwitch(switches_, s, on))
        emit switchChanged(changed, isOn(changed));
}

void MapContext::setSwitches(const std::vector<std::pair<Switch, bool>>& values)
{
    // The old switches are kept so that drawingEnabled can be restored and any change detected.
    // Drawing stays off while the rules run, so the switches set one by one do not draw each time.
    const MainSwitches before = switches_;
    std::vector<std::pair<Switch, bool>> outside;
    switches_.drawingEnabled = false;
    for (const auto& [s, on] : values) {
        if (painting_ && lockedWhilePainting(s))
            continue;
        // 北海道支庁界 is held back and set only after the drawing below.
        if (s == Switch::HokkaidoBorders)
            outside.emplace_back(s, on); // after the drawing: it reads the map again
        else
            applyRules(s, on);
    }
    switches_.drawingEnabled = before.drawingEnabled;
    // drawingEnabled has already been restored, so holding it off does not count as a change.
    const bool changed = !(switches_ == before);
    // The main window's 都道府県名 and the display settings' 都道府県名 are one setting.
    const bool prefNamesChanged = switches_.prefNames != before.prefNames;
    // The look takes the new 都道府県名 before the redraw, so this drawing already shows it.
    if (prefNamesChanged)
        display_.prefNameLabels = switches_.prefNames;
    if (changed)
        redraw();
    if (prefNamesChanged)
        emit displayChanged();
    for (const auto& [s, on] : outside)
        if (isOn(s) != on && !switchOutsideRules(s, on)) {
            switchField(switches_, s) = on;
            emit switchChanged(s, on);
        }
    // switchesChanged is also sent when only a held-back switch changed.
    if (changed || !(switches_ == before))
        emit switchesChanged();
}

void MapContext::setWhiteBackground(bool on)
{
    display_.setWhiteBackground(on);
    emit displayChanged();
}

void MapContext::setDisplayFlag(bool DisplayState::*item, bool on)
{
    // The white background goes through setWhiteBackground, which also deals with BackColor.
    if (item == &DisplayState::whiteBackground) {
        setWhiteBackground(on);
        return;
    }
    display_.*item = on;
    if (item == &DisplayState::prefNameLabels)
        syncPrefNamesSwitch();
    // Turning the ward borders off also clears the ward names. Turning them on leaves the names as
    // they were.
    if (item == &DisplayState::wardBorders && !on)
        display_.wardNames = false; // no ward names without their borders
    emit displayChanged();
}

void MapContext::setDisplayColor(Color DisplayState::*item, Color c)
{
    if (item == &DisplayState::BackColor) {
        // A chosen background is the user's colour: white goes off, and it is in force
        // at the next drawing.
        display_.whiteBackground = false;
        display_.setBackColor(c);
    } else {
        display_.*item = c;
    }
    emit displayChanged();
}

void MapContext::setDisplayValue(int DisplayState::*item, int value)
{
    display_.*item = value;
    emit displayChanged();
}

void MapContext::setDisplay(const DisplayState& d)
{
    display_ = d;
    display_.setWhiteBackground(d.whiteBackground); // keeps BackColor white while it is on
    // A new look may carry a different 都道府県名, so the main window's switch is brought in line with
    // it.
    syncPrefNamesSwitch();
    emit displayChanged();
}

void MapContext::syncPrefNamesSwitch()
{
    // Nothing is emitted when the two already agree. This also stops a loop if a switch handler
    // sets the look again.
    if (switches_.prefNames == display_.prefNameLabels)
        return;
    switches_.prefNames = display_.prefNameLabels;
    emit switchChanged(Switch::PrefNames, switches_.prefNames);
    emit switchesChanged();
}

void MapContext::armTool(MouseToolId t, bool on)
{
    // Arming an armed tool or disarming an unarmed one emits nothing.
    if (tools_.armed(t) == on)
        return;
    tools_.set(t, on);
    emit toolsChanged();
}

void MapContext::redraw() { draw(); }

namespace {
NameTable& tableOf(MapStore& s, char tag)
{
    // Any tag other than 'X' or 'B', 'A' included, gives the common table.
    return tag == 'X' ? s.oldNames : tag == 'B' ? s.newNames : s.commonNames;
}
} // namespace

const NameTable& MapContext::nameTable(char tag) const
{
    // The const_cast only lets the shared lookup run, and the table is handed back const.
    return tableOf(const_cast<MapStore&>(store_), tag);
}

void MapContext::moveName(char tag, int index, int32_t x, int32_t y)
{
    NameTable& t = tableOf(store_, tag);
    if (index < 0 || index >= t.count())
        return;
    t.entries[static_cast<size_t>(index)].x = x;
    t.entries[static_cast<size_t>(index)].y = y;
    emit namesChanged();
}

int MapContext::removeNames(int32_t x, int32_t y, const std::string& name)
{
    int removed = 0;
    // All three tables are searched. erase_if keeps the order of the entries that stay, and only a
    // removal emits namesChanged.
    for (NameTable* t : {&store_.commonNames, &store_.oldNames, &store_.newNames})
        removed += static_cast<int>(std::erase_if(
            t->entries, [&](const NameEntry& e) { return e.x == x && e.y == y && e.name == name; }));
    if (removed)
        emit namesChanged();
    return removed;
}

bool MapContext::addName(char tag, int32_t x, int32_t y, const std::string& name)
{
    NameTable& t = tableOf(store_, tag);
    // The table's capacity limits the additions, and a full table leaves it unchanged with no
    // signal.
    if (t.count() >= t.capacity)
        return false;
    t.entries.push_back(NameEntry{x, y, name, 's'});
    emit namesChanged();
    return true;
}

void MapContext::moveDesignatedCity(int index, int32_t x, int32_t y)
{
    if (index < 0 || index >= static_cast<int>(store_.designatedCities.size()))
        return;
    store_.designatedCities[static_cast<size_t>(index)].x = x;
    store_.designatedCities[static_cast<size_t>(index)].y = y;
    emit namesChanged();
}

void MapContext::moveDuplicateName(int index, int32_t x, int32_t y)
{
    if (index < 0 || index >= static_cast<int>(store_.duplicateNames.size()))
        return;
    store_.duplicateNames[static_cast<size_t>(index)].x = x;
    store_.duplicateNames[static_cast<size_t>(index)].y = y;
    emit namesChanged();
}

} // namespace oboro
