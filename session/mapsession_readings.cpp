// The readings of the open map: the readings table, the reading of the name under the
// pointer (読み), the readings written on the map (読みがな地図) and the name list with its
// editing. The hover reading and the list's highlight are overlays over the cached picture.
#include "session/mapsession.h"

#include <algorithm>
#include <cmath>

namespace oboro {

namespace {

// The back colour of every text that highlightNameListRow places, so the highlighted name and its
// reading stand out from the map under them.
constexpr Color kHighlightBrush = 0x00FFFF; // yellow

// The edited readings carried into a rebuilt list: same name at the same anchor.
void carryEdits(std::vector<NameListRow>& rows, const std::vector<NameListRow>& edits)
{
    // Each row is checked against every edit and matches only when the name and both anchor
    // coordinates are equal, so a name whose anchor moved loses its edit; when several edits
    // match, the last one wins.
    for (NameListRow& r : rows)
        for (const NameListRow& e : edits)
            if (e.name == r.name && e.x == r.x && e.y == r.y)
                r.reading = e.reading;
}

} // namespace

void MapSession::installReadingsLayer()
{
    // Runs on each render and builds the list from the render context, not from nameList, so the
    // map writes the readings of what is being drawn, with the unsaved edits laid over the table's
    // readings.
    hooks_.readings = [this](const RenderContext& ctx) {
        std::optional<std::vector<NameListRow>> rows =
            oboro::buildNameList(ctx.store, ctx.view, ctx.switches, nameListOptions, readings);
        // No list means nothing is drawn, and unlike MapSession::buildNameList no message is shown
        // from here.
        if (!rows)
            return; // too many names: 読みがな地図 has said so
        // The edits must be carried before placing so that the map writes the edited reading, not
        // the table's.
        carryEdits(*rows, nameListEdits_);
        readingsPainter_.draw(ctx.canvas, ctx.display,
                         placeReadings(*rows, ctx.view, ctx.display, ctx.switches, readingsLook, ctx.tools.kanaOnly));
    };
}

void MapSession::readingsSwitched(bool on)
{
    // Whatever the new state, the readings map tool, the hover reading, the list's highlight and
    // the panel are all reset, so nothing from the old state stays over the picture.
    tools.readingsMap = false;
    overlay.hoverReading.reset();
    overlay.nameHighlight.clear();
    readingsPanel = {};
}

void MapSession::loadReadings(const std::string& path)
{
    // Kept so that saveReadings writes back to the same file and reads it in again.
    readingsPath = path;
    readReadingsFile(path, readings, messages_);
}

bool MapSession::toggleReadingsMap()
{
    // The list is built first; with too many names the tool keeps its state and false is returned.
    if (!buildNameList())
        return false;
    overlay.hoverReading.reset();
    // The map of readings and the hover reading are switched opposite to each other: the map on
    // turns onMap off, and the map off turns onMap back on.
    if (tools.readingsMap) {
        tools.readingsMap = false;
        readingsLook.onMap = true;
    } else {
        tools.readingsMap = true;
        readingsLook.onMap = false;
    }
    redraw();
    emit changed();
    return true;
}

void MapSession::setReadingsSize(int size)
{
    // Kept within 5 to 50, e.g. 3 becomes 5 and 80 becomes 50; only the readings map needs a
    // redraw, since the hover reading takes the size at the next hover.
    readingsLook.size = std::clamp(size, 5, 50);
    if (tools.readingsMap)
        redraw();
}

void MapSession::setReadingsFixedSize(bool on)
{
    readingsLook.fixedSize = on;
    if (tools.readingsMap)
        redraw();
}

void MapSession::setKanaOnly(bool on)
{
    // The switch is read by the readings layer at render and by highlightNameListRow, so the
    // picture is redrawn whether or not the map is shown.
    tools.kanaOnly = on;
    redraw();
}

void MapSession::setReadingsOnMap(bool on)
{
    readingsLook.onMap = on;
    // Off removes the hover reading at once; on shows one only from the next readingsHover.
    if (!on)
        overlay.hoverReading.reset();
}

void MapSession::setKanaColor(Color c)
{
    display_.KanaFontColor = c;
    if (tools.readingsMap)
        redraw();
    emit changed();
}

void MapSession::readingsHover(QPoint pixel)
{
    // With the switch off or no map, the old hover reading and panel are left as they are.
    if (!switches_.readings || !mapShown_)
        return;
    // Cleared first so that a pointer off any name, or over a name without a reading, leaves no
    // reading drawn.
    overlay.hoverReading.reset();
    const std::optional<NameHit> hit = nameUnderPointer(store_, view_, display_, switches_, pixel);
    if (!hit) {
        readingsPanel = {};
        return;
    }
    const QPoint at = PixelToDataUnits(view_, pixel.x(), pixel.y());
    const ReadingRecord* rec = readings.find(hit->name, at.x(), at.y(), 1000, false);
    // A record with an empty reading counts as NoReading, the same as no record at all.
    const bool hasReading = rec && !rec->reading.empty();
    readingsPanel.state = hasReading ? ReadingsPanel::State::Found : ReadingsPanel::State::NoReading;
    readingsPanel.name = hit->name;
    readingsPanel.kind = hit->kindText;
    readingsPanel.reading = hasReading ? splitReading(rec->reading) : std::string();
    // The positive scale check also guards the division by scaleX below.
    if (hasReading && readingsLook.onMap && view_.scaleX > 0.0f) {
        // Just above the name's label, in a size relative to the names'.
        const float r = static_cast<float>(readingsLook.size) / static_cast<float>(std::max(1, display_.TownFontSize));
        const int size = static_cast<int>(static_cast<float>(readingsLook.size) * r);
        const QPoint p = MapToPixel(
            view_, hit->x, static_cast<int32_t>(std::trunc(static_cast<float>(hit->y) + r * 16.0f / view_.scaleX)));
        overlay.hoverReading = PlacedText{p, rec->reading, size, display_.KanaFontColor, display_.BackColor};
    }
}

bool MapSession::buildNameList()
{
    std::optional<std::vector<NameListRow>> rows =
        oboro::buildNameList(store_, view_, switches_, nameListOptions, readings, nameList);
    // Here the too-many-names case shows a message, and nameList keeps its old rows.
    if (!rows) {
        messages_.show(kTooManyNamesText, kReadingsErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    carryEdits(*rows, nameListEdits_);
    // The edits are carried before sorting, so the order sees the edited readings.
    sortNameList(*rows, nameListOptions.order, nameListOptions.reverse);
    nameList = std::move(*rows);
    // Row numbers of the old highlight no longer match the rebuilt order.
    overlay.nameHighlight.clear();
    emit changed();
    return true;
}

bool MapSession::openNameList()
{
    if (!mapShown_)
        return false;
    if (!switches_.readings)
        setSwitch(Switch::Readings, true);
    return buildNameList();
}

void MapSession::setNameListOrder(NameListOrder order)
{
    nameListOptions.order = order;
    // The result is dropped: with too many names the option stays changed while the list keeps its
    // old rows.
    buildNameList();
}

void MapSession::setNameListReverse(bool on)
{
    nameListOptions.reverse = on;
    buildNameList();
}

void MapSession::setNameListExcludeOld(bool on)
{
    nameListOptions.excludeOld = on;
    // Excluding old names turns the pre-merger borders switch off, and including them turns it on,
    // before the list is rebuilt.
    setSwitch(Switch::PreMergerBorders, !on);
    buildNameList();
}

void MapSession::highlightNameListRow(int row)
{
    overlay.nameHighlight.clear();
    // A bad row or a non-positive scale leaves no highlight and does not touch the panel.
    if (row < 0 || row >= static_cast<int>(nameList.size()) || !(view_.scaleX > 0.0f))
        return;
    const NameListRow& r = nameList[static_cast<size_t>(row)];
    const int size = display_.townFontPixels(view_.imageSide);
    const QPoint anchor = MapToPixel(view_, r.x, r.y);
    if (tools.kanaOnly) {
        overlay.nameHighlight.push_back(PlacedText{anchor, r.reading, size, display_.KanaFontColor, kHighlightBrush});
    } else {
        overlay.nameHighlight.push_back(PlacedText{anchor, r.name, size, display_.TownFontColor, kHighlightBrush});
        if (readingsLook.kanaHighlight) {
            // Example: size 24 and TownFontSize 12 give q = 2; with scaleX 0.5 the reading sits at
            // y + 2 × 14 / 0.5 = 56 data units from the name's anchor.
            const float q = static_cast<float>(size) / static_cast<float>(std::max(1, display_.TownFontSize));
            const QPoint above = MapToPixel(
                view_, r.x, static_cast<int32_t>(std::trunc(static_cast<float>(r.y) + q * 14.0f / view_.scaleX)));
            overlay.nameHighlight.push_back(PlacedText{above, r.reading, size, display_.KanaFontColor, kHighlightBrush});
        }
    }
    // Unlike readingsHover, the reading is split even when it is empty.
    readingsPanel.state = r.reading.empty() ? ReadingsPanel::State::NoReading : ReadingsPanel::State::Found;
    readingsPanel.name = r.name;
    readingsPanel.kind = r.kind;
    readingsPanel.reading = splitReading(r.reading);
}

bool MapSession::setNameListReading(int row, const std::string& reading)
{
    if (row < 0 || row >= static_cast<int>(nameList.size()))
        return false;
    NameListRow& r = nameList[static_cast<size_t>(row)];
    // An unchanged reading returns true without marking the list edited.
    if (r.reading == reading)
        return true;
    // The new reading is checked as a whole record before anything changes; on a problem the row
    // keeps its old reading.
    const std::string problem = readingLineProblem(ReadingRecord{r.x, r.y, r.name, reading});
    if (!problem.empty()) {
        messages_.show(problem, kReadingsErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    r.reading = reading;
    nameListEdited = true;
    // The edit is recorded by name and anchor, replacing any earlier edit of the same row, so that
    // carryEdits brings it back after each rebuild or re-sort.
    bool known = false;
    for (NameListRow& e : nameListEdits_)
        if (e.name == r.name && e.x == r.x && e.y == r.y) {
            e.reading = reading;
            known = true;
        }
    if (!known)
        nameListEdits_.push_back(r);
    if (tools.readingsMap)
        redraw();
    return true;
}

bool MapSession::saveReadings()
{
    // The file is written from the table's records merged with the whole current list, not with
    // the edits alone.
    if (!writeReadingsFile(readingsPath, mergeNameList(readings.records(), nameList), messages_))
        return false; // the edits stay in the list and can be saved again
    // After a write the edits are dropped and the table is read back from the file, so later
    // lookups and rebuilds rest on the saved readings.
    nameListEdits_.clear();
    nameListEdited = false;
    readReadingsFile(readingsPath, readings, messages_);
    emit changed();
    return true;
}

bool MapSession::exportNameList(const std::string& path)
{
    return oboro::exportNameList(path, nameList, messages_);
}

} // namespace oboro
