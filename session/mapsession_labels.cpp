// The labels of the open map: the label table and the label window's operations, the
// label layer, the name-label generators and the labels-in-view list. Positions are
// kept in map units of the data, so a label stays on its place at every zoom and datum.
#include "session/mapsession.h"

#include "common/dms.h"
#include "common/numbers.h"
#include "labels/labelfile.h"
#include "view/navigation.h"

#include <algorithm>

namespace oboro {

namespace {

constexpr const char* kDegreesErrorTitle = "経緯度設定エラー";
constexpr const char* kUnitsErrorTitle = "X,Y座標設定エラー";
constexpr const char* kLabelCountTitle = "ラベル数エラー";

// Strips only spaces and tabs from both ends, so "  12 " gives "12"; an empty or all-blank text
// gives an empty string, which the entry checks treat as nothing typed.
std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// The table-full message, shared by placing, clicking and reading files so that each refusal
// states the same capacity.
std::string tableFullText()
{
    return "ラベルは " + std::to_string(kLabelCapacity) + " 行までです";
}

} // namespace

// The label layer draws the whole table with the current look on each drawing; the hook captures
// this, so it draws from the session's table and controls as they are at drawing time.
void MapSession::installLabelLayers()
{
    hooks_.labels = [this](const RenderContext& c) { labelPainter.draw(c.canvas, c.view, c.display, labels, labelControls.look); };
}

void MapSession::openLabelWindow()
{
    labelControls.windowOpened = true;
    labelControls.clearEnabled = true;
    emit changed();
}

// Only the per-map state goes back to its start: placement mode, colour, new size, the look apart
// from its highlight, and the enabled buttons are kept. Nothing is drawn or announced here.
void MapSession::resetLabelState()
{
    LabelControls& c = labelControls;
    c.moveRow = -1;
    c.changed = false;
    c.look.highlightRow = -1;
    c.allShown = true;
    c.files.clear();
    c.lonText.clear();
    c.latText.clear();
    c.placePending = false;
    c.editRow = -1;
    c.status = kLabelStatusIdle;
}

// ----------------------------------------------------------------------------- placing

bool MapSession::placeLabel()
{
    // Mouse placement adds no row yet: it only arms placeLabelAt for the next click. Degrees and
    // Units placement add the row at once.
    LabelControls& c = labelControls;
    if (!mapShown_)
        return false;
    if (labels.count() >= kLabelCapacity) {
        messages_.show(tableFullText(), kLabelCountTitle, MessageIcon::Exclamation);
        return false;
    }
    int32_t x = 0, y = 0;
    switch (c.placement) {
    case LabelPlacement::Mouse:
        c.saveEnabled = c.clearEnabled = true;
        c.status = kLabelStatusClick;
        c.placePending = true;
        c.moveRow = -1;
        // The label layer is switched on so the row placed by the coming click is drawn.
        if (!switches_.labels)
            setSwitch(Switch::Labels, true);
        emit changed();
        return true;
    case LabelPlacement::Degrees: {
        if (trimmed(c.lonText).empty() || trimmed(c.latText).empty()) {
            messages_.show("経緯度が設定されておりません　　　", kDegreesErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        const float lon = parseDms(trimmed(c.lonText));
        // The latitude is parsed only when the longitude parsed, so a bad entry shows one message;
        // parseDms reports failure as a negative value.
        const float lat = lon < 0.0f ? -1.0f : parseDms(trimmed(c.latText));
        if (lon < 0.0f || lat < 0.0f) {
            messages_.show(kDmsErrorText, kDmsErrorTitle);
            return false;
        }
        if (lon < 120.0f || lon > 160.0f) {
            messages_.show("設定された経度は正しくありません　　　", kDegreesErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        if (lat < 20.0f || lat > 60.0f) {
            messages_.show("設定された緯度は正しくありません　　　", kDegreesErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        // Degrees become map units from a 122°E, 24°N origin: 135°, 35° gives x = 13 × 10000 =
        // 130000 and y = 11 × 15000 = 165000. A longitude from 120 to 122 gives a negative x.
        x = truncClamp((lon - 122.0f) * 10000.0f);
        y = truncClamp((lat - 24.0f) * 15000.0f);
        break;
    }
    case LabelPlacement::Units: {
        // Emptiness is judged on the trimmed texts, while strictInt gets the texts as typed.
        if (trimmed(c.lonText).empty() || trimmed(c.latText).empty()) {
            messages_.show("XまたはY座標が設定されておりません　　　", kUnitsErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        const std::optional<int> ux = strictInt(c.lonText);
        const std::optional<int> uy = strictInt(c.latText);
        if (!ux || !uy) {
            messages_.show("X,Y座標は整数で指定してください", kUnitsErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        x = *ux;
        y = *uy;
        break;
    }
    }
    LabelRow r;
    r.x = x;
    r.y = y;
    r.text = kNewLabelText;
    r.size = c.newSize;
    r.color = c.color;
    labels.append(r);
    c.saveEnabled = c.clearEnabled = true;
    // editRow points at the new row so the window can begin typing over its placeholder text.
    c.editRow = labels.count() - 1;
    c.status = kLabelStatusType;
    c.changed = true;
    // showLabelsDrawn rather than showLabels: showLabels would set the status back to idle and
    // clear changed, which must stay at Type and true here.
    showLabelsDrawn();
    emit changed();
    return true;
}

bool MapSession::placeLabelAt(int px, int py)
{
    LabelControls& c = labelControls;
    if (!c.placePending)
        return false;
    // The placement is disarmed before the capacity check, so a refused click also ends the wait
    // for a click.
    c.placePending = false;
    if (labels.count() >= kLabelCapacity) {
        messages_.show(tableFullText(), kLabelCountTitle, MessageIcon::Exclamation);
        emit changed();
        return false;
    }
    // The point of the data that is drawn on the clicked pixel (datum shift undone).
    const QPoint at = PixelToDataUnits(view_, px, py);
    LabelRow r;
    r.x = at.x();
    r.y = at.y();
    r.text = kNewLabelText;
    r.size = c.newSize;
    r.color = c.color;
    labels.append(r);
    c.editRow = labels.count() - 1;
    c.status = kLabelStatusType;
    c.changed = true;
    showLabelsDrawn();
    emit changed();
    return true;
}

void MapSession::startLabelMove(int row)
{
    if (!labels.valid(row))
        return;
    // Arms a move: the next moveLabelTo click sets this row's position.
    labelControls.moveRow = row;
    labelControls.saveEnabled = true;
    emit changed();
}

void MapSession::moveLabelTo(int px, int py)
{
    LabelControls& c = labelControls;
    // A pending placement takes the click instead, and a row that is no longer valid cancels the
    // move without drawing.
    if (c.placePending || !labels.valid(c.moveRow)) {
        c.moveRow = -1;
        return;
    }
    const QPoint at = PixelToDataUnits(view_, px, py);
    labels.row(c.moveRow).x = at.x();
    labels.row(c.moveRow).y = at.y();
    c.moveRow = -1;
    c.changed = true;
    showLabels();
}

// ----------------------------------------------------------------------------- files

bool MapSession::readLabelFiles(const std::vector<std::string>& paths, bool additive)
{
    LabelControls& c = labelControls;
    // Paths already listed are skipped, so only new files are read. Re-reading a listed file in
    // additive mode therefore adds no duplicate rows.
    std::vector<std::string> files = additive ? c.files : std::vector<std::string>{};
    std::vector<std::string> fresh;
    for (const std::string& p : paths)
        if (std::find(files.begin(), files.end(), p) == files.end()) {
            files.push_back(p);
            fresh.push_back(p);
        }
    // The file-count limit is checked on the merged list, before any file is read.
    if (files.size() > static_cast<size_t>(kLabelFileListCapacity)) {
        messages_.show("読み込めるラベルファイルは " + std::to_string(kLabelFileListCapacity) + " 個までです",
                       kLabelCountTitle, MessageIcon::Exclamation);
        return false;
    }
    // Every file is read before anything changes: one bad file keeps the table as it was.
    std::vector<LabelRow> rows = additive ? labels.rows() : std::vector<LabelRow>{};
    const size_t before = rows.size();
    for (const std::string& p : fresh) {
        LabelFileRead read = readLabelFile(p, LabelReadOptions{});
        if (!read.ok) {
            messages_.show(read.message);
            return false;
        }
        // The free room is capacity minus rows held, so the sum is never formed. With capacity −
        // 10 rows held, a file of 10 rows fits and one of 11 is refused.
        if (read.rows.size() > static_cast<size_t>(kLabelCapacity) - rows.size()) {
            messages_.show(tableFullText() + "\n" + p + " は読み込みません", kLabelCountTitle, MessageIcon::Exclamation);
            return false;
        }
        rows.insert(rows.end(), read.rows.begin(), read.rows.end());
    }
    // Every stored row index is reset because replacing the table can change which label each
    // index names.
    labels.replace(std::move(rows));
    c.files = std::move(files);
    c.moveRow = -1;
    c.editRow = -1;
    c.look.highlightRow = -1;
    // The table and the file list are already replaced when no rows result. changed is emitted
    // before the message so the window shows the empty table behind it.
    if (labels.empty()) {
        emit changed();
        messages_.show("ラベルデータはありませんでした　　　　　　", kLabelDataErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    c.placeEnabled = c.clearEnabled = c.saveEnabled = true;
    c.look.marks = false;
    c.changed = c.changed || labels.count() != static_cast<int>(before);
    showLabels();
    return true;
}

bool MapSession::rereadLabelFiles()
{
    LabelControls& c = labelControls;
    // With no listed file the table is emptied and false is returned.
    if (c.files.empty()) {
        labels.clear();
        redraw();
        emit changed();
        return false;
    }
    std::vector<LabelRow> rows;
    // All listed files are read again from scratch. Edits made since they were read are lost, but
    // a failing file leaves the table as it was.
    for (const std::string& p : c.files) {
        LabelFileRead read = readLabelFile(p, LabelReadOptions{});
        if (!read.ok) {
            messages_.show(read.message);
            return false;
        }
        if (read.rows.size() > static_cast<size_t>(kLabelCapacity) - rows.size()) {
            messages_.show(tableFullText(), kLabelCountTitle, MessageIcon::Exclamation);
            return false;
        }
        rows.insert(rows.end(), read.rows.begin(), read.rows.end());
    }
    labels.replace(std::move(rows));
    c.moveRow = c.editRow = c.look.highlightRow = -1;
    c.clearEnabled = true;
    redraw();
    emit changed();
    return true;
}

bool MapSession::saveLabels(const std::string& path)
{
    LabelControls& c = labelControls;
    c.placePending = false;
    // The placement is disarmed whatever the outcome. On success, save stays disabled until the
    // next change enables it.
    if (!writeLabelFile(path, labels, messages_)) {
        emit changed();
        return false;
    }
    c.saveEnabled = false;
    c.status = kLabelStatusIdle;
    emit changed();
    return true;
}

void MapSession::clearLabels()
{
    // The file list is kept and reread is enabled, so rereadLabelFiles can bring the cleared
    // labels back.
    LabelControls& c = labelControls;
    labels.clear();
    c.moveRow = c.editRow = c.look.highlightRow = -1;
    c.saveEnabled = c.clearEnabled = false;
    c.rereadEnabled = true;
    redraw();
    emit changed();
}

void MapSession::deleteLabel(int row)
{
    LabelControls& c = labelControls;
    if (!labels.valid(row))
        return;
    labels.remove(row);
    // Indices above the removed row move down by one. Deleting row 2 with editRow 5 and
    // highlightRow 2 leaves editRow 4 and no highlight.
    for (int* r : {&c.moveRow, &c.editRow, &c.look.highlightRow}) {
        if (*r == row)
            *r = -1;
        else if (*r > row)
            --*r;
    }
    c.saveEnabled = true;
    showLabels();
}

// ----------------------------------------------------------------------------- look

void MapSession::setLabelColor(Color color)
{
    // Only the low 24 bits are kept, so 0xFF112233 becomes 0x112233.
    labelControls.color = color & 0xFFFFFFu;
    redraw();
    emit changed();
}

void MapSession::recolourLabel(int row)
{
    if (!labels.valid(row))
        return;
    // The row takes the window's current colour, not a colour passed in.
    labels.row(row).color = labelControls.color;
    redraw();
    emit changed();
}

void MapSession::recolourAllLabels()
{
    labels.setAllColor(labelControls.color);
    redraw();
    emit changed();
}

void MapSession::resizeAllLabels()
{
    // The new size is clamped into its range before every row takes it; newSize itself is left as
    // typed.
    labels.setAllSize(std::clamp(labelControls.newSize, kLabelMinNewSize, kLabelMaxNewSize));
    redraw();
    emit changed();
}

void MapSession::sortLabelsByText()
{
    // Sorting moves rows, so the move, edit and highlight indices would name other labels and are
    // cleared.
    labels.sortByText();
    labelControls.moveRow = labelControls.editRow = labelControls.look.highlightRow = -1;
    redraw();
    emit changed();
}

void MapSession::sortLabelsByFileNumber()
{
    labels.sortByFileNumber();
    labelControls.moveRow = labelControls.editRow = labelControls.look.highlightRow = -1;
    redraw();
    emit changed();
}

void MapSession::setAllLabelsShown(bool shown)
{
    // allShown only records the choice for the window; setAllShown applies it to every row.
    labelControls.allShown = shown;
    labels.setAllShown(shown);
    redraw();
    emit changed();
}

void MapSession::toggleLabelShown(int row)
{
    if (!labels.valid(row))
        return;
    labels.row(row).shown = !labels.row(row).shown;
    redraw();
    emit changed();
}

bool MapSession::editLabel(int row, LabelColumn column, const std::string& typed)
{
    if (!labels.valid(row))
        return false;
    // editLabelCell returns a reason when it refuses the typed text; that reason is shown and
    // false returned.
    if (const std::optional<std::string> why = editLabelCell(labels.row(row), column, typed)) {
        messages_.show(*why, kLabelEditTitle, MessageIcon::Exclamation);
        return false;
    }
    labelControls.changed = true;
    labelControls.saveEnabled = true;
    // Finishing the text of the just-placed row ends that row's first edit.
    if (row == labelControls.editRow && column == LabelColumn::Text)
        labelControls.editRow = -1;
    redraw(); // the map shows the typed change at once
    return true;
}

void MapSession::setLabelLook(const LabelLook& look)
{
    // The whole look is replaced, including highlightRow and marks.
    labelControls.look = look;
    redraw();
    emit changed();
}

void MapSession::showLabels()
{
    // Ends any placing, returns the status to idle and clears changed, then draws with the label
    // layer on.
    LabelControls& c = labelControls;
    c.status = kLabelStatusIdle;
    c.placePending = false;
    c.changed = false;
    showLabelsDrawn();
    emit changed();
}

void MapSession::showLabelsDrawn()
{
    // The labels go on, and the picture shows what changed in them either way.
    if (isOn(Switch::Labels))
        redraw();
    else
        setSwitch(Switch::Labels, true);
}

void MapSession::hideLabels()
{
    // Only the layer goes off; the table and its controls stay.
    setSwitch(Switch::Labels, false);
    emit changed();
}

void MapSession::highlightLabel(int row)
{
    // A row that is not valid clears the highlight.
    labelControls.look.highlightRow = labels.valid(row) ? row : -1;
    redraw();
    emit changed();
}

void MapSession::centreOnLabel(int row)
{
    // Does nothing while painting holds the view or when no map is shown.
    if (!labels.valid(row) || !mapShown_ || viewLocked())
        return;
    const QPoint p = MapToPixel(view_, labels.row(row).x, labels.row(row).y);
    oboro::centreAt(view_, p.x(), p.y());
    labelControls.look.highlightRow = row;
    redraw();
    // The highlight is cleared as soon as redraw returns, so the look does not keep it.
    labelControls.look.highlightRow = -1;
    emit changed();
}

// ----------------------------------------------------------------------------- names as labels

bool MapSession::writeNamesAsLabels(const std::string& path, bool preMerger)
{
    if (!mapShown_)
        return false;
    // Names within the current view, before or after mergers, are written as a label file; the
    // label table is not changed.
    const std::vector<std::string> lines =
        preMerger ? preMergerNamesInViewLines(store_, view_) : namesInViewLines(store_, view_);
    return writeGeneratedLabelFile(path, lines, messages_);
}

// ----------------------------------------------------------------------------- labels in view

void MapSession::fillLabelsInView()
{
    // The list is a copy of the rows inside the view extent. Its edits reach the table only
    // through toggleLabelInView or rebuildLabelsFromList.
    labelsInView = labelsInExtent(labels, view_.extent);
    emit changed();
}

void MapSession::sortLabelsInView()
{
    // A stable sort keeps the list order of labels with equal text.
    std::stable_sort(labelsInView.begin(), labelsInView.end(),
                     [](const LabelRow& a, const LabelRow& b) { return labelTextLess(a.text, b.text); });
    emit changed();
}

bool MapSession::editLabelInView(int row, LabelColumn column, const std::string& typed)
{
    if (row < 0 || row >= static_cast<int>(labelsInView.size()))
        return false;
    if (column == LabelColumn::Shown) {
        // A row is shown only when the trimmed text equals kLabelShownMark; any other text hides
        // it. This changes the list copy only.
        labelsInView[static_cast<size_t>(row)].shown = trimmed(typed) == kLabelShownMark;
        return true;
    }
    if (const std::optional<std::string> why = editLabelCell(labelsInView[static_cast<size_t>(row)], column, typed)) {
        messages_.show(*why, kLabelEditTitle, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void MapSession::toggleLabelInView(int row)
{
    if (row < 0 || row >= static_cast<int>(labelsInView.size()))
        return;
    LabelRow& item = labelsInView[static_cast<size_t>(row)];
    item.shown = !item.shown;
    // The table row is found by its x, y position. When findPosition gives -1, only the list
    // changes.
    const int at = labels.findPosition(item.x, item.y);
    if (at >= 0) {
        LabelRow& r = labels.row(at);
        r.mark = item.mark;
        r.size = item.size;
        r.shown = item.shown;
    }
    showLabels();
}

void MapSession::rebuildLabelsFromList()
{
    // The table is rebuilt from the edited list, so every stored row index is reset.
    rebuildFromList(labels, labelsInView);
    labelControls.moveRow = labelControls.editRow = labelControls.look.highlightRow = -1;
    showLabels();
}

void MapSession::toggleAllLabelsInView()
{
    // The flag alternates: while it is false every listed label is shown and the flag turns true,
    // so the next call hides them all.
    for (LabelRow& r : labelsInView)
        r.shown = !labelsInViewHideNext;
    labelsInViewHideNext = !labelsInViewHideNext;
    rebuildLabelsFromList();
}

} // namespace oboro
