#pragma once
// The island name editor (島名表示位置編集): the island names of the selected area's island
// label file ("\\Mapdata\\Islands\\NN<area>島.lbl", the label file layout) are picked on
// the map (within 5 pixels of their anchor) and put at the place clicked next; every
// placement rewrites that file at once, in the island's own line only, through the safe
// rewrite of mapdata/maprewrite.h. The state is the controller's own; the window reads
// it and calls the operations, each of which announces `changed`.
#include "labels/labeltable.h"

#include <QObject>
#include <QPoint>
#include <optional>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

// One row of the move list: where the click was, the island found, its new place.
struct IslandMove {
    int32_t x = 0, y = 0;
    std::string name;           // "該当なし" while the click found nothing
    std::optional<QPoint> to;
};

enum class IslandStep { Idle, Picking, Picked, Placing };

class IslandEditController : public QObject {
    Q_OBJECT
public:
    explicit IslandEditController(MapContext& map, QObject* parent = nullptr);

    const std::string& path() const { return path_; }
    const std::vector<LabelRow>& islands() const { return islands_; }
    const std::vector<IslandMove>& moves() const { return moves_; }
    int moveCount() const { return count_; }
    IslandStep step() const { return step_; }
    // Between 島名位置編集 and 閉じる (the settings window's button and the main window's
    // panel wait meanwhile).
    bool isOpen() const { return open_; }

    // 島名位置編集: false (with the message) with several areas selected; a missing or
    // unreadable island file is told and leaves the list empty (true: the window opens).
    bool open();
    void pickIsland();   // 島名選択
    void placeIsland();  // 新座標指定
    void cancel();       // キャンセル
    void close();        // 閉じる
    // A map click while the editor waits for one (pixels).
    void clickAt(QPoint pixel);

signals:
    void changed();

private:
    void updateTool();

    MapContext& map_;
    std::string path_;
    std::vector<LabelRow> islands_;
    std::vector<IslandMove> moves_;
    int count_ = 0;
    int picked_ = -1;
    IslandStep step_ = IslandStep::Idle;
    bool open_ = false;
};

} // namespace oboro
