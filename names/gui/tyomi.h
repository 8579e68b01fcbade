#pragma once
// The readings window: the name under the pointer with its reading, the look of the
// readings written on the map, and the ways into the readings map and the name list.
// Everything it shows lives in the map's readings controller (and the colours in the
// map's look); the window refreshes itself when they change and hands every change to
// the controller.
#include "common/canvas.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace oboro {

class MapContext;
class ReadingsController;
class TUpDown;

class TYomi : public QDialog {
    Q_OBJECT
public:
    TYomi(ReadingsController& readings, MapContext& map, QWidget* parent = nullptr);

    // Colour dialog; replaced by tests. The chosen colour, or nothing on cancel.
    std::function<std::optional<Color>(Color current)> chooseColor;

signals:
    // 市町村名リスト: the list was built; the main window shows the list window.
    void nameListRequested();

private:
    void refresh();

    ReadingsController& readings_;
    MapContext& map_;
    QLabel *Label1, *Label2, *Label4, *Label7; // name, reading, kind, "かなリストで編集してください"
    TUpDown* UpDown1;                          // 読みがな文字サイズ
    QLineEdit* Edit1;                          // the size
    QCheckBox *CheckBox1, *CBKana, *CBOnMap;   // 固定, かなのみ, 地図上表示
    QPushButton* Button1;                      // ... colour
    QLabel* Shape1;                            // the colour swatch
    QPushButton *Button2, *Button3;            // 読みがな地図, 市町村名リスト
};

} // namespace oboro
