/*
 * Holds the open map's session: the store, view, display state, switches, canvas and the feature
 * controllers, with their layers wired into the render hooks. Loading reads into a fresh store
 * through readMapFiles_, so a failed read leaves the current map in place. Selection, reload and
 * search display turn drawing off and change switches through applyRules. They then turn drawing
 * on, redraw once and emit switchesChanged, viewChanged and mapChanged. draw() never nests and
 * repeats requested redraws at most four rounds. Picture, print and export drawings run on copies
 * of the switches and display, and put the decorations back afterwards.
 */
#include "session/mapsession.h"

#include "mapdata/namelists.h"
#include "search/searchpaint.h"
#include "view/layers.h"

#include <algorithm>
#include <cstdio>

namespace oboro {

namespace {

// loadMapFiles names the unreadable files in missing; those names follow kMapFileNotFoundText in
// the message. The false result makes loadInto keep the current store.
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
    // loadInto reads every selection through this member rather than calling the loader directly.
    readMapFiles_ = readWithLoader;
    installNameAndDecorationLayers(hooks_, nameOptions_, decorations_);
    // The replay draws on whatever canvas is being drawn: the cached picture or a larger
    // export, each with its own fill targets.
    hooks_.paintReplay = paint_.replayLayer(&hooks_.paintBorderLines);
    // A painting that starts clears the readings' and measurement marks.
    connect(&paint_, &PaintController::paintingStarts, this, &MapSession::clearMarks);
    // Painting gives its switches back when it ends: a legend made meanwhile stays on.
    connect(&legend_, &LegendController::madeWhilePainting, &paint_, &PaintController::keepLegendAfterPainting);
    hooks_.distanceCircles = circles_.layer();
    hooks_.searchPaintWithArea = measure_.searchedAreaLayer();
    connect(&measure_, &MeasureController::measuringStarted, this, &MapSession::clearMarks);
    hooks_.readings = readings_.layer();
    hooks_.symbols = symbols_.layer();
    // Stamping switched on or off: a distance drag that was starting is abandoned.
    connect(&symbols_, &SymbolController::stampingSwitched, &measure_, &MeasureController::cancelTwoPoint);
    hooks_.legend = legend_.layer();
    hooks_.paintBorderLines = lines_.displayedLayer();
    hooks_.mapLines = rail_.layer(); // the rail lines, then the shown map line files
    decorations_.railCredit = kRailDataCredit;
    hooks_.lineEditorEditedLine = lines_.editedLineLayer();
    hooks_.labels = labels_.layer();
    // A label's centre request moves the view and emits viewChanged; no redraw is asked for here.
    connect(&labels_, &LabelController::centreRequested, this, [this](QPoint p) {
        oboro::centreAt(view_, p.x(), p.y());
        emit viewChanged();
    });
    // The search paint layer reads the controller's last search at each drawing, so a new search
    // needs no change to the hooks.
    hooks_.searchPaint = search_.paintLayer();
    hooks_.islands = mountains_.islandLayer();
    hooks_.mountains = mountains_.mountainLayer();
    hooks_.prefNames = prefNames_.namesLayer();
    hooks_.prefSeats = prefNames_.seatsLayer();
    hooks_.officeMarks = office_.marksLayer();
}

MapSession::~MapSession() = default;

// ----------------------------------------------------------------------------- the user's work

std::vector<std::string> MapSession::workKinds() const
{
    // Kinds of work the map holds, in a fixed order: paint, labels, legend, symbols, lines. The
    // list is empty when there is none.
    std::vector<std::string> kinds;
    if (paint_.records().count() > 0)
        kinds.push_back("ペイント");
    if (!labels_.table().empty())
        kinds.push_back("ラベル");
    if (switches_.legend)
        kinds.push_back("地図凡例");
    if (!symbols_.stamps().empty())
        kinds.push_back("地図記号");
    if (!lines_.displayed().empty()) // an edited line has its own question
        kinds.push_back("地図線");
    return kinds;
}

// ----------------------------------------------------------------------------- switches

bool MapSession::switchOutsideRules(Switch s, bool on)
{
    // Only the Hokkaido borders switch is handled here; any other switch returns false and is left
    // untouched.
    if (s != Switch::HokkaidoBorders)
        return false;
    // The subprefecture borders are read with the map files: the selection is read again.
    setRaw(s, on);
    emit switchChanged(s, on);
    // The reload passes newSelection false: overlays and rail lines stay, and only the labels are
    // reset.
    if (mapShown_ && !store_.selectedAreas.empty())
        loadSelection(store_.selectedAreas, switches_.preMergerBorders, false);
    return true;
}

void MapSession::useMapTool(MouseToolId t)
{
    // Arms at most one of the five mouse tools. Navigate is not among them, so
    // useMapTool(Navigate) disarms all five.
    for (MouseToolId m : {MouseToolId::Range, MouseToolId::Centre, MouseToolId::Paint, MouseToolId::Path,
                          MouseToolId::RegionArea})
        tools_.set(m, m == t);
    emit toolsChanged();
}

bool MapSession::endActiveTool()
{
    // Ends one thing per call, checked in this order: label placement, then the range or centre
    // tool, then region-area mode. Returns false when none is active.
    if (labels_.placing()) {
        labels_.cancelPlacement();
        return true;
    }
    if (tools_.armed(MouseToolId::Range) || tools_.armed(MouseToolId::Centre)) {
        useMapTool(MouseToolId::Navigate);
        clearMarks();
        return true;
    }
    if (tools_.armed(MouseToolId::RegionArea)) {
        measure_.regionAreaButton(); // area mode off
        return true;
    }
    return false;
}

void MapSession::setWgs(bool on)
{
    // Setting the datum it already has does nothing and emits no signal.
    if (view_.wgs == on)
        return;
    // The picture keeps its datum until the next drawing.
    view_.wgs = on;
    emit viewChanged();
}

void MapSession::setPleaseWait(Notice show, std::function<void()> hide)
{
    hooks_.showPleaseWait = std::move(show);
    hooks_.hidePleaseWait = std::move(hide);
}

void MapSession::setReadAhead(bool on)
{
    // readAhead_ also decides whether loadSelection preloads rail lines and mountains.
    readAhead_ = on;
    search_.setIndexBuiltAhead(on);
}

void MapSession::readNameLists()
{
    // Both lists go into store_; loadInto copies them into every new store, so they survive each
    // load.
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
    // draw() returns at once while drawingEnabled is false, so the rule changes below never draw.
    // Drawing stays off until the next successful loadSelection.
    switches_.drawingEnabled = false;
    for (auto [s, on] : {std::pair{Switch::Legend, false}, std::pair{Switch::ScaleBar, false},
                         std::pair{Switch::Graticule, false}, std::pair{Switch::GraticuleBelow, true}})
        applyRules(s, on);
    mapShown_ = false;
    paint_.stopForNewSelection();
    discardOverlays();
    labels_.closeWindow();
    legend_.forgetFile();
    mountains_.clearHighlight(false);
    useMapTool(MouseToolId::Navigate);
    clearMarks();
    rangeRefused_ = false;
    // The next map starts from the standard view, whatever this one was zoomed to.
    view_.viewRestore = false;
    workFilePath_.clear();
    view_.rangeDragging = false;
    view_.rangeApplied = false;
    // Standard view values. The move counters start at 500 and move() steps them by one per move.
    view_.magCount = 1;
    view_.magStep = 1.0f;
    view_.moveFactor = 1.0f;
    view_.reductionDivisor = 1;
    view_.sizeFactor = 1;
    view_.horizontalMove = 500;
    view_.verticalMove = 500;
    backHistory_ = BackHistory{};
    setWhiteBackground(false);
    emit switchesChanged();
    emit viewChanged();
    emit mapChanged();
}

bool MapSession::loadInto(const std::vector<int>& areas)
{
    // The load options come from the current switches and codeListRead_. Callers that change the
    // pre-merger borders must apply them first.
    return loadInto(areas, LoadOptions{switches_.hokkaidoBorders, switches_.preMergerBorders, codeListRead_});
}

bool MapSession::loadInto(const std::vector<int>& areas, const LoadOptions& opt)
{
    // An empty selection fails without reading a file or showing a message.
    if (areas.empty())
        return false;
    // Dates and name lists are copied from the current store into the new one; everything else
    // comes from the map files.
    MapStore next;
    next.selectedAreas = areas;
    next.dataDate = store_.dataDate;
    next.programDate = store_.programDate;
    next.designatedCities = store_.designatedCities;
    next.duplicateNames = store_.duplicateNames;
    if (!readMapFiles_(next, areas, opt, messages_))
        return false; // the message has been shown; the current map stays
    // store_ is replaced only after every file was read.
    store_ = std::move(next);
    return true;
}

void MapSession::discardOverlays()
{
    labels_.resetForNewMap();
    lines_.discardDisplayed();
    symbols_.discardStamps();
}

bool MapSession::selectAreas(const std::vector<int>& areas, bool preMergerBorders)
{
    return loadSelection(areas, preMergerBorders, true);
}

bool MapSession::loadSelection(const std::vector<int>& areas, bool preMergerBorders, bool newSelection)
{
    // Restored whole on failure. Drawing then comes back only when a map was already shown, so a
    // failed first load stays undrawn while a failed reload redraws the old map.
    const MainSwitches keptSwitches = switches_;
    switches_.drawingEnabled = false;
    // Applied before loadInto, which reads switches_.preMergerBorders into the load options.
    applyRules(Switch::PreMergerBorders, preMergerBorders);
    view_.viewRestore = false;
    if (!loadInto(areas)) {
        switches_ = keptSwitches;
        switches_.drawingEnabled = mapShown_;
        redraw();
        emit switchesChanged();
        return false;
    }
    // The image side must be known before the canvas is resized and the view is set up.
    view_.imageSide = setUpImageSide(view_);
    canvas_.resize(view_.imageSide, view_.imageSide, display_.BackColor);
    // su reports whether duplicate names can be used and how the town-name and duplicate-name
    // switches start.
    const ViewSetUp su = SetUpView(view_, store_, static_cast<int>(areas.size()));
    useMapTool(MouseToolId::Navigate);
    clearMarks();
    backHistory_ = BackHistory{};
    applyRules(Switch::Labels, false);
    // A new selection drops overlays and rail lines. A reload of the same selection, after the
    // Hokkaido borders switch, only resets the labels.
    if (newSelection) {
        discardOverlays();
        // The railways of the regions the selection touches.
        rail_.discard();
        if (readAhead_)
            rail_.load(areas);
    } else {
        labels_.resetForReload();
    }
    duplicateNamesUsable_ = su.doubleNameEnabled;
    applyRules(Switch::TownNames, su.townNameChecked);
    applyRules(Switch::DuplicateNames, su.doubleNameChecked);
    readings_.newSelection();
    prefNames_.newSelection();

    display_.wardBorders = true;
    display_.wardNames = true;
    display_.cityNames = areas.size() == 1 && areas.front() == 10;
    display_.preMergerBordersDotted = false;
    paint_.clearRecords();
    // Every load starts with 市町村検索ペイント off.
    applyRules(Switch::SearchPaint, false);
    if (readAhead_)
        mountains_.prepare(areas);
    // Drawing comes back on just before the single redraw of the new map.
    switches_.drawingEnabled = true;
    redraw();
    mapShown_ = true;
    emit switchesChanged();
    emit viewChanged();
    emit mapChanged();
    return true;
}

bool MapSession::standardRange()
{
    // Returns false without change while the view is locked, or when the selection's files cannot
    // be read again.
    if (viewLocked())
        return false;
    view_.magCount = 1;
    view_.magStep = 1.0f;
    view_.horizontalMove = view_.verticalMove = 500;
    view_.viewRestore = false;
    view_.rangeDragging = false;
    view_.rangeApplied = false;
    const bool was = switches_.drawingEnabled;
    // The border switches change with drawing off, then drawing returns to its earlier state.
    switches_.drawingEnabled = false;
    applyRules(Switch::PrefBorders, true);
    applyRules(Switch::TownBorders, true);
    switches_.drawingEnabled = was;
    useMapTool(MouseToolId::Navigate);
    clearMarks();
    rangeRefused_ = false;
    // With a selection, its files are read into a fresh store and the view is set up for them
    // again.
    if (!store_.selectedAreas.empty()) {
        switches_.drawingEnabled = false;
        if (!loadInto(store_.selectedAreas)) {
            switches_.drawingEnabled = was;
            emit switchesChanged();
            emit viewChanged();
            return false;
        }
        SetUpView(view_, store_, static_cast<int>(store_.selectedAreas.size()));
        applyRules(Switch::Labels, false);
        switches_.drawingEnabled = was;
    }
    backHistory_ = BackHistory{};
    redraw();
    emit switchesChanged();
    emit viewChanged();
    return true;
}

void MapSession::setMagnification(int count)
{
    if (viewLocked() || !mapShown_)
        return;
    // The count is kept within 1..10000; for example, zoomBy(-3) at count 2 gives 1.
    view_.magCount = std::clamp(count, 1, 10000);
    redraw();
    emit viewChanged();
}

void MapSession::zoomBy(int steps)
{
    // The wheel is ignored while a range is applied.
    if (viewLocked() || !mapShown_ || view_.rangeApplied)
        return;
    setMagnification(view_.magCount + steps);
}

void MapSession::setMagnificationStep(float step)
{
    if (viewLocked())
        return;
    changeMagnificationStep(view_, step);
    // A step change makes the back history stale, so it is cleared.
    backHistory_ = BackHistory{};
    redraw();
    emit viewChanged();
}

void MapSession::setMoveFactor(float factor)
{
    view_.moveFactor = factor;
    emit viewChanged();
}

void MapSession::setReduction(int divisor)
{
    if (viewLocked())
        return;
    // The divisor is clamped to 1..5.
    view_.reductionDivisor = std::clamp(divisor, 1, 5);
    redraw();
    emit viewChanged();
}

void MapSession::setSizeFactor(int factor)
{
    if (viewLocked())
        return;
    // The size factor is clamped to 1..3.
    view_.sizeFactor = std::clamp(factor, 1, 3);
    redraw();
    emit viewChanged();
}

void MapSession::move(MoveDirection d)
{
    if (viewLocked() || !mapShown_)
        return;
    moveView(view_, d);
    // Net moves from 500: Right and Up add one, Left and Down take one away.
    switch (d) {
    case MoveDirection::Right: ++view_.horizontalMove; break;
    case MoveDirection::Left: --view_.horizontalMove; break;
    case MoveDirection::Up: ++view_.verticalMove; break;
    case MoveDirection::Down: --view_.verticalMove; break;
    }
    redraw();
    emit viewChanged();
}

void MapSession::armCentre()
{
    // The centre tool cannot be armed while a measurement runs.
    if (viewLocked() || !mapShown_ || measure_.measuring())
        return;
    useMapTool(MouseToolId::Centre);
}

void MapSession::centreAt(int px, int py)
{
    // Works only once armCentre armed the tool; the tool is disarmed before centring.
    if (!toolArmed(MouseToolId::Centre))
        return;
    useMapTool(MouseToolId::Navigate);
    oboro::centreAt(view_, px, py);
    redraw();
    emit viewChanged();
}

void MapSession::armRange()
{
    if (viewLocked() || !mapShown_)
        return;
    useMapTool(MouseToolId::Range);
    // Arming clears any refusal still pending, so the timer will not reset the view.
    view_.rangeDragging = false;
    view_.rangeApplied = false;
    rangeRefused_ = false;
    emit viewChanged();
}

RangeOutcome MapSession::applyRangeSquare(QPoint corner, int side)
{
    if (!toolArmed(MouseToolId::Range))
        return RangeOutcome::NotArmed;
    useMapTool(MouseToolId::Navigate);
    // Captured before applying, so goBack returns to the view before this range.
    const BackEntry before = currentView(view_);
    // A refused range pushes no history. rangeRefused_ makes rangeTimerFired bring back the
    // standard range.
    if (!applyRange(view_, corner.x(), corner.y(), side)) {
        // Refused: the timer brings back the standard range.
        view_.rangeDragging = false;
        rangeRefused_ = true;
        emit rangeRefusedSignal();
        emit viewChanged();
        return RangeOutcome::Refused;
    }
    backHistory_.push(before);
    redraw();
    view_.rangeDragging = false;
    emit viewChanged();
    // Refused is also returned when the redraw itself refused the view (drawOnce sets
    // rangeRefused_).
    return rangeRefused_ ? RangeOutcome::Refused : RangeOutcome::Applied;
}

void MapSession::moveScaleBar(QPoint at)
{
    oboro::dropScaleBar(decorations_.scaleBar, at.x(), at.y(), view_.imageSide);
    redraw();
}

namespace {
bool strictlyInside(const QRect& r, QPoint p)
{
    // Edges do not count: for left 10 and width 20, only x from 11 to 29 is inside.
    return p.x() > r.left() && p.x() < r.left() + r.width() && p.y() > r.top() && p.y() < r.top() + r.height();
}
} // namespace

bool MapSession::scaleBarGrabbable(QPoint pixel) const
{
    // The bar can be grabbed only when it was drawn and its switch is on.
    return decorations_.scaleBar.drawn && switches_.scaleBar
           && strictlyInside(scaleBarHitBox(decorations_.scaleBar, view_.imageSide), pixel);
}

void MapSession::rangeTimerFired()
{
    // The flag is cleared before standardRange, so a second timer shot does nothing.
    if (!rangeRefused_)
        return;
    rangeRefused_ = false;
    standardRange();
}

bool MapSession::goBack()
{
    if (viewLocked())
        return false;
    // An applied range stays in force (no wheel) until a step change, a new range or a
    // new view.
    if (!backHistory_.back(view_))
        return false;
    redraw();
    emit viewChanged();
    return true;
}

// ----------------------------------------------------------------------------- search

bool MapSession::showSearchResult(const SearchResult& r, const SearchCandidate& chosen, const std::string& typedText)
{
    // Refused while painting; nothing changes.
    if (painting_)
        return false;
    // Drawing is off while the area loads and the switches change. On failure it returns to its
    // earlier state, leaving the map as it was.
    const bool was = switches_.drawingEnabled;
    switches_.drawingEnabled = false;
    const SearchShow s = search_.show(r, chosen, typedText, store_, view_);
    if (!s.ok) {
        switches_.drawingEnabled = was;
        return false;
    }
    useMapTool(MouseToolId::Navigate);
    clearMarks();
    backHistory_ = BackHistory{};
    view_.rangeDragging = false;
    view_.rangeApplied = false;
    applyRules(Switch::Labels, false);
    duplicateNamesUsable_ = s.setUp.doubleNameEnabled;
    // The duplicate-names switch is changed only when the new view can use it.
    if (s.setUp.doubleNameEnabled)
        applyRules(Switch::DuplicateNames, s.setUp.doubleNameChecked);
    applyRules(Switch::PreMergerBorders, s.preMergerBorders);
    applyRules(Switch::TownNames, s.townNames);
    applyRules(Switch::CentreMark, s.centreMark);
    // Pre-merger names are touched only when the name was found as a post- or pre-merger name.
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
    // One redraw, after every switch and display setting is in place.
    switches_.drawingEnabled = true;
    redraw();
    emit switchesChanged();
    emit viewChanged();
    emit mapChanged();
    return true;
}

// ----------------------------------------------------------------------------- drawing

void MapSession::draw()
{
    // Skipped while drawing is off, while a view restore is pending, or before the cached picture
    // exists.
    if (!switches_.drawingEnabled || view_.viewRestore || !cachedPictureDrawn_)
        return;
    // A change asked for while a drawing runs is drawn after it, never into it: the
    // picture, the readout and the view always end in agreement.
    if (drawing_) {
        redrawPending_ = true;
        return;
    }
    // Bounded, in case a layer asks for a drawing from inside each drawing.
    for (int round = 0; round < 4; ++round) {
        redrawPending_ = false;
        drawOnce();
        if (!redrawPending_ || !switches_.drawingEnabled || view_.viewRestore)
            break;
    }
}

void MapSession::drawOnce()
{
    drawing_ = true;
    emit aboutToDraw();
    // Refreshed before each drawing so the name layer sees the current painting state.
    nameOptions_.paintWhiteBackground = paint_.listNamesOnWhite();
    sceneOfFeatures(scene_);
    const RenderContext ctx{canvas_, store_, view_, display_, switches_, scene_, messages_};
    const DrawResult r = DrawMap(ctx, PrepareDrawing(view_, switches_), hooks_);
    RecordDrawing(renderState_, r, canvas_);
    // While painting the fills are replayed after the map, then the names go on top.
    if (r.drawn)
        paint_.drawOverMap(ctx, hooks_);
    // A searched ward that was painted keeps its borders solid from the next drawing on.
    if (r.mapDrawn && switches_.searchPaint
        && (switches_.searchTotalArea ? measure_.searchedAWard() : searchPaintsAWard(search_.last())))
        display_.wardBordersDotted = false;
    lastDraw_ = r;
    drawing_ = false;
    // A view refused by the drawing is flagged the same way as a refused range, so the timer
    // resets it.
    if (r.view.refused) {
        rangeRefused_ = true;
        emit rangeRefusedSignal();
    }
    if (r.drawn)
        mapShown_ = true;
    emit drawn(r);
    // The measurement hears of the drawing after drawn has been emitted.
    measure_.afterDrawing();
}

void MapSession::clearMarks()
{
    readings_.clearMarks();
    measure_.clearMarks();
}

MeasureHooks MapSession::measureHooks()
{
    MeasureHooks h;
    // The wait callbacks do nothing while setPleaseWait has not supplied them.
    h.showWait = [this](const std::string& text) {
        if (hooks_.showPleaseWait)
            hooks_.showPleaseWait(text);
    };
    h.hideWait = [this] {
        if (hooks_.hidePleaseWait)
            hooks_.hidePleaseWait();
    };
    h.measureLand = [this] { return measureDisplayedLand(switches_, [this] { redraw(); }, canvas_, view_); };
    h.regionsPicture = [this] { return drawRegionsPicture(); };
    // Sets the count directly, without the clamp and lock checks of setMagnification.
    h.magnify = [this](int magCount) {
        view_.magCount = magCount;
        redraw();
        emit viewChanged();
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
    t.railLinesDrawn = rail_.drawsAnyLine();
    t.lineEditorShowsEdited = lines_.editedLineShown();
    t.symbolsShown = symbols_.shown();
    paint_.sceneOfDrawing(t);
    legend_.sceneOfDrawing(t);
}

template <class F> auto MapSession::withPictureScene(F&& f, bool regionsOnly)
{
    // Works on copies: drawing forced on and the please-wait window off, while switches_ and
    // display_ are never changed.
    MainSwitches sw = switches_;
    sw.drawingEnabled = true;
    sw.pleaseWait = false;
    ToolSwitches t = scene_;
    sceneOfFeatures(t);
    paint_.sceneOfPicture(t);
    t.readingsMap = sw.readings; // saved pictures carry the readings while 読み is on
    DisplayState d = display_;
    // A regions-only picture drops the texts from its copies of the switches, display and scene.
    if (regionsOnly)
        leaveOutTexts(sw, d, t);
    nameOptions_.paintWhiteBackground = paint_.listNamesOnWhite();
    // The decorations are saved and put back after f, so a picture drawing leaves the screen's
    // decorations as they were.
    const DecorationState keptDecorations = decorations_;
    const MapScene scene{store_, view_, d, sw, t, hooks_};
    auto result = f(scene);
    decorations_ = keptDecorations;
    return result;
}

QImage MapSession::drawPicture(int side, DrawStatus* status)
{
    const int reduction = view_.reductionDivisor;
    return withPictureScene([&](const MapScene& scene) {
        // The size factor is side × reduction ÷ 600, kept within 1..kMaxSizeFactor; side 300 at
        // reduction 1 gives 0, which is raised to 1.
        return drawMapPicture(scene, std::clamp(side * reduction / 600, 1, kMaxSizeFactor), reduction, {}, status);
    });
}

bool MapSession::printMap(QPagedPaintDevice& device, QString& why)
{
    // Printing is refused before any map was shown, with the reason in why.
    if (!mapShown_) {
        why = QString::fromUtf8(kExportNotDrawnText);
        return false;
    }
    // The print side as the print export draws it (sizes above 1800 enlarge the 1800
    // picture's details).
    return paintMapPage(
        device, [&](int side) { return withPictureScene([&](const MapScene& scene) { return drawMapAtSide(scene, side); }); },
        why);
}

QImage MapSession::drawRegionsPicture()
{
    return withPictureScene(
        [&](const MapScene& scene) {
            // The regions picture uses the screen's own size factor and reduction.
            return drawMapPicture(scene, view_.sizeFactor, view_.reductionDivisor, {}, nullptr);
        },
        true);
}

ExportOutcome MapSession::exportPicture(const MapExport& what, const ExportProgress& progress)
{
    // Export tells its failures through the session's messages.
    return withPictureScene(
        [&](const MapScene& scene) { return exportMapPicture(scene, what, progress, messages_); });
}

} // namespace oboro
