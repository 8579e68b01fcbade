// The safe rewrite of data files and the name record edits of a map file.
#include "common/textfile.h"
#include "mapdata/maprewrite.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>

namespace oboro {
namespace {

std::string sjis(const std::string& utf8) { return *utf8ToSjis(utf8); }

class MapRewrite : public ::testing::Test {
protected:
    void SetUp() override { forgetOriginalCopiesForTests(); }
    void TearDown() override { setRewriteFaultForTests({}); }

    QTemporaryDir dir;
};

// Lines with CRLF ends, names before and after line records, a last line without a line end.
const std::string kMap = sjis("A,100,200,鎌倉市\r\nB,300,400,新市\r\nC,0,2\r\n1,2,3,4\r\nX,100,200,鎌倉市\r\nZ");

TEST_F(MapRewrite, AMoveChangesOnlyThatLineAndKeepsItsTagAndLineEnd)
{
    std::string bytes = kMap;
    ASSERT_TRUE(moveNameRecord(bytes, 100, 200, sjis("鎌倉市"), 111, 222));
    EXPECT_EQ(bytes, sjis("A,111,222,鎌倉市\r\nB,300,400,新市\r\nC,0,2\r\n1,2,3,4\r\nX,100,200,鎌倉市\r\nZ"));
    // Moved twice: the second move finds it at its intermediate place.
    ASSERT_TRUE(moveNameRecord(bytes, 100, 200, sjis("鎌倉市"), 5, 6));
    EXPECT_EQ(bytes, sjis("A,111,222,鎌倉市\r\nB,300,400,新市\r\nC,0,2\r\n1,2,3,4\r\nX,5,6,鎌倉市\r\nZ"));
    EXPECT_FALSE(moveNameRecord(bytes, 100, 200, sjis("鎌倉市"), 7, 8));
}

TEST_F(MapRewrite, DeleteTakesEveryRecordOfThePositionAndNameAndReAddingPutsTheFileBack)
{
    std::string bytes = sjis("A,1,2,甲\nA,5,5,乙\nA,5,5,丙\nX,5,5,乙\nC,0,1\n9,9\nZ\n");
    const std::string original = bytes;
    EXPECT_EQ(removeNameRecords(bytes, 5, 5, sjis("乙")), 2);
    EXPECT_EQ(bytes, sjis("A,1,2,甲\nA,5,5,丙\nC,0,1\n9,9\nZ\n"));
    // Removing and adding the last name record of its tag gives the same bytes again,
    // though old names follow it.
    std::string last = original;
    EXPECT_EQ(removeNameRecords(last, 5, 5, sjis("丙")), 1);
    addNameRecord(last, 'A', 5, 5, sjis("丙"));
    EXPECT_EQ(last, original);
    // A file without names gets the record at its end.
    std::string none = "C,0,1\r\n9,9";
    addNameRecord(none, 'B', 3, 4, sjis("新"));
    EXPECT_EQ(none, "C,0,1\r\n9,9\r\n" + sjis("B,3,4,新") + "\r\n");
}

TEST_F(MapRewrite, NamesThatCannotBeWrittenAreRefused)
{
    struct Case {
        std::string name;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"鎌倉市", true},
                                           {"", false},
                                           {"鎌,倉", false},
                                           {"鎌 倉", false},
                                           {"鎌　倉", false},
                                           {"\xF0\x9F\x98\x80市", false}, // no CP932 form
                                           {std::string(90, 'a'), false},
                                           {std::string(80, 'a'), true}})
        EXPECT_EQ(nameRecordProblem('A', 175127, 169884, c.name).empty(), c.ok) << c.name;
}

TEST_F(MapRewrite, ARewriteKeepsTheOriginalOnceAndReplacesTheFile)
{
    const std::string path = test::writeFile(dir.path(), "mapdata/13.MAP", kMap);
    auto move = [](int32_t x, int32_t nx) {
        return [=](std::string_view bytes, std::string& why) -> std::optional<std::string> {
            std::string b(bytes);
            if (!moveNameRecord(b, x, 200, sjis("鎌倉市"), nx, 200)) {
                why = "not found";
                return std::nullopt;
            }
            return b;
        };
    };
    RewriteOutcome r = rewriteDataFile(path, move(100, 150));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(test::readFileBytes(originalCopyPath(path)), kMap);
    r = rewriteDataFile(path, move(150, 160));
    ASSERT_TRUE(r.ok) << r.message;
    // The copy is the file before the first rewrite of the run.
    EXPECT_EQ(test::readFileBytes(originalCopyPath(path)), kMap);
    std::string expected = kMap;
    ASSERT_TRUE(moveNameRecord(expected, 100, 200, sjis("鎌倉市"), 160, 200));
    EXPECT_EQ(test::readFileBytes(path), expected);
    // A refused edit writes nothing.
    r = rewriteDataFile(path, move(999, 1));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("13.MAP は元のまま"), std::string::npos) << r.message;
    EXPECT_EQ(test::readFileBytes(path), expected);
}

TEST_F(MapRewrite, AFailureAtAnyStepLeavesTheFileByteIdenticalAndNamesIt)
{
    struct Case {
        RewriteStep step;
        std::string says;
    };
    for (const Case& c : std::vector<Case>{{RewriteStep::OriginalCopy, "元の内容"},
                                           {RewriteStep::Write, "書き換えられませんでした"},
                                           {RewriteStep::BeforeRename, "ほかのプログラムで変更"}}) {
        forgetOriginalCopiesForTests();
        QTemporaryDir d;
        const std::string path = test::writeFile(d.path(), "mapdata/13.MAP", kMap);
        std::string changedBy;
        setRewriteFaultForTests([&](RewriteStep step, const std::string& p) {
            if (step != c.step)
                return false;
            if (step == RewriteStep::BeforeRename) {
                // A second program writes the file (the same length, a new name).
                changedBy = kMap;
                changedBy[changedBy.size() - 1] = 'Y';
                std::ofstream(p, std::ios::binary) << changedBy;
            }
            return true;
        });
        const RewriteOutcome r = rewriteDataFile(path, [](std::string_view b, std::string&) {
            std::string s(b);
            removeNameRecords(s, 100, 200, sjis("鎌倉市"));
            return std::optional<std::string>(s);
        });
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("13.MAP"), std::string::npos) << r.message;
        // The file as it was (or as the other program left it), no temporary file beside it.
        EXPECT_EQ(test::readFileBytes(path), c.step == RewriteStep::BeforeRename ? changedBy : kMap);
        const QStringList left = QDir(d.path() + "/mapdata").entryList(QDir::Files);
        for (const QString& f : left)
            EXPECT_TRUE(f == "13.MAP" || f == "13.MAP.orig") << f.toStdString();
    }
}

} // namespace
} // namespace oboro
