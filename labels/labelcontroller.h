#pragma once
// The labels of the open map: the label table (saved with the work file), the label
// window's state (how the next label is placed, the colour and size of new labels, the
// look, the file list, the status line) and the labels-in-view list. The state is the
// controller's own; the windows read it through const views and change it through the
// operations. A label placed by the mouse or a label being moved awaits the next map
// click: that arms the map's LabelPlace or LabelMove tool. Positions are kept in map
// units of the data, so a label stays on its place at every zoom and datum.
#include "labels/labellayer.h"
#include "labels/labelstate.h"
#include "labels/labeltable.h"
#include "view/render.h"

#include <QObject>
#include <QPoint>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

class LabelController : public QObject {
    Q_OBJECT
public:
    explicit LabelController(MapContext& map, QObject* parent = nullptr);

    const LabelTable& table() const { return table_; }
    const LabelControls& controls() const { return controls_; }
    // The labels-in-view list and its 非表示設定 / 表示設定 toggle (true: the next press hides).
    const std::vector<LabelRow>& inView() const { return inView_; }
    bool inViewHideNext() const { return inViewHideNext_; }
    // A placement by the mouse waits for its map click.
    bool placing() const;

    // ---- the label window's input, taken as typed (no drawing, no announcement: the
    // window that took it shows it)
    void setPlacement(LabelPlacement how);  // 位置指定法
    void setLonText(const std::string& typed); // 経度/X座標
    void setLatText(const std::string& typed); // 緯度/Y座標
    void setNewSize(int size);              // 文字サイズ of new labels

    // ラ ベ ル: the window opens (クリア becomes usable).
    void openWindow();
    // 県 指 定: the window closes.
    void closeWindow();
    // After every area selection: the labels and the file list discarded, no pending
    // placement, move or highlight, 表示 on, the position entries cleared. No drawing:
    // the selection draws the new map.
    void resetForNewMap();
    // The same for a map read again (the Hokkaido borders): the rows stay.
    void resetForReload();

    // ---- placing (the questions are asked by the window before these run)
    // 位置指定 by the chosen method: the mouse arms the next click; degrees and map units
    // place at once. False when nothing was placed or armed (the message has been shown).
    bool place();
    // A map click while a placement is pending.
    bool placeAt(int px, int py);
    // The pending placement is given up (保 存 does so before its dialog).
    void cancelPlacement();
    // このラベルを移動します: the next map click moves the row.
    void startMove(int row);
    // A map click while a move is pending.
    void moveTo(int px, int py);

    // ---- files
    // 読　込 (additive: 追加読込): files already listed are not read again. A file that
    // cannot be read or is not a label file leaves the table and the list as they were.
    bool readFiles(const std::vector<std::string>& paths, bool additive);
    bool rereadFiles();                     // 再読込
    bool save(const std::string& path);     // 保 存
    void clear();                           // クリア
    // A work file's labels replace the table, drawn with their marks (no pending placement
    // or move; no drawing).
    void restore(std::vector<LabelRow> rows);
    // The name-label generators: the names in view written as a label file.
    bool writeNamesAsLabels(const std::string& path, bool preMerger) const;

    // ---- railway stations (the railway layer's)
    // The station rows (of files below 鉄道路線) replaced by those of the files, read in
    // order with the file number of each (1, 2, …); the user's own labels stay. A file
    // that cannot be read is left out and told in the one message of the load. Returns
    // the number of station rows read; no drawing.
    int loadStations(const std::vector<std::string>& paths, std::vector<std::string>& problems);
    // The station rows go (no drawing).
    void dropStations();
    const StationFilter& stationFilter() const { return stationFilter_; }
    // Which station rows are drawn; redraws when it changed.
    void setStationFilter(const StationFilter& f);

    // ---- rows and look
    void remove(int row);                   // このラベルを削除します
    void setColor(Color c);                 // 文字色
    void recolour(int row);                 // このラベルの文字色を変更します
    void recolourAll();                     // 変更 (colour)
    void resizeAll();                       // 変更 (size)
    void sortByText();                      // コード順
    void sortByFileNumber();                // ﾌｧｲﾙ順
    void setAllShown(bool shown);           // 非表示 / 表　示
    void toggleShown(int row);              // a double click on a row
    // A typed cell; false with the message shown when refused. The map is drawn again.
    bool edit(int row, LabelColumn column, const std::string& typed);
    // マーク, ラベル, 文字ｻｲｽﾞ固定, 白抜き, 文字ｻｲｽﾞ: redraws.
    void setLook(const LabelLook& look);
    // 表示 on: the labels go on (the picture shows what changed in them); off: they go off.
    void show();
    void hide();
    // The row drawn red (−1: none); redraws.
    void highlight(int row);
    // このラベルを中心に表示します: the map centred on the row, drawn with it red once.
    void centreOn(int row);

    // ---- the labels-in-view list: filled from the view, sorted, its cells typed, a
    // row's 表示 toggled into the table, the table rebuilt from the list, all rows' 表示
    // set and the table rebuilt.
    void fillInView();
    void sortInView();
    bool editInView(int row, LabelColumn column, const std::string& typed);
    void toggleInView(int row);
    void rebuildFromInView();
    void toggleAllInView();

    // ---- what the drawing reads
    Layer layer() const;

signals:
    void changed();
    // The map is to be centred on a pixel of the picture (the view is the session's).
    void centreRequested(QPoint pixel);

private:
    // A new label at a point of the data, in the typing state, drawn and announced.
    void appendNewLabel(QPoint at);
    // The map's label tools follow the pending move.
    void followMove();
    // The labels go on, and the picture shows what changed in them either way.
    void showDrawn();
    void forgetRows(); // no pending move, no row awaiting its text, no highlight

    MapContext& map_;
    LabelTable table_;
    LabelControls controls_;
    mutable LabelPainter painter_; // keeps the rendered texts between drawings
    std::vector<LabelRow> inView_;
    bool inViewHideNext_ = true;
    StationFilter stationFilter_;
};

} // namespace oboro
