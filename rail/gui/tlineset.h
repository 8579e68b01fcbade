#pragma once
// 鉄道路線/地図線設定: the line attributes of every rail line and every shown map line
// file (width, colour number, visibility), the ten colour slots, one width or one colour
// for all rail lines, the JR / private filters, show or hide all or the rail lines only,
// and a chosen line flashed in the highlight colour. A view of the rail controller.
#include "common/canvas.h"

#include <QDialog>
#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace oboro {

class RailController;
class MessageBoxSink;
class TUpDown;

class TLineSet : public QDialog {
    Q_OBJECT
public:
    TLineSet(RailController& rail, MessageBoxSink& dialogs, QWidget* parent = nullptr);
    // The colour dialog (tests give their own).
    std::function<std::optional<Color>(Color current)> chooseColor;

    // Shows the controller's table, slots and choices.
    void refresh();

signals:
    void closedByUser(); // 閉じる or the close box

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showAllOrHide(bool shown);
    void cellEdited(int row, int column);

    RailController& rail_;
    MessageBoxSink& dialogs_;
    QTableWidget* StringGrid1;
    QLabel* Image[11];          // Image1..Image10, Image11 (the chosen colour)
    QPushButton* SlotButton[10]; // Button1..Button10
    QPushButton *Button11, *Button12, *Button13, *Button14, *Button15, *Button16, *Button17;
    QButtonGroup *RadioGroup1, *RadioGroup2, *RadioGroup3;
    TUpDown* UpDown1;
    QLineEdit* Edit1;
    QLabel* Label15;
    QMenu* popup_;
    bool refreshing_ = false;
};

} // namespace oboro
