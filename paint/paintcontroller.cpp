/*
 * Runs the paint tool of the open map: starting, resuming and ending a painting session, fills
 * with palette slots, undo, paint files, painting by name and data painting from statistics files.
 * Each fill is kept as a PaintRecord in records_. During a session, fills go straight onto the
 * cached picture. Afterwards, replay_ makes drawings replay the records in their order. Switches
 * and the background change inside map_.batch. The switches that painting turns off are saved in
 * saved_ and brought back by end. Operations that change state emit changed.
 */
#include "paint/paintcontroller.h"

#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/rawtext.h"
#include "paint/paintfile.h"
#include "paint/paintlayer.h"
#include "view/mapcontext.h"
#include "view/render.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

namespace oboro {

namespace {

// The file name with its extension and no folders, used in messages and as fileName_.
std::string fileNameOf(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName().toStdString(); }

bool endsWith(const std::string& s, const std::string& tail)
{
    // Checks the length first, so the compare never starts before the string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A record at a name position belongs to the map that has that name.
void anchorAtNamePositions(std::vector<PaintRecord>& records, const MapStore& map)
{
    // Every name position of the three tables. The set merges repeated positions.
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

std::string paintNameListPath() { return programPath("\\mapdata\\paintlist.lst"); }

PaintController::PaintController(MapContext& map, QObject* parent) : QObject(parent), map_(map) {}

bool PaintController::painting() const { return map_.painting(); }

// ----------------------------------------------------------------------------- painting

std::vector<std::pair<Switch, bool>> PaintController::preparePainting()
{
    // With viewRestore set, saved_ is neither filled here nor read back by end.
    if (!map_.view().viewRestore)
        for (size_t i = 0; i < kPaintSavedSwitches.size(); ++i)
            saved_[i] = map_.isOn(kPaintSavedSwitches[i]);
    whiteBefore_ = map_.display().whiteBackground;
    // Each session starts with no slot selected.
    slot_ = -1;
    // Painting, 範囲指定, +, 距離 and 面積 take the map's clicks one at a time.
    for (MouseToolId t : {MouseToolId::Range, MouseToolId::Centre, MouseToolId::Path, MouseToolId::RegionArea})
        map_.disarmTool(t);
    map_.armTool(MouseToolId::Paint);
    emit paintingStarts();
    // The switches that painting turns off, for the caller to set together with its own.
    return {{Switch::TownNames, false}, {Switch::Graticule, false}, {Switch::Labels, false}, {Switch::ScaleBar, false}};
}

bool PaintController::start(const std::function<bool(const Message&)>& confirm)
{
    // Needs a shown map and no session already running.
    if (!map_.mapShown() || painting())
        return false;
    // Only a session with records asks. Declining changes nothing.
    if (records_.count() > 0 &&
        !confirm(Message{"ペイント作業を新規に開始しますか？　　　　　", "ペイント作業の開始", MessageIcon::Question}))
        return false;
    map_.batch([&] {
        records_.clear();
        replay_ = false;
        std::vector<std::pair<Switch, bool>> off{{Switch::GraticuleBelow, false}};
        for (const auto& v : preparePainting())
            off.push_back(v);
        for (Switch s : {Switch::PrefNameCorner, Switch::ApprovalNotice, Switch::CentreMark})
            off.emplace_back(s, false);
        // Before the lock: it would keep the borders and names as they are.
        map_.setSwitches(off);
        map_.setWhiteBackground(true);
        options_.show = true;
        // Locked last, after all the switches and the background are set.
        map_.lockForPainting(true);
    });
    emit changed();
    return true;
}

void PaintController::resume()
{
    if (!map_.mapShown() || painting())
        return;
    // Like start, but records_ and replay_ are kept and nothing is asked, so the session goes on
    // over the existing fills.
    map_.batch([&] {
        std::vector<std::pair<Switch, bool>> off{
            {Switch::PrefNameCorner, false}, {Switch::ApprovalNotice, false}, {Switch::GraticuleBelow, false}};
        options_.show = true;
        for (const auto& v : preparePainting())
            off.push_back(v);
        map_.setSwitches(off);
        map_.setWhiteBackground(true);
        map_.lockForPainting(true);
    });
    emit changed();
}

void PaintController::end()
{
    if (!painting())
        return;
    map_.batch([&] {
        slot_ = -1;
        map_.lockForPainting(false);
        map_.disarmTool(MouseToolId::Paint);
        // From now on every drawing replays the records.
        replay_ = true;
        // namesOverPaint is reset at every end.
        options_.namesOverPaint = false;
        // The background as it was before painting, or white as 背景白色 asks.
        map_.setWhiteBackground(options_.whiteBackground || whiteBefore_);
        // After the lock: the switches painting took come back through the rules.
        std::vector<std::pair<Switch, bool>> back{{Switch::PrefNameCorner, true}, {Switch::ApprovalNotice, true}};
        // With viewRestore set, only the two corner notices come back.
        if (!map_.view().viewRestore)
            for (size_t i = 0; i < kPaintSavedSwitches.size(); ++i)
                back.emplace_back(kPaintSavedSwitches[i], saved_[i]);
        map_.setSwitches(back);
    });
    emit changed();
}

bool PaintController::paintAt(int px, int py)
{
    if (!painting())
        return false;
    listNamesOnWhite_ = options_.whiteBackground;
    // Fills go onto the picture directly. pictureDrawnOver is called only when a fill was made.
    Canvas& picture = map_.pictureToDrawOver();
    const bool painted = oboro::paintAt(picture, paintViewOf(picture, map_.view(), map_.display(), map_.store()),
                                        records_, palette_, slot_, px, py, map_.messages());
    if (painted) {
        map_.pictureDrawnOver();
        emit changed();
    }
    return painted;
}

void PaintController::undo()
{
    // Undo on an empty list does nothing. A fill cannot be taken off the picture, so the map is
    // redrawn, which replays the remaining records.
    if (records_.count() == 0)
        return;
    records_.removeLast();
    map_.redraw();
    emit changed();
}

void PaintController::selectSlot(int slot)
{
    // Any value is stored. paintAt and paintByName check the range.
    slot_ = slot;
    emit changed();
}

void PaintController::setOwnSwitch(Switch s, bool on)
{
    // The lock would keep borders and names as they are, so it is lifted for this one switch and
    // put back as it was.
    const bool locked = map_.painting();
    map_.lockForPainting(false);
    map_.setSwitch(s, on);
    map_.lockForPainting(locked);
}

void PaintController::setOption(bool PaintOptions::*option, bool on)
{
    map_.batch([&] {
        options_.*option = on;
        // The side effects depend on which member changed, found by comparing member pointers.
        if (option == &PaintOptions::whiteBackground) {
            map_.setWhiteBackground(on);
        } else if (option == &PaintOptions::wardPaint) {
            // Ward borders come on: solid while wardPaint is on, dotted when it is off.
            map_.setDisplayFlag(&DisplayState::wardBorders, true);
            map_.setDisplayFlag(&DisplayState::wardBordersDotted, !on);
        } else if (option == &PaintOptions::preMergerPaint) {
            // The pre-merger borders close the old municipalities for the fill.
            map_.setDisplayFlag(&DisplayState::preMergerBordersDotted, false);
            setOwnSwitch(Switch::PreMergerBorders, on);
        } else if (option == &PaintOptions::namesOverPaint) {
            setOwnSwitch(Switch::TownNames, on);
        }
    });
    emit changed();
}

void PaintController::keepLegendAfterPainting()
{
    if (!painting())
        return;
    // Works only during a session, and then end brings Legend back on. Nothing happens if Legend
    // is not among the saved switches.
    for (size_t i = 0; i < kPaintSavedSwitches.size(); ++i)
        if (kPaintSavedSwitches[i] == Switch::Legend)
            saved_[i] = true;
}

// ----------------------------------------------------------------------------- palette

void PaintController::setSlot(int slot, Color color, uint8_t pattern)
{
    // Slots out of range are ignored, with no message and no changed.
    if (slot < 0 || slot >= kPaintSlots)
        return;
    palette_.colors[slot] = color;
    palette_.patterns[slot] = pattern;
    emit changed();
}

void PaintController::resetPalette()
{
    palette_.reset();
    emit changed();
}

void PaintController::applyColorSet(int index)
{
    palette_.applyColorSet(index);
    emit changed();
}

void PaintController::takeLegendSamples(const LegendSettings& legend)
{
    // Rows up to the clamped row count fill the slots of the same number. The other slots keep
    // their colours.
    for (int r = 0; r < std::clamp(legend.rowCount, 1, kLegendRows); ++r) {
        palette_.colors[r] = legend.rows[r].color;
        palette_.patterns[r] = legend.rows[r].pattern;
    }
    emit changed();
}

// ----------------------------------------------------------------------------- files

void PaintController::restore(const std::vector<PaintRecord>& records, const PaintPalette& palette,
                              bool whiteBackground)
{
    // A copy, so the caller's records are anchored without being changed.
    std::vector<PaintRecord> kept = records;
    anchorAtNamePositions(kept, map_.store());
    slot_ = -1;
    palette_ = palette;
    records_.clear();
    // add refuses records at capacity, so any past it are dropped.
    for (const PaintRecord& r : kept)
        records_.add(r);
    options_.whiteBackground = whiteBackground;
    options_.show = true;
    // There is nothing to replay when no records were restored.
    replay_ = records_.count() > 0;
    emit changed();
}

void PaintController::finishFilePaint()
{
    // The paint is shown through the replay, as after ペイント終了.
    if (painting()) {
        // end sets replay_ and brings the saved switches back.
        end();
        return;
    }
    replay_ = true;
    options_.show = true;
    map_.redraw();
    emit changed();
}

bool PaintController::saveFile(const std::string& path, bool colorsOnly)
{
    PaintFile f;
    // A white background is saved as kWhite. Otherwise the saved back colour is written.
    f.background = options_.whiteBackground ? kWhite : map_.display().SavedBackColor;
    f.palette = palette_;
    if (!colorsOnly)
        f.records = records_.records();
    // fileName_ is set even when the write fails.
    fileName_ = fileNameOf(path);
    const TextFileStatus st = writeSjisFile(path, paintFileLines(f, colorsOnly));
    if (st != TextFileStatus::Ok) {
        map_.messages().show(textFileErrorMessage(st, path), "ペイントファイル保存", MessageIcon::Exclamation);
        return false;
    }
    emit changed();
    return true;
}

bool PaintController::loadFile(const std::string& path, bool colorsOnly, bool append)
{
    const std::optional<std::string> bytes = readWholeFile(path);
    PaintFile f;
    std::string error;
    // A read failure and a parse error both end here with a message, before anything changes.
    if (!bytes)
        error = "ペイントファイル " + path + " を読めません";
    else
        parsePaintFile(*bytes, fileNameOf(path), colorsOnly, f, error);
    if (!error.empty()) {
        map_.messages().show(error, "ペイントファイル読込", MessageIcon::Exclamation);
        return false;
    }
    std::vector<PaintRecord> records;
    if (!colorsOnly) {
        // With append, the file's records follow the current ones. Otherwise they replace them.
        if (append)
            records = records_.records();
        anchorAtNamePositions(f.records, map_.store());
        records.insert(records.end(), f.records.begin(), f.records.end());
        // The combined count is checked before any state changes, so an append that would pass
        // capacity leaves everything as it was.
        if (records.size() > static_cast<size_t>(kPaintRecordCapacity)) {
            map_.messages().show(kPaintTableFullText, kPaintErrorTitle, MessageIcon::Exclamation);
            return false;
        }
    }
    fileName_ = fileNameOf(path);
    map_.batch([&] {
        // A file background of kWhite means a white background. Any other colour becomes the saved
        // back colour.
        const bool white = f.background == kWhite;
        options_.whiteBackground = white;
        if (!white)
            map_.setDisplayColor(&DisplayState::SavedBackColor, f.background);
        // During a session the picture stays white, whatever the file says.
        map_.setWhiteBackground(white || painting());
        // The palette is always taken. With colorsOnly, records_ is left as it was.
        palette_ = f.palette;
        if (!colorsOnly) {
            records_.clear();
            for (const PaintRecord& r : records)
                records_.add(r);
        }
        // Within the batch, so the session ends or the map is redrawn with the new palette and
        // records.
        finishFilePaint();
    });
    emit changed();
    return true;
}

// ----------------------------------------------------------------------------- by name

namespace {

// Whether a fill from a name position fills its own region on the picture: the pixel is
// inside the picture, neither it nor one of its four neighbours is on the coastline (a
// part of a pixel or two, whose fill would run into the sea), and it is on no other line
// or text (whose fill would paint the line, or the region beside it).
bool fillsAtNamePosition(const Canvas& picture, const DisplayState& d, QPoint p)
{
    // Off the picture, or the pixel is not the colour a fill there replaces, which means a line or
    // a text lies there.
    const std::optional<Color> under = picture.pixel(p.x(), p.y());
    if (!under || FillTarget(picture, d, p.x(), p.y()) != *under)
        return false;
    // Checks p and its four neighbours. A pixel off the picture gives nullopt, which never equals
    // the coast colour.
    for (const QPoint q : {p, p + QPoint(-1, 0), p + QPoint(1, 0), p + QPoint(0, -1), p + QPoint(0, 1)})
        if (picture.pixel(q.x(), q.y()) == std::optional<Color>(d.CoastColor))
            return false;
    return true;
}

} // namespace

const std::vector<std::string>& PaintController::buildNameList()
{
    const MapStore& store = map_.store();
    const ViewState& view = map_.view();
    nameList_.clear();
    const auto inView = [&](int32_t x, int32_t y) {
        const QPoint p = MapToPixel(view, x, y);
        // Strictly inside, so a name on row or column 0, or at imageSide, is left out.
        return p.x() > 0 && p.x() < view.imageSide && p.y() > 0 && p.y() < view.imageSide;
    };
    std::vector<const NameEntry*> rows;
    // The common names plus the old names when the pre-merger borders are on, and the new names
    // otherwise.
    for (const NameTable* t : {&store.commonNames, map_.switches().preMergerBorders ? &store.oldNames : &store.newNames})
        for (const NameEntry& e : t->entries)
            if (inView(e.x, e.y))
                rows.push_back(&e);
    // Each duplicate entry qualifies at most one listed name. The first unused entry with the same
    // name decides, and used marks it.
    std::vector<bool> used(store.duplicateNames.size(), false);
    std::set<std::string> names;
    for (const NameEntry* e : rows) {
        std::string name = e->name;
        for (size_t i = 0; i < store.duplicateNames.size(); ++i) {
            const DuplicateNameEntry& d = store.duplicateNames[i];
            if (used[i] || d.name != e->name)
                continue;
            used[i] = true;
            const bool selected = std::find(store.selectedAreas.begin(), store.selectedAreas.end(), d.area) !=
                                  store.selectedAreas.end();
            // The city is added, as "name(city)", only when the duplicate's own position is in
            // view and its area is selected. Otherwise the plain name is listed.
            if (inView(d.x, d.y) && selected)
                name += "(" + d.cityName + ")";
            break;
        }
        // The set drops repeats, so a name with several positions is listed once.
        names.insert(name);
    }
    // Sorted as the list box shows them: in Shift-JIS order.
    nameList_.assign(names.begin(), names.end());
    // Names are compared as Shift-JIS bytes. A name that does not convert compares by its UTF-8
    // bytes.
    std::sort(nameList_.begin(), nameList_.end(), [](const std::string& a, const std::string& b) {
        return utf8ToSjis(a).value_or(a) < utf8ToSjis(b).value_or(b);
    });
    // A write failure is told, but the list is still kept and returned.
    const TextFileStatus st = writeSjisFile(paintNameListPath(), nameList_);
    if (st != TextFileStatus::Ok)
        map_.messages().show(textFileErrorMessage(st, paintNameListPath()), "ペイント", MessageIcon::Exclamation);
    emit changed();
    return nameList_;
}

bool PaintController::paintAtNamePosition(int32_t x, int32_t y)
{
    // Returning false stops paintByName from trying further positions.
    if (records_.full()) {
        map_.messages().show(kPaintTableFullText, kPaintErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    Canvas& picture = map_.pictureToDrawOver();
    const QPoint p = MapToPixel(map_.view(), x, y);
    const std::optional<Color> under = picture.pixel(p.x(), p.y());
    // On or beside the coast, on another line or a text (the position of a part too small
    // for this view), or outside the picture: nothing to fill, nothing recorded.
    if (!under || !fillsAtNamePosition(picture, map_.display(), p))
        return true;
    PaintRecord r;
    r.x = x;
    r.y = y;
    r.color = palette_.colors[slot_];
    r.pattern = palette_.patterns[slot_];
    // Anchored to its own position, so the record is replayed only on maps that have this name
    // position.
    r.anchored = true;
    r.anchorX = x;
    r.anchorY = y;
    // Fills over the colour under the position, which was checked above to be the fill target.
    regionFill(picture, p.x(), p.y(), r.color, r.pattern, *under);
    records_.add(r);
    return true;
}

int PaintController::paintByName(const std::string& chosen)
{
    if (!painting() || chosen.empty())
        return 0;
    if (slot_ < 0 || slot_ >= kPaintSlots) {
        map_.messages().show(kNoSlotText, kPaintErrorTitle, MessageIcon::Exclamation);
        return 0;
    }
    std::string name = chosen;
    std::string qualifier;
    const size_t open = chosen.find('(');
    // Splits "name(qualifier)" as buildNameList writes it: "X(Y)" gives X and Y. A '(' without a
    // closing ')' leaves the whole text as the name.
    if (open != std::string::npos && endsWith(chosen, ")")) {
        name = chosen.substr(0, open);
        qualifier = chosen.substr(open + 1, chosen.size() - open - 2);
    }
    // The fill starts at the name position: the names must not be over the paint, and
    // wards need their solid borders.
    const bool namesOver = options_.namesOverPaint;
    options_.namesOverPaint = false;
    // Only for names ending in 区. The dotted setting is not put back afterwards.
    if (map_.display().wardBordersDotted && endsWith(name, "区"))
        map_.setDisplayFlag(&DisplayState::wardBordersDotted, false);
    map_.redraw();
    const MapStore& store = map_.store();
    const int before = records_.count();
    // room turns false once the table is full. Later positions are then skipped, and earlier fills
    // stay.
    bool room = true;
    auto at = [&](int32_t x, int32_t y) {
        if (room)
            room = paintAtNamePosition(x, y);
    };
    if (!qualifier.empty()) {
        // A duplicate name: only the one of that county or city.
        for (const DuplicateNameEntry& d : store.duplicateNames)
            if (d.name == name && d.cityName == qualifier)
                at(d.x, d.y);
        // and its further parts (islands, detached parts), by its county or city
        for (const MunicipalityCode& p : store.municipalityCodes)
            if (p.kind == 'P' && p.name == name && (p.city == qualifier || p.prefecture == qualifier))
                at(p.x, p.y);
    } else {
        // Without a qualifier, every position with the name is filled: the common and current
        // tables, then designated cities, then the current table once more.
        for (const NameTable* t :
             {&store.commonNames, map_.switches().preMergerBorders ? &store.oldNames : &store.newNames})
            for (const NameEntry& e : t->entries)
                if (e.name == name)
                    at(e.x, e.y);
        for (const DesignatedCityEntry& c : store.designatedCities) {
            if (c.name != name)
                continue;
            // A designated city is all of its wards.
            bool wards = false;
            for (const MunicipalityCode& w : store.municipalityCodes)
                if (w.kind == 'W' && w.city == name && w.area == c.area) {
                    at(w.x, w.y);
                    for (const MunicipalityCode& p : store.municipalityCodes)
                        if (p.kind == 'P' && p.code == w.code)
                            at(p.x, p.y);
                    wards = true;
                }
            // A designated city with no listed wards is filled at its own position.
            if (!wards)
                at(c.x, c.y);
        }
        for (const NameEntry& e : (map_.switches().preMergerBorders ? store.oldNames : store.newNames).entries)
            if (e.name == name)
                at(e.x, e.y);
    }
    // With names over the paint, a redraw writes them over the fills. Otherwise the filled picture
    // is marked as drawn over.
    if (namesOver) {
        options_.namesOverPaint = true;
        map_.redraw();
    } else {
        map_.pictureDrawnOver();
    }
    emit changed();
    // The number of records added. It is 0 when every position was skipped.
    return records_.count() - before;
}

// ----------------------------------------------------------------------------- data paint

std::optional<DataPaintOutcome> PaintController::dataPaint(const std::string& path, int classes, ClassMethod method)
{
    const std::optional<std::string> bytes = readWholeFile(path);
    DataPaintFile file;
    Message error;
    if (!bytes)
        error = Message{"データファイル " + path + " を読めません", kDataErrorTitle, MessageIcon::Exclamation};
    else
        parseDataPaintFile(*bytes, fileNameOf(path), file, error);
    // Any read or parse error is told, and nothing changes.
    if (!error.text.empty()) {
        map_.messages().show(error);
        return std::nullopt;
    }
    const MapStore& store = map_.store();
    DataPaintOutcome out;
    std::vector<PaintRecord> records;
    bool solidWards = false;
    PaintPalette newPalette = palette_;
    // Point files carry their own colours, and the records keep them as given.
    if (file.kind == DataPaintFile::Kind::Points) {
        // The first eight colour-and-pattern pairs go into the slots.
        int filled = 0;
        for (const PointPaint& p : file.points) {
            PaintRecord r;
            r.x = p.x;
            r.y = p.y;
            r.color = p.color;
            r.pattern = p.pattern;
            records.push_back(r);
            bool known = false;
            // A pair already in one of the first `filled` slots is not added again. For example,
            // points red, blue, red fill slots 0 and 1. Slots past the eighth distinct pair keep
            // the old palette.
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
            // Rows without a numeric value or without a municipality go to unmatched and are left
            // out of the class bounds.
            if (!row.hasValue) {
                out.unmatched.push_back(std::to_string(row.line) + " 行目 " + row.key + "（値が数値ではありません）");
                continue;
            }
            RowTarget t = findRowTarget(row, file.kind, store.municipalityCodes);
            if (!t.problem.empty()) {
                out.unmatched.push_back(std::to_string(row.line) + " 行目 " + row.key + "（" + t.problem + "）");
                continue;
            }
            values.push_back(row.value);
            // The largest number of decimals of any row sets the precision of the class texts.
            decimals = std::max(decimals, row.decimals);
            matched.emplace_back(&row, std::move(t));
        }
        if (values.empty()) {
            std::string text = "データファイル " + fileNameOf(path) + " に塗れる行がありません";
            // With no municipality codes no row can match, and the message says so.
            if (store.municipalityCodes.empty())
                text += "\n\n地図データに市区町村コードの一覧 (CODES.TXT) がありません";
            map_.messages().show(text, kDataErrorTitle, MessageIcon::Exclamation);
            return std::nullopt;
        }
        const std::vector<double> bounds = classBounds(values, classes, method);
        bool wards = false;
        out.classes = classRows(bounds, decimals, palette_);
        for (const auto& [row, target] : matched) {
            // The class index is also the slot: class k is painted with slot k of palette_.
            const int k = classOf(row->value, bounds);
            bool shown = false;
            for (const MunicipalityCode* place : target.places) {
                // Places outside the selected areas are skipped.
                if (std::find(store.selectedAreas.begin(), store.selectedAreas.end(), place->area) ==
                    store.selectedAreas.end())
                    continue;
                // A further part too small for this view is left out, as paint by name does.
                if (place->kind == 'P' &&
                    !fillsAtNamePosition(map_.picture(), map_.display(), MapToPixel(map_.view(), place->x, place->y)))
                    continue;
                PaintRecord r;
                r.x = r.anchorX = place->x;
                r.y = r.anchorY = place->y;
                r.anchored = true;
                r.color = palette_.colors[k];
                r.pattern = palette_.patterns[k];
                records.push_back(r);
                shown = true;
                wards = wards || place->kind == 'W';
            }
            // A row with no place painted is counted in elsewhere.
            if (!shown)
                ++out.elsewhere;
        }
        solidWards = wards;
    }
    // Checked before any state changes, so too many records leave the paint as it was.
    if (records.size() > static_cast<size_t>(kPaintRecordCapacity)) {
        map_.messages().show(kPaintTableFullText, kPaintErrorTitle, MessageIcon::Exclamation);
        return std::nullopt;
    }
    fileName_ = fileNameOf(path);
    // Only point files change the slots. For classes, newPalette is still palette_.
    palette_ = newPalette;
    if (solidWards) // each ward in its own class: the ward borders close them
        map_.setDisplayFlag(&DisplayState::wardBordersDotted, false);
    // A data paint replaces every record.
    records_.clear();
    for (const PaintRecord& r : records)
        records_.add(r);
    out.painted = records_.count();
    finishFilePaint();
    if (!out.classes.empty()) {
        // The classes become the legend, one row per class, titled with the file's name.
        std::vector<LegendRow> rows;
        for (const ClassRow& c : out.classes)
            rows.push_back(LegendRow{c.color, c.pattern, c.text});
        // completeBaseName turns "pop.csv" into the title "pop".
        emit classesPainted(QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString(), rows);
    }
    if (!out.unmatched.empty()) {
        // Every row that painted nothing, in one message.
        std::string text = "次の " + std::to_string(out.unmatched.size()) + " 行は市区町村に当たらず，塗っていません：";
        // At most 30 rows are listed and the rest counted. For example, 45 unmatched rows show 30
        // and "ほか 15 行".
        const size_t shownRows = std::min<size_t>(out.unmatched.size(), 30);
        for (size_t i = 0; i < shownRows; ++i)
            text += "\n" + out.unmatched[i];
        if (shownRows < out.unmatched.size())
            text += "\nほか " + std::to_string(out.unmatched.size() - shownRows) + " 行";
        map_.messages().show(text, "データペイント", MessageIcon::Exclamation);
    }
    return out;
}

// ----------------------------------------------------------------------------- new map

void PaintController::stopForNewSelection()
{
    // Ends any session for a new map selection. The records are dropped, and the switches are left
    // as they are.
    map_.lockForPainting(false);
    map_.disarmTool(MouseToolId::Paint);
    slot_ = -1;
    records_.clear();
    replay_ = false;
    emit changed();
}

void PaintController::clearRecords()
{
    // Records are cleared without a redraw.
    records_.clear();
    emit changed();
}

// ----------------------------------------------------------------------------- drawing

Layer PaintController::replayLayer(const Layer* borderLines) const { return paintReplayLayer(records_, borderLines); }

void PaintController::sceneOfDrawing(ToolSwitches& t) const
{
    const bool on = painting();
    t.paintingActive = on;
    t.namesOverPaint = on && options_.namesOverPaint;
    // While painting the fills are replayed after the whole map (drawOverMap).
    t.paintReplay = replay_ && !on;
    t.paintShow = options_.show;
}

void PaintController::sceneOfPicture(ToolSwitches& t) const
{
    t.paintingActive = false;
    // Unlike sceneOfDrawing, the records are also replayed during a session, and names are never
    // written over the paint.
    t.paintReplay = replay_ || painting();
    t.namesOverPaint = false;
    t.paintShow = options_.show;
}

void PaintController::drawOverMap(const RenderContext& ctx, const RenderHooks& hooks) const
{
    // Works only during a session: the records are replayed, then the names are written when
    // namesOverPaint is on.
    if (!painting())
        return;
    if (hooks.paintReplay)
        hooks.paintReplay(ctx);
    if (!options_.namesOverPaint)
        return;
    // The paint tool's 市町村名: names written over the fills.
    if (hooks.townNames && ctx.switches.townNames)
        hooks.townNames(ctx);
    if (hooks.duplicateNames)
        hooks.duplicateNames(ctx);
    if (hooks.cityNames)
        hooks.cityNames(ctx);
}

} // namespace oboro
