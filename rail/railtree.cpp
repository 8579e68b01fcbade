/*
 * Finds the railway files below the program folder: the regions an area selection touches, the
 * line and station files of those regions within the list capacities, and the newest file date of
 * the whole tree. railRegionsOf turns areas into region numbers that index kRailRegions.
 * railFilesFor walks those regions twice, first for line files and then for station files, so each
 * list keeps region order. Folder listings go through filesOf, which sorts by name, so a load's
 * order is stable from run to run.
 */
#include "rail/railtree.h"

#include "common/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace oboro {

std::vector<int> railRegionsOf(const std::vector<int>& areas)
{
    // A flag per region removes duplicates and yields the regions in ascending order whatever the
    // order of the areas; an area whose region lookup gives a negative value is skipped.
    bool marked[kRailRegionCount] = {};
    for (int a : areas)
        if (const int r = railRegionOfArea(a); r >= 0)
            marked[r] = true;
    std::vector<int> out;
    for (int r = 0; r < kRailRegionCount; ++r)
        if (marked[r])
            out.push_back(r);
    return out;
}

bool isJrLineName(const std::string& name) { return name.find("JR") != std::string::npos; }

std::string lineNameOfPath(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Requiring dot > 0 keeps a name whose only dot is its first character, so ".adl" stays whole;
    // "0北海道/JR函館線.adl" gives "JR函館線".
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

namespace {

// The files of a pattern in a folder, by name.
std::vector<std::string> filesOf(const QString& folder, const QString& pattern)
{
    QDir dir(folder);
    std::vector<std::string> out;
    if (!dir.exists())
        return out;
    const QStringList names = dir.entryList({pattern}, QDir::Files, QDir::Name);
    for (const QString& n : names)
        out.push_back(dir.filePath(n).toStdString());
    return out;
}

} // namespace

RailFiles railFilesFor(const std::string& root, const std::vector<int>& regions, bool mainStations)
{
    RailFiles out;
    const QString base = resolvePath(QString::fromStdString(root), kRailFolder);
    for (int r : regions) {
        const QString folder = resolvePath(base, kRailRegions[r]);
        for (std::string& p : filesOf(folder, QStringLiteral("*.adl"))) {
            // Once the list is full, the break ends only this region's loop. Each later region
            // then meets the full list at its first file and breaks too, so tooManyLines stays set
            // and nothing more is added.
            if (static_cast<int>(out.lines.size()) >= kRailLineCapacity) {
                out.tooManyLines = true;
                break;
            }
            out.lines.push_back(std::move(p));
        }
    }
    auto addStation = [&out](std::string p) {
        if (static_cast<int>(out.stations.size()) >= kStationFileCapacity) {
            out.tooManyStations = true;
            return;
        }
        out.stations.push_back(std::move(p));
    };
    for (int r : regions) {
        if (mainStations) {
            const QString folder = resolvePath(base, kMainStationFolder);
            const std::string region = kRailRegions[r];
            // Main-station files are named without checking that they exist; the Hokkaido region
            // gets only its JR file.
            if (r != kHokkaidoRegion)
                addStation(QDir(folder).filePath(QString::fromStdString(region + "主要駅名.lbl")).toStdString());
            addStation(QDir(folder).filePath(QString::fromStdString(region + "JR主要駅名.lbl")).toStdString());
        } else {
            for (std::string& p : filesOf(resolvePath(base, kRailRegions[r]), QStringLiteral("*.lbl")))
                addStation(std::move(p));
        }
    }
    return out;
}

std::optional<QDate> railDataDate(const std::string& root)
{
    const QString base = resolvePath(QString::fromStdString(root), kRailFolder);
    std::optional<QDate> newest;
    auto look = [&newest](const QString& folder, const QStringList& patterns) {
        const QDir dir(folder);
        for (const QFileInfo& f : dir.entryInfoList(patterns, QDir::Files)) {
            const QDate d = f.lastModified().date();
            if (!newest || d > *newest)
                newest = d;
        }
    };
    for (const char* region : kRailRegions)
        look(resolvePath(base, region), {QStringLiteral("*.adl"), QStringLiteral("*.lbl")});
    look(resolvePath(base, kMainStationFolder), {QStringLiteral("*.lbl")});
    return newest;
}

} // namespace oboro
