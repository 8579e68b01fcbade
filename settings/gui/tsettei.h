#pragma once
// The map display settings window: colours, pen widths, name size, background, frame
// and the display switches of the map, and the front panel of several main switches.
//
// The window shows the open map and changes it through the map's operations. The items
// of the look act at once (the next drawing shows them); the boxes of main switches that
// 決　定 applies show the switches as they will be after 決　定, worked out by the same
// switch rules the map uses, and 決　定 sets them through those rules with one drawing.
// What only the main window can do (the view's reduction, size and factors, the other
// windows) is asked for by a signal.
#include "common/canvas.h"
#include "view/display.h"
#include "view/switches.h"

#include <QDialog>
#include <QUrl>
#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace oboro {

class MapContext;

class TSettei : public QDialog {
    Q_OBJECT
public:
    // The railway boxes show the railways: whether they are listed, shown, with their
    // station names (main stations only), and whether the attributes window is open.
    void showRailways(bool listed, bool lines, bool stations, bool mainOnly, bool lineSetOpen);
    // Runs a colour dialog starting at a colour; nullopt when cancelled.
    using ColorChooser = std::function<std::optional<Color>(Color initial, QWidget* parent)>;

    explicit TSettei(MapContext& map, QWidget* parent = nullptr);

    // Replaces the colour dialog (tests answer without a modal dialog).
    void setColorChooser(ColorChooser chooser) { chooseColor_ = std::move(chooser); }
    // Opens an address in the shell; false when it could not be started.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { openUrl_ = std::move(opener); }
    // The measuring please-wait window shown while the web map service is called.
    void setPleaseWait(std::function<void(const QString&)> show, std::function<void()> hide)
    {
        showWait_ = std::move(show);
        hideWait_ = std::move(hide);
    }
    void setWebMapTopUrl(const QUrl& url) { webMapTop_ = url; }
    // Whether the island name editor is open: 島名位置編集 waits until it closes.
    void setIslandEditorOpenQuery(std::function<bool()> query) { islandEditorOpen_ = std::move(query); }
    // 市町名位置編集 / 島名位置編集 usable: names on the map and no island editor open.
    void showNamePositionEdit();

signals:
    // The radio groups that act at once on the view (the main window's operations).
    void magnificationStepChosen(int index); // kMagnificationSteps
    void moveFactorChosen(int index);        // kMoveFactors
    void imageSizeChosen(int index);         // as the main window's image size group
    void reductionChosen(int divisor);       // 1..5
    // Buttons that open other windows.
    void distanceCirclesRequested();
    void townNameListRequested();
    void mountainSearchRequested(); // 山島検索
    void prefSetRequested(); // 文字特性
    // 市町名位置編集 (islands false) or, with 島名 checked, 島名位置編集 (islands true).
    void namePositionEditRequested(bool islands);
    // 閉じる: the window hides; the main window clears its settings-window-open flag.
    void closedByButton();
    // 決　定 has set the switches and drawn the map.
    void applied();
    // The railway boxes, which act at once as the main window's 鉄道路線図, 駅名 and 主要駅
    // do, and 地図線設定, which opens or closes the line attributes window.
    void railLinesClicked(bool on);
    void stationsClicked(bool on);
    void mainStationsClicked(bool on);
    void lineSetClicked(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectBehaviour();
    // 決　定 and 標準.
    void apply();
    void restoreStandard();
    // The map's state into the controls: the look, the switches (a box of 決　定 keeps
    // what the user chose unless the map's switch itself changed), the view's choices.
    void showDisplay();
    void showSwitches();
    void showView();
    void showPending();
    void updateEnables();
    // A box of 決　定 toggled: the switches as they will be, by the map's rules.
    void choose(Switch s, bool on);
    void chooseColor(int image, Color DisplayState::*item);
    void paintSwatch(int image, Color c);
    void repaintSwatches();
    void openWebMapTop();
    void relabelImageSizes(int divisor);
    bool usableAfterApply(Switch s) const;

    MapContext& map_;
    MainSwitches pending_;   // the switches as 決　定 will set them
    MainSwitches shown_;     // the map's switches when the boxes were last set from them
    ColorChooser chooseColor_;
    std::function<bool(const QUrl&)> openUrl_;
    std::function<bool()> islandEditorOpen_;
    std::function<void(const QString&)> showWait_;
    std::function<void()> hideWait_;
    QUrl webMapTop_{QStringLiteral("https://maps.gsi.go.jp/")};
    bool showing_ = false;   // controls are being set from the map: their behaviour does not run

    // colour buttons "..." and swatches
    QPushButton *Button2, *Button3, *Button4, *Button5, *Button7, *Button9, *Button10, *Button11, *Button12,
        *Button16, *Button17, *Button18;
    std::array<QLabel*, 13> Image{}; // Image[1] .. Image[12]
    // widths and sizes
    QSpinBox *UpDown1, *UpDown2, *UpDown3, *UpDown4, *UpDown5;
    // boxes of main switches: applied by 決　定, or at once
    QCheckBox *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox11, *CheckBox12, *CheckBox5, *CheckBox6, *CheckBox7,
        *CheckBox8, *CheckBox10, *CheckBox13, *CBDoubleName, *CBHokkaido, *CheckBox9, *CheckBox14, *CheckBox16;
    // boxes of tools not built yet (shown, disabled)
    QCheckBox *CBKenName, *CBKenOffice, *CBRail, *CBStation, *CBMainEki, *CBRailExp;
    // drawing switches of the look
    QCheckBox *CBCoast, *CBColor, *CBWaku, *CBPrefDot, *CBTownDot, *CBNTownDot, *CBLakeDot, *CBKu, *CBKuDot,
        *CheckBox15, *CheckBox1, *CBCityName, *CBKuName, *CBFixedSize, *CBWhite, *CBMountain, *CBMtHeight,
        *CBMtYomi, *CBIslands, *CBMesh, *CBMeshName, *CBMeshName2, *CBFunDot, *CBOffice, *CBOfficeName, *CBSoft,
        *CBWatch;
    // 縮小率, 画像ｻｲｽﾞ, 拡大係数, 移動係数 (button ids are the item indexes)
    QButtonGroup *RadioGroup1, *RadioGroup2, *RadioGroup3, *RadioGroup4;
    QPushButton *Button6, *Button8, *Button1, *Button13, *Button14, *Button15, *Button19, *Button20;
    QLabel* Label24; // GSI ウオッちず
};

} // namespace oboro
