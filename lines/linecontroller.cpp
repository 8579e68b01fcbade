/*
 * Holds the map line session, one edited line and a set of displayed files, and offers it as
 * operations and two map layers. Most operations change the editor or the displayed set and then
 * call linesChanged. linesChanged arms the map line mouse tool only while the editor awaits
 * clicks, redraws the map and emits changed. setLoop, setAppendOnInsert, save, offerClear and
 * discardDisplayed skip the redraw and only emit changed. Both layers capture this and read the
 * state each time they draw.
 */
#include "lines/linecontroller.h"

#include "lines/linelayer.h"
#include "common/messages.h"

#include <QFileInfo>
#include "view/mapcontext.h"

namespace oboro {

LineController::LineController(MapContext& map, QObject* parent) : QObject(parent), map_(map) {}

Layer LineController::displayedLayer() const
{
    // The layer reads displayed_ when it draws, so it follows later changes without being built
    // again. Nothing is drawn while the files are hidden.
    return [this](const RenderContext& ctx) {
        if (!displayed_.shown)
            return;
        for (const DisplayedLineFile& f : displayed_.files)
            drawLineData(ctx.canvas, ctx.view, f.data, lookOf(f.data.style));
    };
}

Layer LineController::editedLineLayer() const
{
    return [this](const RenderContext& ctx) {
        const LineEditor& e = editor_;
        // A hidden line, or one with no points, draws nothing on any canvas.
        if (!e.shown || e.line.points.empty())
            return;
        // The marked vertices are for the screen; a saved picture shows the line as drawn.
        if (e.editView && &ctx.canvas == &map_.picture())
            drawEditMarkers(ctx.canvas, ctx.view, e.line.points, e.selected);
        else
            drawLineData(ctx.canvas, ctx.view, e.line, lookOf(e.line.style));
    };
}

void LineController::linesChanged()
{
    map_.armTool(MouseToolId::MapLine, editor_.click != LineClick::None);
    map_.redraw();
    emit changed();
}

void LineController::newLine()
{
    editor_.startNew();
    linesChanged();
}

bool LineController::clickAt(QPoint pixel)
{
    // The pixel is converted to data units first. The click is rejected (false, no redraw) when
    // the map is not shown or the editor does not take it.
    if (!map_.mapShown() || !editor_.clickAt(PixelToDataUnits(map_.view(), pixel.x(), pixel.y())))
        return false;
    linesChanged();
    return true;
}

void LineController::finish()
{
    editor_.finishAppending();
    linesChanged();
}

void LineController::addBreak()
{
    editor_.addBreak();
    linesChanged();
}

void LineController::insertPoint()
{
    editor_.insert();
    linesChanged();
}

void LineController::deletePoint()
{
    editor_.deleteSelected();
    linesChanged();
}

void LineController::movePoint()
{
    editor_.startMove();
    linesChanged();
}

void LineController::selectPoint(int row)
{
    editor_.select(row);
    linesChanged();
}

void LineController::shift(int dx, int dy)
{
    editor_.shift(dx, dy);
    linesChanged();
}

void LineController::setEditView(bool on)
{
    editor_.setEditView(on);
    linesChanged();
}

void LineController::setShown(bool on)
{
    editor_.shown = on;
    linesChanged();
}

void LineController::setStyle(const LineStyle& s)
{
    editor_.setStyle(s);
    linesChanged();
}

void LineController::setLoop(bool on)
{
    editor_.closeLoop = on;
    emit changed();
}

void LineController::setAppendOnInsert(bool on)
{
    editor_.appendOnInsert = on;
    emit changed();
}

bool LineController::open(const std::string& path)
{
    std::optional<LineData> data = readLineFile(path, map_.messages());
    if (!data)
        return false;
    displayed_.remove(path); // one file is either edited or shown, not both
    editor_.opened(path, std::move(*data));
    linesChanged();
    return true;
}

bool LineController::save(const std::string& path)
{
    if (!writeLineFile(path, editor_.line, map_.messages()))
        return false;
    editor_.savedAs(path);
    emit changed();
    return true;
}

void LineController::close()
{
    editor_.close();
    linesChanged();
}

int LineController::restoreDisplayed(const std::vector<std::string>& paths, bool paintBorders)
{
    // Restoring replaces the whole set. A missing file is reported by its path and skipped, and
    // each existing one is loaded on its own, appending.
    displayed_.clear();
    for (const std::string& path : paths) {
        if (!QFileInfo::exists(QString::fromStdString(path))) {
            map_.messages().show(path, kLineFileMissingTitle, MessageIcon::Exclamation);
            continue;
        }
        displayed_.load({path}, true, editor_.fileName, map_.messages());
    }
    displayed_.paintBorder = paintBorders;
    // The files are shown after restoring even if none loaded. The return value is the number of
    // files now loaded.
    displayed_.shown = true;
    linesChanged();
    return static_cast<int>(displayed_.files.size());
}

bool LineController::loadDisplayed(const std::vector<std::string>& paths, bool append)
{
    // On failure the shown flag and the map are left as they were, and false is returned.
    if (!displayed_.load(paths, append, editor_.fileName, map_.messages()))
        return false;
    displayed_.shown = true;
    linesChanged();
    return true;
}

void LineController::clearDisplayed()
{
    displayed_.clear();
    // Resetting clearOffered_ lets offerClear emit once more.
    clearOffered_ = false;
    linesChanged();
}

void LineController::offerClear()
{
    // offerClear emits only once until the next clearDisplayed.
    if (clearOffered_)
        return;
    clearOffered_ = true;
    emit changed();
}

void LineController::discardDisplayed()
{
    displayed_.clear();
    emit changed();
}

void LineController::removeDisplayed(const std::string& path)
{
    displayed_.remove(path);
    linesChanged();
}

void LineController::setDisplayedShown(bool on)
{
    displayed_.shown = on;
    linesChanged();
}

void LineController::setPaintBorders(bool on)
{
    displayed_.paintBorder = on;
    linesChanged();
}

} // namespace oboro
