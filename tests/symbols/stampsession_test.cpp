// The stamps of the open map on the bundled map of Kanagawa: stamping by click and by
// longitude and latitude, undo, hide, clear, files, the full table and the custom symbols.
#include "session/mapsession.h"
#include "common/dms.h"
#include "common/paths.h"
#include "mapdata/namelists.h"
#include "support/testsupport.h"
#include "symbols/customsymbols.h"
#include "symbols/symbolpalette.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace oboro {
namespace {

constexpr Color kInk = 0x123456; // no other layer draws in this colour

// A null rectangle means the whole image. Pixels are compared whole, alpha included, against
// toPixel(kInk).
long inkPixels(const QImage& img, const QRect& where = QRect())
{
    const QRect r = where.isNull() ? img.rect() : where.intersected(img.rect());
    long n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixel(x, y) == toPixel(kInk);
    return n;
}

// Each test gets its own copy of mapdata and mark, because the custom-symbol tests write into and
// delete from the mark folder. Area 13 is selected and the ink set, and the messages from setup
// are cleared, so each test sees only what it causes.
class StampSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        Canvas::installFontSubstitutions();
        // A program folder of its own: the custom symbols are written into its mark folder.
        ASSERT_TRUE(test::copyFolder(test::bundledDataDir() + "/mapdata", folder.path() + "/mapdata"));
        ASSERT_TRUE(test::copyFolder(test::bundledDataDir() + "/mark", folder.path() + "/mark"));
        setProgramFolder(folder.path());
        ASSERT_TRUE(session.selectAreas({13}, false));
        session.symbols().setColor(kInk);
        sink.messages.clear();
    }
    // The program folder is process-wide, so it is pointed back at the bundled data before the
    // temporary folder goes away.
    void TearDown() override { setProgramFolder(test::bundledDataDir()); }
    // copy() makes a deep copy, so later drawing on the session's picture cannot change the
    // snapshot.
    QImage picture() const { return session.picture().image().copy(); }
    // The callback records each question in `asked` and gives `ok` as the user's answer.
    std::function<bool(const Message&)> answer(bool ok)
    {
        return [this, ok](const Message& m) {
            asked.push_back(m);
            return ok;
        };
    }

    QTemporaryDir folder;
    CollectingSink sink;
    // The sink is declared before the session, so it is built first and is alive when the session
    // is built with it.
    MapSession session{sink};
    std::vector<Message> asked;
};

TEST_F(StampSession, AClickStampsTheSymbolWhereTheCursorShowsItAndRedrawsKeepIt)
{
    ASSERT_TRUE(session.symbols().choose(116)); // 名所旧跡
    EXPECT_EQ(session.armedTool(), MouseToolId::Stamp);
    session.symbols().stampAt(100, 100);
    ASSERT_EQ(session.symbols().stamps().size(), 1u);
    const StampRecord& r = session.symbols().stamps()[0];
    EXPECT_EQ(r.symbol, 116);
    EXPECT_EQ(r.color, kInk);
    // A new stamp takes size 16 and transparent unless the palette says otherwise.
    EXPECT_EQ(r.size, 16);
    EXPECT_TRUE(r.transparent);
    const QPoint centre = MapToPixel(session.view(), r.x, r.y);
    // stampAt takes the symbol's top-left corner, so (100, 100) puts the centre at (116, 116). A
    // difference of one pixel is allowed for the round trip through map units.
    EXPECT_LE((centre - QPoint(116, 116)).manhattanLength(), 1);
    const QRect box(centre.x() - 8, centre.y() - 8, 16, 16);
    const long shown = inkPixels(session.picture().image(), box);
    EXPECT_GT(shown, 10);
    // All the ink in the picture is inside the box.
    EXPECT_EQ(inkPixels(session.picture().image()), shown);
    session.redraw();
    EXPECT_EQ(inkPixels(session.picture().image(), box), shown);
    // The readout names the point where the stamp lands.
    EXPECT_EQ(session.symbols().readoutPoint(QPoint(100, 100)), QPoint(116, 116));
    EXPECT_TRUE(sink.messages.empty());
}

// On a print the program's own symbols are drawn from their shapes at the print's size:
// as much ink as the screen's stamp scaled by the area, but not the screen's pixels made
// into blocks; its thin strokes stay thin in proportion.
TEST_F(StampSession, APrintDrawsTheSymbolFromItsShapeAtThePrintSize)
{
    ASSERT_TRUE(session.symbols().choose(100)); // 都府県庁: three rings
    session.symbols().stampAt(300, 300);
    const StampRecord& r = session.symbols().stamps()[0];
    const QPoint centre = MapToPixel(session.view(), r.x, r.y);
    const long onScreen = inkPixels(session.picture().image(), QRect(centre.x() - 8, centre.y() - 8, 16, 16));
    ASSERT_GT(onScreen, 40);

    // With side 3600, scale is 2 and ratio is 6, so the symbol box is 32 pixels. The search area
    // is 96 pixels square, centred on the screen centre times six.
    const int side = 3600, scale = side / 1800, ratio = side / 600;
    const QImage print = session.drawPicture(side);
    ASSERT_EQ(print.width(), side);
    const int box = 16 * scale; // the symbol box at this print size
    const QRect around(centre.x() * ratio - box * 3 / 2, centre.y() * ratio - box * 3 / 2, box * 3, box * 3);
    const long printed = inkPixels(print, around);
    // Ink grows with area, so the screen count times scale squared, four, is expected within 35 %.
    EXPECT_NEAR(double(printed) / (onScreen * scale * scale), 1.0, 0.35);
    // Not blocks: however the 2 × 2 grid is laid, some block is part ink, part not, as
    // no bitmap enlarged twice can be.
    const auto ink = [&](int x, int y) { return print.pixel(x, y) == toPixel(kInk); };
    bool finer = true;
    // A bitmap doubled in size is made of uniform 2 × 2 blocks on one of the four grid offsets.
    // The test requires a mixed block on every offset.
    for (int ax = 0; ax < 2; ++ax)
        for (int ay = 0; ay < 2; ++ay) {
            bool split = false;
            for (int y = around.top() + ay; y + 1 <= around.bottom() && !split; y += 2)
                for (int x = around.left() + ax; x + 1 <= around.right() && !split; x += 2)
                    split = ink(x, y) != ink(x + 1, y) || ink(x, y) != ink(x, y + 1) || ink(x, y) != ink(x + 1, y + 1);
            finer = finer && split;
        }
    EXPECT_TRUE(finer) << "the stamp is its 16-pixel bitmap enlarged";
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(StampSession, UndoThreeTimesAfterTwoStampsLeavesNone)
{
    session.symbols().choose(200);
    session.symbols().stampAt(100, 100);
    session.symbols().stampAt(200, 200);
    ASSERT_EQ(session.symbols().stamps().size(), 2u);
    // The third undo finds the table empty and leaves it empty.
    for (int i = 0; i < 3; ++i)
        session.symbols().undo();
    EXPECT_TRUE(session.symbols().stamps().empty());
    EXPECT_EQ(inkPixels(session.picture().image()), 0);
}

TEST_F(StampSession, HiddenStampsAreNotDrawnAndComeBackWhenShown)
{
    session.symbols().choose(202);
    session.symbols().stampAt(150, 150);
    const QImage with = picture();
    session.symbols().toggleShown();
    EXPECT_FALSE(session.symbols().shown());
    EXPECT_EQ(inkPixels(session.picture().image()), 0);
    // Showing again gives back the same picture as before hiding.
    session.symbols().toggleShown();
    EXPECT_EQ(picture(), with);
}

TEST_F(StampSession, ClearAsksAndCancelKeepsTheStamps)
{
    session.symbols().choose(200);
    session.symbols().stampAt(100, 100);
    // Cancelling asks exactly once and removes nothing; the second clear, answered yes, removes
    // all.
    session.symbols().clear(answer(false));
    EXPECT_EQ(session.symbols().stamps().size(), 1u);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kClearStampsText);
    session.symbols().clear(answer(true));
    EXPECT_TRUE(session.symbols().stamps().empty());
    EXPECT_EQ(inkPixels(session.picture().image()), 0);
}

TEST_F(StampSession, StampingWhileDisabledShowsTheMessageAndDisarmsUntilEnabled)
{
    session.symbols().choose(104);
    // Disabling disarms the tool, and choosing again arms it while the palette stays disabled.
    session.symbols().toggleDisabled();
    EXPECT_NE(session.armedTool(), MouseToolId::Stamp);
    session.symbols().choose(104); // choosing again arms it, but stamping stays off
    EXPECT_EQ(session.armedTool(), MouseToolId::Stamp);
    EXPECT_TRUE(session.symbols().palette().disabled);
    // Stamping while disabled gives kStampingOffText and disarms the tool.
    session.symbols().stampWhilePaused();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, kStampingOffText);
    EXPECT_FALSE(session.toolArmed(MouseToolId::Stamp));
    EXPECT_TRUE(session.symbols().stamps().empty());
    // Enabling again re-arms with the symbol chosen before, 104.
    session.symbols().toggleDisabled();
    EXPECT_TRUE(session.symbols().stampingArmed());
    EXPECT_EQ(session.symbols().palette().symbol, 104);
}

TEST_F(StampSession, AFullTableRefusesTheNextStamp)
{
    std::string full;
    for (int i = 0; i < kStampCapacity; ++i)
        full += "100,0,0,255,16,1\n";
    ASSERT_TRUE(session.symbols().read(test::writeFile(folder.path(), "full.mks", full), StampFileKind::Mks, false));
    ASSERT_EQ(session.symbols().stamps().size(), static_cast<size_t>(kStampCapacity));
    session.symbols().choose(200);
    // With the table at capacity, the stamp is refused with kStampTableFullText.
    session.symbols().stampAt(100, 100);
    EXPECT_EQ(session.symbols().stamps().size(), static_cast<size_t>(kStampCapacity));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, kStampTableFullText);
}

TEST_F(StampSession, LongitudeAndLatitudePlaceTheStampThere)
{
    session.symbols().choose(113);
    session.symbols().stampAtLonLat("139.3800", "35.2700", false);
    session.symbols().stampAtLonLat("139.3800", "35.2700", true);
    ASSERT_EQ(session.symbols().stamps().size(), 2u);
    const int x = longitudeToMapX(parseDms("139.3800")), y = latitudeToMapY(parseDms("35.2700"));
    EXPECT_EQ(QPoint(session.symbols().stamps()[0].x, session.symbols().stamps()[0].y), QPoint(x, y));
    // With true, the second stamp lands 30 map units right of and 45 above the first. The pending
    // state is cleared after each placing.
    EXPECT_EQ(QPoint(session.symbols().stamps()[1].x, session.symbols().stamps()[1].y), QPoint(x + 30, y - 45));
    EXPECT_FALSE(session.symbols().palette().pending);

    // "139.38" is refused where "139.3800" is taken: one kDmsErrorText message and still two
    // stamps.
    session.symbols().stampAtLonLat("139.38", "35.2700", false);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, kDmsErrorText);
    EXPECT_EQ(session.symbols().stamps().size(), 2u);
}

TEST_F(StampSession, ARefusedFileChangesNothingAndAGoodOneReplacesOrAdds)
{
    session.symbols().choose(200);
    session.symbols().stampAt(100, 100);
    session.symbols().stampAt(120, 100);
    const auto before = session.symbols().stamps();
    const QImage shown = picture();
    const std::string bad = test::writeFile(folder.path(), "bad.mrk", "2,STAMP_CT\n100,1,2,255,16,1\n100,1,2\n");
    EXPECT_FALSE(session.symbols().read(bad, StampFileKind::Mrk, false));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find("bad.mrk の 3 行目"), std::string::npos) << sink.messages[0].text;
    EXPECT_EQ(session.symbols().stamps(), before);
    EXPECT_EQ(picture(), shown);

    const std::string mks = (folder.path() + "/saved.mks").toStdString();
    ASSERT_TRUE(session.symbols().write(mks, StampFileKind::Mks));
    // Reading with true adds to the two stamps, making four; reading with false then replaces them
    // with the saved two.
    ASSERT_TRUE(session.symbols().read(mks, StampFileKind::Mks, true));
    EXPECT_EQ(session.symbols().stamps().size(), 4u);
    ASSERT_TRUE(session.symbols().read(mks, StampFileKind::Mks, false));
    EXPECT_EQ(session.symbols().stamps(), before);
    // Only the file name is kept, not its folder.
    EXPECT_EQ(session.symbols().palette().lastFileName, "saved.mks");
}

TEST_F(StampSession, AddedFilesComeInTurnUpToTheCapacity)
{
    const std::string mrk = test::writeFile(folder.path(), "a.mrk", "2,STAMP_CT\n113,1,2,255,16,1\n208,3,4,255,18,0\n");
    std::string many;
    for (int i = 0; i < 600; ++i)
        many += "200," + std::to_string(i) + ",5,255,14,1\n";
    const std::string b = test::writeFile(folder.path(), "b.MKS", many);
    const std::string c = test::writeFile(folder.path(), "c.mks", many);
    // a.mrk gives 2 and b.MKS gives 600, an uppercase extension included, for 602. Index 601 is
    // b's last line, x 599.
    ASSERT_TRUE(session.symbols().addFiles({mrk, b}));
    ASSERT_EQ(session.symbols().stamps().size(), 602u);
    EXPECT_EQ(session.symbols().stamps()[1], (StampRecord{208, 3, 4, 255, 18, false}));
    EXPECT_EQ(session.symbols().stamps()[601], (StampRecord{200, 599, 5, 255, 14, true}));
    EXPECT_TRUE(sink.messages.empty());
    // The next file does not fit: it is refused with its message, the stamps stay.
    EXPECT_FALSE(session.symbols().addFiles({c, mrk}));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find("c.mks"), std::string::npos) << sink.messages[0].text;
    EXPECT_NE(sink.messages[0].text.find("記号は 1000 個までです"), std::string::npos) << sink.messages[0].text;
    EXPECT_EQ(session.symbols().stamps().size(), 602u);
}

TEST_F(StampSession, NoStampsNoMksFile)
{
    const std::string mks = (folder.path() + "/empty.mks").toStdString();
    // With no stamps, nothing is written and kNoStampsToSaveText is shown.
    EXPECT_FALSE(session.symbols().write(mks, StampFileKind::Mks));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, kNoStampsToSaveText);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(mks)));
}

TEST_F(StampSession, CustomSymbolsAreCopiedInAndOutAndDeleted)
{
    session.symbols().choose(221);
    session.symbols().stampAt(100, 100);
    // Symbol 221 has no bitmap yet, so stamping it is refused with kBlankCustomText.
    EXPECT_TRUE(session.symbols().stamps().empty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, kBlankCustomText);

    // The user's folder: 221 is a copy of the star.
    QTemporaryDir mine;
    ASSERT_TRUE(QFile::copy(folder.path() + "/mark/208.bmp", mine.path() + "/221.bmp"));
    // A path that differs from the program's mark folder only in case counts as the same folder
    // and is refused.
    EXPECT_FALSE(session.symbols().copyCustomIn(folder.path() + "/MARK", answer(true)));
    EXPECT_EQ(sink.messages.back().text, kSameFolderText);
    // Answering no copies nothing.
    EXPECT_FALSE(session.symbols().copyCustomIn(mine.path(), answer(false)));
    EXPECT_FALSE(QFile::exists(folder.path() + "/mark/221.bmp"));
    ASSERT_TRUE(session.symbols().copyCustomIn(mine.path(), answer(true)));
    EXPECT_EQ(asked.back().text, copyInQuestion(mine.path()));
    EXPECT_TRUE(QFile::exists(folder.path() + "/mark/221.bmp"));
    session.symbols().stampAt(100, 100);
    ASSERT_EQ(session.symbols().stamps().size(), 1u);
    EXPECT_GT(inkPixels(session.picture().image()), 10);

    QTemporaryDir out;
    // Copying out gives the same bytes that were copied in.
    ASSERT_TRUE(session.symbols().copyCustomOut(out.path(), answer(true)));
    EXPECT_EQ(test::readFileBytes((out.path() + "/221.bmp").toStdString()),
              test::readFileBytes((mine.path() + "/221.bmp").toStdString()));

    // Only 221.bmp is deleted. The palette resets, its colour going back to 0x0000FF and the tool
    // disarmed, and the message names the missing file.
    ASSERT_TRUE(session.symbols().deleteCustom(answer(true)));
    EXPECT_FALSE(QFile::exists(folder.path() + "/mark/221.bmp"));
    EXPECT_TRUE(QFile::exists(folder.path() + "/mark/208.bmp"));
    // The palette starts again; the stamp of the deleted symbol is drawn blank.
    EXPECT_EQ(session.symbols().palette().color, 0x0000FFu);
    EXPECT_FALSE(session.toolArmed(MouseToolId::Stamp));
    EXPECT_EQ(sink.messages.back().text, missingSymbolText("221.bmp"));
}

} // namespace
} // namespace oboro
