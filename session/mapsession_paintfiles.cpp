// Paint files, paint by name and data paint: ways of filling the paint record table
// other than clicking. All of them make ordinary paint records, so their paint is
// replayed, undone and saved like clicked paint.
#include "session/mapsession.h"

#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/rawtext.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

namespace oboro {

namespace {

// Only the last path component is kept. It is what paintFileName holds and what the parsers get.
std::string fileNameOf(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName().toStdString(); }

bool endsWith(const std::string& s, const std::string& tail)
{
    // The size test comes first so the offset cannot wrap. For example, "港区" with the tail "区"
    // compares only the last bytes.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A record at a name position belongs to the map that has that name.
void anchorAtNamePositions(std::vector<PaintRecord>& records, const MapStore& map)
{
    // All three name tables are merged into one set of positions. A record is anchored only on an
    // exact match: a record at (100,200) with a name there gets anchor (100,200), while one at
    // (101,200) stays as it was.
    std::set<std::pair<int32_t, int32_t>> marks;
    for (const NameTable* t : {&map.commonNames, &map.newNames, &map.oldNames})
        for (const NameEntry& e : t->entries)
            marks.emplace(e.x, e.y);
    for (PaintRecord& r : records)
        if (marks.count({r.x, r.y})) {
            r.anchored = true;
            r.anchorX = r.x;
            r.anchorY = r.y;
        }
}

} // namespace

// buildPaintNameList writes the list to this path again on every call.
std::string paintNameListPath() { return programPath("\\mapdata\\paintlist.lst"); }

void MapSession::finishFilePaint()
{
    // The paint is shown through the replay, as after ペイント終了.
    if (painting_) {
        // While painting, endPaint finishes the job, and the replay flags below are not touched.
        endPaint();
        return;
    }
    // The replay flag and both show flags are set before the redraw, so the table's records are
    // drawn on the next picture.
    tools.paintReplay = true;
    tools.paintShow = paintOptions.show = true;
    redraw();
    emit changed();
}

bool MapSession::savePaintFile(const std::string& path, bool colorsOnly)
{
    PaintFile f;
    // A white background is saved as kWhite; otherwise the stored background colour is written.
    f.background = paintOptions.whiteBackground ? kWhite : display_.SavedBackColor;
    f.palette = palette;
    // With colorsOnly, only the background and palette go out and the records are left out.
    if (!colorsOnly)
        f.records = paintRecords.records();
    // The name is taken before writing, so it changes even when the write fails.
    paintFileName = fileNameOf(path);
    const TextFileStatus st = writeSjisFile(path, paintFileLines(f, colorsOnly));
    if (st != TextFileStatus::Ok) {
        messages_.show(textFileErrorMessage(st, path), "ペイントファイル保存", MessageIcon::Exclamation);
        return false;
    }
    emit changed();
    return true;
}

// Nothing in the session changes until reading, parsing and the capacity check have all passed.
bool MapSession::loadPaintFile(const std::string& path, bool colorsOnly, bool append)
{
    const std::optional<std::string> bytes = readWholeFile(path);
    PaintFile f;
    std::string error;
    if (!bytes)
        error = "ペイントファイル " + path + " を読めません";
    else
        parsePaintFile(*bytes, fileNameOf(path), colorsOnly, f, error);
    // A parse failure is signalled only by a non-empty error string, and a read failure takes the
    // same path.
    if (!error.empty()) {
        messages_.show(error, "ペイントファイル読込", MessageIcon::Exclamation);
        return false;
    }
    std::vector<PaintRecord> records;
    if (!colorsOnly) {
        // When appending, the existing records come first and the file's records follow them.
        if (append)
            records = paintRecords.records();
        // Only the file's records are anchored here; records already in the table keep their
        // anchors.
        anchorAtNamePositions(f.records, store_);
        records.insert(records.end(), f.records.begin(), f.records.end());
        // The limit applies to the combined count. An append that would overflow fails as a whole,
        // and the table stays untouched.
        if (records.size() > static_cast<size_t>(kPaintRecordCapacity)) {
            messages_.show(kPaintTableFullText, kPaintErrorTitle, MessageIcon::Exclamation);
            return false;
        }
    }
    paintFileName = fileNameOf(path);
    // Drawing is off while the background, palette and records change, then it goes back to its
    // earlier value rather than to true.
    const bool was = switches_.drawingEnabled;
    switches_.drawingEnabled = false;
    const bool white = f.background == kWhite;
    paintOptions.whiteBackground = white;
    if (!white)
        display_.SavedBackColor = f.background;
    // While painting, the background is forced white even when the file's is not; that colour is
    // still kept in SavedBackColor.
    setWhiteBackground(white || painting_);
    palette = f.palette;
    if (!colorsOnly) {
        // The table is cleared in both cases, because when appending, records already holds the
        // old entries.
        paintRecords.clear();
        for (const PaintRecord& r : records)
            paintRecords.add(r);
    }
    switches_.drawingEnabled = was;
    finishFilePaint();
    return true;
}

// ----------------------------------------------------------------------------- by name

const std::vector<std::string>& MapSession::buildPaintNameList()
{
    // The list is rebuilt from scratch on every call.
    paintNameList.clear();
    const auto inView = [&](int32_t x, int32_t y) {
        const QPoint p = MapToPixel(view_, x, y);
        // The tests are strict, so a name on pixel 0 or on imageSide counts as out of view.
        return p.x() > 0 && p.x() < view_.imageSide && p.y() > 0 && p.y() < view_.imageSide;
    };
    std::vector<const NameEntry*> rows;
    // The common names are used, plus either the old or the new table, depending on
    // preMergerBorders.
    for (const NameTable* t : {&store_.commonNames, switches_.preMergerBorders ? &store_.oldNames : &store_.newNames})
        for (const NameEntry& e : t->entries)
            if (inView(e.x, e.y))
                rows.push_back(&e);
    // Each duplicate entry can qualify at most one row. The first unused entry with the same name
    // is used up and the search stops, even if no qualifier is added. With two rows "X" and two
    // entries for "X", the first row takes the first entry and the second row takes the second.
    std::vector<bool> used(store_.duplicateNames.size(), false);
    std::set<std::string> names;
    for (const NameEntry* e : rows) {
        std::string name = e->name;
        for (size_t i = 0; i < store_.duplicateNames.size(); ++i) {
            const DuplicateNameEntry& d = store_.duplicateNames[i];
            if (used[i] || d.name != e->name)
                continue;
            used[i] = true;
            const bool selected = std::find(store_.selectedAreas.begin(), store_.selectedAreas.end(), d.area) !=
                                  store_.selectedAreas.end();
            // The qualifier is added only when the duplicate's own position is in view and its
            // area is selected.
            if (inView(d.x, d.y) && selected)
                name += "(" + d.cityName + ")";
            break;
        }
        // The set drops rows that end up with the same text.
        names.insert(name);
    }
    // Sorted as the list box shows them: in Shift-JIS order.
    paintNameList.assign(names.begin(), names.end());
    std::sort(paintNameList.begin(), paintNameList.end(), [](const std::string& a, const std::string& b) {
        // A name that fails to convert is compared by its UTF-8 bytes instead.
        return utf8ToSjis(a).value_or(a) < utf8ToSjis(b).value_or(b);
    });
    const TextFileStatus st = writeSjisFile(paintNameListPath(), paintNameList);
    // A write failure is only reported; the list is still returned.
    if (st != TextFileStatus::Ok)
        messages_.show(textFileErrorMessage(st, paintNameListPath()), "ペイント", MessageIcon::Exclamation);
    emit changed();
    return paintNameList;
}

bool MapSession::paintAtNamePosition(int32_t x, int32_t y)
{
    // False is returned only when the table is full, and paintByName stops on that. Skipped
    // positions return true so the loop goes on.
    if (paintRecords.full()) {
        messages_.show(kPaintTableFullText, kPaintErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    const QPoint p = MapToPixel(view_, x, y);
    const std::optional<Color> under = canvas_.pixel(p.x(), p.y());
    if (!under || *under == display_.CoastColor)
        return true; // on the coast or outside the picture: nothing to fill, nothing recorded
    PaintRecord r;
    r.x = x;
    r.y = y;
    r.color = palette.colors[selectedSlot];
    r.pattern = palette.patterns[selectedSlot];
    r.anchored = true;
    r.anchorX = x;
    r.anchorY = y;
    // The fill is given the colour found under the point, and the record is added after the pixels
    // are changed.
    regionFill(canvas_, p.x(), p.y(), r.color, r.pattern, *under);
    paintRecords.add(r);
    return true;
}

int MapSession::paintByName(const std::string& chosen)
{
    // The return value is the number of records added, which is 0 for each early exit.
    if (!painting_ || chosen.empty())
        return 0;
    if (selectedSlot < 0 || selectedSlot >= kPaintSlots) {
        messages_.show(kNoSlotText, kPaintErrorTitle, MessageIcon::Exclamation);
        return 0;
    }
    std::string name = chosen;
    std::string qualifier;
    const size_t open = chosen.find('(');
    // For "中央区(札幌市)", the name is "中央区" and the qualifier is "札幌市". The substr length drops both
    // parentheses.
    if (open != std::string::npos && endsWith(chosen, ")")) {
        name = chosen.substr(0, open);
        qualifier = chosen.substr(open + 1, chosen.size() - open - 2);
    }
    // The fill starts at the name position: the names must not be over the paint, and
    // wards need their solid borders.
    const bool namesOver = paintOptions.namesOverPaint;
    paintOptions.namesOverPaint = false;
    if (display_.wardBordersDotted && endsWith(name, "区"))
        display_.wardBordersDotted = false;
    // This redraw runs before any fill, so the fills start on a picture without names and with
    // solid ward borders.
    redraw();
    const int before = paintRecords.count();
    bool room = true;
    // Once a fill reports a full table, room stays false and every later position is skipped.
    auto at = [&](int32_t x, int32_t y) {
        if (room)
            room = paintAtNamePosition(x, y);
    };
    if (!qualifier.empty()) {
        // A duplicate name: only the one of that county or city.
        for (const DuplicateNameEntry& d : store_.duplicateNames)
            if (d.name == name && d.cityName == qualifier)
                at(d.x, d.y);
    } else {
        for (const NameEntry& e : store_.commonNames.entries)
            if (e.name == name)
                at(e.x, e.y);
        for (const DesignatedCityEntry& c : store_.designatedCities) {
            if (c.name != name)
                continue;
            // A designated city is all of its wards.
            bool wards = false;
            for (const MunicipalityCode& w : store_.municipalityCodes)
                if (w.kind == 'W' && w.city == name && w.area == c.area) {
                    at(w.x, w.y);
                    wards = true;
                }
            if (!wards)
                at(c.x, c.y);
        }
        for (const NameEntry& e : (switches_.preMergerBorders ? store_.oldNames : store_.newNames).entries)
            if (e.name == name)
                at(e.x, e.y);
    }
    // Restoring names-over needs a full redraw so the names come back above the paint; otherwise
    // the filled canvas is only marked as drawn over.
    if (namesOver) {
        paintOptions.namesOverPaint = true;
        redraw();
    } else {
        pictureDrawnOver();
    }
    emit changed();
    return paintRecords.count() - before;
}

// ----------------------------------------------------------------------------- data paint

std::optional<DataPaintOutcome> MapSession::dataPaint(const std::string& path, int classes, ClassMethod method)
{
    const std::optional<std::string> bytes = readWholeFile(path);
    DataPaintFile file;
    Message error;
    if (!bytes)
        error = Message{"データファイル " + path + " を読めません", kDataErrorTitle, MessageIcon::Exclamation};
    else
        parseDataPaintFile(*bytes, fileNameOf(path), file, error);
    if (!error.text.empty()) {
        messages_.show(error);
        return std::nullopt;
    }
    DataPaintOutcome out;
    std::vector<PaintRecord> records;
    bool solidWards = false;
    PaintPalette newPalette = palette;
    if (file.kind == DataPaintFile::Kind::Points) {
        // The first eight colour-and-pattern pairs go into the slots.
        int filled = 0;
        // Points with the same colour-and-pattern pair share one slot. Red, blue, red fills two
        // slots, and the slots after those keep the old palette.
        for (const PointPaint& p : file.points) {
            PaintRecord r;
            r.x = p.x;
            r.y = p.y;
            r.color = p.color;
            r.pattern = p.pattern;
            records.push_back(r);
            bool known = false;
            for (int s = 0; s < filled; ++s)
                known = known || (newPalette.colors[s] == p.color && newPalette.patterns[s] == p.pattern);
            if (!known && filled < kPaintSlots) {
                newPalette.colors[filled] = p.color;
                newPalette.patterns[filled] = p.pattern;
                ++filled;
            }
        }
    } else {
        // A choropleth: each municipality in the slot of its class, at its name positions.
        std::vector<std::pair<const StatisticRow*, RowTarget>> matched;
        std::vector<double> values;
        int decimals = 0;
        for (const StatisticRow& row : file.rows) {
            // Rows without a number, or without a target, go to unmatched with their line number
            // and are left out of the class bounds.
            if (!row.hasValue) {
                out.unmatched.push_back(std::to_string(row.line) + " 行目 " + row.key + "（値が数値ではありません）");
                continue;
            }
            RowTarget t = findRowTarget(row, file.kind, store_.municipalityCodes);
            if (!t.problem.empty()) {
                out.unmatched.push_back(std::to_string(row.line) + " 行目 " + row.key + "（" + t.problem + "）");
                continue;
            }
            values.push_back(row.value);
            // The widest decimals among the matched rows is used for every class label.
            decimals = std::max(decimals, row.decimals);
            matched.emplace_back(&row, std::move(t));
        }
        if (values.empty()) {
            std::string text = "データファイル " + fileNameOf(path) + " に塗れる行がありません";
            if (store_.municipalityCodes.empty())
                text += "\n\n地図データに市区町村コードの一覧 (CODES.TXT) がありません";
            messages_.show(text, kDataErrorTitle, MessageIcon::Exclamation);
            return std::nullopt;
        }
        const std::vector<double> bounds = classBounds(values, classes, method);
        bool wards = false;
        out.classes = classRows(bounds, decimals, palette);
        for (const auto& [row, target] : matched) {
            // Class k takes slot k of the current palette.
            const int k = classOf(row->value, bounds);
            bool shown = false;
            for (const MunicipalityCode* place : target.places) {
                // Places outside the selected areas are skipped. A row that has none left is
                // counted in elsewhere, not in unmatched.
                if (std::find(store_.selectedAreas.begin(), store_.selectedAreas.end(), place->area) ==
                    store_.selectedAreas.end())
                    continue;
                PaintRecord r;
                r.x = r.anchorX = place->x;
                r.y = r.anchorY = place->y;
                r.anchored = true;
                r.color = palette.colors[k];
                r.pattern = palette.patterns[k];
                records.push_back(r);
                shown = true;
                wards = wards || place->kind == 'W';
            }
            if (!shown)
                ++out.elsewhere;
        }
        solidWards = wards;
    }
    // The limit is checked before anything changes; unlike a paint file, data paint always
    // replaces the table.
    if (records.size() > static_cast<size_t>(kPaintRecordCapacity)) {
        messages_.show(kPaintTableFullText, kPaintErrorTitle, MessageIcon::Exclamation);
        return std::nullopt;
    }
    paintFileName = fileNameOf(path);
    palette = newPalette;
    if (solidWards)
        display_.wardBordersDotted = false; // each ward in its own class: the ward borders close them
    paintRecords.clear();
    for (const PaintRecord& r : records)
        paintRecords.add(r);
    // painted is the table count after adding, and every record here is new.
    out.painted = paintRecords.count();
    finishFilePaint();
    // Only a choropleth has classes. The title is the complete base name, so "a.b.csv" gives
    // "a.b".
    if (!out.classes.empty()) {
        // The classes become the legend, one row per class, titled with the file's name.
        std::vector<LegendRow> rows;
        for (const ClassRow& c : out.classes)
            rows.push_back(LegendRow{c.color, c.pattern, c.text});
        setLegendRows(QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString(), std::move(rows));
    }
    if (!out.unmatched.empty()) {
        // Every row that painted nothing, in one message.
        std::string text = "次の " + std::to_string(out.unmatched.size()) + " 行は市区町村に当たらず，塗っていません：";
        // At most 30 rows are listed: with 45 unmatched, 30 lines are followed by "ほか 15 行".
        const size_t shownRows = std::min<size_t>(out.unmatched.size(), 30);
        for (size_t i = 0; i < shownRows; ++i)
            text += "\n" + out.unmatched[i];
        if (shownRows < out.unmatched.size())
            text += "\nほか " + std::to_string(out.unmatched.size() - shownRows) + " 行";
        messages_.show(text, "データペイント", MessageIcon::Exclamation);
    }
    return out;
}

} // namespace oboro
