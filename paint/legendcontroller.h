#pragma once
// The legend of the open map: its settings (drawn while 地図凡例 is on), the box the last
// drawing drew it in, the legend files, the samples taken from the paint slots and moving
// the box with the mouse. The state is the controller's own; the legend window reads it
// through const views and changes it through the operations, each of which draws what
// changed and announces `changed`.
#include "paint/legend.h"
#include "view/render.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

namespace oboro {

class MapContext;
class PaintController;

class LegendController : public QObject {
    Q_OBJECT
public:
    // paint: the slots the samples come from; the classes of a data paint become rows.
    LegendController(MapContext& map, const PaintController& paint, QObject* parent = nullptr);

    const LegendSettings& settings() const { return legend_; }
    // Pixels of the cached picture, from the last drawing of the legend.
    const QRect& box() const { return box_; }
    // The legend file last read or written (shown by the window).
    const std::string& file() const { return file_; }
    // 地図: with it off, drawings leave out the map and draw only the overlays.
    bool mapShown() const { return mapShown_; }

    // 表示: the settings (as the window holds them) take effect; 地図凡例 goes on and the
    // map is drawn again.
    void set(const LegendSettings& s);
    // A legend of rows: up to eight rows (samples and descriptions) fill the legend, whose
    // row count becomes theirs; a title replaces the title and shows it (an empty one
    // hides the title line), none keeps both. 地図凡例 goes on and the map is drawn again.
    void setRows(std::optional<std::string> title, std::vector<LegendRow> rows);
    // 凡例編集: the standard geometry (8 rows, 40 × 15 samples, gap 3, at 50, 50, size 10);
    // with copySamples every row takes the sample of its paint slot.
    void startEditing(bool copySamples);
    // A click on sample row while painting with a slot selected: the row takes the slot's
    // colour and pattern. False when nothing changed.
    bool takeSample(int row);
    void setMapShown(bool on);
    // 県 指 定: the legend file is forgotten.
    void forgetFile();
    // 読　込 of a legend file over the settings as the window holds them (texts being
    // typed count as the legend's before the file replaces them); a failure is told and
    // reads nothing.
    bool read(const std::string& path, const LegendSettings& typed);
    // 保　存: the settings become the legend's and are written; a failure is told.
    bool write(const std::string& path, const LegendSettings& s);

    // ---- the box moved with the mouse
    // A press here grabs the legend (strictly inside what the last drawing drew).
    bool grabbable(QPoint pixel) const;
    // The outline of the box with its corner at the pointer (the box being dragged).
    QRect outlineAt(QPoint at) const { return QRect(at, box_.size()); }
    // The drop moves the legend there.
    void drop(QPoint at);

    // ---- what the drawing reads
    // The layer for RenderHooks::legend; the box of the cached picture is what the mouse
    // grabs.
    DrawnLayer layer();
    void sceneOfDrawing(ToolSwitches& t) const;

signals:
    void changed();
    // A legend was made while painting: it is to stay on when painting ends.
    void madeWhilePainting();

private:
    MapContext& map_;
    const PaintController& paint_;
    LegendSettings legend_;
    QRect box_;
    std::string file_;
    bool mapShown_ = true;
};

} // namespace oboro
