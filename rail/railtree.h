#pragma once
// The railway folder tree beside the program: one folder per region of Japan, each with
// the region's line files (*.adl, the file name without extension is the line's name)
// and station name files (*.lbl), and the main-station folder with two files a region.
//
//   鉄道路線/0北海道/JR函館線.adl …      鉄道路線/2関東/2関東JR駅名.lbl …
//   鉄道路線/主要駅名/2関東主要駅名.lbl   鉄道路線/主要駅名/2関東JR主要駅名.lbl
#include "mapdata/railregions.h"

#include <QDate>

#include <optional>
#include <string>
#include <vector>

namespace oboro {

inline constexpr const char* kRailFolder = "鉄道路線";
inline constexpr const char* kMainStationFolder = "主要駅名";

// The lists' capacities: rail lines and station files.
inline constexpr int kRailLineCapacity = 1800;
inline constexpr int kStationFileCapacity = 512;
inline constexpr const char* kTooManyStationFilesText = "too many files!";
inline constexpr const char* kTooManyStationFilesTitle = "too many files";
inline constexpr const char* kTooManyRailLinesText = "鉄道路線ファイルが 1800 を超えています\n最初の 1800 路線だけを描きます";
inline constexpr const char* kTooManyRailLinesTitle = "鉄道路線";
// The credit the rail data asks for, drawn on every map that shows rail lines.
inline constexpr const char* kRailDataCredit = "「国土数値情報（鉄道データ）」（国土交通省）を加工して作成";

// The regions the areas touch, ascending, each once.
std::vector<int> railRegionsOf(const std::vector<int>& areas);

// A line whose name contains "JR" is a JR line; all others are private lines.
bool isJrLineName(const std::string& name);
// A file's name without folder and extension.
std::string lineNameOfPath(const std::string& path);

// The files of a load, in order, within the lists' capacities.
struct RailFiles {
    std::vector<std::string> lines;     // *.adl of each region folder, by name
    std::vector<std::string> stations;  // station files
    bool tooManyLines = false;          // some line files were left out
    bool tooManyStations = false;       // some station files were left out
};

// The files below the program folder `root` for the regions: line files of each region
// folder sorted by name; station files either the region's main-station files (主要駅名
// then JR主要駅名, Hokkaido the JR file only; named whether or not they exist) or the
// *.lbl files of each region folder sorted by name.
RailFiles railFilesFor(const std::string& root, const std::vector<int>& regions, bool mainStations);

// The newest modification date of the .adl and .lbl files of the ten region folders and
// the .lbl files of the main-station folder below root; none without such files.
std::optional<QDate> railDataDate(const std::string& root);

} // namespace oboro
