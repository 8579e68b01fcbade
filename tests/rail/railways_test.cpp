// Railways: the region table, the files a load lists, the line attributes, and the
// railway layer in the session: a fixture line at its pixels, the JR filters, 鉄道路線図
// hiding the shown map line files too, a missing main-station file, and the bundled
// lines of Kanagawa against the source geometry.
#include "session/mapsession.h"
#include "app/rendercommand.h"
#include "common/paths.h"
#include "lines/linefile.h"
#include "rail/lineattributes.h"
#include "rail/railtree.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace oboro;

namespace {

struct RegionCase {
    std::vector<int> areas;
    std::vector<int> regions;
};

} // namespace

TEST(RailRegions, AreasMarkTheirRegions)
{
    const RegionCase cases[] = {
        {{50}, {}},                 // 伊豆諸島 only: nothing
        {{50, 51, 52}, {}},         // the island groups and the northern islands
        {{23}, {3}},                // 三重県 in 3東海, not 6近畿
        {{24, 29}, {6}},
        {{47, 48, 49}, {0}},        // the three parts of Hokkaido, once
        {{46, 1, 13}, {1, 2, 9}},   // ascending, each once
        {{14, 17, 20}, {4, 3, 5}},  // 甲信越, 東海, 北陸
    };
    for (const RegionCase& c : cases) {
        std::vector<int> want = c.regions;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(railRegionsOf(c.areas), want) << c.areas.front();
    }
}

TEST(RailRegions, MainStationFilesOfARegionAndOfHokkaido)
{
    const RailFiles kanto = railFilesFor("/prog", {2}, true);
    ASSERT_EQ(kanto.stations.size(), 2u);
    EXPECT_EQ(kanto.stations[0], "/prog/鉄道路線/主要駅名/2関東主要駅名.lbl");
    EXPECT_EQ(kanto.stations[1], "/prog/鉄道路線/主要駅名/2関東JR主要駅名.lbl");
    const RailFiles hokkaido = railFilesFor("/prog", railRegionsOf({48}), true);
    ASSERT_EQ(hokkaido.stations.size(), 1u);
    EXPECT_EQ(hokkaido.stations[0], "/prog/鉄道路線/主要駅名/0北海道JR主要駅名.lbl");
    EXPECT_TRUE(railFilesFor("/prog", {}, true).stations.empty());
}

TEST(LineAttributesTable, ColourNumbersBySlotAndTheEleventhColour)
{
    std::vector<AttributeSource> lines;
    for (int i = 0; i < 11; ++i) {
        LineStyle s;
        s.color = 0x010101 * static_cast<Color>(i + 1);
        s.size = 2;
        lines.push_back({"線" + std::to_string(i), s, i < 10});
    }
    lines.push_back({"同じ色", lines[1].style, true});
    LineAttributes a;
    a.refresh(lines, true);
    ASSERT_EQ(a.rows().size(), 12u);
    EXPECT_EQ(a.rows()[0].colourNumber, 1);
    EXPECT_EQ(a.rows()[9].colourNumber, 10);
    EXPECT_EQ(a.rows()[10].colourNumber, 10); // the eleventh colour has no slot of its own
    EXPECT_EQ(a.rows()[11].colourNumber, 2);  // a colour seen before keeps its number
    EXPECT_EQ(a.slotColours()[9], 0x0A0A0A);
    // A map line file takes its slot's colour: the eleventh colour draws in slot 10's.
    EXPECT_EQ(a.lookOf(10, lines[10].style).color, 0x0A0A0A);
    EXPECT_EQ(a.lookOf(0, lines[0].style).color, 0x010101);

    // Edited: the table's values; 戻す: the files' values again.
    ASSERT_TRUE(a.setWidth(0, 7));
    ASSERT_TRUE(a.setColourNumber(0, 3));
    EXPECT_TRUE(a.edited());
    a.refresh(lines, false);
    EXPECT_EQ(a.lookOf(0, lines[0].style).width, 7);
    EXPECT_EQ(a.lookOf(0, lines[0].style).color, 0x030303);
    a.setSlot(3, 0x123456);
    EXPECT_EQ(a.lookOf(0, lines[0].style).color, 0x123456);
    a.restoreFromFiles(lines);
    EXPECT_FALSE(a.edited());
    EXPECT_EQ(a.lookOf(0, lines[0].style).width, 2);
    EXPECT_EQ(a.slotColours()[2], 0x030303);
    EXPECT_FALSE(a.setWidth(0, 21)); // 1 to 20
}

namespace {

// A program folder of the bundled map data and a railway tree of its own.
struct RailFixture : ::testing::Test {
    void SetUp() override
    {
        Canvas::installFontSubstitutions();
        ASSERT_TRUE(QFile::link(test::bundledDataDir() + "/mapdata", dir.path() + "/mapdata"));
        setProgramFolder(dir.path());
        ASSERT_TRUE(session.selectAreas({13}, false)); // 神奈川県 in 2関東
    }
    // A rail line file of one straight line between two pixels of the current view.
    void railFile(const std::string& name, QPoint a, QPoint b, Color colour, int size = 1)
    {
        LineData d;
        d.style.color = colour;
        d.style.size = size;
        d.points = {PixelToDataUnits(session.view(), a.x(), a.y()), PixelToDataUnits(session.view(), b.x(), b.y())};
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/鉄道路線/2関東"));
        ASSERT_TRUE(writeLineFile((dir.path() + "/鉄道路線/2関東/" + QString::fromStdString(name) + ".adl").toStdString(),
                                  d, sink));
    }
    void reload()
    {
        session.rail().forgetLoaded();
        session.rail().load({13});
    }
    Color at(int x, int y) const { return *session.picture().pixel(x, y); }

    QTemporaryDir dir;
    CollectingSink sink;
    MapSession session{sink};
};

} // namespace

TEST_F(RailFixture, LinesAreDrawnAtTheirPixelsInTheirColours)
{
    railFile("JRテスト線", {100, 200}, {500, 200}, 0xFF00FF, 3);
    railFile("私鉄線", {100, 400}, {500, 400}, 0x00FFFF);
    reload();
    ASSERT_EQ(session.rail().lines().size(), 2u);
    EXPECT_TRUE(session.rail().lines()[0].jr);
    EXPECT_FALSE(session.rail().lines()[1].jr);
    EXPECT_NE(at(300, 200), 0xFF00FF); // loaded, not yet shown
    session.rail().setLinesShown(true);
    EXPECT_EQ(at(300, 200), 0xFF00FF);
    EXPECT_EQ(at(300, 201), 0xFF00FF); // three pixels wide
    EXPECT_NE(at(300, 204), 0xFF00FF);
    EXPECT_EQ(at(300, 400), 0x00FFFF);

    // JR only, then all but JR.
    session.rail().setKinds(RailKinds::JrOnly);
    EXPECT_EQ(at(300, 200), 0xFF00FF);
    EXPECT_NE(at(300, 400), 0x00FFFF);
    session.rail().setKinds(RailKinds::NotJr);
    EXPECT_NE(at(300, 200), 0xFF00FF);
    EXPECT_EQ(at(300, 400), 0x00FFFF);
    session.rail().setKinds(RailKinds::All);

    // One colour for all but JR; one width for all rail lines.
    session.rail().setChosenColour(0x00FF00);
    session.rail().setColourMode(RailColourMode::AllButJr);
    EXPECT_EQ(at(300, 200), 0xFF00FF);
    EXPECT_EQ(at(300, 400), 0x00FF00);
    session.rail().setRailWidths(5);
    EXPECT_EQ(at(300, 402), 0x00FF00);
    session.rail().restoreFileAttributes();
    EXPECT_EQ(at(300, 400), 0x00FFFF);
    EXPECT_NE(at(300, 402), 0x00FFFF);

    // A row hidden by a double click.
    session.rail().toggleRow(1);
    EXPECT_NE(at(300, 400), 0x00FFFF);
    EXPECT_EQ(session.rail().info().lastVisibilityAction, "変更");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(RailFixture, HidingTheRailLinesHidesTheShownMapLineFilesToo)
{
    railFile("JRテスト線", {100, 200}, {500, 200}, 0xFF00FF);
    reload();
    LineData d;
    d.style.color = 0x00FFFF;
    d.points = {PixelToDataUnits(session.view(), 100, 300), PixelToDataUnits(session.view(), 500, 300)};
    const std::string own = (dir.path() + "/own.adl").toStdString();
    ASSERT_TRUE(writeLineFile(own, d, sink));
    ASSERT_TRUE(session.lines().loadDisplayed({own}, false));
    session.rail().setLinesShown(true);
    EXPECT_EQ(at(300, 300), 0x00FFFF);
    ASSERT_EQ(session.rail().attributes().rows().size(), 2u); // the rail line, then the file
    EXPECT_FALSE(session.rail().attributes().rows()[1].rail);
    session.rail().setLinesShown(false);
    EXPECT_FALSE(session.lines().displayed().shown);
    EXPECT_NE(at(300, 300), 0x00FFFF);
    EXPECT_NE(at(300, 200), 0xFF00FF);
}

TEST_F(RailFixture, AMissingMainStationFileIsToldOnceAndSkipped)
{
    railFile("JRテスト線", {100, 200}, {500, 200}, 0xFF00FF);
    test::writeSjisFile(dir.path(), "鉄道路線/主要駅名/2関東JR主要駅名.lbl", "○,100000,100000,テスト駅,10,0\n");
    reload();
    session.rail().setLinesShown(true);
    session.rail().setStationsShown(true); // brings 主要駅 with it
    EXPECT_TRUE(session.rail().mainOnly());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kRailReadErrorTitle);
    EXPECT_NE(sink.messages[0].text.find("2関東主要駅名.lbl"), std::string::npos);
    ASSERT_EQ(session.labels().table().count(), 1);
    EXPECT_TRUE(session.labels().table().row(0).rail);
    EXPECT_TRUE(session.labels().table().row(0).jr);
    EXPECT_EQ(session.rail().info().stationLabels, 1);
    EXPECT_TRUE(session.isOn(Switch::Labels));
    // Drawing again reads nothing again and tells nothing again.
    session.redraw();
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST(RailOnBundledData, KanagawaLinesLieOnTheSourceGeometry)
{
    if (!test::haveSharedData())
        GTEST_SKIP() << "no reference data beside the checkout";
    Canvas::installFontSubstitutions();
    setProgramFolder(test::bundledDataDir());
    CollectingSink sink;
    MapSession session{sink};
    ASSERT_TRUE(session.selectAreas({13}, false));
    const auto& lines = session.rail().lines();
    ASSERT_GT(lines.size(), 40u);
    int row = -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].name == "小田原線")
            row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    // Only the 小田急小田原線, in a colour of its own.
    session.rail().showAll(false, false);
    session.rail().toggleRow(row);
    session.rail().setChosenColour(0xFF00FF);
    session.rail().setColourMode(RailColourMode::All);
    session.rail().setLinesShown(true);
    ASSERT_TRUE(sink.messages.empty());

    // The source line, JGD2000 degrees, projected as the WGS-84 view projects.
    QFile f(QString::fromStdString(test::sharedDataDir() + "/railways/railroad.topojson"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject topo = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonObject t = topo["transform"].toObject();
    const double sx = t["scale"].toArray()[0].toDouble(), sy = t["scale"].toArray()[1].toDouble();
    const double tx = t["translate"].toArray()[0].toDouble(), ty = t["translate"].toArray()[1].toDouble();
    const QJsonArray arcs = topo["arcs"].toArray();
    const ViewState& v = session.view();
    ASSERT_TRUE(v.wgs);
    int checked = 0, far = 0;
    for (const QJsonValue& g : topo["objects"].toObject()["railroads"].toObject()["geometries"].toArray()) {
        const QJsonObject p = g.toObject()["properties"].toObject();
        if (p["lineName"].toString() != QStringLiteral("小田原線") || p["company"].toString() != QStringLiteral("小田急電鉄"))
            continue;
        for (const QJsonValue& ai : g.toObject()["arcs"].toArray()) {
            const int i = ai.toInt();
            double x = 0, y = 0;
            for (const QJsonValue& pv : arcs[i >= 0 ? i : ~i].toArray()) {
                x += pv.toArray()[0].toDouble();
                y += pv.toArray()[1].toDouble();
                const double lon = x * sx + tx, lat = y * sy + ty;
                const int px = static_cast<int>(v.half() + ((lon - 122) * 10000 - v.centerX) * v.scaleX);
                const int py = static_cast<int>(v.half() - ((lat - 24) * 15000 - v.centerY) * v.scaleY);
                if (px < 3 || py < 3 || px >= v.imageSide - 3 || py >= v.imageSide - 3)
                    continue;
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx)
                        near = session.picture().pixel(px + dx, py + dy) == std::optional<Color>(0xFF00FF);
                ++checked;
                far += !near;
            }
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(far, 0) << far << " of " << checked << " source points farther than 2 pixels";
}

TEST(RailRenderArguments, RailwaysAndTheirStations)
{
    const auto ok = parseRenderArguments({"--areas", "13", "--railways", "--main-stations", "--out", "a.png"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_TRUE(ok.options->railways);
    EXPECT_EQ(ok.options->stations, RenderStations::Main);
    EXPECT_FALSE(parseRenderArguments({"--areas", "13", "--stations", "--out", "a.png"}).options);
    EXPECT_FALSE(
        parseRenderArguments({"--areas", "13", "--railways", "--stations", "--main-stations", "--out", "a.png"}).options);
}
