#pragma once
// The designated-city editor (TToshi, 政令指定都市名表示位置編集) and the duplicate-name
// editor (TExtra, 重複区名・町村名表示位置編集): a grid of the list's records; a row clicked
// waits for its new place on the map; ファイル保存 writes the moves into the list file.
// The state lives in the map's name list edit controller.
#include "names/namelisteditcontroller.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace oboro {

class MapContext;

class NameListWindow : public QDialog {
    Q_OBJECT
public:
    // The menu entry: the grid filled from the list and the window shown (nothing when
    // no map with names is drawn: the controller has said why).
    void open();

protected:
    NameListWindow(NameList list, NameListEditController& edits, MapContext& map, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    void refresh();
    bool confirmClose();

    NameList list_;
    NameListEditController& edits_;
    MapContext& map_;
    QLabel* prompt_;  // Label6 (TToshi) or Label8 (TExtra)
    QTableWidget* StringGrid1;
    QPushButton *Button1, *Button2, *Button3;
    bool moved_ = false; // a move was made since the window opened (the prompt after it)
};

class TToshi : public NameListWindow {
    Q_OBJECT
public:
    TToshi(NameListEditController& edits, MapContext& map, QWidget* parent = nullptr)
        : NameListWindow(NameList::DesignatedCities, edits, map, parent)
    {
    }
};

class TExtra : public NameListWindow {
    Q_OBJECT
public:
    TExtra(NameListEditController& edits, MapContext& map, QWidget* parent = nullptr)
        : NameListWindow(NameList::DuplicateNames, edits, map, parent)
    {
    }
};

} // namespace oboro
