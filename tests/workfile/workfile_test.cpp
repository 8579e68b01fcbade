// The work file's text: a small state written to the byte, read back the same, and bad
// files refused with the line and what was expected.
#include "workfile/workfile.h"

#include "common/textfile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace oboro {
namespace {

// Three areas, a legend, two labels, a stamp, a map line file and a distance circle.
WorkFile smallState()
{
    // Each field set here has its own line or block in kSmallStateText below, so changing one
    // means changing the other, or the byte-for-byte comparison fails.
    WorkFile f;
    f.areas = {7, 8, 9};
    f.centerX = 105000;
    f.centerY = 155000;
    f.reductionDivisor = 2;
    f.sizeFactor = 3;
    f.sizeIndex = 2;
    // magStep and baseScale are written with four and six decimals: 0.5f becomes "0.5000,MAGUNIT"
    // and 0.0625f becomes "0.062500,scale".
    f.magCount = 4;
    f.magStep = 0.5f;
    f.upDownPosition = 4;
    f.baseScale = 0.0625f;
    // The eight switches turned on here are written as -1 and every other switch as 0, in the
    // file's fixed switch order rather than the order listed here.
    for (WorkSwitch s : {WorkSwitch::PrefBorders, WorkSwitch::TownBorders, WorkSwitch::TownNames, WorkSwitch::Labels,
                         WorkSwitch::ScaleBar, WorkSwitch::Legend, WorkSwitch::WardBorders, WorkSwitch::WardNames})
        f.set(s, true);
    // The background is the first of nine hex lines (0x00ffffff), followed by the eight palette
    // colours; the eight pattern codes then follow as eight more hex lines.
    f.background = 0xFFFFFF;
    f.palette.colors = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080, 0x000000};
    f.palette.patterns = {0, 2, 3, 4, 5, 6, 7, 0};
    LabelRow a;
    a.mark = "○";
    a.x = 105100;
    a.y = 155200;
    a.text = "横浜 港";
    a.size = 10;
    a.color = 255;
    // b copies a's coordinates; because its mark is empty, its label line begins with a comma.
    LabelRow b = a;
    b.mark = "";
    b.text = "川崎";
    b.size = 8;
    b.color = 0;
    f.labels = {a, b};
    // Only rowCount and y are set here; in the text they are the first (2) and sixth (60) of seven
    // values, each right-aligned in ten columns.
    LegendSettings l;
    l.rowCount = 2;
    l.y = 60;
    l.textColor = 0;
    l.frameColor = 0;
    l.fillColor = 0xFFFFFF;
    l.title = "凡例";
    l.rows[0] = LegendRow{0x0000FF, 0, "人口 多い"};
    l.rows[1] = LegendRow{0x00FF00, 6, "少ない"};
    l.frameShown = true;
    l.boldFrame = false;
    l.titleShown = true;
    f.legend = l;
    f.scaleBar = true;
    f.scaleBarCentreY = 155000;
    f.scaleBarX = 350;
    f.scaleBarY = 550;
    // The stamp's true flag is written as 1, not as -1 like the switch lines; the railway switches
    // below are written the same way.
    f.stamps = {StampRecord{101, 105000, 155000, 255, 16, true}};
    f.linePaintBorders = true;
    f.lineFiles = {"/home/user/地図線/route.adl"};
    // Only the centre is set, so the other fields of the circle line keep their defaults; the
    // third field is the radius, which a later case sets to 0.
    DistanceCircle c;
    c.x = 105000;
    c.y = 155000;
    f.circles = {c};
    // These colours are written as plain decimal numbers, one per line, unlike the hex palette
    // lines.
    f.colors = WorkColors{16711680, 255, 2672688, 16777185, 16744576, 9421963, 0, 12632256};
    f.railways = RailwaySwitches{true, false, true};
    return f;
}

// The expected text in UTF-8: 84 lines, each ending in CRLF. Tests convert it to Shift-JIS before
// comparing or parsing, and the line numbers in the cases below count from its first line.
const char* const kSmallStateText =
    "3, SELECT\r\n"
    "7,8,9\r\n"
    "105000,155000,CX CY\r\n"
    "600,SIZEX\r\n"
    "2,SSIZE\r\n"
    "3,2,COPYSCALE\r\n"
    "4,MAGSTEP\r\n"
    "0.5000,MAGUNIT\r\n"
    "4,UpDownPosition\r\n"
    "0.062500,scale\r\n"
    "-1,CBPrefBorder\r\n"
    "-1,CBTownBorder\r\n"
    "0,CBNTownBorder\r\n"
    "-1,CBTownName\r\n"
    "0,CBOldTown\r\n"
    "-1,CBLabel\r\n"
    "0,CBMainDoubleName\r\n"
    "-1,CBScale\r\n"
    "0,CBLake\r\n"
    "0,CBLonLat\r\n"
    "0,CBDo\r\n"
    "0,CB1do\r\n"
    "-1,CBExp\r\n"
    "-1,CBKu\r\n"
    "0,CBKuDot\r\n"
    "0,CBCityName\r\n"
    "-1,CBKuName\r\n"
    "0,paint_rep\r\n"
    "0x00ffffff\r\n"
    "0x000000ff\r\n"
    "0x0000ff00\r\n"
    "0x00ff0000\r\n"
    "0x0000ffff\r\n"
    "0x00ff00ff\r\n"
    "0x00ffff00\r\n"
    "0x00808080\r\n"
    "0x00000000\r\n"
    "0x00000000\r\n"
    "0x00000002\r\n"
    "0x00000003\r\n"
    "0x00000004\r\n"
    "0x00000005\r\n"
    "0x00000006\r\n"
    "0x00000007\r\n"
    "0x00000000\r\n"
    "2,ROWCOUNT\r\n"
    "○,105100,155200,横浜 港,10,255\r\n"
    ",105100,155200,川崎,8,0\r\n"
    "-1,hanrei\r\n"
    "         2\r\n"
    "        40\r\n"
    "        15\r\n"
    "         3\r\n"
    "        50\r\n"
    "        60\r\n"
    "        10\r\n"
    "0x00000000\r\n"
    "0x00000000\r\n"
    "0x00ffffff\r\n"
    "凡例\r\n"
    "0x000000ff,0x00000000,人口 多い\r\n"
    "0x0000ff00,0x00000006,少ない\r\n"
    "-1,CBExpWaku\r\n"
    "0,CBBold\r\n"
    "-1,CBMenuTitle\r\n"
    "-1,155000,350,550,Scale CY scl_x1 scly1\r\n"
    "1,STAMP_CT\r\n"
    "101,105000,155000,255,16,1\r\n"
    "1,//addline file number\r\n"
    "1,//addline paintline\r\n"
    "/home/user/地図線/route.adl\r\n"
    "1,//Kyorien nummber\r\n"
    "105000,155000,20,8,1,255,0,1,1,1,//struct kyorien\r\n"
    "16711680,CoastColor\r\n"
    "255,PrefColor\r\n"
    "2672688,TownColor\r\n"
    "16777185,BackColor\r\n"
    "16744576,WakuColor\r\n"
    "9421963,KuColor\r\n"
    "0,DoColor\r\n"
    "12632256,FunColor\r\n"
    "1,CBRailLine\r\n"
    "0,CBEki\r\n"
    "1,CBMain\r\n";

// Every text passed here can be represented in Shift-JIS, so the conversion's result is
// dereferenced without a check.
std::string sjis(const std::string& utf8) { return *utf8ToSjis(utf8); }

TEST(WorkFileFormat, WritesTheStateLineByLineInShiftJisWithCrLf)
{
    const WorkFileBytes out = encodeWorkFile(smallState(), "small.obr");
    ASSERT_FALSE(out.error) << out.error->text;
    EXPECT_EQ(out.bytes, sjis(kSmallStateText));
}

TEST(WorkFileFormat, OneAreaIsASingleCodeAndNoLegendIsOneLine)
{
    WorkFile f = smallState();
    f.areas = {13};
    f.legend.reset();
    const std::vector<std::string> lines = workFileLines(f);
    EXPECT_EQ(lines[0], "1, SELECT");
    EXPECT_EQ(lines[1], "13");
    // Without a legend the block shrinks to the single "0,hanrei" line, so the scale-bar line
    // follows at once.
    const auto hanrei = std::find(lines.begin(), lines.end(), "0,hanrei");
    ASSERT_NE(hanrei, lines.end());
    EXPECT_EQ(*(hanrei + 1), "-1,155000,350,550,Scale CY scl_x1 scly1");
}

TEST(WorkFileFormat, ReadsBackWhatItWrote)
{
    const std::string bytes = sjis(kSmallStateText);
    const WorkFileRead read = parseWorkFile(bytes, "small.obr");
    ASSERT_TRUE(read.file) << read.error.text;
    const WorkFile& f = *read.file;
    EXPECT_EQ(f.areas, (std::vector<int>{7, 8, 9}));
    EXPECT_FLOAT_EQ(f.magStep, 0.5f);
    ASSERT_EQ(f.labels.size(), 2u);
    EXPECT_EQ(f.labels[0].text, "横浜 港"); // the blank inside the text is kept
    ASSERT_TRUE(f.legend);
    EXPECT_EQ(f.legend->rows[0].text, "人口 多い");
    EXPECT_FALSE(f.legend->boldFrame);
    EXPECT_EQ(f.railways, (RailwaySwitches{true, false, true}));
    EXPECT_EQ(f.lineFiles, std::vector<std::string>{"/home/user/地図線/route.adl"});
    // Re-encoding the parsed state must reproduce the input byte for byte, which shows the reader
    // keeps everything the writer emits.
    EXPECT_EQ(encodeWorkFile(f, "small.obr").bytes, bytes);
    // Switch lines count any non-zero value as on; line ends may be LF alone.
    std::string lf = kSmallStateText;
    // Each replacement shortens the string, and searching again from the start finds every
    // remaining CRLF.
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.replace(at, 2, "\n");
    // "0,CBLake" is 8 bytes; changing it to "1,CBLake" checks that a non-zero value other than -1
    // reads as on.
    lf.replace(lf.find("0,CBLake"), 8, "1,CBLake");
    const WorkFileRead lenient = parseWorkFile(sjis(lf), "lf.obr");
    ASSERT_TRUE(lenient.file) << lenient.error.text;
    EXPECT_TRUE(lenient.file->on(WorkSwitch::LakeBorders));
}

TEST(WorkFileFormat, RefusesTextsTheFormatCannotHoldNamingThem)
{
    struct Case {
        const char* text;
        const char* why;
    };
    // Each text breaks the format in its own way: a comma would split the label's fields, the
    // emoji has no Shift-JIS code, and a newline would split the line. The error must quote the
    // text and name the reason.
    for (const Case& c : {Case{"東京,大阪", "コンマ"}, Case{"😀", "Shift-JIS"}, Case{"二行\nの", "改行"}}) {
        WorkFile f = smallState();
        f.labels[1].text = c.text;
        const WorkFileBytes out = encodeWorkFile(f, "small.obr");
        ASSERT_TRUE(out.error) << c.text;
        // A refused write yields no bytes at all, not a partial file.
        EXPECT_TRUE(out.bytes.empty());
        EXPECT_NE(out.error->text.find(c.text), std::string::npos) << out.error->text;
        EXPECT_NE(out.error->text.find(c.why), std::string::npos) << out.error->text;
        EXPECT_EQ(out.error->title, kWorkFileWriteErrorTitle);
    }
}

// A copy of the small state's text with line n (1-based) replaced.
std::string withLine(int n, const std::string& text)
{
    std::string s = kSmallStateText;
    // For n = 2, at moves past the first "\r\n" to offset 11, where "7,8,9" begins; n must lie
    // within the text's 84 lines.
    size_t at = 0;
    for (int k = 1; k < n; ++k)
        at = s.find("\r\n", at) + 2;
    // Only the line's content is replaced; its CRLF stays in place.
    s.replace(at, s.find("\r\n", at) - at, text);
    return s;
}

TEST(WorkFileFormat, RefusesABadFileNamingTheLineAndWhatWasExpected)
{
    std::string swapped = kSmallStateText;
    swapped.replace(swapped.find("600,SIZEX\r\n2,SSIZE"), 19, "2,SSIZE\r\n600,SIZEX");
    const std::string full = kSmallStateText;
    struct Case {
        const char* name;
        std::string bytes;
        int line;
        const char* expected;
    };
    const Case cases[] = {
        {"a line out of place", swapped, 4, "SIZEX"},
        {"a count larger than the lines that follow", withLine(46, "500,ROWCOUNT"), 46, "ラベル数 500"},
        {"area code 99", withLine(2, "7,99,9"), 2, "1 から 52"},
        {"pattern code 9", withLine(40, "0x00000009"), 40, "パターン"},
        {"garbage", "\x01\x02garbage\r\n", 1, "SELECT"},
        {"a truncated file", full.substr(0, full.find("-1,hanrei")), 49, "hanrei"},
        {"one line of 1 MB", std::string(1 << 20, '7'), 1, "SELECT"},
        {"a label without its size", withLine(47, "○,105100,155200,横浜"), 47, "ラベル"},
        {"a circle of radius 0", withLine(73, "105000,155000,0,8,1,255,0,1,1,1,//struct kyorien"), 73, "半径"},
        {"a stray line after the end", full + "1,CBMain\r\n", 85, "余分な行"},
    };
    for (const Case& c : cases) {
        const WorkFileRead read = parseWorkFile(sjis(c.bytes), "bad.obr");
        ASSERT_FALSE(read.file) << c.name;
        const std::string& text = read.error.text;
        // The message must give the file name and the line number in the form "bad.obr の N 行目".
        EXPECT_NE(text.find("bad.obr の " + std::to_string(c.line) + " 行目"), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << ": " << text;
        EXPECT_EQ(read.error.title, kWorkFileReadErrorTitle) << c.name;
    }
}

} // namespace
} // namespace oboro
