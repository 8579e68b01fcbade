#pragma once
// The deletion and addition window (市区町村名削除/追加): delete a municipality name (every
// record of its place and name) or add a new one, in the map file of the selected area
// and in the name tables at once. The state lives in the map's name edit controller.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace oboro {

class MapContext;
class NameEditController;

class TNameDel : public QDialog {
    Q_OBJECT
public:
    TNameDel(NameEditController& edits, MapContext& map, QWidget* parent = nullptr);

    // 市区町村名削除/追加: shown for the selected area (nothing with several areas: the
    // controller has said why).
    void open();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void refresh();
    void placeTyped();

    NameEditController& edits_;
    MapContext& map_;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label9, *Label12;
    QLineEdit *Edit1, *Label10, *Label11; // the name to add; its place, typed or clicked
    QGroupBox* RadioGroup1;
    QButtonGroup* tags_;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7;
};

} // namespace oboro
