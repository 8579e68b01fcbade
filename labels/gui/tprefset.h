#pragma once
// 都道府県名文字特性一括設定: the colour and size of the prefecture names and seats, whether
// 府・県 and 市・町 are written, and the move of a prefecture name by two clicks with the
// saving of the positions. The look and the move are the prefecture name controller's;
// the window shows them.
#include "common/canvas.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace oboro {

class MapContext;
class PrefNameController;
class TUpDown;

class TPrefSet : public QDialog {
    Q_OBJECT
public:
    TPrefSet(PrefNameController& prefNames, MapContext& map, QWidget* parent = nullptr);

    // The colour dialog; replaced by tests. Nothing when cancelled.
    std::function<std::optional<Color>(Color current)> chooseColor;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void refresh();

    PrefNameController& prefNames_;
    MapContext& map_;
    QCheckBox *CheckBox3, *CheckBox1, *CheckBox4, *CheckBox2;
    QLabel *Image1, *Image2, *Label6;
    TUpDown *UpDown1, *UpDown2;
    QLabel *Edit1, *Edit2; // the sizes beside the up-downs
    QPushButton *Button1, *Button2, *Button4, *Button5, *Button6, *Button7, *Button3;
};

} // namespace oboro
