// The label layer on a small picture: where a label lands with and without its mark,
// its colours, hidden rows, and the font sizes of the size settings; every name of the
// data and awkward texts exactly as the canvas writes them; overlapping labels as
// written one after the other.
#include "labels/labellayer.h"
#include "common/messages.h"
#include "common/paths.h"
#include "mapdata/loader.h"
#include "mapdata/store.h"
#include "support/mapfixtures.h"
#include "support/testsupport.h"

#include <set>

#include <gtest/gtest.h>

namespace oboro {
namespace {

constexpr Color kFill = 0x336699;

// The bounding box of the pixels that are not the fill colour.
QRect changed(const Canvas& c)
{
    QRect box;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (*c.pixel(x, y) != kFill)
                box |= QRect(x, y, 1, 1);
    return box;
}

int count(const Canvas& c, Color colour)
{
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            n += *c.pixel(x, y) == colour;
    return n;
}

class LabelLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Canvas::installFontSubstitutions();
        view = test::unitView();
        view.imageSide = 600;
        display.BackColor = 0xEEEEEE;
        LabelRow r;
        r.x = 100;
        r.y = 500; // pixel (100, 100)
        r.text = "横浜";
        r.size = 8;
        r.color = 0x800000;
        table.append(r);
    }
    Canvas draw(const LabelLook& look)
    {
        Canvas c(600, 600, kFill);
        painter.draw(c, view, display, table, look);
        return c;
    }

    ViewState view;
    DisplayState display;
    LabelTable table;
    LabelPainter painter;
};

TEST_F(LabelLayer, TextStartsAtThePointOrTheMarkSitsOnIt)
{
    LabelLook look;
    look.marks = false;
    Canvas plain = draw(look);
    // The text's box has its top-left corner on the point, in the background colour.
    EXPECT_EQ(changed(plain).topLeft(), QPoint(100, 100));
    EXPECT_EQ(*plain.pixel(100, 100), display.BackColor);
    EXPECT_GT(count(plain, 0x800000), 10);
    // Exactly what the canvas writes there.
    Canvas direct(600, 600, kFill);
    direct.setFont(8, 0x800000);
    direct.setBrush(display.BackColor);
    direct.textOut(100, 100, "横浜");
    EXPECT_EQ(plain.image(), direct.image());

    // With the mark, size 8 at ×1.0: 4 pixels left and up, "○" first.
    look.marks = true;
    Canvas marked = draw(look);
    EXPECT_EQ(changed(marked).topLeft(), QPoint(96, 96));
    Canvas directMarked(600, 600, kFill);
    directMarked.setFont(8, 0x800000);
    directMarked.setBrush(display.BackColor);
    directMarked.textOut(96, 96, "○横浜");
    EXPECT_EQ(marked.image(), directMarked.image());
    // Drawn again from the kept runs: the same picture.
    EXPECT_EQ(draw(look).image(), marked.image());
    EXPECT_EQ(painter.cachedRuns(), 2u);
}

TEST_F(LabelLayer, WhiteBackHighlightAndHiddenRows)
{
    LabelLook look;
    look.whiteBack = true;
    look.highlightRow = 0;
    Canvas c = draw(look);
    EXPECT_EQ(*c.pixel(96, 96), kWhite);
    EXPECT_EQ(count(c, 0x800000), 0);
    EXPECT_GT(count(c, kLabelHighlightColor), 10);

    table.row(0).shown = false;
    EXPECT_TRUE(changed(draw(look)).isNull());
    table.row(0).shown = true;
    look.marks = look.texts = false;
    EXPECT_TRUE(changed(draw(look)).isNull());
}

TEST_F(LabelLayer, LabelsNearTheEdgeAreClippedAndFarOnesSkipped)
{
    table.row(0).x = 595;
    table.row(0).y = 2;
    LabelRow far = table.row(0);
    far.x = -100000000;
    far.text = "遠く";
    table.append(far);
    far.x = 100000000;
    table.append(far);
    LabelLook look;
    look.marks = false;
    const QRect box = changed(draw(look));
    EXPECT_EQ(box.topLeft(), QPoint(595, 598));
    EXPECT_EQ(box.bottomRight(), QPoint(599, 599));
    // The far ones were not even put together.
    EXPECT_EQ(painter.cachedRuns(), 1u);
}

// Each text drawn as a label, then written with textOut on a picture of its own: the same
// pixels, for every name of the data (kanji, kana, digits, marks) and for texts the
// characters of which cannot simply be set side by side (combining marks, kerned Latin,
// right-to-left, tone letters, characters of other fonts, controls).
TEST_F(LabelLayer, EveryNameOfTheDataAndAwkwardTextsAsTheCanvasWritesThem)
{
    setProgramFolder(test::bundledDataDir());
    MapStore store;
    CollectingSink sink;
    std::vector<int> areas;
    for (int a = 1; a <= 47; ++a)
        areas.push_back(a);
    ASSERT_TRUE(loadMapFiles(store, areas, LoadOptions{}, sink));
    std::set<std::string> texts = {
        "か\u309Aき\u309Aく\u309A", "ハ\u3099ヒ\u309A", "ｶﾞｷﾞﾊﾟ", "AVAWa To.Ty", "\u02E5\u02E9\u02E5",
        "שלום abc", "\U00020BB7野家", "a\tb", "e\u0301té", "横浜12", "○", "\u3000全角空白", "Ωπ€", "①②㈱",
        "‐―〜", "ab\u200Bcd", "ﬁ", "\xC3", "Ｎ３５°",
    };
    for (const NameTable* t : {&store.commonNames, &store.oldNames, &store.newNames})
        for (const NameEntry& e : t->entries)
            texts.insert(e.name);
    ASSERT_GT(texts.size(), 2000u);
    LabelLook look;
    look.marks = false;
    table.row(0).x = 8;
    table.row(0).y = 592; // pixel (8, 8)
    for (const int size : {6, 9, 16}) {
        table.row(0).size = size;
        for (const std::string& text : texts) {
            table.row(0).text = text;
            const int width = 16 + 2 * fontPixels(size) * static_cast<int>(text.size());
            Canvas drawn(width, 2 * fontPixels(size) + 16, kFill);
            painter.draw(drawn, view, display, table, look);
            Canvas direct(drawn.width(), drawn.height(), kFill);
            direct.setFont(size, table.row(0).color);
            direct.setBrush(display.BackColor);
            direct.textOut(8, 8, text);
            ASSERT_EQ(drawn.image(), direct.image()) << text << " at " << size;
        }
    }
}

// Labels over one another, some hidden, one highlighted, some off the edge: the picture
// of writing each shown row with textOut in table order.
TEST_F(LabelLayer, OverlappingLabelsEndAsWrittenInTableOrder)
{
    table.replace({});
    const char* const names[] = {"横浜市", "川崎市中原区", "ABC", "相模原", "か\u309A", "鎌倉", "藤沢市"};
    for (int i = 0; i < 40; ++i) {
        LabelRow r;
        r.x = 10 + (i * 37) % 160 - 20;
        r.y = 600 - (5 + (i * 23) % 90);
        r.text = names[i % 7];
        r.size = 6 + (i * 5) % 14;
        r.color = 0x010203u * static_cast<Color>(i * 6);
        r.shown = i % 9 != 4;
        table.append(r);
    }
    for (const bool marks : {false, true}) {
        LabelLook look;
        look.marks = marks;
        look.highlightRow = 38;
        Canvas drawn(150, 100, kFill);
        painter.draw(drawn, view, display, table, look);
        Canvas direct(150, 100, kFill);
        direct.setBrush(display.BackColor);
        for (int i = 0; i < table.count(); ++i) {
            const LabelRow& r = table.row(i);
            if (!r.shown)
                continue;
            direct.setFont(r.size, i == look.highlightRow ? kLabelHighlightColor : r.color);
            const int shift = marks ? r.size / 2 : 0;
            direct.textOut(r.x - shift, 600 - r.y - shift, (marks ? r.mark : std::string()) + r.text);
        }
        EXPECT_EQ(drawn.image(), direct.image()) << marks;
        EXPECT_GT(count(drawn, kLabelHighlightColor), 5);
    }
}

TEST(LabelFontSize, FollowsFactorFixedSizeAndImageSize)
{
    struct Case {
        int base;
        int factor;
        bool fixed;
        int sizeFactor;
        int reduction;
        int side;
        int points;
    };
    const Case cases[] = {
        {8, 2, true, 1, 1, 600, 8},    {8, 0, true, 3, 1, 1800, 6},   {8, 3, true, 1, 1, 600, 9},
        {8, 5, true, 3, 1, 1800, 16},  {8, 2, false, 3, 1, 1800, 24}, {8, 2, false, 2, 3, 400, 5},
        {10, 4, false, 1, 1, 600, 15}, {8, 2, true, 4, 1, 2400, 10},  {1, 0, true, 1, 1, 600, 0},
    };
    for (const Case& c : cases) {
        LabelLook look;
        look.factor = c.factor;
        look.fixedSize = c.fixed;
        ViewState v;
        v.sizeFactor = c.sizeFactor;
        v.reductionDivisor = c.reduction;
        v.imageSide = c.side;
        EXPECT_EQ(labelFontSize(c.base, look, v), c.points) << c.base << " " << c.factor << " " << c.side;
    }
}

} // namespace
} // namespace oboro
