/*
 * Keeps the readings table, the name list and the look of the readings window, and turns each
 * window action into a change of that state. The name list comes from buildNameList over the
 * table, and the unsaved readings in edits_ are laid over it again each time it is rebuilt. The
 * map layer rebuilds the rows on every draw. save() merges the list into the table, writes the
 * file and reads it back. The hover and row marks are cleared by clearMarks, by switching 読み and,
 * for the highlight, by each rebuild of the list.
 */
#include "names/readingscontroller.h"

#include "view/mapcontext.h"

#include <algorithm>
#include <cmath>

namespace oboro {

namespace {

constexpr Color kHighlightBrush = 0x00FFFF; // yellow

// The edited readings carried into a rebuilt list: same name at the same anchor.
void carryEdits(std::vector<NameListRow>& rows, const std::vector<NameListRow>& edits)
{
    // Pairs every row with every edit; a row takes the reading of the edit with the same name and
    // anchor. setReading keeps at most one edit per name and anchor, so no row has two matches.
    for (NameListRow& r : rows)
        for (const NameListRow& e : edits)
            if (e.name == r.name && e.x == r.x && e.y == r.y)
                r.reading = e.reading;
}

} // namespace

ReadingsController::ReadingsController(MapContext& map, QObject* parent) : QObject(parent), map_(map)
{
    connect(&map_, &MapContext::switchChanged, this, &ReadingsController::switchFollowed);
}

Layer ReadingsController::layer() const
{
    return [this](const RenderContext& ctx) {
        // The rows are rebuilt from the table on every draw, and no previous list is given. When
        // the list would not be built, the result is empty and nothing is written.
        std::optional<std::vector<NameListRow>> rows =
            oboro::buildNameList(ctx.store, ctx.view, ctx.switches, listOptions_, table_);
        if (!rows)
            return; // too many names: 読みがな地図 has said so
        carryEdits(*rows, edits_);
        // Whether readings replace the names comes from the render context's tool state, not from
        // kanaOnly_.
        drawPlacedTexts(ctx.canvas, ctx.display,
                        placeReadings(*rows, ctx.view, ctx.display, ctx.switches, look_, ctx.tools.kanaOnly));
    };
}

void ReadingsController::switchFollowed(Switch s, bool)
{
    if (s != Switch::Readings)
        return;
    // Turning 読み either on or off takes the readings map off and empties the window's panel.
    mapShown_ = false;
    clearMarks();
    panel_ = {};
    emit changed();
}

void ReadingsController::clearMarks()
{
    hoverReading_.reset();
    highlight_.clear();
}

void ReadingsController::newSelection()
{
    kanaOnly_ = false;
    emit changed();
}

void ReadingsController::load(const std::string& path)
{
    path_ = path;
    readReadingsFile(path, table_, map_.messages());
    emit changed();
}

bool ReadingsController::save()
{
    // The lines the reader could not take are written back as they were.
    if (!writeReadingsFile(path_, mergeNameList(table_.records(), nameList_), map_.messages(), table_.keptLines()))
        return false; // the edits stay in the list and can be saved again
    edits_.clear();
    listEdited_ = false;
    // Read back without telling again about the kept lines: they were told at start-up.
    CollectingSink quiet;
    // The read-back replaces the table with the records as written, so later lookups see the saved
    // readings.
    readReadingsFile(path_, table_, quiet);
    emit changed();
    return true;
}

bool ReadingsController::toggleMap()
{
    // When the list cannot be built the readings map keeps its state.
    if (!buildNameList())
        return false;
    hoverReading_.reset();
    mapShown_ = !mapShown_;
    // While the readings map is shown, the hover writes no reading on the map.
    look_.onMap = !mapShown_; // the readings on the map take the place of the hover's
    map_.redraw();
    emit changed();
    return true;
}

void ReadingsController::setSize(int size)
{
    // Out-of-range sizes are pinned, for example 60 becomes 50 and 3 becomes 5.
    look_.size = std::clamp(size, 5, 50);
    if (mapShown_)
        map_.redraw();
    emit changed();
}

void ReadingsController::setFixedSize(bool on)
{
    look_.fixedSize = on;
    if (mapShown_)
        map_.redraw();
    emit changed();
}

void ReadingsController::setKanaOnly(bool on)
{
    kanaOnly_ = on;
    map_.redraw();
    emit changed();
}

void ReadingsController::setOnMap(bool on)
{
    look_.onMap = on;
    if (!on)
        hoverReading_.reset();
    emit changed();
}

void ReadingsController::setKanaColor(Color c)
{
    map_.setDisplayColor(&DisplayState::KanaFontColor, c);
    if (mapShown_)
        map_.redraw();
    emit changed();
}

void ReadingsController::hover(QPoint pixel)
{
    if (!map_.switches().readings || !map_.mapShown())
        return;
    hoverReading_.reset();
    const ViewState& view = map_.view();
    const DisplayState& display = map_.display();
    const std::optional<NameHit> hit = nameUnderPointer(map_.store(), view, display, map_.switches(), pixel);
    if (!hit) {
        panel_ = {};
        emit changed();
        return;
    }
    const QPoint at = PixelToDataUnits(view, pixel.x(), pixel.y());
    // The lookup uses the pointer's map position, not the name's anchor, and only accepts records
    // strictly within 1000 units on both axes.
    const ReadingRecord* rec = table_.find(hit->name, at.x(), at.y(), 1000, false);
    const bool hasReading = rec && !rec->reading.empty();
    panel_.state = hasReading ? ReadingsPanel::State::Found : ReadingsPanel::State::NoReading;
    panel_.name = hit->name;
    panel_.kind = hit->kindText;
    panel_.reading = hasReading ? splitReading(rec->reading) : std::string();
    // The scaleX check keeps the division below from dividing by zero or a negative scale.
    if (hasReading && look_.onMap && view.scaleX > 0.0f) {
        // Just above the name's label, in a size relative to the names'.
        const float r = static_cast<float>(look_.size) / static_cast<float>(std::max(1, display.TownFontSize));
        // The hover size is scaled twice by the ratio. With size 7 and TownFontSize 10, r is 0.7
        // and the text gets size int(4.9) = 4, offset in y by 0.7*16/scaleX map units.
        const int size = static_cast<int>(static_cast<float>(look_.size) * r);
        const QPoint p = MapToPixel(
            view, hit->x, static_cast<int32_t>(std::trunc(static_cast<float>(hit->y) + r * 16.0f / view.scaleX)));
        hoverReading_ = PlacedText{p, rec->reading, size, display.KanaFontColor, display.BackColor};
    }
    emit changed();
}

bool ReadingsController::buildNameList()
{
    std::optional<std::vector<NameListRow>> rows =
        oboro::buildNameList(map_.store(), map_.view(), map_.switches(), listOptions_, table_, nameList_);
    if (!rows) {
        map_.messages().show(kTooManyNamesText, kReadingsErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    carryEdits(*rows, edits_);
    sortNameList(*rows, listOptions_.order, listOptions_.reverse);
    nameList_ = std::move(*rows);
    // A rebuilt list can reorder rows, so a highlight tied to an old row index would point at the
    // wrong name.
    highlight_.clear();
    emit changed();
    return true;
}

bool ReadingsController::openNameList()
{
    if (!map_.mapShown())
        return false;
    if (!map_.switches().readings)
        map_.setSwitch(Switch::Readings, true);
    return buildNameList();
}

void ReadingsController::setListOrder(NameListOrder order)
{
    listOptions_.order = order;
    buildNameList();
}

void ReadingsController::setListReverse(bool on)
{
    listOptions_.reverse = on;
    buildNameList();
}

void ReadingsController::setListExcludeOld(bool on)
{
    listOptions_.excludeOld = on;
    // With old names excluded the pre-merger borders go off, and the reverse.
    map_.setSwitch(Switch::PreMergerBorders, !on);
    buildNameList();
}

void ReadingsController::setKanaHighlight(bool on)
{
    look_.kanaHighlight = on;
    emit changed();
}

void ReadingsController::highlightRow(int row)
{
    highlight_.clear();
    const ViewState& view = map_.view();
    // An invalid row or a non-positive scale leaves no highlight but still clears the panel's
    // marks through changed.
    if (row < 0 || row >= static_cast<int>(nameList_.size()) || !(view.scaleX > 0.0f)) {
        emit changed();
        return;
    }
    const NameListRow& r = nameList_[static_cast<size_t>(row)];
    const DisplayState& display = map_.display();
    const int size = display.townFontPixels(view.imageSide);
    const QPoint anchor = MapToPixel(view, r.x, r.y);
    if (kanaOnly_) {
        highlight_.push_back(PlacedText{anchor, r.reading, size, display.KanaFontColor, kHighlightBrush});
    } else {
        highlight_.push_back(PlacedText{anchor, r.name, size, display.TownFontColor, kHighlightBrush});
        if (look_.kanaHighlight) {
            // Unlike the hover, the highlight keeps the full town font size and uses 14 instead of
            // 16 for the offset.
            const float q = static_cast<float>(size) / static_cast<float>(std::max(1, display.TownFontSize));
            const QPoint above = MapToPixel(
                view, r.x, static_cast<int32_t>(std::trunc(static_cast<float>(r.y) + q * 14.0f / view.scaleX)));
            highlight_.push_back(PlacedText{above, r.reading, size, display.KanaFontColor, kHighlightBrush});
        }
    }
    panel_.state = r.reading.empty() ? ReadingsPanel::State::NoReading : ReadingsPanel::State::Found;
    panel_.name = r.name;
    panel_.kind = r.kind;
    panel_.reading = splitReading(r.reading);
    emit changed();
}

bool ReadingsController::setReading(int row, const std::string& reading)
{
    if (row < 0 || row >= static_cast<int>(nameList_.size()))
        return false;
    NameListRow& r = nameList_[static_cast<size_t>(row)];
    // An unchanged reading succeeds without marking the list edited.
    if (r.reading == reading)
        return true;
    const std::string problem = readingLineProblem(ReadingRecord{r.x, r.y, r.name, reading});
    if (!problem.empty()) {
        map_.messages().show(problem, kReadingsErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    r.reading = reading;
    listEdited_ = true;
    bool known = false;
    // Edits are keyed by name and anchor, so editing the same row again replaces the earlier edit
    // instead of adding one.
    for (NameListRow& e : edits_)
        if (e.name == r.name && e.x == r.x && e.y == r.y) {
            e.reading = reading;
            known = true;
        }
    if (!known)
        edits_.push_back(r);
    if (mapShown_)
        map_.redraw();
    emit changed();
    return true;
}

bool ReadingsController::exportList(const std::string& path) const
{
    return oboro::exportNameList(path, nameList_, map_.messages());
}

} // namespace oboro
