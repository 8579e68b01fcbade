/*
 * Keeps the one OfficePanel that the office windows show, and emits changed whenever it is
 * replaced or altered. Lookups read the selected areas' office list files afresh each time, or the
 * prefectural list, and pick the record by its name field. Edits go through mayEdit, are checked
 * and written by rewriteOfficeList, and are followed by a new lookup of the last name so that the
 * panel matches the file. check walks the readings list against one area's list through an
 * optional yes/no question. marksLayer draws the stored office locations.
 */
#include "office/officecontroller.h"

#include "labels/prefnames.h"
#include "names/readingscontroller.h"
#include "view/mapcontext.h"
#include "view/projection.h"

namespace oboro {

namespace {

Message question(std::string text, std::string title)
{
    return Message{std::move(text), std::move(title), MessageIcon::Question};
}

} // namespace

OfficeController::OfficeController(MapContext& map, const ReadingsController& readings,
                                   const PrefNameController& prefNames, QObject* parent)
    : QObject(parent), map_(map), readings_(readings), prefNames_(prefNames)
{
}

// The problems of one list are joined with newlines into a single message; a list without problems
// shows nothing.
void OfficeController::reportProblems(const OfficeList& list) const
{
    if (list.problems.empty())
        return;
    std::string text;
    for (const std::string& p : list.problems)
        text += (text.empty() ? "" : "\n") + p;
    map_.messages().show(text, "市町村情報", MessageIcon::Exclamation);
}

// A row outside the readings list returns false without any message.
bool OfficeController::lookUp(int row, const OfficeAsk& ask)
{
    const auto& rows = readings_.nameList();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    return lookUpName(rows[static_cast<size_t>(row)].name, rows[static_cast<size_t>(row)].kind, ask);
}

bool OfficeController::lookUpName(const std::string& name, const std::string& kind, const OfficeAsk& ask)
{
    // A 旧 row is refused before any state changes, so lastName_ and the panel keep the previous
    // lookup.
    if (kind == "旧") {
        map_.messages().show("旧市町村の情報を表示することはできません　　　　", "旧市町村情報", MessageIcon::Exclamation);
        return false;
    }
    lastName_ = name;
    lastKind_ = kind;
    const std::vector<int>& areas = map_.store().selectedAreas;
    OfficePanel p;
    p.lookedUp = name;
    int matches = 0;
    for (int area : areas) {
        const std::string path = officeListPath(area);
        // A list file that cannot be opened reads as an empty list with no problems, so it adds
        // nothing and shows no message.
        const OfficeList list = readOfficeList(path);
        reportProblems(list);
        for (const OfficeListLine& l : list.records) {
            if (l.record[OfficeField::Name] != name)
                continue;
            // The first match is taken without asking. Each later match asks: Yes replaces the
            // shown record with the later one, and No, or no ask at all, stops only this list. For
            // example, with matches in areas A and B, answering No in A still asks again at B's
            // match.
            if (matches > 0 && !(ask && ask(question("該当するものがほかにもあります\n\n次を表示しますか？", "重複検出"))))
                break;
            ++matches;
            p.found = true;
            p.record = l.record;
            // The area name and list path follow the last match that was taken, so a change writes
            // to the list of the record shown.
            p.areaName = areaInfo(area).name;
            p.listPath = path;
        }
    }
    if (!p.found) {
        p.notFound = true;
        p.record[OfficeField::Name] = name;
        // A list path is set only with exactly one area, which gives add a target file; with none
        // or several, change and add refuse because the path is empty.
        if (areas.size() == 1)
            p.listPath = officeListPath(areas.front());
    }
    // single is also true with no area selected, so 追加 can be enabled, but mayEdit then refuses it
    // because it needs exactly one area.
    const bool single = areas.size() < 2;
    p.canChange = single && p.found;
    p.canAdd = single;
    p.canDelete = single && p.found;
    panel_ = std::move(p);
    emit changed();
    return true;
}

bool OfficeController::lookUpPrefecture()
{
    const std::vector<int>& areas = map_.store().selectedAreas;
    if (areas.size() >= 2) {
        map_.messages().show("複数の都道府県が選択されているので，検索できません", "複数都道府県", MessageIcon::Exclamation);
        return false;
    }
    if (areas.empty())
        return false;
    const int area = areas.front();
    // Parts of Hokkaido look up 北海道, while the header still shows the area's own name.
    const std::string key = isHokkaidoPart(area) ? "北海道" : areaInfo(area).name;
    const OfficeList list = readOfficeList(prefecturalOfficeListPath());
    if (!list.found)
        return false;
    reportProblems(list);
    OfficePanel p;
    p.lookedUp = key;
    // A prefectural panel leaves every can flag false, and mayEdit refuses it as well.
    p.prefectural = true;
    p.areaName = areaInfo(area).name;
    for (const OfficeListLine& l : list.records)
        if (l.record[OfficeField::Name] == key) {
            p.found = true;
            p.record = l.record;
            break;
        }
    if (!p.found) {
        // The island groups and the northern islands have no prefectural office of their own.
        p.notFound = true;
        p.record[OfficeField::Name] = key;
    }
    panel_ = std::move(p);
    emit changed();
    return true;
}

bool OfficeController::mayEdit(const char* verb) const
{
    if (map_.store().selectedAreas.size() == 1 && !panel_.prefectural)
        return true;
    map_.messages().show(std::string("複数の都道府県にまたがっており、データを") + verb + "できません", "重複ファイル",
                         MessageIcon::Exclamation);
    return false;
}

bool OfficeController::write(const OfficeEdit& edit, const OfficeRecord& edited)
{
    static const std::pair<OfficeField, const char*> kRequired[] = {
        {OfficeField::Code, "団体コードが設定されておりません"}, {OfficeField::Name, "団体名が設定されておりません"},
        {OfficeField::Reading, "ふりがなが設定されておりません"}, {OfficeField::PostalCode, "郵便番号が設定されておりません"},
        {OfficeField::Address, "所在地が設定されておりません"},   {OfficeField::Telephone, "電話番号が設定されておりません"}};
    // Only the first six fields are required; the first empty one is reported and nothing is
    // written.
    for (const auto& [field, text] : kRequired)
        if (edited[field].empty()) {
            map_.messages().show(text, "データ設定エラー", MessageIcon::Exclamation);
            return false;
        }
    if (const std::string why = officeRecordProblem(edited); !why.empty()) {
        map_.messages().show(why + "\n半角スペースとコンマは使用しないでください", "データ設定エラー",
                             MessageIcon::Exclamation);
        return false;
    }
    std::string error;
    if (!rewriteOfficeList(panel_.listPath, edit, error)) {
        map_.messages().show(error, "市町村情報保存エラー", MessageIcon::Exclamation);
        return false;
    }
    // The window shows what the list now holds.
    lookUpName(lastName_, lastKind_, [](const Message&) { return false; });
    return true;
}

bool OfficeController::change(const OfficeRecord& edited)
{
    if (!mayEdit("修正") || panel_.listPath.empty())
        return false;
    OfficeEdit e;
    e.kind = OfficeEdit::Kind::Change;
    e.record = edited;
    // The name is forced back to the shown record's name, which applyOfficeEdit uses to pick the
    // lines; every line in the list with that name is replaced.
    e.record[OfficeField::Name] = panel_.record[OfficeField::Name];
    e.name = panel_.record[OfficeField::Name];
    return write(e, e.record);
}

// Nothing checks for duplicates: the record is appended to the shown list even when the name is
// already there.
bool OfficeController::add(const OfficeRecord& edited)
{
    if (!mayEdit("追加") || panel_.listPath.empty())
        return false;
    OfficeEdit e;
    e.kind = OfficeEdit::Kind::Add;
    e.record = edited;
    const bool done = write(e, edited);
    return done;
}

bool OfficeController::remove(const OfficeAsk& ask)
{
    if (!mayEdit("削除") || !panel_.found)
        return false;
    if (!(ask && ask(question("このデータを削除しますか？　　　　　", "市町村情報削除"))))
        return false;
    OfficeEdit e;
    e.kind = OfficeEdit::Kind::Delete;
    // Lines are matched by code and telephone, so every line of the list with that pair is
    // removed, whatever its name.
    e.code = panel_.record[OfficeField::Code];
    e.telephone = panel_.record[OfficeField::Telephone];
    std::string error;
    if (!rewriteOfficeList(panel_.listPath, e, error)) {
        map_.messages().show(error, "市町村情報保存エラー", MessageIcon::Exclamation);
        return false;
    }
    // The file is not re-read. found and the edit flags are cleared, which makes refresh show
    // empty labels, while the record itself stays in the panel.
    panel_.found = false;
    panel_.canChange = panel_.canDelete = false;
    emit changed();
    return true;
}

void OfficeController::check(const OfficeAsk& ask)
{
    const std::vector<int>& areas = map_.store().selectedAreas;
    if (areas.size() >= 2) {
        map_.messages().show("複数の都道府県が選択されているので，チェックできません", "複数都道府県", MessageIcon::Exclamation);
        return;
    }
    if (areas.empty())
        return;
    const OfficeList list = readOfficeList(officeListPath(areas.front()));
    if (!list.found)
        return;
    reportProblems(list);
    // Without an ask, every question counts as No, so the check stops at the first problem found.
    auto yes = [&](const std::string& text, const char* title) { return ask && ask(question(text, title)); };
    // A postal code or telephone is missing when it is empty or still the form's 000-.
    auto missing = [](const std::string& v) { return v.empty() || v.find("000-") != std::string::npos; };
    for (const NameListRow& row : readings_.nameList()) {
        if (row.kind == "旧")
            continue;
        const OfficeRecord* found = nullptr;
        for (const OfficeListLine& l : list.records)
            if (l.record[OfficeField::Name] == row.name) {
                found = &l.record;
                break;
            }
        if (!found) {
            // Answering No here ends the whole check, and the closing message is not shown.
            if (!yes(row.kind + " " + row.name + " がみつかりません　　　　　         \n 次を検索しますか", "市町村情報"))
                return;
            continue;
        }
        const OfficeRecord& r = *found;
        const std::pair<bool, const char*> tests[] = {
            {r[OfficeField::Reading].empty(), "よみがな"},
            {missing(r[OfficeField::PostalCode]), "郵便番号"},
            {missing(r[OfficeField::Telephone]), "電話番号"},
            {r[OfficeField::HomePage].size() < 12, "ホームページURL"},
            {r[OfficeField::Mail].empty(), "メールアドレス"}};
        for (const auto& [failed, item] : tests)
            if (failed && !yes(row.name + " の " + item + " が記入されていません　　     \nチェックを続けますか？",
                               "市町村情報エラー"))
                return;
    }
    // This closing message appears only when every name has been checked.
    map_.messages().show("市町村情報の有無チェックは終了しました　　　　", "市町村情報", MessageIcon::Exclamation);
}

Layer OfficeController::marksLayer() const
{
    // The layer captures this, so it must not be drawn after the controller is gone.
    return [this](const RenderContext& ctx) {
        const PrefLabelLook& look = prefNames_.look();
        Canvas& c = ctx.canvas;
        c.setBrush(ctx.display.BackColor);
        for (const OfficeLocation& o : ctx.store.officeLocations) {
            // Unless name sizes are fixed, images of 600 or more pixels scale the mark's size by
            // side/600: size 10 at side 900 gives 15. Otherwise the look's seat size is used.
            const int size = !ctx.display.fixedNameSize && ctx.view.imageSide >= 600
                                 ? static_cast<int>(static_cast<float>(o.size) * static_cast<float>(ctx.view.imageSide) / 600.0f)
                                 : look.seatSize;
            c.setFont(size, look.seatColor);
            const int h = c.textHeight(o.mark);
            const QPoint p = MapToPixel(ctx.view, o.x, o.y);
            // The mark is centred on the point, using its text height for both offsets; the name
            // starts half a height to the right of the point.
            c.textOut(p.x() - h / 2, p.y() - h / 2, o.mark);
            if (ctx.display.officeNames)
                c.textOut(static_cast<int>(static_cast<float>(p.x()) + static_cast<float>(h) * 0.5f), p.y() - h / 2, o.text);
        }
    };
}

} // namespace oboro
