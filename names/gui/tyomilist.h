#pragma once
// The readings list window: every name of the visible map with its kind and reading, in
// reading, code or kind order; readings are edited in place, saved back to yomi.lst or
// written out as a text file. A click on a row highlights the name on the map. The list
// and its options are the map's readings controller's; the window shows them.
#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace oboro {

class MapContext;
class ReadingsController;

class TYomiList : public QDialog {
    Q_OBJECT
public:
    TYomiList(ReadingsController& readings, MapContext& map, QWidget* parent = nullptr);

    // Save dialog of リスト保存; replaced by tests. Empty when cancelled.
    std::function<std::string()> askExportPath;

    // Opens the window on the controller's list, row 0 current.
    void showList();

signals:
    // The office information of a row (double-click, 市役所/町村役場情報), of the
    // prefecture (都道府県庁情報), and 情報チェック.
    void officeRequested(int row);
    void prefecturalOfficeRequested();
    void officeCheckRequested();

private:
    // Puts the list's options into the controls.
    void refresh();
    void fillGrid();
    void rowClicked(int row);
    void cellEdited(int row, int column);

    ReadingsController& readings_;
    MapContext& map_;
    bool filling_ = false;
    QTableWidget* StringGrid1;
    QPushButton *Button3, *Button4, *Button2;   // 五十音順, 漢字コード順, 種　別
    QLabel *marker3, *marker4, *marker2;        // "●" beside the order in effect
    QLabel *Label7, *Label11, *Label12;         // order, count, highlighted name
    QCheckBox *CBOldNeg, *CBGyaku, *CBKanaHi;   // 旧市町村名を除く, 逆順, 読みがな（ハイライト）
    QPushButton *Button1, *Button6, *Button5;   // 読みがな保存, リスト保存, 閉じる
    QPushButton* Button7;                       // 情報チェック
};

} // namespace oboro
