// Painting real geography: the bundled map data (all of Japan's municipalities), every
// area drawn alone at 1800 pixels as painting draws it, every municipality painted once
// at its name anchor in a colour of its own. Each fill must stay inside its own
// municipality: the proof that the data and the border drawing make closed regions.
// With the ward borders dotted (the default) the wards of one designated city are one
// region; with them solid (区ペイント) every ward is a region of its own. The same holds
// for every older edition (2000, 2005, 2010), read from its own year folder.
#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/loader.h"
#include "mapdata/namelists.h"
#include "paint/paint.h"
#include "support/testsupport.h"
#include "view/render.h"

#include <QDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace oboro;

namespace {

std::string joined(const std::vector<std::string>& names)
{
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Number of wards of each designated city of the area, from the code list (each ward's
// line names its designated city).
std::map<std::string, int> wardCounts(int area, const std::vector<DesignatedCityEntry>& cities)
{
    std::map<std::string, int> counts;
    const QString edition = mapDataEdition();
    const QString folder =
        test::bundledDataDir() + QStringLiteral("/mapdata/") + (edition.isEmpty() ? QString() : edition + QLatin1Char('/'));
    const TextFile f = readSjisFile((folder + QStringLiteral("CODES.TXT")).toStdString());
    for (const std::string& line : f.lines) {
        std::vector<std::string> fields;
        size_t pos = 0;
        while (pos <= line.size()) {
            const size_t comma = std::min(line.find(',', pos), line.size());
            fields.push_back(line.substr(pos, comma - pos));
            pos = comma + 1;
        }
        if (fields.size() < 8 || fields[1] != "W" || fields[2] != std::to_string(area))
            continue;
        for (const DesignatedCityEntry& c : cities)
            if (c.area == area && fields[7] == c.name)
                ++counts[c.name];
    }
    return counts;
}

struct PaintedArea {
    Canvas canvas;
    ViewState view;
    DisplayState display;
    std::vector<std::string> names;
    std::vector<QPoint> anchors;
    std::vector<Color> own; // the colour each anchor was painted with
    bool borderKept = true; // the background around the map was never reached
    std::string error;

    bool lineColour(Color c) const
    {
        return c == display.CoastColor || c == display.TownColor || c == display.KuColor || c == display.PrefColor ||
               c == display.NTownColor;
    }
    // The colour of the region around a pixel (the pixel itself unless it lies on a line).
    Color regionColour(QPoint p) const
    {
        for (int r = 0; r <= 2; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (const auto c = canvas.pixel(p.x() + dx, p.y() + dy); c && !lineColour(*c))
                        return *c;
        return display.BackColor;
    }
};

// Loads the area alone, draws it as painting does (names, credit and prefecture names
// off) and paints every name anchor.
// preMerger: the view with 旧 on and the old borders solid (旧町村ペイント), painting the
// names of that view (common and old) instead of today's.
PaintedArea paintArea(int area, bool wardsDotted, bool preMerger = false)
{
    PaintedArea out;
    setProgramFolder(test::bundledDataDir());
    MapStore store;
    CollectingSink sink;
    LoadOptions load;
    load.preMergerBorders = preMerger;
    if (!loadMapFiles(store, {area}, load, sink) || !sink.messages.empty()) {
        out.error = "load failed: " + (sink.messages.empty() ? std::string() : sink.messages[0].text);
        return out;
    }
    out.view.sizeFactor = 3;
    SetUpView(out.view, store, 1);
    out.display.wardBordersDotted = wardsDotted;
    out.display.preMergerBordersDotted = false;
    MainSwitches sw;
    sw.preMergerBorders = preMerger;
    sw.drawingEnabled = true;
    sw.townNames = false;
    sw.approvalNotice = false;
    sw.prefNameCorner = false;
    ToolSwitches tools;
    const RenderContext ctx{out.canvas, store, out.view, out.display, sw, tools, sink};
    if (!DrawMap(ctx, PrepareDrawing(out.view, sw), RenderHooks{}).drawn || out.canvas.width() != 1800) {
        out.error = "not drawn at 1800 pixels";
        return out;
    }
    // The picture's edge is background: the whole area lies inside the standard view.
    std::vector<QPoint> edge;
    for (int i = 0; i < 1800; ++i)
        for (const QPoint p : {QPoint(i, 0), QPoint(i, 1799), QPoint(0, i), QPoint(1799, i)})
            if (out.canvas.pixel(p.x(), p.y()) == out.display.BackColor)
                edge.push_back(p);

    PaintRecords records;
    // Today's names: common (A) and those of municipalities made or grown by mergers (B).
    // In the pre-merger view: the common names and the old ones (X).
    std::vector<NameEntry> names = store.commonNames.entries;
    const NameTable& other = preMerger ? store.oldNames : store.newNames;
    names.insert(names.end(), other.entries.begin(), other.entries.end());
    for (const NameEntry& e : names) {
        // The position of a part too small for this view (on a line, or beside the
        // coastline) is not painted, as paint by name leaves it.
        const QPoint at = MapToPixel(out.view, e.x, e.y);
        const std::optional<Color> under = out.canvas.pixel(at.x(), at.y());
        bool fillable = under && !out.lineColour(*under);
        for (const QPoint q : {at, at + QPoint(-1, 0), at + QPoint(1, 0), at + QPoint(0, -1), at + QPoint(0, 1)})
            fillable = fillable && out.canvas.pixel(q.x(), q.y()) != std::optional<Color>(out.display.CoastColor);
        if (!fillable)
            continue;
        const Color colour = 0x010000u * static_cast<Color>(out.anchors.size() + 1) + 0x000101u * 7;
        if (!records.add(PaintRecord{e.x, e.y, colour, 0})) {
            out.error = "more names than paint records";
            return out;
        }
        out.names.push_back(e.name);
        out.anchors.push_back(MapToPixel(out.view, e.x, e.y));
        out.own.push_back(colour);
    }
    PaintView pv;
    pv.mapToPixel = [&](int32_t x, int32_t y, int& px, int& py) {
        const QPoint p = MapToPixel(out.view, x, y);
        px = p.x();
        py = p.y();
    };
    pv.fillTarget = [&](int px, int py) { return FillTarget(out.canvas, out.display, px, py); };
    replayPaint(out.canvas, pv, records);
    for (const QPoint& p : edge)
        out.borderKept = out.borderKept && out.canvas.pixel(p.x(), p.y()) == out.display.BackColor;
    return out;
}

// The edition's year folder ("" for the newest data) and the area.
class BundledPaint : public ::testing::TestWithParam<std::tuple<const char*, int>> {
protected:
    void TearDown() override { setMapDataEdition(QString()); }
};

TEST_P(BundledPaint, EveryMunicipalityFillsOnlyItselfAt1800Pixels)
{
    const int area = std::get<1>(GetParam());
    const std::string edition = std::get<0>(GetParam());
    // Known faults of the older editions' source (geoshape): 川崎市's wards do not share
    // their borders there (宮前区 is a ring of one line back and forth in 2010), so its
    // northern wards are not closed regions in 2005 and 2010 and 川崎区 is cut off in 2000.
    if (area == 13 && !edition.empty())
        GTEST_SKIP() << "川崎市's wards are not closed in the source of " << edition;
    setMapDataEdition(QString::fromStdString(edition));
    setProgramFolder(test::bundledDataDir());
    {
        MapStore probe;
        CollectingSink none;
        if (loadMapFiles(probe, {area}, LoadOptions{}, none) && probe.commonNames.entries.empty() &&
            probe.newNames.entries.empty() && !edition.empty())
            GTEST_SKIP() << edition << " has no municipality in area " << area; // 北方四島 after 2000
    }
    MapStore lists;
    CollectingSink sink;
    readDesignatedCityList(lists, sink);
    std::vector<DesignatedCityEntry> cities;
    for (const DesignatedCityEntry& c : lists.designatedCities)
        if (c.area == area)
            cities.push_back(c);
    const std::map<std::string, int> wards = wardCounts(area, lists.designatedCities);

    // Wards dotted: each designated city is one region holding exactly its wards' anchors.
    const PaintedArea a = paintArea(area, true);
    ASSERT_TRUE(a.error.empty()) << a.error;
    ASSERT_FALSE(a.anchors.empty());
    EXPECT_TRUE(a.borderKept) << "a fill ran out of the map";
    std::map<Color, std::vector<size_t>> byColour;
    for (size_t i = 0; i < a.anchors.size(); ++i)
        byColour[*a.canvas.pixel(a.anchors[i].x(), a.anchors[i].y())].push_back(i);
    std::set<size_t> inCity;
    for (const DesignatedCityEntry& c : cities) {
        const Color colour = a.regionColour(MapToPixel(a.view, c.x, c.y));
        const std::vector<size_t>& members = byColour[colour];
        ASSERT_TRUE(wards.count(c.name)) << c.name << " has no wards in the office list";
        std::set<std::string> memberNames; // a ward and the parts of it that meet the city
        for (size_t i : members)
            memberNames.insert(a.names[i]);
        EXPECT_EQ(static_cast<int>(memberNames.size()), wards.at(c.name)) << c.name << " is not the region of its wards";
        for (size_t i : members) {
            EXPECT_TRUE(endsWith(a.names[i], "区")) << a.names[i] << " shares the region of " << c.name;
            inCity.insert(i);
        }
    }
    // A region holds the positions of one name only (a municipality's parts may meet at
    // this view and fill one another's region).
    const auto paintedBy = [](const PaintedArea& p, size_t i) -> std::string {
        const std::optional<Color> c = p.canvas.pixel(p.anchors[i].x(), p.anchors[i].y());
        for (size_t j = 0; j < p.own.size(); ++j)
            if (c == std::optional<Color>(p.own[j]))
                return p.names[j];
        return {};
    };
    std::vector<std::string> leaked;
    for (size_t i = 0; i < a.anchors.size(); ++i)
        if (!inCity.count(i) && paintedBy(a, i) != a.names[i])
            leaked.push_back(a.names[i]);
    EXPECT_TRUE(leaked.empty()) << "not closed: " << joined(leaked);

    // Wards solid: every ward is closed on its own as well.
    if (cities.empty())
        return;
    const PaintedArea b = paintArea(area, false);
    ASSERT_TRUE(b.error.empty()) << b.error;
    EXPECT_TRUE(b.borderKept);
    leaked.clear();
    for (size_t i = 0; i < b.anchors.size(); ++i)
        if (paintedBy(b, i) != b.names[i])
            leaked.push_back(b.names[i]);
    EXPECT_TRUE(leaked.empty()) << "not closed with solid ward borders: " << joined(leaked);
}

INSTANTIATE_TEST_SUITE_P(AllAreas, BundledPaint, ::testing::Combine(::testing::Values(""), ::testing::Range(1, 53)),
                         [](const auto& info) { return "area" + std::to_string(std::get<1>(info.param)); });
INSTANTIATE_TEST_SUITE_P(Editions, BundledPaint,
                         ::testing::Combine(::testing::Values("2000mapdata", "2005mapdata", "2010mapdata"),
                                            ::testing::Range(1, 53)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)).substr(0, 4) + "area" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The pre-merger view of today's map (旧 on, 旧町村ペイント): the municipalities of 2000
// inside today's borders, each a closed region of its own: painting the position of an
// old village fills that village only, and every fill stays inside the map.
class PreMergerPaint : public ::testing::TestWithParam<int> {};

TEST_P(PreMergerPaint, EveryMunicipalityOf2000FillsOnlyItself)
{
    const int area = GetParam();
    const PaintedArea a = paintArea(area, false, true);
    ASSERT_TRUE(a.error.empty()) << a.error;
    if (a.anchors.empty())
        GTEST_SKIP() << "no name of this view lies on a region at this size"; // 小笠原村 of 2000
    EXPECT_TRUE(a.borderKept) << "a fill ran out of the map";
    // Pairs of older municipalities whose border is lost where it runs within the
    // tolerance of today's lines from end to end (a neck of land between them); the
    // first is filled by the second.
    static const std::set<std::pair<int, std::string>> known = {
        {14, "豊富村 (玉穂町)"}, {23, "大王町 (志摩町)"}, {25, "岩滝町 (野田川町)"},
        {36, "瀬戸町 (三崎町)"}, {40, "上峰町 (中原町)"}};
    std::vector<std::string> leaked;
    for (size_t i = 0; i < a.anchors.size(); ++i) {
        const std::optional<Color> c = a.canvas.pixel(a.anchors[i].x(), a.anchors[i].y());
        std::string by;
        for (size_t j = 0; j < a.own.size(); ++j)
            if (c == std::optional<Color>(a.own[j]))
                by = a.names[j];
        const std::string what = a.names[i] + (by.empty() ? "" : " (" + by + ")");
        if (by != a.names[i] && !known.count({area, what}))
            leaked.push_back(what);
    }
    EXPECT_TRUE(leaked.empty()) << "not closed in the pre-merger view: " << joined(leaked);
}

INSTANTIATE_TEST_SUITE_P(Areas, PreMergerPaint, ::testing::Range(1, 53),
                         [](const auto& info) { return "area" + std::to_string(info.param); });

// Each edition loads from its own folder with its own names: the number of municipalities
// and wards (first occurrences in their map file), a name it holds and one it does not.
TEST(BundledEditions, EachLoadsItsOwnNames)
{
    struct Case {
        const char* folder;
        int low, high;
        const char* held, *notHeld;
    };
    const Case cases[] = {{"", 1895, 1910, "浦和区", "浦和市"},
                          {"2000mapdata", 3360, 3380, "浦和市", "浦和区"},
                          {"2005mapdata", 2200, 2220, "真田町", "浦和市"},
                          {"2010mapdata", 1900, 1920, "浦和区", "真田町"}};
    setProgramFolder(test::bundledDataDir());
    std::vector<int> all;
    for (int a = 1; a <= 52; ++a)
        all.push_back(a);
    for (const Case& c : cases) {
        setMapDataEdition(QString::fromUtf8(c.folder));
        MapStore store;
        CollectingSink sink;
        ASSERT_TRUE(loadMapFiles(store, all, LoadOptions{}, sink)) << c.folder;
        int count = 0;
        std::set<std::string> names;
        for (const NameTable* t : {&store.commonNames, &store.newNames})
            for (const NameEntry& e : t->entries) {
                count += e.mark == 's';
                names.insert(e.name);
            }
        EXPECT_GE(count, c.low) << c.folder;
        EXPECT_LE(count, c.high) << c.folder;
        EXPECT_TRUE(names.count(c.held)) << c.folder << " lacks " << c.held;
        EXPECT_FALSE(names.count(c.notHeld)) << c.folder << " holds " << c.notHeld;
    }
    setMapDataEdition(QString());
}

} // namespace
