/*
 * Moves records of the designated-city list or the duplicate-name list to places clicked on the
 * map, and writes the changed positions back into the list file. The first open snapshots each
 * record's place into saved. clickAt moves the chosen record in memory. save compares every record
 * against that snapshot and rewrites only the lines of records whose place differs, then refreshes
 * the snapshot. Both lists share one mouse tool, which is armed while either list has a row
 * waiting.
 */
#include "names/namelisteditcontroller.h"

#include "common/textfile.h"
#include "mapdata/maprewrite.h"
#include "mapdata/namelists.h"
#include "mapdata/rawtext.h"
#include "view/mapcontext.h"
#include "view/projection.h"

namespace oboro {

namespace {

const char* titleOf(NameList l)
{
    return l == NameList::DesignatedCities ? "政令指定都市名表示位置編集" : "重複する区名，町村名の編集";
}

// The line with its x and y fields replaced (fields joined by commas).
std::string withPlace(const RawFields& f, int xField, QPoint to)
{
    // Fields past RawFields::kMax are dropped. Example: fields a,100,200,13,0 with xField 1 and
    // the point (150, 250) give a,150,250,13,0.
    std::string line;
    for (int i = 0; i < f.count() && i < RawFields::kMax; ++i) {
        if (i)
            line += ',';
        if (i == xField)
            line += std::to_string(to.x());
        else if (i == xField + 1)
            line += std::to_string(to.y());
        else
            line += f[i];
    }
    return line;
}

} // namespace

NameListEditController::NameListEditController(MapContext& map, QObject* parent) : QObject(parent), map_(map) {}

int NameListEditController::recordCount(NameList l) const
{
    return static_cast<int>(l == NameList::DesignatedCities ? map_.store().designatedCities.size()
                                                            : map_.store().duplicateNames.size());
}

QPoint NameListEditController::placeOf(NameList l, int i) const
{
    if (l == NameList::DesignatedCities) {
        // No bounds check is made; callers keep i below recordCount(l).
        const DesignatedCityEntry& e = map_.store().designatedCities[static_cast<size_t>(i)];
        return {e.x, e.y};
    }
    const DuplicateNameEntry& e = map_.store().duplicateNames[static_cast<size_t>(i)];
    return {e.x, e.y};
}

void NameListEditController::updateTool()
{
    // One tool serves both lists and is armed while either of them waits.
    map_.armTool(MouseToolId::NameListEdit, cities_.moving >= 0 || duplicates_.moving >= 0);
    emit changed();
}

bool NameListEditController::open(NameList l)
{
    if (!map_.mapShown() || !map_.switches().townNames) {
        map_.messages().show("該当する地域の地図を描き，市区町村名を表示してください　　　　", titleOf(l),
                             MessageIcon::Exclamation);
        return false;
    }
    ListState& s = state(l);
    // The snapshot is taken only at the first open. Moves that are not yet saved therefore still
    // compare against the file's places after the window is closed and reopened.
    if (!s.known) {
        for (int i = 0; i < recordCount(l); ++i)
            s.saved.push_back(placeOf(l, i));
        s.known = true;
    }
    updateTool();
    return true;
}

void NameListEditController::chooseRow(NameList l, int row)
{
    // One list at a time waits for a click.
    cities_.moving = duplicates_.moving = -1;
    // A row past the records leaves no list waiting, because both were cleared above.
    if (row >= 0 && row < recordCount(l))
        state(l).moving = row;
    updateTool();
}

void NameListEditController::cancelMove(NameList l)
{
    state(l).moving = -1;
    updateTool();
}

void NameListEditController::close(NameList l) { cancelMove(l); }

void NameListEditController::clickAt(QPoint pixel)
{
    // The duplicate list is assumed unless the city list waits; when neither waits, the check
    // below returns.
    const NameList l = cities_.moving >= 0 ? NameList::DesignatedCities : NameList::DuplicateNames;
    ListState& s = state(l);
    if (s.moving < 0)
        return;
    // Data units (the datum shift undone): the name lands where it was clicked.
    const QPoint m = PixelToDataUnits(map_.view(), pixel.x(), pixel.y());
    if (l == NameList::DesignatedCities)
        map_.moveDesignatedCity(s.moving, m.x(), m.y());
    else
        map_.moveDuplicateName(s.moving, m.x(), m.y());
    // One click places one record; the next move needs another row choice.
    s.moving = -1;
    s.edited = true;
    updateTool();
    map_.redraw();
}

bool NameListEditController::save(NameList l)
{
    ListState& s = state(l);
    const std::string path = l == NameList::DesignatedCities ? designatedCityListPath() : duplicateNameListPath();
    std::vector<std::string> missing;
    const RewriteOutcome r = rewriteDataFile(path, [&](std::string_view bytes, std::string& why) {
        std::string next(bytes);
        missing.clear();
        // Bounded by both counts. When open has not taken the snapshot, saved is empty and no line
        // is compared.
        for (int i = 0; i < recordCount(l) && i < static_cast<int>(s.saved.size()); ++i) {
            const QPoint now = placeOf(l, i);
            const QPoint was = s.saved[static_cast<size_t>(i)];
            if (now == was)
                continue;
            bool found = false;
            if (l == NameList::DesignatedCities) {
                const DesignatedCityEntry& e = map_.store().designatedCities[static_cast<size_t>(i)];
                const std::optional<std::string> name = utf8ToSjis(e.name);
                // A city line matches on its Shift-JIS name in field 0, its old x and y in fields
                // 1 and 2, and its area in field 3, with at least five fields. Only the first
                // matching line is replaced.
                found = name && replaceFirstLine(next, [&](std::string_view line) -> std::optional<std::string> {
                    RawFields f(line);
                    if (f.count() < 5 || f[0] != *name || parseInt32(f[1]) != was.x() || parseInt32(f[2]) != was.y() ||
                        parseInt32(f[3]) != e.area)
                        return std::nullopt;
                    return withPlace(f, 1, now);
                });
                if (!found)
                    missing.push_back(e.name);
            } else {
                const DuplicateNameEntry& e = map_.store().duplicateNames[static_cast<size_t>(i)];
                const std::optional<std::string> name = utf8ToSjis(e.name), city = utf8ToSjis(e.cityName);
                found = name && city &&
                        replaceFirstLine(next, [&](std::string_view line) -> std::optional<std::string> {
                            RawFields f(line);
                            if (f.count() < 5 || parseInt32(f[0]) != e.area || f[1] != *name || f[2] != *city ||
                                parseInt32(f[3]) != was.x() || parseInt32(f[4]) != was.y())
                                return std::nullopt;
                            return withPlace(f, 3, now);
                        });
                if (!found)
                    missing.push_back(e.name);
            }
        }
        // Any record that cannot be found fails the whole rewrite, leaving the file as it was. The
        // map file writer, by contrast, writes around its misses.
        if (!missing.empty()) {
            why = "移動した名前の行がファイルに見つかりません（ほかのプログラムで変更されたかもしれません）:";
            for (const std::string& n : missing)
                why += " " + n;
            return std::optional<std::string>();
        }
        return std::optional<std::string>(std::move(next));
    });
    if (!r.ok) {
        map_.messages().show(r.message, titleOf(l), MessageIcon::Exclamation);
        return false;
    }
    // The snapshot now matches the file, so the next save rewrites only later moves. After a
    // failure, saved and edited are left as they were.
    for (int i = 0; i < recordCount(l) && i < static_cast<int>(s.saved.size()); ++i)
        s.saved[static_cast<size_t>(i)] = placeOf(l, i);
    s.edited = false;
    emit changed();
    return true;
}

} // namespace oboro
