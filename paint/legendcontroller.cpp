/*
 * Holds the open map's legend and turns every edit into one call of set. set clamps the settings,
 * turns 地図凡例 on and announces the change inside map_.batch, then emits changed. The layer it gives
 * the drawing records the legend's box only when the canvas is the cached picture, so grabbable
 * and outlineAt work in that picture's pixels, and drop converts pixels back to 600-pixel units.
 * Classes that the paint controller paints arrive through classesPainted and become rows through
 * setRows.
 */
#include "paint/legendcontroller.h"

#include "paint/legendlayer.h"
#include "paint/paintcontroller.h"
#include "view/mapcontext.h"

#include <algorithm>

namespace oboro {

namespace {
// Points on the edges do not count. For a box at (10,10) of width 5, x must be 11..14.
bool strictlyInside(const QRect& r, QPoint p)
{
    return p.x() > r.left() && p.x() < r.left() + r.width() && p.y() > r.top() && p.y() < r.top() + r.height();
}
} // namespace

LegendController::LegendController(MapContext& map, const PaintController& paint, QObject* parent)
    : QObject(parent), map_(map), paint_(paint)
{
    // The classes of a statistics file, one row each, titled with the file's name.
    connect(&paint_, &PaintController::classesPainted, this,
            [this](const std::string& title, const std::vector<LegendRow>& rows) { setRows(title, rows); });
}

DrawnLayer LegendController::layer()
{
    // Saved and printed pictures draw the legend too, at their own size, without moving it.
    return legendLayer(legend_, [this](const RenderContext& ctx, const QRect& box) {
        // Compares canvas addresses, so only the cached picture's box is kept, because that box is
        // the one the mouse grabs.
        if (&ctx.canvas == &map_.picture())
            box_ = box;
    });
}

void LegendController::sceneOfDrawing(ToolSwitches& t) const
{
    t.legendMap = mapShown_;
    t.legendShown = map_.switches().legend; // the legend follows 地図凡例
}

void LegendController::set(const LegendSettings& s)
{
    // The settings, the switch and the painting notice go out within one batch, and changed
    // follows only after the batch ends.
    map_.batch([&] {
        legend_ = s;
        legend_.clampToRanges();
        map_.setSwitch(Switch::Legend, true);
        // A legend made during a painting session is announced through madeWhilePainting.
        if (map_.painting())
            emit madeWhilePainting();
    });
    emit changed();
}

void LegendController::setRows(std::optional<std::string> title, std::vector<LegendRow> rows)
{
    // An empty list leaves the legend untouched and emits nothing.
    if (rows.empty())
        return;
    LegendSettings s = legend_;
    if (title) {
        s.titleShown = !title->empty();
        if (s.titleShown)
            s.title = std::move(*title);
    }
    // More than eight rows are cut to eight. Rows beyond n keep their earlier samples and texts.
    const int n = std::min(static_cast<int>(rows.size()), kLegendRows);
    for (int r = 0; r < n; ++r)
        s.rows[r] = std::move(rows[r]);
    s.rowCount = n;
    set(s);
}

void LegendController::startEditing(bool copySamples)
{
    LegendSettings s = legend_;
    // Only the geometry is reset. Colours, texts, title and switches come from the current legend.
    s.rowCount = kLegendRows;
    s.sampleWidth = 40;
    s.sampleHeight = 15;
    s.gap = 3;
    s.x = 50;
    s.y = 50;
    s.fontSize = 10;
    // Assigned before setRows, which starts from legend_, so that it sees the reset geometry.
    legend_ = s;
    if (!copySamples) {
        set(s);
        return;
    }
    std::vector<LegendRow> rows;
    for (int r = 0; r < kLegendRows; ++r)
        rows.push_back(LegendRow{paint_.palette().colors[r], paint_.palette().patterns[r], s.rows[r].text});
    // nullopt keeps the title and its switch, and eight rows make rowCount 8.
    setRows(std::nullopt, std::move(rows));
}

bool LegendController::takeSample(int row)
{
    const int slot = paint_.selectedSlot();
    // Refused when not painting, with no slot selected, or for a row past rowCount.
    if (!paint_.painting() || slot < 0 || slot >= kPaintSlots || row < 0 || row >= legend_.rowCount)
        return false;
    LegendSettings s = legend_;
    s.rows[row].color = paint_.palette().colors[slot];
    s.rows[row].pattern = paint_.palette().patterns[slot];
    set(s);
    return true;
}

void LegendController::forgetFile()
{
    file_.clear();
    emit changed();
}

void LegendController::setMapShown(bool on)
{
    if (mapShown_ == on)
        return;
    mapShown_ = on;
    map_.redraw();
    emit changed();
}

bool LegendController::read(const std::string& path, const LegendSettings& typed)
{
    // typed becomes the legend first, so rows that the file lacks, and the switches, come from it.
    // The copy is skipped when typed is legend_ itself.
    if (&typed != &legend_)
        legend_ = typed;
    const std::optional<LegendSettings> s = readLegendFile(path, legend_, map_.messages());
    if (!s)
        return false;
    // On failure legend_ still holds typed and file_ is unchanged.
    file_ = path;
    set(*s);
    return true;
}

bool LegendController::write(const std::string& path, const LegendSettings& s)
{
    // The clamped settings are kept even if the write then fails. file_ changes only on success.
    legend_ = s;
    legend_.clampToRanges();
    if (!writeLegendFile(path, legend_, map_.messages()))
        return false;
    file_ = path;
    emit changed();
    return true;
}

bool LegendController::grabbable(QPoint pixel) const
{
    // Only a legend the last drawing drew can be grabbed.
    return map_.switches().legend && map_.renderState().legendDrawn && strictlyInside(box_, pixel);
}

void LegendController::drop(QPoint at)
{
    // Picture pixels become 600-pixel units, clamped to the position range.
    const QPoint p = legendPositionForDrop(at.x(), at.y(), map_.view().imageSide);
    LegendSettings s = legend_;
    s.x = p.x();
    s.y = p.y();
    set(s);
}

} // namespace oboro
