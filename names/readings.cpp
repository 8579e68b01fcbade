/*
 * Reads, checks and writes the readings file, whose Shift-JIS lines carry x, y, name and reading.
 * It also builds, sorts, merges and exports the list of names in the picture, finds the name under
 * the pointer and places readings for drawing. ReadingsTable indexes the records by name for
 * lookups within a distance. Lines the parser refuses are kept together with the count of records
 * before them, and writeReadingsFile puts them back between the records. buildNameList fills each
 * row's reading from the table, and mergeNameList folds edited rows back into the records for
 * saving.
 */
#include "names/readings.h"

#include "common/textfile.h"
#include "mapdata/rawtext.h"
#include "view/borders.h"
#include "view/names.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace oboro {

namespace {

std::string fileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

bool within(int32_t a, int32_t b, int32_t tolerance, bool inclusive)
{
    // The difference is taken in 64 bits. With a tolerance of 1000, a difference of exactly 1000
    // matches when inclusive and fails when strict.
    const int64_t d = std::llabs(static_cast<int64_t>(a) - b);
    return inclusive ? d <= tolerance : d < tolerance;
}

bool sjisLess(const std::string& a, const std::string& b)
{
    // Bytes are compared as unsigned, because plain char may be signed, which would put bytes from
    // 0x80 up before ASCII.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

bool hasBlankOrComma(std::string_view s)
{
    return s.find_first_of(", \t\r\n") != std::string_view::npos;
}

std::string formatRecord(const ReadingRecord& r)
{
    // Gives x,y,name,reading, for example 120,-40 followed by the name and the reading.
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + r.name + "," + r.reading;
}

} // namespace

// ----------------------------------------------------------------------------- table

void ReadingsTable::assign(std::vector<ReadingRecord> records, std::vector<KeptReadingLine> kept)
{
    records_ = std::move(records);
    kept_ = std::move(kept);
    // The index is rebuilt from scratch; it holds positions in records_, so it is valid until the
    // next assign.
    byName_.clear();
    byName_.reserve(records_.size());
    for (size_t i = 0; i < records_.size(); ++i)
        byName_.emplace(records_[i].name, i);
}

const ReadingRecord* ReadingsTable::find(std::string_view name, int32_t x, int32_t y, int32_t tolerance,
                                         bool inclusive) const
{
    const ReadingRecord* first = nullptr;
    auto [from, to] = byName_.equal_range(std::string(name));
    for (auto it = from; it != to; ++it) {
        const ReadingRecord& r = records_[it->second];
        // records_ is contiguous, so the lower address is the earlier record: among matching
        // records of the same name, the first in file order is returned. Null means no match.
        if (within(r.x, x, tolerance, inclusive) && within(r.y, y, tolerance, inclusive)
            && (!first || &r < first))
            first = &r;
    }
    return first;
}

// ----------------------------------------------------------------------------- file

std::vector<ReadingRecord> parseReadings(std::string_view bytes, const std::string& fileName, MessageSink& sink,
                                         std::vector<KeptReadingLine>* kept)
{
    std::vector<ReadingRecord> out;
    LineProblems problems;
    RawLines lines(bytes);
    std::string_view line;
    bool full = false;
    // Each refused line is kept with the number of records accepted so far. A bad line between
    // records 0 and 1 gets 1 and is written back before record 1.
    const auto skip = [&](std::string_view why) {
        if (!why.empty())
            problems.add(lines.number(), std::string(why));
        if (kept)
            kept->push_back(KeptReadingLine{out.size(), std::string(line)});
    };
    while (lines.next(line)) {
        // Empty lines are neither reported nor kept, so they disappear on the next write.
        if (line.empty())
            continue;
        // Once the list is full, later lines are kept silently: the empty reason adds no problem.
        if (full) {
            skip({});
            continue;
        }
        // Only the first line past the capacity is reported.
        if (static_cast<int>(out.size()) >= kReadingsCapacity) {
            skip("4000 件を超えた分は読み込みません");
            full = true;
            continue;
        }
        if (line.size() > kReadingsLineBytes) {
            skip("長すぎます（99 バイトまで）");
            continue;
        }
        const RawFields f(line);
        // The reading field may be missing; only x, y and name are required.
        if (f.count() < 3) {
            skip("項目が足りません");
            continue;
        }
        const std::optional<int32_t> x = parseInt32(f[0]);
        const std::optional<int32_t> y = parseInt32(f[1]);
        if (!x || !y) {
            skip("位置が数値ではありません");
            continue;
        }
        std::optional<std::string> name = sjisToUtf8(f[2]);
        std::optional<std::string> reading = sjisToUtf8(f[3]);
        if (!name || !reading) {
            skip("文字コードが Shift-JIS ではありません");
            continue;
        }
        ReadingRecord record{*x, *y, std::move(*name), std::move(*reading)};
        // A record is taken only if it can be saved again as it is: a 99-byte line without
        // its reading field would grow by the written empty field, and the writer refuses
        // control characters.
        const std::string problem = readingLineProblem(record);
        if (!problem.empty()) {
            skip(problem);
            continue;
        }
        out.push_back(std::move(record));
    }
    // All collected problems are reported together, under the file's name without its folder.
    problems.flush(fileName, sink);
    return out;
}

void readReadingsFile(const std::string& path, ReadingsTable& table, MessageSink& sink)
{
    // A missing file and an unreadable file both leave the table empty, each with its own message.
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        table.assign({});
        sink.show(kReadingsMissingText, kReadingsMissingTitle, MessageIcon::Exclamation);
        return;
    }
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        table.assign({});
        sink.show(textFileErrorMessage(TextFileStatus::ReadError, path), kReadingsErrorTitle, MessageIcon::Exclamation);
        return;
    }
    std::vector<KeptReadingLine> kept;
    std::vector<ReadingRecord> records = parseReadings(*bytes, fileNameOf(path), sink, &kept);
    table.assign(std::move(records), std::move(kept));
}

std::string readingLineProblem(const ReadingRecord& r)
{
    // The checks run in order and the first failure is returned. An empty result means the record
    // can be written.
    if (r.name.empty())
        return "市区町村名がありません";
    if (hasBlankOrComma(r.name) || hasBlankOrComma(r.reading))
        return r.name + " の読みがなに空白やコンマは使えません";
    const auto control = [](const std::string& v) {
        return std::any_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    };
    if (control(r.name) || control(r.reading))
        return r.name + " の読みがなに制御文字は使えません";
    const std::optional<std::string> sjis = utf8ToSjis(formatRecord(r));
    if (!sjis)
        return r.name + " の読みがなに Shift-JIS で書けない文字があります";
    // The limit is measured on the encoded Shift-JIS line, without its newline.
    if (sjis->size() > kReadingsLineBytes)
        return r.name + " の読みがなが長すぎます（1 行 99 バイトまで）";
    return {};
}

bool writeReadingsFile(const std::string& path, const std::vector<ReadingRecord>& records, MessageSink& sink,
                       const std::vector<KeptReadingLine>& kept)
{
    if (static_cast<int>(records.size()) > kReadingsCapacity) {
        sink.show("読みがなは 4000 件までしか保存できません", kReadingsErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    // The records in Shift-JIS, the kept lines between them as they were.
    std::string out;
    auto keptLine = kept.begin();
    // The iterator only moves forward, so kept lines must be in ascending order of before, as
    // parseReadings produces them.
    const auto keptUpTo = [&](size_t before) {
        for (; keptLine != kept.end() && keptLine->before <= before; ++keptLine)
            out.append(keptLine->bytes).push_back('\n');
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const ReadingRecord& r = records[i];
        const std::string problem = readingLineProblem(r);
        // Any bad record stops the save before anything is written, so the file is untouched.
        if (!problem.empty()) {
            sink.show(problem + "。保存しませんでした", kReadingsErrorTitle, MessageIcon::Exclamation);
            return false;
        }
        keptUpTo(i);
        out += *utf8ToSjis(formatRecord(r)); // readingLineProblem checked that it converts
        out.push_back('\n');
    }
    // The bound exceeds every kept position, even when records were removed since parsing, so
    // every remaining kept line is written at the end.
    keptUpTo(records.size() + kept.size());
    // The file is written atomically; on failure the old file remains.
    if (!writeFileAtomically(path, out)) {
        sink.show(textFileErrorMessage(TextFileStatus::WriteError, path), kReadingsErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

std::string splitReading(std::string_view reading)
{
    static const char* const endings[] = {"し", "く", "まち", "ちょう", "むら", "そん"};
    // Endings are tried in this order and the first match splits the reading; a reading ending in
    // まち becomes its stem, then " - ", then まち. The comparison is bytewise on UTF-8 text.
    for (const char* e : endings) {
        const std::string_view end(e);
        if (reading.size() >= end.size() && reading.substr(reading.size() - end.size()) == end)
            return std::string(reading.substr(0, reading.size() - end.size())) + " - " + std::string(end);
    }
    return std::string(reading);
}

// ----------------------------------------------------------------------------- name list

namespace {

bool inPicture(const ViewState& v, int32_t x, int32_t y)
{
    const QPoint p = MapToPixel(v, x, y);
    // The edges count: a pixel at exactly imageSide is inside.
    return p.x() >= 0 && p.y() >= 0 && p.x() <= v.imageSide && p.y() <= v.imageSide;
}

// The duplicate-name list records by name, for "a record of the same name within 2000
// map units" (strictly).
class DuplicateIndex {
public:
    explicit DuplicateIndex(const std::vector<DuplicateNameEntry>& list)
    {
        // Holds pointers into the given list, so the list must outlive the index.
        for (const DuplicateNameEntry& e : list)
            byName_.emplace(e.name, &e);
    }
    bool covers(const std::string& name, int32_t x, int32_t y) const
    {
        auto [from, to] = byName_.equal_range(name);
        for (auto it = from; it != to; ++it)
            if (within(it->second->x, x, 2000, false) && within(it->second->y, y, 2000, false))
                return true;
        return false;
    }

private:
    std::unordered_multimap<std::string, const DuplicateNameEntry*> byName_;
};

} // namespace

std::optional<std::vector<NameListRow>> buildNameList(const MapStore& store, const ViewState& view,
                                                      const MainSwitches& sw, const NameListOptions& opt,
                                                      const ReadingsTable& readings,
                                                      const std::vector<NameListRow>& previous)
{
    // With names hidden and 21 or more areas selected, the previous list is returned unchanged.
    if (!sw.townNames && store.selectedAreas.size() >= 21)
        return previous;
    const auto selected = [&](int area) {
        return std::find(store.selectedAreas.begin(), store.selectedAreas.end(), area) != store.selectedAreas.end();
    };
    std::vector<NameListRow> rows;
    const auto full = [&] { return static_cast<int>(rows.size()) >= kNameListCapacity; };
    const auto add = [&](int32_t x, int32_t y, const char* kind, const std::string& name) {
        rows.push_back(NameListRow{x, y, kind, name, {}});
    };

    for (const DesignatedCityEntry& e : store.designatedCities) {
        if (e.flag == 1 || !selected(e.area) || !inPicture(view, e.x, e.y))
            continue;
        // Capacity is checked before each addition; overflow gives no list at all rather than a
        // cut one.
        if (full())
            return std::nullopt;
        add(e.x, e.y, "政", e.name);
    }
    for (const DuplicateNameEntry& e : store.duplicateNames) {
        if (!selected(e.area))
            continue;
        // Here the capacity is checked before the picture test, so a full list fails even for a
        // record outside the picture.
        if (full())
            return std::nullopt;
        if (inPicture(view, e.x, e.y))
            add(e.x, e.y, "重", e.name);
    }
    const DuplicateIndex duplicates(store.duplicateNames);
    // The names of both views; today's new names follow as "新" (each name once).
    for (const NameEntry& e : store.commonNames.entries) {
        // Only entries marked 's' are listed, and only when no duplicate-list record of the same
        // name lies within 2000 units.
        if (e.mark != 's' || !inPicture(view, e.x, e.y) || duplicates.covers(e.name, e.x, e.y))
            continue;
        if (full())
            return std::nullopt;
        add(e.x, e.y, "", e.name);
    }
    const auto table = [&](const NameTable& t, const char* kind) {
        for (const NameEntry& e : t.entries) {
            if (e.mark != 's' || !inPicture(view, e.x, e.y))
                continue;
            if (full())
                return false;
            add(e.x, e.y, kind, e.name);
        }
        return true;
    };
    if (!table(store.newNames, "新"))
        return std::nullopt;
    if (!opt.excludeOld && !table(store.oldNames, "旧"))
        return std::nullopt;

    // Readings are looked up within 1000 units inclusively; rows without a match keep an empty
    // reading.
    for (NameListRow& r : rows)
        if (const ReadingRecord* rec = readings.find(r.name, r.x, r.y, 1000, true))
            r.reading = rec->reading;
    return rows;
}

void sortNameList(std::vector<NameListRow>& rows, NameListOrder order, bool reverse)
{
    // Keys as Shift-JIS bytes, compared as unsigned bytes (code order).
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const NameListRow& r : rows) {
        const std::string& text = order == NameListOrder::Reading ? r.reading
                                  : order == NameListOrder::Name  ? r.name
                                                                  : r.kind;
        // A key that has no Shift-JIS form falls back to its UTF-8 bytes.
        keys.push_back(utf8ToSjis(text).value_or(text));
    }
    // Kinds go descending unless reversed (政, 新, 重, 旧, then the plain names); readings
    // and names ascending unless reversed.
    const bool descending = (order == NameListOrder::Kind) != reverse;
    // An exchange sort: each place takes the smallest (largest) of the rest in turn,
    // swapping whenever a later row is strictly out of order.
    std::vector<size_t> idx(rows.size());
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    for (size_t i = 0; i < idx.size(); ++i)
        for (size_t j = i + 1; j < idx.size(); ++j) {
            const std::string& a = keys[idx[i]];
            const std::string& b = keys[idx[j]];
            if (descending ? sjisLess(a, b) : sjisLess(b, a))
                std::swap(idx[i], idx[j]);
        }
    std::vector<NameListRow> sorted;
    sorted.reserve(rows.size());
    // The rows move into their new order; the moved-from originals are then replaced.
    for (size_t i : idx)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

std::vector<ReadingRecord> mergeNameList(std::vector<ReadingRecord> records, const std::vector<NameListRow>& rows)
{
    std::unordered_multimap<std::string, size_t> byName;
    for (size_t i = 0; i < records.size(); ++i)
        byName.emplace(records[i].name, i);
    for (const NameListRow& row : rows) {
        // records.size() means not found; the smallest matching index, the earliest record, wins.
        size_t found = records.size();
        auto [from, to] = byName.equal_range(row.name);
        for (auto it = from; it != to; ++it) {
            const ReadingRecord& r = records[it->second];
            if (within(r.x, row.x, 1000, true) && within(r.y, row.y, 1000, true))
                found = std::min(found, it->second);
        }
        if (found < records.size()) {
            // A match takes the row's reading and also its place.
            records[found].reading = row.reading;
            records[found].x = row.x;
            records[found].y = row.y;
        } else {
            // New records are indexed at once. Two rows of one name at (0, 0) and (500, 0) with no
            // record first add a record, and the second row then moves it to (500, 0).
            byName.emplace(row.name, records.size());
            records.push_back(ReadingRecord{row.x, row.y, row.name, row.reading});
        }
    }
    return records;
}

bool exportNameList(const std::string& path, const std::vector<NameListRow>& rows, MessageSink& sink)
{
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    // A header line, then one x,y,kind,name,reading line per row. bad receives the count of lines
    // that could not be converted, for the message.
    lines.emplace_back(kNameListHeader);
    for (const NameListRow& r : rows)
        lines.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + "," + r.kind + "," + r.name + ","
                        + r.reading);
    int bad = 0;
    const TextFileStatus st = writeSjisFile(path, lines, &bad);
    if (st == TextFileStatus::Ok)
        return true;
    sink.show(textFileErrorMessage(st, path, bad), kReadingsErrorTitle, MessageIcon::Exclamation);
    return false;
}

// ----------------------------------------------------------------------------- hover

std::optional<NameHit> nameUnderPointer(const MapStore& store, const ViewState& view, const DisplayState& display,
                                        const MainSwitches& sw, QPoint pixel)
{
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (!(view.scaleX > 0.0f))
        return std::nullopt;
    // The names are kept in the data's datum: the pointer goes there too.
    const QPoint at = PixelToDataUnits(view, pixel.x(), pixel.y());
    // Ten pixels expressed in map units and truncated: at scaleX 0.05 the tolerance is 200 units,
    // compared strictly.
    const int32_t t = static_cast<int32_t>(std::trunc(10.0f / view.scaleX));
    const auto near = [&](int32_t x, int32_t y) { return within(x, at.x(), t, false) && within(y, at.y(), t, false); };

    // The lists are searched in a fixed order and the first hit wins: designated cities when
    // shown, the common names, the old or new table, then the duplicate list.
    if (display.cityNames)
        for (const DesignatedCityEntry& e : store.designatedCities)
            if (near(e.x, e.y))
                return NameHit{e.x, e.y, e.name, "政令"};
    const DuplicateIndex duplicates(store.duplicateNames);
    for (const NameEntry& e : store.commonNames.entries) {
        // Entries marked 'd', names covered by a duplicate-list record within 2000 units, and ward
        // names while wards are hidden are all skipped.
        if (e.mark == 'd' || duplicates.covers(e.name, e.x, e.y) || (!display.wardNames && IsWardName(e.name)))
            continue;
        if (near(e.x, e.y))
            return NameHit{e.x, e.y, e.name, ""};
    }
    const bool old = sw.preMergerBorders;
    for (const NameEntry& e : (old ? store.oldNames : store.newNames).entries)
        if (e.mark != 'd' && near(e.x, e.y))
            return NameHit{e.x, e.y, e.name, old ? "旧名称" : "新名称"};
    for (const DuplicateNameEntry& e : store.duplicateNames) {
        if (!sw.preMergerBorders && (e.name == "三和町" || e.name == "一宮町"))
            continue;
        if (!display.wardNames && IsWardName(e.name))
            continue;
        if (near(e.x, e.y))
            return NameHit{e.x, e.y, e.name, "重複"};
    }
    return std::nullopt;
}

// ----------------------------------------------------------------------------- drawing

int readingsFontSize(const ReadingsLook& look, int imageSide)
{
    // Scaled from a 600-pixel picture: size 10 becomes 30 at 1800. A fixed size 10 stays 10 up to
    // 1800 and becomes 20 at 3600.
    if (!look.fixedSize)
        return static_cast<int>(static_cast<float>(look.size) * static_cast<float>(imageSide) / 600.0f);
    // A fixed size keeps the proportions of the 1800 picture in the print sizes.
    return imageSide > 1800 ? static_cast<int>(static_cast<float>(look.size) * static_cast<float>(imageSide) / 1800.0f)
                            : look.size;
}

std::vector<PlacedText> placeReadings(const std::vector<NameListRow>& rows, const ViewState& view,
                                      const DisplayState& display, const MainSwitches& sw, const ReadingsLook& look,
                                      bool kanaOnly)
{
    std::vector<PlacedText> out;
    if (!(view.scaleX > 0.0f))
        return out;
    const int s = readingsFontSize(look, view.imageSide);
    // Twice the font size in pixels, expressed in map units: size 30 at scaleX 0.1 gives 600 units
    // added to y.
    const float lift = 2.0f * static_cast<float>(s) / view.scaleX;
    for (const NameListRow& r : rows) {
        // Rows are left out when the switch for their kind or for wards hides that name on the
        // map.
        if ((r.kind == "政" && !display.cityNames) || (r.kind == "旧" && !sw.preMergerBorders)
            || (r.kind == "新" && sw.preMergerBorders) || (IsWardName(r.name) && !display.wardNames))
            continue;
        const QPoint p = kanaOnly ? MapToPixel(view, r.x, r.y)
                                  : MapToPixel(view, r.x, static_cast<int32_t>(std::trunc(static_cast<float>(r.y) + lift)));
        out.push_back(PlacedText{p, r.reading, s, display.KanaFontColor, display.BackColor});
    }
    return out;
}

void drawPlacedTexts(Canvas& c, const DisplayState& d, const std::vector<PlacedText>& texts)
{
    if (c.image().isNull() || texts.empty())
        return;
    // The caller's font and brush are saved here and restored at the end, so drawing leaves the
    // canvas settings as they were.
    const Brush brush = c.brush;
    const int size = c.fontSize();
    const Color color = c.fontColor();
    const QString family = c.fontFamily();
    const bool bold = c.fontBold();
    NameWriter writer(c, d);
    for (const PlacedText& t : texts) {
        // Empty texts and sizes below 1 are skipped.
        if (t.text.empty() || t.size < 1)
            continue;
        c.setFont(t.size, t.color);
        writer.write(t.at.x(), t.at.y(), t.text, t.back);
    }
    c.setFont(size, color, family, bold);
    c.brush = brush;
}

} // namespace oboro
