#pragma once
// The look of the map: the colour set, pen widths, name font sizes and drawing
// switches that every drawing reads (edited by the display settings window, kept in
// the configuration and work files), and the main window's check boxes and menu checks
// that the drawing reads. Every item starts with its start-up value.
#include "common/canvas.h"

#include <string>

namespace oboro {

// Standard colours, fixed at start-up.
inline constexpr Color StdNTownColor = 16250624;
inline constexpr Color StdIslandsColor = 32768;
inline constexpr Color StdMountainColor = 16711680;

struct DisplayState {
    // ---- colour set (0x00BBGGRR)
    Color CoastColor = 16711680;        // coastline
    Color PrefColor = 255;              // prefecture borders
    Color TownColor = 2672688;          // municipal borders
    Color NTownColor = StdNTownColor;   // old (pre-merger) municipal borders
    Color KuColor = 9421963;            // ward borders of designated cities
    Color TownFontColor = 0;            // municipality names
    Color BackColor = 16777185;         // map background
    Color SavedBackColor = 16777185;    // background kept while 背景色白 is on
    Color WakuColor = 16744576;         // map frame
    Color DoColor = 0;                  // one-degree graticule
    Color FunColor = 12632256;          // ten-minute graticule
    Color IslandsColor = StdIslandsColor;
    Color MountainColor = StdMountainColor;
    // Colours owned by other windows that the fill target rule also knows.
    Color KanaFontColor = 0;            // readings
    Color LabelColor = 0x800000;        // label text colour of the label window
    Color TownPaintColor = 65535;       // search paint colour

    // ---- widths and sizes
    int CoastWidth = 1;                 // 1..3
    int PrefWidth = 1;                  // 1..3
    int TownWidth = 1;                  // 1..3: municipal, old municipal, lake and ward borders
    int TownFontSize = 8;               // 4..50
    int WakuWidth = 2;                  // frame width (UpDown5), 1..3

    // ---- drawing switches of the display settings window
    bool coastline = true;              // draw the coastline
    bool allInCoastColor = false;       // 海岸線の色に揃える: lines and texts in CoastColor (同一色)
    bool frame = false;                 // 地図枠
    bool prefBordersDotted = false;     // prefecture borders dotted
    bool townBordersDotted = false;     // municipal borders dotted
    bool preMergerBordersDotted = true; // old municipal borders dotted
    bool lakeBordersDotted = true;      // lake borders dotted
    bool wardBorders = true;            // 政令都市区界
    bool wardBordersDotted = true;      // ward borders dotted
    bool preMergerInTownColor = false;  // 旧市町村界も同色: old borders in TownColor
    bool townBordersInBackColor = false;// 背景色と同色: municipal and old borders in BackColor
    bool cityNames = false;             // 市名
    bool wardNames = true;              // 区名
    bool fixedNameSize = true;          // ﾌｫﾝﾄｻｲｽﾞ固定
    bool namesOnWhite = false;          // 白抜き
    bool mountainNames = false;         // 山名
    bool mountainHeights = false;       // 高さ
    bool mountainReadings = false;      // 読み
    bool islandNames = false;           // 島名
    bool mesh = false;                  // メッシュ
    bool meshNames = false;             // 地図名
    bool meshSubNames = false;          // 細分名
    bool tenMinuteLinesDotted = false;  // ten-minute graticule dotted
    bool officeMarks = false;           // 市町村役場
    bool officeNames = true;            // 名称表示
    bool softColours = false;           // ソフトカラー (only consulted by 標準)
    // Settings-window boxes the drawing reads as well.
    bool whiteBackground = false;       // 背景色白: BackColor is white while it is on
    bool prefNameLabels = false;        // 都道府県名
    bool prefSeatLabels = false;        // 県庁所在地

    // The font size in effect for municipality names on a picture of imageSide pixels
    // (TownFontPixels of TownFontSize and ﾌｫﾝﾄｻｲｽﾞ固定).
    int townFontPixels(int imageSide) const;

    // 背景色白 on or off: while it is on BackColor is white, otherwise the user's colour
    // (SavedBackColor). Whatever sets whiteBackground or the background colour keeps this.
    void setWhiteBackground(bool on);
    // The user's background colour, in force unless 背景色白 is on.
    void setBackColor(Color c);
};

// Font size in effect for municipality names. A fixed size is the size as set on screen
// and grows with the picture only above 1800 pixels (side ÷ 1800 times).
int TownFontPixels(int townFontSize, bool fixedSize, int imageSide);

// The detail scale of a picture: 1 up to 1800 pixels, side ÷ 1800 above (print sizes), so
// pen widths, dot and hatch spacing and fixed text sizes keep the proportions of the
// 1800 picture.
DetailScale detailScaleFor(int imageSide);

// The main window's check boxes and menu checks that the drawing reads, with their
// start-up states. The main window binds its controls to these.
struct MainSwitches {
    bool drawingEnabled = false;        // the drawing-enabled switch
    bool prefBorders = true;            // 都府県界
    bool townBorders = true;            // 市区町村界
    bool preMergerBorders = false;      // 旧, and the pre-merger names with it (旧市町村, hidden)
    bool prefNames = false;             // 都道府県名
    bool townNames = true;              // 市区町村名
    bool readings = false;              // 読み
    bool labels = false;                // ラベル
    bool duplicateNames = true;         // 重複可
    bool scaleBar = false;              // 尺度
    bool lakeBorders = false;           // 湖境界
    bool graticule = false;             // 経緯線(1度)
    bool tenMinuteLines = false;        // 経緯線(10分), hidden
    bool degreeNumbers = false;         // 経緯度, hidden
    bool everyOtherDegree = false;      // 1度おき, hidden
    bool legend = false;                // 地図凡例
    bool centreMark = false;            // 中心
    bool searchPaint = true;            // 市町村検索ペイント
    bool searchTotalArea = false;       // total-area box (総面積表示)
    // menu checks
    bool approvalNotice = true;         // 国土地理院承認番号表示
    bool prefNameCorner = true;         // 都府県名表示
    bool pleaseWait = true;             // お待ちください．．．
    bool graticuleBelow = true;         // 経緯度線下層表示
    bool hokkaidoBorders = true;        // 北海道支庁界表示

    bool operator==(const MainSwitches&) const = default;
};

// Switches of the tool windows that decide whether a layer is drawn.
struct ToolSwitches {
    bool legendMap = true;              // legend editor 地図 (off: only the overlays are drawn)
    bool legendShown = false;           // legend editor 凡例(削除不可)
    bool distanceCircles = true;        // distance circle window 距離円表示
    bool paintBorderLines = false;      // map line editor 塗り分け境界線
    bool lineFilesListed = false;       // the map line editor's list of displayed files is not empty
    bool railLinesDrawn = false;        // some rail line is drawn (its data's credit goes with it)
    bool paintReplay = false;           // paint replay flag
    bool paintShow = true;              // paint tool 表示
    bool namesOverPaint = false;        // paint tool 市町村名: names left to the paint tool
    bool kanaOnly = false;              // readings window かなのみ
    bool readingsMap = false;           // readings window 読みがな地図: readings written on the map
    bool paintingActive = false;        // the paint tool is painting
    bool symbolsShown = true;           // stamped symbols shown
    bool lineEditorRedrawPending = false;// the map line editor asked for its redraw
    bool lineEditorShowsEdited = false; // its display box is checked and it is editing
    std::string searchName;         // the searched name (for the measuring window text)
};

} // namespace oboro
