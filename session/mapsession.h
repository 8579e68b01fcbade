#pragma once
// The open map as one window-free object: the map data, the view, the look, the
// switches, the paint records and palette and the decorations, with the user's actions
// as operations, and the features that have a controller of their own (map lines,
// readings, search, measuring, distance circles), whose layers it installs. Windows show
// this state and call its operations; every reset and every switch chain is written
// here once. After an operation the session tells its views through `changed`; a
// drawing also reports through `drawn`.
#include "common/canvas.h"
#include "common/messages.h"
#include "lines/linecontroller.h"
#include "labels/labelstate.h"
#include "labels/labeltable.h"
#include "mapdata/loader.h"
#include "mapdata/store.h"
#include "measure/circlecontroller.h"
#include "measure/measurecontroller.h"
#include "names/readingscontroller.h"
#include "paint/legend.h"
#include "paint/datapaint.h"
#include "paint/paint.h"
#include "paint/paintfile.h"
#include "search/searchcontroller.h"
#include "symbols/stamplayer.h"
#include "symbols/stamps.h"
#include "symbols/symbolpalette.h"
#include "view/decorations.h"
#include "view/display.h"
#include "view/mapcontext.h"
#include "view/mapexport.h"
#include "view/names.h"
#include "view/navigation.h"
#include "view/projection.h"
#include "view/render.h"

#include <QImage>
#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace oboro {

// The paint window's boxes.
struct PaintOptions {
    bool show = true;            // 表示
    bool whiteBackground = false; // 背景白色
    bool wardPaint = false;      // 区ペイント
    bool preMergerPaint = false; // 旧町村ペイント
    bool namesOverPaint = false; // 市町村名
};

// What a data paint did: the records made, the classes of a statistics file (one legend
// row each), the rows that matched no municipality, and the municipalities found that are
// not on the map shown.
struct DataPaintOutcome {
    int painted = 0;
    std::vector<ClassRow> classes;
    std::vector<std::string> unmatched; // "12 行目 99999（コードが見つかりません）"
    int elsewhere = 0;
};

// "\\mapdata\\paintlist.lst" below the program folder: the names of 市町村指定.
std::string paintNameListPath();

// What the view shows over the cached picture while a tool works.
struct Overlay {
    std::optional<QRect> rangeSquare;  // the dragged range square
    std::string rangeText;             // "NN km  NNN pix" inside it
    std::optional<QPoint> centreCross; // the centre setting cross
    std::optional<QRect> scaleBarBox;  // the scale bar being dragged
    std::optional<QRect> legendBox;    // the legend box being dragged
};

// Outcome of releasing a range drag.
enum class RangeOutcome { Applied, Refused, NotArmed };

class MapSession : public MapContext {
    Q_OBJECT
public:
    explicit MapSession(MessageSink& messages, QObject* parent = nullptr);
    ~MapSession() override;

    ToolSwitches tools;
    BackHistory backHistory;
    PaintRecords paintRecords;
    PaintPalette palette;
    int selectedSlot = -1;         // 0..7, −1 for none
    PaintOptions paintOptions;
    Overlay overlay;

    bool rangeRefused = false;     // a refused range waits for its timer
    float lastRangeKm = 0.0f;      // snapped side of the range square being dragged
    QPoint rangeCorner;            // where the range square was pressed
    int rangeSide = 0;             // its side in pixels so far
    bool scaleBarDragging = false; // the scale bar is being moved

    // ---- symbols: the stamp records (in the order of placement, at most kStampCapacity,
    // kept for the run whatever map is shown), the palette's state and the mark folder's
    // bitmaps. Whether stamps are drawn is tools.symbolsShown.
    std::vector<StampRecord> stamps;
    SymbolPalette symbolPalette;
    SymbolImages symbolImages;
    // ---- legend
    LegendSettings legend;         // the legend window's settings (drawn while 地図凡例 is on)
    QRect legendBox;               // pixels of the cached picture, from the last drawing of the legend
    bool legendDragging = false;   // the legend box is being moved
    std::string legendFile;        // the legend file last read or written (shown by the window)
    // ---- labels: the label table (saved with the work file), the label window's
    // controls and the labels-in-view list
    LabelTable labels;
    LabelControls labelControls;
    LabelPainter labelPainter;               // keeps the rendered texts between drawings
    std::vector<LabelRow> labelsInView;      // the labels-in-view list, editable
    bool labelsInViewHideNext = true;        // its 非表示設定 / 表示設定 toggle

    // Reads the map files of areas into target; replaceable by tests.
    std::function<bool(MapStore& target, const std::vector<int>& areas, const LoadOptions& opt, MessageSink& sink)>
        readMapFiles;

    void setWgs(bool on);
    // The please-wait window while many areas are drawn (none by default).
    void setPleaseWait(Notice show, std::function<void()> hide);
    // At start-up: the designated-city and duplicate-name lists of the map data folder.
    void readNameLists();
    // The dates of the running program and of the map data (start screen, about window).
    void setProgramDate(const std::string& date) { store_.programDate = date; }
    void setDataDate(int date) { store_.dataDate = date; }
    // The credit drawn in the corner (the map data's source), empty for none.
    void setCredit(const std::string& credit);

    // ---- selection and view
    // 県 指 定: per-map state back to its start for a new selection (no drawing).
    void prepareNewSelection();
    // 決　定: loads the areas, sets up the standard view and draws. A failed load keeps
    // the previous map and its state (false).
    bool selectAreas(const std::vector<int>& areas, bool preMergerBorders);
    bool standardRange();
    void setMagnification(int count);
    void zoomBy(int steps);              // the wheel: + out, − in
    void setMagnificationStep(float step);
    void setMoveFactor(float factor);
    void setReduction(int divisor);
    void setSizeFactor(int factor);
    void move(MoveDirection d);
    void armCentre();
    void centreAt(int px, int py);
    void armRange();
    // The range square: pressed at its corner, dragged, released.
    void startRange(QPoint corner);
    void dragRange(QPoint to);
    RangeOutcome releaseRange();
    // The scale bar moved with the mouse: its box follows, the drop redraws it there.
    void startScaleBarDrag();
    void dragScaleBar(QPoint at);
    void dropScaleBar(QPoint at);
    // The one tool that has the map's pointer: the tool of a drag in progress, otherwise
    // the armed tool. A press always goes to the armed tool of highest precedence.
    MouseToolId activeMouseTool() const;
    MouseToolId armedMouseTool() const;
    // A press here grabs the legend or the scale bar (strictly inside what was drawn).
    bool legendGrabbable(QPoint pixel) const;
    bool scaleBarGrabbable(QPoint pixel) const;
    // The one-second timer after a refused range: the standard range comes back.
    void rangeTimerFired();
    bool goBack();
    bool viewLocked() const { return painting_; }

    // ---- painting
    // ペイント: false when the user kept the old paint (confirm answered no).
    bool startPaint(const std::function<bool(const Message&)>& confirm);
    void resumePaint();
    void endPaint();
    bool paintAt(int px, int py);
    void undoPaint();
    void selectSlot(int slot) { selectedSlot = slot; }
    void setPaintOption(bool PaintOptions::*option, bool on);

    // ---- paint files, paint by name and data paint
    std::string paintFileName;               // the last paint or data file read or written
    std::vector<std::string> paintNameList;  // 市町村指定: the names of the map in view
    // 保　存: the background, the palette and (unless colorsOnly) the records.
    bool savePaintFile(const std::string& path, bool colorsOnly);
    // 読　込: background and palette, and the records (replacing them, or after them with
    // append); a bad file is told (file and line) and changes nothing. Ends painting.
    bool loadPaintFile(const std::string& path, bool colorsOnly, bool append);
    // 市町村指定: the names of the map in view, duplicates as name(county or city), sorted;
    // also written to paintlist.lst.
    const std::vector<std::string>& buildPaintNameList();
    // 実行: fills every name position of the name (a designated city: its wards) with the
    // selected slot while painting. Returns the number of records made.
    int paintByName(const std::string& name);
    // データ: a points file, or a statistics file painted in classes; replaces the
    // records and ends painting. Nothing when the file was refused (told, nothing changed).
    std::optional<DataPaintOutcome> dataPaint(const std::string& path, int classes, ClassMethod method);

    // ---- search
    // Shows a found municipality (the search's choice): its area alone is read, the view
    // set up on it and the map drawn once. Paint records stay.
    bool showSearchResult(const SearchResult& r, const SearchCandidate& chosen, const std::string& typedText);

    // ---- symbols (pixels of the picture; `confirm` answers a question, true for OK)
    // 地図記号 / 記号パレットを開く: with stamps on the map, OK starts anew, Cancel adds.
    void openSymbolPalette(const std::function<bool(const Message&)>& confirm);
    // A palette picture: the symbol becomes current and clicks stamp it (a numbered mark
    // whose file is missing is not armed). False when it was not armed.
    bool chooseSymbol(int symbol);
    // 閉じる: clicks no longer stamp; the stamps stay.
    void closeSymbolPalette();
    // A click while armed: a stamp of the current symbol where the cursor shows it (or at
    // the pending position), drawn over the picture.
    void stampAt(int px, int py);
    // A click while armed and stamping is off: the message, and clicks no longer stamp.
    void stampWhilePaused();
    // 実行: a stamp at a longitude and latitude typed as ddd.mmss.
    void stampAtLonLat(const std::string& lonText, const std::string& latText, bool gsiCorrection);
    void undoStamp();                                                  // 戻 す
    void clearStamps(const std::function<bool(const Message&)>& confirm); // クリア
    void toggleStampsShown();                                          // 表 示 / 非表示
    void toggleStampingDisabled();                                     // 無 効 / 有効
    void setStampColor(Color c);
    void setStampSize(int size);
    void setStampTransparent(bool on);
    // Symbol files: a read replaces the stamps (or adds to them); a refused file changes
    // nothing. Writing .mks with no stamps is refused with its message.
    bool readStamps(const std::string& path, StampFileKind kind, bool append);
    bool writeStamps(const std::string& path, StampFileKind kind);
    // The custom symbols of the mark folder: delete them all, or copy them in from a
    // folder or out to it (refused for the mark folder itself).
    bool deleteCustomSymbols(const std::function<bool(const Message&)>& confirm);
    bool copyCustomSymbolsIn(const QString& folder, const std::function<bool(const Message&)>& confirm);
    bool copyCustomSymbolsOut(const QString& folder, const std::function<bool(const Message&)>& confirm);
    // The mark folder of the program folder.
    QString markFolder() const;
    // The point the readout shows: where a stamp would land while clicks stamp.
    QPoint readoutPoint(QPoint pointer) const;
    bool stampingArmed() const { return symbolPalette.armed && !symbolPalette.disabled; }
    // ---- legend
    // 表示: the settings (as the window holds them) take effect; 地図凡例 goes on and the map
    // is drawn again.
    void setLegend(const LegendSettings& s);
    // A legend of rows: up to eight rows (samples and descriptions) fill the legend, whose
    // row count becomes theirs; a title replaces the title and shows it (an empty one
    // hides the title line), none keeps both. 地図凡例 goes on and the map is drawn again.
    void setLegendRows(std::optional<std::string> title, std::vector<LegendRow> rows);
    // 凡例編集: the standard geometry (8 rows, 40 × 15 samples, gap 3, at 50, 50, size 10);
    // with copySamples every row takes the sample of its paint slot.
    void startLegendEditing(bool copySamples);
    // A click on sample row while painting with a slot selected: the row takes the slot's
    // colour and pattern. False when nothing changed.
    bool takeLegendSample(int row);
    // パターンコピー: the paint slots of the first rows take the rows' samples.
    void legendToPalette();
    // 地図: with it off, drawings leave out the map and draw only the overlays.
    void setLegendMapShown(bool on);
    // 読　込 / 保　存 of a legend file; a failure is told and changes nothing.
    bool readLegend(const std::string& path);
    bool writeLegend(const std::string& path, const LegendSettings& s);
    // The legend box moved with the mouse: its outline follows the pointer, the drop
    // moves the legend there.
    void startLegendDrag();
    void dragLegend(QPoint at);
    void dropLegend(QPoint at);
    // ---- the features of the open map
    LineController& lines() { return lines_; }
    const LineController& lines() const { return lines_; }
    ReadingsController& readings() { return readings_; }
    const ReadingsController& readings() const { return readings_; }
    SearchController& search() { return search_; }
    const SearchController& search() const { return search_; }
    MeasureController& measure() { return measure_; }
    const MeasureController& measure() const { return measure_; }
    CircleController& circles() { return circles_; }
    const CircleController& circles() const { return circles_; }
    // ---- labels (the questions are asked by the window before these run)
    // ラ ベ ル: the window opens (クリア becomes usable).
    void openLabelWindow();
    // After every area selection: no pending move or highlight, all rows counted shown,
    // the file list emptied (the rows stay), the position entries cleared.
    void resetLabelState();
    // 位置指定 by the chosen method: the mouse arms the next click; degrees and map units
    // place at once. False when nothing was placed or armed (the message has been shown).
    bool placeLabel();
    // A map click while a placement is pending / a move is pending.
    bool placeLabelAt(int px, int py);
    void moveLabelTo(int px, int py);
    void startLabelMove(int row);
    // 読　込 (additive: 追加読込): files already listed are not read again. A file that
    // cannot be read or is not a label file leaves the table and the list as they were.
    bool readLabelFiles(const std::vector<std::string>& paths, bool additive);
    bool rereadLabelFiles();
    bool saveLabels(const std::string& path);
    void clearLabels();
    void deleteLabel(int row);
    void setLabelColor(Color c);
    void recolourLabel(int row);
    void recolourAllLabels();
    void resizeAllLabels();
    void sortLabelsByText();
    void sortLabelsByFileNumber();
    void setAllLabelsShown(bool shown);
    void toggleLabelShown(int row);
    // A typed cell; false with the message shown when refused. The map is drawn again.
    bool editLabel(int row, LabelColumn column, const std::string& typed);
    // マーク, ラベル, 文字ｻｲｽﾞ固定, 白抜き, 文字ｻｲｽﾞ: redraws.
    void setLabelLook(const LabelLook& look);
    void showLabels();
    void hideLabels();
    // The row drawn red (−1: none); redraws.
    void highlightLabel(int row);
    void centreOnLabel(int row);
    // The name-label generators: the names in view written as a label file.
    bool writeNamesAsLabels(const std::string& path, bool preMerger);
    // The labels-in-view list: filled from the view, a row's 表示 toggled into the table,
    // the table rebuilt from the list, all rows' 表示 set and the table rebuilt.
    void fillLabelsInView();
    void sortLabelsInView();
    bool editLabelInView(int row, LabelColumn column, const std::string& typed);
    void toggleLabelInView(int row);
    void rebuildLabelsFromList();
    void toggleAllLabelsInView();

    // ---- drawing
    // A fresh picture of the map at an image side (600 to 7200 ÷ the reduction), drawn
    // without touching the cached picture or the view; null if it could not be drawn.
    QImage drawPicture(int side, DrawStatus* status = nullptr);
    // 印刷用に保存: the map drawn at a print side (600 to 7200) and written with its
    // resolution; the open map stays as it is. A cancel or failure leaves no file.
    ExportOutcome exportPicture(const MapExport& what, const ExportProgress& progress);

signals:
    void changed();
    // A drawing refused the range: the views start the one-second timer.
    void rangeRefusedSignal();

protected:
    void draw() override;
    bool switchOutsideRules(Switch s, bool on) override;

private:
    void setRaw(Switch s, bool on) { switchField(switches_, s) = on; }
    // Painting, 範囲指定, +, 距離 and 面積 exclude each other: t is armed, the others not
    // (Navigate: none of them).
    void useMapTool(MouseToolId t);
    bool loadInto(const std::vector<int>& areas);
    void preparePainting();
    void drawNamesOverPaint(RenderContext& ctx);
    // Runs f on the map as a saved picture shows it: paint replayed even while painting,
    // no please-wait notice; the decorations a drawing moves are put back afterwards.
    template <class F> auto withPictureScene(F&& f);
    void installSymbolLayers();
    void drawStampOver(const StampRecord& r);
    void installLegendLayers();
    void finishFilePaint();
    bool paintAtNamePosition(int32_t x, int32_t y);
    // The scene of the features' layers for a drawing.
    void sceneOfFeatures(ToolSwitches& t) const;
    void installLabelLayers();
    void showLabelsDrawn();
    // The marks of the mouse tools over the cached picture go.
    void clearMarks();
    // What the measurements ask of the session.
    MeasureHooks measureHooks();

    LineController lines_{*this};
    ReadingsController readings_{*this};
    CircleController circles_{*this};
    SearchController search_{*this};
    MeasureController measure_{*this, search_, measureHooks()};
    std::array<bool, kPaintSavedSwitches.size()> savedSwitches_{};
    bool drawing_ = false;
};

} // namespace oboro
