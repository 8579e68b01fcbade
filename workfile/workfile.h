#pragma once
// Work files (.obr): the whole editing state of a map as Shift-JIS text with CR LF line
// ends, one value or record a line in a fixed order, so that the user can go on later:
//
//   "%d, SELECT"                 number of areas (note the blank)
//   area codes                   "7" or "7,8,9"
//   "%d,%d,CX CY"                view centre (map units)
//   "%d,SIZEX"                   base image side (600)
//   "%d,SSIZE"                   reduction divisor 1..5
//   "%d,%d,COPYSCALE"            image size factor 1..3, its index 0..2
//   "%d,MAGSTEP"                 magnification count
//   "%5.4f,MAGUNIT"              magnification step
//   "%d,UpDownPosition"          the magnification up-down
//   "%f,scale"                   base scale
//   17 switch lines "%d,CBPrefBorder" … "%d,CBKuName" (-1 on, 0 off)
//   "%d,paint_rep", then x,y,colour,pattern,k per record
//   background "0x%08x" (white while 背景白色 is on), 8 slot colours, 8 slot patterns
//   "%d,ROWCOUNT", then the shown labels as label file lines
//   "-1,hanrei" and the legend (numbers "%10d", colours "0x%08x", title, rows, and the
//   three switches "%d,CBExpWaku", "%d,CBBold", "%d,CBMenuTitle"), or "0,hanrei"
//   "%d,%d,%d,%d,Scale CY scl_x1 scly1"   尺度, centre y, scale bar position
//   "%d,STAMP_CT", then the stamps as symbol file lines
//   "%d,//addline file number", "%d,//addline paintline", then the map line file paths
//   "%d,//Kyorien nummber", then ten fields of each circle set and "//struct kyorien"
//   8 colour lines "%d,CoastColor" … "%d,FunColor"
//   "%d,CBRailLine", "%d,CBEki", "%d,CBMain"   railway switches (1 on, 0 off)
//
// The reader checks the whole file before anything is used: every line's kind, counts
// against the lines that follow, every number in its range; the first fault refuses the
// file with a message naming the file, the line and what was expected.
#include "common/canvas.h"
#include "common/messages.h"
#include "labels/labeltable.h"
#include "measure/circles.h"
#include "paint/legend.h"
#include "paint/paint.h"
#include "symbols/stamps.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oboro {

// The switches of the file, in the order of their lines.
enum class WorkSwitch {
    PrefBorders,      // 都府県界
    TownBorders,      // 市区町村界
    PreMergerBorders, // 旧
    TownNames,        // 市区町村名
    PreMergerNames,   // old municipality names
    Labels,           // ラベル
    DuplicateNames,   // 重複可
    ScaleBar,         // 尺度
    LakeBorders,      // 湖境界
    Graticule,        // 経緯線(1度)
    DegreeNumbers,    // 経緯度
    EveryOtherDegree, // 1度おき
    Legend,           // 地図凡例
    WardBorders,      // settings: 政令都市区界
    WardBordersDotted,// settings: ward borders dotted
    CityNames,        // settings: 市名
    WardNames,        // settings: 区名
};
inline constexpr int kWorkSwitchCount = 17;

// The railway switches (鉄道路線図, 駅名, 主要駅).
struct RailwaySwitches {
    bool lines = false;
    bool stations = false;
    bool mainStations = false;
    bool operator==(const RailwaySwitches&) const = default;
};

// The colours of the colour set a work file holds.
struct WorkColors {
    Color coast = 0, pref = 0, town = 0, back = 0, frame = 0, ward = 0, degree = 0, minute = 0;
    bool operator==(const WorkColors&) const = default;
};

struct WorkFile {
    std::vector<int> areas;          // area codes 1..52
    int32_t centerX = 0;
    int32_t centerY = 0;
    int baseImageSide = 600;
    int reductionDivisor = 1;        // 1..5
    int sizeFactor = 1;              // 1..3
    int sizeIndex = 0;               // 0..2
    int magCount = 1;                // 1..10000
    float magStep = 1.0f;            // 1.0, 0.5, 0.2, 0.1
    int upDownPosition = 1;
    float baseScale = 1.0f;
    std::array<bool, kWorkSwitchCount> switches{};
    std::vector<PaintRecord> paint;
    Color background = 0;            // white while the paint window's 背景白色 is on
    PaintPalette palette;
    std::vector<LabelRow> labels;    // the shown labels
    std::optional<LegendSettings> legend;
    bool scaleBar = false;
    int32_t scaleBarCentreY = 0;     // written, not read
    int scaleBarX = 350;
    int scaleBarY = 550;
    std::vector<StampRecord> stamps;
    bool linePaintBorders = false;   // 塗り分け境界線
    std::vector<std::string> lineFiles;
    std::vector<DistanceCircle> circles;
    WorkColors colors;
    RailwaySwitches railways;

    bool on(WorkSwitch s) const { return switches[static_cast<size_t>(s)]; }
    void set(WorkSwitch s, bool v) { switches[static_cast<size_t>(s)] = v; }
};

inline constexpr const char* kWorkFileFilter = "Oboroファイル(*.obr)|*.obr|すべて(*.*)|*.*";
inline constexpr const char* kWorkFileReadErrorText = "OBRファイルを読み込めません　　　";
inline constexpr const char* kWorkFileReadErrorTitle = "ファイル読み込みエラー　";
inline constexpr const char* kWorkFileWriteErrorText = "OBRファイルを書き込めません　　　";
inline constexpr const char* kWorkFileWriteErrorTitle = "ファイル書き込みエラー　";


// The lines of the file (UTF-8, without line ends).
std::vector<std::string> workFileLines(const WorkFile& f);

// The bytes of the file (Shift-JIS, CR LF), or the message that says which text the
// format cannot hold (a comma or line end in a label, a character without a Shift-JIS
// form) — nothing is written then.
struct WorkFileBytes {
    std::string bytes;
    std::optional<Message> error;
};
WorkFileBytes encodeWorkFile(const WorkFile& f, const std::string& fileName);

// Reads and checks the bytes of a whole work file; fileName names it in the message.
struct WorkFileRead {
    std::optional<WorkFile> file;
    Message error; // when there is no file
};
WorkFileRead parseWorkFile(std::string_view bytes, const std::string& fileName);

} // namespace oboro
