// Readings: the yomi.lst reader and writer, the display form, the name list's order and
// merge, and the readings written on the bundled map of 神奈川.
#include "session/mapsession.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/namelists.h"
#include "mapdata/rawtext.h"
#include "names/readings.h"
#include "view/borders.h"
#include "view/names.h"
#include "support/sessionfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace oboro;

namespace {

// Converts a UTF-8 literal to Shift-JIS; value() throws std::bad_optional_access when no
// conversion exists, so the test fails loudly.
std::string sjis(const std::string& utf8) { return utf8ToSjis(utf8).value(); }

// Reads the whole file as raw bytes. If it cannot be opened, a non-fatal failure is recorded and
// the result is empty.
std::string fileText(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace

// The endings し, く, まち, ちょう, むら and そん are set off with " - ", while あさひ is left whole. A lone く
// gives an empty stem, and an empty reading stays empty.
TEST(Readings, DisplayFormSetsOffTheEnding)
{
    const std::pair<const char*, const char*> cases[] = {
        {"したまち", "した - まち"},     {"みなみく", "みなみ - く"},   {"あさひ", "あさひ"},
        {"みさとちょう", "みさと - ちょう"}, {"よこはまし", "よこはま - し"}, {"おおむら", "おお - むら"},
        {"しらかわそん", "しらかわ - そん"}, {"", ""},                  {"く", " - く"},
    };
    for (const auto& [reading, shown] : cases)
        EXPECT_EQ(splitReading(reading), shown) << reading;
}

TEST(Readings, MalformedLinesAreSkippedWithOneMessageAndTheRestKept)
{
    const std::string bytes = sjis("100,200,髙根沢町,たかねざわまち\r\n") + "abc,200," + sjis("横浜市,よこはまし\n")
                              + "\n" + "1,2\n" + "1,2,\x82\n" + std::string(120, '1') + "\n"
                              + sjis("300,400,中央区,\n") + sjis("500,600,～町,～ちょう\n") + "7,8,a\rb,c\n"
                              // 99 bytes without the reading field: written back it would be 100
                              + "1,2," + std::string(95, 'n') + "\n" + "1,2," + std::string(94, 'n') + "\n";
    CollectingSink sink;
    const std::vector<ReadingRecord> r = parseReadings(bytes, "yomi.lst", sink);
    const std::vector<ReadingRecord> expected = {{100, 200, "髙根沢町", "たかねざわまち"},
                                                 {300, 400, "中央区", ""},
                                                 {500, 600, "～町", "～ちょう"},
                                                 {1, 2, std::string(94, 'n'), ""}};
    EXPECT_EQ(r, expected);
    ASSERT_EQ(sink.messages.size(), 1u);
    const std::string& text = sink.messages[0].text;
    EXPECT_NE(text.find("yomi.lst"), std::string::npos);
    for (const char* line : {"2 行目", "4 行目", "5 行目", "6 行目", "9 行目", "10 行目"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
}

TEST(Readings, TableBeyondItsCapacityIsCutWithAMessage)
{
    std::string bytes;
    // Every line is valid, yet only kReadingsCapacity records are kept, with a single message for
    // the cut.
    for (int i = 0; i < kReadingsCapacity + 5; ++i)
        bytes += std::to_string(i) + ",1,a,b\n";
    CollectingSink sink;
    EXPECT_EQ(parseReadings(bytes, "yomi.lst", sink).size(), static_cast<size_t>(kReadingsCapacity));
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST(Readings, FileRoundTripKeepsShiftJisSpecials)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("yomi.lst").toStdString();
    const std::vector<ReadingRecord> records = {{1, 2, "髙畠町", "たかはたまち"}, {3, 4, "～村", "～むら"}, {5, 6, "空", ""}};
    CollectingSink sink;
    // Each record is written as "x,y,name,reading\n" in Shift-JIS, an empty reading leaving a
    // trailing comma. Reading the file back gives equal records and no message.
    ASSERT_TRUE(writeReadingsFile(path, records, sink));
    EXPECT_EQ(fileText(dir.filePath("yomi.lst")), sjis("1,2,髙畠町,たかはたまち\n3,4,～村,～むら\n5,6,空,\n"));
    ReadingsTable table;
    readReadingsFile(path, table, sink);
    EXPECT_EQ(table.records(), records);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(Readings, RecordsNoLineCanHoldAreRefusedAndTheFileKept)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("yomi.lst").toStdString();
    CollectingSink sink;
    ASSERT_TRUE(writeReadingsFile(path, {{1, 2, "町", "まち"}}, sink));
    const std::string before = fileText(dir.filePath("yomi.lst"));
    const ReadingRecord bad[] = {
        {1, 2, "町", std::string(45, 'a') + "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"}, // > 99 bytes
        {1, 2, "町", "ま ち"},                                                                            // a blank
        {1, 2, "町", "ま,ち"},                                                                            // a comma
        {1, 2, "町", "😀"},                                                                               // no CP932 form
    };
    // Each bad record is paired with a valid one. readingLineProblem names a problem, and the
    // whole write is refused with one message, leaving the file as it was.
    for (const ReadingRecord& r : bad) {
        sink.messages.clear();
        EXPECT_FALSE(readingLineProblem(r).empty()) << r.reading;
        EXPECT_FALSE(writeReadingsFile(path, {{3, 4, "市", "し"}, r}, sink)) << r.reading;
        EXPECT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(fileText(dir.filePath("yomi.lst")), before);
    }
}

TEST(Readings, MissingFileGivesTheStartUpMessage)
{
    ReadingsTable table;
    // The table is filled first, to show that a missing file empties it.
    table.assign({{1, 1, "a", "b"}});
    CollectingSink sink;
    readReadingsFile("/nonexistent/yomi.lst", table, sink);
    EXPECT_TRUE(table.records().empty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], (Message{kReadingsMissingText, kReadingsMissingTitle, MessageIcon::Exclamation}));
}

// The first record of the name within the distance wins. From (4500,500), the first record at 5000
// gives ほっく over にばんめ. From (1000,0), the record at (0,0) lies exactly 1000 away: it is taken when
// the last argument is true and refused when it is false.
TEST(Readings, LookupTakesTheFirstRecordOfTheNameNearby)
{
    ReadingsTable t;
    t.assign({{0, 0, "北区", "きたく"}, {5000, 0, "北区", "ほっく"}, {5000, 0, "北区", "にばんめ"}, {1000, 0, "東区", "ひがしく"}});
    EXPECT_EQ(t.find("北区", 4500, 500, 1000, true)->reading, "ほっく");
    EXPECT_EQ(t.find("北区", 1000, 0, 1000, true)->reading, "きたく");
    EXPECT_EQ(t.find("北区", 1000, 0, 1000, false), nullptr); // the hover: strictly closer
    EXPECT_EQ(t.find("南区", 0, 0, 1000, true), nullptr);
}

TEST(Readings, NameListOrders)
{
    const std::vector<NameListRow> rows = {{1, 1, "", "青葉区", "あおばく"},  {2, 2, "旧", "保谷市", "ほうやし"},
                                           {3, 3, "政", "横浜市", "よこはまし"}, {4, 4, "重", "北区", "きたく"},
                                           {5, 5, "新", "西東京市", "にしとうきょうし"}, {6, 6, "", "伊勢原市", "いせはらし"}};
    // Rows are taken by value, so each order starts from the same input.
    const auto names = [](std::vector<NameListRow> r, NameListOrder o, bool reverse) {
        sortNameList(r, o, reverse);
        std::vector<std::string> out;
        for (const NameListRow& x : r)
            out.push_back(x.name);
        return out;
    };
    using V = std::vector<std::string>;
    // Sorted by reading: あおばく, いせはらし, きたく, にしとうきょうし, ほうやし, よこはまし; reverse gives the exact
    // opposite.
    EXPECT_EQ(names(rows, NameListOrder::Reading, false),
              (V{"青葉区", "伊勢原市", "北区", "西東京市", "保谷市", "横浜市"}));
    EXPECT_EQ(names(rows, NameListOrder::Reading, true),
              (V{"横浜市", "保谷市", "西東京市", "北区", "伊勢原市", "青葉区"}));
    // Kinds descending: designated cities first, plain names last.
    const V byKind = names(rows, NameListOrder::Kind, false);
    // The first four are by kind: 政, 新, 重, then 旧.
    EXPECT_EQ(V(byKind.begin(), byKind.begin() + 4), (V{"横浜市", "西東京市", "北区", "保谷市"}));
    // Names in Shift-JIS code order: 伊(88C9) 横(89A1) 青(90C2) 西(90BC)… compared by bytes.
    const V byName = names(rows, NameListOrder::Name, false);
    for (size_t i = 1; i < byName.size(); ++i)
        EXPECT_LE(sjis(byName[i - 1]), sjis(byName[i]));
}

TEST(Readings, MergeUpdatesTheNearbyRecordAndAppendsNewNames)
{
    // The row at (9500,800) replaces ほっく at (9000,0), the nearby record of the same name, taking
    // the row's place and reading. (0,0) is left as it is, and 新市, which had no record, is
    // appended at the end.
    const std::vector<ReadingRecord> records = {{0, 0, "北区", "きたく"}, {9000, 0, "北区", "ほっく"}};
    const std::vector<NameListRow> rows = {{9500, 800, "", "北区", "きた"}, {100, 100, "新", "新市", "しんし"}};
    const std::vector<ReadingRecord> expected = {
        {0, 0, "北区", "きたく"}, {9500, 800, "北区", "きた"}, {100, 100, "新市", "しんし"}};
    EXPECT_EQ(mergeNameList(records, rows), expected);
}

TEST(Readings, NameListHoldsAtMost2000Names)
{
    // A 600-pixel view at scale 0.001 centred on (300000,300000); the names differ only in x, by
    // one unit each.
    MapStore store;
    store.selectedAreas = {14};
    ViewState view;
    view.imageSide = 600;
    view.scaleX = view.scaleY = 0.001f;
    view.centerX = 300000;
    view.centerY = 300000;
    MainSwitches sw;
    const auto fill = [&](int n) {
        store.commonNames.entries.clear();
        for (int i = 0; i < n; ++i)
            store.commonNames.entries.push_back(NameEntry{300000 + i, 300000, "n" + std::to_string(i), 's'});
    };
    ReadingsTable none;
    fill(kNameListCapacity);
    // Exactly kNameListCapacity names give a list of that size; one more makes buildNameList
    // return an empty optional.
    const auto rows = buildNameList(store, view, sw, {}, none);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), static_cast<size_t>(kNameListCapacity));
    fill(kNameListCapacity + 1);
    EXPECT_FALSE(buildNameList(store, view, sw, {}, none));
}

// 岐阜, whose 高山市 is a new name: the list holds every name of the view once, today's
// new names as 新, and the pointer on one tells it as 新名称.
TEST(Readings, NewNamesAreListedOnceAsNew)
{
    CollectingSink sink;
    MapSession session{sink};
    // Area 17, with the bundled readings loaded, duplicate names off and 読み on before the list is
    // built.
    ASSERT_TRUE(test::openMap(session, sink, {17}));
    session.readings().load(programPath(kReadingsFileName));
    session.setSwitch(Switch::DuplicateNames, false);
    session.setSwitch(Switch::Readings, true);
    ASSERT_TRUE(session.readings().buildNameList());
    const std::vector<NameListRow>& rows = session.readings().nameList();
    ASSERT_GT(rows.size(), 30u);
    int takayama = 0;
    // No two rows share both the name and the two coordinates. The one 高山市 row is 新 with its
    // reading, and hovering on it fills the panel checked after the loop.
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = i + 1; j < rows.size(); ++j)
            EXPECT_FALSE(rows[i].name == rows[j].name && rows[i].x == rows[j].x && rows[i].y == rows[j].y)
                << rows[i].name;
        if (rows[i].name == "高山市") {
            ++takayama;
            EXPECT_EQ(rows[i].kind, "新");
            EXPECT_EQ(rows[i].reading, "たかやまし");
            session.readings().hover(MapToPixel(session.view(), rows[i].x, rows[i].y));
        }
    }
    EXPECT_EQ(takayama, 1);
    EXPECT_EQ(session.readings().panel().name, "高山市");
    EXPECT_EQ(session.readings().panel().kind, "新名称");
}

// The bundled map of 神奈川 with the bundled readings.
struct ReadingsOnKanagawa : ::testing::Test {
    // Every test starts from the bundled area-13 map with the bundled readings, duplicate names
    // off, 読み on, and kKana as the kana colour.
    void SetUp() override
    {
        ASSERT_TRUE(test::openMap(session, sink, {13}));
        session.readings().load(programPath(kReadingsFileName));
        session.setSwitch(Switch::DuplicateNames, false);
        session.setSwitch(Switch::Readings, true);
        ASSERT_TRUE(session.switches().readings);
        session.setDisplayColor(&DisplayState::KanaFontColor, kKana);
    }
    static constexpr Color kKana = 0x5A3C1E; // a colour found nowhere else on the map
    CollectingSink sink;
    MapSession session{sink};
};

TEST_F(ReadingsOnKanagawa, ReadingsStandAboveEachNameWithoutTouchingIt)
{
    // copy() detaches the image, so later redraws cannot change what is compared.
    const QImage without = session.picture().image().copy();
    ASSERT_TRUE(session.readings().toggleMap());
    ASSERT_TRUE(session.readings().mapShown());
    const QImage with = session.picture().image().copy();

    ASSERT_TRUE(session.readings().buildNameList());
    // Lays the readings out with the same view, display, switches and look the session draws with,
    // so the boxes computed below match the drawn picture.
    const std::vector<PlacedText> placed = placeReadings(session.readings().nameList(), session.view(), session.display(),
                                                         session.switches(), session.readings().look(), false);
    ASSERT_GT(placed.size(), 30u);
    Canvas probe(1, 1);
    int checked = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const PlacedText& t = placed[i];
        if (t.text.empty())
            continue;
        // A placed text is matched to its row by equal reading and by the name's pixel x, since
        // the reading starts at the name's x.
        const NameListRow* row = nullptr;
        for (const NameListRow& r : session.readings().nameList())
            if (r.reading == t.text && MapToPixel(session.view(), r.x, r.y).x() == t.at.x())
                row = &r;
        ASSERT_NE(row, nullptr);
        // The name box is sized with the town font for this image side, and the reading box with
        // the placed size. The reading must lie wholly above the name.
        probe.setFont(session.display().townFontPixels(session.view().imageSide), 0);
        const QRect nameBox(MapToPixel(session.view(), row->x, row->y),
                            QSize(probe.textWidth(row->name), probe.textHeight(row->name)));
        probe.setFont(t.size, 0);
        const QRect readingBox(t.at, QSize(probe.textWidth(t.text), probe.textHeight(t.text)));
        EXPECT_FALSE(nameBox.intersects(readingBox)) << row->name;
        EXPECT_LT(readingBox.bottom(), nameBox.top()) << row->name;
        ++checked;
    }
    EXPECT_GT(checked, 30);

    // The reading colour is new to the picture and lies only inside the readings' boxes.
    long kana = 0, outside = 0;
    // Every kKana pixel must be absent from the picture without readings and lie inside some
    // placed text's box.
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != toPixel(kKana))
                continue;
            ++kana;
            EXPECT_NE(without.pixel(x, y), toPixel(kKana));
            bool inside = false;
            for (const PlacedText& t : placed) {
                probe.setFont(t.size, 0);
                inside = inside || QRect(t.at, QSize(probe.textWidth(t.text), probe.textHeight(t.text))).contains(x, y);
            }
            outside += !inside;
        }
    EXPECT_GT(kana, 500);
    EXPECT_EQ(outside, 0);

    // Taken off again: the picture is the one without readings.
    ASSERT_TRUE(session.readings().toggleMap());
    // A second toggle restores the picture exactly.
    EXPECT_EQ(session.picture().image(), without);
}

TEST_F(ReadingsOnKanagawa, SavedPicturesCarryTheReadingsWhileTheBoxIsOn)
{
    const auto kanaPixels = [](const QImage& img) {
        long n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == toPixel(kKana);
        return n;
    };
    // The readings map was never toggled here, yet a picture drawn with 1800 has readings while
    // the switch is on and none once it is off.
    EXPECT_GT(kanaPixels(session.drawPicture(1800)), 1000);
    session.setSwitch(Switch::Readings, false);
    EXPECT_EQ(kanaPixels(session.drawPicture(1800)), 0);
}

TEST_F(ReadingsOnKanagawa, MunicipalBordersOffTakeTheNamesAndReadingsWithOneDrawing)
{
    // Turning off the town borders also turns off the town names and 読み, and lastDraw records that
    // a drawing was made.
    session.setSwitch(Switch::TownBorders, false);
    EXPECT_FALSE(session.switches().townNames);
    EXPECT_FALSE(session.switches().readings);
    EXPECT_TRUE(session.lastDraw().drawn);
}

TEST_F(ReadingsOnKanagawa, HoverFindsTheNameAndItsReading)
{
    const NameEntry* yokosuka = nullptr;
    for (const NameEntry& e : session.store().commonNames.entries)
        if (e.name == "横須賀市" && !yokosuka)
            yokosuka = &e; // the name's record; its further parts follow
    ASSERT_NE(yokosuka, nullptr);
    const QPoint at = MapToPixel(session.view(), yokosuka->x, yokosuka->y);
    // Hovering on the name's pixel gives Found, the display form in the panel, and an overlay of
    // the plain reading placed above that pixel.
    session.readings().hover(at);
    EXPECT_EQ(session.readings().panel().state, ReadingsPanel::State::Found);
    EXPECT_EQ(session.readings().panel().name, "横須賀市");
    EXPECT_EQ(session.readings().panel().reading, "よこすか - し");
    ASSERT_TRUE(session.readings().hoverReading());
    EXPECT_EQ(session.readings().hoverReading()->text, "よこすかし");
    EXPECT_LT(session.readings().hoverReading()->at.y(), at.y());

    // Off the names (the top-left corner is sea): nothing, and the overlay is gone.
    session.readings().hover(QPoint(1, 1));
    EXPECT_EQ(session.readings().panel().state, ReadingsPanel::State::Nothing);
    EXPECT_FALSE(session.readings().hoverReading());
}

// 読み off, by hand or by a switch chain: the readings map, the marks over the picture
// and the window's name go with it.
TEST_F(ReadingsOnKanagawa, ReadingsOffTakesTheReadingsMapAndTheMarks)
{
    const QImage without = session.picture().image().copy();
    ReadingsController& readings = session.readings();
    ASSERT_TRUE(readings.toggleMap());
    // The readings map, the on-map box, a highlighted row and a hover overlay on the 's' entry of
    // 横須賀市 are all set, so the switch chain must clear each one.
    readings.setOnMap(true);
    readings.highlightRow(0);
    ASSERT_FALSE(readings.highlight().empty());
    for (const NameEntry& e : session.store().commonNames.entries)
        if (e.name == "横須賀市" && e.mark == 's')
            readings.hover(MapToPixel(session.view(), e.x, e.y));
    ASSERT_TRUE(readings.hoverReading());

    session.setSwitch(Switch::TownNames, false);
    EXPECT_FALSE(session.switches().readings);
    EXPECT_FALSE(readings.mapShown());
    EXPECT_FALSE(readings.hoverReading());
    EXPECT_TRUE(readings.highlight().empty());
    EXPECT_EQ(readings.panel().state, ReadingsPanel::State::Nothing);
    // Turning names back on does not bring the readings map back: the picture equals the one from
    // before it was shown.
    session.setSwitch(Switch::TownNames, true);
    EXPECT_EQ(session.picture().image(), without);
}

TEST_F(ReadingsOnKanagawa, EditedReadingIsSavedBackAndReadAgain)
{
    // The session works on a copy in a temporary folder, so save() leaves the bundled yomi.lst
    // unchanged.
    QTemporaryDir dir;
    const QString copy = dir.filePath("yomi.lst");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(programPath(kReadingsFileName)), copy));
    session.readings().load(copy.toStdString());
    ASSERT_TRUE(session.readings().buildNameList());
    int row = -1;
    for (size_t i = 0; i < session.readings().nameList().size(); ++i)
        if (session.readings().nameList()[i].name == "鎌倉市")
            row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    const size_t before = session.readings().table().records().size();

    // The reading with a blank is refused and does not mark the list edited; one with ～ and 髙 is
    // accepted.
    EXPECT_FALSE(session.readings().setReading(row, "かま くら"));
    EXPECT_FALSE(session.readings().listEdited());
    ASSERT_TRUE(session.readings().setReading(row, "かまくらし～髙"));
    // A rebuilt list keeps the edit until it is saved.
    session.readings().setListOrder(NameListOrder::Kind);
    bool kept = false;
    for (const NameListRow& r : session.readings().nameList())
        kept = kept || (r.name == "鎌倉市" && r.reading == "かまくらし～髙");
    EXPECT_TRUE(kept);

    // The record count is unchanged, so the save updated 鎌倉市's record instead of appending one;
    // reading the file again gives the same table.
    ASSERT_TRUE(session.readings().save());
    EXPECT_FALSE(session.readings().listEdited());
    EXPECT_EQ(session.readings().table().records().size(), before);
    EXPECT_NE(fileText(copy).find(sjis(",鎌倉市,かまくらし～髙\n")), std::string::npos);
    ReadingsTable reread;
    readReadingsFile(copy.toStdString(), reread, sink);
    EXPECT_EQ(reread.records(), session.readings().table().records());

    const QString exported = dir.filePath("list.csv");
    // The export starts with kNameListHeader on its own line (rfind at position 0 checks the
    // prefix) and holds the edited row, all in Shift-JIS.
    ASSERT_TRUE(session.readings().exportList(exported.toStdString()));
    const std::string text = fileText(exported);
    EXPECT_EQ(text.rfind(sjis(std::string(kNameListHeader) + "\n"), 0), 0u);
    EXPECT_NE(text.find(sjis(",鎌倉市,かまくらし～髙\n")), std::string::npos);
}

// The readings map writes each reading as the canvas writes a text, on its box, with the
// boundary pixels around it put back, at the default size and a large one.
TEST_F(ReadingsOnKanagawa, ReadingsAreTheCanvasTextsWithTheBordersPutBack)
{
    ASSERT_TRUE(session.readings().buildNameList());
    const DisplayState& d = session.display();
    // The map's boundary colours. Below, a pixel's alpha is forced to opaque before it is compared
    // with them.
    const std::vector<uint32_t> borders = {toPixel(d.CoastColor), toPixel(prefBorderColor(d)),
                                           toPixel(wardBorderColor(d)), toPixel(townBorderColor(d)),
                                           toPixel(oldBorderColor(d))};
    for (int size : {7, 20}) {
        session.readings().setSize(size);
        const std::vector<PlacedText> placed = placeReadings(session.readings().nameList(), session.view(), d,
                                                             session.switches(), session.readings().look(), false);
        ASSERT_GT(placed.size(), 30u);
        Canvas expected(1, 1);
        expected.image() = session.picture().image().copy();
        for (const PlacedText& t : placed) {
            if (t.text.empty())
                continue;
            expected.setFont(t.size, t.color);
            expected.setBrush(t.back);
            const int em = fontPixels(t.size);
            // The region from 2 em left of and above the text's point, the text's width plus 4 em
            // wide and 5 em high, clipped to the image. Its boundary pixels, taken before textOut,
            // are put back after it.
            const QRect around = QRect(t.at.x() - 2 * em, t.at.y() - 2 * em, expected.textWidth(t.text) + 4 * em, 5 * em)
                                     .intersected(expected.image().rect());
            const QImage before = expected.image().copy(around);
            expected.textOut(t.at.x(), t.at.y(), t.text);
            for (int y = 0; y < before.height(); ++y)
                for (int x = 0; x < before.width(); ++x)
                    if (std::find(borders.begin(), borders.end(), before.pixel(x, y) | 0xFF000000u) != borders.end())
                        expected.setPixel(around.x() + x, around.y() + y, fromPixel(before.pixel(x, y)));
        }
        // The same placement drawn twice on fresh canvases must give the expected image both
        // times. Each canvas first gets a different font and brush, which drawPlacedTexts must
        // leave as they were.
        for (int pass = 0; pass < 2; ++pass) { // laid out, then kept
            Canvas written(1, 1);
            written.image() = session.picture().image().copy();
            written.setFont(9, kBlack, QStringLiteral("Serif"), true);
            written.setBrush(kKana, BrushStyle::Vertical);
            drawPlacedTexts(written, d, placed);
            EXPECT_EQ(written.image(), expected.image()) << "size " << size << " pass " << pass;
            // The canvas's own font and brush are as they were.
            EXPECT_EQ(written.fontSize(), 9);
            EXPECT_EQ(written.fontFamily(), QStringLiteral("Serif"));
            EXPECT_TRUE(written.fontBold());
            EXPECT_EQ(written.brush.style, BrushStyle::Vertical);
            EXPECT_EQ(written.brush.color, kKana);
        }
    }
}
