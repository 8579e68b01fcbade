// The mountain and island layers in the session of the open map, on the bundled data:
// a mountain's ▲ on its point, the heights and readings beside it, the highlight of a
// searched name, malformed lines reported once naming file and line.
#include "session/mapsession.h"

#include "app/rendercommand.h"

#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/areafiles.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace oboro;

namespace {

constexpr Color kMountainTest = 0x00AA55; // no other layer draws in it
constexpr Color kSelectTest = 0x7700CC;

struct MountainsOnNagano : ::testing::Test {
    void SetUp() override
    {
        Canvas::installFontSubstitutions();
        setProgramFolder(test::bundledDataDir());
        DisplayState d = session.display();
        d.MountainColor = kMountainTest;
        session.setDisplay(d);
        session.mountains().setSelectColor(kSelectTest);
        ASSERT_TRUE(session.selectAreas({15}, false));
    }
    const MountainRecord& mountain(const std::string& name)
    {
        for (const MountainRecord& m : *session.mountains().mountainsOf(15))
            if (m.name == name)
                return m;
        ADD_FAILURE() << name;
        static MountainRecord none;
        return none;
    }
    // The mountain farthest from all others on the picture, whose texts nothing else
    // overlaps.
    const MountainRecord& isolated()
    {
        const std::vector<MountainRecord>& all = *session.mountains().mountainsOf(15);
        size_t best = 0;
        long bestGap = -1;
        for (size_t i = 0; i < all.size(); ++i) {
            const QPoint a = mountainTextCorner(session.view(), session.display(), all[i]);
            long gap = std::numeric_limits<long>::max();
            for (size_t k = 0; k < all.size(); ++k)
                if (k != i) {
                    const QPoint b = mountainTextCorner(session.view(), session.display(), all[k]);
                    gap = std::min<long>(gap, (a - b).manhattanLength());
                }
            if (gap > bestGap)
                bestGap = gap, best = i;
        }
        return all[best];
    }
    // Pixels of colour c in the box of w × h pixels from corner.
    int count(QPoint corner, int w, int h, Color c) const
    {
        int n = 0;
        for (int y = corner.y(); y < corner.y() + h; ++y)
            for (int x = corner.x(); x < corner.x() + w; ++x)
                n += session.picture().pixel(x, y) == c;
        return n;
    }
    void draw(bool mountains)
    {
        session.setDisplayFlag(&DisplayState::mountainNames, mountains);
        session.redraw();
    }

    CollectingSink sink;
    MapSession session{sink};
};

} // namespace

TEST_F(MountainsOnNagano, TheTriangleSitsOnThePeaksPoint)
{
    draw(false);
    const MountainRecord& yari = isolated();
    const MapUnits u = mountainMapUnits(yari.latitude, yari.longitude);
    const QPoint p = MapToPixel(session.view(), u.x, u.y);
    EXPECT_EQ(count(p - QPoint(6, 6), 13, 13, kMountainTest), 0);
    draw(true);
    EXPECT_TRUE(sink.messages.empty());
    // The ▲ is a font-size square centred on the point: its ink covers the middle, and
    // half a font size to each side of the point holds the ▲'s ink.
    const int half = session.display().townFontPixels(session.view().imageSide) / 2;
    EXPECT_EQ(mountainTextCorner(session.view(), session.display(), yari), p - QPoint(half, half));
    EXPECT_GE(count(p - QPoint(1, 1), 3, 3, kMountainTest), 5);
    EXPECT_GE(count(p - QPoint(half, half), 2 * half + 1, 2 * half + 1, kMountainTest), half * half);
    // Nothing of the layer left of the ▲ (the name runs to the right).
    EXPECT_EQ(count(p - QPoint(3 * half, half), half, 2 * half, kMountainTest), 0);
}

TEST_F(MountainsOnNagano, HeightBelowRightReadingAbove)
{
    const MountainRecord& yari = isolated();
    const QPoint corner = mountainTextCorner(session.view(), session.display(), yari);
    const int size = session.display().townFontPixels(session.view().imageSide);
    DisplayState d = session.display();
    d.mountainHeights = d.mountainReadings = true;
    session.setDisplay(d);
    draw(true);
    Canvas probe(10, 10);
    probe.setFont(size, 0);
    const int th = probe.textHeight("▲" + yari.name);
    // The reading's line above the name, the height's line below it and th to the right.
    EXPECT_GT(count(corner - QPoint(0, th), th * 4, th, kMountainTest), 0);
    EXPECT_GT(count(corner + QPoint(th, th), th * 2, th, kMountainTest), 0);
    d.mountainHeights = d.mountainReadings = false;
    session.setDisplay(d);
    draw(true);
    EXPECT_EQ(count(corner + QPoint(th, th), th * 2, th, kMountainTest), 0) << "no height";
}

TEST_F(MountainsOnNagano, SearchedNameHighlightedUntilANewSelection)
{
    session.mountains().search("やりがたけ", true);
    // 鑓ヶ岳 and 槍ヶ岳 are both read やりがたけ.
    ASSERT_EQ(session.mountains().hits().size(), 2u);
    size_t row = 0;
    while (session.mountains().hits()[row].name != "槍ヶ岳")
        ++row;
    EXPECT_EQ(session.mountains().chooseHit(row), 15);
    EXPECT_TRUE(session.display().mountainNames);
    EXPECT_FALSE(session.display().islandNames);
    session.redraw();
    const auto pixelOf = [&](const char* name) {
        const MountainRecord& m = mountain(name);
        const MapUnits u = mountainMapUnits(m.latitude, m.longitude);
        return MapToPixel(session.view(), u.x, u.y);
    };
    EXPECT_GE(count(pixelOf("槍ヶ岳") - QPoint(4, 4), 9, 9, kSelectTest), 10);
    EXPECT_EQ(count(pixelOf("槍ヶ岳") - QPoint(4, 4), 9, 9, kMountainTest), 0) << "drawn over in SelectColor";
    EXPECT_EQ(count(pixelOf("鑓ヶ岳") - QPoint(4, 4), 9, 9, kSelectTest), 0);
    // 県 指 定 ends the highlight.
    session.prepareNewSelection();
    EXPECT_FALSE(session.mountains().highlighting());
    ASSERT_TRUE(session.selectAreas({15}, false));
    EXPECT_EQ(count(pixelOf("槍ヶ岳") - QPoint(4, 4), 9, 9, kSelectTest), 0);
}

TEST(MountainLayers, MalformedLinesReportedOnceWithFileAndLine)
{
    Canvas::installFontSubstitutions();
    QTemporaryDir dir;
    ASSERT_TRUE(test::copyFolder(test::bundledDataDir(), dir.path()));
    setProgramFolder(dir.path());
    // A record of 長崎県's mountains loses its latitude; an island line its position.
    TextFile m = readSjisFile(mountainFilePath(41));
    ASSERT_TRUE(m.ok());
    m.lines[5] = "壊れた山,,100,緯度なし";
    ASSERT_EQ(writeSjisFile(mountainFilePath(41), m.lines), TextFileStatus::Ok);
    TextFile i = readSjisFile(islandFilePath(41));
    ASSERT_TRUE(i.ok());
    i.lines[2] = "○,x,y,壊れた島,8,0";
    ASSERT_EQ(writeSjisFile(islandFilePath(41), i.lines), TextFileStatus::Ok);

    CollectingSink sink;
    MapSession session{sink};
    ASSERT_TRUE(session.selectAreas({41}, false));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kMountainDataErrorTitle);
    EXPECT_NE(sink.messages[0].text.find("41長崎県山.txt の 6 行目"), std::string::npos) << sink.messages[0].text;
    EXPECT_NE(sink.messages[0].text.find("41長崎県島.lbl の 3 行目"), std::string::npos) << sink.messages[0].text;
    // The other records are there, and drawing them again tells nothing more.
    EXPECT_EQ(session.mountains().mountainsOf(41)->size(), 12u);
    EXPECT_EQ(session.mountains().islandsOf(41)->size(), 44u);
    session.setDisplayFlag(&DisplayState::mountainNames, true);
    session.setDisplayFlag(&DisplayState::islandNames, true);
    session.redraw();
    session.mountains().search("島", false);
    EXPECT_EQ(sink.messages.size(), 1u);
    // A missing file is passed over without a word.
    QFile::remove(QString::fromStdString(mountainFilePath(41)));
    EXPECT_EQ(session.mountains().mountainsOf(41), nullptr);
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST(MountainLayers, HeadlessRenderDrawsMountainsAndIslandsWhenAsked)
{
    Canvas::installFontSubstitutions();
    QTemporaryDir dir;
    const QString folder = test::bundledDataDir();
    auto render = [&](const QStringList& extra, const char* name) {
        CollectingSink sink;
        const QString out = dir.filePath(QString::fromLatin1(name));
        EXPECT_EQ(runRenderCommand(QStringList{"--areas", "46", "--folder", folder, "--out", out} + extra, sink),
                  kRenderOk);
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    };
    auto pixels = [](const QImage& img, Color c) {
        const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == want;
        return n;
    };
    const QImage plain = render({}, "plain.png");
    const QImage both = render({"--mountains", "--islands"}, "both.png");
    EXPECT_EQ(pixels(plain, StdIslandsColor), 0);
    EXPECT_GT(pixels(both, StdIslandsColor), 500); // 42 island names of 沖縄県
    EXPECT_GT(pixels(both, StdMountainColor), pixels(plain, StdMountainColor) + 50); // six ▲ names
    const RenderArguments a = parseRenderArguments({"--areas", "46", "--mountains", "--out", "m.png"});
    ASSERT_TRUE(a.options);
    EXPECT_TRUE(a.options->mountains);
    EXPECT_FALSE(a.options->islands);
}

TEST(MountainLayers, ReadingAndNameBothMatchingGiveTwoRowsIslandsNoHeight)
{
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    test::writeSjisFile(dir.path(), "mapdata/Mountain/15長野県山.txt",
                        "h\nh\nh\nh\nあさま\nあさま,,2568,36°24′23″\n138°31′23″\n"
                        "あさまやま\n浅間山,,2568,36°24′23″\n138°31′23″\n");
    test::writeSjisFile(dir.path(), "mapdata/Islands/41長崎県島.lbl", "○,69226,128825,あさま島,8,0\n");
    CollectingSink sink;
    MapSession session{sink};
    MountainController& m = session.mountains();
    m.search("あさま", true);
    ASSERT_EQ(m.hits().size(), 2u);
    EXPECT_EQ(m.hits()[0], m.hits()[1]);
    EXPECT_EQ(m.resultText(), "2 個みつかりました");
    m.search("あさま", false);
    ASSERT_EQ(m.hits().size(), 4u); // twice the first, the second by reading, the island
    EXPECT_EQ(m.hits()[3], (MountainHit{41, "長崎県", "あさま島", "", ""}));
    EXPECT_TRUE(m.hits()[3].island());
    EXPECT_TRUE(sink.messages.empty());
}
