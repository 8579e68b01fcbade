// Paint files, data paint and paint by name on the bundled map of 神奈川 (area 13),
// through the session's operations, and the choropleth of the headless command.
#include "session/mapsession.h"
#include "app/rendercommand.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/namelists.h"
#include "support/sessionfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace oboro;

namespace {

// The bundled data are copied into a fresh temporary folder so each test can write files beside
// the map. The map of area 13 is then opened from there and must have municipality codes.
struct PaintFilesOnKanagawa : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(test::copyFolder(test::bundledDataDir(), dir.path()));
        ASSERT_TRUE(test::openMap(session, sink, {13}, dir.path()));
        ASSERT_FALSE(session.store().municipalityCodes.empty());
    }
    // The program folder captured when the fixture was built is restored, so a change made during
    // one test does not reach the next.
    void TearDown() override { setProgramFolder(saved); }

    // Finds the 神奈川県 entry with this name, and this city when one is given. If none matches, a
    // non-fatal failure is recorded and the first entry is returned, so the caller still gets a
    // reference; SetUp's non-empty check keeps that possible.
    const MunicipalityCode& code(const std::string& name, const std::string& city = "")
    {
        for (const MunicipalityCode& c : session.store().municipalityCodes)
            if (c.name == name && c.prefecture == "神奈川県" && (city.empty() || c.city == city))
                return c;
        ADD_FAILURE() << name;
        return session.store().municipalityCodes.front();
    }
    // Reads the colour of the current picture at the pixel where the view places the
    // municipality's anchor.
    QRgb at(const MunicipalityCode& c)
    {
        const QPoint p = MapToPixel(session.view(), c.x, c.y);
        return session.picture().image().pixel(p.x(), p.y());
    }
    std::string path(const char* name) { return (dir.path() + "/" + name).toStdString(); }
    void write(const char* name, const std::string& utf8) { test::writeSjisFile(dir.path(), name, utf8); }
    // Paints two municipalities by clicking them.
    void paintTwo()
    {
        // The callback answers true to every message. Slot 2 then paints 鎌倉市 and slot 5 paints
        // 秦野市, each at its anchor, and end() closes painting with two records.
        ASSERT_TRUE(session.paint().start([](const Message&) { return true; }));
        session.paint().selectSlot(2);
        const QPoint a = MapToPixel(session.view(), code("鎌倉市").x, code("鎌倉市").y);
        ASSERT_TRUE(session.paint().paintAt(a.x(), a.y()));
        session.paint().selectSlot(5);
        const QPoint b = MapToPixel(session.view(), code("秦野市").x, code("秦野市").y);
        ASSERT_TRUE(session.paint().paintAt(b.x(), b.y()));
        session.paint().end();
    }

    // Members are built in declaration order, so sink exists before session takes it and is
    // destroyed after it.
    QString saved = programFolder();
    QTemporaryDir dir;
    CollectingSink sink;
    MapSession session{sink};
};

} // namespace

TEST_F(PaintFilesOnKanagawa, PaintFileRoundTripColoursOnlyAndAppend)
{
    paintTwo();
    // copy() detaches the image, so later painting on the session's picture cannot change this
    // reference.
    const QImage painted = session.picture().image().copy();
    EXPECT_EQ(at(code("鎌倉市")), toPixel(session.paint().palette().colors[2]));
    ASSERT_TRUE(session.paint().saveFile(path("a.pnt"), false));
    // The colours-only file holds just the 17 palette lines. The full file adds one line for each
    // of the two records.
    ASSERT_TRUE(session.paint().saveFile(path("colours.pnt"), true));
    EXPECT_EQ(readSjisFile(path("colours.pnt")).lines.size(), 17u);
    EXPECT_EQ(readSjisFile(path("a.pnt")).lines.size(), 19u);
    const PaintPalette palette = session.paint().palette();

    // A new selection forgets the paint; the file brings it back, picture and all.
    ASSERT_TRUE(session.selectAreas({13}, false));
    session.paint().applyColorSet(3);
    // The flags, as the later calls use them, are "colours only" and "append". With both false,
    // the file's records and palette replace the session's, and the picture is redrawn to equal
    // the saved one pixel for pixel.
    ASSERT_TRUE(session.paint().loadFile(path("a.pnt"), false, false));
    EXPECT_EQ(session.paint().records().count(), 2);
    EXPECT_EQ(session.paint().palette().colors, palette.colors);
    EXPECT_EQ(session.picture().image(), painted);

    // Colours only: the palette comes back, the records stay.
    session.paint().applyColorSet(3);
    ASSERT_TRUE(session.paint().loadFile(path("colours.pnt"), true, false));
    EXPECT_EQ(session.paint().palette().colors, palette.colors);
    EXPECT_EQ(session.paint().records().count(), 2);

    // Appended: the file's records after the two there are.
    ASSERT_TRUE(session.paint().loadFile(path("a.pnt"), false, true));
    ASSERT_EQ(session.paint().records().count(), 4);
    EXPECT_EQ(session.paint().records().records()[2], session.paint().records().records()[0]);
    EXPECT_EQ(session.paint().fileName(), "a.pnt");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(PaintFilesOnKanagawa, BadFilesChangeNothing)
{
    paintTwo();
    const QImage painted = session.picture().image().copy();
    const std::vector<PaintRecord> records = session.paint().records().records();
    const PaintPalette palette = session.paint().palette();
    std::string lines;
    for (int i = 0; i < 17; ++i)
        lines += "0x0\n";
    // The bad colour is on the 19th line, the second record line. The CSV fails on its third line,
    // where the colour is not a number.
    write("bad.pnt", lines + "1,2,0x3,0\n1,2,0xnope,0\n");
    write("bad.csv", "x,y,市区町村名,カラー,パターン\n1,2,a,255,0\n3,4,b,赤,0\n");
    // The only code in this file matches nothing, so the file parses but has no row to paint.
    write("empty.csv", "コード,人口\n99999,5\n");
    EXPECT_FALSE(session.paint().loadFile(path("bad.pnt"), false, true));
    EXPECT_FALSE(session.paint().loadFile(path("missing.pnt"), false, false));
    EXPECT_FALSE(session.paint().dataPaint(path("bad.csv"), 4, ClassMethod::Quantiles));
    EXPECT_FALSE(session.paint().dataPaint(path("empty.csv"), 4, ClassMethod::Quantiles));
    // Each refused load sends one message. The text for the missing file is not checked.
    ASSERT_EQ(sink.messages.size(), 4u);
    EXPECT_EQ(sink.messages[0].text, "bad.pnt の 19 行目: 色が数値ではありません");
    EXPECT_EQ(sink.messages[2].text, "bad.csv の 3 行目: カラーが数値ではありません");
    EXPECT_EQ(sink.messages[3].text, "データファイル empty.csv に塗れる行がありません");
    // Records, palette and picture must all still equal what paintTwo left.
    EXPECT_EQ(session.paint().records().records(), records);
    EXPECT_EQ(session.paint().palette().colors, palette.colors);
    EXPECT_EQ(session.picture().image(), painted);
}

TEST_F(PaintFilesOnKanagawa, DataPaintByPointsFillsTheSlots)
{
    const MunicipalityCode& a = code("鎌倉市");
    const MunicipalityCode& b = code("秦野市");
    // The points sit on the anchors of 鎌倉市 and 秦野市, so their paint can be checked there.
    write("points.csv", "X,Y,パターン,カラー,市区町村名\n" + std::to_string(a.x) + "," + std::to_string(a.y) +
                            ",0,0x0000ff,鎌倉市\n" + std::to_string(b.x) + "," + std::to_string(b.y) +
                            ",0,65280,秦野市\n");
    const std::optional<DataPaintOutcome> out = session.paint().dataPaint(path("points.csv"), 5, ClassMethod::EqualIntervals);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->painted, 2);
    // Points carry their own colours, so no classes are made. The colours read fill the palette in
    // order: 0x0000ff in slot 0 and 65280 (0x00FF00) in slot 1.
    EXPECT_TRUE(out->classes.empty());
    EXPECT_EQ(session.paint().palette().colors[0], 0x0000FFu);
    EXPECT_EQ(session.paint().palette().colors[1], 0x00FF00u);
    EXPECT_EQ(at(a), toPixel(0x0000FF));
    EXPECT_EQ(at(b), toPixel(0x00FF00));
}

TEST_F(PaintFilesOnKanagawa, StatisticsByCodeAndNameReportWhatMatchesNothing)
{
    session.paint().applyColorSet(1);
    // The rows are the full code of 鎌倉市, the first five digits of 秦野市's code, a code that matches
    // nothing, and 132063.
    write("codes.csv", "コード,人口\n" + code("鎌倉市").code + ",100\n" + code("秦野市").code.substr(0, 5) +
                           ",300\n99999,7\n132063,50\n");
    const std::optional<DataPaintOutcome> out = session.paint().dataPaint(path("codes.csv"), 2, ClassMethod::EqualIntervals);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->painted, 2);
    EXPECT_EQ(out->elsewhere, 1); // 府中市 of Tokyo is not on this map
    ASSERT_EQ(out->classes.size(), 2u);
    // The classes use 50, 100 and 300, so the 132063 row counts while 99999 with its 7 does not.
    // Equal intervals over 50 to 300 give the bounds 50, 175 and 300. That puts 鎌倉市 (100) in class
    // 0 and 秦野市 (300) in class 1.
    EXPECT_EQ(out->classes[0].text, "50～175");
    // The classes are the legend's rows, titled with the file's name, and the legend is on.
    const LegendSettings& legend = session.legend().settings();
    EXPECT_TRUE(session.isOn(Switch::Legend));
    EXPECT_EQ(legend.rowCount, 2);
    // The legend title is the data file's name without its extension.
    EXPECT_EQ(legend.title, "codes");
    EXPECT_EQ(legend.rows[0], (LegendRow{out->classes[0].color, out->classes[0].pattern, "50～175"}));
    EXPECT_EQ(at(code("鎌倉市")), toPixel(session.paint().palette().colors[0]));
    EXPECT_EQ(at(code("秦野市")), toPixel(session.paint().palette().colors[1]));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find("4 行目 99999（コードが見つかりません）"), std::string::npos)
        << sink.messages[0].text;
    // The legend the data paint made can be saved and read back as it is.
    const std::string legendFile = path("classes.hnr");
    ASSERT_TRUE(session.legend().write(legendFile, legend)) << (sink.messages.size() > 1 ? sink.messages[1].text : "");
    const LegendSettings written = session.legend().settings();
    // Overwriting the title and rows first means the read must bring back exactly what was saved.
    session.legend().setRows(std::string("other"), {LegendRow{0x000000, 0, "x"}});
    ASSERT_TRUE(session.legend().read(legendFile, session.legend().settings()));
    EXPECT_EQ(session.legend().settings().title, "codes");
    EXPECT_EQ(session.legend().settings().rows[0].text, "50～175");
    ASSERT_EQ(session.legend().settings().rowCount, written.rowCount);
    for (int i = 0; i < written.rowCount; ++i)
        EXPECT_EQ(session.legend().settings().rows[i], written.rows[i]) << "row " << i;

    // By name: the two 緑区 of Kanagawa told apart by their city.
    sink.messages.clear();
    // 郡市名 is the qualifier column. 緑区 of 相模原市 takes 1 and class 0, and 中区 takes 9 and class 1. The
    // unqualified 緑区 row matches five places, so it is reported rather than painted, and 緑区 of 横浜市
    // keeps another colour.
    write("names.csv", "市区町村名,郡市名,値\n緑区,相模原市,1\n緑区,,2\n中区,横浜市,9\n");
    const std::optional<DataPaintOutcome> byName = session.paint().dataPaint(path("names.csv"), 2, ClassMethod::Quantiles);
    ASSERT_TRUE(byName);
    EXPECT_GE(byName->painted, 2); // the two wards and their further parts
    EXPECT_EQ(at(code("緑区", "相模原市")), toPixel(session.paint().palette().colors[0]));
    EXPECT_EQ(at(code("中区", "横浜市")), toPixel(session.paint().palette().colors[1]));
    EXPECT_NE(at(code("緑区", "横浜市")), toPixel(session.paint().palette().colors[0]));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find("3 行目 緑区（同じ名前が 5 か所にあります"), std::string::npos);
}

TEST_F(PaintFilesOnKanagawa, PaintByNameFromTheListOfNamesInView)
{
    ASSERT_TRUE(session.paint().start([](const Message&) { return true; }));
    // A shared name is listed with its city in ASCII parentheses. The same list is written, line
    // for line, to the file at paintNameListPath().
    const std::vector<std::string> names = session.paint().buildNameList();
    EXPECT_NE(std::find(names.begin(), names.end(), "緑区(相模原市)"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "鎌倉市"), names.end());
    EXPECT_EQ(readSjisFile(paintNameListPath()).lines, names);

    // With no slot selected, paintByName paints nothing and sends kNoSlotText.
    EXPECT_EQ(session.paint().paintByName("鎌倉市"), 0) << "no slot selected";
    EXPECT_EQ(sink.messages.back().text, kNoSlotText);
    session.paint().selectSlot(3);
    // One fill per name position: the municipality's and those of its further parts.
    const auto positions = [&](const std::string& name, const std::string& city) {
        int n = 0;
        for (const MunicipalityCode& c : session.store().municipalityCodes)
            n += c.kind != 'D' && c.prefecture == "神奈川県" && (c.name == name || (name.empty() && c.city == city)) &&
                 (city.empty() || c.city == city);
        return n;
    };
    // paintByName returns the number of fills it made, which must equal these counts. An unknown
    // name gives 0.
    EXPECT_EQ(session.paint().paintByName("鎌倉市"), positions("鎌倉市", ""));
    EXPECT_EQ(session.paint().paintByName("緑区(相模原市)"), positions("緑区", "相模原市"));
    EXPECT_EQ(session.paint().paintByName("川崎市"), positions("", "川崎市")); // a designated city: its seven wards
    EXPECT_EQ(session.paint().paintByName("どこにもない町"), 0);
    const Color c = session.paint().palette().colors[3];
    EXPECT_EQ(at(code("鎌倉市")), toPixel(c));
    EXPECT_EQ(at(code("緑区", "相模原市")), toPixel(c));
    EXPECT_NE(at(code("緑区", "横浜市")), toPixel(c));
    EXPECT_EQ(at(code("麻生区")), toPixel(c));
    session.paint().end();
    // After end() the picture is redrawn from the records and still shows the paint. The record
    // count is the sum of the fills.
    EXPECT_EQ(at(code("鎌倉市")), toPixel(c)) << "replayed after painting";
    EXPECT_EQ(session.paint().records().count(),
              positions("鎌倉市", "") + positions("緑区", "相模原市") + positions("", "川崎市"));
}

TEST_F(PaintFilesOnKanagawa, HeadlessChoroplethOfEveryMunicipality)
{
    // Every municipality and ward of the prefecture, with a value of its own.
    std::string csv = "コード,高齢化率\n";
    std::vector<MunicipalityCode> places; // copies: the next load replaces the store's list
    for (const MunicipalityCode& c : session.store().municipalityCodes)
        if (c.prefecture == "神奈川県" && c.kind != 'D' && c.kind != 'P') {
            csv += c.code + "," + std::to_string(places.size()) + "\n";
            places.push_back(c);
        }
    ASSERT_GT(places.size(), 50u);
    write("ageing.csv", csv);
    const QString out = dir.path() + "/choropleth.png";
    // The command draws area 13 at 1800 pixels without names, coloured from the CSV in four
    // quantile classes, with the temporary folder as its folder.
    const QStringList args = {"--areas", "13", "--size", "1800", "--no-names", "--data", QString::fromStdString(path("ageing.csv")),
                              "--classes", "4", "--class-method", "quantile", "--folder", dir.path(), "--out", out};
    CollectingSink commandSink;
    ASSERT_EQ(runRenderCommand(args, commandSink), kRenderOk);
    ASSERT_EQ(commandSink.messages.size(), 4u) << "one line per class";
    // Converting to RGB32 makes every pixel read with an opaque alpha, whatever format the PNG was
    // stored in.
    const QImage picture = QImageReader(out).read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.width(), 1800);

    // The same view as the picture's: each anchor shows the colour of its class.
    session.setSizeFactor(3);
    ASSERT_TRUE(session.selectAreas({13}, false));
    std::vector<double> values;
    for (size_t i = 0; i < places.size(); ++i)
        values.push_back(static_cast<double>(i));
    // The bounds are recomputed from the same values, class count and method as the command used.
    // Class k is expected in the palette's colour k.
    const std::vector<double> bounds = classBounds(values, 4, ClassMethod::Quantiles);
    const size_t n = places.size();
    std::vector<std::string> wrong;
    for (size_t i = 0; i < n; ++i) {
        const int k = classOf(values[i], bounds);
        const QPoint p = MapToPixel(session.view(), places[i].x, places[i].y);
        if (picture.pixel(p.x(), p.y()) != toPixel(session.paint().palette().colors[k]))
            wrong.push_back(places[i].name);
    }
    EXPECT_EQ(wrong, std::vector<std::string>{}) << wrong.size() << " of " << n;
}
