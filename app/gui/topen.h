#pragma once
// The main window: the map picture in its scroll box on the right, the control column
// on the left, the menus, and the session of the open map the whole program shares.
//
// The controls are the window's own; each has its name (CBPrefBorder, Button9, UpDown1,
// ...) as its objectName, by which tests find it. Others change the map through the
// session and the window's operations.
#include "common/gui/messagebox.h"
#include "common/canvas.h"
#include "mapdata/store.h"
#include "app/config.h"
#include "lines/gui/tlineadd.h"
#include "session/mapsession.h"
#include "session/mousetools.h"
#include "view/decorations.h"
#include "view/display.h"
#include "view/names.h"
#include "view/navigation.h"
#include "view/projection.h"
#include "view/render.h"

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;
class QPainter;

namespace oboro {

class TTkBtn;
struct ExportHooks;
class TUpDown;
class TProcess;
class TKeisoku;
class TAbout;
class THowTo;
class TKen;
class TMapPaint;
class TSettei;
class TDataCheck;
class TKyori;
class TCorrect;
class TIsChange;
class TExtra;
class TToshi;
class TNameDel;
class TYomi;
class TYomiList;
class TOffice;
class TPrefSet;
class TSCList;
class TPagesDlg;
class THanrei;
class TLineAdd;
class TLetter;
class TLineSet;
class TRail;
class TInLabel;

// A picture that reports clicks (the version and manual pictures).
class TImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A filter of the form "PNGファイル (*.png)|*.png" as the file dialog wants it.
QString qtFileFilter(const QString& pairs);

class TOpen : public QMainWindow, private ToolHost {
    Q_OBJECT
    std::shared_ptr<MessageBoxSink> dialogs_;
    std::unique_ptr<MapSession> sessionOwner_;

public:
    // dialogs shows the messages and questions; the window's own message boxes when null.
    explicit TOpen(QWidget* parent = nullptr, std::shared_ptr<MessageBoxSink> dialogs = nullptr);
    ~TOpen() override;

    // ---- the open map: the window shows it and calls its operations
    MapSession& session;
    std::optional<QDate> dataDate; // newest map file date, none when no map file exists

    TKen* ken() const { return ken_; }
    TMapPaint* paintWindow() const { return paint_; }
    TSettei* settingsWindow() const { return settei_; }
    TDataCheck* choiceWindow() const { return dataCheck_; }
    TKyori* circleWindow() const { return kyori_; }
    TYomi* readingsWindow() const { return yomi_; }
    TYomiList* readingsListWindow() const { return yomiList_; }
    TOffice* officeWindow() const { return office_; }
    TPrefSet* prefSetWindow() const { return prefSet_; }
    TSCList* settingsListWindow() const { return scList_; }
    TPagesDlg* symbolPaletteWindow() const { return pages_; }
    THanrei* legendWindow() const { return hanrei_; }
    TLineAdd* lineWindow() const { return lineAdd_; }
    TLetter* labelWindow() const { return letter_; }
    TInLabel* labelsInViewWindow() const { return inLabel_; }
    ConfigValues config;           // the configuration file's values (read at start-up)
    bool clipboardUsed = false;    // a map picture was copied during the run

    // ---- what the window does for the user (each calls the session and shows it)
    // Draws the map again from the session's state and shows it.
    void redraw();
    // Puts the cached picture into the scroll box.
    void showMapImage();
    // The prefecture window's confirm: loads the areas, sets up the standard view and
    // draws. A failed load keeps the previous map.
    void confirmSelection(const std::vector<int>& areas, bool oldBorders, bool pleaseWait);
    // 検　索: finds the typed municipality and shows it.
    void runSearch();
    void showSettingsWindow();
    // Configuration values into the display state and menus, and back.
    void applyConfig();
    ConfigValues currentConfig() const;
    // 画像保存 and the save menu items (true when a file was written); 画像コピー.
    bool saveImage(int format);
    void copyImage();
    // 印刷用に保存: the print dialog, the file name, then the export with its progress.
    void printSave();
    // The export of a print picture to what.path, with a progress window that can cancel
    // it; the outcome (failures have been told).
    ExportOutcome exportForPrint(const MapExport& what);
    // 印刷...: the system's print dialog, then the map on the page at the printer's
    // resolution (300 dpi unless the dialog changes it), one picture pixel per dot.
    void printMap();
    // PDFファイルに保存...: the map on an A4 page at 300 dpi, at its true printed size.
    // False when it could not be written (the user was told).
    bool savePdf(const QString& path);
    // The file name of PDFファイルに保存... (a save dialog; tests give their own).
    std::function<std::optional<QString>()> choosePdfFile;
    // Painting: 新規 and 追加 show the paint window and close the settings window,
    // which would rescale the map under the paint; 終了 opens it again.
    void startPaint();
    void resumePaint();
    void endPaint();
    // Navigation.
    void standardRange();
    void goBack();
    void setMagnificationStep(float step);
    void setReduction(int divisor);
    void setSizeFactor(int factor);
    // 凡例編集 (paint window, menu): the legend on with the standard geometry, the
    // samples copied from the paint slots when asked, and the legend window shown.
    void editLegend(bool copySamples);
    void showLegendWindow();
    // Mouse events on the map picture (pixels of the picture).
    void mapPress(int x, int y, Qt::MouseButton button);
    void mapMove(int x, int y);
    void mapRelease(int x, int y);
    void mapDoubleClick(int x, int y);
    void mapWheel(int delta, Qt::KeyboardModifiers modifiers);

    // 県 指 定: resets the per-map state for a new selection and asks for the
    // prefecture selection window.
    void prepareNewSelection();
    // 終　了, the menu item 終了 and the window's close box: asks (about an edited map
    // line, about unsaved work, whether to end), then writes the search history and the
    // configuration and closes the window and the log file. False when the user cancelled.
    bool exitProgram();
    // The question about unsaved work: 保存 / 破棄 / キャンセル (a message box; tests
    // answer it themselves). 保存 saves the map picture with the 画像保存 dialog.
    std::function<UnsavedAnswer(const Message& question)> askUnsavedWork;
    // ﾌｧｲﾙ保存: the save dialog (proposing the last work file), then the work file written.
    bool saveWorkFile();
    // ﾌｧｲﾙ読込: the open dialog, then the work file read.
    bool loadWorkFile();
    // A work file read (the open dialog's choice, a recent file): on success its name
    // shows in Label19 and it heads the recent files; a refused file changes nothing.
    bool openWorkFile(const QString& path);
    // The file dialogs of the work files (replaced by tests): a path, or none on cancel.
    std::function<std::optional<QString>(const QString& proposed)> chooseWorkFileToSave;
    std::function<std::optional<QString>()> chooseWorkFileToOpen;
    // Readout mode toggle (経緯度 / 座標値).
    void toggleReadoutMode();
    // Opens a web address with the desktop's default handler; replaced by tests.
    std::function<bool(const std::string& address)> openAddress;
    // The measurement figures into the panel's labels (the fields set).
    void applyPanel(const PanelUpdate& u);

    MessageBoxSink& dialogs() { return *dialogs_; }
    TProcess* processWindow() const { return process_; }
    TKeisoku* measureWaitWindow() const { return keisoku_; }
    TAbout* aboutWindow() const { return about_; }
    THowTo* howToWindow() const { return howTo_; }
    QWidget* controlColumn() const { return column_; }
    // The client area (the column and the map), of fixed size.
    QWidget* client() const { return client_; }
    // Places the window inside an available screen area: fixed at its full size where it
    // fits, otherwise as large as the area allows, resizable, the client scrolling.
    void fitInto(const QRect& available);
    // The window's size with the whole client shown (menu bar included).
    QSize fullSize() const;
    QAction* action(const char* name) const;
    QWidget* widgetNamed(const char* name) const;

    // Controls whose tool window is not part of this build: shown, but disabled.
    static const QStringList& awaitingToolWindows();
    // Enables or disables a control or menu item (by pointer or name); one that waits for
    // its tool window stays disabled.
    void setControlEnabled(QObject* control, bool on);
    void setControlEnabled(const char* name, bool on);
signals:
    // 県 指 定 has reset the state; the prefecture selection window should open.
    void prefectureWindowRequested();
    // The window's background was clicked (the tool windows that float over the map close).
    void backgroundClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- controls of the left column
    TImage *Image1, *Image2;                        // version picture, manual picture
    QCheckBox* CBInfo;                              // settings list
    QPushButton *Button10, *Button1, *Button2;      // ﾌｧｲﾙ読込, ﾌｧｲﾙ保存, 終　了
    QCheckBox* CBChiri;                             // web map service link
    QLabel* LblChiri;
    QLabel *Label19;                                // status (work file name)
    QLabel *Label13, *Label14;                      // readout lines
    QLabel *Label17, *Label15, *Label31, *Label33, *Label35, *LblSide, *LblCount, *LblMapping;
    QPushButton *Button11, *BtnMulti, *Button14;    // 経緯度, 距離, 面積
    QCheckBox *CBNokori, *CBTimer;                  // 県, 概算
    QPushButton *Button7, *BtnPaint, *BtnLetter;    // 表示設定, ペイント, ラ ベ ル
    QPushButton *BtnMark, *BtnLine, *Button13;      // 地図記号, 地 図 線, 円
    QPushButton *Button6, *Button5;                 // 標準範囲, 県 指 定
    TTkBtn* TkBtn2;                                 // 範囲指定
    QCheckBox* CBCopy;                              // ｺﾋﾟｰ
    QPushButton *Button12, *BtnCenter;              // 戻す, +
    QLabel *LblHor, *LblVer, *LblMag, *Label6;
    TUpDown *UDHor, *UDVer, *UpDown1;
    QCheckBox *CBPrefBorder, *CBTownBorder, *CBNTownBorder, *CBKenName1, *CBTownName, *CBYomi, *CBLabel,
        *CBMainDoubleName, *CBScale, *CBLake, *CBLonLat, *CBExp, *CBCenterMark;
    QCheckBox *CBRailLine, *CBEki, *CBMain, *CBRailSet;
    QComboBox* ComboBox1;                           // search history
    QPushButton* Button9;                           // 検　索
    QCheckBox *CBTownPaint, *CBMenseki;
    QGroupBox *RGImageSize, *RGImageFormat;
    QRadioButton *RBSize600, *RBSize1200, *RBSize1800, *RBPng, *RBJpeg, *RBBmp;
    QPushButton *Button3, *Button4;                 // 画像コピー, 画像保存
    QLabel* LblDatum;                               // 世界測地系 / 旧日本測地系
    QLabel* Label24;                                // 新名称 / 旧名称 of the last search
    // the map
    QScrollArea* ScrollBox1;
    QWidget* Panel1;
    QLabel* MapImage;                               // the cached picture, overlays painted over it


    void buildColumn();
    // ---- the controls show the session, each part on the signals of what it shows
    using ShowPart = void (TOpen::*)();
    void followSession();
    // The ファイル menu's recent work files from the list kept beside the configuration.
    void showRecentFiles();
    void rememberWorkFile(const std::string& path);
    void connectWorkFiles();
    // Runs the parts unless the tool windows are not built yet or a refresh runs.
    void refresh(const std::vector<ShowPart>& parts);
    // Every part: at start-up.
    void refreshControls();
    void showSwitches();   // the switch boxes and menu items checked
    void showView();       // up-downs, magnification, datum, menu checks, image sizes
    void showUsable();     // what can be used now: the map, painting, the armed tools
    void showMeasure();    // the measuring buttons and boxes, the readout mode
    void showMapTools();   // the map's pointer and the armed tool's marks
    void showSymbols();    // the symbol size menu
    void showSearch();     // the search history, its order and the searched name's kind
    void showTownPaintColor(); // the search paint colour on the 市町村検索ペイント box
    void buildMap();
    void buildMenus();
    // Shortcuts, accelerators and the column's tab order.
    void buildKeyboard();
    // Esc: the active tool ends.
    void endActiveTool();
    void applyStartState();
    void connectControls();
    void scanData();
    // The menu 行政区界 and the choice of an edition (topen_edition.cpp).
    void buildEditionMenu(QMenu* menu);
    void chooseEdition(int year, const QString& folder);
    void drawStartScreen();
    void resetMeasurementLabels();
    void openReadme();
    void showAbout();
    void showHowTo();
    void buildMapTools();
    void buildReadingsWindows();
    void buildPrefWindows(); // 都道府県名文字特性 and the settings list (topen_prefs.cpp)
    void buildNameEditWindows(); // 市区町村名表示位置編集, 市区町村名削除/追加
    void showNameList();
    void showReadingsWindow();
    void buildSymbolTools();
    QCursor stampCursor() const;
    void buildLegendWindow();
    void buildMountainSearch(); // 山名・島名検索 (topen_mountains.cpp)
    void rangeTimerFired();
    bool settleMapLineForExit();
    // What the map's mouse tools ask of the window.
    void openWebMap(QPoint pixel) override;
    void busy(bool on) override;
    void pathChanged(const PathEvent& e) override;
    void pointerReadout(QPoint pixel) override;
    void rangeLength(float km) override;
    void rangeReleased(QPoint corner, int side) override;
    void rangeApplied() override;
    void afterDrawing(const DrawResult& r);
    // What the image export asks of the window: the format radios, the file dialog, the
    // wait window and the map picture.
    ExportHooks exportHooks();
    void bindSwitch(QCheckBox* box, Switch s);
    // The main window's drawing switch boxes and the switch each shows.
    std::vector<std::pair<QCheckBox*, Switch>> switchBoxes() const;

    QWidget* column_ = nullptr;
    QWidget* client_ = nullptr;
    QScrollArea* clientScroll_ = nullptr;
    TProcess* process_ = nullptr;
    TKeisoku* keisoku_ = nullptr;
    TAbout* about_ = nullptr;
    class TLicense* licence_ = nullptr; // made when first asked for
    THowTo* howTo_ = nullptr;
    TKen* ken_ = nullptr;
    TMapPaint* paint_ = nullptr;
    TSettei* settei_ = nullptr;
    class TSearch* mountainSearch_ = nullptr;
    TDataCheck* dataCheck_ = nullptr;
    QTimer* rangeTimer_ = nullptr;
    QTimer* pathTimer_ = nullptr;  // 概算: the path samples the pointer
    std::unique_ptr<MouseTools> mouseTools_;
    TKyori* kyori_ = nullptr;
    TYomi* yomi_ = nullptr;
    TYomiList* yomiList_ = nullptr;
    TOffice* office_ = nullptr;
    TPrefSet* prefSet_ = nullptr;
    TSCList* scList_ = nullptr;
    TCorrect* correct_ = nullptr;
    TNameDel* nameDel_ = nullptr;
    TToshi* toshi_ = nullptr;
    TExtra* extra_ = nullptr;
    TIsChange* isChange_ = nullptr;
    TPagesDlg* pages_ = nullptr;   // 記号パレット
    THanrei* hanrei_ = nullptr;
    TLineAdd* lineAdd_ = nullptr;
    TLetter* letter_ = nullptr;
    TInLabel* inLabel_ = nullptr;
    void buildLabelTools();
    // The railways: 鉄道路線図, 駅名, 主要駅, 詳細, 鉄道路線情報 and their windows.
    TRail* rail_ = nullptr;
    TLineSet* lineSet_ = nullptr;
    void buildRailTools();
    void showRail();
    void showLineSet(bool on);
    void connectSettingsRailways(); // the settings window's railway boxes
    // range square and rubber bands
    bool crossDrawn_ = false;
    bool settingsWereOpen_ = false;
    bool labelsWereOpen_ = false;
    // Painting closes the settings and label windows; its end opens again those that were open.
    void closeWindowsForPainting(bool settingsOpen, bool labelsOpen);
    // The tool windows open beside this window where the screen has room; those that
    // place themselves (paint, legend, readings, map lines) do so with the same helper.
    void placeToolWindowsBeside();
    bool refreshing_ = false;
    bool exiting_ = false; // the exit sequence closes the window: no second round
    // The controls by name, once the window is built (see action()).
    bool controlsBuilt_ = false;
    mutable QHash<QByteArray, QAction*> actionsByName_;
    mutable QHash<QByteArray, QWidget*> widgetsByName_;
    // How long the last drawing of the map took: the please-wait notice is shown only
    // where drawings take long.
    QElapsedTimer drawingClock_;
    qint64 lastDrawingMs_ = -1;
};

} // namespace oboro
