#pragma once
// The name position editor (市区町村名表示位置編集): pick a municipality name on the map,
// click its new place, see it there at once, and write the moves into the map file of
// the selected area. The correction list and the steps live in the map's name edit
// controller; the window shows them and hands every action to it.
#include "common/gui/movelist.h"

#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

namespace oboro {

class MapContext;
class NameEditController;

class TCorrect : public QDialog {
    Q_OBJECT
public:
    TCorrect(NameEditController& edits, MapContext& map, QWidget* parent = nullptr);

    // 市区町村名表示位置編集: the list starts empty and the window is shown (nothing when
    // the names are not shown: the controller has said why).
    void open();

signals:
    // The window has closed (閉じる or the close box): the duplicate-name editor goes with it.
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void refresh();
    // 閉じる (and the close box): false when the user keeps the window for unsaved moves.
    bool confirmClose();
    void newEdit();
    void writeFile();
    void removeRow();

    NameEditController& edits_;
    MapContext& map_;
    // Label2 (the file), Label4, Label13, Label14 "←", Label16, Label15 "→", Button1 市町名選択,
    // Button2 and StringGrid1.
    MoveListFrame frame_;
    QPushButton *Button3, *Button4, *Button5, *Button6;
    QMenu* popup_;
    QAction* N1;
};

} // namespace oboro
