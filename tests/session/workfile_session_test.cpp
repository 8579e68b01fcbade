// Work files through the session on the bundled map data: what the state writes, a file
// read back into a fresh session, and bad files that leave the state as it was.
#include "session/mapsession.h"

#include "common/textfile.h"
#include "lines/linefile.h"
#include "support/filesizelimit.h"
#include "support/sessionfixture.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oboro {
namespace {

// Fixture shared by every test below: area 13 is opened through the test helper in SetUp, messages
// go to a collecting sink, and every file a test writes lands in one temporary folder that is
// removed with the fixture.
class WorkFileSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::openMap(session, sink, {13})); }

    // The work file the session would write for its current state, as a list of lines; tests
    // compare these lists before and after an operation instead of reading files back.
    std::vector<std::string> lines() const { return workFileLines(session.workFile()); }
    // Joins the temporary folder and a file name with '/', so files written, renamed or read back
    // by one test all share that folder.
    std::string path(const char* name) const { return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }

    // A point of the map shown (the centre of its data) and a label line's start near it.
    QPoint mid() const
    {
        // Integer midpoint of the data extent in map coordinates, not pixels; for example minX 100
        // and maxX 301 give x 200.
        const Extent& e = session.store().dataExtent;
        return QPoint((e.minX + e.maxX) / 2, (e.minY + e.maxY) / 2);
    }
    std::string at(int dx, int dy) const
    {
        // Builds the first three fields of a label line, the mark, x and y offset from mid(), each
        // followed by a comma; the caller appends the rest. With mid() at (50000, 60000), at(3000,
        // -2000) gives "○,53000,58000,".
        return "○," + std::to_string(mid().x() + dx) + "," + std::to_string(mid().y() + dy) + ",";
    }

    // Paint on the map, labels (one hidden), a legend, a stamp, a line file and a circle.
    void editTheMap()
    {
        // The message callback answers true to whatever start reports, so the test never waits on
        // a dialog.
        ASSERT_TRUE(session.paint().start([](const Message&) { return true; }));
        session.paint().selectSlot(2);
        bool painted = false;
        // paintAt reports whether anything was painted, so pixels along the diagonal from 250 in
        // steps of 7 are tried until one succeeds; 15 tries in all before the assert fails.
        for (int p = 250; p < 350 && !painted; p += 7)
            painted = session.paint().paintAt(p, p);
        ASSERT_TRUE(painted);
        session.paint().end();
        // Three labels around the centre; the third is hidden below through toggleShown(2), and it
        // is the one a saved work file must leave out.
        const std::string labels = test::writeSjisFile(dir.path(), "a.lbl",
                                                       at(0, 0) + "横浜 港,12,255\n" + at(3000, -2000) + "川崎,10,0\n" +
                                                           at(-3000, 2000) + "隠す,10,0\n");
        ASSERT_TRUE(session.labels().readFiles({labels}, false));
        session.labels().toggleShown(2);
        // マーク ticked, as the labels of a work file come back.
        LabelLook look = session.labels().controls().look;
        look.marks = true;
        session.labels().setLook(look);
        LegendSettings legend = session.legend().settings();
        legend.rowCount = 2;
        legend.title = "凡例 一";
        session.legend().set(legend);
        session.symbols().restore({StampRecord{101, mid().x() + 1500, mid().y() + 1500, 255, 16, true}});
        LineData line;
        line.points = {mid() + QPoint(-8000, -6000), mid() + QPoint(8000, 6000)};
        // The line file is written to the temporary folder first and then loaded as displayed, so
        // the work file records its path; the missing-file test later renames this file.
        ASSERT_TRUE(writeLineFile(path("route.adl"), line, sink));
        ASSERT_TRUE(session.lines().loadDisplayed({path("route.adl")}, false));
        DistanceCircle c;
        c.x = mid().x();
        c.y = mid().y();
        session.circles().load({c});
        // The view is changed last, so a saved file also carries a magnification and position that
        // a fresh session must reproduce.
        session.setMagnification(3);
        session.move(MoveDirection::Left);
    }

    CollectingSink sink;
    MapSession session{sink};
    QTemporaryDir dir;
};

TEST_F(WorkFileSession, HiddenLabelsAreNotWrittenAndALegendSwitchedOffIsOneLine)
{
    editTheMap();
    // The file opens with the select section: "1, SELECT" followed by the opened area code 13.
    std::vector<std::string> l = lines();
    EXPECT_EQ(l[0], "1, SELECT");
    EXPECT_EQ(l[1], "13");
    const auto rows = std::find(l.begin(), l.end(), "2,ROWCOUNT");
    ASSERT_NE(rows, l.end());
    // After "2,ROWCOUNT" come the shown labels: rows+1 is the first, rows+2 the second, and rows+3
    // is already the legend line, so the hidden third label was not written.
    EXPECT_EQ(*(rows + 1), at(0, 0) + "横浜 港,12,255");
    EXPECT_EQ(*(rows + 3), "-1,hanrei");
    session.setSwitch(Switch::Legend, false);
    l = lines();
    // With the legend switched off, the same legend line starts with 0 instead of -1, and a
    // "0,CBExp" line is still present.
    EXPECT_EQ(*(std::find(l.begin(), l.end(), "2,ROWCOUNT") + 3), "0,hanrei");
    EXPECT_NE(std::find(l.begin(), l.end(), "0,CBExp"), l.end());
}

TEST_F(WorkFileSession, AWhiteBackgroundIsTheFirstBackgroundLineWhileBackColorKeepsTheColourSet)
{
    const Color own = session.display().BackColor;
    // The original background must not be white, so a white first background line can only come
    // from the switch being tried.
    ASSERT_NE(own, kWhite);
    // Both ways of turning white on are tried, the session's and the paint window option; both are
    // turned off at the end of each pass so the second pass starts clean.
    for (bool paintWindow : {false, true}) {
        if (paintWindow)
            session.paint().setOption(&PaintOptions::whiteBackground, true);
        else
            session.setWhiteBackground(true);
        const std::vector<std::string> l = lines();
        const auto count = std::find(l.begin(), l.end(), "0,paint_rep");
        ASSERT_NE(count, l.end());
        EXPECT_EQ(*(count + 1), "0x00ffffff"); // no paint: the background follows at once
        // BackColor keeps the colour set before white was turned on, not white.
        EXPECT_NE(std::find(l.begin(), l.end(), std::to_string(own) + ",BackColor"), l.end());
        session.setWhiteBackground(false);
        session.paint().setOption(&PaintOptions::whiteBackground, false);
    }
}

TEST_F(WorkFileSession, AFreshSessionReadsBackTheStateAndDrawsTheSamePicture)
{
    editTheMap();
    ASSERT_TRUE(session.saveWorkFile(path("map.obr")));
    EXPECT_TRUE(session.workSaved());
    CollectingSink otherSink;
    MapSession other(otherSink);
    // This session is not opened through the test helper, so it gets the font substitutions and
    // name lists by hand before loading.
    Canvas::installFontSubstitutions();
    other.readNameLists();
    int drawings = 0;
    // Only drawings reported as drawn are counted; loading the work file must draw exactly once.
    QObject::connect(&other, &MapContext::drawn, [&](const DrawResult& r) { drawings += r.drawn ? 1 : 0; });
    ASSERT_TRUE(other.loadWorkFile(path("map.obr"))) << (otherSink.messages.empty() ? "" : otherSink.messages[0].text);
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(other.workFilePath(), path("map.obr"));
    // The loaded session must write the same lines as the original, draw the same pixels, and save
    // a byte-identical file.
    EXPECT_EQ(workFileLines(other.workFile()), lines());
    EXPECT_EQ(other.labels().table().count(), 2);
    EXPECT_EQ(other.picture().image(), session.picture().image());
    ASSERT_TRUE(other.saveWorkFile(path("again.obr")));
    EXPECT_EQ(test::readFileBytes(path("again.obr")), test::readFileBytes(path("map.obr")));
    // A change is work not saved.
    other.setMagnification(5);
    EXPECT_FALSE(other.workSaved());
}

TEST_F(WorkFileSession, ABadFileChangesNothingAndNamesTheFileAndLine)
{
    editTheMap();
    ASSERT_TRUE(session.saveWorkFile(path("good.obr")));
    const std::string good = test::readFileBytes(path("good.obr"));
    const std::vector<std::string> before = lines();
    const QImage picture = session.picture().image();
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;
    };
    // Offset just past the CRLF that ends the ROWCOUNT line; short.obr keeps the file up to there
    // and drops every line after it.
    const size_t cut = good.find("\r\n", good.find("ROWCOUNT")) + 2;
    // code99.obr keeps the first line, replaces the second with 99 and appends everything after
    // the good file's second CRLF (the inner find locates the first CRLF, the outer one the
    // second). garbage.obr is built with an explicit length of 12 so its NUL byte stays in;
    // huge.obr is 1 MiB of 'x' with no line break.
    const Case cases[] = {
        {"code99.obr", "1, SELECT\r\n99\r\n" + good.substr(good.find("\r\n", good.find("\r\n") + 2) + 2), "2 行目"},
        {"short.obr", good.substr(0, cut), "続く行が 0 行しかありません"},
        {"garbage.obr", std::string("\x89\x21\x00\xff garbage", 12), "1 行目"},
        {"huge.obr", std::string(1 << 20, 'x'), "1 行目"},
    };
    // Each bad file must fail with exactly one message naming both the file and the line, and must
    // leave the work file lines, the picture and the path of good.obr unchanged.
    for (const Case& c : cases) {
        test::writeFile(dir.path(), c.name, c.bytes);
        sink.messages.clear();
        EXPECT_FALSE(session.loadWorkFile(path(c.name))) << c.name;
        ASSERT_EQ(sink.messages.size(), 1u) << c.name;
        EXPECT_NE(sink.messages[0].text.find(c.name), std::string::npos) << sink.messages[0].text;
        EXPECT_NE(sink.messages[0].text.find(c.line), std::string::npos) << sink.messages[0].text;
        EXPECT_EQ(lines(), before) << c.name;
        EXPECT_EQ(session.picture().image(), picture) << c.name;
        EXPECT_EQ(session.workFilePath(), path("good.obr"));
    }
}

TEST_F(WorkFileSession, AMissingMapLineFileIsToldByNameAndSkipped)
{
    editTheMap();
    ASSERT_TRUE(session.saveWorkFile(path("map.obr")));
    // After the rename, the line file path stored in the work file points to nothing.
    QFile::rename(QString::fromStdString(path("route.adl")), QString::fromStdString(path("moved.adl")));
    sink.messages.clear();
    ASSERT_TRUE(session.loadWorkFile(path("map.obr")));
    ASSERT_EQ(sink.messages.size(), 1u);
    // The message text is exactly the missing path, under a fixed title; the load still succeeds,
    // with no displayed line and both shown labels back.
    EXPECT_EQ(sink.messages[0].text, path("route.adl"));
    EXPECT_EQ(sink.messages[0].title, kLineFileMissingTitle);
    EXPECT_TRUE(session.lines().displayed().empty());
    EXPECT_EQ(session.labels().table().count(), 2);
}

TEST_F(WorkFileSession, AFullDiskOrAFolderThatCannotBeWrittenLeavesTheOldFileAndSaysSo)
{
    ASSERT_TRUE(session.saveWorkFile(path("map.obr")));
    const std::string old = test::readFileBytes(path("map.obr"));
    // A change after saving leaves unsaved work, which must stay unsaved after each failed save.
    session.setMagnification(4);
    for (bool fullDisk : {true, false}) {
        sink.messages.clear();
        bool saved = false;
        if (fullDisk) {
            // The size limit is capped at half the old file, so the write cannot complete; the
            // limit object lives only inside this block.
            const test::FileSizeLimit limit(old.size() / 2);
            ASSERT_TRUE(limit.active());
            saved = session.saveWorkFile(path("map.obr"));
        } else {
            // The folder is made read-only for its owner, then made writable again right after the
            // save so the temporary folder can still be removed.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            saved = session.saveWorkFile(path("map.obr"));
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (saved)
                continue; // the folder stays writable for root
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(sink.messages.size(), 1u);
        // The one message must say that the previous file was left as it was, and the file's bytes
        // must confirm it.
        EXPECT_NE(sink.messages[0].text.find("前のファイルはそのまま"), std::string::npos);
        EXPECT_EQ(test::readFileBytes(path("map.obr")), old);
        EXPECT_FALSE(session.workSaved());
    }
}

TEST_F(WorkFileSession, ATextTheFormatCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    LegendSettings legend = session.legend().settings();
    // A legend title with a character the work file format cannot hold; the session keeps it, but
    // saving must refuse with one message that quotes the title and must not create the file at
    // all.
    legend.title = "地図 🗾";
    session.legend().set(legend);
    ASSERT_EQ(session.legend().settings().title, "地図 🗾");
    EXPECT_FALSE(session.saveWorkFile(path("map.obr")));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find("凡例のタイトル 「地図 🗾」"), std::string::npos) << sink.messages[0].text;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("map.obr"))));
}

} // namespace
} // namespace oboro
