/*
 * Tests the loader of area map files and their office location files, written as Shift-JIS into a
 * temporary program folder. It covers which line table each record kind lands in under the
 * subprefecture and pre-merger options, how repeated names are marked, how the extent is widened,
 * how full tables and malformed lines are reported to a collecting sink, and that a missing file
 * leaves the store as it was. Each successful load replaces what the fixture's store held, while
 * the sink keeps collecting messages across loads until cleared.
 */
#include "common/paths.h"
#include "mapdata/loader.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace oboro {
namespace {

// A program folder with map files and office location files written as Shift-JIS.
class LoaderTest : public ::testing::Test {
protected:
    // loadMapFiles and scanDataDate take no folder argument, so the program folder is pointed at
    // the temporary directory before any test writes or loads.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
    }
    // Area 3 gives MAPDATA/03.MAP plus an empty MAPDATA/OfficeLoc/03市町村役場.lbl; withOffice false
    // leaves the office file out so a load can fail on it, and area 52 never gets one.
    void mapFile(int area, const std::string& text, bool withOffice = true)
    {
        char name[32];
        // The prefix "MAPDATA/OfficeLoc/NN" is 20 bytes and fits the 32-byte buffer, but the UTF-8
        // suffix adds 19 more, so it is joined as a std::string instead of through snprintf.
        std::snprintf(name, sizeof name, "MAPDATA/%02d.MAP", area);
        test::writeSjisFile(dir.path(), name, text);
        if (withOffice && area != 52) {
            std::snprintf(name, sizeof name, "MAPDATA/OfficeLoc/%02d", area);
            test::writeSjisFile(dir.path(), std::string(name) + "市町村役場.lbl", "");
        }
    }
    // Messages go into the fixture's sink, so a test that loads more than once sees them all.
    bool load(const std::vector<int>& areas, LoadOptions opt = {}) { return loadMapFiles(store, areas, opt, sink); }
    // The words include each record's point count before its coordinates and the table's closing
    // kEndMarker.
    std::vector<int32_t> words(LineKind k) const
    {
        std::vector<int32_t> w = store.line(k).words();
        return w;
    }
    int records(LineKind k) const
    {
        int r = 0;
        // Counts records by walking the table; the callback's arguments are not used.
        store.line(k).forEachRecord([&](int, const int32_t*) { ++r; });
        return r;
    }
    // Used only to show the first message when an expectation fails.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const Message& m : sink.messages)
            t.push_back(m.text);
        return t;
    }

    QTemporaryDir dir;
    MapStore store;
    CollectingSink sink;
};

// A record of n points (i, 2i) for i = 1..n with the given kind, five pairs a line.
std::string record(char kind, int n, int base = 100000)
{
    // record('C', 3) gives "C,0,3" followed by "100000,50000,100001,50001,100002,50002" on one
    // line.
    std::string s = std::string(1, kind) + ",0," + std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
        s += std::to_string(base + i) + "," + std::to_string(base / 2 + i);
        // A newline follows every fifth pair and the last one, so seven points make a line of five
        // pairs and a line of two.
        s += (i % 5 == 4 || i == n - 1) ? "\n" : ",";
    }
    return s;
}

TEST_F(LoaderTest, RepeatedNamesWithinOneFileAreMarked)
{
    // In file 1 the second A 中央町 is marked 'd', the B 中央町 stays 's' because it goes into newNames,
    // and the second X 本町 is 'd' in oldNames; file 2's A 中央町 is 's' again because repeats are
    // counted within one file.
    mapFile(1, "A,10,20,中央町\nA,11,21,中央町\nB,12,22,中央町\nX,1,2,本町\nX,3,4,本町\nZ\n");
    mapFile(2, "A,30,40,中央町\n");
    ASSERT_TRUE(load({1, 2}));
    ASSERT_EQ(store.commonNames.count(), 3);
    EXPECT_EQ(store.commonNames.entries[0].mark, 's');
    EXPECT_EQ(store.commonNames.entries[1].mark, 'd');
    EXPECT_EQ(store.commonNames.entries[2].mark, 's'); // another area's file
    EXPECT_EQ(store.commonNames.entries[1].x, 11);
    EXPECT_EQ(store.commonNames.entries[1].name, "中央町");
    ASSERT_EQ(store.newNames.count(), 1);
    EXPECT_EQ(store.newNames.entries[0].mark, 's'); // another table
    ASSERT_EQ(store.oldNames.count(), 2);
    EXPECT_EQ(store.oldNames.entries[1].mark, 'd');
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(LoaderTest, SevenPointRecordTakesTwoPointLines)
{
    // "P,x,1" loads without a message, so the second field of a line record is not read as a
    // number; the seven-point C record is stored as its count and fourteen coordinates.
    mapFile(3, "C,0,7\n1,2,3,4,5,6,7,8,9,10\n11,12,13,14\nA,5,5,町\nP,x,1\n7,8\n");
    ASSERT_TRUE(load({3}));
    EXPECT_EQ(words(LineKind::Coast),
              (std::vector<int32_t>{7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, kEndMarker}));
    // The count is 15 while words() holds 16: the closing kEndMarker is not counted.
    EXPECT_EQ(store.line(LineKind::Coast).wordCount(), 15);
    EXPECT_EQ(words(LineKind::Pref), (std::vector<int32_t>{1, 7, 8, kEndMarker}));
    EXPECT_EQ(store.commonNames.count(), 1);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(LoaderTest, KindsRulesAndTargets)
{
    struct Case {
        int area;
        char kind;
        bool subpref;
        bool preMerger;
        LineKind table;
        bool stored;
    };
    // For example K in area 18 is stored only without the pre-merger option, W in area 47 goes to
    // Pref rather than Lake with the subprefecture option, and W in area 5 goes to Lake either
    // way.
    const Case cases[] = {
        {18, 'K', true, true, LineKind::Ku, false},         {18, 'K', true, false, LineKind::Ku, true},
        {17, 'K', true, true, LineKind::Ku, true},          {48, 'T', false, false, LineKind::Town, false},
        {48, 'T', true, false, LineKind::Town, true},       {47, 'W', true, false, LineKind::Pref, true},
        {47, 'W', true, false, LineKind::Lake, false},      {48, 'W', false, false, LineKind::Pref, false},
        {48, 'W', false, false, LineKind::Lake, false},     {5, 'W', true, false, LineKind::Lake, true},
        {5, 'W', false, false, LineKind::Lake, true},       {52, 'W', true, false, LineKind::Pref, true},
        {48, 'S', false, false, LineKind::HLake, true},     {48, 'C', false, false, LineKind::Coast, true},
        {49, 'N', false, false, LineKind::NTown, false},    {49, 'L', false, false, LineKind::LakeBorder, false},
        {49, 'Q', false, false, LineKind::LakePref, false}, {49, 'K', false, false, LineKind::Ku, false},
        {1, 'O', false, false, LineKind::OTown, true},      {1, 'U', true, true, LineKind::NewPref, true},
        {1, 'R', true, true, LineKind::OldPref, true},      {1, 'L', true, true, LineKind::LakeBorder, true},
        {1, 'Q', true, true, LineKind::LakePref, true},
    };
    // Every case reuses the fixture's store; the expected count of 1 for consecutive K cases into
    // Ku holds only because each load replaces what the table held.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area) + c.kind);
        mapFile(c.area, record(c.kind, 3));
        ASSERT_TRUE(load({c.area}, LoadOptions{c.subpref, c.preMerger}));
        EXPECT_EQ(records(c.table), c.stored ? 1 : 0);
        // Stored or not, the points widen the extent.
        EXPECT_EQ(store.dataExtent.minX, 99999);
        EXPECT_EQ(store.dataExtent.maxX, 100002);
    }
}

TEST_F(LoaderTest, UnknownKindOnlyWidensTheExtent)
{
    // J is no known kind; the C record alone starts at x 200000, so a minX below 100000 can only
    // come from the J record's points.
    mapFile(7, record('J', 2) + record('C', 1, 200000));
    ASSERT_TRUE(load({7}));
    int stored = 0;
    for (int k = 0; k < kLineKindCount; ++k)
        stored += records(static_cast<LineKind>(k));
    EXPECT_EQ(stored, 1);
    EXPECT_LT(store.dataExtent.minX, 100000);
}

TEST(ExtentTest, WidensByThreePercentOfTheLargerSide)
{
    // The larger side is 5000 in x, and 3% of it is 150, so all four sides move by 150: 100000
    // becomes 99850 and 52000 becomes 52150.
    EXPECT_EQ(widenExtent(100000, 50000, 105000, 52000), (Extent{99850, 49850, 105150, 52150}));
    // m = 0.1f is slightly above 0.1, so the lower sides lose one more unit.
    EXPECT_EQ(widenExtent(100000, 50000, 101000, 50500), (Extent{99969, 49969, 101030, 50530}));
    // Far-out coordinates stay inside the 32-bit range.
    const Extent e = widenExtent(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    EXPECT_EQ(e.minX, INT32_MIN);
    EXPECT_EQ(e.maxY, INT32_MAX);
}

TEST_F(LoaderTest, ExtentOfLoadedPoints)
{
    mapFile(9, "C,0,2\n100000,50000,105000,52000\n");
    ASSERT_TRUE(load({9}));
    EXPECT_EQ(store.dataExtent, (Extent{99850, 49850, 105150, 52150}));
    // Points of different kinds, here T and W, add up to one extent, the same as in the second
    // widenExtent case.
    mapFile(9, "T,0,1\n100000,50000\nW,0,1\n101000,50500\n");
    ASSERT_TRUE(load({9}));
    EXPECT_EQ(store.dataExtent, (Extent{99969, 49969, 101030, 50530}));
}

TEST_F(LoaderTest, ExactCapacityFillThenOverflow)
{
    // LAKE_PREF_LINE holds 200 words: records of 49 and 50 points fill it exactly.
    mapFile(1, record('Q', 49) + record('Q', 50));
    // A record takes one count word plus two per point: 1 + 98 = 99 and 1 + 101 = 101... wait 1 +
    // 100 = 101, and 99 + 101 = 200 words.
    ASSERT_TRUE(load({1}));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(store.line(LineKind::LakePref).wordCount(), 200);
    EXPECT_EQ(store.line(LineKind::LakePref).words().back(), kEndMarker);
    EXPECT_EQ(records(LineKind::LakePref), 2);

    // One more: dropped with the per-record message; no capacity message for this table.
    mapFile(1, record('Q', 49) + record('Q', 50) + record('Q', 1) + record('Q', 1));
    ASSERT_TRUE(load({1}));
    EXPECT_EQ(records(LineKind::LakePref), 2);
    EXPECT_EQ(sink.messages,
              (std::vector<Message>(2, Message{"湖水県境界線データが多すぎます", "データエラー", MessageIcon::None})));
}

TEST_F(LoaderTest, OverflowOfACheckedTableIsReportedAndTheLoadGoesOn)
{
    // KU_LINE holds 7000 words: three records of 1000 points and one of 498 fill it.
    const std::string full = record('K', 1000) + record('K', 1000) + record('K', 1000) + record('K', 498);
    // The fifth K record overflows Ku; the name and the C record after it still load, so one full
    // table does not end the file.
    mapFile(1, full + record('K', 1) + "A,1,1,町\n" + record('C', 2));
    ASSERT_TRUE(load({1}));
    EXPECT_EQ(store.line(LineKind::Ku).wordCount(), 7000);
    EXPECT_EQ(records(LineKind::Ku), 4);
    EXPECT_EQ(records(LineKind::Coast), 1);
    EXPECT_EQ(store.commonNames.count(), 1);
    EXPECT_EQ(sink.messages, (std::vector<Message>{
                                 {"行政区データが多すぎます", "データエラー", MessageIcon::None},
                                 {"KU_LINEを超過しました　　　　", "データ個数オーバー", MessageIcon::Exclamation}}));
}

TEST_F(LoaderTest, MissingFileLeavesTheStoreAsItWas)
{
    // Four points take 1 + 8 = 9 words, and the end marker makes 10.
    mapFile(1, "A,1,2,町\n" + record('C', 4));
    ASSERT_TRUE(load({1}));
    const std::vector<int32_t> coast = words(LineKind::Coast);
    const Extent extent = store.dataExtent;
    ASSERT_EQ(coast.size(), 10u);

    std::string missing;
    // Area 3 exists but area 2 does not; the load fails even though area 1 comes first, so missing
    // files are found before anything is stored.
    mapFile(3, record('C', 2, 300000));
    EXPECT_FALSE(loadMapFiles(store, {1, 2, 3}, {}, sink, &missing));
    EXPECT_EQ(QFileInfo(QString::fromStdString(missing)).fileName(), "02.MAP");
    // An office location file missing fails the same way.
    mapFile(2, record('C', 2), false);
    EXPECT_FALSE(loadMapFiles(store, {1, 2}, {}, sink, &missing));
    EXPECT_TRUE(missing.find("02市町村役場.lbl") != std::string::npos) << missing;

    EXPECT_EQ(words(LineKind::Coast), coast);
    EXPECT_EQ(store.dataExtent, extent);
    EXPECT_EQ(store.commonNames.count(), 1);
    EXPECT_EQ(store.selectedAreas, std::vector<int>{1});
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(LoaderTest, OfficeLocationsOfEveryAreaButTheNorthernIslands)
{
    mapFile(52, record('C', 1)); // no office location file exists for 52
    mapFile(12, record('C', 1));
    test::writeSjisFile(dir.path(), "MAPDATA/OfficeLoc/12市町村役場.lbl",
                        "○,1000,2000,千代田区役所,8\n◎,3,4,とても長い名前の市町村役場の所在地ですよ,9\n"
                        "○,x,4,役場,8\n○,1,2\n");
    ASSERT_TRUE(load({12, 52}));
    ASSERT_EQ(store.officeLocations.size(), 2u);
    EXPECT_EQ(store.officeLocations[0].mark, "○");
    EXPECT_EQ(store.officeLocations[0].x, 1000);
    EXPECT_EQ(store.officeLocations[0].text, "千代田区役所");
    EXPECT_EQ(store.officeLocations[0].size, 8);
    // That is 15 two-byte characters, 30 bytes, because a 16th character would pass the 31-byte
    // limit.
    EXPECT_EQ(store.officeLocations[1].text, "とても長い名前の市町村役場の所"); // cut to 31 bytes
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find("12市町村役場.lbl"), std::string::npos) << sink.messages[0].text;
    EXPECT_NE(sink.messages[0].text.find("3 行目"), std::string::npos);
    EXPECT_NE(sink.messages[0].text.find("4 行目"), std::string::npos);
}

TEST_F(LoaderTest, OfficesBeyondTheTableAreToldOnceAndLeftOut)
{
    mapFile(12, record('C', 1));
    mapFile(13, record('C', 1));
    std::string offices;
    // Each file holds half the capacity plus one, so together they pass it, yet only one message
    // is given.
    for (int i = 0; i < kOfficeLocationCapacity / 2 + 1; ++i)
        offices += "○," + std::to_string(i) + ",1,役場,8\n";
    test::writeSjisFile(dir.path(), "MAPDATA/OfficeLoc/12市町村役場.lbl", offices);
    test::writeSjisFile(dir.path(), "MAPDATA/OfficeLoc/13市町村役場.lbl", offices);
    ASSERT_TRUE(load({12, 13}));
    EXPECT_EQ(static_cast<int>(store.officeLocations.size()), kOfficeLocationCapacity);
    EXPECT_EQ(sink.messages, (std::vector<Message>{{"市町村役場の位置データが多すぎます（" +
                                                        std::to_string(kOfficeLocationCapacity) + " 件まで読み込みました）",
                                                    "データエラー", MessageIcon::None}}));
}

TEST_F(LoaderTest, MalformedLinesAreReportedWithTheirNumbersAndSkipped)
{
    struct Case {
        std::string text;
        std::string line; // "N 行目" in the message
    };
    // "A,1,1," is 6 bytes, and with 93 more the line has 99 bytes, which is reported as too long.
    const std::string longLine = "A,1,1," + std::string(93, 'x') + "\n"; // 99 bytes
    const Case cases[] = {
        {longLine, "1 行目"},
        {"C,0,2\n" + std::string(95, '1') + ",2,3,4\n", "2 行目"},
        {"A,1,1,町\nC,0,1001\n1,2\n", "2 行目"},
        {"C,0,0\n", "1 行目"},
        {"C,0,-5\n1,2\n", "1 行目"},
        {"C,0\n1,2\n", "1 行目"},
        {"C,0,2\n1,2,3,y\n", "2 行目"},
        {"C,0,6\n1,2,3,4,5,6,7,8\n9,10\n", "2 行目"},
        {"A,1,1,町\nA,1,1,町\nP,0,3\n1,2\n", "4 行目"},
        {"X,a,1,町\n", "1 行目"},
        {"B,1,1\n", "1 行目"},
        {"C,0,7\n1,2,3,4,5,6,7,8,9,10\n", "1 行目"},           // the file ends inside the record
        {"C,0,7\n1,2,3,4,5,6,7,8,9,10\nA,1,1,村\n", "1 行目"}, // the next record starts too early
        {"C,0,2\n1,2,99999999999,4\n", "2 行目"},
    };
    // The sink keeps messages across loads, so it is cleared for each case to count exactly one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sink.messages.clear();
        // The good trailer after each fault shows that reading resumes after the bad line or
        // record.
        mapFile(4, c.text + "C,0,1\n7,8\nA,5,6,終\n");
        ASSERT_TRUE(load({4}));
        ASSERT_EQ(sink.messages.size(), 1u);
        const Message& m = sink.messages[0];
        EXPECT_EQ(m.title, "データファイルエラー");
        EXPECT_NE(m.text.find("04.MAP"), std::string::npos) << m.text;
        EXPECT_NE(m.text.find(c.line), std::string::npos) << m.text;
        // The good record and name after the fault are read.
        ASSERT_GE(records(LineKind::Coast), 1);
        // The trailer's record ends 7, 8, kEndMarker, so end()[-3] is its x.
        EXPECT_EQ(words(LineKind::Coast).end()[-3], 7);
        ASSERT_GE(store.commonNames.count(), 1);
        EXPECT_EQ(store.commonNames.entries.back().name, "終");
    }
}

TEST_F(LoaderTest, CrLfLinesAndBlanksAreRead)
{
    // Spaces and tabs separate fields like commas, and CRLF line ends are accepted; the text is
    // ASCII, so it is written as plain bytes.
    test::writeFile(dir.path(), "MAPDATA/05.MAP", "C 0 2\r\n 1,2 3\t4\r\nZ\r\n");
    test::writeFile(dir.path(), "MAPDATA/OfficeLoc/05市町村役場.lbl", "");
    ASSERT_TRUE(load({5}));
    // The streamed text is built only when the expectation fails, so texts()[0] is read only when
    // messages exist.
    EXPECT_TRUE(sink.messages.empty()) << texts()[0];
    EXPECT_EQ(words(LineKind::Coast), (std::vector<int32_t>{2, 1, 2, 3, 4, kEndMarker}));
}

TEST_F(LoaderTest, FullNameTableKeepsWhatFits)
{
    std::string text;
    // 2002 B records give 2000 kept and a single message for the two that do not fit.
    for (int i = 0; i < 2002; ++i)
        text += "B,1,1,n" + std::to_string(i) + "\n";
    mapFile(6, text);
    ASSERT_TRUE(load({6}));
    EXPECT_EQ(store.newNames.count(), 2000);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, "データエラー");
}

TEST(LineTableTest, EmptyTableWalkVisitsNothing)
{
    MapStore s;
    // A fresh store's tables each hold only kEndMarker.
    for (const LineTable& t : s.lines) {
        EXPECT_EQ(t.words(), std::vector<int32_t>{kEndMarker});
        int visited = 0;
        t.forEachRecord([&](int, const int32_t*) { ++visited; });
        EXPECT_EQ(visited, 0);
    }
}

TEST_F(LoaderTest, DataDateIsTheNewestMapFileDate)
{
    // With no map files the date is 0.
    EXPECT_EQ(scanDataDate(), 0);
    mapFile(1, "Z\n");
    mapFile(52, "Z\n");
    auto touch = [&](const char* name, QDate d) {
        QFile f(dir.path() + "/MAPDATA/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(d, QTime(12, 0)), QFileDevice::FileModificationTime));
    };
    touch("01.MAP", QDate(2010, 3, 31));
    // 52.MAP has the newer date, so its date decides the result and 01.MAP's older one does not.
    touch("52.MAP", QDate(2021, 1, 1));
    EXPECT_EQ(scanDataDate(), 410101);
}

} // namespace
} // namespace oboro

namespace oboro {
namespace {

// The bundled data of all Japan: every area alone and all 52 together load without a
// message and within every table's capacity, with one name record per municipality and
// ward, all inside the extent of Japan.
TEST(BundledMapData, EveryAreaAndAllTogetherFitTheTables)
{
    // The rest reads the shipped data folder instead of a temporary one.
    setProgramFolder(test::bundledDataDir());
    std::vector<int> all;
    int names = 0, allRecords = 0;
    for (int a = 1; a <= kAreaCount; ++a) {
        all.push_back(a);
        MapStore store;
        CollectingSink sink;
        // Each area gets a fresh store and sink, so a message or count belongs to that area alone.
        ASSERT_TRUE(loadMapFiles(store, {a}, LoadOptions{}, sink)) << "area " << a;
        for (const Message& m : sink.messages)
            ADD_FAILURE() << "area " << a << ": " << m.title << ": " << m.text;
        EXPECT_GT(store.line(LineKind::Coast).wordCount() + store.line(LineKind::Pref).wordCount(), 0) << a;
        // One record per municipality and ward, one more per further part (P in the code list).
        int records = 0, municipalities = 0;
        for (const MunicipalityCode& c : store.municipalityCodes)
            if (c.area == a) {
                // Each code other than kind D stands for one name record; M and W codes count
                // municipalities.
                records += c.kind != 'D';
                municipalities += c.kind == 'M' || c.kind == 'W';
            }
        // Today's names are common (A) or, where mergers made or grew them, new (B).
        EXPECT_EQ(store.commonNames.count() + store.newNames.count(), records) << a;
        names += municipalities;
        allRecords += records;
    }
    EXPECT_EQ(names, 1902); // the municipalities and wards of the 2021 data

    MapStore store;
    CollectingSink sink;
    // All areas together must also fit, since the tables are shared between areas.
    ASSERT_TRUE(loadMapFiles(store, all, LoadOptions{}, sink));
    for (const Message& m : sink.messages)
        ADD_FAILURE() << m.title << ": " << m.text;
    for (int k = 0; k < kLineKindCount; ++k) {
        const LineTable& t = store.lines[k];
        // A table can be within capacity yet have dropped records, so both the flag and the count
        // are checked.
        EXPECT_FALSE(t.overflowed()) << lineTableInfo(static_cast<LineKind>(k)).constantName;
        EXPECT_LE(t.wordCount(), t.capacity()) << lineTableInfo(static_cast<LineKind>(k)).constantName;
    }
    EXPECT_GT(store.line(LineKind::Town).wordCount(), 100000);
    EXPECT_GT(store.line(LineKind::Ku).wordCount(), 1000);
    EXPECT_EQ(store.commonNames.count() + store.newNames.count(), allRecords);
    // The municipalities of 2000 merged away since, for the pre-merger view.
    EXPECT_GT(store.oldNames.count(), 2000);
    // Japan lies within 122°–154°E and 20°–46°N.
    EXPECT_GE(store.dataExtent.minX, -10000);
    EXPECT_LE(store.dataExtent.maxX, 330000);
    EXPECT_GE(store.dataExtent.minY, -70000);
    EXPECT_LE(store.dataExtent.maxY, 340000);
    // Every common name's point must lie inside the widened extent.
    for (const NameEntry& e : store.commonNames.entries) {
        EXPECT_TRUE(e.x >= store.dataExtent.minX && e.x <= store.dataExtent.maxX && e.y >= store.dataExtent.minY &&
                    e.y <= store.dataExtent.maxY)
            << e.name;
    }
}

} // namespace
} // namespace oboro
