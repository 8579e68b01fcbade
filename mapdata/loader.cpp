/*
 * Parses map files and office location files held in memory into a MapStore, and builds the load
 * entry points on top of that. The MapLoader constructor empties the store; readMapFile runs once
 * per area, readOfficeLocations once per area file, and finish last, which warns about overflowed
 * tables and widens the extent from the minimum and maximum tracked over every record read.
 * Problems found on lines are gathered and flushed under the file's name at the end of each file.
 * readMapFiles fills a store of its own and takeMapFiles moves its map fields into the real one,
 * so a missing file leaves the target as it was.
 */
#include "mapdata/loader.h"

#include "common/numbers.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/datasource.h"
#include "mapdata/namelists.h"
#include "mapdata/rawtext.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace oboro {

namespace {

// A point line starts (after blanks) with a digit or a sign; a record line with a letter.
bool looksLikePointLine(std::string_view line)
{
    // Only the first non-blank character decides; an empty line or one of blanks only is not a
    // point line.
    for (char c : line) {
        if (c == ' ' || c == '\t')
            continue;
        return (c >= '0' && c <= '9') || c == '-' || c == '+';
    }
    return false;
}

std::string fileNameOf(const std::string& path)
{
    // Messages name the file without its folders.
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

} // namespace

std::string mapFilePath(int area)
{
    return programPathf("\\MAPDATA\\%02d.MAP", area);
}
std::string officeLocationFilePath(int area)
{
    return programPathf("\\MAPDATA\\OfficeLoc\\%02d市町村役場.lbl", area);
}

MapLoader::MapLoader(MapStore& target, const LoadOptions& opt, MessageSink& sink) : s_(target), opt_(opt), sink_(sink)
{
    s_.clearMapData();
    for (LineTable& t : s_.lines)
        t.reserveCapacity();
    // Room for the x,y pairs of the largest record, so point lines can be written at any offset up
    // to the record's end.
    xy_.resize(2 * kMaxRecordPoints);
}

void MapLoader::report(int line, const char* what)
{
    problems_.add(line, what);
}

void MapLoader::flushReports(const std::string& fileName)
{
    problems_.flush(fileName, sink_);
}

void MapLoader::nameRecord(std::string_view line, int lineNo, char tag)
{
    const RawFields f(line);
    // Each tag has its own table and its own set of seen names: 0 for A, 1 for X, 2 for B.
    const int t = tag == 'A' ? 0 : tag == 'X' ? 1 : 2;
    NameTable& table = t == 0 ? s_.commonNames : t == 1 ? s_.oldNames : s_.newNames;
    // Tag, x, y and a non-empty name are required; fields after the fourth are not read.
    if (f.count() < 4 || f[3].empty()) {
        report(lineNo, "名前の行に項目が足りません");
        return;
    }
    const std::optional<int32_t> x = parseInt32(f[1]);
    const std::optional<int32_t> y = parseInt32(f[2]);
    if (!x || !y) {
        report(lineNo, "座標が数値ではありません");
        return;
    }
    std::optional<std::string> name = sjisToUtf8(f[3]);
    if (!name) {
        report(lineNo, "文字コードが Shift-JIS ではありません");
        return;
    }
    // A full table keeps the entries it has; namesFull_ is never reset, so the message shows once
    // per table for the whole load.
    if (table.count() >= table.capacity) {
        if (!namesFull_[t]) {
            namesFull_[t] = true;
            sink_.show("市町村名データが多すぎます（" + std::to_string(table.capacity) + " 件まで読み込みました）",
                       "データエラー");
        }
        return;
    }
    NameEntry e;
    e.x = *x;
    e.y = *y;
    // The first time a name occurs in the current map file it is marked 's', any later time 'd';
    // seen_ is cleared per file, so a name repeated in another area's file starts as 's' again.
    e.mark = seen_[t].insert(*name).second ? 's' : 'd';
    e.name = std::move(*name);
    table.entries.push_back(std::move(e));
}

void MapLoader::storeIn(LineKind kind, const char* overflowText, int n)
{
    LineTable& table = s_.line(kind);
    // Once a table has overflowed it takes no more records, and each later record for it shows the
    // message again.
    if (!table.overflowed() && table.append(xy_.data(), n))
        return;
    table.markOverflowed();
    sink_.show(overflowText, "データエラー");
}

void MapLoader::storeRecord(char kind, int area, int n)
{
    // The extent covers every record read, whether or not its kind is stored below, including
    // unknown kinds and borders left out by the options.
    for (int i = 0; i < n; ++i) {
        const int32_t x = xy_[2 * i], y = xy_[2 * i + 1];
        minX_ = std::min<int64_t>(minX_, x);
        minY_ = std::min<int64_t>(minY_, y);
        maxX_ = std::max<int64_t>(maxX_, x);
        maxY_ = std::max<int64_t>(maxY_, y);
    }
    anyPoint_ = true;
    // Border kinds are left out only in an area isHokkaidoPart accepts while
    // hokkaidoSubprefBorders is off; coast, prefecture and Hokkaido lake lines are always kept.
    const bool borders = !(isHokkaidoPart(area) && !opt_.hokkaidoSubprefBorders);
    switch (kind) {
    case 'C':
        storeIn(LineKind::Coast, "海岸線データが多すぎます", n);
        break;
    case 'P':
        storeIn(LineKind::Pref, "都府県界線データが多すぎます", n);
        break;
    case 'U':
        storeIn(LineKind::NewPref, "新都府県界線データが多すぎます", n);
        break;
    case 'R':
        storeIn(LineKind::OldPref, "旧都府県界線データが多すぎます", n);
        break;
    case 'T':
        if (borders)
            storeIn(LineKind::Town, "市町村境界線データが多すぎます", n);
        break;
    case 'N':
        if (borders)
            storeIn(LineKind::NTown, "旧市町村境界線データが多すぎます", n);
        break;
    case 'O':
        if (borders)
            storeIn(LineKind::OTown, "旧市町村境界線データが多すぎます", n);
        break;
    case 'K':
        // Ward lines of area 18 are also left out when pre-merger borders are asked for.
        if (borders && !(area == 18 && opt_.preMergerBorders))
            storeIn(LineKind::Ku, "行政区データが多すぎます", n);
        break;
    case 'L':
        if (borders)
            storeIn(LineKind::LakeBorder, "湖水境界線データが多すぎます", n);
        break;
    case 'Q':
        if (borders)
            storeIn(LineKind::LakePref, "湖水県境界線データが多すぎます", n);
        break;
    case 'S':
        storeIn(LineKind::HLake, "北海道湖水線データが多すぎます", n);
        break;
    case 'W':
        // In a divided area, W records go into the prefecture border table, and only while
        // subprefecture borders are on; elsewhere they are lake lines.
        if (isDividedArea(area)) {
            if (opt_.hokkaidoSubprefBorders)
                storeIn(LineKind::Pref, "都府県界線データが多すぎます", n);
        } else {
            storeIn(LineKind::Lake, "湖水線データが多すぎます", n);
        }
        break;
    default:
        break; // an unknown kind: read for the extent only
    }
}

void MapLoader::readMapFile(std::string_view bytes, int area, const std::string& fileName)
{
    // Repeated-name marks start afresh for each file.
    for (auto& s : seen_)
        s.clear();
    // Normal expects a record line; InRecord collects point lines until n pairs are read; Resync
    // skips the point lines of a dropped record until the next record line.
    enum class State { Normal, InRecord, Resync } state = State::Normal;
    char kind = 0;
    int n = 0, got = 0, headerLine = 0;
    RawLines lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        const int no = lines.number();
        // Entering Resync even from Normal keeps the point lines after a too-long header from
        // being read as headers, since a point line's third field would parse as a count.
        if (line.size() > static_cast<size_t>(kMaxMapLineBytes)) {
            report(no, "行が長すぎます（98 バイトまで）");
            state = State::Resync; // a record it belongs to is dropped with the rest of its point lines
            continue;
        }
        if (state == State::InRecord) {
            // A record line arriving early ends the short record, whose points are not stored, and
            // then falls through to be read as a record line.
            if (!looksLikePointLine(line)) {
                report(headerLine, "線データの点の行が足りません");
                state = State::Normal; // this line starts the next record
            } else {
                // Each point line gives up to five pairs: for n = 12 the lines give 5, 5 and 2
                // pairs, written at offsets 0, 10 and 20 of xy_.
                const int want = std::min(5, n - got);
                const PointLineStatus st = parsePointLine(line, want, xy_.data() + 2 * got);
                if (st != PointLineStatus::Ok) {
                    report(no,
                           st == PointLineStatus::TooFewFields ? "点の座標が足りません" : "座標が数値ではありません");
                    state = State::Resync;
                    continue;
                }
                got += want;
                if (got == n) {
                    storeRecord(kind, area, n);
                    state = State::Normal;
                }
                continue;
            }
        }
        // Resync ends at the first line that is not a point line, which is then read below as a
        // record line.
        if (state == State::Resync) {
            if (looksLikePointLine(line))
                continue;
            state = State::Normal;
        }
        // A record line.
        const RawFields f(line);
        if (f.count() == 0)
            continue; // an empty line holds nothing
        const char tag = f[0].empty() ? '\0' : f[0][0];
        // Name tags are handled entirely by nameRecord and never start a point record.
        if (tag == 'A' || tag == 'X' || tag == 'B') {
            nameRecord(line, no, tag);
            continue;
        }
        if (tag == 'Z')
            continue;
        // Any other tag, an unknown one or an empty first field included, is a line record header
        // whose third field is the point count; the second field is not read.
        const std::optional<int32_t> count = f.count() >= 3 ? parseInt32(f[2]) : std::nullopt;
        if (!count) {
            report(no, "線データの点数が読めません");
            state = State::Resync;
            continue;
        }
        // The range check keeps a record inside xy_, which holds kMaxRecordPoints pairs.
        if (*count < 1 || *count > kMaxRecordPoints) {
            report(no, "線データの点数が 1 から 1000 の範囲にありません");
            state = State::Resync;
            continue;
        }
        kind = tag;
        n = *count;
        got = 0;
        headerLine = no;
        state = State::InRecord;
    }
    // A record cut off by the end of the file is reported at its header line, and its points are
    // not stored.
    if (state == State::InRecord)
        report(headerLine, "線データの途中でファイルが終わっています");
    flushReports(fileName);
}

void MapLoader::readOfficeLocations(std::string_view bytes, const std::string& fileName)
{
    RawLines lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        const int no = lines.number();
        // Each office line stands alone, so a too-long line is only skipped and no resync is
        // needed.
        if (line.size() > static_cast<size_t>(kMaxMapLineBytes)) {
            report(no, "行が長すぎます（98 バイトまで）");
            continue;
        }
        const RawFields f(line);
        if (f.count() == 0)
            continue;
        if (f.count() < 4) {
            report(no, "項目が足りません");
            continue;
        }
        const std::optional<int32_t> x = parseInt32(f[1]);
        const std::optional<int32_t> y = parseInt32(f[2]);
        if (!x || !y) {
            report(no, "座標が数値ではありません");
            continue;
        }
        // Mark and text are shortened by cutSjis to 7 and 31 before conversion; the size comes
        // from the fifth field through lenientInt.
        std::optional<std::string> mark = sjisToUtf8(cutSjis(f[0], 7));
        std::optional<std::string> text = sjisToUtf8(cutSjis(f[3], 31));
        if (!mark || !text) {
            report(no, "文字コードが Shift-JIS ではありません");
            continue;
        }
        // As with the name tables, a full list keeps its first entries and warns once per load.
        if (static_cast<int>(s_.officeLocations.size()) >= kOfficeLocationCapacity) {
            if (!officeFull_) {
                officeFull_ = true;
                sink_.show("市町村役場の位置データが多すぎます（" + std::to_string(kOfficeLocationCapacity) +
                               " 件まで読み込みました）",
                           "データエラー");
            }
            continue;
        }
        OfficeLocation loc;
        loc.mark = std::move(*mark);
        loc.x = *x;
        loc.y = *y;
        loc.text = std::move(*text);
        loc.size = lenientInt(f[4]);
        s_.officeLocations.push_back(std::move(loc));
    }
    flushReports(fileName);
}

void MapLoader::finish()
{
    // On top of the messages given per record, these eight kinds get a closing warning naming
    // their constant when they overflowed.
    static const LineKind kChecked[] = {LineKind::Coast, LineKind::Pref,  LineKind::NewPref, LineKind::OldPref,
                                        LineKind::Town,  LineKind::NTown, LineKind::OTown,   LineKind::Ku};
    for (LineKind k : kChecked) {
        if (s_.line(k).overflowed())
            sink_.show(std::string(lineTableInfo(k).constantName) + "を超過しました　　　　", "データ個数オーバー",
                       MessageIcon::Exclamation);
    }
    // Without any point, the extent stays as clearMapData left it.
    if (anyPoint_)
        s_.dataExtent = widenExtent(minX_, minY_, maxX_, maxY_);
}

Extent widenExtent(int64_t minX, int64_t minY, int64_t maxX, int64_t maxY)
{
    // Worked example: minX 0 and maxX 100000 give mx = 10 and a margin of 3000, so the sides
    // become −3000 and 103000.
    const float mx = static_cast<float>(static_cast<double>(maxX - minX) * 0.0001);
    const float my = static_cast<float>(static_cast<double>(maxY - minY) * 0.0001);
    const float m = std::max(mx, my);
    // The margin is taken in single precision; the sums are not rounded to it again, so
    // an extent of 1000 units (m = 0.1f, 300·m slightly above 30) loses the unit below.
    const double margin = 300.0 * static_cast<double>(m);
    auto side = [](double v) {
        // trunc moves toward zero, so a negative side rounds up and a positive one rounds down;
        // the clamp keeps the value inside int32_t.
        v = std::trunc(v);
        return static_cast<int32_t>(std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
    };
    Extent e;
    e.minX = side(static_cast<double>(minX) - margin);
    e.minY = side(static_cast<double>(minY) - margin);
    e.maxX = side(static_cast<double>(maxX) + margin);
    e.maxY = side(static_cast<double>(maxY) + margin);
    return e;
}

MapFiles readMapFiles(const std::vector<int>& areas, const LoadOptions& opt, MessageSink& sink)
{
    MapFiles files;
    MapStore& fresh = files.store;
    MapLoader loader(fresh, opt, sink);
    // All map files are read before any office file; the first unreadable file ends the read with
    // ok false and a partly filled store, which loadMapFiles never takes.
    for (int area : areas) {
        const std::string path = mapFilePath(area);
        const std::optional<std::string> bytes = readWholeFile(path);
        if (!bytes) {
            files.missingFile = path;
            return files;
        }
        loader.readMapFile(*bytes, area, fileNameOf(path));
    }
    for (int area : areas) {
        // Area 52 is read without an office location file.
        if (area == 52)
            continue;
        const std::string path = officeLocationFilePath(area);
        const std::optional<std::string> bytes = readWholeFile(path);
        if (!bytes) {
            files.missingFile = path;
            return files;
        }
        loader.readOfficeLocations(*bytes, fileNameOf(path));
    }
    loader.finish();
    // selectedAreas and the code list are set only after every file has been read.
    fresh.selectedAreas = areas;
    if (opt.municipalityCodes)
        fresh.municipalityCodes = readMunicipalityCodeList(sink);
    files.ok = true;
    return files;
}

void takeMapFiles(MapStore& store, MapFiles&& files)
{
    MapStore& fresh = files.store;
    store.lines = std::move(fresh.lines);
    store.commonNames = std::move(fresh.commonNames);
    store.oldNames = std::move(fresh.oldNames);
    store.newNames = std::move(fresh.newNames);
    store.officeLocations = std::move(fresh.officeLocations);
    store.dataExtent = fresh.dataExtent;
    store.selectedAreas = std::move(fresh.selectedAreas);
    store.municipalityCodes = std::move(fresh.municipalityCodes);
}

bool loadMapFiles(MapStore& store, const std::vector<int>& areas, const LoadOptions& opt, MessageSink& sink,
                  std::string* missingFile)
{
    // When the read fails, messages about files read before the missing one have already gone to
    // sink.
    MapFiles files = readMapFiles(areas, opt, sink);
    if (!files.ok) {
        if (missingFile)
            *missingFile = files.missingFile;
        return false;
    }
    takeMapFiles(store, std::move(files));
    return true;
}

int scanDataDate()
{
    const std::optional<QDate> d = boundaryDataDate(programFolder());
    // Year, month and day are packed as decimal digits counted from 1980, so a year before 1980
    // gives a negative value; no date or an invalid one gives 0.
    return d && d->isValid() ? (d->year() - 1980) * 10000 + d->month() * 100 + d->day() : 0;
}

} // namespace oboro
