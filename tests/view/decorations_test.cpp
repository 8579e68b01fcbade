/*
 * Checks the decorations drawn over the map picture: degree and ten-minute lines, mesh lines,
 * degree figures, the credit notice, the scale bar, the centre cross, the frame, the corner area
 * name and mesh names read from a file. Each test builds a Fixture, whose canvas, view and
 * settings are bound together in one RenderContext, calls one draw routine, and counts pixels of a
 * colour in rectangles worked out from the view's scale. The last test runs the same routines as
 * layers through DrawMap.
 */
#include "common/paths.h"
#include "support/testsupport.h"
#include "view/decorations.h"
#include "view/layers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace oboro;

namespace {

// A view of 133.5°E–135.5°E and 33.5°N–35.5°N on a 600-pixel picture: 0.03 pixels per
// x unit, 0.02 per y unit; 134°E is column 150, 135°E column 450, 35°N row 150, 34°N
// row 450.
ViewState degreeView()
{
    ViewState v;
    // The centre is 134.5°E, 34.5°N. One degree is 10000 x units and 15000 y units, so 134°E is x
    // 120000 and column 300 + (120000 − 125000)·0.03 = 150.
    v.centerX = 125000;
    v.centerY = 157500;
    v.scaleX = 0.03f;
    v.scaleY = 0.02f;
    v.wgs = true; // the grids ignore it
    return v;
}

// ctx is declared last so that every member it is built from is constructed before it.
struct Fixture {
    MapStore store;
    ViewState view;
    DisplayState d;
    MainSwitches sw;
    ToolSwitches tools;
    CollectingSink sink;
    Canvas canvas;
    DecorationState st;
    RenderContext ctx{canvas, store, view, d, sw, tools, sink};

    // The canvas is a square of imageSide pixels filled with the default background colour, which
    // the tests compare against as empty.
    explicit Fixture(const ViewState& v = degreeView()) : view(v), canvas(v.imageSide, v.imageSide, DisplayState{}.BackColor)
    {
        setExtent();
        sw.approvalNotice = false;
        // FunColor gets a fixed value that the ten-minute and mesh counts look for.
        d.FunColor = 0x808080;
    }
    // Pixel rows grow downward while map y grows north, so the lower-left corner is pixel (0,
    // imageSide). With degreeView this gives an extent of (115000, 142500) to (135000, 172500).
    void setExtent()
    {
        const QPoint ll = PixelToMap(view, 0, view.imageSide);
        const QPoint ur = PixelToMap(view, view.imageSide, 0);
        view.extent = {ll.x(), ll.y(), ur.x(), ur.y()};
    }
    // Counts over the half-open rectangle [x1, x2) × [y1, y2).
    int count(Color c, int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += canvas.pixel(x, y) == c;
        return n;
    }
    int column(Color c, int x) const { return count(c, x, 0, x + 1, canvas.height()); }
    int row(Color c, int y) const { return count(c, 0, y, canvas.width(), y + 1); }
};

TEST(Graticule, WholeDegreeAndTenMinuteLines)
{
    Fixture f;
    f.sw.tenMinuteLines = true;
    DrawGraticule(f.ctx, f.st);
    // Degree lines in DoColor across the whole picture (no datum shift).
    EXPECT_GE(f.column(f.d.DoColor, 150), 599);
    EXPECT_GE(f.column(f.d.DoColor, 450), 599);
    EXPECT_GE(f.row(f.d.DoColor, 150), 590); // less the crossing ten-minute meridians
    EXPECT_GE(f.row(f.d.DoColor, 450), 590);
    // Column 151 has no meridian, so its only degree-coloured pixels are where the 35° and 34°
    // parallels (rows 150 and 450) cross it.
    EXPECT_EQ(f.column(f.d.DoColor, 151), 2); // only where the parallels cross
    // Ten minutes east of 134°: x = 121666 → column 199; ten minutes north of 34°: row 400.
    EXPECT_GE(f.column(f.d.FunColor, 199), 590);
    EXPECT_GE(f.row(f.d.FunColor, 400), 590);
    EXPECT_LT(f.column(f.d.FunColor, 175), 20); // crossings only
    // The recorded graticule rectangle is inclusive and covers the whole 600-pixel picture.
    EXPECT_EQ(f.st.graticuleRect.left, 0);
    EXPECT_EQ(f.st.graticuleRect.top, 0);
    EXPECT_EQ(f.st.graticuleRect.right, 599);
    EXPECT_EQ(f.st.graticuleRect.bottom, 599);
}

TEST(Graticule, DottedTenMinuteLinesAndNoneWhenOff)
{
    Fixture f;
    f.sw.tenMinuteLines = true;
    f.d.tenMinuteLinesDotted = true;
    DrawGraticule(f.ctx, f.st);
    // A dotted line lights roughly half of the column's 600 pixels, so a count between 200 and 400
    // separates it from both a solid line and no line.
    const int dotted = f.column(f.d.FunColor, 199);
    EXPECT_GT(dotted, 200);
    EXPECT_LT(dotted, 400);

    // With tenMinuteLines left off, no ten-minute line is drawn at all.
    Fixture g;
    DrawGraticule(g.ctx, g.st);
    EXPECT_EQ(g.column(g.d.FunColor, 199), 0);
}

TEST(Graticule, EveryOtherDegreeLabelsEvenBandsAtBothEnds)
{
    Fixture f;
    f.sw.degreeNumbers = true;
    f.sw.everyOtherDegree = true;
    f.d.DoColor = 0x0000C0; // lines apart from the black figures
    DrawGraticule(f.ctx, f.st);
    // The longitude figure for 134° starts 8 pixels left of its meridian at column 150.
    const int s = 8;
    // 34° (band 10): " 34°" at (5, 446) and at (trunc(600 − 22.4), 446).
    EXPECT_GT(f.count(kBlack, 5, 446, 5 + 30, 446 + 11), 10);
    EXPECT_GT(f.count(kBlack, 577, 446, 600, 446 + 11), 10);
    // 35° (band 11) is not labelled.
    EXPECT_EQ(f.count(kBlack, 0, 140, 60, 160), 0);
    EXPECT_EQ(f.count(kBlack, 540, 140, 600, 160), 0);
    // 134° (band 12): top at (142, 5), bottom at (142, trunc(600 − 13.6)).
    EXPECT_GT(f.count(kBlack, 150 - s, 5, 150 - s + 30, 5 + 11), 10);
    EXPECT_GT(f.count(kBlack, 150 - s, 586, 150 - s + 30, 600), 10);
    // 135° (band 13) is not labelled.
    EXPECT_EQ(f.count(kBlack, 430, 0, 480, 20), 0);
    EXPECT_EQ(f.count(kBlack, 430, 580, 480, 600), 0);
    // Without every other degree, 35° is labelled too.
    Fixture g;
    g.sw.degreeNumbers = true;
    g.d.DoColor = 0x0000C0;
    DrawGraticule(g.ctx, g.st);
    EXPECT_GT(g.count(kBlack, 5, 146, 35, 157), 10);
}

TEST(Graticule, LabelSizeAndNoticeSizeAtSide1200)
{
    // Doubling the side together with both scales keeps the same map area. At that size both the
    // degree figures and the notice use a 16-point font.
    ViewState v = degreeView();
    v.sizeFactor = 2;
    v.imageSide = 1200;
    v.scaleX *= 2;
    v.scaleY *= 2;
    Fixture f(v);
    f.sw.degreeNumbers = true;
    DrawDegreeLabels(f.ctx, f.st);
    EXPECT_EQ(f.canvas.fontSize(), 16);
    f.st.approvalNotice = "出典";
    DrawApprovalNotice(f.ctx, f.st);
    EXPECT_EQ(f.canvas.fontSize(), 16);
}

TEST(Mesh, WideViewHasFourAndTwoSubdivisions)
{
    // About 1500 km across: 0.0036 pixels per x unit, 0.0024 per y unit.
    ViewState v = degreeView();
    v.scaleX = 0.0036f;
    v.scaleY = 0.0024f;
    Fixture f(v);
    // The view must be wider than 400 km in the middle for the mesh to use its wide layout with
    // four and two subdivisions.
    ASSERT_GT(middleSideKm(f.view), 400.0f);
    f.d.DoColor = 0x0000C0;
    DrawMapMesh(f.ctx, f.st);
    // Half a degree (134.5°, x = 125000) is column 300; a quarter (x = 122500, column 291)
    // has no line, only crossings.
    EXPECT_GT(f.column(f.d.FunColor, 300), 500);
    EXPECT_LT(f.column(f.d.FunColor, 291), 50);
    // Twenty minutes (y = 155000) is row 306 (an odd subdivision: width 1); ten minutes
    // (y = 157500, row 300) has none.
    EXPECT_GT(f.row(f.d.FunColor, 306), 500);
    EXPECT_LT(f.row(f.d.FunColor, 300), 50);
    // Forty minutes (y = 160000, row 294) in DoColor, width 2.
    EXPECT_GT(f.row(f.d.DoColor, 294) + f.row(f.d.DoColor, 293) + f.row(f.d.DoColor, 295), 1000);
}

// A view whose picture is 2·w km wide at latitude 34.5°.
ViewState scaleView(float halfWidthKm, int side = 600)
{
    ViewState v = degreeView();
    v.imageSide = side;
    // d1 is the km per degree of longitude at the centre latitude.
    const float d1 = Distance(1.0f, latitudeOf(v.centerY), 0.0f, latitudeOf(v.centerY));
    // The picture is side/scaleX = 20000·w/d1 x units, which is 2·w/d1 degrees, or 2·w km. For w =
    // 75 and d1 ≈ 91.7 this gives scaleX ≈ 0.0367.
    v.scaleX = static_cast<float>(side) * 10.0f * d1 / (200000.0f * halfWidthKm);
    v.scaleY = v.scaleX;
    return v;
}

TEST(ScaleBar, BoxesForTheViewWidth)
{
    struct Case {
        float w;
        int boxes, km;
    } cases[] = {{3000, 4, 500}, {1500, 5, 200}, {700, 5, 100}, {300, 4, 50}, {150, 5, 20},
                 {75, 5, 10},    {30, 4, 5},     {15, 5, 2},    {7, 5, 1},    {4, 0, 0}};
    for (const Case& c : cases) {
        const ScaleBarLayout l = scaleBarLayout(scaleView(c.w));
        // The layout recovers the half width from the view to within 0.1 %.
        EXPECT_NEAR(l.halfWidthKm, c.w, c.w * 1e-3f);
        EXPECT_EQ(l.boxes, c.boxes) << c.w;
        EXPECT_EQ(l.boxKm, c.km) << c.w;
    }
}

TEST(ScaleBar, LengthMatchesDistance)
{
    for (int side : {600, 1200}) {
        Fixture f(scaleView(75, side));
        ASSERT_TRUE(DrawScaleBar(f.ctx, f.st));
        const ScaleBarState& b = f.st.scaleBar;
        // q is 1 at side 600 and 2 at side 1200. The bar's corner and height scale with it.
        const int q = side / 600;
        const int x0 = 350 * q, y0 = 550 * q;
        EXPECT_TRUE(b.drawn);
        EXPECT_EQ(b.height, 6 * q);
        // Five boxes of 10 km: the bar's ends are 50 km apart on the map.
        const QPoint a = PixelToMap(f.view, x0, y0);
        const QPoint e = PixelToMap(f.view, x0 + b.width, y0);
        // The distance is measured along the centre latitude, as scaleView assumes.
        const float km = Distance(longitudeOf(a.x()), latitudeOf(f.view.centerY), longitudeOf(e.x()),
                                  latitudeOf(f.view.centerY));
        EXPECT_NEAR(km, 50.0f, 0.5f);
        // Black first box, white second, black outline.
        EXPECT_EQ(f.canvas.pixel(x0 + 2, y0 + 2), kBlack);
        EXPECT_EQ(f.canvas.pixel(x0 + b.width / 5 + 3, y0 + 2), kWhite);
        EXPECT_EQ(f.canvas.pixel(x0 + b.width - 1, y0), kBlack);
        // One pixel past the outline the background shows.
        EXPECT_EQ(f.canvas.pixel(x0 + b.width + 1, y0 + 2), f.d.BackColor);
        // 91.7 km is one degree of longitude at 34.5°N, about cos 34.5° × 111.3 km.
        EXPECT_NEAR(f.st.kmPerDegree, 91.7f, 0.5f);
        // Figures above the bar.
        EXPECT_GT(f.count(kBlack, x0, y0 - 5 * q - 2 * f.canvas.textHeight(), x0 + b.width + 20, y0 - 1), 20);
    }
}

TEST(ScaleBar, NoBarWhenTooNarrow)
{
    Fixture f(scaleView(4));
    EXPECT_FALSE(DrawScaleBar(f.ctx, f.st));
    EXPECT_FALSE(f.st.scaleBar.drawn);
    EXPECT_EQ(f.count(kBlack, 0, 0, 600, 600), 0);
    ViewState unset = degreeView();
    // A view with zero scale gives zero boxes.
    unset.scaleX = 0.0f; // before any view set-up
    EXPECT_EQ(scaleBarLayout(unset).boxes, 0);
}

TEST(ScaleBar, PositionOutsideThePictureComesBack)
{
    Fixture f(scaleView(75));
    // x 700 lies beyond the 600-pixel picture. Drawing moves the bar back to (390, 480) and stores
    // that position, and pixel (392, 482) falls inside its black first box.
    f.st.scaleBar.x = 700;
    ASSERT_TRUE(DrawScaleBar(f.ctx, f.st));
    EXPECT_EQ(f.canvas.pixel(392, 482), kBlack);
    EXPECT_EQ(f.st.scaleBar.x, 390);
    EXPECT_EQ(f.st.scaleBar.y, 480);
}

TEST(ScaleBar, HitBoxAndDrop)
{
    ScaleBarState s;
    s.width = 100;
    s.height = 12;
    // At side 1200 the default position (350, 550) doubles to (700, 1100). The hit box reaches 10
    // pixels beyond the bar on every side: 120 by 32 for a 100 by 12 bar.
    EXPECT_EQ(scaleBarHitBox(s, 1200), QRect(690, 1090, 710 + 100 - 690, 1110 + 12 - 1090));
    // The drop point is halved back to 600-pixel units, and 601 truncates to 300.
    dropScaleBar(s, 601, 301, 1200);
    EXPECT_EQ(s.x, 300);
    EXPECT_EQ(s.y, 150);
}

TEST(Decorations, CentreCrossAndFrame)
{
    Fixture f;
    DrawCentreCross(f.ctx);
    EXPECT_EQ(f.canvas.pixel(280, 300), 255u);
    EXPECT_EQ(f.canvas.pixel(319, 300), 255u);
    EXPECT_EQ(f.canvas.pixel(320, 300), f.d.BackColor);
    EXPECT_EQ(f.canvas.pixel(300, 280), 255u);
    // Each arm is 40 pixels long (280 to 319), and the two arms share the centre pixel: 40 + 40 −
    // 1 = 79.
    EXPECT_EQ(f.count(255, 0, 0, 600, 600), 79);

    DrawFrame(f.ctx); // 地図枠 unchecked
    EXPECT_EQ(f.count(f.d.WakuColor, 0, 0, 600, 600), 0);
    // With frame on and width 1, only the outermost ring of pixels takes the frame colour. Pixel 1
    // stays background and the cross inside is untouched.
    f.d.frame = true;
    f.d.WakuWidth = 1;
    DrawFrame(f.ctx);
    for (int i : {0, 299, 599}) {
        EXPECT_EQ(f.canvas.pixel(0, i), f.d.WakuColor);
        EXPECT_EQ(f.canvas.pixel(599, i), f.d.WakuColor);
        EXPECT_EQ(f.canvas.pixel(i, 0), f.d.WakuColor);
        EXPECT_EQ(f.canvas.pixel(i, 599), f.d.WakuColor);
    }
    EXPECT_EQ(f.canvas.pixel(1, 299), f.d.BackColor);
    EXPECT_EQ(f.canvas.pixel(300, 300), 255u); // clear inside
}

TEST(Decorations, CornerNameOnlyForOneArea)
{
    Fixture f;
    // With exactly one area selected, its name goes in the bottom-left corner at 12 points from x
    // 25. With two areas nothing is written.
    f.store.selectedAreas = {13};
    DrawCornerPrefName(f.ctx);
    const int w = f.canvas.textWidth(areaInfo(13).name);
    EXPECT_EQ(f.canvas.fontSize(), 12);
    EXPECT_GT(f.count(f.d.TownFontColor, 25, 575, 25 + w, 600), 20);
    EXPECT_EQ(f.count(f.d.TownFontColor, 0, 0, 600, 574), 0);

    Fixture g;
    g.store.selectedAreas = {13, 14};
    DrawCornerPrefName(g.ctx);
    EXPECT_EQ(g.count(g.d.TownFontColor, 0, 0, 600, 600), 0);
}

TEST(Decorations, CreditAtTheTopLeft)
{
    Fixture f;
    f.st.approvalNotice = "データ";
    DrawApprovalNotice(f.ctx, f.st);
    const int w = f.canvas.textWidth("データ");
    // The notice starts at (5, 5), and no black pixel appears right of its text.
    EXPECT_GT(f.count(kBlack, 5, 5, 5 + w, 5 + f.canvas.textHeight()), 20);
    EXPECT_EQ(f.count(kBlack, 5 + w + 2, 0, 600, 600), 0);

    // Data that asks for no credit gets none.
    Fixture g;
    // The default notice is empty, and an empty notice draws nothing.
    EXPECT_TRUE(DecorationState{}.approvalNotice.empty());
    DrawApprovalNotice(g.ctx, g.st);
    EXPECT_EQ(g.count(kBlack, 0, 0, 600, 600), 0);
}

TEST(MeshNames, NamesFromTheFileCentredOnTheirPoints)
{
    QTemporaryDir dir;
    const QString saved = programFolder();
    setProgramFolder(dir.path());
    // The second name lies far east of the view, and the line "bad" must not raise any message in
    // the sink.
    test::writeSjisFile(dir.path(), "MapData/mesh1.lbl",
                        "1,125000,157500,大阪,10,255\n1,900000,157500,遠方,10,255\nbad\n");
    Fixture f;
    DrawMeshNames(f.ctx, 1);
    DrawMeshNames(f.ctx, 2); // no file: nothing
    // The program folder is restored before the assertions, so a failure cannot leave the
    // temporary folder in place for other tests.
    setProgramFolder(saved);
    const QPoint p = MapToPixel(f.view, 125000, 157500);
    // The name is centred on its point: it has pixels on both sides, and none above 12 rows over
    // it.
    EXPECT_GT(f.count(255, p.x() - 20, p.y() - 10, p.x(), p.y() + 10), 10);
    EXPECT_GT(f.count(255, p.x(), p.y() - 10, p.x() + 20, p.y() + 10), 10);
    EXPECT_EQ(f.count(255, 0, 0, 600, p.y() - 12), 0);
    EXPECT_TRUE(f.sink.messages.empty());
}

TEST(Decorations, InstalledLayersDrawThroughTheMap)
{
    Fixture f;
    // baseScale is set to the view's scaleX so that the view counts as set up for drawing.
    f.view.baseScale = 0.03f;
    f.sw.drawingEnabled = true;
    // Borders and search paint are off, so the pixels checked come only from the decoration
    // layers.
    f.sw.prefBorders = false;
    f.sw.townBorders = false;
    f.sw.searchPaint = false;
    f.sw.scaleBar = true;
    f.sw.centreMark = true;
    f.sw.graticule = true;
    f.d.frame = true;
    RenderHooks hooks;
    NameOptions opt;
    installNameAndDecorationLayers(hooks, opt, f.st);
    const DrawResult r = DrawMap(f.ctx, PrepareDrawing(f.view, f.sw), hooks);
    ASSERT_TRUE(r.drawn);
    EXPECT_TRUE(r.scaleBarDrawn);
    EXPECT_TRUE(f.st.scaleBar.drawn);
    EXPECT_EQ(f.canvas.pixel(280, 300), 255u);
    EXPECT_EQ(f.canvas.pixel(1, 300), f.d.WakuColor);
    EXPECT_GE(f.column(f.d.DoColor, 150), 500);
}

} // namespace
