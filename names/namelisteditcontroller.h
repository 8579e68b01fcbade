#pragma once
// The editors of the designated-city list (政令指定都市名表示位置編集, CITYLIST.TXT) and the
// duplicate-name list (重複区名・町村名表示位置編集, EXTRA.TXT): a record chosen in the grid is
// moved to the place clicked on the map, drawn there at once, and the list file is
// rewritten on ファイル保存 — only the lines of the moved records change, through the safe
// rewrite of mapdata/maprewrite.h. The state is the controller's own; the windows read
// it and call the operations, each of which announces `changed`.
#include <QObject>
#include <QPoint>
#include <vector>

namespace oboro {

class MapContext;

enum class NameList { DesignatedCities, DuplicateNames };

class NameListEditController : public QObject {
    Q_OBJECT
public:
    explicit NameListEditController(MapContext& map, QObject* parent = nullptr);

    // The row being moved (waiting for its place), -1 when none.
    int movingRow(NameList l) const { return state(l).moving; }
    // Moves not written to the list file yet.
    bool edited(NameList l) const { return state(l).edited; }

    // The menu entry: false (with the message) before a map with its names is drawn.
    bool open(NameList l);
    // A row of the grid: it waits for its new place (rows past the records choose nothing).
    void chooseRow(NameList l, int row);
    // キャンセル: no row waits.
    void cancelMove(NameList l);
    // ファイル保存: the moved records written into the list file; false (with the message,
    // the file as it was) on failure.
    bool save(NameList l);
    // 閉じる: no row waits (unsaved moves stay in memory).
    void close(NameList l);

    // A map click while a row waits (pixels).
    void clickAt(QPoint pixel);

signals:
    void changed();

private:
    struct ListState {
        int moving = -1;
        bool edited = false;
        bool known = false;
        std::vector<QPoint> saved; // each record's place as the file holds it
    };
    ListState& state(NameList l) { return l == NameList::DesignatedCities ? cities_ : duplicates_; }
    const ListState& state(NameList l) const { return l == NameList::DesignatedCities ? cities_ : duplicates_; }
    int recordCount(NameList l) const;
    QPoint placeOf(NameList l, int i) const;
    void updateTool();

    MapContext& map_;
    ListState cities_;
    ListState duplicates_;
};

} // namespace oboro
