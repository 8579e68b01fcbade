/*
 * Moves the island names of one selected area. open loads that area's island label file. Then a
 * pick click within 5 pixels of an island's anchor selects it, and a place click rewrites that
 * island's line in the file with the new position. The step runs Idle, Picking, Picked, Placing
 * and back to Idle. Each step change goes through updateTool, which arms the map's island tool
 * only in Picking and Placing and emits changed. moves_ gets one row per pick click; count_ counts
 * the completed ones, and a row past count_ is an unfinished pick.
 */
#include "labels/islandeditcontroller.h"

#include "common/paths.h"
#include "common/textfile.h"
#include "labels/labelfile.h"
#include "mapdata/areafiles.h"
#include "mapdata/maprewrite.h"
#include "view/mapcontext.h"
#include "view/projection.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace oboro {

IslandEditController::IslandEditController(MapContext& map, QObject* parent) : QObject(parent), map_(map)
{
    // A new map ends any pick in progress and disarms the tool; the loaded islands and the move
    // list are kept.
    connect(&map_, &MapContext::mapChanged, this, [this] {
        step_ = IslandStep::Idle;
        picked_ = -1;
        updateTool();
    });
}

void IslandEditController::updateTool()
{
    map_.armTool(MouseToolId::IslandEdit, step_ == IslandStep::Picking || step_ == IslandStep::Placing);
    emit changed();
}

bool IslandEditController::open()
{
    const std::vector<int>& areas = map_.store().selectedAreas;
    // Two or more selected areas refuse to open. With none selected, path_ stays empty and the
    // missing-file message follows.
    if (areas.size() >= 2) {
        map_.messages().show("複数の都府県にまたがっていますので，表示位置の変更はできますが，\n変更位置を保存することはできません",
                             "市区町村名表示位置編集", MessageIcon::Exclamation);
        return false;
    }
    islands_.clear();
    moves_.clear();
    count_ = 0;
    picked_ = -1;
    step_ = IslandStep::Idle;
    path_ = areas.empty() ? std::string() : islandFilePath(areas.front());
    // A missing or unreadable file is reported, but the editor still opens with an empty island
    // list and returns true.
    if (path_.empty() || !QFileInfo::exists(QString::fromStdString(path_))) {
        map_.messages().show("島名ファイルがありません　　　　", "ファイル指定エラー", MessageIcon::Exclamation);
    } else {
        LabelFileRead read = readLabelFile(path_, {});
        if (read.ok)
            islands_ = std::move(read.rows);
        else
            map_.messages().show(read.message);
    }
    open_ = true;
    updateTool();
    return true;
}

void IslandEditController::pickIsland()
{
    if (step_ != IslandStep::Idle)
        return;
    step_ = IslandStep::Picking;
    updateTool();
}

void IslandEditController::placeIsland()
{
    if (step_ != IslandStep::Picked)
        return;
    step_ = IslandStep::Placing;
    updateTool();
}

void IslandEditController::cancel()
{
    // Drops an unplaced pick by cutting moves_ back to the count_ completed rows.
    moves_.resize(static_cast<size_t>(count_));
    step_ = IslandStep::Idle;
    picked_ = -1;
    updateTool();
}

void IslandEditController::close()
{
    open_ = false;
    cancel();
}

void IslandEditController::clickAt(QPoint pixel)
{
    const QPoint m = PixelToDataUnits(map_.view(), pixel.x(), pixel.y());
    if (step_ == IslandStep::Picking) {
        // First drops an earlier unplaced pick row, then appends one row for this click. The row
        // is named 該当なし unless an island anchor lies within 5 pixels in both x and y. The first
        // such island in list order wins. With no match the step stays Picking.
        moves_.resize(static_cast<size_t>(count_));
        IslandMove row{m.x(), m.y(), "該当なし", std::nullopt};
        for (size_t i = 0; i < islands_.size(); ++i) {
            const QPoint p = MapToPixel(map_.view(), islands_[i].x, islands_[i].y);
            if (std::abs(p.x() - pixel.x()) <= 5 && std::abs(p.y() - pixel.y()) <= 5) {
                row.name = islands_[i].text;
                picked_ = static_cast<int>(i);
                step_ = IslandStep::Picked;
                break;
            }
        }
        moves_.push_back(row);
        updateTool();
        return;
    }
    if (step_ != IslandStep::Placing || picked_ < 0)
        return;
    LabelRow moved = islands_[static_cast<size_t>(picked_)];
    const LabelRow was = moved;
    moved.x = m.x();
    moved.y = m.y();
    // If utf8ToSjis gives nothing, found stays false and the file is not rewritten.
    const std::optional<std::string> line = utf8ToSjis(labelFileLine(moved));
    const RewriteOutcome r = rewriteDataFile(path_, [&](std::string_view bytes, std::string& why) {
        std::string next(bytes);
        // Replaces only the first line whose parsed x, y and text equal the island's old values.
        // Lines that fail to convert or parse are passed over.
        const bool found = line && replaceFirstLine(next, [&](std::string_view raw) -> std::optional<std::string> {
            const std::optional<std::string> text = sjisToUtf8(raw);
            LabelRow row;
            std::string ignored;
            if (!text || !parseLabelLine(*text, row, ignored) || row.x != was.x || row.y != was.y || row.text != was.text)
                return std::nullopt;
            return *line;
        });
        if (!found) {
            why = was.text + " の行が島名ファイルに見つかりません。";
            return std::optional<std::string>();
        }
        return std::optional<std::string>(std::move(next));
    });
    // On failure nothing in memory changes and the step stays Placing.
    if (!r.ok) {
        map_.messages().show(r.message, "島名表示位置編集", MessageIcon::Exclamation);
        return; // still waiting for a place: another click or キャンセル
    }
    islands_[static_cast<size_t>(picked_)] = moved;
    // Fills the row the pick appended at index count_. The pick trimmed moves_ to count_ and then
    // pushed one row, so that index exists.
    moves_[static_cast<size_t>(count_)].to = m;
    ++count_;
    picked_ = -1;
    step_ = IslandStep::Idle;
    updateTool();
    map_.redraw();
}

} // namespace oboro
