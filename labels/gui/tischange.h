#pragma once
// The island name editor (島名表示位置編集): pick an island name on the map, click its new
// place; each placement is saved into the area's island file at once. The state lives
// in the map's island edit controller.
#include "common/gui/movelist.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace oboro {

class IslandEditController;
class MapContext;

class TIsChange : public QDialog {
    Q_OBJECT
public:
    TIsChange(IslandEditController& edits, MapContext& map, QWidget* parent = nullptr);

    // 島名位置編集: the island file read and the window shown (nothing with several areas).
    void open();

signals:
    // 閉じる: the settings window's button and the main window's panel are usable again.
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void refresh();

    IslandEditController& edits_;
    MapContext& map_;
    // Label1 (the file), Label4, Label13, Label15 "←", Label16, Label14 "→", Button1 島名選択,
    // Button2 and StringGrid1.
    MoveListFrame frame_;
    QLabel* Label17;
    QPushButton *Button3, *Button5;
};

} // namespace oboro
