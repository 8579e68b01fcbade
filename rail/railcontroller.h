#pragma once
// The railways of the open map: the rail lines and station files of the regions the
// selection touches, read once per load and kept; the three switches 鉄道路線図, 駅名 and
// 主要駅; the line attributes of the rail lines and the shown map line files; the
// counters of the rail information window. The rail lines are drawn through the map line
// drawing (before the shown map line files, in the same step), the station names are
// rows of the label table, drawn by the label layer.
#include "labels/labelcontroller.h"
#include "lines/linecontroller.h"
#include "rail/lineattributes.h"
#include "rail/railtree.h"
#include "view/render.h"

#include <QObject>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

inline constexpr const char* kRailReadErrorTitle = "鉄道路線データ読込エラー";

struct RailLine {
    std::string path;
    std::string name;
    bool jr = false;
    LineData data;
};

// The counters and last names shown by the rail information window (鉄道路線情報).
struct RailInfo {
    int loads = 0;                 // "RailRoadSet routine %d"
    int stationFiles = 0;
    int stationLabels = 0;
    std::string lastStationFile;
    std::string lastLineFile;
    std::string lastVisibilityAction; // 変更, すべて表示, …
};

// The last label the label layer writes (the information window's 駅名 readout).
struct DrawnLabel {
    int row = -1;     // none
    std::string text; // as drawn: the mark with マーク, then the text with ラベル
};

class RailController : public QObject {
    Q_OBJECT
public:
    RailController(MapContext& map, LineController& lines, LabelController& labels, QObject* parent = nullptr);

    // ---- what the windows read
    const std::vector<RailLine>& lines() const { return lines_; }
    const std::vector<std::string>& stationFiles() const { return stationFiles_; }
    bool loaded() const { return loaded_; }
    // The lists match a selection (the rail lines can be switched on).
    bool linesUsable() const { return listed_; }
    bool linesShown() const { return linesShown_; }
    bool stationsShown() const { return stationsShown_; }
    bool mainOnly() const { return mainOnly_; }
    // The station files last read were the main stations.
    bool mainStationsLoaded() const { return stationKind_ == StationKind::Main; }
    const RailInfo& info() const { return info_; }
    const LineAttributes& attributes() const { return attributes_; }
    Color chosenColour() const { return chosenColour_; }
    RailColourMode colourMode() const { return colourMode_; }
    RailKinds kinds() const { return kinds_; }
    // Whether a rail line row of the table is drawn now (the information window's list).
    bool drawsRow(int row) const;
    // Whether the drawing draws some rail line now (the rail data's credit goes with it).
    bool drawsAnyLine() const;
    // The rows of the label table, station rows among them (the 行数 readout).
    int labelRows() const { return labels_.table().count(); }
    // The last row of the label table that the drawing writes now.
    DrawnLabel lastLabelDrawn() const;

    // ---- loading
    // The set-up routine: the lists for the regions of the areas, read once (nothing when
    // already loaded). A missing or unreadable file is left out and named in one message.
    void load(const std::vector<int>& areas);
    // The next load reads again (決　定 loads, then clears this).
    void forgetLoaded() { loaded_ = false; }
    // A new selection: nothing listed, the switches off (no drawing).
    void discard();

    // ---- the switches (each draws once)
    void setLinesShown(bool on);    // 鉄道路線図
    void setStationsShown(bool on); // 駅名
    void setMainOnly(bool on);      // 主要駅
    // A work file's switches, after its areas were loaded (no drawing).
    void restoreSwitches(const std::vector<int>& areas, bool lines, bool stations, bool mainOnly);

    // ---- the line attributes window (each draws once)
    void toggleRow(int row);              // a double click on a row
    bool setRowWidth(int row, int width); // a typed width
    bool setRowColour(int row, int number);
    void apply();                         // 変　更
    void restoreFileAttributes();         // 戻　す
    void redisplay();                     // 再表示
    void setSlotColour(int number, Color c);
    void setChosenColour(Color c);
    void setColourMode(RailColourMode m); // 路線色
    void setKinds(RailKinds k);           // 表示路線種別
    void setRailWidths(int width);        // 路線サイズ
    // 表示 / 非表示 (the question has been asked): all rows, or the rail lines only.
    void showAll(bool shown, bool railOnly);
    // 選択した鉄道路線を指定色で表示する: the row's line over the current picture in the
    // chosen colour, 3 pixels wide, until the next drawing. False when no line has that name.
    bool highlight(int row);

    // ---- what the drawing reads
    // Rail lines (while 鉄道路線図 and the map line window's 表示 are on), then the shown
    // map line files, each with its attributes.
    Layer layer() const;

signals:
    void changed();

private:
    enum class StationKind { None, All, Main };
    // The station files of the wanted kind read into the label table.
    void readStations();
    // The table rebuilt for the lines listed now.
    void refreshAttributes(bool freshLoad);
    std::vector<AttributeSource> attributeSources() const;
    void stationFilterChanged();
    void railChanged(); // draws once and announces

    MapContext& map_;
    LineController& mapLines_;
    LabelController& labels_;
    std::vector<int> areas_;
    std::vector<RailLine> lines_;
    std::vector<std::string> stationFiles_;
    bool loaded_ = false;
    bool listed_ = false;
    bool linesShown_ = false;
    bool stationsShown_ = false;
    bool mainOnly_ = false;
    StationKind stationKind_ = StationKind::None;
    RailInfo info_;
    LineAttributes attributes_;
    Color chosenColour_ = kHighlightStartColour;
    RailColourMode colourMode_ = RailColourMode::Standard;
    RailKinds kinds_ = RailKinds::All;
    size_t shownFiles_ = 0; // the map line files the table was built for
};

} // namespace oboro
