// The mountain and island files of the builder: each entry filed under the area whose
// land holds it, written as the program reads it.
#include "mkmapdata.h"

#include "common/fields.h"
#include "common/textfile.h"
#include "mountains/mountainfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace oboro;
using namespace oboro::mkmap;

namespace {

// Two squares of land side by side: 長野県 (15) at 137°–139° E and 山梨県 (14) at
// 139°–141° E, both 36° to 37°20′ N.
MapModel twoSquares()
{
    MapModel m;
    auto square = [](int area, int x0, int x1) {
        Region r;
        r.area = area;
        r.polygons = {{{{x0, 180000}, {x1, 180000}, {x1, 200000}, {x0, 200000}, {x0, 180000}}}};
        return r;
    };
    m.regions = {square(15, 150000, 170000), square(14, 170000, 190000)};
    return m;
}

std::string writeText(const QTemporaryDir& dir, const char* name, const std::string& text)
{
    const std::string path = dir.filePath(name).toStdString();
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return path;
}

std::map<std::string, std::vector<std::string>> build(const BuildOptions& opt, std::vector<std::string>& notes)
{
    std::vector<AreaFile> files;
    std::string error;
    EXPECT_TRUE(mountainAndIslandFiles(opt, twoSquares(), files, notes, error)) << error;
    std::map<std::string, std::vector<std::string>> out;
    for (AreaFile& f : files)
        out[f.rel] = std::move(f.lines);
    return out;
}

} // namespace

TEST(MountainFiles, EachPeakInTheAreaThatHoldsItAsTheProgramReadsIt)
{
    QTemporaryDir dir;
    BuildOptions opt;
    opt.mountains = writeText(dir, "m.csv",
                              "名前,かな,緯度,経度,標高\n"
                              "西の山,にしのやま,36.5,138.0,2000\n"
                              "薬萊山,やくらいさん,36.70083333333333,140.1,553\n");
    std::vector<std::string> notes;
    const auto files = build(opt, notes);
    ASSERT_EQ(files.size(), 2u);
    const std::vector<std::string>& west = files.at("Mountain/15長野県山.txt");
    ASSERT_EQ(west.size(), 4u + 3u);
    EXPECT_EQ(west[4], "にしのやま");
    EXPECT_EQ(west[5], "西の山,,2000,36°30′0″");
    EXPECT_EQ(west[6], "138°0′0″");
    const std::vector<std::string>& east = files.at("Mountain/14山梨県山.txt");
    // The name without a Shift-JIS form is written with its common form.
    EXPECT_EQ(east[5], "薬莱山,,553,36°42′3″");
    // Read back as the program reads the file: the same point.
    std::string bytes;
    for (const std::string& l : east)
        bytes += l + "\n";
    const MountainFileRead r = parseMountainFile(utf8ToSjis(bytes).value(), "14山梨県山.txt");
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_NEAR(r.records[0].latitude, 36.70083333, 1e-6);
    EXPECT_NEAR(r.records[0].longitude, 140.1, 1e-9);
}

TEST(IslandFiles, OffTheCoastMovedOntoItFurtherKeptOrLeftOut)
{
    QTemporaryDir dir;
    BuildOptions opt;
    const std::string head = "\"JP_Kanji\",\"JP_Kana\",\"JP_Roma\",\"org_Longitude\",\"org_Latitude\",\"Classification\","
                             "\"lon\",\"lat\",\"change_information\"\n";
    auto row = [](const char* name, double lon, double lat, const char* kind = "Island") {
        return "\"" + std::string(name) + "\",\"\",\"\",\"\",\"\",\"" + kind + "\"," + std::to_string(lon) + "," +
               std::to_string(lat) + ",\"\"\n";
    };
    opt.islands = writeText(dir, "g.csv",
                            head + row("陸の島", 138.5, 36.5) + row("川", 138.5, 36.5, "River") +
                                row("岸の島", 141.0112, 36.7) + row("沖の島", 141.12, 36.7) + row("遠い島", 141.0, 41.0));
    std::vector<std::string> notes;
    const auto files = build(opt, notes);
    ASSERT_EQ(files.size(), 2u);
    const std::vector<std::string>& west = files.at("Islands/15長野県島.lbl");
    ASSERT_EQ(west.size(), 1u);
    const MapUnits onLand = mountainMapUnits(36.5, 138.5);
    EXPECT_EQ(west[0], "○," + std::to_string(onLand.x) + "," + std::to_string(onLand.y) + ",陸の島,8,0");
    const std::vector<std::string>& east = files.at("Islands/14山梨県島.lbl");
    ASSERT_EQ(east.size(), 2u);
    // About a kilometre off the coast: put just inside it.
    const std::vector<std::string> coast = splitFields(east[0], SplitMode::Text);
    EXPECT_EQ(coast[3], "岸の島");
    EXPECT_LT(std::stoi(coast[1]), 190000);
    EXPECT_GT(std::stoi(coast[1]), 189980);
    // Ten kilometres off: the nearest land's area, at its own point.
    const MapUnits off = mountainMapUnits(36.7, 141.12);
    EXPECT_EQ(east[1], "○," + std::to_string(off.x) + "," + std::to_string(off.y) + ",沖の島,8,0");
    // Hundreds of kilometres from all land: no area, named in the notes.
    bool named = false;
    for (const std::string& n : notes)
        named = named || n.find("遠い島") != std::string::npos;
    EXPECT_TRUE(named);
}
