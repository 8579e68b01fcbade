/*
 * Drives the map's measuring tools: the two-point distance drag, the path, region and land areas,
 * the searched-name area and the web map link. The controller keeps its own state and uses the
 * MapContext only to arm tools, read the view and redraw. useTool arms exactly one of the
 * map-click tools, so the modes exclude each other. Each figure change is merged into panel_ and
 * sent out with panelUpdated. drawingStarts, hooked to the map's aboutToDraw, drops half-done work
 * and marks before each new picture. A searched name is measured inside a drawing layer, and
 * afterDrawing then either shows the figures or magnifies and draws again.
 */
#include "measure/measurecontroller.h"

#include "search/searchcontroller.h"
#include "view/mapcontext.h"

namespace oboro {

namespace {

// The tools that take the map's clicks and exclude each other.
constexpr MouseToolId kMapTools[] = {MouseToolId::Range, MouseToolId::Centre, MouseToolId::Paint, MouseToolId::Path,
                                     MouseToolId::RegionArea};

} // namespace

MeasureController::MeasureController(MapContext& map, const SearchController& search, MeasureHooks hooks,
                                     QObject* parent)
    : QObject(parent), map_(map), search_(search), hooks_(std::move(hooks))
{
    // Every redraw of the cached picture resets the in-progress measurements first.
    connect(&map_, &MapContext::aboutToDraw, this, &MeasureController::drawingStarts);
}

bool MeasureController::measuring() const
{
    return map_.toolArmed(MouseToolId::Path) || map_.toolArmed(MouseToolId::RegionArea);
}

void MeasureController::useTool(MouseToolId t)
{
    // Arms t and disarms the other four. Navigate is not in kMapTools, so useTool(Navigate)
    // disarms all five.
    for (MouseToolId m : kMapTools)
        map_.armTool(m, m == t);
}

void MeasureController::showPanel(const PanelUpdate& u)
{
    // panel_ accumulates every field ever set; listeners receive only the new update and keep
    // their other fields.
    panel_.merge(u);
    emit panelUpdated(u);
}

void MeasureController::clearMarks()
{
    distanceLine_.reset();
    pathBand_ = {};
}

void MeasureController::drawingStarts()
{
    // A new picture: an unfinished path and a distance drag are abandoned (a sampled
    // path ends with its mode; a clicked one starts again from its first point).
    const bool wasSampling = path_.sampling();
    path_.reset();
    if (wasSampling && map_.toolArmed(MouseToolId::Path))
        useTool(MouseToolId::Navigate);
    // The band is taken from the reset path rather than cleared, so it matches whatever the path
    // still holds.
    pathBand_ = path_.band();
    twoPoint_.cancel();
    distanceLine_.reset();
    searchedArea_.reset();
    // Makes the next area click fetch a fresh regions picture for the new drawing.
    regionsCurrent_ = false;
}

// ----------------------------------------------------------------------------- two points

void MeasureController::startTwoPoint(QPoint pixel)
{
    if (!map_.mapShown())
        return;
    // The drag starts only when no map-click tool is armed; otherwise the press belongs to that
    // tool.
    for (MouseToolId m : kMapTools)
        if (map_.toolArmed(m))
            return;
    showPanel(twoPoint_.press(map_.view(), pixel, path_.resultHeld()));
}

void MeasureController::dragTwoPoint(QPoint pixel)
{
    if (!twoPoint_.dragging())
        return;
    // The first movement replaces a finished path's length.
    path_.releaseResult();
    const PanelUpdate u = twoPoint_.move(map_.view(), pixel, readoutInMapUnits_);
    distanceLine_ = twoPoint_.band();
    showPanel(u);
}

void MeasureController::endTwoPoint(QPoint pixel)
{
    if (!twoPoint_.dragging())
        return;
    twoPoint_.release(map_.view(), pixel);
    // The rubber band goes on release; the last figures stay on the panel.
    distanceLine_.reset();
}

void MeasureController::cancelTwoPoint()
{
    twoPoint_.cancel();
    distanceLine_.reset();
}

void MeasureController::toggleReadoutMode()
{
    readoutInMapUnits_ = !readoutInMapUnits_;
    // The readout's reset panel is shown, and changed tells the windows to update the mode's
    // button.
    showPanel(readoutModeTexts(readoutInMapUnits_).panel);
    emit changed();
}

// ----------------------------------------------------------------------------- path

void MeasureController::startPath()
{
    // Ignored without a map, while painting, or when path mode is already on.
    if (!map_.mapShown() || map_.painting() || map_.toolArmed(MouseToolId::Path))
        return;
    // Area mode is turned off through its own handler, so its panel and tool are reset too.
    if (map_.toolArmed(MouseToolId::RegionArea))
        regionAreaButton(); // one measuring mode at a time
    twoPoint_.cancel();
    clearMarks();
    emit measuringStarted();
    useTool(MouseToolId::Path);
    showPanel(path_.begin().panel);
    emit changed();
}

PathEvent MeasureController::pathClick(QPoint pointer)
{
    // Clicks outside path mode give a default, unhandled event.
    if (!map_.toolArmed(MouseToolId::Path))
        return {};
    const PathEvent e = path_.click(map_.view(), pointer, pathAutomatic_, map_.messages());
    if (e.handled)
        showPanel(e.panel);
    // The band is updated even for unhandled clicks, so the drawn path always follows path_.
    pathBand_ = path_.band();
    return e;
}

void MeasureController::pathMove(QPoint pointer)
{
    if (!map_.toolArmed(MouseToolId::Path))
        return;
    if (path_.move(pointer, pathAutomatic_ || path_.sampling()))
        pathBand_ = path_.band();
}

PathEvent MeasureController::pathTick()
{
    // Each timer tick advances the sampled path; when the tick ends the path, finishPath leaves
    // path mode.
    PathEvent e = path_.tick(map_.view(), map_.messages());
    if (e.handled)
        showPanel(e.panel);
    pathBand_ = path_.band();
    if (e.finished)
        finishPath(e);
    return e;
}

PathEvent MeasureController::pathDoubleClick()
{
    if (!map_.toolArmed(MouseToolId::Path))
        return {};
    const PathEvent e = path_.doubleClick(map_.view());
    if (e.handled)
        showPanel(e.panel);
    if (e.finished)
        finishPath(e);
    return e;
}

void MeasureController::finishPath(const PathEvent& e)
{
    // Leaves path mode. If the event asks, 概算 is turned off too.
    useTool(MouseToolId::Navigate);
    if (e.uncheckAutomatic)
        pathAutomatic_ = false;
    pathBand_ = {};
    // The path leaves the picture; its figures stay on the panel.
    map_.redraw();
    emit changed();
}

void MeasureController::setPathAutomatic(bool on)
{
    pathAutomatic_ = on;
    emit changed();
}

// ----------------------------------------------------------------------------- areas

void MeasureController::regionAreaButton()
{
    if (!map_.mapShown() || map_.painting())
        return;
    // A new map or a search ended area mode without the button: the tool follows.
    if (regionArea_.active() && !map_.toolArmed(MouseToolId::RegionArea))
        regionArea_.toggle();
    // With 県 on and area mode off, the land of the view is measured at once instead of entering
    // area mode, unless landAreaRefused declines.
    if (landArea_ && !regionArea_.active()) {
        if (landAreaRefused(map_.store().selectedAreas, map_.messages()))
            return;
        if (hooks_.showWait)
            hooks_.showWait(kLandAreaWaitText);
        // Zero figures in red are shown while the long measurement runs; the result then replaces
        // them.
        PanelUpdate start;
        start.figureColor = kFigureRed;
        start.area = areaText(0.0);
        start.length = lengthText(0.0);
        showPanel(start);
        const LandAreaResult r = hooks_.measureLand();
        if (hooks_.hideWait)
            hooks_.hideWait();
        showPanel(r.panel);
        emit changed();
        return;
    }
    // Leaving path mode for area mode drops the unfinished path and its band.
    if (map_.toolArmed(MouseToolId::Path)) {
        path_.reset();
        pathBand_ = {};
    }
    twoPoint_.cancel();
    distanceLine_.reset();
    const RegionAreaTool::Toggle t = regionArea_.toggle();
    regionsCurrent_ = false;
    useTool(t.on ? MouseToolId::RegionArea : MouseToolId::Navigate);
    showPanel(t.panel);
    if (t.redraw)
        map_.redraw();
    emit changed();
}

void MeasureController::setLandArea(bool on)
{
    landArea_ = on;
    emit changed();
}

void MeasureController::regionAreaClick(QPoint pixel)
{
    if (!map_.toolArmed(MouseToolId::RegionArea))
        return;
    if (hooks_.showWait)
        hooks_.showWait(kRegionAreaWaitText);
    Canvas& shown = map_.pictureToDrawOver();
    // The regions picture is fetched at most once per drawing, then reused by later clicks until
    // drawingStarts clears regionsCurrent_.
    if (!regionsCurrent_ && hooks_.regionsPicture) {
        regions_.image() = hooks_.regionsPicture();
        regionsCurrent_ = true;
    }
    // The separate regions picture is walked only when it matches the shown picture's size. For
    // example, 800×600 against a shown 1024×768 falls back to walking the shown picture alone.
    const bool apart = regionsCurrent_ && !regions_.image().isNull() && regions_.image().size() == shown.image().size();
    const PanelUpdate u = apart ? regionArea_.click(shown, regions_, map_.view(), pixel)
                                : regionArea_.click(shown, map_.view(), pixel);
    if (hooks_.hideWait)
        hooks_.hideWait();
    showPanel(u);
    // Tells the map the picture was drawn over, since the click marks the walked pixels.
    map_.pictureDrawnOver(); // the walked pixels carry the marker colour
}

// ----------------------------------------------------------------------------- searched name

Layer MeasureController::searchedAreaLayer()
{
    const auto searched = [this]() -> std::optional<SearchedName> {
        const LastSearch& last = search_.last();
        // No figures without a valid last search and a non-empty searched name.
        if (!last.valid || search_.searchedName().empty())
            return std::nullopt;
        return SearchedName{last.name, QPoint(last.x, last.y)};
    };
    Layer measure = oboro::searchedAreaLayer(searched, [this](const SearchedAreaResult& r) { searchedArea_ = r; });
    // The wrapper runs the measuring paint, then drops its result when the drawing goes to a
    // canvas other than the open map's picture.
    return [this, measure](const RenderContext& ctx) {
        measure(ctx);
        // The figures belong to the open map, not to a saved picture.
        if (&ctx.canvas != &map_.picture())
            searchedArea_.reset();
    };
}

void MeasureController::afterDrawing()
{
    if (!searchedArea_)
        return;
    // Copied and cleared before acting, so the drawing that Magnify starts measures afresh.
    const SearchedAreaResult r = *searchedArea_;
    searchedArea_.reset();
    const SearchedAreaNext n = searchedAreaNext(r, map_.view().imageSide, map_.view().magCount);
    switch (n.step) {
    case SearchedAreaNext::Step::Magnify:
        // A region too large for a figure at this scale: one step closer, measured again.
        hooks_.magnify(n.magCount);
        break;
    case SearchedAreaNext::Step::Show:
    // Both outcomes show the start panel with the step's figures merged over it.
    case SearchedAreaNext::Step::GiveUp: {
        PanelUpdate u = searchedAreaStartPanel();
        u.merge(n.panel);
        showPanel(u);
        break;
    }
    }
}

// ----------------------------------------------------------------------------- web map

void MeasureController::armWebMap(bool on)
{
    map_.armTool(MouseToolId::WebMap, on);
    emit changed();
}

std::string MeasureController::webMapClick(QPoint pixel)
{
    const std::string address = webMapAddressAt(webMapBase_, map_.view(), pixel);
    // One click, one page: the link goes off.
    map_.disarmTool(MouseToolId::WebMap);
    emit changed();
    return address;
}

} // namespace oboro
