// Prefecture names and seats: the layers write each text with its top-left corner at its
// record's pixel, with or without 府/県 and 市/町; the files' bad lines are told with file
// and line and passed over, the other records keeping their numbers; the move and its save.
#include "labels/prefnames.h"

#include "common/textfile.h"
#include "support/sessionfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace oboro {
namespace {

constexpr Color kGreen = 0x00C000;
constexpr Color kViolet = 0xC000C0;

// The box of the pixels of a colour.
QRect boxOf(const Canvas& c, Color colour)
{
    QRect box;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct PrefNamesOnAomori : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(test::openMap(session, sink, {1}));
        sink.messages.clear();
        PrefLabelLook look = session.prefNames().look();
        look.nameColor = kGreen;
        look.seatColor = kViolet;
        session.prefNames().setLook(look);
    }
    // The picture with the prefecture names (or the seats) alone drawn in their colour.
    const Canvas& draw(bool names, bool suffix)
    {
        PrefLabelLook look = session.prefNames().look();
        (names ? look.prefSuffix : look.seatSuffix) = suffix;
        session.prefNames().setLook(look);
        session.batch([&] {
            session.setDisplayFlag(&DisplayState::prefNameLabels, names);
            session.setDisplayFlag(&DisplayState::prefSeatLabels, !names);
        });
        return session.picture();
    }
    CollectingSink sink;
    MapSession session{sink};
};

TEST_F(PrefNamesOnAomori, NamesAndSeatsAreWrittenAtTheirPlaceWithOrWithoutTheirSuffix)
{
    ASSERT_GE(session.prefNames().names().size(), 1u);
    ASSERT_GE(session.prefNames().seats().size(), 1u);
    const PrefLabel name = *session.prefNames().names()[0];
    const PrefLabel seat = *session.prefNames().seats()[0];
    EXPECT_EQ(name.text, "青森県");
    EXPECT_EQ(seat.text, "青森市");
    const QPoint at = MapToPixel(session.view(), name.x, name.y);
    const QPoint seatAt = MapToPixel(session.view(), seat.x, seat.y);

    Canvas measure(10, 10);
    const struct {
        bool names;
        bool suffix;
        const char* text;
    } cases[] = {{true, false, "青森"}, {true, true, "青森県"}, {false, true, "青森市"}, {false, false, "青森"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Canvas& pic = draw(c.names, c.suffix);
        const QRect box = boxOf(pic, c.names ? kGreen : kViolet);
        ASSERT_FALSE(box.isEmpty());
        const int size = c.names ? name.size : seat.size;
        measure.setFont(size, kGreen);
        if (c.names) {
            // The text's box starts at the record's pixel and is as wide as the text.
            EXPECT_NEAR(box.left(), at.x(), 2);
            EXPECT_NEAR(box.top(), at.y(), measure.textHeight() / 2);
            EXPECT_NEAR(box.width(), measure.textWidth(c.text), 3);
        } else {
            // The mark at the pixel, the text 1.4 × size to its right.
            EXPECT_NEAR(box.left(), seatAt.x(), 3);
            EXPECT_NEAR(box.right() + 1, seatAt.x() + static_cast<int>(1.4f * static_cast<float>(size)) + measure.textWidth(c.text), 3);
        }
    }
}

TEST(PrefLabelFile, BadLinesAreToldAndPassedOverKeepingTheRecordNumbers)
{
    const std::string raw = *utf8ToSjis("○,191353,249570,青森県,10,0\n"
                                        "○,x,231361,岩手県,10,0\n"
                                        "○,193343\n") +
                            "\x81\x20\n" + *utf8ToSjis("○,189299,218973,秋田県,10,0\n");
    const PrefLabelFile f = parsePrefLabelFile(raw, "prefname.lbl");
    ASSERT_EQ(f.records.size(), 5u);
    EXPECT_TRUE(f.records[0] && f.records[0]->text == "青森県");
    EXPECT_FALSE(f.records[1]);
    EXPECT_FALSE(f.records[2]);
    EXPECT_FALSE(f.records[3]);
    EXPECT_TRUE(f.records[4] && f.records[4]->text == "秋田県");
    ASSERT_EQ(f.problems.size(), 3u);
    EXPECT_EQ(f.problems[0], "prefname.lbl の 2 行目を読み飛ばしました: 座標が整数ではありません");
    EXPECT_EQ(f.problems[1].rfind("prefname.lbl の 3 行目を読み飛ばしました: ", 0), 0u);
    EXPECT_EQ(f.problems[2], "prefname.lbl の 4 行目を読み飛ばしました: シフトJISではありません");
}

TEST(PrefLabelFile, SuffixesAndRecordsOfTheAreas)
{
    EXPECT_EQ(withoutLastCharacter("青森県"), "青森");
    EXPECT_EQ(withoutLastCharacter("札幌市"), "札幌");
    EXPECT_EQ(subprefectureStem("石狩振興局"), "石狩");
    EXPECT_EQ(subprefectureStem("オホーツク総合振興局"), "オホーツク");
    EXPECT_EQ(subprefectureStem("石狩支庁"), "石狩");
    // 北海道 with the subprefecture borders: 6 + 3 + 5 names and seats; without, record 47
    // once a part; 伊豆諸島 none.
    EXPECT_EQ(prefNameRecordsOf({47, 48, 49}, true).size(), 14u);
    EXPECT_EQ(prefSeatRecordsOf({47, 48, 49}, true).size(), 14u);
    EXPECT_EQ(prefNameRecordsOf({13, 48}, true), (std::vector<int>{13, 54, 55, 56}));
    EXPECT_EQ(prefSeatRecordsOf({13, 48}, true), (std::vector<int>{13, 53, 54, 55}));
    EXPECT_EQ(prefNameRecordsOf({47, 48, 49}, false), (std::vector<int>{47, 47, 47}));
    EXPECT_TRUE(prefNameRecordsOf({50}, true).empty());
    EXPECT_EQ(prefLabelFontSize(10, false, 1200), 20);
    EXPECT_EQ(prefLabelFontSize(10, true, 1200), 10);
}

TEST_F(PrefNamesOnAomori, ANameMovedByTwoClicksIsSavedAndReadAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::copyFolder(test::bundledDataDir() + "/mapdata", dir.path() + "/mapdata"));
    setProgramFolder(dir.path());
    PrefNameController& p = session.prefNames();
    p.newSelection();
    const PrefLabel before = *p.names()[0];
    const QPoint at = MapToPixel(session.view(), before.x, before.y);
    p.startMove();
    EXPECT_TRUE(session.toolArmed(MouseToolId::PrefNameMove));
    p.click(at + QPoint(200, 200));
    EXPECT_EQ(p.status(), "県名はありません");
    EXPECT_EQ(p.mode(), PrefNameController::Mode::Pick);
    p.click(at + QPoint(2, 2));
    EXPECT_EQ(p.status(), "青森県 の移動する位置をクリックしてください");
    p.click(at + QPoint(40, 30));
    EXPECT_EQ(p.status(), "移動しました");
    EXPECT_FALSE(session.toolArmed(MouseToolId::PrefNameMove));
    EXPECT_TRUE(p.canSave());
    const PrefLabel moved = *p.names()[0];
    EXPECT_NE(moved.x, before.x);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(p.status(), "保存しました");
    p.newSelection();
    EXPECT_EQ(*p.names()[0], moved);
    // The other lines are as they were.
    EXPECT_EQ(*p.names()[1], *readPrefLabelFile((test::bundledDataDir() + "/mapdata/prefname.lbl").toStdString()).records[1]);
}

} // namespace
} // namespace oboro
