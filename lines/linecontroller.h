#pragma once
// The map lines of the open map: the line edited point by point in the map line window
// and the finished line files shown read-only (地図線読込), also as paint borders. The
// state is the controller's own; the window reads it through const views and changes it
// through the operations, each of which draws what changed and announces `changed`.
#include "lines/lineeditor.h"
#include "view/render.h"

#include <QObject>
#include <QPoint>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

class LineController : public QObject {
    Q_OBJECT
public:
    explicit LineController(MapContext& map, QObject* parent = nullptr);

    const LineEditor& editor() const { return editor_; }
    const DisplayedLines& displayed() const { return displayed_; }

    // ---- the edited line
    void newLine();                         // 新規作成
    bool clickAt(QPoint pixel);             // a map click the edited line awaits
    void finish();                          // 終わり
    void addBreak();                        // 切断
    void insertPoint();                     // 挿　入
    void deletePoint();                     // 削　除
    void movePoint();                       // 移　動
    void selectPoint(int row);
    void shift(int dx, int dy);             // 移動 (map units)
    void setEditView(bool on);              // 表示 / 編集
    void setShown(bool on);                 // the edited line drawn at all
    void setStyle(const LineStyle& s);
    void setLoop(bool on);                  // 閉
    void setAppendOnInsert(bool on);        // 追加
    // ﾌｧｲﾙ読込: reads a file for editing; an unreadable file changes nothing (false).
    bool open(const std::string& path);
    // ﾌｧｲﾙ保存: false after a message when the file could not be written.
    bool save(const std::string& path);
    void close();                           // 編集終了

    // ---- the line files shown
    // 地図線読込: all or nothing (see DisplayedLines::load).
    bool loadDisplayed(const std::vector<std::string>& paths, bool append);
    void clearDisplayed();                  // クリア
    // The line attributes window opened by the settings window's 地図線設定 offers クリア
    // even while no file is listed; クリア itself takes the offer back.
    void offerClear();
    bool clearUsable() const { return clearOffered_ || !displayed_.empty(); }
    // A work file's line files replace the shown files, in order: a file that is not
    // there is told by its name and skipped, one that cannot be read is told and skipped.
    // Returns the number of files shown.
    int restoreDisplayed(const std::vector<std::string>& paths, bool paintBorders);
    // A new selection: the listed line files go (no drawing: the selection draws).
    void discardDisplayed();
    void removeDisplayed(const std::string& path);
    void setDisplayedShown(bool on);        // 表示
    void setPaintBorders(bool on);          // 塗り分け境界線

    // ---- what the drawing reads
    // The shown files drawn as fill borders before the paint (while listed and asked for).
    bool paintBorders() const { return displayed_.paintBorder && displayedListed(); }
    bool displayedListed() const { return displayed_.shown && !displayed_.empty(); }
    // The edited line drawn on top.
    bool editedLineShown() const { return editor_.shown && !editor_.line.points.empty(); }
    Layer displayedLayer() const;
    Layer editedLineLayer() const;

signals:
    void changed();

private:
    // After every change: the click the line awaits arms the map's line tool, the map is
    // drawn again and the change is announced.
    void linesChanged();

    MapContext& map_;
    LineEditor editor_;
    DisplayedLines displayed_;
    bool clearOffered_ = false;
};

} // namespace oboro
