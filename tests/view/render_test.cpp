/*
 * Checks the border drawing and the full drawing pipeline. The Borders tests run DrawBoundaryLines
 * on a 600-pixel canvas in unit scale and read pixels, flood fills and colour counts to see which
 * line tables are drawn under which switches, in which pen, and that outlines close. ClosedWalk is
 * compared with referenceWalk, a plain projection of each point. The DrawMap tests use Pipeline,
 * which records every hook call, to check the order of layers and progress stages, stopping, and
 * what DrawResult and RecordDrawing report; the last test checks that texts announced ahead are
 * laid out before their layer writes them.
 */
#include "view/borders.h"
#include "view/render.h"

#include "support/mapfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace oboro;

namespace {

// A colour used to pre-fill canvases and as a flood-fill brush, so a test can count which pixels a
// drawing changed or a fill reached.
constexpr Color kPaint = 0x12AB34;

using test::unitView;

// Appends one record to the table of that kind; xy holds two values per point, and a refused
// append fails the test.
void add(MapStore& s, LineKind k, std::vector<int32_t> xy)
{
    ASSERT_TRUE(s.line(k).append(xy.data(), static_cast<int>(xy.size() / 2)));
}

// Everything off except what a test turns on.
MainSwitches noSwitches()
{
    MainSwitches sw;
    sw.prefBorders = false;
    sw.townBorders = false;
    sw.searchPaint = false;
    return sw;
}

// Counts pixels of exactly this colour over the whole canvas.
int countColor(const Canvas& c, Color color)
{
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            n += c.pixel(x, y) == color;
    return n;
}

// One border drawing: an empty store, the unit view, default display settings, all switches off
// and a 600 × 600 canvas in the default background colour.
struct Fixture {
    MapStore store;
    ViewState view = unitView();
    DisplayState d;
    MainSwitches sw = noSwitches();
    // The canvas takes a fresh DisplayState's BackColor, which matches d's as long as a test
    // leaves it alone, so untouched pixels compare equal to d.BackColor.
    Canvas canvas{600, 600, DisplayState{}.BackColor};
    void draw() { DrawBoundaryLines(canvas, store, view, d, sw); }
};

TEST(Borders, MunicipalityIsAClosedOutline)
{
    Fixture f;
    f.sw.townBorders = true;
    // A square and an irregular pentagon, both closed rings.
    add(f.store, LineKind::Town, {100, 100, 200, 100, 200, 200, 100, 200, 100, 100});
    add(f.store, LineKind::Town, {300, 300, 420, 330, 450, 470, 350, 520, 280, 410, 300, 300});
    f.draw();
    // The unit view maps a unit to a pixel with rows flipped: (100, 100) is pixel (100, 500), and
    // (150, 100) lies on the square's bottom edge.
    EXPECT_EQ(f.canvas.pixel(100, 500), f.d.TownColor);
    EXPECT_EQ(f.canvas.pixel(150, 500), f.d.TownColor);
    const Color back = f.d.BackColor;
    f.canvas.setBrush(kPaint);
    // Inside the square: 99 × 99 pixels, nothing outside.
    EXPECT_EQ(f.canvas.floodFill(150, 450, back), 99 * 99);
    EXPECT_EQ(f.canvas.pixel(50, 50), back);
    // The pentagon's inside is filled from a point within it and must stay bounded: over 10000
    // pixels but under 130 × 220, so the fill did not leak out.
    const long inner = f.canvas.floodFill(370, 200, back);
    EXPECT_GT(inner, 10000);
    EXPECT_LT(inner, 130 * 220);
    // A far corner keeps the background, another sign that neither fill escaped.
    EXPECT_EQ(f.canvas.pixel(590, 10), back);
}

TEST(Borders, DottedWardBordersLeaveGaps)
{
    for (bool dotted : {true, false}) {
        Fixture f;
        f.sw.townBorders = true;
        f.d.wardBordersDotted = dotted;
        add(f.store, LineKind::Ku, {100, 300, 200, 300});
        f.draw();
        int set = 0;
        for (int x = 100; x < 200; ++x)
            set += f.canvas.pixel(x, 300) == f.d.KuColor;
        // Dotted, every other pixel of the 100 is set, starting with the first; solid, all 100.
        EXPECT_EQ(set, dotted ? 50 : 100) << dotted;
        EXPECT_EQ(f.canvas.pixel(100, 300), f.d.KuColor);
    }
}

TEST(Borders, DottedPenOfWidthTwoDrawsSolid)
{
    Fixture f;
    f.sw.townBorders = true;
    f.d.TownWidth = 2;
    f.d.wardBordersDotted = true;
    add(f.store, LineKind::Ku, {100, 300, 200, 300});
    f.draw();
    // With a pen two pixels wide the dotted setting has no effect: every pixel of the row is set.
    for (int x = 100; x < 200; ++x)
        ASSERT_EQ(f.canvas.pixel(x, 300), f.d.KuColor) << x;
}

// Every border layer sets the last pixel of its records: the outlines that painting fills
// are closed even where every record of a junction ends there.
TEST(Borders, PrefectureBorderAndCoastlineSetBothEnds)
{
    Fixture f;
    f.sw.prefBorders = true;
    add(f.store, LineKind::Pref, {100, 100, 150, 130});
    add(f.store, LineKind::Coast, {300, 100, 350, 130});
    f.draw();
    // Both ends of each one-segment record are set: (100, 100) is pixel (100, 500) and (150, 130)
    // is (150, 470).
    EXPECT_EQ(f.canvas.pixel(100, 500), f.d.PrefColor);
    EXPECT_EQ(f.canvas.pixel(150, 470), f.d.PrefColor);
    EXPECT_EQ(f.canvas.pixel(300, 500), f.d.CoastColor);
    EXPECT_EQ(f.canvas.pixel(350, 470), f.d.CoastColor);
}

TEST(Borders, ClosedWalkSetsTheLastPixelWhenTheLastPointsShareIt)
{
    Fixture f;
    f.sw.prefBorders = true;
    f.view.scaleX = f.view.scaleY = 0.1f; // points 3 units apart share a pixel
    add(f.store, LineKind::Pref, {1000, 1000, 1500, 1000, 1503, 1000});
    f.draw();
    // The last point projects onto the same pixel as the one before it, and that pixel must still
    // be set.
    const QPoint last = MapToPixel(f.view, 1503, 1000);
    EXPECT_EQ(f.canvas.pixel(last.x(), last.y()), f.d.PrefColor);
}

TEST(Borders, OldSwitchChoosesTheExtraPrefectureTable)
{
    for (bool old : {false, true}) {
        Fixture f;
        f.sw.prefBorders = true;
        f.sw.preMergerBorders = old;
        add(f.store, LineKind::Pref, {100, 100, 200, 100});
        add(f.store, LineKind::NewPref, {100, 200, 200, 200});
        add(f.store, LineKind::OldPref, {100, 300, 200, 300});
        f.draw();
        // The main prefecture table (row 500) is drawn either way; the new table (row 400) only
        // without the old switch, the old table (row 300) only with it.
        EXPECT_EQ(f.canvas.pixel(150, 500), f.d.PrefColor);
        EXPECT_EQ(f.canvas.pixel(150, 400) == f.d.PrefColor, !old);
        EXPECT_EQ(f.canvas.pixel(150, 300) == f.d.PrefColor, old);
    }
}

TEST(Borders, LayerConditions)
{
    // Table, switch setter, expected colour at the line's middle (background: not drawn).
    struct Case {
        const char* what;
        LineKind kind;
        void (*set)(MainSwitches&, DisplayState&);
        bool drawn;
    };
    const Case cases[] = {
        {"coast box off", LineKind::Coast, [](MainSwitches&, DisplayState& d) { d.coastline = false; }, false},
        {"lake shore", LineKind::Lake, [](MainSwitches&, DisplayState&) {}, true},
        {"Hokkaido lake shore", LineKind::HLake, [](MainSwitches&, DisplayState&) {}, true},
        {"pref off", LineKind::Pref, [](MainSwitches&, DisplayState&) {}, false},
        {"lake pref needs 湖境界", LineKind::LakePref, [](MainSwitches& s, DisplayState&) { s.prefBorders = true; }, false},
        {"lake pref", LineKind::LakePref,
         [](MainSwitches& s, DisplayState&) { s.prefBorders = s.lakeBorders = true; }, true},
        {"town off", LineKind::Town, [](MainSwitches&, DisplayState&) {}, false},
        {"ward needs 政令都市区界", LineKind::Ku,
         [](MainSwitches& s, DisplayState& d) { s.townBorders = true; d.wardBorders = false; }, false},
        {"old needs 旧", LineKind::NTown, [](MainSwitches& s, DisplayState&) { s.townBorders = true; }, false},
        {"second old", LineKind::OTown,
         [](MainSwitches& s, DisplayState&) { s.townBorders = s.preMergerBorders = true; }, true},
        {"lake border needs 市区町村界", LineKind::LakeBorder, [](MainSwitches& s, DisplayState&) { s.lakeBorders = true; }, false},
        {"lake border", LineKind::LakeBorder,
         [](MainSwitches& s, DisplayState&) { s.lakeBorders = s.townBorders = true; }, true},
    };
    // Each case starts from a fresh fixture with everything off; lake borders are drawn solid so
    // the middle pixel at (150, 300) is set whenever the line is drawn.
    for (const Case& k : cases) {
        Fixture f;
        f.d.lakeBordersDotted = false;
        add(f.store, k.kind, {100, 300, 200, 300});
        k.set(f.sw, f.d);
        f.draw();
        EXPECT_EQ(f.canvas.pixel(150, 300) != f.d.BackColor, k.drawn) << k.what;
    }
}

TEST(Borders, PenColours)
{
    DisplayState d;
    // townBordersInBackColor beats allInCoastColor for the municipal and pre-merger pens,
    // allInCoastColor turns every pen to the coast colour, and preMergerInTownColor gives
    // pre-merger borders the municipal colour.
    EXPECT_EQ(townBorderColor(d), d.TownColor);
    EXPECT_EQ(oldBorderColor(d), d.NTownColor);
    d.preMergerInTownColor = true;
    EXPECT_EQ(oldBorderColor(d), d.TownColor);
    d.allInCoastColor = true;
    EXPECT_EQ(townBorderColor(d), d.CoastColor);
    EXPECT_EQ(oldBorderColor(d), d.CoastColor);
    EXPECT_EQ(prefBorderColor(d), d.CoastColor);
    EXPECT_EQ(wardBorderColor(d), d.CoastColor);
    d.townBordersInBackColor = true; // 背景色と同色 wins over 海岸線の色に揃える
    EXPECT_EQ(townBorderColor(d), d.BackColor);
    EXPECT_EQ(oldBorderColor(d), d.BackColor);
    EXPECT_EQ(prefBorderColor(d), d.CoastColor);
}

TEST(Borders, BackgroundColouredMunicipalBordersAreInvisible)
{
    Fixture f;
    f.sw.townBorders = true;
    f.sw.preMergerBorders = true;
    f.d.townBordersInBackColor = true;
    f.d.allInCoastColor = true;
    add(f.store, LineKind::Town, {100, 100, 200, 100, 200, 200, 100, 100});
    add(f.store, LineKind::NTown, {300, 100, 400, 200});
    add(f.store, LineKind::Ku, {100, 400, 200, 400});
    f.draw();
    // Only the ward border (in the coast colour) shows.
    EXPECT_EQ(countColor(f.canvas, f.d.BackColor), 600 * 600 - 51);
    EXPECT_EQ(countColor(f.canvas, f.d.CoastColor), 51);
}

TEST(Borders, LakeBordersUseThePreMergerColourAndOldBordersGoSolidUnderSearchPaint)
{
    Fixture f;
    f.sw.townBorders = true;
    f.sw.lakeBorders = true;
    f.sw.preMergerBorders = true;
    f.sw.searchPaint = true;
    f.d.lakeBordersDotted = false;
    add(f.store, LineKind::LakeBorder, {100, 300, 200, 300});
    add(f.store, LineKind::NTown, {100, 200, 200, 200});
    f.draw();
    // The lake border takes the pre-merger colour, and with search paint on every pixel of the
    // pre-merger line at row 400 is set.
    EXPECT_EQ(f.canvas.pixel(150, 300), f.d.NTownColor);
    for (int x = 100; x < 200; ++x)
        ASSERT_EQ(f.canvas.pixel(x, 400), f.d.NTownColor) << x;
}

// The walk draws exactly what projecting every point with MapToPixel and drawing a line
// to each gives (its back-stroke goes to the last point on another pixel).
void referenceWalk(Canvas& c, const LineTable& t, const ViewState& v)
{
    // Each record is projected point by point, drawn as a polyline, then stroked from its last
    // point back toward the nearest earlier point on a different pixel, which leaves the last
    // pixel set.
    t.forEachRecord([&](int n, const int32_t* xy) {
        std::vector<QPoint> p;
        for (int i = 0; i < n; ++i)
            p.push_back(MapToPixel(v, xy[2 * i], xy[2 * i + 1]));
        c.moveTo(p[0].x(), p[0].y());
        for (int i = 1; i < n; ++i)
            c.lineTo(p[i].x(), p[i].y());
        if (n >= 2) {
            int k = n - 2;
            // k walks back past points that share the last point's pixel.
            while (k >= 0 && p[k] == p[n - 1])
                --k;
            c.moveTo(p[n - 1].x(), p[n - 1].y());
            if (k >= 0)
                c.lineTo(p[k].x(), p[k].y());
            else if (c.pen.width <= 1)
                c.setPixel(p[0].x(), p[0].y(), c.pen.color);
            else
                c.lineTo(p[0].x(), p[0].y());
        }
    });
}

TEST(Borders, FastWalkEqualsPlainProjection)
{
    std::mt19937 rng(11);
    // 300 random-walk records of 1 to 300 points, moving up to 60 units per step on each axis, all
    // starting inside one 20000-unit square around the view centre.
    std::uniform_int_distribution<int> start(150000, 170000), step(-60, 60), len(1, 300);
    LineTable table(400000);
    for (int r = 0; r < 300; ++r) {
        std::vector<int32_t> xy;
        int x = start(rng), y = start(rng);
        const int n = len(rng);
        for (int i = 0; i < n; ++i) {
            xy.push_back(x);
            xy.push_back(y);
            x += step(rng);
            y += step(rng);
        }
        ASSERT_TRUE(table.append(xy.data(), n));
    }
    for (float scale : {0.002f, 0.02f, 0.1f}) {
        for (int width : {1, 2}) {
            for (PenStyle style : {PenStyle::Solid, PenStyle::Dot}) {
                ViewState v = unitView();
                v.wgs = true;
                v.centerX = v.centerY = 160000;
                v.scaleX = scale;
                v.scaleY = scale * 0.8f;
                Canvas a(600, 600), b(600, 600);
                a.setPen(0x0000FF, width, style);
                b.setPen(0x0000FF, width, style);
                ClosedWalk(a, table, v);
                referenceWalk(b, table, v);
                // Every scale, width and style must give identical images, with more than 100
                // pixels drawn so that two empty images cannot pass.
                ASSERT_TRUE(a.image() == b.image()) << scale << " " << width << " " << static_cast<int>(style);
                ASSERT_GT(countColor(a, 0x0000FF), 100) << scale << " " << width << " " << static_cast<int>(style);
            }
        }
    }
}

TEST(FillTargetRule, Cases)
{
    DisplayState d;
    Canvas c(10, 10, d.BackColor);
    const Color lineColours[] = {d.CoastColor, d.TownColor, d.TownFontColor, d.KuColor, d.PrefColor,
                                 d.DoColor, d.FunColor, d.LabelColor, d.KanaFontColor};
    for (Color col : lineColours) {
        c.setPixel(3, 3, col);
        // A pixel in any of these line or text colours is filled as if it were background.
        EXPECT_EQ(FillTarget(c, d, 3, 3), d.BackColor) << col;
    }
    c.setPixel(3, 3, kPaint);
    // Any other colour is its own fill target.
    EXPECT_EQ(FillTarget(c, d, 3, 3), kPaint);
    c.setPixel(3, 3, d.NTownColor); // pre-merger borders are not in the list
    EXPECT_EQ(FillTarget(c, d, 3, 3), d.NTownColor);
    // Points off the 10 × 10 canvas, on either axis, give the background.
    EXPECT_EQ(FillTarget(c, d, -1, 3), d.BackColor);
    EXPECT_EQ(FillTarget(c, d, 3, 10), d.BackColor);
}

// ------------------------------------------------------------------ DrawMap

struct Pipeline : DrawingScene {
    // Names of the hooks in the order they ran, with the wait and measuring texts and the progress
    // stages in between.
    std::vector<std::string> calls;
    int stopAt = 0; // the progress stage that stops the drawing (0: none)

    // One selected area and a 20000-unit data extent set up at magnification 1, with drawing
    // enabled and search paint off; tests switch on what they need.
    Pipeline()
    {
        store.selectedAreas = {12};
        store.dataExtent = Extent{100000, 150000, 120000, 170000};
        SetUpView(view, store, 1);
        sw.drawingEnabled = true;
        sw.searchPaint = false;
    }
    // Returns a layer that only appends its name to calls.
    Layer rec(const char* name)
    {
        return [this, name](const RenderContext&) { calls.push_back(name); };
    }
    RenderHooks allHooks()
    {
        RenderHooks h;
        h.showPleaseWait = [this](const std::string& t) { calls.push_back("wait:" + t); };
        h.hidePleaseWait = [this] { calls.push_back("unwait"); };
        h.graticule = rec("graticule");
        h.mesh = rec("mesh");
        h.paintBorderLines = rec("paintBorderLines");
        h.paintReplay = rec("paintReplay");
        h.showMeasuring = [this](const std::string& t) { calls.push_back("measuring:" + t); };
        h.closeMeasuring = [this] { calls.push_back("closeMeasuring"); };
        h.searchPaintWithArea = rec("searchPaintWithArea");
        h.searchPaint = rec("searchPaint");
        h.townNames = rec("townNames");
        h.duplicateNames = rec("duplicateNames");
        h.cityNames = rec("cityNames");
        h.islands = rec("islands");
        h.mountains = rec("mountains");
        h.prefNameCorner = rec("prefNameCorner");
        h.centreMark = rec("centreMark");
        h.approvalNotice = rec("approvalNotice");
        h.meshNames = rec("meshNames");
        h.meshNames2 = rec("meshNames2");
        // Scale bar and legend return whether they drew; these say yes, which DrawResult then
        // reports.
        h.scaleBar = [this](const RenderContext&) { calls.push_back("scaleBar"); return true; };
        h.legend = [this](const RenderContext&) { calls.push_back("legend"); return true; };
        h.frame = rec("frame");
        h.distanceCircles = rec("distanceCircles");
        h.mapLines = rec("mapLines");
        h.railCredit = rec("railCredit");
        h.symbols = rec("symbols");
        h.labels = rec("labels");
        h.lineEditorRedraw = rec("lineEditorRedraw");
        h.prefNames = rec("prefNames");
        h.prefSeats = rec("prefSeats");
        h.officeMarks = rec("officeMarks");
        h.resetMeasurementPath = [this] { calls.push_back("resetPath"); };
        h.lineEditorEditedLine = rec("editedLine");
        // Logs each stage as done/total and asks to stop when done reaches stopAt.
        h.progress = [this](int done, int total) {
            calls.push_back("stage" + std::to_string(done) + "/" + std::to_string(total));
            return done != stopAt;
        };
        return h;
    }
};

TEST(DrawMap, NothingWhileDrawingIsOffOrAViewIsRestored)
{
    Pipeline p;
    p.canvas.resize(600, 600, kPaint);
    p.sw.drawingEnabled = false;
    EXPECT_FALSE(p.draw(p.allHooks()).drawn);
    p.sw.drawingEnabled = true;
    p.view.viewRestore = true;
    // A restored view is not drawn either; the pre-filled canvas keeps every pixel and no hook,
    // not even the wait notice, runs.
    EXPECT_FALSE(p.draw(p.allHooks()).drawn);
    EXPECT_EQ(countColor(p.canvas, kPaint), 600 * 600);
    EXPECT_TRUE(p.calls.empty());
}

TEST(DrawMap, LayersInTheirOrder)
{
    Pipeline p;
    // 31 selected areas, every optional layer and tool switched on and a search name, so each hook
    // shows up once in its place.
    p.store.selectedAreas.assign(31, 1);
    p.sw.graticule = true;
    p.sw.graticuleBelow = false;
    p.sw.searchPaint = true;
    p.sw.searchTotalArea = true;
    p.sw.labels = true;
    p.sw.scaleBar = true;
    p.sw.centreMark = true; // no centre mark under search paint
    p.display.islandNames = p.display.mountainNames = p.display.meshNames = p.display.meshSubNames = true;
    p.display.prefNameLabels = true;
    p.display.officeMarks = true;
    p.tools.paintBorderLines = p.tools.lineFilesListed = true;
    p.tools.railLinesDrawn = true;
    p.tools.paintReplay = true;
    p.tools.legendShown = true;
    p.tools.lineEditorRedrawPending = p.tools.lineEditorShowsEdited = true;
    p.tools.searchName = "千代田区";
    const DrawResult r = p.draw(p.allHooks());
    ASSERT_TRUE(r.drawn);
    // The wait notice opens the drawing and closes after the distance circles, before the
    // overlays; the measuring notice brackets only the area search, and the centre mark is left
    // out under search paint.
    const std::vector<std::string> expected = {
        "wait:地図を描いています", "stage1/6", "paintBorderLines", "paintReplay",
        "measuring:千代田区 の面積を計算しています", "searchPaintWithArea", "closeMeasuring", "stage2/6", "townNames",
        "duplicateNames", "cityNames", "stage3/6", "islands", "mountains", "prefNameCorner", "approvalNotice",
        "graticule", "meshNames", "meshNames2", "scaleBar", "stage4/6", "legend", "frame", "distanceCircles",
        "unwait", "mapLines", "railCredit", "symbols", "labels", "stage5/6", "lineEditorRedraw", "prefNames", "officeMarks",
        "resetPath", "editedLine", "stage6/6"};
    EXPECT_EQ(p.calls, expected);
    EXPECT_TRUE(r.mapDrawn);
    EXPECT_TRUE(r.scaleBarDrawn);
    EXPECT_TRUE(r.legendDrawn);
    EXPECT_FALSE(r.cancelled);
}

TEST(DrawMap, AStageThatSaysStopEndsTheDrawingThere)
{
    Pipeline p;
    p.store.selectedAreas.assign(31, 1);
    p.sw.scaleBar = true;
    p.stopAt = 3;
    const DrawResult r = p.draw(p.allHooks());
    EXPECT_FALSE(r.drawn);
    EXPECT_TRUE(r.cancelled);
    // Stopping at stage 3 skips every later layer but still closes the wait notice; the result is
    // cancelled, not drawn.
    const std::vector<std::string> expected = {"wait:地図を描いています", "stage1/6", "stage2/6", "townNames",
                                               "duplicateNames", "cityNames", "stage3/6", "unwait"};
    EXPECT_EQ(p.calls, expected);
}

TEST(DrawMap, WithoutTheMapOnlyTheOverlays)
{
    Pipeline p;
    p.tools.legendMap = false;
    p.tools.distanceCircles = false;
    p.tools.legendShown = true;
    p.sw.labels = true;
    add(p.store, LineKind::Coast, {110000, 155000, 115000, 165000});
    const DrawResult r = p.draw(p.allHooks());
    ASSERT_TRUE(r.drawn);
    // Without the map the first three stages and the wait notice's opening are skipped, the
    // overlays still run and the coast line is never drawn, so the canvas stays plain background.
    const std::vector<std::string> expected = {"stage4/6", "legend",   "frame",     "unwait",    "mapLines",
                                               "symbols",  "labels",   "stage5/6",  "resetPath", "stage6/6"};
    EXPECT_EQ(p.calls, expected);
    EXPECT_EQ(countColor(p.canvas, p.display.BackColor), 600 * 600);
    EXPECT_FALSE(r.mapDrawn);
}

TEST(DrawMap, NoNamesWithoutMunicipalBorders)
{
    for (bool borders : {true, false}) {
        Pipeline p;
        p.sw.townBorders = borders;
        p.sw.townNames = true;
        ASSERT_TRUE(p.draw(p.allHooks()).drawn);
        // Town names, duplicates and city names each run once with municipal borders and not at
        // all without them.
        for (const char* layer : {"townNames", "duplicateNames", "cityNames"})
            EXPECT_EQ(std::count(p.calls.begin(), p.calls.end(), layer), borders ? 1 : 0) << layer << borders;
        EXPECT_TRUE(p.sw.townNames); // the switches are the caller's
    }
}

TEST(DrawMap, PenAfterTheBordersHasTheMunicipalColour)
{
    Pipeline p;
    p.display.townBordersDotted = true;
    p.display.TownWidth = 1;
    p.sw.townBorders = true;
    p.tools.paintBorderLines = p.tools.lineFilesListed = true;
    Pen seen;
    RenderHooks h;
    // The hook sees the pen the border layers left on the canvas.
    h.paintBorderLines = [&](const RenderContext& c) { seen = c.canvas.pen; };
    p.draw(h);
    EXPECT_EQ(seen.color, p.display.TownColor);
    EXPECT_EQ(seen.style, PenStyle::Dot); // the municipal layer's pen stays
    // With the municipal borders off the prefecture pen is the last one set.
    p.sw.townBorders = false;
    p.display.PrefWidth = 3;
    p.draw(h);
    // The hook still sees the municipal colour, now with the prefecture width of 3.
    EXPECT_EQ(seen.color, p.display.TownColor);
    EXPECT_EQ(seen.width, 3);
}

TEST(DrawMap, BackgroundAndBordersOfARealView)
{
    Pipeline p;
    p.display.setBackColor(kPaint);
    p.display.setWhiteBackground(true);
    p.sw.townBorders = true;
    add(p.store, LineKind::Town, {105000, 155000, 115000, 155000, 115000, 165000, 105000, 165000, 105000, 155000});
    ASSERT_TRUE(p.draw(RenderHooks{}).drawn);
    // A white background overrides the colour set just before it.
    EXPECT_EQ(p.display.BackColor, kWhite);
    EXPECT_EQ(p.canvas.width(), 600);
    const QPoint a = MapToPixel(p.view, 105000, 155000);
    EXPECT_EQ(p.canvas.pixel(a.x(), a.y()), p.display.TownColor);
    const QPoint mid = MapToPixel(p.view, 110000, 160000);
    p.canvas.setBrush(kPaint);
    // The closed municipal square holds a fill from its middle, while the corner outside stays
    // white.
    const long inside = p.canvas.floodFill(mid.x(), mid.y(), kWhite);
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(p.canvas.pixel(1, 1), kWhite);
    // A larger image follows the size factor.
    p.view.sizeFactor = 2;
    p.draw(RenderHooks{});
    EXPECT_EQ(p.canvas.width(), 1200);
}

TEST(RecordDrawing, CountsDrawingsAndRefreshesTheThumbnailEveryFifth)
{
    Pipeline p;
    p.display.setBackColor(kPaint);
    RenderState state;
    for (int i = 1; i <= 5; ++i) {
        // Drawing 2 shows only the overlays, and drawing 4 alone draws the legend.
        p.tools.legendMap = i != 2; // one drawing of the overlays only
        p.tools.legendShown = i == 4;
        RecordDrawing(state, p.draw(p.allHooks()), p.canvas);
        EXPECT_EQ(state.thumbnailRefreshed(), i == 5) << i;
        EXPECT_EQ(state.legendDrawn, i == 4) << i;
    }
    // The thumbnail is a 64 × 64 copy of the canvas, taken on the fifth drawing, when the
    // background was kPaint.
    ASSERT_EQ(state.thumbnail.size(), QSize(64, 64));
    EXPECT_EQ(fromPixel(state.thumbnail.pixel(10, 10)), kPaint);
    EXPECT_EQ(state.drawCount, 5);
    // Five drawings counted, four of them with the map.
    EXPECT_EQ(state.mappingCount, 4);
    // A drawing that did not happen counts nothing.
    p.sw.drawingEnabled = false;
    RecordDrawing(state, p.draw(p.allHooks()), p.canvas);
    EXPECT_EQ(state.drawCount, 5);
    // The thumbnail flag from the fifth drawing stays set as well.
    EXPECT_TRUE(state.thumbnailRefreshed());
}

TEST(DrawMap, RefusedRangeKeepsThePicture)
{
    Pipeline p;
    p.canvas.resize(600, 600, kPaint);
    p.view.rangeApplied = true;
    p.view.magCount = 10000;
    const DrawResult r = p.draw(p.allHooks());
    // The range is refused, which the result reports through view.refused, and the pre-filled
    // canvas is left untouched.
    EXPECT_FALSE(r.drawn);
    EXPECT_TRUE(r.view.refused);
    EXPECT_EQ(countColor(p.canvas, kPaint), 600 * 600);
}

} // namespace

TEST(DrawMap, TheCreditIsLaidOutAheadAndKeptBeforeItsLayerWritesIt)
{
    // The texts the layers announce are laid out on a second thread from the start of the
    // drawing and kept before the first layer that writes them. Without the announcement
    // the layer meets the text unkept and lays it out itself.
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced);
        const std::string credit = announced ? "先に並べる出典（描画の試験）" : "その場で並べる出典（描画の試験）";
        const Canvas::FontChoice font{8, {}, false}; // the credit's size at 600 pixels
        Pipeline p;
        p.sw.approvalNotice = true;
        // The text must not be laid out yet, or the announced pass would prove nothing; each pass
        // uses its own string so the first cannot lay out the second's.
        ASSERT_FALSE(Canvas::keepsText(font, credit));
        RenderHooks h;
        if (announced)
            h.textsAhead = [&](const RenderContext&) { return std::vector<TextsAhead>{TextsAhead{font, {credit}}}; };
        bool keptWhenWritten = false;
        h.approvalNotice = [&](const RenderContext& c) {
            keptWhenWritten = Canvas::keepsText(font, credit);
            c.canvas.setFont(font.size, kBlack);
            c.canvas.textOut(5, 5, credit);
        };
        ASSERT_TRUE(p.draw(h).drawn);
        EXPECT_EQ(keptWhenWritten, announced);
        // After the drawing the text is laid out either way.
        EXPECT_TRUE(Canvas::keepsText(font, credit));
        int ink = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 300; ++x)
                ink += p.canvas.pixel(x, y) == kBlack;
        // The credit leaves more than 50 black pixels in the top-left 300 × 30 corner where it was
        // written.
        EXPECT_GT(ink, 50);
    }
}
