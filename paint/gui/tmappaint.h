#pragma once
// The paint window: palette, swatches, the paint window's boxes, paint files, paint by
// name and data paint, and the buttons that start, resume, undo and end painting. The
// state lives in the map's paint controller; this window shows it and calls its
// operations. Starting and ending painting concern the main window too (its settings
// window closes while painting): those buttons ask it.
#include "common/gui/messagebox.h"
#include "paint/paint.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace oboro {

class MapContext;
class PaintController;
class TPBrush;

class TMapPaint : public QDialog {
    Q_OBJECT
public:
    TMapPaint(PaintController& paint, MapContext& map, MessageBoxSink& dialogs, QWidget* parent = nullptr);

    // Colour dialog; replaced by tests. Returns the chosen colour or nothing on cancel.
    std::function<std::optional<Color>(Color current)> chooseColor;
    // File dialogs; replaced by tests. Returns the chosen file or nothing on cancel.
    std::function<std::optional<QString>(bool save, const QString& filter)> askFileName;

    // 凡例記号コピー: a legend made now takes the slots' samples.
    bool legendCopiesSamples() const;
    // The pattern chooser closes (a click on the main window's background).
    void closeChooser();

signals:
    void startRequested();  // 新規ペイント
    void resumeRequested(); // 追加ペイント
    void endRequested();    // ペイント終了
    // 凡例編集: copySamples while 凡例記号コピー is checked.
    void legendRequested(bool copySamples);
    // The window was hidden by the program or the user (閉じる, Esc, the title bar).
    void hiddenByUser();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    // Puts the paint controller's state into every control.
    void refresh();
    void askClose();
    void buildFileControls(QVBoxLayout* top);
    void load();
    void save();
    void paintData();
    void nameListToggled(bool on);
    // The slot being edited takes the chooser's pattern (with its colour, or a new one).
    void editSlot(int slot, std::optional<Color> color);

    PaintController& paint_;
    MapContext& map_;
    MessageBoxSink& dialogs_;
    QButtonGroup* colorSetGroup = nullptr; // 塗り色
    QLabel* LblPaint = nullptr;            // ペイント回数
    QCheckBox* CBShow = nullptr;           // 表示
    QCheckBox* CBWhite = nullptr;          // 背景白色
    QCheckBox* CBKuPaint = nullptr;        // 区ペイント
    QCheckBox* CBOldPaint = nullptr;       // 旧町村ペイント
    QCheckBox* CBTownName = nullptr;       // 市町村名
    QPushButton* BtnReset = nullptr;       // 色リセット
    QPushButton* BtnNew = nullptr;         // 新規ペイント
    QPushButton* BtnResume = nullptr;      // 追加ペイント
    QPushButton* BtnUndo = nullptr;        // 前に戻す
    QPushButton* BtnEnd = nullptr;         // ペイント終了
    QPushButton* BtnClose = nullptr;       // 閉じる
    QPushButton* BtnLegend = nullptr;      // 凡例編集
    QCheckBox* CBLegendCopy = nullptr;     // 凡例記号コピー
    // Paint files, paint by name and data paint.
    QPushButton* BtnLoad = nullptr;        // 読　込
    QPushButton* BtnSave = nullptr;        // 保　存
    QCheckBox* CBColorsOnly = nullptr;     // 塗り色のみ
    QCheckBox* CBAppend = nullptr;         // 追加読込
    QCheckBox* CBNamePaint = nullptr;      // 市町村指定
    QComboBox* CmbNames = nullptr;         // the name list
    QPushButton* BtnNameRun = nullptr;     // 実行
    QPushButton* BtnData = nullptr;        // データ
    QSpinBox* SpinClasses = nullptr;       // 階級数 of a statistics file (2–8)
    QComboBox* CmbClassMethod = nullptr;   // 等間隔 / 分位数
    QLabel* LblFile = nullptr;             // the last paint or data file
    std::array<QToolButton*, kPaintSlots> swatches_{};
    TPBrush* chooser_ = nullptr;
    int slotBeingEdited_ = 0; // slot addressed by the last "..." or "//"
    int chooserIndex_ = 0;    // last radio button chosen in the pattern chooser
    QString lastPaintFile_;   // the save dialog's default name: the file last read
};

} // namespace oboro
