/*
 * Tests for Canvas, a raster surface whose new pixels start white unless another colour is given.
 * The tests cover lines that stop short of their end pixel and are clipped exactly, dotted and XOR
 * pens, and scanline flood fills with solid or hatched brushes. They also cover shapes,
 * unantialiased text whose layouts are kept and may be made on another thread, and pixel reads and
 * bitmap copies. DetailScale multiplies pen widths, dot lengths and hatch spacing. Colours are
 * compared through pixel(), which is empty outside the picture, and the helpers count colours over
 * the whole canvas.
 */
#include "common/canvas.h"
#include "common/sidethread.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <set>

using namespace oboro;

namespace {

// Three test colours, distinct from each other and from black and white, so each count or set of
// colours sees only what one step drew.
constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;
constexpr Color kGreen = 0x00FF00;

// In bounds pixel() always holds a value, so the comparison counts exact matches.
int countColor(const Canvas& c, Color color)
{
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            n += c.pixel(x, y) == color;
    return n;
}

// Dereferencing is valid because the loops never leave the canvas.
std::set<Color> colorsIn(const Canvas& c)
{
    std::set<Color> s;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            s.insert(*c.pixel(x, y));
    return s;
}

// Closed outline of a square with corners (a, a) and (b, b): four line-tos back to the start.
void square(Canvas& c, int a, int b)
{
    c.moveTo(a, a);
    c.lineTo(b, a);
    c.lineTo(b, b);
    c.lineTo(a, b);
    // lineTo leaves its end pixel, but each corner is the start of the next segment, and the first
    // corner is drawn by the first segment, so the outline has no gap.
    c.lineTo(a, a);
}

} // namespace

// Each case traces the end-exclusive rule. From x 2 to 10 sets x 2 to 9, 8 pixels. From y 2 to 9
// sets 7. The slope from (1,1) to (7,4) sets 6, one per step of the longer axis. A zero-length
// line sets nothing.
TEST(CanvasLines, LineToLeavesTheEndPixel)
{
    struct Case {
        int x0, y0, x1, y1, pixels;
    };
    const Case cases[] = {{2, 2, 10, 2, 8}, {2, 2, 2, 9, 7}, {1, 1, 7, 4, 6}, {9, 9, 3, 6, 6}, {5, 5, 5, 5, 0}};
    for (const Case& k : cases) {
        Canvas c(16, 16);
        c.setPen(kBlack);
        c.moveTo(k.x0, k.y0);
        c.lineTo(k.x1, k.y1);
        EXPECT_EQ(countColor(c, kBlack), k.pixels);
        EXPECT_EQ(c.pixel(k.x1, k.y1), kWhite) << "end pixel set";
        if (k.pixels) {
            EXPECT_EQ(c.pixel(k.x0, k.y0), kBlack) << "start pixel unset";
        }
        EXPECT_EQ(c.penPos(), QPoint(k.x1, k.y1));
    }
}

// The big canvas draws the line shifted by 200, so its window from 200 to 239 must match the small
// canvas pixel for pixel, even where the end points lie far outside the small canvas.
TEST(CanvasLines, ClippedLinesMatchUnclippedOnes)
{
    // The same line drawn into a big picture and into a small window of it.
    const int lines[][4] = {{-50, -30, 70, 45}, {-1000, 7, 1000, 12}, {5, -300, 9, 400}, {30, 30, -20, -5}, {-7, 40, 40, -7}};
    for (auto& l : lines) {
        Canvas big(400, 400);
        Canvas small(40, 40);
        big.setPen(kBlack);
        small.setPen(kBlack);
        big.moveTo(l[0] + 200, l[1] + 200);
        big.lineTo(l[2] + 200, l[3] + 200);
        small.moveTo(l[0], l[1]);
        small.lineTo(l[2], l[3]);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(small.pixel(x, y), big.pixel(x + 200, y + 200)) << x << "," << y;
    }
}

// The line spans four billion pixels but only its 20 visible pixels may be stepped, so clipping
// must come before the walk.
TEST(CanvasLines, HugeCoordinatesDoNotHang)
{
    Canvas c(20, 20);
    c.setPen(kBlack);
    c.moveTo(-2000000000, 10);
    c.lineTo(2000000000, 10);
    EXPECT_EQ(countColor(c, kBlack), 20);
}

// A width-1 dotted pen alternates from the start pixel: x 0 to 19 gives the 10 even pixels. A
// width-2 pen draws solid whatever its style.
TEST(CanvasLines, DottedPenAlternatesAndWidePenIsSolid)
{
    Canvas c(20, 3);
    c.setPen(kBlack, 1, PenStyle::Dot);
    c.moveTo(0, 1);
    c.lineTo(20, 1);
    EXPECT_EQ(countColor(c, kBlack), 10);
    EXPECT_EQ(c.pixel(0, 1), kBlack);
    EXPECT_EQ(c.pixel(1, 1), kWhite);

    Canvas w(20, 6);
    w.setPen(kBlack, 2, PenStyle::Dot);
    w.moveTo(2, 2);
    w.lineTo(17, 2);
    for (int x = 2; x <= 17; ++x)
        EXPECT_EQ(w.pixel(x, 2), kBlack) << x;
}

// Drawing the same XOR line, clear-brush rectangle and ellipse twice must restore every pixel.
// copy() detaches the saved image from the canvas.
TEST(CanvasLines, XorTwiceRestoresThePicture)
{
    Canvas c(30, 30);
    c.setBrush(kGreen);
    c.fillRect(5, 5, 20, 20);
    const QImage before = c.image().copy();
    c.setPen(0xFFFF00, 1, PenStyle::Solid, PenMode::Xor);
    c.setBrush(kWhite, BrushStyle::Clear);
    for (int round = 0; round < 2; ++round) {
        c.moveTo(0, 0);
        c.lineTo(29, 17);
        c.rectangle(3, 3, 25, 25);
        c.ellipse(2, 4, 28, 22);
        if (round == 0) {
            EXPECT_NE(c.image(), before);
        }
    }
    EXPECT_EQ(c.image(), before);
}

// floodFill replaces the 4-connected pixels of the given colour with the brush and returns how
// many it changed. The interior of the outline from 4 to 15 is 5 to 14, 10 by 10 pixels. One white
// pixel in the edge lets the fill reach the outside.
TEST(CanvasFill, ClosedOutlineStopsTheFillAndAGapLeaksIt)
{
    Canvas c(20, 20);
    c.setPen(kBlack);
    square(c, 4, 15);
    c.setBrush(kRed);
    EXPECT_EQ(c.floodFill(8, 8, kWhite), 10 * 10);
    EXPECT_EQ(c.pixel(8, 8), kRed);
    EXPECT_EQ(c.pixel(1, 1), kWhite);
    EXPECT_EQ(countColor(c, kRed), 100);

    Canvas g(20, 20);
    g.setPen(kBlack);
    square(g, 4, 15);
    g.setPixel(15, 9, kWhite); // a one-pixel gap in the right edge
    g.setBrush(kRed);
    g.floodFill(8, 8, kWhite);
    EXPECT_EQ(g.pixel(1, 1), kRed);
}

// Filling follows only the four side neighbours, so a corner contact does not spread the fill.
TEST(CanvasFill, DiagonalContactDoesNotConnect)
{
    Canvas c(6, 6);
    c.setBrush(kBlack);
    c.fillRect(0, 0, 6, 6);
    c.setPixel(1, 1, kWhite);
    c.setPixel(2, 2, kWhite); // touches (1, 1) only at a corner
    c.setBrush(kRed);
    EXPECT_EQ(c.floodFill(1, 1, kWhite), 1);
    EXPECT_EQ(c.pixel(2, 2), kWhite);
}

// A start outside the canvas, or on a pixel not of the given colour, fills nothing and returns 0.
TEST(CanvasFill, StartOutsideOrOnAnotherColourDoesNothing)
{
    Canvas c(8, 8);
    c.setBrush(kRed);
    EXPECT_EQ(c.floodFill(-1, 3, kWhite), 0);
    EXPECT_EQ(c.floodFill(3, 3, kBlack), 0);
    EXPECT_EQ(countColor(c, kRed), 0);
}

// The hatch sets only the pattern's pixels, here every eighth row, and the gaps stay the fill
// colour. A later fill started in a gap is then bounded by the border row y 0 and the hatch row y
// 8: rows 1 to 7 by columns 1 to 30, 210 pixels.
TEST(CanvasFill, HatchKeepsTheGapsAndLaterFillsStayInTheirStrip)
{
    Canvas c(32, 32);
    c.setPen(kBlack);
    square(c, 0, 31);
    c.setBrush(kBlue, BrushStyle::Horizontal);
    c.floodFill(5, 5, kWhite);
    for (int y = 1; y < 31; ++y)
        EXPECT_EQ(c.pixel(5, y), (y % 8 == 0) ? kBlue : kWhite) << y;
    // The gaps keep white: a fill between two lines reaches only its strip.
    c.setBrush(kRed);
    EXPECT_EQ(c.floodFill(5, 3, kWhite), 30 * 7);
    EXPECT_EQ(c.pixel(5, 10), kWhite);
}

// Codes 2 to 7 select patterns; on 16 by 16 pixels code 6 sets 60, code 7 sets 64 and the rest set
// 32 each. A fill of the whole white canvas must set exactly the pixels brushCovers reports.
TEST(CanvasFill, EveryPatternCodeMatchesItsRaster)
{
    for (int code : {2, 3, 4, 5, 6, 7}) {
        Canvas c(16, 16);
        c.setBrush(kBlue, brushStyleFromCode(code));
        c.floodFill(0, 0, kWhite);
        int blue = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool on = brushCovers(brushStyleFromCode(code), x, y);
                EXPECT_EQ(c.pixel(x, y), on ? kBlue : kWhite) << code;
                blue += on;
            }
        EXPECT_EQ(blue, code == 6 ? 60 : code == 7 ? 64 : 32) << code;
    }
}

// The lines run at even x from 2 to 1796 and alternately leave the bottom rows or the top rows
// open. The white region therefore winds through every tooth, over a million pixels. A fill that
// recursed once per pixel would run out of stack; reaching (3,1799) shows the whole path was
// followed.
TEST(CanvasFill, LargeRegionNeedsNoRecursion)
{
    Canvas c(1800, 1800);
    // A comb: many narrow teeth connected at the top make a long winding region.
    c.setPen(kBlack);
    for (int x = 2; x < 1798; x += 2) {
        c.moveTo(x, (x % 4 == 0) ? 0 : 3);
        c.lineTo(x, (x % 4 == 0) ? 1797 : 1800);
    }
    c.setBrush(kRed);
    const long n = c.floodFill(1, 1, kWhite);
    EXPECT_GT(n, 1000000);
    EXPECT_EQ(c.pixel(3, 1799), kRed);
}

// rectangle(2,2,8,7) covers x 2 to 7 and y 2 to 6. Its outline of 6 by 5 has 2*6+2*5-4 = 18
// pixels, the corners counted once, and the brush fills inside.
TEST(CanvasShapes, RectangleExcludesRightAndBottom)
{
    Canvas c(12, 12);
    c.setPen(kBlack);
    c.setBrush(kRed);
    c.rectangle(2, 2, 8, 7);
    EXPECT_EQ(c.pixel(2, 2), kBlack);
    EXPECT_EQ(c.pixel(7, 6), kBlack);
    EXPECT_EQ(c.pixel(8, 6), kWhite);
    EXPECT_EQ(c.pixel(7, 7), kWhite);
    EXPECT_EQ(c.pixel(4, 4), kRed);
    EXPECT_EQ(countColor(c, kBlack), 2 * 6 + 2 * 5 - 4);
}

// The triangle fills inside its outline and leaves the far corner white. The ellipse must produce
// only the pen, brush and background colours, with no blended edge pixels.
TEST(CanvasShapes, PolygonAndEllipseFillInside)
{
    Canvas c(40, 40);
    c.setPen(kBlack);
    c.setBrush(kRed);
    c.polygon({{5, 5}, {30, 5}, {5, 30}});
    EXPECT_EQ(c.pixel(10, 10), kRed);
    EXPECT_EQ(c.pixel(30, 30), kWhite);
    EXPECT_EQ(c.pixel(5, 30), kBlack); // the closing edge sets every corner

    Canvas e(40, 40);
    e.setPen(kBlack);
    e.setBrush(kGreen);
    e.ellipse(5, 5, 35, 35);
    EXPECT_EQ(e.pixel(20, 20), kGreen);
    EXPECT_EQ(e.pixel(6, 6), kWhite);
    EXPECT_EQ(colorsIn(e), (std::set<Color>{kWhite, kBlack, kGreen}));
}

// Text is drawn without antialiasing, so only the font colour is added. With a solid brush an
// opaque box starts at the anchor and covers the text's height, ending above row 4 + h. With a
// clear brush no box is drawn.
TEST(CanvasText, TextAddsNoThirdColour)
{
    Canvas c(120, 40, kGreen);
    c.setFont(12, kBlue);
    c.setBrush(kWhite);
    c.textOut(3, 4, "高松市 Ag");
    EXPECT_EQ(colorsIn(c), (std::set<Color>{kGreen, kWhite, kBlue}));
    // The opaque box starts at the anchor and is as high as the text.
    EXPECT_EQ(c.pixel(3, 4), kWhite);
    const int h = c.textHeight("高松市");
    EXPECT_GE(h, fontPixels(12));
    EXPECT_EQ(c.pixel(3, 4 + h), kGreen);

    Canvas t(120, 40, kGreen);
    t.setFont(12, kBlue);
    t.setBrush(kWhite, BrushStyle::Clear);
    t.textOut(3, 4, "高松市");
    EXPECT_EQ(colorsIn(t), (std::set<Color>{kGreen, kBlue}));
    // The three wide characters at size 12 must take more than 10 pixels each.
    EXPECT_GT(t.textWidth("高松市"), 3 * 10);
}

// A text written again (kept from its first writing) gives the pixels a painter gives,
// wherever it lands: inside, across each edge, or off the picture.
TEST(CanvasText, KeptTextsWriteThePaintersPixelsAcrossTheEdges)
{
    const struct {
        int x, y;
    } places[] = {{10, 10}, {-7, 5}, {50, -6}, {45, 30}, {-200, 10}, {3, 100}};
    for (const auto& at : places) {
        Canvas c(60, 36, kGreen);
        c.setFont(11, kBlue);
        c.setBrush(kWhite, BrushStyle::Clear);
        c.textOut(0, 0, "鎌倉市 Ag"); // the first writing keeps the text
        // Clearing leaves only the second writing, which must come from the kept layout.
        c.clear(kGreen);
        c.textOut(at.x, at.y, "鎌倉市 Ag");

        // The reference image is drawn by a QPainter in the map font, at fontPixels(11), with
        // antialiasing off and full hinting. Its baseline is y plus the ascent because the canvas
        // anchors text by its top.
        QImage painted(60, 36, QImage::Format_RGB32);
        painted.fill(QColor::fromRgb(toPixel(kGreen)));
        QPainter p(&painted);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        QFont font(Canvas::mapFontFamily());
        font.setPixelSize(fontPixels(11));
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
        font.setHintingPreference(QFont::PreferFullHinting);
        p.setFont(font);
        p.setPen(QColor::fromRgb(toPixel(kBlue)));
        p.drawText(at.x, at.y + QFontMetrics(font).ascent(), QStringLiteral("鎌倉市 Ag"));
        p.end();
        EXPECT_EQ(c.image(), painted) << at.x << "," << at.y;
        // Only this place lies wholly inside, and the text must show there; off-picture places
        // would otherwise match a plain green picture trivially.
        if (at.x == 10) {
            EXPECT_EQ(colorsIn(c), (std::set<Color>{kGreen, kBlue})); // the text is there
        }
    }
}

TEST(CanvasText, TextsLaidOutOnAnotherThreadAreTheOnesTheCanvasLaysOut)
{
    // A drawing lays out its long texts on a second thread while it draws the lines,
    // with a font of that thread's own; they must be the texts the canvas lays out.
    const std::vector<std::string> texts = {"「国土数値情報（行政区域データ）」（国土交通省）", "鎌倉市 Ag", "x"};
    // Only size is used again below, to give the canvas the same font.
    const Canvas::FontChoice font{13, {}, false};
    std::vector<Canvas::TextStamp> ahead;
    {
        // Leaving the block waits for the side thread, so ahead is complete afterwards.
        SideThread other([&] { ahead = Canvas::layOutTexts(font, texts); });
    }
    ASSERT_EQ(ahead.size(), texts.size());
    Canvas c(10, 10);
    c.setFont(font.size, kBlue);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        // Stamps match field by field: usable, advance, height, and each run's dy, x0 and x1.
        const Canvas::TextStamp& here = c.textStamp(texts[i]);
        EXPECT_TRUE(ahead[i].usable);
        EXPECT_EQ(ahead[i].usable, here.usable);
        EXPECT_EQ(ahead[i].advance, here.advance);
        EXPECT_EQ(ahead[i].height, here.height);
        ASSERT_EQ(ahead[i].runs.size(), here.runs.size());
        for (size_t k = 0; k < here.runs.size(); ++k) {
            EXPECT_EQ(ahead[i].runs[k].dy, here.runs[k].dy);
            EXPECT_EQ(ahead[i].runs[k].x0, here.runs[k].x0);
            EXPECT_EQ(ahead[i].runs[k].x1, here.runs[k].x1);
        }
    }
    // Kept, they are found by a canvas of that font.
    const std::string fresh = "先に並べた文字";
    EXPECT_FALSE(Canvas::keepsText(font, fresh));
    // keepTexts stores laid-out stamps under the font, and a canvas with that font then finds them
    // without its own layout.
    Canvas::keepTexts(font, {fresh}, Canvas::layOutTexts(font, {fresh}));
    EXPECT_TRUE(Canvas::keepsText(font, fresh));
    EXPECT_GT(c.textStamp(fresh).advance, 0);
}

// Reads outside the canvas give an empty value, writes outside are dropped, and toPixel and
// fromPixel convert a colour both ways without change.
TEST(CanvasPixels, ReadOutsideReportsFailure)
{
    Canvas c(4, 4);
    EXPECT_FALSE(c.pixel(4, 0));
    EXPECT_FALSE(c.pixel(0, -1));
    c.setPixel(3, 3, kRed);
    c.setPixel(9, 9, kRed); // ignored
    EXPECT_EQ(c.pixel(3, 3), kRed);
    EXPECT_EQ(fromPixel(toPixel(0x123456)), 0x123456u);
}

TEST(CanvasPixels, CopyStretchAndRecolouredBitmap)
{
    Canvas src(4, 4, kRed);
    src.setPixel(0, 0, kBlue);
    Canvas dst(16, 16);
    // Copying the 4 by 4 source into an 8 by 8 target stretches each source pixel to 2 by 2, and
    // pixels beyond the target keep the canvas white.
    dst.copyRect(QRect(0, 0, 8, 8), src.image(), QRect(0, 0, 4, 4));
    EXPECT_EQ(dst.pixel(1, 1), kBlue); // each source pixel became 2 × 2
    EXPECT_EQ(dst.pixel(2, 2), kRed);
    EXPECT_EQ(dst.pixel(8, 8), kWhite);

    QImage bmp(2, 1, QImage::Format_RGB32);
    bmp.setPixel(0, 0, 0xFFFFFFFF);
    bmp.setPixel(1, 0, 0xFF000000);
    Canvas m(4, 4, kGreen);
    // With a colour given, the bitmap's white pixels take that colour and its black pixels stay
    // black. With nullopt the white pixels are skipped and leave the canvas green.
    m.drawBitmap(1, 1, bmp, kRed);
    EXPECT_EQ(m.pixel(1, 1), kRed);
    EXPECT_EQ(m.pixel(2, 1), kBlack);
    m.drawBitmap(1, 2, bmp, std::nullopt);
    EXPECT_EQ(m.pixel(1, 2), kGreen);
}

// of() gives 4/1 for 7200 against 1800, 4/3 for 2400, and unit at or below 1800. The pixels()
// cases match given*num/den rounded to nearest: 2*4/3 = 2.67 gives 3, and 1*5/3 = 1.67 gives 2. An
// empty scale is unit. reference() matches value*den/num rounded down: 7/4 gives 1, and -1/4 gives
// -1, not 0.
TEST(CanvasDetailScale, FractionsAndLengths)
{
    EXPECT_EQ(DetailScale::of(7200, 1800), (DetailScale{4, 1}));
    EXPECT_EQ(DetailScale::of(2400, 1800), (DetailScale{4, 3}));
    EXPECT_TRUE(DetailScale::of(1800, 1800).isUnit());
    EXPECT_TRUE(DetailScale::of(600, 1800).isUnit());
    struct Case {
        DetailScale scale;
        int given, pixels;
    };
    for (const Case& c : {Case{{4, 1}, 1, 4}, Case{{4, 1}, 2, 8}, Case{{4, 1}, 3, 12}, Case{{4, 3}, 1, 1},
                          Case{{4, 3}, 2, 3}, Case{{4, 3}, 3, 4}, Case{{5, 3}, 1, 2}, Case{{4, 1}, 0, 0}, Case{{}, 3, 3}})
        EXPECT_EQ(c.scale.pixels(c.given), c.pixels) << c.scale.num << "/" << c.scale.den << " " << c.given;
    EXPECT_EQ((DetailScale{4, 1}).reference(7), 1);
    EXPECT_EQ((DetailScale{4, 1}).reference(-1), -1);
    EXPECT_EQ((DetailScale{4, 3}).reference(4), 3);
}

TEST(CanvasDetailScale, PensAreAsManyTimesWideAndDotsAsLong)
{
    struct Case {
        int width;
        PenStyle style;
        int thickness; // rows covered across a horizontal line at scale 4
        bool dotted;
    };
    // At scale 4, width w covers 4w rows. A width-1 dotted pen gives 4-pixel dots with 4-pixel
    // gaps, and a width-2 dotted pen stays solid as it does unscaled.
    for (const Case& k : {Case{1, PenStyle::Solid, 4, false}, Case{2, PenStyle::Solid, 8, false},
                          Case{3, PenStyle::Solid, 12, false}, Case{1, PenStyle::Dot, 4, true},
                          Case{2, PenStyle::Dot, 8, false}}) {
        SCOPED_TRACE(k.width);
        Canvas c(200, 60);
        c.setDetailScale(DetailScale::of(7200, 1800));
        c.setPen(kBlack, k.width, k.style);
        EXPECT_EQ(c.penPixels(), 4 * k.width);
        c.moveTo(20, 30);
        c.lineTo(180, 30);
        int rows = 0;
        // Checking four neighbouring columns ensures one lies on a dot, so dotted lines count
        // their full thickness.
        for (int y = 0; y < 60; ++y)
            rows += c.pixel(100, y) == kBlack || c.pixel(101, y) == kBlack || c.pixel(102, y) == kBlack ||
                    c.pixel(103, y) == kBlack;
        EXPECT_EQ(rows, k.thickness);
        // Along the line: solid, or dots of 4 pixels 4 apart.
        for (int x = 20; x < 176; ++x)
            EXPECT_EQ(c.pixel(x, 30) == kBlack, !k.dotted || (x - 20) / 4 % 2 == 0) << x;
    }
    // The gaps of a scaled dotted line take the gap colour when one is set.
    Canvas g(100, 20);
    g.setDetailScale({4, 1});
    g.setLineGapColor(kGreen);
    g.setPen(kRed, 1, PenStyle::Dot);
    g.moveTo(0, 10);
    g.lineTo(64, 10);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(g.pixel(x, 10), x / 4 % 2 == 0 ? kRed : kGreen) << x;
}

// At scale 4, horizontal, vertical and cross hatches are the unit pattern enlarged. Every pattern
// keeps the unit ink over 64 by 64, though the diagonal cross's overlaps may cut it by up to a
// tenth. Diagonal lines are 4 pixels across and 32 apart. A fill on a scaled canvas must set
// exactly brushCovers with that scale; each fill covers all 3500 white pixels.
TEST(CanvasDetailScale, HatchesAreThickerAndFurtherApart)
{
    const DetailScale four{4, 1};
    for (int code = 2; code <= 7; ++code) {
        const BrushStyle style = brushStyleFromCode(code);
        SCOPED_TRACE(code);
        int covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool on = brushCovers(style, x, y, four);
                covered += on;
                // Horizontal and vertical lines are the pattern of scale 1 enlarged.
                if (style == BrushStyle::Horizontal || style == BrushStyle::Vertical || style == BrushStyle::Cross) {
                    EXPECT_EQ(on, brushCovers(style, x / 4, y / 4)) << x << "," << y;
                }
            }
        // As much ink as at scale 1 (less where the thicker diagonals of a cross overlap).
        int unit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                unit += brushCovers(style, x, y);
        if (style == BrushStyle::DiagCross)
            EXPECT_NEAR(covered, unit, unit / 10);
        else
            EXPECT_EQ(covered, unit);
    }
    // The diagonal lines are 4 pixels across in every row, 32 apart.
    for (BrushStyle style : {BrushStyle::FDiagonal, BrushStyle::BDiagonal})
        for (int y = 0; y < 40; ++y) {
            std::vector<std::pair<int, int>> runs; // start, length; not those cut by the edges
            for (int x = 1; x < 99; ++x)
                if (brushCovers(style, x, y, four) && !brushCovers(style, x - 1, y, four)) {
                    int n = 1;
                    while (x + n < 100 && brushCovers(style, x + n, y, four))
                        ++n;
                    // Runs that reach the right edge may be cut short, so they are not measured.
                    if (x + n < 100)
                        runs.emplace_back(x, n);
                }
            ASSERT_GE(runs.size(), 2u) << y;
            for (size_t i = 0; i < runs.size(); ++i) {
                EXPECT_EQ(runs[i].second, 4) << y;
                if (i > 0) {
                    EXPECT_EQ(runs[i].first - runs[i - 1].first, 32) << y;
                }
            }
        }
    // A hatched flood fill on a scaled canvas uses the scaled pattern, at 4 and at 4/3.
    for (const DetailScale& scale : {four, DetailScale{4, 3}})
        for (int code = 0; code <= 7; ++code) {
            const BrushStyle style = brushStyleFromCode(code);
            Canvas c(70, 50);
            c.setDetailScale(scale);
            c.setBrush(kRed, style);
            EXPECT_EQ(c.floodFill(5, 5, kWhite), 70 * 50);
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 70; ++x)
                    ASSERT_EQ(c.pixel(x, y), brushCovers(style, x, y, scale) ? kRed : kWhite)
                        << code << " " << scale.den << " " << x << "," << y;
        }
}
