// Start-up pieces without the window: the data date scan and the start screen picture.
#include "app/startup.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace oboro {
namespace {

// Writes a one-line file and sets its modification time to noon of the given date; a failed ASSERT
// here only returns from this helper, not from the test.
void touchAt(const QString& dir, const std::string& rel, const QDate& date)
{
    const std::string path = test::writeFile(dir, rel, "x\n");
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime));
}

// Only 01, 13 and 52 count as map files here; of these, 13 dated 2021-07-15 is the newest, while
// the later 53.map and yomi.lst must not win.
TEST(DataDateScan, NewestMapFileWinsAndMissingFilesAreSkipped)
{
    QTemporaryDir dir;
    touchAt(dir.path(), "mapdata/01.map", QDate(2019, 3, 31));
    touchAt(dir.path(), "mapdata/13.map", QDate(2021, 7, 15));
    touchAt(dir.path(), "mapdata/52.map", QDate(2020, 12, 1));
    // Not a map file of the 52: ignored even though it is newer.
    touchAt(dir.path(), "mapdata/53.map", QDate(2024, 1, 1));
    touchAt(dir.path(), "mapdata/yomi.lst", QDate(2024, 1, 1));
    const auto d = scanDataDate(dir.path());
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(*d, QDate(2021, 7, 15));
    // The packed form ends in the month and day as two digits each, 07 and 15.
    EXPECT_EQ(packDataDate(*d), 410715);
    EXPECT_EQ(formatDate(*d), "2021/07/15");
}

TEST(DataDateScan, FolderAndFileNamesMatchWhateverTheirCase)
{
    QTemporaryDir dir;
    touchAt(dir.path(), "MAPDATA/47.MAP", QDate(2010, 4, 1));
    const auto d = scanDataDate(dir.path());
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(*d, QDate(2010, 4, 1));
}

// An empty folder and a folder that does not exist both give no date.
TEST(DataDateScan, NoMapFilesGiveNoDate)
{
    QTemporaryDir dir;
    EXPECT_FALSE(scanDataDate(dir.path()).has_value());
    EXPECT_EQ(scanDataDate(dir.path() + "/does-not-exist"), std::nullopt);
}

TEST(ProgramFolder, CurrentDirectoryUnlessTheCommandLineNamesAnother)
{
    QTemporaryDir cwd, other;
    QDir(cwd.path()).mkdir("sub");
    const QString missing = other.path() + "/nothing-here";
    // Each case pairs the folder named on the command line with the folder expected, where an
    // empty expected folder means the choice is refused.
    struct Case {
        QString named;
        QString folder; // empty: refused
    } cases[] = {
        {QString(), cwd.path()},
        {other.path(), other.path()},
        {"sub", cwd.path() + "/sub"}, // relative to the current directory
        {missing, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        // The current directory is passed in, so "sub" resolves against cwd.path() and not against
        // the process's own directory.
        const FolderChoice choice = chooseProgramFolder(c.named, cwd.path());
        // Expected folders are made absolute for comparison, and an error message is expected
        // exactly when no folder is chosen.
        EXPECT_EQ(choice.folder, c.folder.isEmpty() ? QString() : QDir(c.folder).absolutePath());
        EXPECT_EQ(choice.error.empty(), !c.folder.isEmpty());
    }
}

TEST(StartScreen, DateLineNamesTheDataDateOrSaysTheDataIsMissing)
{
    const auto withDate = startScreenTexts(QDate(2021, 7, 5));
    // With a date there are 15 lines; without one there are 16, the two lines about the missing
    // data taking the place of the date line; rail data adds a 16th line at y 520, below the line
    // at 480.
    ASSERT_EQ(withDate.size(), 15u);
    EXPECT_EQ(withDate.back().text, "使用している行政区界データの最終更新日は 2021/07/05 です");
    EXPECT_EQ(withDate.back().x, 143);
    EXPECT_EQ(withDate.back().y, 480);
    const auto without = startScreenTexts(std::nullopt);
    ASSERT_EQ(without.size(), 16u);
    EXPECT_EQ(without[14].text, "行政区界データ（mapdata フォルダの地図ファイル）が見つかりません");
    EXPECT_EQ(without[15].text, "地図データのあるフォルダを oboro --folder フォルダ で指定してください");
    // With railway data, its date below.
    const auto withRail = startScreenTexts(QDate(2021, 7, 5), QDate(2026, 12, 13));
    ASSERT_EQ(withRail.size(), 16u);
    EXPECT_EQ(withRail.back().text, "　　　　 　　鉄道路線データの最終更新日は 2026/12/13 です");
    EXPECT_EQ(withRail.back().x, 143);
    EXPECT_EQ(withRail.back().y, 520);
    // Every line fits the 600-pixel start screen.
    Canvas::installFontSubstitutions();
    // The probe is measured with the start screen's font, so x plus the text's width is each
    // line's right end, which must stay within 600.
    Canvas probe(1, 1);
    probe.setFont(kStartTextSize, kStartTextColor);
    for (const auto* texts : {&withDate, &without, &withRail})
        for (const StartText& t : *texts)
            EXPECT_LE(t.x + probe.textWidth(t.text), 600) << t.text;
}

TEST(StartScreen, PictureHoldsOnlyTheGreenTextsOnTheBackground)
{
    Canvas::installFontSubstitutions();
    const Color background = 0xFFFFE1;
    const QDate date(2021, 7, 15);
    // The 50 by 50 canvas is resized by drawStartScreen, so the size is checked afterwards.
    Canvas canvas(50, 50, 0);
    drawStartScreen(canvas, background, date);
    ASSERT_EQ(canvas.width(), 600);
    ASSERT_EQ(canvas.height(), 600);

    // Where each text lies, measured with the start screen's font.
    Canvas probe(1, 1);
    probe.setFont(kStartTextSize, kStartTextColor);
    std::vector<QRect> boxes;
    for (const StartText& t : startScreenTexts(date))
        boxes.emplace_back(t.x, t.y, probe.textWidth(t.text), probe.textHeight(t.text));

    // Every pixel's colour is collected, so any third colour, such as a blended edge, makes the
    // set comparison fail.
    std::set<Color> colours;
    std::vector<int> greenIn(boxes.size(), 0);
    int greenOutside = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 600; ++x) {
            const Color c = *canvas.pixel(x, y);
            colours.insert(c);
            if (c != kStartTextColor)
                continue;
            bool inside = false;
            // A green pixel is counted in every box that holds it; one in no box counts as stray.
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].contains(x, y))
                    ++greenIn[i], inside = true;
            greenOutside += inside ? 0 : 1;
        }
    }
    EXPECT_EQ(colours, (std::set<Color>{background, kStartTextColor}));
    EXPECT_EQ(greenOutside, 0);
    // More than 20 green pixels inside each box show that every line was drawn.
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_GT(greenIn[i], 20) << "text " << i << " not drawn";
}

} // namespace
} // namespace oboro
