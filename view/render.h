#pragma once
// The one drawing operation of the map. DrawMap draws the whole picture from scratch as
// an ordered table of small steps (view/render.cpp), each under its condition, over const
// inputs: the store, the view, the display state and the switches. Only the canvas and
// the message sink are written. The view is made ready for the drawing by its caller
// (PrepareDrawing). Layers that belong to other tools are entry points in RenderHooks,
// called by their step; an empty entry draws nothing.
#include "common/canvas.h"
#include "common/messages.h"
#include "mapdata/store.h"
#include "view/display.h"
#include "view/projection.h"

#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace oboro {

// Everything a layer reads while the map is drawn, and the picture it draws on.
struct RenderContext {
    Canvas& canvas;
    const MapStore& store;
    const ViewState& view;
    const DisplayState& display;
    const MainSwitches& switches;
    const ToolSwitches& tools;
    MessageSink& messages;
};

using Layer = std::function<void(const RenderContext&)>;
// A layer that reports whether it drew (scale bar, legend).
using DrawnLayer = std::function<bool(const RenderContext&)>;
using Notice = std::function<void(const std::string&)>;

// Texts a layer will write in one font, laid out on a second thread while the map's
// lines are drawn (Canvas::layOutTexts).
struct TextsAhead {
    Canvas::FontChoice font;
    std::vector<std::string> texts;
};

// Entry points of the layers and windows of other tools, in drawing order. A layer that
// must remember what it drew keeps that in its own captured state.
struct RenderHooks {
    // The texts of the layers below to be laid out ahead (texts kept already are not).
    std::function<std::vector<TextsAhead>(const RenderContext&)> textsAhead;
    Notice showPleaseWait;        // "地図を描いています" while drawing many areas
    std::function<void()> hidePleaseWait;
    Layer graticule;              // graticule (below or above the map)
    Layer mesh;                   // survey mesh grid
    Layer paintBorderLines;       // displayed map lines used as fill borders
    Layer paintReplay;            // replay of the paint records
    Notice showMeasuring;         // "%s の面積を計算しています"
    std::function<void()> closeMeasuring;
    Layer searchPaintWithArea;    // search paint measuring the searched regions
    Layer searchPaint;            // plain search paint
    Layer townNames;              // municipality names
    Layer duplicateNames;         // duplicate-name entries
    Layer cityNames;              // designated-city names
    Layer readings;               // readings of the names (読みがな地図)
    Layer islands;
    Layer mountains;
    Layer prefNameCorner;         // prefecture name in the lower-left corner
    Layer centreMark;
    Layer approvalNotice;
    Layer meshNames;              // first level
    Layer meshNames2;             // second level
    DrawnLayer scaleBar;
    DrawnLayer legend;
    Layer frame;
    Layer distanceCircles;
    Layer mapLines;               // map lines and rail lines
    Layer railCredit;             // the rail data's credit, under the map data's own
    Layer symbols;
    Layer labels;
    Layer lineEditorRedraw;       // the map line editor's pending redraw
    Layer prefNames;
    Layer prefSeats;
    Layer officeMarks;
    std::function<void()> resetMeasurementPath; // the path of the distance tool
    Layer lineEditorEditedLine;   // the edited line of the map line editor
    // Long drawings (the print sizes): told after each of the kDrawStages stages (done of
    // total); returning false stops the drawing there (DrawResult::cancelled).
    std::function<bool(int done, int total)> progress;
};

inline constexpr int kDrawStages = 6;
inline constexpr int kPleaseWaitAreas = 30;

// What a drawing reports.
struct DrawResult {
    bool drawn = false;
    bool cancelled = false;      // the progress hook stopped the drawing
    ViewRecompute view;          // report, magnification label, range refusal
    bool mapDrawn = false;       // the steps of the map itself ran (legend editor 地図)
    bool scaleBarDrawn = false;  // the scale bar step drew a bar
    bool legendDrawn = false;    // the legend step drew the legend
    // After every drawing (drawn = true) the main window enables ペイント, 地図凡例,
    // 地図記号, the menu 記号, 範囲指定 (navy text), 表示設定, 円, 都道府県名, ｺﾋﾟｰ, 距離,
    // the 概算 box and label, 県, the GSI box and label, 鉄道路線図 and 面積.
};

inline constexpr const char* kPleaseWaitText = "地図を描いています";

// The colour behind text anchored at a pixel and the colour a flood fill started there
// replaces: the pixel's colour, or BackColor when the pixel is outside the picture or
// has one of the line and text colours.
Color FillTarget(const Canvas& c, const DisplayState& d, int px, int py);

// The first stage of every drawing, run by its caller on the view it keeps before the
// steps: nothing while drawing is off or a work file is still setting the view;
// otherwise the view's scales, image side and visible extent recomputed for the drawing
// (RecomputeView), its range refused or not.
std::optional<ViewRecompute> PrepareDrawing(ViewState& view, const MainSwitches& sw);

// Draws the whole map over a view that PrepareDrawing made ready, given its result. Returns
// with drawn = false when nothing was drawn (no prepared view, or a refused range: the
// previous picture stays). Writes nothing but the canvas and the message sink.
DrawResult DrawMap(const RenderContext& ctx, const std::optional<ViewRecompute>& prepared, const RenderHooks& hooks);

// What lives between the drawings of the cached picture: the counters, the version
// picture and whether the last drawing drew the legend (its box can be grabbed).
struct RenderState {
    long mappingCount = 0;    // drawings of the map itself, shown as "Mapping %d" in a hidden label
    long thumbnailCount = 0;  // every fifth drawing refreshes the thumbnail
    long drawCount = 0;       // shown in the small counter label
    bool legendDrawn = false;
    QImage thumbnail;         // 64 × 64 version picture

    // The last drawing refreshed the thumbnail.
    bool thumbnailRefreshed() const { return thumbnailCount > 0 && thumbnailCount % kThumbnailEvery == 0; }
    static constexpr int kThumbnailEvery = 5;
};

inline constexpr int kThumbnailSide = 64;

// After a drawing of the cached picture (nothing unless it was drawn): the counters, the
// legend flag and, every fifth drawing, the thumbnail of the picture.
void RecordDrawing(RenderState& state, const DrawResult& result, const Canvas& picture);

// Everything one drawing reads and writes, owned together (the headless command's,
// tests' and benchmarks' scene; the main window owns the same pieces itself).
struct DrawingScene {
    MapStore store;
    ViewState view;
    DisplayState display;
    MainSwitches sw;
    ToolSwitches tools;
    CollectingSink sink;
    Canvas canvas;
    RenderContext ctx{canvas, store, view, display, sw, tools, sink};

    DrawingScene() = default;
    DrawingScene(const DrawingScene&) = delete;
    DrawingScene& operator=(const DrawingScene&) = delete;

    // The view made ready (PrepareDrawing) and the map drawn.
    DrawResult draw(const RenderHooks& hooks = {}) { return DrawMap(ctx, PrepareDrawing(view, sw), hooks); }
};

} // namespace oboro
