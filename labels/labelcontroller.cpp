/*
 * Holds the label table and the label window's control state, and carries out the label operations
 * against the map. These cover placing by mouse, degrees or units; moving; reading, rereading and
 * saving label files; loading station names; cell edits, colour, size, sorting and showing; and a
 * separate labels-in-view list. Operations change table_ or controls_, then redraw the map and
 * emit changed so the window refreshes. moveRow, editRow and highlightRow are table_ positions.
 * Operations that reorder or replace the table call forgetRows, which resets them to -1 and
 * disarms the move tool.
 */
#include "labels/labelcontroller.h"

#include "common/dms.h"
#include "common/numbers.h"
#include "labels/labelfile.h"
#include "view/mapcontext.h"

#include <algorithm>

namespace oboro {

namespace {

constexpr const char* kDegreesErrorTitle = "経緯度設定エラー";
constexpr const char* kUnitsErrorTitle = "X,Y座標設定エラー";
constexpr const char* kLabelCountTitle = "ラベル数エラー";

// Strips spaces and tabs at both ends: "  12 " gives "12". Blank or empty input gives an empty
// string.
std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string tableFullText()
{
    return "ラベルは " + std::to_string(kLabelCapacity) + " 行までです";
}

} // namespace

LabelController::LabelController(MapContext& map, QObject* parent) : QObject(parent), map_(map)
{
    // 表示 follows the map's ラベル switch both ways.
    connect(&map_, &MapContext::switchChanged, this, [this](Switch s, bool on) {
        // Only a real difference emits changed. hide sets shown before it turns the switch off, so
        // that switch change emits nothing here.
        if (s == Switch::Labels && controls_.shown != on) {
            controls_.shown = on;
            emit changed();
        }
    });
}

Layer LabelController::layer() const
{
    // The layer captures this and reads the table, look and station filter each time it paints, so
    // the controller must outlive the layer.
    return [this](const RenderContext& c) {
        painter_.draw(c.canvas, c.view, c.display, table_, controls_.look, stationFilter_);
    };
}

// Replaces all rail rows with the stations read from paths and keeps the non-rail rows. Each
// file's file number is its 1-based position in paths. A file that fails to read is noted in
// problems and skipped. Returns the number of station rows taken in.
int LabelController::loadStations(const std::vector<std::string>& paths, std::vector<std::string>& problems)
{
    forgetRows();
    std::vector<LabelRow> rows;
    for (const LabelRow& r : table_.rows())
        if (!r.rail)
            rows.push_back(r);
    int read = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        LabelReadOptions opt;
        opt.fileNumber = static_cast<int>(i) + 1;
        opt.stationNames = true;
        LabelFileRead f = readLabelFile(paths[i], opt);
        if (!f.ok) {
            problems.push_back(f.message.text);
            continue;
        }
        // The first file that would overflow stops the load, and it and all later files are left
        // out. Example: if kLabelCapacity were 1000, 900 rows held plus a 150-row file gives 1050
        // > 1000.
        if (rows.size() + f.rows.size() > static_cast<size_t>(kLabelCapacity)) {
            problems.push_back("ラベルは " + std::to_string(kLabelCapacity) + " 行までです: " + paths[i] +
                               " から後の駅名は読み込みません");
            break;
        }
        read += static_cast<int>(f.rows.size());
        rows.insert(rows.end(), std::make_move_iterator(f.rows.begin()), std::make_move_iterator(f.rows.end()));
    }
    table_.replace(std::move(rows));
    controls_.changed = true;
    emit changed();
    return read;
}

// Removes the rail rows. If there are none, nothing is reset and no signal is sent.
void LabelController::dropStations()
{
    std::vector<LabelRow> rows;
    for (const LabelRow& r : table_.rows())
        if (!r.rail)
            rows.push_back(r);
    if (rows.size() == table_.rows().size())
        return;
    forgetRows();
    table_.replace(std::move(rows));
    emit changed();
}

void LabelController::setStationFilter(const StationFilter& f)
{
    // An equal filter skips the redraw.
    if (f == stationFilter_)
        return;
    stationFilter_ = f;
    map_.redraw();
}

bool LabelController::placing() const { return map_.toolArmed(MouseToolId::LabelPlace); }

// The move tool is armed exactly while moveRow is set (non-negative).
void LabelController::followMove() { map_.armTool(MouseToolId::LabelMove, controls_.moveRow >= 0); }

void LabelController::forgetRows()
{
    controls_.moveRow = controls_.editRow = controls_.look.highlightRow = -1;
    followMove();
}

void LabelController::setPlacement(LabelPlacement how) { controls_.placement = how; }

void LabelController::setLonText(const std::string& typed) { controls_.lonText = typed; }

void LabelController::setLatText(const std::string& typed) { controls_.latText = typed; }

void LabelController::setNewSize(int size) { controls_.newSize = size; }

void LabelController::openWindow()
{
    controls_.windowOpened = true;
    controls_.clearEnabled = true;
    emit changed();
}

void LabelController::closeWindow()
{
    controls_.windowOpened = false;
    emit changed();
}

// A new map empties the table, disables save and clear, and shows labels again, then does the same
// reset as a reload.
void LabelController::resetForNewMap()
{
    table_.clear();
    controls_.saveEnabled = controls_.clearEnabled = false;
    controls_.shown = true;
    resetForReload();
}

// Resets the state tied to the loaded files: the file list, typed coordinates, pending move,
// highlight and edit row, status, and the placing tool. The rows themselves are kept.
void LabelController::resetForReload()
{
    LabelControls& c = controls_;
    c.moveRow = -1;
    c.changed = false;
    c.look.highlightRow = -1;
    c.allShown = true;
    c.files.clear();
    c.lonText.clear();
    c.latText.clear();
    map_.disarmTool(MouseToolId::LabelPlace);
    c.editRow = -1;
    c.status = kLabelStatusIdle;
    followMove();
}

// ----------------------------------------------------------------------------- placing

bool LabelController::place()
{
    LabelControls& c = controls_;
    MessageSink& messages = map_.messages();
    // Nothing is placed without a shown map, and a full table refuses before any placing mode
    // runs.
    if (!map_.mapShown())
        return false;
    if (table_.count() >= kLabelCapacity) {
        messages.show(tableFullText(), kLabelCountTitle, MessageIcon::Exclamation);
        return false;
    }
    int32_t x = 0, y = 0;
    switch (c.placement) {
    // Mouse mode only arms the placing tool and waits; placeAt adds the label on the next click.
    // The labels switch is turned on so the new label will be visible.
    case LabelPlacement::Mouse:
        c.saveEnabled = c.clearEnabled = true;
        c.status = kLabelStatusClick;
        map_.armTool(MouseToolId::LabelPlace);
        c.moveRow = -1;
        followMove();
        if (!map_.switches().labels)
            map_.setSwitch(Switch::Labels, true);
        emit changed();
        return true;
    case LabelPlacement::Degrees: {
        if (trimmed(c.lonText).empty() || trimmed(c.latText).empty()) {
            messages.show("経緯度が設定されておりません　　　", kDegreesErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        // Latitude is parsed only if longitude parsed. A negative result from parseDms counts as a
        // failure.
        const float lon = parseDms(trimmed(c.lonText));
        const float lat = lon < 0.0f ? -1.0f : parseDms(trimmed(c.latText));
        if (lon < 0.0f || lat < 0.0f) {
            messages.show(kDmsErrorText, kDmsErrorTitle);
            return false;
        }
        if (lon < 120.0f || lon > 160.0f) {
            messages.show("設定された経度は正しくありません　　　", kDegreesErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        if (lat < 20.0f || lat > 60.0f) {
            messages.show("設定された緯度は正しくありません　　　", kDegreesErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        // Example: longitude 135.0 and latitude 35.0 give (135−122)·10000 = 130000 and
        // (35−24)·15000 = 165000 before truncClamp.
        x = truncClamp((lon - 122.0f) * 10000.0f);
        y = truncClamp((lat - 24.0f) * 15000.0f);
        break;
    }
    case LabelPlacement::Units: {
        if (trimmed(c.lonText).empty() || trimmed(c.latText).empty()) {
            messages.show("XまたはY座標が設定されておりません　　　", kUnitsErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        // Both texts must parse with strictInt, untrimmed, or nothing is placed.
        const std::optional<int> ux = strictInt(c.lonText);
        const std::optional<int> uy = strictInt(c.latText);
        if (!ux || !uy) {
            messages.show("X,Y座標は整数で指定してください", kUnitsErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        x = *ux;
        y = *uy;
        break;
    }
    }
    c.saveEnabled = c.clearEnabled = true;
    appendNewLabel(QPoint(x, y));
    return true;
}

// Appends a placeholder label at the data point with the current new size and colour. It becomes
// editRow, the row waiting for its text, and the labels are shown.
void LabelController::appendNewLabel(QPoint at)
{
    LabelControls& c = controls_;
    LabelRow r;
    r.x = at.x();
    r.y = at.y();
    r.text = kNewLabelText;
    r.size = c.newSize;
    r.color = c.color;
    table_.append(r);
    c.editRow = table_.count() - 1;
    c.status = kLabelStatusType;
    c.changed = true;
    showDrawn();
    emit changed();
}

bool LabelController::placeAt(int px, int py)
{
    // Acts only while the placing tool is armed. The tool is disarmed first, so one armed click
    // places at most one label, even when the table is full.
    if (!placing())
        return false;
    map_.disarmTool(MouseToolId::LabelPlace);
    if (table_.count() >= kLabelCapacity) {
        map_.messages().show(tableFullText(), kLabelCountTitle, MessageIcon::Exclamation);
        emit changed();
        return false;
    }
    // The point of the data that is drawn on the clicked pixel (datum shift undone).
    appendNewLabel(PixelToDataUnits(map_.view(), px, py));
    return true;
}

void LabelController::cancelPlacement() { map_.disarmTool(MouseToolId::LabelPlace); }

void LabelController::startMove(int row)
{
    if (!table_.valid(row))
        return;
    controls_.moveRow = row;
    controls_.saveEnabled = true;
    followMove();
    emit changed();
}

void LabelController::moveTo(int px, int py)
{
    LabelControls& c = controls_;
    // A click while placing, or with no valid move row, only ends the move.
    if (placing() || !table_.valid(c.moveRow)) {
        c.moveRow = -1;
        followMove();
        return;
    }
    const QPoint at = PixelToDataUnits(map_.view(), px, py);
    table_.row(c.moveRow).x = at.x();
    table_.row(c.moveRow).y = at.y();
    c.moveRow = -1;
    followMove();
    c.changed = true;
    show();
}

// ----------------------------------------------------------------------------- files

bool LabelController::readFiles(const std::vector<std::string>& paths, bool additive)
{
    LabelControls& c = controls_;
    MessageSink& messages = map_.messages();
    // Additive reads start from the current file list and rows. A path already in the list is not
    // read again, so repeating a file adds nothing.
    std::vector<std::string> files = additive ? c.files : std::vector<std::string>{};
    std::vector<std::string> fresh;
    for (const std::string& p : paths)
        if (std::find(files.begin(), files.end(), p) == files.end()) {
            files.push_back(p);
            fresh.push_back(p);
        }
    // The file limit counts the whole list, old files and new.
    if (files.size() > static_cast<size_t>(kLabelFileListCapacity)) {
        messages.show("読み込めるラベルファイルは " + std::to_string(kLabelFileListCapacity) + " 個までです",
                      kLabelCountTitle, MessageIcon::Exclamation);
        return false;
    }
    // Every file is read before anything changes: one bad file keeps the table as it was.
    std::vector<LabelRow> rows = additive ? table_.rows() : std::vector<LabelRow>{};
    const size_t before = rows.size();
    for (const std::string& p : fresh) {
        LabelFileRead read = readLabelFile(p, LabelReadOptions{});
        if (!read.ok) {
            messages.show(read.message);
            return false;
        }
        // Written as a subtraction from the capacity so the sum cannot overflow. Example: if
        // kLabelCapacity were 1000 with 980 rows held, a 21-row file is refused.
        if (read.rows.size() > static_cast<size_t>(kLabelCapacity) - rows.size()) {
            messages.show(tableFullText() + "\n" + p + " は読み込みません", kLabelCountTitle, MessageIcon::Exclamation);
            return false;
        }
        rows.insert(rows.end(), read.rows.begin(), read.rows.end());
    }
    table_.replace(std::move(rows));
    c.files = std::move(files);
    forgetRows();
    // An empty result still replaces the table and the file list, then reports no data and returns
    // false.
    if (table_.empty()) {
        emit changed();
        messages.show("ラベルデータはありませんでした　　　　　　", kLabelDataErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    c.placeEnabled = c.clearEnabled = c.saveEnabled = true;
    c.look.marks = false;
    c.changed = c.changed || table_.count() != static_cast<int>(before);
    show();
    return true;
}

bool LabelController::rereadFiles()
{
    LabelControls& c = controls_;
    // With no file list, a reread empties the table and returns false.
    if (c.files.empty()) {
        table_.clear();
        map_.redraw();
        emit changed();
        return false;
    }
    std::vector<LabelRow> rows;
    // Reads each listed file afresh into a new list. Any failure returns before replace, so the
    // table is untouched.
    for (const std::string& p : c.files) {
        LabelFileRead read = readLabelFile(p, LabelReadOptions{});
        if (!read.ok) {
            map_.messages().show(read.message);
            return false;
        }
        if (read.rows.size() > static_cast<size_t>(kLabelCapacity) - rows.size()) {
            map_.messages().show(tableFullText(), kLabelCountTitle, MessageIcon::Exclamation);
            return false;
        }
        rows.insert(rows.end(), read.rows.begin(), read.rows.end());
    }
    table_.replace(std::move(rows));
    forgetRows();
    c.clearEnabled = true;
    map_.redraw();
    emit changed();
    return true;
}

bool LabelController::save(const std::string& path)
{
    LabelControls& c = controls_;
    // Saving cancels a pending mouse placement. On a write failure saveEnabled stays as it was.
    map_.disarmTool(MouseToolId::LabelPlace);
    if (!writeLabelFile(path, table_, map_.messages())) {
        emit changed();
        return false;
    }
    c.saveEnabled = false;
    c.status = kLabelStatusIdle;
    emit changed();
    return true;
}

void LabelController::restore(std::vector<LabelRow> rows)
{
    // Row indices and any pending placement are dropped before the rows are replaced.
    forgetRows();
    cancelPlacement();
    table_.replace(std::move(rows));
    // The look is not part of a work file: the labels come back with their marks.
    controls_.look.marks = true;
    emit changed();
}

void LabelController::clear()
{
    LabelControls& c = controls_;
    table_.clear();
    forgetRows();
    c.saveEnabled = c.clearEnabled = false;
    c.rereadEnabled = true;
    map_.redraw();
    emit changed();
}

bool LabelController::writeNamesAsLabels(const std::string& path, bool preMerger) const
{
    if (!map_.mapShown())
        return false;
    const std::vector<std::string> lines = preMerger ? preMergerNamesInViewLines(map_.store(), map_.view())
                                                     : namesInViewLines(map_.store(), map_.view());
    return writeGeneratedLabelFile(path, lines, map_.messages());
}

// ----------------------------------------------------------------------------- rows and look

void LabelController::remove(int row)
{
    LabelControls& c = controls_;
    if (!table_.valid(row))
        return;
    table_.remove(row);
    // Indices after the removed row shift down by one, and one that pointed at it becomes -1.
    // Example: removing row 3 turns moveRow 5 into 4 and editRow 3 into -1.
    for (int* r : {&c.moveRow, &c.editRow, &c.look.highlightRow}) {
        if (*r == row)
            *r = -1;
        else if (*r > row)
            --*r;
    }
    followMove();
    c.saveEnabled = true;
    show();
}

void LabelController::setColor(Color color)
{
    // Keeps only the low 24 bits of the colour.
    controls_.color = color & 0xFFFFFFu;
    map_.redraw();
    emit changed();
}

void LabelController::recolour(int row)
{
    if (!table_.valid(row))
        return;
    table_.row(row).color = controls_.color;
    map_.redraw();
    emit changed();
}

void LabelController::recolourAll()
{
    table_.setAllColor(controls_.color);
    map_.redraw();
    emit changed();
}

void LabelController::resizeAll()
{
    // The size is clamped into kLabelMinNewSize..kLabelMaxNewSize before it is given to every row.
    table_.setAllSize(std::clamp(controls_.newSize, kLabelMinNewSize, kLabelMaxNewSize));
    map_.redraw();
    emit changed();
}

void LabelController::sortByText()
{
    table_.sortByText();
    forgetRows();
    map_.redraw();
    emit changed();
}

void LabelController::sortByFileNumber()
{
    table_.sortByFileNumber();
    forgetRows();
    map_.redraw();
    emit changed();
}

void LabelController::setAllShown(bool shown)
{
    controls_.allShown = shown;
    table_.setAllShown(shown);
    map_.redraw();
    emit changed();
}

void LabelController::toggleShown(int row)
{
    if (!table_.valid(row))
        return;
    table_.row(row).shown = !table_.row(row).shown;
    controls_.saveEnabled = true; // a change the file can keep
    map_.redraw();
    emit changed();
}

bool LabelController::edit(int row, LabelColumn column, const std::string& typed)
{
    if (!table_.valid(row))
        return false;
    // A returned reason is shown and the edit reports failure; no change flag is set.
    if (const std::optional<std::string> why = editLabelCell(table_.row(row), column, typed)) {
        map_.messages().show(*why, kLabelEditTitle, MessageIcon::Exclamation);
        return false;
    }
    controls_.changed = true;
    controls_.saveEnabled = true;
    // Typing the text of the newly placed row ends its waiting-for-text state.
    if (row == controls_.editRow && column == LabelColumn::Text)
        controls_.editRow = -1;
    map_.redraw(); // the map shows the typed change at once
    return true;
}

void LabelController::setLook(const LabelLook& look)
{
    controls_.look = look;
    map_.redraw();
    emit changed();
}

void LabelController::show()
{
    LabelControls& c = controls_;
    c.status = kLabelStatusIdle;
    map_.disarmTool(MouseToolId::LabelPlace);
    c.changed = false;
    showDrawn();
    emit changed();
}

void LabelController::showDrawn()
{
    // If labels are switched off, they are switched on instead of redrawing directly.
    if (map_.isOn(Switch::Labels))
        map_.redraw();
    else
        map_.setSwitch(Switch::Labels, true);
}

void LabelController::hide()
{
    controls_.shown = false;
    map_.setSwitch(Switch::Labels, false);
    emit changed();
}

void LabelController::highlight(int row)
{
    controls_.look.highlightRow = table_.valid(row) ? row : -1;
    map_.redraw();
    emit changed();
}

void LabelController::centreOn(int row)
{
    // Skips invalid rows, a hidden map, and calls made while the map is painting.
    if (!table_.valid(row) || !map_.mapShown() || map_.painting())
        return;
    emit centreRequested(MapToPixel(map_.view(), table_.row(row).x, table_.row(row).y));
    // The highlight is set only around this redraw call and cleared right after it.
    controls_.look.highlightRow = row;
    map_.redraw();
    controls_.look.highlightRow = -1;
    emit changed();
}

// ----------------------------------------------------------------------------- labels in view

void LabelController::fillInView()
{
    // inView_ is a separate list of the rows inside the current extent. Its edits reach table_
    // only through toggleInView or rebuildFromInView.
    inView_ = labelsInExtent(table_, map_.view().extent);
    emit changed();
}

void LabelController::sortInView()
{
    // stable_sort keeps rows with equal texts in their former order.
    std::stable_sort(inView_.begin(), inView_.end(),
                     [](const LabelRow& a, const LabelRow& b) { return labelTextLess(a.text, b.text); });
    emit changed();
}

bool LabelController::editInView(int row, LabelColumn column, const std::string& typed)
{
    if (row < 0 || row >= static_cast<int>(inView_.size()))
        return false;
    if (column == LabelColumn::Shown) {
        // Only kLabelShownMark, after trimming, marks a row as shown; any other text hides it.
        inView_[static_cast<size_t>(row)].shown = trimmed(typed) == kLabelShownMark;
        return true;
    }
    if (const std::optional<std::string> why = editLabelCell(inView_[static_cast<size_t>(row)], column, typed)) {
        map_.messages().show(*why, kLabelEditTitle, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void LabelController::toggleInView(int row)
{
    if (row < 0 || row >= static_cast<int>(inView_.size()))
        return;
    LabelRow& item = inView_[static_cast<size_t>(row)];
    item.shown = !item.shown;
    // If findPosition returns a table row (non-negative), that row's mark, size and shown state
    // are copied from the list item. With no match only the list changes.
    const int at = table_.findPosition(item.x, item.y);
    if (at >= 0) {
        LabelRow& r = table_.row(at);
        r.mark = item.mark;
        r.size = item.size;
        r.shown = item.shown;
    }
    show();
}

void LabelController::rebuildFromInView()
{
    rebuildFromList(table_, inView_);
    forgetRows();
    show();
}

void LabelController::toggleAllInView()
{
    // Each call sets every item to the opposite of inViewHideNext_ and then flips the flag, so
    // successive calls alternate between showing all and hiding all.
    for (LabelRow& r : inView_)
        r.shown = !inViewHideNext_;
    inViewHideNext_ = !inViewHideNext_;
    rebuildFromInView();
}

} // namespace oboro
