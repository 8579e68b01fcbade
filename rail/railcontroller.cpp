/*
 * Owns the loaded rail lines, the station switches and the line attribute table, and draws them
 * through the layer it returns. load reads the rail files for the chosen areas, reports files it
 * could not read, rereads stations when they are shown and rebuilds the attribute rows. The switch
 * setters keep linesShown_, stationsShown_, mainOnly_ and the label controller's station filter
 * consistent. Attribute rows list the rail lines first and the shown map line files after them, so
 * row i is lines_[i] and row lines_.size()+j is file j.
 */
#include "rail/railcontroller.h"

#include "common/paths.h"
#include "view/mapcontext.h"

#include <algorithm>

namespace oboro {

namespace {

// One message for the files a load could not read, naming them (at most ten).
void tellProblems(MessageSink& sink, const std::vector<std::string>& problems)
{
    if (problems.empty())
        return;
    std::string text = "次の鉄道路線データを読み込めませんでした（この分は描きません）";
    // For example, with 13 unreadable files the text names the first 10 and ends with ほか 3 件.
    const size_t shown = std::min<size_t>(problems.size(), 10);
    for (size_t i = 0; i < shown; ++i)
        text += "\n" + problems[i];
    if (problems.size() > shown)
        text += "\nほか " + std::to_string(problems.size() - shown) + " 件";
    sink.show(text, kRailReadErrorTitle, MessageIcon::Exclamation);
}

} // namespace

RailController::RailController(MapContext& map, LineController& lines, LabelController& labels, QObject* parent)
    : QObject(parent), map_(map), mapLines_(lines), labels_(labels)
{
    // The shown map line files have rows of their own after the rail lines.
    connect(&mapLines_, &LineController::changed, this, [this] {
        // The rows are rebuilt only when the number of shown map line files changes, and that
        // rebuild shows every row again.
        if (mapLines_.displayed().files.size() != shownFiles_)
            refreshAttributes(true);
    });
}

// This order fixes the row indices that drawsRow, layer and highlight rely on.
std::vector<AttributeSource> RailController::attributeSources() const
{
    std::vector<AttributeSource> out;
    out.reserve(lines_.size() + mapLines_.displayed().files.size());
    for (const RailLine& l : lines_)
        out.push_back({l.name, l.data.style, true});
    for (const DisplayedLineFile& f : mapLines_.displayed().files)
        out.push_back({lineNameOfPath(f.path), f.data.style, false});
    return out;
}

void RailController::refreshAttributes(bool freshLoad)
{
    // The count is stored so the map line handler in the constructor can tell whether the file
    // count changed.
    shownFiles_ = mapLines_.displayed().files.size();
    attributes_.refresh(attributeSources(), freshLoad);
    emit changed();
}

void RailController::railChanged()
{
    map_.redraw();
    emit changed();
}

void RailController::discard()
{
    lines_.clear();
    stationFiles_.clear();
    areas_.clear();
    loaded_ = listed_ = false;
    linesShown_ = stationsShown_ = false;
    stationKind_ = StationKind::None;
    labels_.dropStations();
    stationFilterChanged();
    // With no rail lines left, the rows are only the shown map line files, back at their file
    // values.
    attributes_.restoreFromFiles(attributeSources());
    shownFiles_ = mapLines_.displayed().files.size();
    emit changed();
}

void RailController::load(const std::vector<int>& areas)
{
    // Asking again for the same areas does nothing once they are loaded, so info_.loads counts
    // only real reads.
    if (loaded_ && areas == areas_)
        return;
    areas_ = areas;
    ++info_.loads;
    const RailFiles files = railFilesFor(programFolder().toStdString(), railRegionsOf(areas), mainOnly_);
    std::vector<std::string> problems;
    lines_.clear();
    lines_.reserve(files.lines.size());
    for (const std::string& path : files.lines) {
        CollectingSink why;
        std::optional<LineData> data = readLineFile(path, why);
        if (!data) {
            // The reader's first message names the problem; without a message the path is reported
            // instead.
            problems.push_back(why.messages.empty() ? path : why.messages.front().text);
            continue;
        }
        const std::string name = lineNameOfPath(path);
        // Unreadable files are skipped, so lines_ can be shorter than files.lines, and
        // lastLineFile can name a file that was not read.
        lines_.push_back(RailLine{path, name, isJrLineName(name), std::move(*data)});
    }
    info_.lastLineFile = files.lines.empty() ? std::string() : files.lines.back();
    tellProblems(map_.messages(), problems);
    if (files.tooManyLines)
        map_.messages().show(kTooManyRailLinesText, kTooManyRailLinesTitle, MessageIcon::Exclamation);
    // Stations are reread for the new areas only when they are shown; otherwise the old stations
    // are dropped and their counts zeroed.
    if (stationsShown_) {
        readStations();
    } else {
        labels_.dropStations();
        stationKind_ = StationKind::None;
        stationFiles_.clear();
        info_.stationFiles = info_.stationLabels = 0;
    }
    // Restoring drops the user's edits. The following refresh with freshLoad marks every row shown
    // and emits changed.
    attributes_.restoreFromFiles(attributeSources());
    refreshAttributes(true);
    loaded_ = listed_ = true;
    emit changed();
}

void RailController::readStations()
{
    const RailFiles files = railFilesFor(programFolder().toStdString(), railRegionsOf(areas_), mainOnly_);
    if (files.tooManyStations)
        map_.messages().show(kTooManyStationFilesText, kTooManyStationFilesTitle, MessageIcon::None);
    std::vector<std::string> problems;
    stationFiles_ = files.stations;
    info_.stationLabels = labels_.loadStations(stationFiles_, problems);
    info_.stationFiles = static_cast<int>(stationFiles_.size());
    info_.lastStationFile = stationFiles_.empty() ? std::string() : stationFiles_.back();
    // Recording which kind was read lets the setters skip a reread when the kind already matches.
    stationKind_ = mainOnly_ ? StationKind::Main : StationKind::All;
    tellProblems(map_.messages(), problems);
}

void RailController::stationFilterChanged()
{
    StationFilter f;
    f.mainOnly = mainOnly_;
    // The JR filters apply to station labels only while stations are shown.
    f.jrOnly = stationsShown_ && kinds_ == RailKinds::JrOnly;
    f.notJr = stationsShown_ && kinds_ == RailKinds::NotJr;
    labels_.setStationFilter(f);
}

void RailController::setLinesShown(bool on)
{
    // Lines can't be turned on before a list has been loaded, and turning them off also turns the
    // stations off.
    if (on && !listed_)
        return;
    map_.batch([&] {
        linesShown_ = on;
        // The map line window's 表示 follows, so hiding the rail lines hides the shown map
        // line files too, until it or 鉄道路線図 is checked again.
        mapLines_.setDisplayedShown(on);
        if (!on && stationsShown_) {
            stationsShown_ = false;
            labels_.hide();
        }
        stationFilterChanged();
    });
    emit changed();
}

void RailController::setStationsShown(bool on)
{
    // Stations need the lines on. Turning them on always switches to the main stations, and reads
    // them when another kind or none is loaded.
    if (on && !linesShown_)
        return;
    map_.batch([&] {
        stationsShown_ = on;
        if (on) {
            mainOnly_ = true; // 駅名 brings 主要駅 with it
            const StationKind wanted = StationKind::Main;
            if (stationKind_ != wanted)
                readStations();
            labels_.show();
        } else {
            labels_.hide();
        }
        stationFilterChanged();
    });
    emit changed();
}

void RailController::setMainOnly(bool on)
{
    map_.batch([&] {
        mainOnly_ = on;
        const StationKind wanted = on ? StationKind::Main : StationKind::All;
        if (stationsShown_ && stationKind_ != wanted)
            readStations();
        if (linesShown_)
            mapLines_.setDisplayedShown(true);
        if (stationsShown_)
            labels_.show();
        stationFilterChanged();
    });
    emit changed();
}

void RailController::restoreSwitches(const std::vector<int>& areas, bool lines, bool stations, bool mainOnly)
{
    mainOnly_ = mainOnly;
    // With loaded_ false, load reads the files even for the same areas. With stationsShown_ false,
    // load drops the old stations instead of reading them before the switches are restored.
    loaded_ = false;
    stationsShown_ = false;
    load(areas);
    linesShown_ = lines;
    if (lines)
        mapLines_.setDisplayedShown(true);
    // Stations come back only together with the lines, as setStationsShown requires.
    stationsShown_ = lines && stations;
    if (stationsShown_) {
        readStations();
        labels_.show();
    }
    stationFilterChanged();
    emit changed();
}

bool RailController::drawsRow(int row) const
{
    if (!linesShown_ || row < 0 || row >= static_cast<int>(lines_.size()))
        return false;
    const RailLine& l = lines_[static_cast<size_t>(row)];
    if ((kinds_ == RailKinds::JrOnly && !l.jr) || (kinds_ == RailKinds::NotJr && l.jr))
        return false;
    const auto& rows = attributes_.rows();
    // A rail line without an attribute row yet is drawn; otherwise its row's shown mark decides.
    return row >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(row)].shown;
}

bool RailController::drawsAnyLine() const
{
    if (!linesShown_ || !mapLines_.displayed().shown)
        return false;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (drawsRow(i))
            return true;
    return false;
}

DrawnLabel RailController::lastLabelDrawn() const
{
    DrawnLabel out;
    // With the labels switch off no label is drawn, so out keeps its default.
    if (!map_.switches().labels)
        return out;
    const LabelTable& table = labels_.table();
    const StationFilter& filter = labels_.stationFilter();
    // Scans from the last label row back and takes the first shown row that the station filter
    // keeps. Its text joins the mark and the text, each only if the label look includes it.
    for (int i = table.count() - 1; i >= 0; --i) {
        const LabelRow& r = table.row(i);
        if (!r.shown || filter.skips(r))
            continue;
        const LabelLook& look = labels_.controls().look;
        out.row = i;
        out.text = (look.marks ? r.mark : std::string()) + (look.texts ? r.text : std::string());
        break;
    }
    return out;
}

Layer RailController::layer() const
{
    // The returned function captures this, so the controller must outlive the layer. Nothing is
    // drawn while the map line window's 表示 is off.
    return [this](const RenderContext& ctx) {
        const DisplayedLines& shown = mapLines_.displayed();
        if (!shown.shown)
            return;
        const auto& rows = attributes_.rows();
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (!drawsRow(static_cast<int>(i)))
                continue;
            const RailLine& l = lines_[i];
            LineLook look = attributes_.lookOf(static_cast<int>(i), l.data.style);
            // The colour mode overrides the row colour after the attribute look: All recolours
            // every rail line, and AllButJr recolours only the non-JR ones. Rail lines are drawn
            // without arrows.
            if (colourMode_ == RailColourMode::All || (colourMode_ == RailColourMode::AllButJr && !l.jr))
                look.color = chosenColour_;
            look.arrows = false;
            drawLineData(ctx.canvas, ctx.view, l.data, look);
        }
        for (size_t j = 0; j < shown.files.size(); ++j) {
            // File j is table row lines_.size() + j, and a file without a row yet is drawn.
            const size_t row = lines_.size() + j;
            if (row < rows.size() && !rows[row].shown)
                continue;
            drawLineData(ctx.canvas, ctx.view, shown.files[j].data,
                         attributes_.lookOf(static_cast<int>(row), shown.files[j].data.style));
        }
    };
}

// ----------------------------------------------------------------------------- attributes

void RailController::toggleRow(int row)
{
    attributes_.toggleShown(row);
    info_.lastVisibilityAction = "変更";
    // Toggling redraws at once, unlike width and colour number edits.
    railChanged();
}

bool RailController::setRowWidth(int row, int width)
{
    if (!attributes_.setWidth(row, width))
        return false;
    emit changed(); // drawn at the next 変更 or 再表示
    return true;
}

bool RailController::setRowColour(int row, int number)
{
    if (!attributes_.setColourNumber(row, number))
        return false;
    emit changed();
    return true;
}

void RailController::apply()
{
    // Marking the table edited makes lookOf take width and colour from the rows from now on; the
    // map is then redrawn.
    attributes_.setEdited();
    railChanged();
}

void RailController::restoreFileAttributes()
{
    attributes_.restoreFromFiles(attributeSources());
    // Going back to the file values also returns 路線色 to 規定.
    colourMode_ = RailColourMode::Standard;
    railChanged();
}

void RailController::redisplay() { apply(); }

void RailController::setSlotColour(int number, Color c)
{
    attributes_.setSlot(number, c);
    railChanged();
}

void RailController::setChosenColour(Color c)
{
    chosenColour_ = c;
    railChanged();
}

void RailController::setColourMode(RailColourMode m)
{
    colourMode_ = m;
    railChanged();
}

void RailController::setKinds(RailKinds k)
{
    kinds_ = k;
    // Here the kinds change only the station filter; drawsRow filters the rail lines by kind
    // whenever the map is drawn.
    map_.batch([&] { stationFilterChanged(); });
    emit changed();
}

void RailController::setRailWidths(int width)
{
    attributes_.setRailWidths(width);
    railChanged();
}

void RailController::showAll(bool shown, bool railOnly)
{
    attributes_.showAll(shown, railOnly);
    info_.lastVisibilityAction = railOnly ? (shown ? "鉄道路線のみ表示" : "鉄道路線のみ非表示")
                                          : (shown ? "すべて表示" : "すべて非表示");
    railChanged();
}

bool RailController::highlight(int row)
{
    const auto& rows = attributes_.rows();
    // The highlight is refused for an out-of-range row or while the map is not shown.
    if (row < 0 || row >= static_cast<int>(rows.size()) || !map_.mapShown())
        return false;
    const std::string& name = rows[static_cast<size_t>(row)].name;
    const LineData* data = nullptr;
    // Looks the line up by name, rail lines before map line files; the first match wins.
    for (const RailLine& l : lines_)
        if (l.name == name) {
            data = &l.data;
            break;
        }
    if (!data)
        for (const DisplayedLineFile& f : mapLines_.displayed().files)
            if (lineNameOfPath(f.path) == name) {
                data = &f.data;
                break;
            }
    if (!data)
        return false;
    // Draws straight over the current picture at width kHighlightWidth in the chosen colour,
    // without a full redraw, and then tells the map that the picture was drawn over.
    drawLineData(map_.pictureToDrawOver(), map_.view(), *data, LineLook{chosenColour_, kHighlightWidth, false, false});
    map_.pictureDrawnOver();
    return true;
}

} // namespace oboro
