#pragma once
// The open map as one window-free object: the map data, the view, the look, the
// switches, the decorations and the search state, the features' controllers, with
// the user's actions as operations. Windows show this state and call its operations;
// every reset and every switch chain is written here once. After an operation the
// session tells its views through `changed`; a drawing also reports through `drawn`.
#include "common/canvas.h"
#include "common/messages.h"
#include "lines/linecontroller.h"
#include "labels/labelcontroller.h"
#include "mapdata/loader.h"
#include "mapdata/store.h"
#include "measure/circles.h"
#include "measure/path.h"
#include "measure/readout.h"
#include "measure/regionarea.h"
#include "names/readings.h"
#include "paint/legendcontroller.h"
#include "paint/paintcontroller.h"
#include "search/municipalitysearch.h"
#include "search/searchhistory.h"
#include "symbols/symbolcontroller.h"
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
#include <functional>
#include <optional>
#include <vector>

namespace oboro {

// What the view shows over the cached picture while a tool works.
struct Overlay {
    std::optional<QRect> rangeSquare;  // the dragged range square
    std::string rangeText;             // "NN km  NNN pix" inside it
    std::optional<QPoint> centreCross; // the centre setting cross
    std::optional<QLine> measureLine;  // the two-point distance rubber band
    PathMeasurer::Band path;           // the measured path and its rubber band
    std::optional<QRect> scaleBarBox;  // the scale bar being dragged
    std::optional<PlacedText> hoverReading;   // the reading of the name under the pointer
    std::vector<PlacedText> nameHighlight;    // the name list's current row, on yellow
    std::optional<QRect> legendBox;    // the legend box being dragged
};

// What the readings window shows of the name under the pointer or the list's row.
struct ReadingsPanel {
    enum class State { Nothing, Found, NoReading } state = State::Nothing;
    std::string name;
    std::string reading;  // the display form (splitReading)
    std::string kind;     // "政令", "新名称", ..., or the list's kind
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
    MunicipalitySearch search;
    SearchHistory history;         // the search box's drop-down, kept by every search
    Overlay overlay;
    std::string searchText;        // the searched name
    std::string searchNameKind;    // "新名称" / "旧名称" / empty, after a search
    Color searchNameKindColor = 0;

    bool readoutInMapUnits = false; // 座標値 instead of 経緯度
    bool rangeRefused = false;     // a refused range waits for its timer
    float lastRangeKm = 0.0f;      // snapped side of the range square being dragged
    QPoint rangeCorner;            // where the range square was pressed
    int rangeSide = 0;             // its side in pixels so far
    bool scaleBarDragging = false; // the scale bar is being moved

    // ---- measuring
    TwoPointMeasure twoPoint;      // the left drag without a tool
    PathMeasurer path;             // 距離
    bool pathAutomatic = false;    // 概算: the path follows the pointer
    RegionAreaTool regionArea;     // 面積
    bool landArea = false;         // 県: 面積 measures the land of the view
    DistanceCircleModel circles;   // the distance circle sets and their window's controls
    std::string webMapBase = kDefaultWebMapBase;
    PanelUpdate panel;             // the measurement figures as shown, every field once set
    // The last measurement of the searched name's regions (総面積表示).
    std::optional<SearchedAreaResult> searchedArea;

    // ---- readings
    ReadingsTable readings;            // yomi.lst of the map data folder
    std::string readingsPath;          // where the table was read from and is saved to
    ReadingsLook readingsLook;         // the readings window's size, 固定, 地図上表示
    NameListOptions nameListOptions;   // the list window's order, 逆順, 旧市町村名を除く
    std::vector<NameListRow> nameList; // the list window's rows
    bool nameListEdited = false;       // a reading of the list was changed and not saved
    ReadingsPanel readingsPanel;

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
    // A press here grabs the scale bar (strictly inside what was drawn).
    bool scaleBarGrabbable(QPoint pixel) const;
    // The one-second timer after a refused range: the standard range comes back.
    void rangeTimerFired();
    bool goBack();
    bool viewLocked() const { return painting_; }

    // ---- search
    // Shows a found municipality (the search's choice). Paint records stay.
    bool showSearchResult(const SearchResult& r, const SearchCandidate& chosen, const std::string& typedText);

    // ---- measuring (pixels of the picture)
    // The left drag without a tool: press, pointer moved, release.
    void startTwoPoint(QPoint pixel);
    void dragTwoPoint(QPoint pixel);
    void endTwoPoint(QPoint pixel);
    // 経緯度 / 座標値: the readout mode; the distance figure goes back to 0.
    void toggleReadoutMode();
    // 距離: path mode. The events of the path answer what the window does with the
    // sampling timer; the figures go out through panelUpdated.
    void startPath();
    PathEvent pathClick(QPoint pointer);
    void pathMove(QPoint pointer);
    PathEvent pathTick();
    PathEvent pathDoubleClick();
    void setPathAutomatic(bool on);
    // 面積: area mode on or off, or with 県 the land of the view measured at once.
    void regionAreaButton();
    // A click on the map in area mode.
    void regionAreaClick(QPoint pixel);
    // ウオッちず and the settings window's box: the next click opens the web map service.
    void armWebMap(bool on);
    // A click while the web map link is armed: the address of the service at the pixel
    // (the link is one-shot, so it is disarmed).
    std::string webMapClick(QPoint pixel);
    // Distance circles: what a window operation of the circle model asks for is done
    // (redraw, or the sets drawn over the picture).
    void applyCircleOutcome(const CircleOutcome& o);
    void circleCentreAt(QPoint pixel);
    void circlePointerAt(QPoint pixel);
    bool measuring() const { return toolArmed(MouseToolId::Path) || toolArmed(MouseToolId::RegionArea); }

    // ---- readings
    // Reads the readings table (a missing file is reported; the table is then empty).
    void loadReadings(const std::string& path);
    // 読みがな地図: readings written on the map, or taken off again. False (with the
    // message) when the visible map has too many names for the list.
    bool toggleReadingsMap();
    bool readingsMapShown() const { return tools.readingsMap; }
    // The readings window's controls.
    void setReadingsSize(int size);
    void setReadingsFixedSize(bool on);
    void setKanaOnly(bool on);
    void setReadingsOnMap(bool on);
    void setKanaColor(Color c);
    // The pointer moved over the map while 読み is on: the name under it and its reading.
    void readingsHover(QPoint pixel);
    // 市町村名リスト: the list of the visible names (false with the message when too many).
    bool buildNameList();
    // The prefecture window's 市町村名リスト: 読み on and the list of the map just drawn.
    bool openNameList();
    void setNameListOrder(NameListOrder order);
    void setNameListReverse(bool on);
    // 旧市町村名を除く: the pre-merger borders follow its opposite, then the list is rebuilt.
    void setNameListExcludeOld(bool on);
    // A click on a row: the name (and its reading) highlighted over the map.
    void highlightNameListRow(int row);
    // An edited reading; refused with a message when no line of yomi.lst could hold it.
    bool setNameListReading(int row, const std::string& reading);
    // 読みがな保存: the list merged into the table, written, read back.
    bool saveReadings();
    // リスト保存: the list as a text file.
    bool exportNameList(const std::string& path);
    // ---- the features of the open map
    LineController& lines() { return lines_; }
    const LineController& lines() const { return lines_; }
    LabelController& labels() { return labels_; }
    const LabelController& labels() const { return labels_; }
    SymbolController& symbols() { return symbols_; }
    const SymbolController& symbols() const { return symbols_; }
    PaintController& paint() { return paint_; }
    const PaintController& paint() const { return paint_; }
    LegendController& legend() { return legend_; }
    const LegendController& legend() const { return legend_; }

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
    // New measurement figures: the fields set are shown (the others stay).
    void panelUpdated(const oboro::PanelUpdate& update);

protected:
    void draw() override;
    bool switchOutsideRules(Switch s, bool on) override;

private:
    void setRaw(Switch s, bool on) { switchField(switches_, s) = on; }
    void switchFollowed(Switch s, bool on);
    // Painting, 範囲指定, +, 距離 and 面積 exclude each other: t is armed, the others not
    // (Navigate: none of them).
    void useMapTool(MouseToolId t);
    bool anyMapTool() const;
    bool loadInto(const std::vector<int>& areas);
    // Runs f on the map as a saved picture shows it: paint replayed even while painting,
    // no please-wait notice; the decorations a drawing moves are put back afterwards.
    template <class F> auto withPictureScene(F&& f);
    void showPanel(const PanelUpdate& u);
    void finishPath(const PathEvent& e);
    void installMeasuringLayers();
    // The scene of the features' layers for a drawing.
    void sceneOfFeatures(ToolSwitches& t) const;
    void afterSearchedArea();
    void installReadingsLayer();
    void readingsSwitched(bool on);

    LineController lines_{*this};
    LabelController labels_{*this};
    SymbolController symbols_{*this};
    PaintController paint_{*this};
    LegendController legend_{*this, paint_};
    bool drawing_ = false;
    std::vector<NameListRow> nameListEdits_; // readings edited in the list, not yet saved
    PlacedTextPainter readingsPainter_;      // the readings map's texts, rendered once
};

} // namespace oboro
