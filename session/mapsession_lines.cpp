// Map lines of the open map: the line edited point by point and the finished line files
// shown read-only, drawn as a layer of the map (and, as paint borders, before the paint
// so that fills stop at them).
#include "session/mapsession.h"

#include "lines/linelayer.h"

namespace oboro {

// The displayed files are drawn by one closure that serves two hooks: the paint-border pass and
// the map-line pass. Each file is drawn in the look of its own style.
void MapSession::installLineLayers()
{
    const auto drawDisplayed = [this](const RenderContext& ctx) {
        // A hidden list draws nothing in either role, so paint borders also go when the list is
        // hidden.
        if (!displayedLines.shown)
            return;
        for (const DisplayedLineFile& f : displayedLines.files)
            drawLineData(ctx.canvas, ctx.view, f.data, lookOf(f.data.style));
    };
    hooks.paintBorderLines = drawDisplayed;
    hooks.mapLines = drawDisplayed;
    hooks.lineEditorEditedLine = [this](const RenderContext& ctx) {
        const LineEditor& e = lineEditor;
        // When the editor is hidden or its line has no points, no layer is drawn for the edited
        // line, not even markers.
        if (!e.shown || e.line.points.empty())
            return;
        // The marked vertices are for the screen; a saved picture shows the line as drawn.
        if (e.editView && &ctx.canvas == &canvas)
            drawEditMarkers(ctx.canvas, ctx.view, e.line.points, e.selected);
        else
            drawLineData(ctx.canvas, ctx.view, e.line, lookOf(e.line.style));
    };
}

// Every editing method below ends here. The tool flags are derived again from the editor and list
// state, then the picture is redrawn, so the flags and the picture always follow the latest
// change.
void MapSession::mapLinesChanged()
{
    tools.paintBorderLines = displayedLines.paintBorder;
    // The list counts as listed only when it is shown and holds at least one file.
    tools.lineFilesListed = displayedLines.shown && !displayedLines.empty();
    tools.lineEditorShowsEdited = lineEditor.shown && !lineEditor.line.points.empty();
    redraw();
    emit changed();
}

void MapSession::newMapLine()
{
    lineEditor.startNew();
    mapLinesChanged();
}

bool MapSession::mapLineClick(QPoint pixel)
{
    // The click is turned into data units before the editor sees it. When the map is hidden,
    // clickAt is never called, and a rejected click returns false without a redraw.
    if (!mapShown || !lineEditor.clickAt(PixelToDataUnits(view, pixel.x(), pixel.y())))
        return false;
    mapLinesChanged();
    return true;
}

void MapSession::finishMapLine()
{
    lineEditor.finishAppending();
    mapLinesChanged();
}

void MapSession::mapLineBreak()
{
    lineEditor.addBreak();
    mapLinesChanged();
}

void MapSession::insertMapLinePoint()
{
    lineEditor.insert();
    mapLinesChanged();
}

void MapSession::deleteMapLinePoint()
{
    lineEditor.deleteSelected();
    mapLinesChanged();
}

void MapSession::moveMapLinePoint()
{
    lineEditor.startMove();
    mapLinesChanged();
}

void MapSession::selectMapLinePoint(int row)
{
    lineEditor.select(row);
    mapLinesChanged();
}

void MapSession::shiftMapLine(int dx, int dy)
{
    lineEditor.shift(dx, dy);
    mapLinesChanged();
}

void MapSession::setMapLineEditView(bool on)
{
    lineEditor.setEditView(on);
    mapLinesChanged();
}

void MapSession::setMapLineShown(bool on)
{
    lineEditor.shown = on;
    mapLinesChanged();
}

void MapSession::setMapLineStyle(const LineStyle& s)
{
    lineEditor.setStyle(s);
    mapLinesChanged();
}

bool MapSession::openMapLine(const std::string& path)
{
    std::optional<LineData> data = readLineFile(path, messages_);
    // A read failure leaves both the editor and the displayed list as they were.
    if (!data)
        return false;
    displayedLines.remove(path); // one file is either edited or shown, not both
    lineEditor.opened(path, std::move(*data));
    mapLinesChanged();
    return true;
}

bool MapSession::saveMapLine(const std::string& path)
{
    // The editor takes the new name only after the write succeeds. The picture is unchanged, so
    // changed is emitted without a redraw.
    if (!writeLineFile(path, lineEditor.line, messages_))
        return false;
    lineEditor.savedAs(path);
    emit changed();
    return true;
}

void MapSession::closeMapLine()
{
    lineEditor.close();
    mapLinesChanged();
}

bool MapSession::loadDisplayedLines(const std::vector<std::string>& paths, bool append)
{
    // The edited file's name is passed to the load. A successful load turns the list on even if it
    // was hidden.
    if (!displayedLines.load(paths, append, lineEditor.fileName, messages_))
        return false;
    displayedLines.shown = true;
    mapLinesChanged();
    return true;
}

void MapSession::clearDisplayedLines()
{
    displayedLines.clear();
    mapLinesChanged();
}

void MapSession::removeDisplayedLine(const std::string& path)
{
    displayedLines.remove(path);
    mapLinesChanged();
}

void MapSession::setDisplayedLinesShown(bool on)
{
    displayedLines.shown = on;
    mapLinesChanged();
}

void MapSession::setPaintBorderLines(bool on)
{
    displayedLines.paintBorder = on;
    mapLinesChanged();
}

} // namespace oboro
