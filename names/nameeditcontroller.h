#pragma once
// The municipality name editors of the open map: moving names (市区町村名表示位置編集) and
// deleting or adding them (市区町村名削除/追加). Moves, deletions and additions change the
// name tables of the map data at once, so the map, the readings and the search follow
// without a reload; the map file of the one selected area is rewritten safely (see
// mapdata/maprewrite.h): a failure leaves the file as it was and says so.
//
// The state is the controller's own; the windows read it through const views and change
// it through the operations, each of which announces `changed`. The map clicks come
// through the map's name editing tool (MouseToolId::NameEdit), armed while a window
// waits for a click.
#include "common/messages.h"

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

inline constexpr const char* kNoNameFound = "該当なし";
inline constexpr const char* kDefaultNewName = "市町村名";

// One row of the correction list.
struct NameCorrection {
    int32_t x = 0;           // the name's place when picked (or the click while nothing was found)
    int32_t y = 0;
    std::string name;        // kNoNameFound while the click found nothing
    bool found = false;
    std::optional<QPoint> to; // the new place, once clicked (map units)
};

// Where the name position editor is.
enum class CorrectionStep {
    Idle,    // クリック: 市町名選択 can be pressed
    Picking, // 市町村名クリック: the next click picks a name
    Picked,  // a name waits for 新座標指定
    Placing, // 表示位置クリック: the next click is its new place
};

// What the deletion and addition window shows.
struct NameDeletion {
    bool picking = false;     // 削除指定 armed
    bool picked = false;      // a name to delete is chosen (削 除 usable)
    std::string x, y, name;   // Label4..Label6
    std::string status;       // Label7
};
struct NameAddition {
    bool placing = false;     // 追加指定 armed
    bool placed = false;      // the place is chosen (追 加 usable)
    std::string name;         // the name to add
    std::string x, y;         // Label10, Label11
    std::string prompt;       // Label9
    std::string status;       // Label12
};

class NameEditController : public QObject {
    Q_OBJECT
public:
    explicit NameEditController(MapContext& map, QObject* parent = nullptr);

    // The map file of an area, below the program folder.
    static std::string mapFileOf(int area);

    // ---- the name position editor (TCorrect)
    const std::vector<NameCorrection>& corrections() const { return rows_; }
    // The number of picked names (a row is counted from its pick).
    int correctionCount() const { return count_; }
    CorrectionStep correctionStep() const { return step_; }
    // Exactly one area is selected: its map file can be rewritten.
    bool correctionsWritable() const;
    // Moves that are not written yet (ファイル修正 usable).
    bool unsavedMoves() const;
    // The row of the grid that is current after a pick (-1 none).
    int currentRow() const { return currentRow_; }

    // 市区町村名表示位置編集 / 新規編集: the list emptied. False (with the message) when the
    // names are not shown; several areas are told, the moves then stay unsaved.
    bool startCorrections();
    void pickName();             // 市町名選択
    void placeName();            // 新座標指定
    void cancelCorrection();     // キャンセル
    // この位置修正データを削除する: the row goes, the name keeps its moved place.
    void removeCorrection(int row);
    // ファイル修正: every move written into the map file. False (with the message, the
    // file untouched and the list kept) on failure.
    bool writeCorrections();
    // 閉じる: the editor stops waiting for a click.
    void closeCorrections();

    // ---- the deletion and addition window (TNameDel)
    const NameDeletion& deletion() const { return deletion_; }
    const NameAddition& addition() const { return addition_; }
    // The area the window edits (the first selected area), 0 when none.
    int editedArea() const;
    // 市区町村名削除/追加: false (with the message) when several areas are selected.
    bool openDeletion();
    void armDeletion();          // 削除指定
    bool deletePicked();         // 削 除
    void cancelDeletion();       // キャンセル
    // 追加指定 with the typed name; refused (with the message) for the default text or a
    // name the map file cannot hold.
    bool armAddition(const std::string& name);
    // The place typed into the boxes of x and y (map units), exactly; the place clicked
    // is a pixel's.
    void setAdditionPlace(QPoint m);
    // 追 加 with the record tag 'A', 'B' or 'X'.
    bool addPlaced(char tag);
    void cancelAddition();       // キャンセル
    void closeDeletion();        // 閉じる

    // ---- the map
    // A click on the map while the tool is armed (pixels): the addition's place first,
    // then the deletion's pick, then the position editor's pick or place.
    void clickAt(QPoint pixel);

signals:
    void changed();

private:
    void updateTool();
    void pickAt(QPoint m);
    void placeAt(QPoint m);
    void deletePickAt(QPoint m);
    void addPlaceAt(QPoint m);
    void tell(const std::string& text, const std::string& title, MessageIcon icon = MessageIcon::Exclamation);

    MapContext& map_;
    std::vector<NameCorrection> rows_;
    int count_ = 0;
    CorrectionStep step_ = CorrectionStep::Idle;
    int currentRow_ = -1;
    char pickedTag_ = 'A';
    int pickedIndex_ = -1;
    bool correcting_ = false; // the position editor is open
    NameDeletion deletion_;
    NameAddition addition_;
    struct Picked {
        int32_t x = 0, y = 0;
        std::string name;
    } toDelete_;
    QPoint addAt_;
};

} // namespace oboro
