#include "session/mapsession.h"

#include "mapdata/namelists.h"
#include "paint/paintlayer.h"
#include "view/layers.h"

#include <algorithm>
#include <cstdio>

namespace oboro {

namespace {

bool readWithLoader(MapStore& target, const std::vector<int>& areas, const LoadOptions& opt, MessageSink& sink)
{
    std::string missing;
    if (loadMapFiles(target, areas, opt, sink, &missing))
        return true;
    sink.show(std::string(kMapFileNotFoundText) + "\n" + missing, kMapFileNotFoundTitle, MessageIcon::Exclamation);
    return false;
}

} // namespace

MapSession::MapSession(MessageSink& messages, QObject* parent) : MapContext(messages, parent)
{
    // The views follow every switch that changes.
    connect(this, &MapContext::switchChanged, this, [this] { emit changed(); });
    readMapFiles = readWithLoader;
    installNameAndDecorationLayers(hooks_, nameOptions_, decorations_);
    // The replay draws on whatever canvas is being drawn: the cached picture or a larger
    // export, each with its own fill targets.
    hooks_.paintReplay = paintReplayLayer(paintRecords, &hooks_.paintBorderLines);
    hooks_.distanceCircles = circles_.layer();
    hooks_.searchPaintWithArea = measure_.searchedAreaLayer();
    connect(&measure_, &MeasureController::measuringStarted, this, &MapSession::clearMarks);
    hooks_.readings = readings_.layer();
    installSymbolLayers();
    installLegendLayers();
    hooks_.paintBorderLines = lines_.displayedLayer();
    hooks_.mapLines = lines_.displayedLayer();
    hooks_.lineEditorEditedLine = lines_.editedLineLayer();
    installLabelLayers();
    hooks_.searchPaint = search_.paintLayer();
}

MapSession::~MapSession() = default;

// ----------------------------------------------------------------------------- switches

bool MapSession::switchOutsideRules(Switch s, bool on)
{
    if (s != Switch::HokkaidoBorders)
        return false;
    // The subprefecture borders are read with the map files: the selection is read again.
    setRaw(s, on);
    emit switchChanged(s, on);
    if (mapShown_ && !store_.selectedAreas.empty())
        selectAreas(store_.selectedAreas, switches_.preMergerBorders);
    return true;
}

void MapSession::useMapTool(MouseToolId t)
{
    for (MouseToolId m : {MouseToolId::Range, MouseToolId::Centre, MouseToolId::Paint, MouseToolId::Path,
                          MouseToolId::RegionArea})
        tools_.set(m, m == t);
    emit toolsChanged();
}

void MapSession::setWgs(bool on)
{
    if (view_.wgs == on)
        return;
    view_.wgs = on;
    redraw();
    emit viewChanged();
    emit changed();
}

void MapSession::setPleaseWait(Notice show, std::function<void()> hide)
{
    hooks_.showPleaseWait = std::move(show);
    hooks_.hidePleaseWait = std::move(hide);
}

void MapSession::readNameLists()
{
    readDesignatedCityList(store_, messages_);
    readDuplicateNameList(store_, messages_);
}

void MapSession::setCredit(const std::string& credit)
{
    decorations_.approvalNotice = credit;
    emit displayChanged();
}

// ----------------------------------------------------------------------------- selection

void MapSession::prepareNewSelection()
{
    switches_.drawingEnabled = false;
    for (auto [s, on] : {std::pair{Switch::Legend, false}, std::pair{Switch::ScaleBar, false},
                         std::pair{Switch::Graticule, false}, std::pair{Switch::GraticuleBelow, true}})
        applyRules(s, on);
    mapShown_ = false;
    painting_ = false;
    selectedSlot = -1;
    useMapTool(MouseToolId::Navigate);
    clearMarks();
    rangeRefused = false;
    // The next map starts from the standard view, whatever this one was zoomed to.
    view_.viewRestore = false;
    view_.rangeDragging = false;
    view_.rangeApplied = false;
    view_.magCount = 1;
    view_.magStep = 1.0f;
    view_.moveFactor = 1.0f;
    view_.reductionDivisor = 1;
    view_.sizeFactor = 1;
    view_.horizontalMove = 500;
    view_.verticalMove = 500;
    backHistory = BackHistory{};
    setWhiteBackground(false);
    paintRecords.clear();
    tools.paintReplay = false;
    emit switchesChanged();
    emit viewChanged();
    emit mapChanged();
    emit changed();
}

bool MapSession::loadInto(const std::vector<int>& areas)
{
    if (areas.empty())
        return false;
    MapStore next;
    next.selectedAreas = areas;
    next.dataDate = store_.dataDate;
    next.programDate = store_.programDate;
    next.designatedCities = store_.designatedCities;
    next.duplicateNames = store_.duplicateNames;
    const LoadOptions opt{switches_.hokkaidoBorders, switches_.preMergerBorders};
    if (!readMapFiles(next, areas, opt, messages_))
        return false; // the message has been shown; the current map stays
    store_ = std::move(next);
    return true;
}

bool MapSession::selectAreas(const std::vector<int>& areas, bool preMergerBorders)
{
    const MainSwitches keptSwitches = switches_;
    switches_.drawingEnabled = false;
    applyRules(Switch::PreMergerBorders, preMergerBorders);
    view_.viewRestore = false;
    if (!loadInto(areas)) {
        switches_ = keptSwitches;
        switches_.drawingEnabled = mapShown_;
        redraw();
        emit switchesChanged();
        emit changed();
        return false;
    }
    view_.imageSide = setUpImageSide(view_);
    canvas_.resize(view_.imageSide, view_.imageSide, display_.BackColor);
    const ViewSetUp su = SetUpView(view_, store_, static_cast<int>(areas.size()));
    useMapTool(MouseToolId::Navigate);
    clearMarks();
    backHistory = BackHistory{};
    applyRules(Switch::Labels, false);
    resetLabelState();
    duplicateNamesUsable_ = su.doubleNameEnabled;
    applyRules(Switch::TownNames, su.townNameChecked);
    applyRules(Switch::DuplicateNames, su.doubleNameChecked);
    readings_.newSelection();

    display_.wardBorders = true;
    display_.wardNames = true;
    display_.cityNames = areas.size() == 1 && areas.front() == 10;
    display_.preMergerBordersDotted = false;
    paintRecords.clear();
    applyRules(Switch::SearchPaint, false);
    switches_.drawingEnabled = true;
    redraw();
    mapShown_ = true;
    emit switchesChanged();
    emit viewChanged();
    emit mapChanged();
    emit changed();
    return true;
}

bool MapSession::standardRange()
{
    if (viewLocked())
        return false;
    view_.magCount = 1;
    view_.magStep = 1.0f;
    view_.horizontalMove = view_.verticalMove = 500;
    view_.viewRestore = false;
    view_.rangeDragging = false;
    view_.rangeApplied = false;
    const bool was = switches_.drawingEnabled;
    switches_.drawingEnabled = false;
    applyRules(Switch::PrefBorders, true);
    applyRules(Switch::TownBorders, true);
    switches_.drawingEnabled = was;
    useMapTool(MouseToolId::Navigate);
    clearMarks();
    rangeRefused = false;
    if (!store_.selectedAreas.empty()) {
        switches_.drawingEnabled = false;
        if (!loadInto(store_.selectedAreas)) {
            switches_.drawingEnabled = was;
            emit switchesChanged();
            emit changed();
            return false;
        }
        SetUpView(view_, store_, static_cast<int>(store_.selectedAreas.size()));
        applyRules(Switch::Labels, false);
        switches_.drawingEnabled = was;
    }
    backHistory = BackHistory{};
    redraw();
    emit switchesChanged();
    emit viewChanged();
    emit changed();
    return true;
}

void MapSession::setMagnification(int count)
{
    if (viewLocked() || !mapShown_)
        return;
    view_.magCount = std::clamp(count, 1, 10000);
    redraw();
    emit viewChanged();
    emit changed();
}

void MapSession::zoomBy(int steps)
{
    if (viewLocked() || !mapShown_ || view_.rangeApplied)
        return;
    setMagnification(view_.magCount + steps);
}

void MapSession::setMagnificationStep(float step)
{
    if (viewLocked())
        return;
    changeMagnificationStep(view_, step);
    backHistory = BackHistory{};
    redraw();
    emit viewChanged();
    emit changed();
}

void MapSession::setMoveFactor(float factor)
{
    view_.moveFactor = factor;
    emit viewChanged();
    emit changed();
}

void MapSession::setReduction(int divisor)
{
    if (viewLocked())
        return;
    view_.reductionDivisor = std::clamp(divisor, 1, 5);
    redraw();
    emit viewChanged();
    emit changed();
}

void MapSession::setSizeFactor(int factor)
{
    if (viewLocked())
        return;
    view_.sizeFactor = std::clamp(factor, 1, 3);
    redraw();
    emit viewChanged();
    emit changed();
}

void MapSession::move(MoveDirection d)
{
    if (viewLocked() || !mapShown_)
        return;
    moveView(view_, d);
    switch (d) {
    case MoveDirection::Right: ++view_.horizontalMove; break;
    case MoveDirection::Left: --view_.horizontalMove; break;
    case MoveDirection::Up: ++view_.verticalMove; break;
    case MoveDirection::Down: --view_.verticalMove; break;
    }
    redraw();
    emit viewChanged();
    emit changed();
}

void MapSession::armCentre()
{
    if (viewLocked() || !mapShown_ || measure_.measuring())
        return;
    useMapTool(MouseToolId::Centre);
    emit changed();
}

void MapSession::centreAt(int px, int py)
{
    if (!toolArmed(MouseToolId::Centre))
        return;
    useMapTool(MouseToolId::Navigate);
    overlay.centreCross.reset();
    oboro::centreAt(view_, px, py);
    redraw();
    emit viewChanged();
    emit changed();
}

void MapSession::armRange()
{
    if (viewLocked() || !mapShown_)
        return;
    useMapTool(MouseToolId::Range);
    view_.rangeDragging = false;
    view_.rangeApplied = false;
    rangeRefused = false;
    overlay.rangeSquare.reset();
    overlay.rangeText.clear();
    emit changed();
}

void MapSession::startRange(QPoint corner)
{
    if (!toolArmed(MouseToolId::Range))
        return;
    view_.rangeDragging = true;
    rangeCorner = corner;
    rangeSide = 0;
    lastRangeKm = 0.0f;
}

void MapSession::dragRange(QPoint to)
{
    if (!toolArmed(MouseToolId::Range) || !view_.rangeDragging)
        return;
    const int x0 = rangeCorner.x(), y0 = rangeCorner.y();
    const RangeSquare r = rangeSquare(view_, x0, y0, to.x(), to.y());
    const int side = std::max(r.side, 0);
    overlay.rangeSquare = QRect(x0, y0, side + 1, side + 1);
    rangeSide = side;
    overlay.rangeText.clear();
    if (r.snapped()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f km  %d pix", static_cast<double>(r.km), side);
        overlay.rangeText = buf;
    }
    lastRangeKm = r.snapped() ? r.km : 0.0f;
}

RangeOutcome MapSession::releaseRange()
{
    if (!toolArmed(MouseToolId::Range) || !view_.rangeDragging)
        return RangeOutcome::NotArmed;
    useMapTool(MouseToolId::Navigate);
    overlay.rangeSquare.reset();
    overlay.rangeText.clear();
    const BackEntry before = currentView(view_, store_);
    if (!applyRange(view_, store_, rangeCorner.x(), rangeCorner.y(), rangeSide)) {
        // Refused: dragging ends now; the timer brings back the standard range.
        view_.rangeDragging = false;
        rangeRefused = true;
        emit rangeRefusedSignal();
        emit viewChanged();
    emit changed();
        return RangeOutcome::Refused;
    }
    backHistory.push(before);
    redraw();
    view_.rangeDragging = false;
    emit viewChanged();
    emit changed();
    return rangeRefused ? RangeOutcome::Refused : RangeOutcome::Applied;
}

void MapSession::startScaleBarDrag() { scaleBarDragging = true; }

void MapSession::dragScaleBar(QPoint at)
{
    if (scaleBarDragging)
        overlay.scaleBarBox = QRect(at.x(), at.y(), decorations_.scaleBar.width, decorations_.scaleBar.height);
}

void MapSession::dropScaleBar(QPoint at)
{
    if (!scaleBarDragging)
        return;
    scaleBarDragging = false;
    overlay.scaleBarBox.reset();
    oboro::dropScaleBar(decorations_.scaleBar, at.x(), at.y(), view_.imageSide);
    redraw();
}

namespace {
bool strictlyInside(const QRect& r, QPoint p)
{
    return p.x() > r.left() && p.x() < r.left() + r.width() && p.y() > r.top() && p.y() < r.top() + r.height();
}
} // namespace

MouseToolId MapSession::activeMouseTool() const
{
    // A drag keeps the pointer until its release.
    if (view_.rangeDragging)
        return MouseToolId::Range;
    if (legendDragging)
        return MouseToolId::LegendDrag;
    if (scaleBarDragging)
        return MouseToolId::ScaleBarDrag;
    if (measure_.twoPoint().dragging())
        return MouseToolId::Navigate;
    return armedMouseTool();
}

MouseToolId MapSession::armedMouseTool() const
{
    if (toolArmed(MouseToolId::WebMap))
        return MouseToolId::WebMap;
    if (toolArmed(MouseToolId::RegionArea))
        return MouseToolId::RegionArea;
    if (toolArmed(MouseToolId::Path))
        return MouseToolId::Path;
    if (toolArmed(MouseToolId::Range) && !view_.rangeApplied)
        return MouseToolId::Range;
    if (symbolPalette.armed)
        return MouseToolId::Stamp;
    if (toolArmed(MouseToolId::CircleCentre))
        return MouseToolId::CircleCentre;
    if (toolArmed(MouseToolId::MapLine))
        return MouseToolId::MapLine;
    if (toolArmed(MouseToolId::Paint))
        return MouseToolId::Paint;
    if (labelControls.placePending)
        return MouseToolId::LabelPlace;
    if (labelControls.moveRow >= 0)
        return MouseToolId::LabelMove;
    if (toolArmed(MouseToolId::Centre))
        return MouseToolId::Centre;
    return MouseToolId::Navigate;
}

bool MapSession::legendGrabbable(QPoint pixel) const
{
    // Only a legend the last drawing drew can be grabbed.
    return switches_.legend && renderState_.legendDrawn && strictlyInside(legendBox, pixel);
}

bool MapSession::scaleBarGrabbable(QPoint pixel) const
{
    return decorations_.scaleBar.drawn && switches_.scaleBar
           && strictlyInside(scaleBarHitBox(decorations_.scaleBar, view_.imageSide), pixel);
}

void MapSession::rangeTimerFired()
{
    if (!rangeRefused)
        return;
    rangeRefused = false;
    standardRange();
}

bool MapSession::goBack()
{
    if (viewLocked())
        return false;
    if (!backHistory.back(view_, store_))
        return false;
    view_.rangeApplied = false;
    redraw();
    emit viewChanged();
    emit changed();
    return true;
}

// ----------------------------------------------------------------------------- painting

void MapSession::preparePainting()
{
    // Layers that would stop a fill go off while painting; their state comes back at the end.
    if (!view_.viewRestore)
        for (size_t i = 0; i < kPaintSavedSwitches.size(); ++i)
            savedSwitches_[i] = isOn(kPaintSavedSwitches[i]);
    for (Switch s : {Switch::TownNames, Switch::Graticule, Switch::Labels, Switch::ScaleBar})
        applyRules(s, false);
    selectedSlot = -1;
    useMapTool(MouseToolId::Paint);
    clearMarks();
}

bool MapSession::startPaint(const std::function<bool(const Message&)>& confirm)
{
    if (!mapShown_ || painting_)
        return false;
    if (paintRecords.count() > 0 &&
        !confirm(Message{"ペイント作業を新規に開始しますか？　　　　　", "ペイント作業の開始", MessageIcon::Question}))
        return false;
    switches_.drawingEnabled = false;
    paintRecords.clear();
    applyRules(Switch::GraticuleBelow, false);
    tools.paintReplay = false;
    preparePainting();
    setWhiteBackground(true);
    for (Switch s : {Switch::PrefNameCorner, Switch::ApprovalNotice, Switch::CentreMark})
        applyRules(s, false);
    paintOptions.show = true;
    tools.paintShow = true;
    painting_ = true;
    switches_.drawingEnabled = true;
    redraw();
    emit switchesChanged();
    emit changed();
    return true;
}

void MapSession::resumePaint()
{
    if (!mapShown_ || painting_)
        return;
    switches_.drawingEnabled = false;
    for (Switch s : {Switch::PrefNameCorner, Switch::ApprovalNotice, Switch::GraticuleBelow})
        applyRules(s, false);
    paintOptions.show = true;
    tools.paintShow = true;
    preparePainting();
    setWhiteBackground(paintOptions.whiteBackground || display_.whiteBackground);
    painting_ = true;
    switches_.drawingEnabled = true;
    redraw();
    emit switchesChanged();
    emit changed();
}

void MapSession::endPaint()
{
    if (!painting_)
        return;
    switches_.drawingEnabled = false;
    selectedSlot = -1;
    painting_ = false;
    useMapTool(MouseToolId::Navigate);
    tools.paintReplay = true;
    applyRules(Switch::PrefNameCorner, true);
    applyRules(Switch::ApprovalNotice, true);
    paintOptions.namesOverPaint = false;
    setWhiteBackground(paintOptions.whiteBackground);
    if (!view_.viewRestore)
        for (size_t i = 0; i < kPaintSavedSwitches.size(); ++i)
            applyRules(kPaintSavedSwitches[i], savedSwitches_[i]);
    switches_.drawingEnabled = true;
    redraw();
    emit switchesChanged();
    emit changed();
}

bool MapSession::paintAt(int px, int py)
{
    if (!painting_)
        return false;
    nameOptions_.paintWhiteBackground = paintOptions.whiteBackground;
    const bool painted = oboro::paintAt(canvas_, paintViewOf(canvas_, view_, display_, store_), paintRecords, palette, selectedSlot,
                                        px, py, messages_);
    if (painted) {
        pictureDrawnOver();
        emit changed();
    }
    return painted;
}

void MapSession::undoPaint()
{
    if (paintRecords.count() == 0)
        return;
    paintRecords.removeLast();
    redraw();
    emit changed();
}

void MapSession::setPaintOption(bool PaintOptions::*option, bool on)
{
    const bool was = switches_.drawingEnabled;
    switches_.drawingEnabled = false;
    paintOptions.*option = on;
    if (option == &PaintOptions::show) {
        tools.paintShow = on;
    } else if (option == &PaintOptions::whiteBackground) {
        setWhiteBackground(on);
    } else if (option == &PaintOptions::wardPaint) {
        display_.wardBorders = true;
        display_.wardBordersDotted = !on;
    } else if (option == &PaintOptions::preMergerPaint) {
        // The pre-merger borders close the old municipalities for the fill.
        display_.preMergerBordersDotted = false;
        applyRules(Switch::PreMergerBorders, on);
    } else if (option == &PaintOptions::namesOverPaint) {
        applyRules(Switch::TownNames, on);
    }
    switches_.drawingEnabled = was;
    redraw();
    emit switchesChanged();
    emit changed();
}

// ----------------------------------------------------------------------------- search

bool MapSession::showSearchResult(const SearchResult& r, const SearchCandidate& chosen, const std::string& typedText)
{
    if (painting_)
        return false;
    const bool was = switches_.drawingEnabled;
    switches_.drawingEnabled = false;
    const SearchShow s = search_.show(r, chosen, typedText, store_, view_);
    if (!s.ok) {
        switches_.drawingEnabled = was;
        return false;
    }
    useMapTool(MouseToolId::Navigate);
    clearMarks();
    backHistory = BackHistory{};
    view_.rangeDragging = false;
    view_.rangeApplied = false;
    applyRules(Switch::Labels, false);
    duplicateNamesUsable_ = s.setUp.doubleNameEnabled;
    if (s.setUp.doubleNameEnabled)
        applyRules(Switch::DuplicateNames, s.setUp.doubleNameChecked);
    applyRules(Switch::PreMergerBorders, s.preMergerBorders);
    applyRules(Switch::TownNames, s.townNames);
    applyRules(Switch::CentreMark, s.centreMark);
    if (s.preMergerNames)
        applyRules(Switch::PreMergerNames, *s.preMergerNames);
    applyRules(Switch::Legend, s.legend);
    setWhiteBackground(s.whiteBackground);
    display_.cityNames = s.cityNames;
    display_.wardNames = s.wardNames;
    display_.wardBorders = s.wardBorders;
    display_.wardBordersDotted = s.wardBordersDotted;
    // The paint records stay: they are in map units and come back with the next paint.
    mapShown_ = true;
    switches_.drawingEnabled = true;
    redraw();
    emit switchesChanged();
    emit viewChanged();
    emit mapChanged();
    emit changed();
    return true;
}

// ----------------------------------------------------------------------------- drawing

void MapSession::drawNamesOverPaint(RenderContext& ctx)
{
    // The paint tool's 市町村名: names written over the fills.
    if (hooks_.townNames && ctx.switches.townNames)
        hooks_.townNames(ctx);
    if (hooks_.duplicateNames)
        hooks_.duplicateNames(ctx);
    if (hooks_.cityNames)
        hooks_.cityNames(ctx);
}

void MapSession::draw()
{
    if (!switches_.drawingEnabled || view_.viewRestore || drawing_)
        return;
    drawing_ = true;
    emit aboutToDraw();
    tools.paintingActive = painting_;
    tools.namesOverPaint = painting_ && paintOptions.namesOverPaint;
    // While painting the fills are replayed after the map, then the names go on top.
    const bool replay = tools.paintReplay;
    if (painting_)
        tools.paintReplay = false;
    tools.legendShown = switches_.legend;             // the legend follows 地図凡例
    sceneOfFeatures(tools);
    RenderContext ctx{canvas_, store_, view_, display_, switches_, tools, messages_};
    const DrawResult r = DrawMap(ctx, renderState_, hooks_);
    tools.paintReplay = replay;
    if (r.drawn && painting_) {
        hooks_.paintReplay(ctx);
        if (paintOptions.namesOverPaint)
            drawNamesOverPaint(ctx);
    }
    if (r.townNameUnchecked) // the drawing unchecked the names: their readings go with them
        applyRules(Switch::Readings, false);
    lastDraw_ = r;
    drawing_ = false;
    if (r.view.refused) {
        rangeRefused = true;
        emit rangeRefusedSignal();
    }
    if (r.drawn)
        mapShown_ = true;
    emit drawn(r);
    measure_.afterDrawing();
}

void MapSession::clearMarks()
{
    overlay = {};
    readings_.clearMarks();
    measure_.clearMarks();
}

MeasureHooks MapSession::measureHooks()
{
    MeasureHooks h;
    h.showWait = [this](const std::string& text) {
        if (hooks_.showPleaseWait)
            hooks_.showPleaseWait(text);
    };
    h.hideWait = [this] {
        if (hooks_.hidePleaseWait)
            hooks_.hidePleaseWait();
    };
    h.measureLand = [this] { return measureDisplayedLand(switches_, [this] { redraw(); }, canvas_, view_); };
    h.magnify = [this](int magCount) {
        view_.magCount = magCount;
        redraw();
        emit changed();
    };
    return h;
}

void MapSession::sceneOfFeatures(ToolSwitches& t) const
{
    t.searchName = search_.searchedName();
    t.distanceCircles = circles_.shown(); // 距離円表示
    t.kanaOnly = readings_.kanaOnly();
    t.readingsMap = readings_.mapShown();
    t.paintBorderLines = lines_.paintBorders();
    t.lineFilesListed = lines_.displayedListed();
    t.lineEditorShowsEdited = lines_.editedLineShown();
}

template <class F> auto MapSession::withPictureScene(F&& f)
{
    MainSwitches sw = switches_;
    sw.drawingEnabled = true;
    sw.pleaseWait = false;
    ToolSwitches t = tools;
    sceneOfFeatures(t);
    t.paintingActive = false;
    t.paintReplay = tools.paintReplay || painting_;
    t.namesOverPaint = false;
    t.readingsMap = sw.readings; // saved pictures carry the readings while 読み is on
    t.legendShown = switches_.legend;
    const DecorationState keptDecorations = decorations_;
    const MapScene scene{store_, view_, display_, sw, t, hooks_};
    auto result = f(scene);
    decorations_ = keptDecorations;
    return result;
}

QImage MapSession::drawPicture(int side, DrawStatus* status)
{
    const int reduction = view_.reductionDivisor;
    return withPictureScene([&](const MapScene& scene) {
        return drawMapPicture(scene, std::clamp(side * reduction / 600, 1, kMaxSizeFactor), reduction, {}, status);
    });
}

ExportOutcome MapSession::exportPicture(const MapExport& what, const ExportProgress& progress)
{
    return withPictureScene(
        [&](const MapScene& scene) { return exportMapPicture(scene, what, progress, messages_); });
}

} // namespace oboro
