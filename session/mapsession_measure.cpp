// The measuring tools of the open map: the two-point drag, the path (距離), the region
// areas (面積, 県), the searched name's total area, the web map link and the distance
// circles. The figures go out through panelUpdated; rubber bands and paths are overlays
// painted over the cached picture by the view.
#include "session/mapsession.h"

namespace oboro {

void MapSession::showPanel(const PanelUpdate& u)
{
    panel.merge(u);
    emit panelUpdated(u);
}

void MapSession::installMeasuringLayers()
{
    hooks_.distanceCircles = circles.layer();
    hooks_.searchPaintWithArea = searchedAreaLayer(
        [this]() -> std::optional<SearchedName> {
            const LastSearch& last = search.last();
            if (!last.valid || searchText.empty())
                return std::nullopt;
            return SearchedName{last.name, QPoint(last.x, last.y)};
        },
        [this](const SearchedAreaResult& r) { searchedArea = r; });
}

// ----------------------------------------------------------------------------- two points

void MapSession::startTwoPoint(QPoint pixel)
{
    if (!mapShown_ || anyMapTool())
        return;
    showPanel(twoPoint.press(view_, pixel, path.resultHeld()));
}

void MapSession::dragTwoPoint(QPoint pixel)
{
    if (!twoPoint.dragging())
        return;
    // The first movement replaces a finished path's length.
    path.releaseResult();
    const PanelUpdate u = twoPoint.move(view_, pixel, readoutInMapUnits);
    overlay.measureLine = twoPoint.band();
    showPanel(u);
}

void MapSession::endTwoPoint(QPoint pixel)
{
    if (!twoPoint.dragging())
        return;
    twoPoint.release(view_, pixel);
    overlay.measureLine.reset();
}

void MapSession::toggleReadoutMode()
{
    readoutInMapUnits = !readoutInMapUnits;
    showPanel(readoutModeTexts(readoutInMapUnits).panel);
    emit changed();
}

// ----------------------------------------------------------------------------- path

void MapSession::startPath()
{
    if (!mapShown_ || painting_ || toolArmed(MouseToolId::Path))
        return;
    if (toolArmed(MouseToolId::RegionArea))
        regionAreaButton(); // one measuring mode at a time
    twoPoint.cancel();
    clearMarks();
    useMapTool(MouseToolId::Path);
    showPanel(path.begin().panel);
    emit changed();
}

PathEvent MapSession::pathClick(QPoint pointer)
{
    if (!toolArmed(MouseToolId::Path))
        return {};
    const PathEvent e = path.click(view_, pointer, pathAutomatic, messages_);
    if (e.handled)
        showPanel(e.panel);
    overlay.path = path.band();
    return e;
}

void MapSession::pathMove(QPoint pointer)
{
    if (!toolArmed(MouseToolId::Path))
        return;
    if (path.move(pointer, pathAutomatic || path.sampling()))
        overlay.path = path.band();
}

PathEvent MapSession::pathTick()
{
    PathEvent e = path.tick(view_, messages_);
    if (e.handled)
        showPanel(e.panel);
    overlay.path = path.band();
    if (e.finished)
        finishPath(e);
    return e;
}

PathEvent MapSession::pathDoubleClick()
{
    if (!toolArmed(MouseToolId::Path))
        return {};
    const PathEvent e = path.doubleClick(view_);
    if (e.handled)
        showPanel(e.panel);
    if (e.finished)
        finishPath(e);
    return e;
}

void MapSession::finishPath(const PathEvent& e)
{
    useMapTool(MouseToolId::Navigate);
    if (e.uncheckAutomatic)
        pathAutomatic = false;
    overlay.path = {};
    // The path leaves the picture; its figures stay on the panel.
    redraw();
    emit changed();
}

void MapSession::setPathAutomatic(bool on)
{
    pathAutomatic = on;
    emit changed();
}

// ----------------------------------------------------------------------------- areas

void MapSession::regionAreaButton()
{
    if (!mapShown_ || painting_)
        return;
    // A new map or a search ended area mode without the button: the tool follows.
    if (regionArea.active() && !toolArmed(MouseToolId::RegionArea))
        regionArea.toggle();
    if (landArea && !regionArea.active()) {
        if (landAreaRefused(store_.selectedAreas, messages_))
            return;
        if (hooks_.showPleaseWait)
            hooks_.showPleaseWait(kLandAreaWaitText);
        PanelUpdate start;
        start.figureColor = kFigureRed;
        start.area = areaText(0.0);
        start.length = lengthText(0.0);
        showPanel(start);
        const LandAreaResult r = measureDisplayedLand(switches_, [this] { redraw(); }, canvas_, view_);
        if (hooks_.hidePleaseWait)
            hooks_.hidePleaseWait();
        showPanel(r.panel);
        emit changed();
        return;
    }
    if (toolArmed(MouseToolId::Path)) {
        path.reset();
        overlay.path = {};
    }
    twoPoint.cancel();
    overlay.measureLine.reset();
    const RegionAreaTool::Toggle t = regionArea.toggle();
    useMapTool(t.on ? MouseToolId::RegionArea : MouseToolId::Navigate);
    showPanel(t.panel);
    if (t.redraw)
        redraw();
    emit changed();
}

void MapSession::regionAreaClick(QPoint pixel)
{
    if (!toolArmed(MouseToolId::RegionArea))
        return;
    if (hooks_.showPleaseWait)
        hooks_.showPleaseWait(kRegionAreaWaitText);
    const PanelUpdate u = regionArea.click(canvas_, view_, pixel);
    if (hooks_.hidePleaseWait)
        hooks_.hidePleaseWait();
    showPanel(u);
    pictureDrawnOver(); // the walked pixels carry the marker colour
}

void MapSession::afterSearchedArea()
{
    const SearchedAreaResult r = *searchedArea;
    searchedArea.reset();
    const SearchedAreaNext n = searchedAreaNext(r, view_.imageSide, view_.magCount);
    switch (n.step) {
    case SearchedAreaNext::Step::Magnify:
        // A region too large for a figure at this scale: one step closer, measured again.
        view_.magCount = n.magCount;
        redraw();
        emit changed();
        break;
    case SearchedAreaNext::Step::Show:
    case SearchedAreaNext::Step::GiveUp: {
        PanelUpdate u = searchedAreaStartPanel();
        u.merge(n.panel);
        showPanel(u);
        break;
    }
    }
}

// ----------------------------------------------------------------------------- web map

void MapSession::armWebMap(bool on)
{
    armTool(MouseToolId::WebMap, on);
    emit changed();
}

std::string MapSession::webMapClick(QPoint pixel)
{
    const std::string address = webMapAddressAt(webMapBase, view_, pixel);
    // One click, one page: the link goes off.
    disarmTool(MouseToolId::WebMap);
    emit changed();
    return address;
}

// ----------------------------------------------------------------------------- circles

void MapSession::applyCircleOutcome(const CircleOutcome& o)
{
    if (o.redraw) {
        redraw();
    } else if (o.drawOver && mapShown_) {
        circles.draw(canvas_, view_); // every set over the picture, and the status line
        pictureDrawnOver();
    }
    emit changed();
}

void MapSession::circleCentreAt(QPoint pixel)
{
    if (!circles.pickingCentre())
        return;
    applyCircleOutcome(circles.pickAt(view_, pixel, messages_));
}

void MapSession::circlePointerAt(QPoint pixel) { circles.pointerAt(view_, pixel); }

} // namespace oboro
