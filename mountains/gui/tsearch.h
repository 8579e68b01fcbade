#pragma once
// The mountain and island search window (山名・島名検索): a name or reading is looked for
// in the mountain and island files of all areas; a click on a result loads the hit's
// area with the name highlighted in SelectColor. The window shows the mountain
// controller's results and calls its operations; loading the area is the prefecture
// window's business (areaRequested).
#include "common/canvas.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace oboro {

class MountainController;

class TSearch : public QDialog {
    Q_OBJECT
public:
    using ColorChooser = std::function<std::optional<Color>(Color initial, QWidget* parent)>;

    explicit TSearch(MountainController& mountains, QWidget* parent = nullptr);
    // Replaces the colour dialog (tests answer without a modal dialog).
    void setColorChooser(ColorChooser chooser) { chooseColor_ = std::move(chooser); }

signals:
    // A result row was clicked: its area (0 when the row names none) is to be shown
    // alone, as the prefecture window's クリア, the area's box and 決　定 do.
    void areaRequested(int area);

private:
    void show_();
    void rowClicked(int row);

    MountainController& mountains_;
    ColorChooser chooseColor_;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CBSame = nullptr;
    QPushButton* Button1 = nullptr; // 検索
    QPushButton* Button2 = nullptr; // 閉じる
    QPushButton* Button3 = nullptr; // colour "..."
    QTableWidget* StringGrid1 = nullptr;
    QLabel* Label3 = nullptr;       // result count
    QLabel* Label4 = nullptr;
    QLabel* Image1 = nullptr;       // SelectColor swatch
};

} // namespace oboro
