// The work files of the session: the state written as a work file, and a checked work
// file put back in place through the features' own operations, then drawn once.
#include "session/mapsession.h"

#include "common/log.h"
#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace oboro {

namespace {

// Reduces a path to its last component through QFileInfo; this name is what the encoder and parser
// receive and what the size message shows.
std::string fileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

} // namespace

// Builds the work file from the current state without changing it. workSaved compares its lines
// with the saved ones, so anything added here also decides what counts as unsaved.
WorkFile MapSession::workFile() const
{
    WorkFile f;
    f.areas = store_.selectedAreas;
    f.centerX = view_.centerX;
    f.centerY = view_.centerY;
    f.baseImageSide = view_.baseImageSide;
    // The divisor is kept in 1..5 and the size factor in 1..kMaxScreenSizeFactor; a size factor of
    // 0 is written as 1.
    f.reductionDivisor = std::clamp(view_.reductionDivisor, 1, 5);
    f.sizeFactor = std::clamp(view_.sizeFactor, 1, kMaxScreenSizeFactor);
    // sizeIndex is the zero-based form of the clamped factor: factor 3 gives index 2.
    f.sizeIndex = f.sizeFactor - 1;
    f.magCount = view_.magCount;
    f.magStep = view_.magStep;
    // The up-down position is written from magCount, the same value as the line above it.
    f.upDownPosition = view_.magCount;
    f.baseScale = view_.baseScale;
    const MainSwitches& s = switches_;
    // Positions in this array are the file's switch order: applyWorkFile reads the first twelve
    // back through kMain by position and the rest by WorkSwitch, so reordering it changes what a
    // load switches on.
    const bool values[kWorkSwitchCount] = {
        s.prefBorders,    s.townBorders,       s.preMergerBorders,  s.townNames,          s.preMergerBorders,
        s.labels,         s.duplicateNames,    s.scaleBar,          s.lakeBorders,        s.graticule,
        s.degreeNumbers,  s.everyOtherDegree,  s.legend,            display_.wardBorders, display_.wardBordersDotted,
        display_.cityNames, display_.wardNames};
    std::copy(std::begin(values), std::end(values), f.switches.begin());
    f.paint = paint_.records().records();
    // While 背景白色 (of either window) is on, the background line is white; the colour of
    // the colour set is kept on the BackColor line.
    f.background = paint_.options().whiteBackground ? kWhite : display_.BackColor;
    f.palette = paint_.palette();
    // The station names come back from the railway files with the railway switches.
    for (const LabelRow& r : labels_.table().rows())
        if (r.shown && !r.rail)
            f.labels.push_back(r);
    // With the legend off, f.legend is left empty, and loading such a file keeps the legend
    // settings already in place.
    if (switches_.legend)
        f.legend = legend_.settings();
    f.scaleBar = switches_.scaleBar;
    f.scaleBarCentreY = view_.centerY;
    f.scaleBarX = decorations_.scaleBar.x;
    f.scaleBarY = decorations_.scaleBar.y;
    f.stamps = symbols_.stamps();
    f.linePaintBorders = lines_.displayed().paintBorder;
    for (const DisplayedLineFile& l : lines_.displayed().files)
        f.lineFiles.push_back(l.path);
    f.circles = circles_.model().circles();
    const DisplayState& d = display_;
    f.colors = WorkColors{d.CoastColor, d.PrefColor, d.TownColor, d.SavedBackColor,
                          d.WakuColor,  d.KuColor,   d.DoColor,   d.FunColor};
    f.railways = railways();
    return f;
}

// Before any map is shown there is nothing to lose. After that, the work counts as saved only when
// a save or load has recorded lines and the current state encodes to the same lines.
bool MapSession::workSaved() const
{
    if (!mapShown_)
        return true;
    return !savedWork_.empty() && workFileLines(workFile()) == savedWork_;
}

// An encoding error is shown and nothing is written. A failed write leaves workFilePath_ and
// savedWork_ as they were, so the work still counts as unsaved.
bool MapSession::saveWorkFile(const std::string& path)
{
    const WorkFile f = workFile();
    const std::string name = fileNameOf(path);
    const WorkFileBytes out = encodeWorkFile(f, name);
    if (out.error) {
        messages_.show(*out.error);
        return false;
    }
    if (!writeFileAtomically(path, out.bytes)) {
        messages_.show(std::string(kWorkFileWriteErrorText) + "\n" + path +
                           "\nディスクがいっぱいか、フォルダに書き込めません。前のファイルはそのまま残っています",
                       kWorkFileWriteErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    workFilePath_ = path;
    // The saved lines come from the same f that was encoded, so workSaved sees no change right
    // after the save.
    savedWork_ = workFileLines(f);
    emit workFileChanged();
    return true;
}

// Runs in order: open, size check, parse, read the map files into a separate store, and only then
// apply. Every failure shows its message and returns false before applyWorkFile, so the open map
// stays. A running paint is already stopped once the parse succeeds.
bool MapSession::loadWorkFile(const std::string& path)
{
    logLine("\nファイル読み込み");
    logLine("OBRファイル名：" + path);
    const std::string name = fileNameOf(path);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        messages_.show(std::string(kWorkFileReadErrorText) + "\n" + path, kWorkFileReadErrorTitle,
                       MessageIcon::Exclamation);
        return false;
    }
    // Anything larger than the largest state a work file can hold is not one.
    constexpr qint64 kLargestWorkFile = 64ll << 20;
    if (file.size() > kLargestWorkFile) {
        messages_.show(std::string(kWorkFileReadErrorText) + "\n" + name + ": 作業ファイルとしては大きすぎます",
                       kWorkFileReadErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    const QByteArray bytes = file.readAll();
    const WorkFileRead read = parseWorkFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), name);
    if (!read.file) {
        messages_.show(read.error);
        return false;
    }
    if (painting_)
        paint_.stopForNewSelection();
    const WorkFile& f = *read.file;
    // The saved areas, read apart: a missing map file keeps the open map as it is.
    const LoadOptions opt{switches_.hokkaidoBorders, f.on(WorkSwitch::PreMergerBorders), codeListRead_};
    // The fresh store keeps the current dates, designated cities and duplicate names; only the
    // areas come from the file. store_ is replaced only inside applyWorkFile.
    MapStore next;
    next.selectedAreas = f.areas;
    next.dataDate = store_.dataDate;
    next.programDate = store_.programDate;
    next.designatedCities = store_.designatedCities;
    next.duplicateNames = store_.duplicateNames;
    if (!readMapFiles_(next, f.areas, opt, messages_))
        return false;
    applyWorkFile(f, std::move(next));
    workFilePath_ = path;
    // The saved lines are taken from workFile() after applying, not from the parsed file, so a
    // value workFile normalises (a divisor clamped to 1..5) does not make the loaded map look
    // changed.
    savedWork_ = workFileLines(workFile());
    logLine("ペイント数：" + std::to_string(paint_.records().count()));
    logLine("ラベル数：" + std::to_string(labels_.table().count()));
    emit workFileChanged();
    return true;
}

// Drawing stays disabled while the view, switches, colours and features are restored. At the end
// it is enabled again and one redraw and the change signals follow. Marks, the back history and
// range refusal are cleared, and the navigate tool is taken first.
void MapSession::applyWorkFile(const WorkFile& f, MapStore&& next)
{
    switches_.drawingEnabled = false;
    mapShown_ = true;
    useMapTool(MouseToolId::Navigate);
    clearMarks();
    rangeRefused_ = false;
    backHistory_ = BackHistory{};

    // The view as saved: the set-up keeps the centre and the scales.
    view_.viewRestore = true;
    view_.rangeDragging = false;
    view_.rangeApplied = false;
    view_.centerX = f.centerX;
    view_.centerY = f.centerY;
    view_.baseImageSide = f.baseImageSide;
    view_.reductionDivisor = f.reductionDivisor;
    view_.sizeFactor = f.sizeFactor;
    view_.magCount = f.magCount;
    view_.magStep = f.magStep;
    view_.baseScale = f.baseScale;
    // Both move amounts go back to 500 on every load.
    view_.horizontalMove = 500;
    view_.verticalMove = 500;
    // The store is moved in before setUpImageSide and SetUpView, which then see the file's areas.
    store_ = std::move(next);
    view_.imageSide = setUpImageSide(view_);
    // The canvas is filled with the BackColor in place before the file's colours are applied
    // further down.
    canvas_.resize(view_.imageSide, view_.imageSide, display_.BackColor);
    const ViewSetUp su = SetUpView(view_, store_, static_cast<int>(f.areas.size()));
    duplicateNamesUsable_ = su.doubleNameEnabled;
    labels_.resetForNewMap();
    readings_.newSelection();
    applyRules(Switch::SearchPaint, false);

    // The switches, in the file's order, each through its rules.
    static constexpr Switch kMain[] = {Switch::PrefBorders,    Switch::TownBorders,     Switch::PreMergerBorders,
                                       Switch::TownNames,      Switch::PreMergerNames,  Switch::Labels,
                                       Switch::DuplicateNames, Switch::ScaleBar,        Switch::LakeBorders,
                                       Switch::Graticule,      Switch::DegreeNumbers,   Switch::EveryOtherDegree};
    for (size_t i = 0; i < std::size(kMain); ++i)
        applyRules(kMain[i], f.switches[i]);
    // 経緯度線下層表示 is checked exactly when the one-degree lines are off.
    applyRules(Switch::GraticuleBelow, !f.on(WorkSwitch::Graticule));
    display_.wardBorders = f.on(WorkSwitch::WardBorders);
    display_.wardBordersDotted = f.on(WorkSwitch::WardBordersDotted);
    display_.cityNames = f.on(WorkSwitch::CityNames);
    display_.wardNames = f.on(WorkSwitch::WardNames);

    // The colours; a white background line switches both 背景白色 boxes on.
    display_.CoastColor = f.colors.coast;
    display_.PrefColor = f.colors.pref;
    display_.TownColor = f.colors.town;
    display_.WakuColor = f.colors.frame;
    display_.KuColor = f.colors.ward;
    display_.DoColor = f.colors.degree;
    display_.FunColor = f.colors.minute;
    // The background colour is set before the white flag. workFile writes kWhite while white is
    // on, so a kWhite line turns white on and any other value turns it off.
    display_.setBackColor(f.colors.back);
    const bool white = f.background == kWhite;
    display_.setWhiteBackground(white);

    paint_.restore(f.paint, f.palette, white);
    labels_.restore(f.labels);
    if (f.legend)
        legend_.set(*f.legend);
    applyRules(Switch::Legend, f.on(WorkSwitch::Legend));
    symbols_.restore(f.stamps);
    lines_.restoreDisplayed(f.lineFiles, f.linePaintBorders);
    circles_.load(f.circles);
    // The railway state is dropped before its switches are restored for the new store's areas.
    rail_.discard();
    rail_.restoreSwitches(store_.selectedAreas, f.railways.lines, f.railways.stations, f.railways.mainStations);

    // What is kept until the map is loaded: 尺度 and the scale bar where it was.
    decorations_.scaleBar.x = f.scaleBarX;
    decorations_.scaleBar.y = f.scaleBarY;
    // The scale bar switch goes through its rules here from f.scaleBar, after its position has
    // been put back.
    applyRules(Switch::ScaleBar, f.scaleBar);

    // viewRestore is cleared and drawing enabled before the single redraw, so the redraw uses the
    // restored view.
    view_.viewRestore = false;
    switches_.drawingEnabled = true;
    mapShown_ = true;
    redraw();
    emit switchesChanged();
    emit displayChanged();
    emit viewChanged();
    emit mapChanged();
    logLine(std::string("FROMFILE：") + "true");
}

} // namespace oboro
