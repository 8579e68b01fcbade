#pragma once
// The open map as one window-free object: the map data, the view, the look, the
// switches and the decorations, with the user's actions as operations, and the
// features, each a controller of its own (map lines, labels, symbols, painting, the
// legend, readings, search, measuring, distance circles), whose layers it installs.
// Windows show this state and call its operations; every reset and every switch chain
// is written here once. An operation announces what it changed on the context's signals
// (switches, view, map, tools, look) or on the feature's own; a drawing reports through
// `drawn`.
#include "common/canvas.h"
#include "common/messages.h"
#include "lines/linecontroller.h"
#include "labels/islandeditcontroller.h"
#include "labels/labelcontroller.h"
#include "mapdata/loader.h"
#include "mapdata/store.h"
#include "measure/circlecontroller.h"
#include "measure/measurecontroller.h"
#include "mountains/mountaincontroller.h"
#include "names/nameeditcontroller.h"
#include "names/namelisteditcontroller.h"
#include "names/readingscontroller.h"
#include "labels/prefnames.h"
#include "office/officecontroller.h"
#include "paint/legendcontroller.h"
#include "paint/paintcontroller.h"
#include "rail/railcontroller.h"
#include "search/searchcontroller.h"
#include "symbols/symbolcontroller.h"
#include "view/decorations.h"
#include "view/display.h"
#include "view/mapcontext.h"
#include "view/mapexport.h"
#include "view/mapprint.h"
#include "view/names.h"
#include "view/navigation.h"
#include "view/projection.h"
#include "view/render.h"
#include "workfile/workfile.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace oboro {

// Outcome of releasing a range drag.
enum class RangeOutcome { Applied, Refused, NotArmed };

class MapSession : public MapContext {
    Q_OBJECT
public:
    explicit MapSession(MessageSink& messages, QObject* parent = nullptr);
    ~MapSession() override;

    // What reads the map files of areas into a store (the loader; tests give their own).
    using MapReader =
        std::function<bool(MapStore& target, const std::vector<int>& areas, const LoadOptions& opt, MessageSink& sink)>;
    void setMapReader(MapReader reader) { readMapFiles_ = std::move(reader); }
    const MapReader& mapReader() const { return readMapFiles_; }

    void setWgs(bool on);
    // Off: no cached picture is drawn at all (the headless command, which draws only the
    // picture it writes, with drawPicture).
    void setCachedPictureDrawn(bool on) { cachedPictureDrawn_ = on; }
    // On (the window's default): a new selection reads ahead what the windows show, the
    // railway lists, the mountain and island files (their faults told before the
    // drawing) and the search index. Off (the headless command): each waits until it is
    // asked for.
    void setReadAhead(bool on);
    // On (the default): a map load reads the municipality code list the data paint and
    // the search paint go by. A headless drawing that paints neither leaves it unread.
    void setCodeListRead(bool on) { codeListRead_ = on; }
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
    // The square dragged with 範囲指定 (corner and side in pixels) becomes the view, or
    // is refused (too small: the one-second timer brings the standard range back).
    RangeOutcome applyRangeSquare(QPoint corner, int side);
    // The scale bar dropped at a pixel with the mouse: drawn there.
    void moveScaleBar(QPoint at);
    // A press here grabs the scale bar (strictly inside what was drawn).
    bool scaleBarGrabbable(QPoint pixel) const;
    // The one-second timer after a refused range: the standard range comes back.
    void rangeTimerFired();
    bool rangeRefused() const { return rangeRefused_; }
    bool goBack();
    bool canGoBack() const { return !backHistory_.empty(); }
    bool viewLocked() const { return painting_; }
    // Esc: the armed map tool that waits for a click (範囲指定, +, 面積, a label's
    // position) stops waiting. False when none was armed. Painting ends in its window.
    bool endActiveTool();

    // ---- search
    // Shows a found municipality (the search's choice): its area alone is read, the view
    // set up on it and the map drawn once. Paint records stay.
    bool showSearchResult(const SearchResult& r, const SearchCandidate& chosen, const std::string& typedText);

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
    ReadingsController& readings() { return readings_; }
    const ReadingsController& readings() const { return readings_; }
    SearchController& search() { return search_; }
    const SearchController& search() const { return search_; }
    MeasureController& measure() { return measure_; }
    const MeasureController& measure() const { return measure_; }
    CircleController& circles() { return circles_; }
    const CircleController& circles() const { return circles_; }
    MountainController& mountains() { return mountains_; }
    const MountainController& mountains() const { return mountains_; }
    PrefNameController& prefNames() { return prefNames_; }
    const PrefNameController& prefNames() const { return prefNames_; }
    OfficeController& office() { return office_; }
    const OfficeController& office() const { return office_; }
    RailController& rail() { return rail_; }
    const RailController& rail() const { return rail_; }
    NameEditController& nameEdits() { return nameEdits_; }
    const NameEditController& nameEdits() const { return nameEdits_; }
    IslandEditController& islandEdits() { return islandEdits_; }
    const IslandEditController& islandEdits() const { return islandEdits_; }
    NameListEditController& nameListEdits() { return nameListEdits_; }
    const NameListEditController& nameListEdits() const { return nameListEdits_; }

    // ---- the user's work
    // The work on the map: paint records, labels, the legend, stamped symbols, shown map
    // lines. It is unsaved unless the state is what the last saved or loaded work file
    // holds (workSaved()): undoing back to the saved state leaves nothing to lose, and the
    // files of one feature (a paint or label file, say) hold only part of it.
    bool hasUnsavedWork() const { return !workKinds().empty() && !workSaved(); }
    // The kinds of work on the map, in Japanese (ペイント, ラベル, …), for a question.
    std::vector<std::string> workKinds() const;
    // ---- work files
    // The editing state as a work file holds it.
    WorkFile workFile() const;
    // ﾌｧｲﾙ保存: the state written to path (a temporary file renamed over it). A text the
    // format cannot hold or a failed write is told; an older file stays as it was.
    bool saveWorkFile(const std::string& path);
    // ﾌｧｲﾙ読込: the whole file is read and checked first; a file that fails is told (file,
    // line, what was expected) and nothing changes. Then the saved areas are loaded with
    // the saved view and the state restored, and the map is drawn once.
    bool loadWorkFile(const std::string& path);
    // The work file last saved or loaded (empty after 県 指 定): the name proposed by the
    // next save.
    const std::string& workFilePath() const { return workFilePath_; }
    // The state is what the last saved or loaded work file holds (nothing to lose), or no
    // map is shown.
    bool workSaved() const;
    // 鉄道路線図, 駅名 and 主要駅 as the work file keeps them.
    RailwaySwitches railways() const { return {rail_.linesShown(), rail_.stationsShown(), rail_.mainOnly()}; }

    // ---- drawing
    // A fresh picture of the map at an image side (600 to 7200 ÷ the reduction), drawn
    // without touching the cached picture or the view; null if it could not be drawn.
    QImage drawPicture(int side, DrawStatus* status = nullptr);
    // The map as on screen without what is written over it (leaveOutTexts): the picture
    // the 面積 tool walks.
    QImage drawRegionsPicture();
    // 印刷用に保存: the map drawn at a print side (600 to 7200) and written with its
    // resolution; the open map stays as it is. A cancel or failure leaves no file.
    ExportOutcome exportPicture(const MapExport& what, const ExportProgress& progress);
    // 印刷: the map drawn for the page of a printer or a PDF file at the device's
    // resolution (see mapprint.h); the open map stays as it is. False with why.
    bool printMap(QPagedPaintDevice& device, QString& why);

signals:
    // A drawing refused the range: the views start the one-second timer.
    void rangeRefusedSignal();
    // A work file was saved or loaded (its name, what is saved).
    void workFileChanged();

protected:
    void draw() override;
    bool switchOutsideRules(Switch s, bool on) override;

private:
    void setRaw(Switch s, bool on) { switchField(switches_, s) = on; }
    // Painting, 範囲指定, +, 距離 and 面積 exclude each other: t is armed, the others not
    // (Navigate: none of them).
    void useMapTool(MouseToolId t);
    bool loadInto(const std::vector<int>& areas);
    bool loadInto(const std::vector<int>& areas, const LoadOptions& opt);
    // Puts the state of a checked work file in place (its areas already loaded in next).
    void applyWorkFile(const WorkFile& f, MapStore&& next);
    // Loads and draws the areas; a new selection (not a reload of the same one) also
    // discards the labels, the map lines and the stamps.
    bool loadSelection(const std::vector<int>& areas, bool preMergerBorders, bool newSelection);
    // What every new selection discards: the labels, the listed map lines, the stamps.
    void discardOverlays();
    // Runs f on the map as a saved picture shows it: paint replayed even while painting,
    // no please-wait notice; the decorations a drawing moves are put back afterwards.
    // f runs on the scene of a picture of the map as it is; regionsOnly: without what is
    // written over the map (leaveOutTexts), the picture the area walk counts.
    template <class F> auto withPictureScene(F&& f, bool regionsOnly = false);
    // One drawing of the cached picture (draw() repeats it for what came meanwhile).
    void drawOnce();
    // The scene of the features' layers for a drawing.
    void sceneOfFeatures(ToolSwitches& t) const;
    // The marks of the mouse tools over the cached picture go.
    void clearMarks();
    // What the measurements ask of the session.
    MeasureHooks measureHooks();

    MapReader readMapFiles_;
    ToolSwitches scene_;           // the layers' scene of the last drawing
    BackHistory backHistory_;
    bool rangeRefused_ = false;    // a refused range waits for its timer

    LineController lines_{*this};
    LabelController labels_{*this};
    SymbolController symbols_{*this};
    PaintController paint_{*this};
    LegendController legend_{*this, paint_};
    ReadingsController readings_{*this};
    PrefNameController prefNames_{*this};
    OfficeController office_{*this, readings_, prefNames_};
    CircleController circles_{*this};
    NameEditController nameEdits_{*this};
    NameListEditController nameListEdits_{*this};
    IslandEditController islandEdits_{*this};
    SearchController search_{*this};
    MeasureController measure_{*this, search_, measureHooks()};
    MountainController mountains_{*this};
    RailController rail_{*this, lines_, labels_};
    bool drawing_ = false;
    std::string workFilePath_;
    std::vector<std::string> savedWork_; // the lines of the work file last saved or loaded
    bool redrawPending_ = false; // a drawing was asked for while one ran
    bool cachedPictureDrawn_ = true;
    bool readAhead_ = true;
    bool codeListRead_ = true;
};

} // namespace oboro
