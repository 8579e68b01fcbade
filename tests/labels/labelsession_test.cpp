// The labels of the open map on the bundled map of Kanagawa: placing by longitude and
// latitude, by map units and by click, reading files (additively, and refusing bad ones
// without touching the table), the names in view written as labels and read back, and
// the headless command's --labels.
#include "session/mapsession.h"
#include "app/rendercommand.h"
#include "common/dms.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "labels/labelfile.h"
#include "mapdata/namelists.h"
#include "support/sessionfixture.h"
#include "support/testsupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace oboro {
namespace {

// Counts the pixels of colour c inside within, clipped to the image. The default QRect() is null,
// so leaving within out counts the whole image.
long count(const QImage& img, Color c, const QRect& within = QRect())
{
    const QRect r = within.isNull() ? img.rect() : within.intersected(img.rect());
    long n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += fromPixel(img.pixel(x, y)) == c;
    return n;
}

struct LabelsOnKanagawa : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(test::openMap(session, sink, {13}));
        // Clears the messages of opening the map, so each test's message checks see only what the
        // test itself caused.
        sink.messages.clear();
    }
    std::string file(const std::string& name, const std::string& utf8)
    {
        return test::writeSjisFile(dir.path(), name, utf8);
    }
    CollectingSink sink;
    MapSession session{sink};
    QTemporaryDir dir;
};

TEST_F(LabelsOnKanagawa, PlacingByDegreesAndMapUnits)
{
    struct Case {
        LabelPlacement how;
        const char* lon;
        const char* lat;
        int32_t x, y;          // when placed
        const char* message;   // when refused
    };
    // Degrees are read as degrees, minutes and seconds. For example, "134.1305" is 134°13'05",
    // which is 134.21806°. Subtracting 122 and multiplying by 10000 gives x of about 122180 after
    // truncation. "35.0802" is 35.13389°; subtracting 24 and multiplying by 15000 gives y of about
    // 167008. Units are taken as they are but must be integers. A blank " " Y counts as unset,
    // three decimals are refused, and 60 minutes is refused.
    const Case cases[] = {
        {LabelPlacement::Degrees, "134.1305", "35.0802",
         static_cast<int32_t>((134.0f + 13.0f / 60.0f + 5.0f / 3600.0f - 122.0f) * 10000.0f),
         static_cast<int32_t>((35.0f + 8.0f / 60.0f + 2.0f / 3600.0f - 24.0f) * 15000.0f), nullptr},
        {LabelPlacement::Degrees, "139.3800", "35.2700", static_cast<int32_t>((139.0f + 38.0f / 60.0f - 122.0f) * 10000.0f),
         static_cast<int32_t>((35.0f + 27.0f / 60.0f - 24.0f) * 15000.0f), nullptr},
        {LabelPlacement::Degrees, "119.5900", "35.0000", 0, 0, "設定された経度は正しくありません　　　"},
        {LabelPlacement::Degrees, "139.3800", "61.0000", 0, 0, "設定された緯度は正しくありません　　　"},
        {LabelPlacement::Degrees, "139.380", "35.2700", 0, 0, kDmsErrorText},
        {LabelPlacement::Degrees, "139.6000", "35.2700", 0, 0, kDmsErrorText}, // 60 minutes
        {LabelPlacement::Degrees, "", "35.2700", 0, 0, "経緯度が設定されておりません　　　"},
        {LabelPlacement::Units, "175800", "170700", 175800, 170700, nullptr},
        {LabelPlacement::Units, "175800", " ", 0, 0, "XまたはY座標が設定されておりません　　　"},
        {LabelPlacement::Units, "1758.5", "170700", 0, 0, "X,Y座標は整数で指定してください"},
    };
    // A refused case gives exactly one message and leaves the row count unchanged. A placed case
    // appends one row carrying the default text, mark and colour, turns the labels switch on and
    // sets the status.
    for (const Case& c : cases) {
        sink.messages.clear();
        const int before = session.labels().table().count();
        session.labels().setPlacement(c.how);
        session.labels().setLonText(c.lon);
        session.labels().setLatText(c.lat);
        const bool placed = session.labels().place();
        EXPECT_EQ(placed, c.message == nullptr) << c.lon << " " << c.lat;
        if (c.message) {
            ASSERT_EQ(sink.messages.size(), 1u) << c.lon;
            EXPECT_EQ(sink.messages[0].text, c.message);
            EXPECT_EQ(session.labels().table().count(), before);
            continue;
        }
        ASSERT_EQ(session.labels().table().count(), before + 1);
        const LabelRow& r = session.labels().table().row(before);
        EXPECT_EQ(r.x, c.x) << c.lon;
        EXPECT_EQ(r.y, c.y) << c.lat;
        EXPECT_EQ(r.text, "ラベル記入");
        EXPECT_EQ(r.mark, "○");
        EXPECT_EQ(r.color, kDefaultLabelColor);
        EXPECT_TRUE(session.switches().labels);
        EXPECT_EQ(session.labels().controls().status, kLabelStatusType);
    }
}

TEST_F(LabelsOnKanagawa, ClickPlacesTheLabelOnTheClickedPixelAndMoveMovesIt)
{
    // With Mouse placement, place() does not add a row; it only arms the LabelPlace tool. placeAt
    // then adds the row at the clicked pixel and ends placing.
    session.labels().setPlacement(LabelPlacement::Mouse);
    ASSERT_TRUE(session.labels().place());
    EXPECT_EQ(session.armedTool(), MouseToolId::LabelPlace);
    ASSERT_TRUE(session.labels().placeAt(250, 260));
    EXPECT_FALSE(session.labels().placing());
    const LabelRow& r = session.labels().table().row(0);
    // Drawn where it was clicked, with the datum shift of the picture.
    EXPECT_EQ(MapToPixel(session.view(), r.x, r.y), QPoint(250, 260));
    const QImage img = session.picture().image();
    // The box starts 4 pixels left of and above the click. That is where a size-8 label begins
    // when its mark is centred on the point.
    EXPECT_GT(count(img, kDefaultLabelColor, QRect(246, 256, 60, 14)), 10);

    // r is a reference into the table, so it sees the moved row's new units. The old box loses all
    // its ink and the box around (400, 100) gains it.
    session.labels().startMove(0);
    EXPECT_EQ(session.armedTool(), MouseToolId::LabelMove);
    session.labels().moveTo(400, 100);
    EXPECT_EQ(MapToPixel(session.view(), r.x, r.y), QPoint(400, 100));
    EXPECT_EQ(count(session.picture().image(), kDefaultLabelColor, QRect(246, 256, 60, 14)), 0);
    EXPECT_GT(count(session.picture().image(), kDefaultLabelColor, QRect(396, 96, 60, 14)), 10);
}

TEST_F(LabelsOnKanagawa, CentringOnALabelPutsItInTheMiddleOfTheMap)
{
    ASSERT_TRUE(session.labels().readFiles({file("c.lbl", "○,175800,170700,甲,8,255\n")}, false));
    const LabelRow& r = session.labels().table().row(0);
    const int half = session.view().imageSide / 2;
    // Precondition: the label starts more than 20 pixels (Manhattan) from the centre, so the
    // centring is really observed. Afterwards it must be within 2 pixels.
    ASSERT_GT((MapToPixel(session.view(), r.x, r.y) - QPoint(half, half)).manhattanLength(), 20);
    session.labels().centreOn(0);
    EXPECT_LE((MapToPixel(session.view(), r.x, r.y) - QPoint(half, half)).manhattanLength(), 2);
    // The highlight is reset to -1 after the centring drawing, while the colour-255 ink stays near
    // the centre.
    EXPECT_EQ(session.labels().controls().look.highlightRow, -1) << "red only for the one drawing";
    EXPECT_GT(count(session.picture().image(), 255, QRect(half - 2, half - 8, 40, 16)), 5);
}

TEST_F(LabelsOnKanagawa, AdditiveReadDoesNotReadEarlierFilesTwice)
{
    const std::string a = file("a.lbl", "○,175800,170700,甲,8\n○,175900,170800,乙,8\n");
    const std::string b = file("b.lbl", "○,176000,170900,丙,8,255\n");
    // A non-additive read replaces the table. Reading also turns the marks off and the labels
    // switch on.
    ASSERT_TRUE(session.labels().readFiles({a}, false));
    EXPECT_EQ(session.labels().table().count(), 2);
    EXPECT_FALSE(session.labels().controls().look.marks); // 読　込 turns the marks off
    EXPECT_TRUE(session.switches().labels);
    // In the additive read of {a, b}, file a was already read, so only b's one row is added: 3
    // rows, not 5. rereadFiles also ends at 3 rather than adding the rows again. The final
    // non-additive read of b replaces the table with its single row, which has colour 255.
    ASSERT_TRUE(session.labels().readFiles({a, b}, true));
    EXPECT_EQ(session.labels().table().count(), 3);
    EXPECT_EQ(session.labels().controls().files, (std::vector<std::string>{a, b}));
    ASSERT_TRUE(session.labels().rereadFiles());
    EXPECT_EQ(session.labels().table().count(), 3);
    ASSERT_TRUE(session.labels().readFiles({b}, false));
    EXPECT_EQ(session.labels().table().count(), 1);
    EXPECT_EQ(session.labels().table().row(0).color, 255u);

    // A file holding only a newline yields no rows. The read is refused with a message.
    const std::string empty = file("empty.lbl", "\n");
    EXPECT_FALSE(session.labels().readFiles({empty}, false));
    EXPECT_EQ(sink.messages.back().text, "ラベルデータはありませんでした　　　　　　");
}

TEST_F(LabelsOnKanagawa, BadFilesLeaveTheTableAsItWas)
{
    const std::string good = file("good.lbl", "○,175800,170700,甲,8\n○,175900,170800,乙,8,255\n");
    ASSERT_TRUE(session.labels().readFiles({good}, false));
    // The rows and the picture are taken as they were before the bad reads. Every failure below
    // must leave both unchanged.
    const std::vector<LabelRow> before = session.labels().table().rows();
    const QImage picture = session.picture().image().copy();
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "o,175800,170700,x,8\n";
    struct Case {
        std::string name, bytes, message;
    };
    const Case cases[] = {
        {"enc.lbl", "o,1,2,x,8\n\x82\x20,1,2,x,8\n", "を読み込むことができません"},
        {"num.lbl", *utf8ToSjis("○,175800,北緯,甲,8\n"), "の 1 行目が正しくありません"},
        {"many.lbl", many, "のラベルが多すぎます"},
    };
    for (const Case& c : cases)
        for (bool additive : {false, true}) {
            sink.messages.clear();
            const std::string path = test::writeFile(dir.path(), c.name, c.bytes);
            EXPECT_FALSE(session.labels().readFiles({good, path}, additive)) << c.name;
            ASSERT_EQ(sink.messages.size(), 1u) << c.name;
            EXPECT_NE(sink.messages[0].text.find(path + " " + c.message), std::string::npos) << sink.messages[0].text;
            EXPECT_EQ(session.labels().table().rows(), before) << c.name;
            EXPECT_EQ(session.labels().controls().files, (std::vector<std::string>{good})) << c.name;
            EXPECT_EQ(session.picture().image(), picture) << c.name;
        }
    // Two files that fit one by one but not together.
    std::string half;
    // Each file has kLabelCapacity / 2 + 1 lines, so either fits alone but together they exceed
    // the capacity by 2. The message gives the limit as 20000, names the second file, and the
    // table is left as it was.
    for (int i = 0; i < kLabelCapacity / 2 + 1; ++i)
        half += "o,175800,170700,x,8\n";
    const std::string h1 = test::writeFile(dir.path(), "h1.lbl", half);
    const std::string h2 = test::writeFile(dir.path(), "h2.lbl", half);
    sink.messages.clear();
    EXPECT_FALSE(session.labels().readFiles({h1, h2}, false));
    EXPECT_EQ(sink.messages.at(0).text, "ラベルは 20000 行までです\n" + h2 + " は読み込みません");
    EXPECT_EQ(session.labels().table().rows(), before);
}

TEST_F(LabelsOnKanagawa, NamesInViewReadBackAsLabelsGiveTheSamePicture)
{
    // The names as the name layer draws them, first occurrences only.
    session.setSwitch(Switch::DuplicateNames, false);
    // This picture is taken with duplicate names off, so only first occurrences are drawn. Its
    // black pixels are what the labels must reproduce.
    const QImage names = session.picture().image().copy();
    const std::string path = dir.filePath("names.lbl").toStdString();
    ASSERT_TRUE(session.labels().writeNamesAsLabels(path, false));
    const LabelFileRead read = readLabelFile(path, LabelReadOptions{});
    ASSERT_TRUE(read.ok);
    // inside counts common names marked 's' whose pixel falls within 0..600 on both axes, bounds
    // included. The file must hold at least that many rows, each with size 8, colour 0 and mark ○.
    long inside = 0;
    for (const NameEntry& e : session.store().commonNames.entries) {
        const QPoint p = MapToPixel(session.view(), e.x, e.y);
        inside += e.mark == 's' && p.x() >= 0 && p.y() >= 0 && p.x() <= 600 && p.y() <= 600;
    }
    EXPECT_GE(static_cast<long>(read.rows.size()), inside);
    EXPECT_GT(inside, 40); // Kanagawa's municipalities and wards
    for (const LabelRow& r : read.rows) {
        EXPECT_EQ(r.size, 8);
        EXPECT_EQ(r.color, 0u);
        EXPECT_EQ(r.mark, "○");
    }

    // The names off, the file read: every name pixel is drawn again by the labels.
    session.setSwitch(Switch::TownNames, false);
    // With town names off, blank keeps only the other black ink. nameInk below counts the pixels
    // black in names but not in blank; each of them must be black again once the labels are read.
    const QImage blank = session.picture().image().copy(); // black: the corner's prefecture name
    ASSERT_TRUE(session.labels().readFiles({path}, false));
    const QImage labels = session.picture().image();
    long nameInk = 0, missing = 0;
    for (int y = 0; y < names.height(); ++y)
        for (int x = 0; x < names.width(); ++x)
            if (fromPixel(names.pixel(x, y)) == 0 && fromPixel(blank.pixel(x, y)) != 0) {
                ++nameInk;
                missing += fromPixel(labels.pixel(x, y)) != 0;
            }
    EXPECT_GT(nameInk, 3000);
    EXPECT_EQ(missing, 0);
    // And little more: a text box covers the border pixels the name layer keeps, and the
    // duplicate-name list is written whole (its pre-merger entries too), where the name
    // layer leaves some of its entries out.
    EXPECT_LE(count(labels, 0) - count(blank, 0), nameInk + nameInk / 10);

    // Pre-merger names: only those of the old name table, none for a map without them.
    const std::string old = dir.filePath("old.lbl").toStdString();
    // Written with true, the file's row count must equal preMergerNamesInViewLines for the same
    // store and view.
    ASSERT_TRUE(session.labels().writeNamesAsLabels(old, true));
    EXPECT_EQ(readLabelFile(old, LabelReadOptions{}).rows.size(),
              preMergerNamesInViewLines(session.store(), session.view()).size());
}

TEST_F(LabelsOnKanagawa, LabelsInViewListAndRebuild)
{
    std::string text;
    // Labels i = 0, 3, …, 27 fall inside the view, which is 10 of the 30; the rest lie at (10 + i,
    // 10). Each label's colour is its index. After the rebuild, row 1 is therefore L3 with colour
    // 3.
    for (int i = 0; i < 30; ++i) {
        // Every third label inside the view, the others far off in the sea.
        const bool inside = i % 3 == 0;
        text += "○," + std::to_string(inside ? 173000 + i * 50 : 10 + i) + "," +
                std::to_string(inside ? 169000 + i * 30 : 10) + ",L" + std::to_string(i) + ",8," + std::to_string(i) + "\n";
    }
    ASSERT_TRUE(session.labels().readFiles({file("thirty.lbl", text)}, false));
    // fillInView collects the labels in view, and rebuildFromInView replaces the table with them
    // in the same order.
    session.labels().fillInView();
    ASSERT_EQ(session.labels().inView().size(), 10u);
    session.labels().rebuildFromInView();
    ASSERT_EQ(session.labels().table().count(), 10);
    EXPECT_EQ(session.labels().table().row(1).text, "L3");
    EXPECT_EQ(session.labels().table().row(1).color, 3u);
    // A double click on a list row switches its label off in the table and redraws.
    const long before = count(session.picture().image(), 3);
    EXPECT_GT(before, 0);
    session.labels().toggleInView(1);
    EXPECT_FALSE(session.labels().table().row(1).shown);
    EXPECT_EQ(count(session.picture().image(), 3), 0);
    // All off, then all on again.
    session.labels().toggleAllInView();
    for (const LabelRow& r : session.labels().table().rows())
        EXPECT_FALSE(r.shown);
    session.labels().toggleAllInView();
    for (const LabelRow& r : session.labels().table().rows())
        EXPECT_TRUE(r.shown);
}

TEST_F(LabelsOnKanagawa, HeadlessCommandDrawsLabelFiles)
{
    const std::string lbl = file("h.lbl", "○,175800,170700,横浜,12,255\n");
    const QString out = dir.filePath("m.png");
    CollectingSink cmd;
    const QStringList args = {"--areas", "13", "--folder", test::bundledDataDir(), "--labels",
                              QString::fromStdString(lbl), "--out", out};
    // The arguments are --areas 13, --folder with the bundled data, --labels with the file, and
    // --out with the PNG.
    ASSERT_EQ(runRenderCommand(args, cmd), kRenderOk) << (cmd.messages.empty() ? "" : cmd.messages[0].text);
    const QImage img(out);
    ASSERT_FALSE(img.isNull());
    // The window's drawing of the same label: same pixels.
    ASSERT_TRUE(session.labels().readFiles({lbl}, false));
    const QPoint p = MapToPixel(session.view(), 175800, 170700);
    const QRect around(p.x() - 2, p.y() - 2, 60, 24);
    EXPECT_GT(count(img, 255, around), 10);
    // The saved PNG is converted to RGB32 so that its pixels can be compared directly with the
    // window's picture in the same box.
    EXPECT_EQ(img.convertToFormat(QImage::Format_RGB32).copy(around), session.picture().image().copy(around));

    const std::string bad = file("bad.lbl", "○,x,170700,横浜,12\n");
    CollectingSink failed;
    QStringList badArgs = args;
    badArgs[5] = QString::fromStdString(bad);
    EXPECT_EQ(runRenderCommand(badArgs, failed), kRenderNoData);
    ASSERT_FALSE(failed.messages.empty());
    EXPECT_NE(failed.messages[0].text.find("bad.lbl の 1 行目が正しくありません"), std::string::npos);
    setProgramFolder(test::bundledDataDir());
}

} // namespace
} // namespace oboro
