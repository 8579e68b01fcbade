#pragma once
// The readings of the open map: the readings table (yomi.lst), the reading of the name
// under the pointer while 読み is on, the readings written on the map (読みがな地図) and the
// name list with its edited readings. The state is the controller's own; the readings
// windows read it through const views and change it through the operations, each of
// which draws what changed and announces `changed`. The reading under the pointer and
// the list's current name are marks over the cached picture, painted by the map's view.
#include "names/readings.h"
#include "view/render.h"
#include "view/switches.h"

#include <QObject>
#include <QPoint>
#include <optional>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

// What the readings window shows of the name under the pointer or the list's row.
struct ReadingsPanel {
    enum class State { Nothing, Found, NoReading } state = State::Nothing;
    std::string name;
    std::string reading;  // the display form (splitReading)
    std::string kind;     // "政令", "新名称", ..., or the list's kind
};

class ReadingsController : public QObject {
    Q_OBJECT
public:
    explicit ReadingsController(MapContext& map, QObject* parent = nullptr);

    // ---- what the windows read
    const ReadingsTable& table() const { return table_; }
    const ReadingsLook& look() const { return look_; }
    bool kanaOnly() const { return kanaOnly_; }           // かなのみ
    bool mapShown() const { return mapShown_; }           // 読みがな地図
    const ReadingsPanel& panel() const { return panel_; }
    const NameListOptions& listOptions() const { return listOptions_; }
    const std::vector<NameListRow>& nameList() const { return nameList_; }
    // A reading of the list was changed and not saved.
    bool listEdited() const { return listEdited_; }
    // The marks over the cached picture: the reading of the name under the pointer, and
    // the list's current name (and its reading) on yellow.
    const std::optional<PlacedText>& hoverReading() const { return hoverReading_; }
    const std::vector<PlacedText>& highlight() const { return highlight_; }

    // ---- the table
    // Reads the readings table (a missing file is reported; the table is then empty).
    void load(const std::string& path);
    // 読みがな保存: the list merged into the table, written, read back.
    bool save();

    // ---- the readings window
    // 読みがな地図: readings written on the map, or taken off again. False (with the
    // message) when the visible map has too many names for the list.
    bool toggleMap();
    void setSize(int size);          // 読みがな文字サイズ (5 to 50)
    void setFixedSize(bool on);      // 固定
    void setKanaOnly(bool on);       // かなのみ
    void setOnMap(bool on);          // 地図上表示
    void setKanaColor(Color c);      // the reading colour
    // The pointer moved over the map while 読み is on: the name under it and its reading.
    void hover(QPoint pixel);

    // ---- the name list
    // 市町村名リスト: the list of the visible names (false with the message when too many).
    bool buildNameList();
    // The prefecture window's 市町村名リスト: 読み on and the list of the map just drawn.
    bool openNameList();
    void setListOrder(NameListOrder order);
    void setListReverse(bool on);    // 逆順
    // 旧市町村名を除く: the pre-merger borders follow its opposite, then the list is rebuilt.
    void setListExcludeOld(bool on);
    void setKanaHighlight(bool on);  // 読みがな（ハイライト）
    // A click on a row: the name (and its reading) highlighted over the map.
    void highlightRow(int row);
    // An edited reading; refused with a message when no line of yomi.lst could hold it.
    bool setReading(int row, const std::string& reading);
    // リスト保存: the list as a text file.
    bool exportList(const std::string& path) const;

    // ---- what the session calls
    // The marks over the picture go (a new map or view, painting, measuring).
    void clearMarks();
    // A new selection of areas: かなのみ off.
    void newSelection();
    // The readings map's layer (drawn while 読みがな地図 and 読み are on).
    Layer layer() const;

signals:
    void changed();

private:
    // 読み on or off: the readings map, the marks and the window's name go.
    void switchFollowed(Switch s, bool on);

    MapContext& map_;
    ReadingsTable table_;
    std::string path_;                       // where the table was read from and is saved to
    ReadingsLook look_;
    bool kanaOnly_ = false;
    bool mapShown_ = false;
    ReadingsPanel panel_;
    NameListOptions listOptions_;
    std::vector<NameListRow> nameList_;
    bool listEdited_ = false;
    std::vector<NameListRow> edits_;         // readings edited in the list, not yet saved
    std::optional<PlacedText> hoverReading_;
    std::vector<PlacedText> highlight_;
};

} // namespace oboro
