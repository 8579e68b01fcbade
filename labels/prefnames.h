#pragma once
// Prefecture names and prefectural seats on the map: their look (colours, sizes, whether
// 府/県 and 市/町 are written), the two tables read from "\\Mapdata\\prefname.lbl" and
// "\\Mapdata\\prefseat.lbl" at each selection (record k is line k), moving a prefecture
// name by two clicks and saving the positions, and the layers that write them.
#include "common/canvas.h"
#include "common/messages.h"
#include "view/render.h"

#include <QObject>
#include <QPoint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oboro {

class MapContext;

struct PrefLabelLook {
    Color nameColor = 255;        // DefPrefColor
    Color seatColor = 16711680;   // DefPrefSeatColor
    int nameSize = 10;            // DefPrefSize
    int seatSize = 8;             // DefPrefSeatSize
    bool prefSuffix = false;      // 県: 府・県を付ける
    bool seatSuffix = true;       // 市: 市・町を付ける
    bool operator==(const PrefLabelLook&) const = default;
};

struct PrefLabel {
    std::string mark;
    int x = 0, y = 0;
    std::string text;
    int size = 0;
    Color color = 0;
    bool operator==(const PrefLabel&) const = default;
};

inline constexpr int kPrefLabelCapacity = 70;

struct PrefLabelFile {
    bool found = false;
    // Record k (from 1) is line k; a line that is no label leaves its record empty.
    std::vector<std::optional<PrefLabel>> records;
    std::vector<std::string> problems; // one sentence per passed-over line, naming file and line
};

PrefLabelFile parsePrefLabelFile(std::string_view bytes, const std::string& fileName);
PrefLabelFile readPrefLabelFile(const std::string& path);
// "%s,%d,%d,%s,%d,%d" of a record.
std::string prefLabelLine(const PrefLabel& r);

// The text without its last character (青森県 → 青森), and a subprefecture's without its
// kind (石狩振興局 → 石狩, 渡島総合振興局 → 渡島, 石狩支庁 → 石狩).
std::string withoutLastCharacter(const std::string& text);
std::string subprefectureStem(const std::string& text);

// Font size of a record: its size, or size × side ÷ 600 when names are not of fixed size
// and the picture is 600 pixels or more.
int prefLabelFontSize(int size, bool fixedSize, int imageSide);

// The records the prefecture name and seat layers write for the selected areas, in order.
std::vector<int> prefNameRecordsOf(const std::vector<int>& areas, bool hokkaidoBorders);
std::vector<int> prefSeatRecordsOf(const std::vector<int>& areas, bool hokkaidoBorders);

class PrefNameController : public QObject {
    Q_OBJECT
public:
    explicit PrefNameController(MapContext& map, QObject* parent = nullptr);

    const PrefLabelLook& look() const { return look_; }
    const std::vector<std::optional<PrefLabel>>& names() const { return names_; }
    const std::vector<std::optional<PrefLabel>>& seats() const { return seats_; }
    enum class Mode { None, Pick, Place };
    Mode mode() const { return mode_; }
    const std::string& status() const { return status_; } // Label6
    bool canSave() const { return movedUnsaved_; }         // 保　存

    // The look as the configuration or the window sets it (drawn again when changed).
    void setLook(const PrefLabelLook& look);
    // 決　定: every record takes the look's colours and sizes; drawn again.
    void apply(const PrefLabelLook& look);
    // The two tables read again (each selection); bad lines are reported and passed over.
    void load();
    // 県名移動, the clicks, キャンセル, 保　存.
    void startMove();
    void click(QPoint pixel);
    void cancelMove();
    bool save();
    // A new selection: the mode and the status go, the moved positions with the tables.
    void newSelection();

    Layer namesLayer() const;
    Layer seatsLayer() const;

signals:
    void changed();

private:
    MapContext& map_;
    PrefLabelLook look_;
    std::vector<std::optional<PrefLabel>> names_, seats_;
    Mode mode_ = Mode::None;
    int picked_ = -1;
    std::string status_;
    bool movedUnsaved_ = false;
};

} // namespace oboro
