// The mountain file reader and the shift of a mountain's position to map units.
#include "mountains/mountainfile.h"

#include "common/textfile.h"

#include <gtest/gtest.h>

using namespace oboro;

namespace {

std::string sjis(const std::string& utf8) { return utf8ToSjis(utf8).value(); }

} // namespace

TEST(MountainPosition, ShiftedToTokyoDatumMapUnits)
{
    struct Case {
        const char* name;
        const char* lat;
        const char* lon;
        MapUnits expected;
    };
    // x = (λ − Δλ − 122) × 10000, y = (φ − Δφ − 24) × 15000, worked out by hand in
    // double precision and truncated: 富士山 167308.68, 170365.25; 槍ヶ岳 156507.46,
    // 185083.20; 於茂登岳 (石垣島) 21850.59, 6346.78.
    const Case cases[] = {
        {"富士山", "35°21′39″", "138°43′39″", {167308, 170365}},
        {"槍ヶ岳", "36°20′31″", "137°38′51″", {156507, 185083}},
        {"於茂登岳", "24°25′38″", "124°11′0″", {21850, 6346}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lat = parseDegreesMinutesSeconds(c.lat);
        const auto lon = parseDegreesMinutesSeconds(c.lon);
        ASSERT_TRUE(lat && lon);
        EXPECT_EQ(mountainMapUnits(*lat, *lon), c.expected);
        EXPECT_EQ(formatDegreesMinutesSeconds(*lat), c.lat);
        EXPECT_EQ(formatDegreesMinutesSeconds(*lon), c.lon);
    }
}

TEST(MountainPosition, DegreesMinutesSecondsText)
{
    struct Case {
        const char* text;
        double degrees; // < 0: refused
    };
    const Case cases[] = {
        {"35°21′39″", 35 + 21 / 60.0 + 39 / 3600.0},
        {"35°21′39.6″", 35 + 21 / 60.0 + 39 / 3600.0}, // whole seconds; the rest is ignored
        {"北緯35°21′39″付近", 35 + 21 / 60.0 + 39 / 3600.0},
        {"35°60′00″", -1},
        {"35°21′60″", -1},
        {"35°21", -1},
        {"35.3608", -1},
        {"°21′39″", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = parseDegreesMinutesSeconds(c.text);
        if (c.degrees < 0)
            EXPECT_FALSE(v);
        else
            EXPECT_NEAR(v.value_or(-1), c.degrees, 1e-12);
    }
}

TEST(MountainFile, MalformedRecordsNamedAndSkippedTheRestRead)
{
    const std::string text = "長野県の山\n出典\n形式\n----\n"
                             "やりがたけ\n槍ヶ岳,,3180,36°20′31″\n137°38′51″\n"    // 5: good
                             "わるいやま\n悪い山,,100,北緯\n137°00′00″\n"        // 8: latitude
                             "ひがしやま\n東山,,200,36°00′00″\n東経\n"           // 11: longitude
                             "ほたかだけ\n奥穂高岳,,3190,36°17′21″\n137°38′53″\n" // 14: good
                             "はんぱ\n半端山,,1,36°0′0″\n";                       // 17: cut short
    const MountainFileRead r = parseMountainFile(sjis(text), "15長野県山.txt");
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].name, "槍ヶ岳");
    EXPECT_EQ(r.records[0].reading, "やりがたけ");
    EXPECT_EQ(r.records[0].height, "3180");
    EXPECT_EQ(r.records[0].line, 5);
    EXPECT_EQ(r.records[1].name, "奥穂高岳");
    ASSERT_EQ(r.problems.size(), 3u);
    EXPECT_EQ(r.problems[0].rfind("15長野県山.txt の 9 行目: ", 0), 0u) << r.problems[0];
    EXPECT_EQ(r.problems[1].rfind("15長野県山.txt の 13 行目: ", 0), 0u) << r.problems[1];
    EXPECT_EQ(r.problems[2].rfind("15長野県山.txt の 17 行目: ", 0), 0u) << r.problems[2];
    const Message m = mountainProblemsMessage(r.problems);
    EXPECT_EQ(m.title, kMountainDataErrorTitle);
    EXPECT_NE(m.text.find("15長野県山.txt の 13 行目"), std::string::npos);
}

TEST(MountainFile, EndsAtAnEmptyLineOrTheEndAndRefusesLongLinesAndBadBytes)
{
    const std::string head = "1\n2\n3\n4\n";
    const std::string rec = "やりがたけ\n槍ヶ岳,,3180,36°20′31″\n137°38′51″\n";
    // Records after an empty line are not read; a file without it is read to its end.
    EXPECT_EQ(parseMountainFile(sjis(head + rec + "\n" + rec), "m.txt").records.size(), 1u);
    EXPECT_EQ(parseMountainFile(sjis(head + rec + rec), "m.txt").records.size(), 2u);
    EXPECT_EQ(parseMountainFile(sjis(head), "m.txt").records.size(), 0u);
    // A line of more than 98 bytes is no record of this file.
    const MountainFileRead longLine =
        parseMountainFile(sjis(head + std::string(99, 'a') + "\n槍ヶ岳,,3180,36°20′31″\n137°38′51″\n" + rec), "m.txt");
    EXPECT_EQ(longLine.records.size(), 1u);
    ASSERT_EQ(longLine.problems.size(), 1u);
    EXPECT_NE(longLine.problems[0].find("m.txt の 5 行目"), std::string::npos);
    // Bytes that are not Shift-JIS: nothing read, one problem naming the file.
    const MountainFileRead bad = parseMountainFile(head + "\x81\n", "m.txt");
    EXPECT_TRUE(bad.records.empty());
    ASSERT_EQ(bad.problems.size(), 1u);
    EXPECT_NE(bad.problems[0].find("m.txt"), std::string::npos);
}
