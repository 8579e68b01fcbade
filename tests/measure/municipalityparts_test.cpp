// Municipalities of several parts and names over the map, on the bundled data: paint by
// name, data paint and 総面積表示 reach the islands of 尾道市; the 面積 figure is the same
// with names written over the region or not; a name's text box lies inside its region.
#include "session/mapsession.h"
#include "common/paths.h"
#include "measure/measurecontroller.h"
#include "measure/regionarea.h"
#include "support/sessionfixture.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

using namespace oboro;

namespace {

// Map units of a point given in degrees (the old datum's units; a few hundred metres off
// the new datum, well inside the islands below).
QPoint unitsOf(double lon, double lat)
{
    return QPoint(static_cast<int>((lon - 122.0) * 10000.0), static_cast<int>((lat - 24.0) * 15000.0));
}

struct Island {
    const char* name;
    double lon, lat;
};
// Middle of each island, from the map of the Geospatial Information Authority.
constexpr Island kOnomichiIslands[] = {{"因島", 133.180, 34.310}, {"生口島", 133.095, 34.290}};

constexpr int kHiroshima = 31;

struct OnHiroshima : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(test::copyFolder(test::bundledDataDir(), dir.path()));
        ASSERT_TRUE(test::openMap(session, sink, {kHiroshima}, dir.path()));
        session.setSizeFactor(3);
        ASSERT_TRUE(session.selectAreas({kHiroshima}, false));
        ASSERT_EQ(session.view().imageSide, 1800);
        session.setSwitch(Switch::TownNames, false);
    }
    void TearDown() override { setProgramFolder(saved); }

    uint32_t pixelAt(QPoint units) const
    {
        const QPoint p = MapToPixel(session.view(), units.x(), units.y());
        return session.picture().image().pixel(p.x(), p.y()) & 0x00FFFFFFu;
    }
    void expectIslandsIn(Color c, const char* what) const
    {
        for (const Island& i : kOnomichiIslands)
            EXPECT_EQ(pixelAt(unitsOf(i.lon, i.lat)), toPixel(c) & 0x00FFFFFFu) << what << ": " << i.name;
    }
    std::string code(const std::string& name) const
    {
        for (const MunicipalityCode& c : session.store().municipalityCodes)
            if (c.name == name && c.kind == 'M')
                return c.code;
        ADD_FAILURE() << name;
        return {};
    }

    QString saved = programFolder();
    QTemporaryDir dir;
    CollectingSink sink;
    MapSession session{sink};
};

TEST_F(OnHiroshima, PaintByNameFillsEveryIslandOfTheMunicipality)
{
    for (const Island& i : kOnomichiIslands)
        ASSERT_NE(pixelAt(unitsOf(i.lon, i.lat)), toPixel(session.display().CoastColor) & 0x00FFFFFFu) << i.name;
    ASSERT_TRUE(session.paint().start([](const Message&) { return true; }));
    session.paint().selectSlot(4);
    EXPECT_GE(session.paint().paintByName("尾道市"), 3) << "the main part, 因島 and 生口島 at least";
    const Color c = session.paint().palette().colors[4];
    expectIslandsIn(c, "painting");
    session.paint().end();
    expectIslandsIn(c, "replayed");
}

TEST_F(OnHiroshima, DataPaintByCodeFillsEveryIslandOfTheMunicipality)
{
    session.paint().applyColorSet(1);
    test::writeSjisFile(dir.path(), "onomichi.csv", "コード,値\n" + code("尾道市") + ",10\n" + code("福山市") + ",1\n");
    const std::optional<DataPaintOutcome> out =
        session.paint().dataPaint((dir.path() + "/onomichi.csv").toStdString(), 2, ClassMethod::EqualIntervals);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->unmatched.empty());
    expectIslandsIn(session.paint().palette().colors[1], "data paint");
}

// 総面積表示 after a search of 尾道市: all its parts, 284.3 km² by the official figure.
TEST_F(OnHiroshima, TotalAreaOfASearchedMunicipalityCountsItsIslands)
{
    session.setSwitch(Switch::SearchPaint, true);
    session.setSwitch(Switch::SearchTotalArea, true);
    const SearchResult r = session.search().find("尾道市");
    ASSERT_FALSE(r.candidates.empty());
    ASSERT_TRUE(session.showSearchResult(r, r.candidates.front(), "尾道市"));
    // The search shows the place at twice the standard scale, where 因島 and 生口島 are
    // cut off by the picture's edge (a yellow figure); at the standard scale all is in.
    EXPECT_EQ(session.measure().panel().figureColor, std::optional<Color>(kFigureYellow));
    session.setMagnification(1);
    const PanelUpdate& panel = session.measure().panel();
    ASSERT_TRUE(panel.area);
    const double km2 = std::stod(*panel.area);
    EXPECT_NEAR(km2, 284.3, 284.3 * 0.03) << *panel.area;
    EXPECT_EQ(panel.figureColor, std::optional<Color>(kFigureRed)) << "the whole municipality is in the picture";
    expectIslandsIn(session.display().TownPaintColor, "search paint");
}

// 面積: the figure of a click is the region's as drawn without texts, whether names are
// written over it or not; the picture shows the walked pixels around the names.
TEST_F(OnHiroshima, ClickedAreaIsTheSameWithNamesOnAndOff)
{
    for (const char* name : {"尾道市", "府中町", "安芸太田町"}) {
        const NameEntry* e = nullptr;
        for (const NameTable* t : {&session.store().commonNames, &session.store().newNames})
            for (const NameEntry& n : t->entries)
                if (n.name == name && n.mark == 's')
                    e = &n;
        ASSERT_TRUE(e) << name;
        const QPoint at = MapToPixel(session.view(), e->x, e->y);
        std::string figure[2];
        for (int names = 0; names < 2; ++names) {
            session.setSwitch(Switch::TownNames, names == 1);
            session.measure().regionAreaButton();
            ASSERT_TRUE(session.toolArmed(MouseToolId::RegionArea));
            session.measure().regionAreaClick(at);
            ASSERT_TRUE(session.measure().panel().area);
            figure[names] = *session.measure().panel().area;
            if (names == 1) {
                // The name is still readable on the marked region.
                const QImage& img = session.picture().image();
                int text = 0;
                for (int y = at.y(); y < at.y() + 12; ++y)
                    for (int x = at.x(); x < at.x() + 30; ++x)
                        text += (img.pixel(x, y) & 0x00FFFFFFu) == (toPixel(session.display().TownFontColor) & 0x00FFFFFFu);
                EXPECT_GT(text, 10) << name;
            }
            session.measure().regionAreaButton();
        }
        EXPECT_EQ(figure[0], figure[1]) << name;
        EXPECT_GT(std::stod(figure[0]), 0.0) << name;
    }
}

// A name's text box lies inside its region: every pixel of the box belongs to the region
// that a walk from the name's position takes on the map drawn without names. Names that
// fit the prefecture's standard view (600 pixels) do so there and on larger pictures;
// names that fit only the larger ones (the fixed-size name covers less ground there) at
// 1800 pixels. Where a name fits nowhere (0), its position, where paint and search
// start, still lies in its own region: the walk from it meets no other name's position.
struct BoxCase {
    int area;
    const char* name;
    int fitsFrom;
};

TEST(NameBoxes, LieInsideTheirRegions)
{
    const BoxCase cases[] = {{13, "鎌倉市", 600},   {13, "海老名市", 1800}, {13, "真鶴町", 1800}, {13, "座間市", 1800},
                             {31, "尾道市", 600},   {31, "三次市", 600},    {31, "庄原市", 600},  {31, "海田町", 1800},
                             {31, "府中町", 0},     {41, "対馬市", 1800},   {41, "五島市", 1800}, {41, "長与町", 0},
                             {41, "時津町", 0},     {41, "佐々町", 0}};
    const QString saved = programFolder();
    for (int factor : {1, 3}) {
        int area = 0;
        CollectingSink sink;
        MapSession session{sink};
        for (const BoxCase& c : cases) {
            if (c.area != area) {
                ASSERT_TRUE(test::openMap(session, sink, {c.area}));
                session.setSizeFactor(factor);
                ASSERT_TRUE(session.selectAreas({c.area}, false));
                session.setSwitch(Switch::TownNames, false);
                area = c.area;
            }
            const int side = session.view().imageSide;
            const NameEntry* e = nullptr;
            for (const NameTable* t : {&session.store().commonNames, &session.store().newNames})
                for (const NameEntry& n : t->entries)
                    if (n.name == c.name && n.mark == 's')
                        e = &n;
            ASSERT_TRUE(e) << c.name;
            Canvas map = session.picture();
            const QPoint at = MapToPixel(session.view(), e->x, e->y);
            const std::optional<Color> region = map.pixel(at.x(), at.y());
            ASSERT_EQ(region, std::optional<Color>(session.display().BackColor)) << c.name << " on a line at " << side;
            constexpr Color kWalked = 0x123456;
            RegionWalker walker;
            walker.reset(map.width(), map.height());
            walker.walk(map, at, *region, kWalked);
            for (const NameEntry& other : session.store().commonNames.entries)
                if (other.name != c.name) {
                    const QPoint o = MapToPixel(session.view(), other.x, other.y);
                    EXPECT_NE(map.pixel(o.x(), o.y()), std::optional<Color>(kWalked))
                        << c.name << " shares its region with " << other.name << " at " << side << " px";
                }
            if (c.fitsFrom == 0 || side < c.fitsFrom)
                continue;
            Canvas font;
            font.setFont(session.display().townFontPixels(side), kBlack);
            const QSize box(font.textWidth(c.name), font.textHeight(c.name));
            int outside = 0;
            for (int y = at.y(); y < at.y() + box.height(); ++y)
                for (int x = at.x(); x < at.x() + box.width(); ++x)
                    outside += map.pixel(x, y) != std::optional<Color>(kWalked);
            EXPECT_EQ(outside, 0) << c.name << " at " << side << " px: " << outside << " of "
                                  << box.width() * box.height() << " pixels of the name's box outside its region";
        }
    }
    setProgramFolder(saved);
}

} // namespace
