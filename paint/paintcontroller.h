#pragma once
// Painting of the open map: the paint records (kept in map units and replayed at every
// drawing), the palette of eight slots and the selected one, the paint window's boxes,
// and the switches painting takes over while it runs and gives back when it ends; paint
// files, paint by name and data paint, which all make ordinary paint records. The state
// is the controller's own; the windows read it through const views and change it through
// the operations, each of which draws what changed and announces `changed`.
#include "paint/datapaint.h"
#include "paint/legend.h"
#include "paint/paint.h"
#include "view/render.h"
#include "view/switches.h"

#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

// The paint window's boxes.
struct PaintOptions {
    bool show = true;             // 表示
    bool whiteBackground = false; // 背景白色
    bool wardPaint = false;       // 区ペイント
    bool preMergerPaint = false;  // 旧町村ペイント
    bool namesOverPaint = false;  // 市町村名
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

class PaintController : public QObject {
    Q_OBJECT
public:
    explicit PaintController(MapContext& map, QObject* parent = nullptr);

    const PaintRecords& records() const { return records_; }
    const PaintPalette& palette() const { return palette_; }
    int selectedSlot() const { return slot_; } // 0..7, −1 for none
    const PaintOptions& options() const { return options_; }
    // Painting runs: the map's clicks fill, the view and the borders are locked.
    bool painting() const;
    // The records are drawn with the map (after ペイント終了, a paint file, a data paint).
    bool replayed() const { return replay_; }
    // The last paint or data file read or written (its file name).
    const std::string& fileName() const { return fileName_; }
    // 市町村指定: the names of the map in view, as last built.
    const std::vector<std::string>& nameList() const { return nameList_; }
    // 背景白色 as it was at the last click while painting: the list names start on white.
    bool listNamesOnWhite() const { return listNamesOnWhite_; }

    // ---- painting
    // 新規ペイント: false when the user kept the old paint (confirm answered no).
    bool start(const std::function<bool(const Message&)>& confirm);
    void resume();                                        // 追加ペイント
    void end();                                           // ペイント終了
    // A map click while painting: the region under it is filled and recorded.
    bool paintAt(int px, int py);
    void undo();                                          // 前に戻す
    void selectSlot(int slot);
    void setOption(bool PaintOptions::*option, bool on);
    // A legend made now stays on when painting ends (painting gives its switches back
    // then); nothing when not painting.
    void keepLegendAfterPainting();

    // ---- the palette
    void setSlot(int slot, Color color, uint8_t pattern); // "..." and "//"
    void resetPalette();                                  // 色リセット
    void applyColorSet(int index);                        // 塗り色
    // パターンコピー: the first slots take the samples of the legend's rows.
    void takeLegendSamples(const LegendSettings& legend);

    // ---- paint files, paint by name and data paint
    // 保　存: the background, the palette and (unless colorsOnly) the records.
    bool saveFile(const std::string& path, bool colorsOnly);
    // 読　込: background and palette, and the records (replacing them, or after them with
    // append); a bad file is told (file and line) and changes nothing. Ends painting.
    bool loadFile(const std::string& path, bool colorsOnly, bool append);
    // 市町村指定: the names of the map in view, duplicates as name(county or city), sorted;
    // also written to paintlist.lst.
    const std::vector<std::string>& buildNameList();
    // 実行: fills every name position of the name (a designated city: its wards) with the
    // selected slot while painting. Returns the number of records made.
    int paintByName(const std::string& name);
    // データ: a points file, or a statistics file painted in classes; replaces the
    // records and ends painting. Nothing when the file was refused (told, nothing changed).
    std::optional<DataPaintOutcome> dataPaint(const std::string& path, int classes, ClassMethod method);

    // A work file's paint: the records (replayed as after ペイント終了 when there are
    // any), the palette and 背景白色. Painting must have stopped. No drawing.
    void restore(const std::vector<PaintRecord>& records, const PaintPalette& palette, bool whiteBackground);

    // ---- what a new map resets
    // 県 指 定: painting stops where it is (its switches are not given back), no slot is
    // selected and the records go.
    void stopForNewSelection();
    // 決　定: the map just loaded starts without paint.
    void clearRecords();

    // ---- what the drawing reads
    // The replay of the records for RenderHooks::paintReplay; borderLines as for
    // paintReplayLayer.
    Layer replayLayer(const Layer* borderLines) const;
    // The scene of the cached picture, and of a saved picture (the paint as after
    // ペイント終了, even while painting).
    void sceneOfDrawing(ToolSwitches& t) const;
    void sceneOfPicture(ToolSwitches& t) const;
    // After the map while painting: the fills replayed over the whole map, then the
    // names over them when 市町村名 asks for them (hooks: the drawing's own layers).
    void drawOverMap(const RenderContext& ctx, const RenderHooks& hooks) const;

signals:
    void changed();
    // Painting starts: what the tools showed over the map goes.
    void paintingStarts();
    // A statistics file painted its classes: they are the rows of the legend, titled with
    // the file's name.
    void classesPainted(const std::string& title, const std::vector<oboro::LegendRow>& rows);

private:
    // The layers that would stop a fill go off while painting (their state is kept for
    // the end unless a view restore is pending); no slot, the paint tool takes the clicks.
    std::vector<std::pair<Switch, bool>> preparePainting();
    // A switch the paint window's boxes set: through the rules, past the painting lock
    // that keeps the other controls from changing it.
    void setOwnSwitch(Switch s, bool on);
    // The paint of a file is shown through the replay, as after ペイント終了.
    void finishFilePaint();
    bool paintAtNamePosition(int32_t x, int32_t y);

    MapContext& map_;
    PaintRecords records_;
    PaintPalette palette_;
    int slot_ = -1;
    PaintOptions options_;
    bool replay_ = false;
    bool listNamesOnWhite_ = false;
    std::array<bool, kPaintSavedSwitches.size()> saved_{};
    bool whiteBefore_ = false; // the white background before painting took it
    std::string fileName_;
    std::vector<std::string> nameList_;
};

} // namespace oboro
