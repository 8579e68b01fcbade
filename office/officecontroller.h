#pragma once
// Office information of the open map: the office record of a name of the readings list
// or of the prefecture, its change, addition and deletion in the office list, the check
// of the list against the readings list, and the office marks on the map. The record
// shown lives here; the office windows show it and call the operations. Lists are read
// at each lookup and rewritten at each change; nothing is cached.
#include "office/officelist.h"
#include "view/render.h"

#include <QObject>
#include <functional>
#include <string>

namespace oboro {

class MapContext;
class ReadingsController;
class PrefNameController;
struct NameListRow;

// A question with Yes and No (true for Yes), asked by the window that started the action.
using OfficeAsk = std::function<bool(const Message&)>;

// What the office window shows.
struct OfficePanel {
    std::string lookedUp;   // Label1: the name or the prefecture looked up
    std::string areaName;   // Label13
    bool found = false;     // a record is shown
    bool notFound = false;  // nothing was found ("見つかりませんでした")
    OfficeRecord record;    // the record shown (when found)
    std::string listPath;   // the list the record belongs to (the area's list)
    bool prefectural = false;
    bool canChange = false, canAdd = false, canDelete = false; // 修正, 追加, 削除
};

inline constexpr const char* kOfficeNotFound = "見つかりませんでした";

class OfficeController : public QObject {
    Q_OBJECT
public:
    OfficeController(MapContext& map, const ReadingsController& readings, const PrefNameController& prefNames,
                     QObject* parent = nullptr);

    const OfficePanel& panel() const { return panel_; }

    // 市役所/町村役場情報 and the double-click: the office of the list's row. False when
    // nothing is to be shown (a pre-merger name: the message has been shown).
    bool lookUp(int row, const OfficeAsk& ask);
    // The same for a name and kind of the readings list.
    bool lookUpName(const std::string& name, const std::string& kind, const OfficeAsk& ask);
    // 都道府県庁情報. False when nothing is to be shown.
    bool lookUpPrefecture();

    // The editor's 修正・追加: the record checked (empty fields, characters a list cannot
    // hold), written into the list, and the office looked up again. False with the message.
    bool change(const OfficeRecord& edited);
    bool add(const OfficeRecord& edited);
    // 削除 after the question; the record's lines leave the list.
    bool remove(const OfficeAsk& ask);
    // Whether the list may be changed from here (exactly one area selected); otherwise
    // the message of the action is shown.
    bool mayEdit(const char* verb) const;

    // 情報チェック: each name of the readings list against the first area's office list.
    void check(const OfficeAsk& ask);

    // Office marks (市町村役場) and, with 名称表示, the office names.
    Layer marksLayer() const;

signals:
    void changed();

private:
    bool write(const OfficeEdit& edit, const OfficeRecord& edited);
    void reportProblems(const OfficeList& list) const;

    MapContext& map_;
    const ReadingsController& readings_;
    const PrefNameController& prefNames_;
    OfficePanel panel_;
    std::string lastName_, lastKind_; // the name looked up last, looked up again after a change
};

} // namespace oboro
