// The island name editor on the bundled map of 神奈川 with a small island file of its own:
// an island picked within 5 pixels, put at the place clicked, and its line alone rewritten.
#include "common/textfile.h"
#include "labels/islandeditcontroller.h"
#include "mapdata/areafiles.h"
#include "mapdata/maprewrite.h"
#include "support/sessionfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace oboro {
namespace {

// Each test works on its own copy of the bundled data in a temporary folder. The island file is
// then written and rewritten there, never in the bundled folder.
class IslandEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        forgetOriginalCopiesForTests();
        ASSERT_TRUE(test::copyFolder(test::bundledDataDir(), dir.path()));
        // The two island lines are in Shift-JIS with CRLF endings. The byte-for-byte checks later
        // depend on exactly these bytes, endings included.
        island = *utf8ToSjis("○,174931,169309,江の島,8,0\r\n○,176200,166900,城ヶ島,10,255\r\n");
        ASSERT_TRUE(test::openMap(session, sink, {13}, dir.path()));
    }
    // Clears the rewrite fault hook. Without this, the write failure injected by one test would
    // carry into the next.
    void TearDown() override { setRewriteFaultForTests({}); }
    // Writes into the copy's mapdata/Islands folder. The first test checks that this is the same
    // path islandFilePath(13) gives.
    std::string writeIslands() { return test::writeFile(dir.path(), "mapdata/Islands/13神奈川県島.lbl", island); }
    // Converts map units to picture pixels through the current view. The click positions and the
    // pick distances below are all measured in these pixels.
    QPoint pixel(int32_t x, int32_t y) const { return MapToPixel(session.view(), x, y); }

    QTemporaryDir dir;
    CollectingSink sink;
    MapSession session{sink};
    std::string island;
};

TEST_F(IslandEdits, AnIslandIsPickedNearItsAnchorMovedAndItsLineAloneRewritten)
{
    const std::string path = writeIslands();
    IslandEditController& c = session.islandEdits();
    ASSERT_TRUE(c.open());
    EXPECT_EQ(c.path(), islandFilePath(13));
    ASSERT_EQ(c.islands().size(), 2u);

    c.pickIsland();
    ASSERT_EQ(session.armedTool(), MouseToolId::IslandEdit);
    // Six pixels off: nothing; five: 江の島.
    c.clickAt(pixel(174931, 169309) + QPoint(6, 0));
    ASSERT_EQ(c.moves().size(), 1u);
    EXPECT_EQ(c.moves()[0].name, "該当なし");
    EXPECT_EQ(c.step(), IslandStep::Picking);
    // (5, -5) is about 7.07 pixels from the anchor in straight-line distance, yet it is picked. A
    // plain 6-pixel offset on x is not. What these clicks bear out is a limit of 5 on each axis,
    // not a circle.
    c.clickAt(pixel(174931, 169309) + QPoint(5, -5));
    EXPECT_EQ(c.moves()[0].name, "江の島");
    EXPECT_EQ(c.step(), IslandStep::Picked);
    // After placeIsland, one click finishes the move: the step returns to Idle and moveCount
    // becomes 1. The island's new units are the ones that map back exactly to the clicked pixel.
    c.placeIsland();
    const QPoint to = pixel(174931, 169309) + QPoint(-20, 10);
    c.clickAt(to);
    EXPECT_EQ(c.step(), IslandStep::Idle);
    EXPECT_EQ(c.moveCount(), 1);
    const LabelRow& moved = c.islands()[0];
    EXPECT_EQ(pixel(moved.x, moved.y), to);
    // Only the first line changes in the rewritten file; the second line's bytes and both CRLF
    // endings are kept. The file's original contents are kept at originalCopyPath(path).
    EXPECT_EQ(test::readFileBytes(path),
              *utf8ToSjis("○," + std::to_string(moved.x) + "," + std::to_string(moved.y) +
                          ",江の島,8,0\r\n○,176200,166900,城ヶ島,10,255\r\n"));
    EXPECT_EQ(test::readFileBytes(originalCopyPath(path)), island);
}

TEST_F(IslandEdits, AFailedWriteKeepsTheFileAndTheIslandWaitsForAPlace)
{
    const std::string path = writeIslands();
    IslandEditController& c = session.islandEdits();
    ASSERT_TRUE(c.open());
    c.pickIsland();
    c.clickAt(pixel(176200, 166900));
    c.placeIsland();
    // The hook makes the Write step fail. The file keeps its bytes, and the step stays Placing so
    // another click can try again. The island's in-memory x is still 176200, and the message names
    // the file.
    setRewriteFaultForTests([](RewriteStep s, const std::string&) { return s == RewriteStep::Write; });
    c.clickAt(pixel(176200, 166900) + QPoint(10, 10));
    EXPECT_EQ(test::readFileBytes(path), island);
    EXPECT_EQ(c.step(), IslandStep::Placing);
    EXPECT_EQ(c.islands()[1].x, 176200);
    EXPECT_NE(sink.messages.back().text.find("13神奈川県島.lbl"), std::string::npos) << sink.messages.back().text;
}

TEST_F(IslandEdits, AMissingFileIsToldAndSeveralAreasAreRefused)
{
    // With the file removed, open() still succeeds but reports the missing file and leaves the
    // list empty. Once areas 13 and 14 are both selected, open() is refused.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(islandFilePath(13))));
    IslandEditController& c = session.islandEdits();
    EXPECT_TRUE(c.open());
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().text, "島名ファイルがありません　　　　");
    EXPECT_TRUE(c.islands().empty());
    ASSERT_TRUE(session.selectAreas({13, 14}, false));
    EXPECT_FALSE(c.open());
    EXPECT_EQ(sink.messages.back().title, "市区町村名表示位置編集");
}

} // namespace
} // namespace oboro
