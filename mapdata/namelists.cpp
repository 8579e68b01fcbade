/*
 * Reads three text lists of the map data folder into vectors of entries: designated cities,
 * duplicate names and local government codes. Each parser splits lines with RawFields and converts
 * the Shift-JIS text fields to UTF-8. It collects bad lines in a LineProblems and flushes them to
 * the sink as one message at the end. The read functions load a file by path and hand its bytes to
 * a parser. The designated-city and duplicate-name results go into the MapStore, which
 * inDuplicateList then searches.
 */
#include "mapdata/namelists.h"

#include "common/numbers.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/rawtext.h"

#include <QFileInfo>
#include <algorithm>

namespace oboro {

namespace {

std::string fileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

// Calls f(fields, lineNumber) for every non-empty line with at least five fields.
template <class F> void forEachRecord(std::string_view bytes, LineProblems& problems, F&& f)
{
    RawLines lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        const RawFields fields(line);
        if (fields.count() == 0)
            continue;
        if (fields.count() < 5) {
            problems.add(lines.number(), "項目が足りません");
            continue;
        }
        // The callbacks return false only when a text field is not Shift-JIS, so each false is
        // reported with that message and adds no entry.
        if (!f(fields))
            problems.add(lines.number(), "文字コードが Shift-JIS ではありません");
    }
}

} // namespace

std::string designatedCityListPath()
{
    return programPath("\\MAPDATA\\CITYLIST.TXT");
}
std::string duplicateNameListPath()
{
    return programPath("\\MAPDATA\\EXTRA.TXT");
}

std::vector<DesignatedCityEntry> parseDesignatedCityList(std::string_view bytes, const std::string& fileName,
                                                         MessageSink& sink)
{
    std::vector<DesignatedCityEntry> list;
    LineProblems problems;
    forEachRecord(bytes, problems, [&](const RawFields& f) {
        // The name is the first field; a failed conversion skips the line and is reported by
        // forEachRecord.
        std::optional<std::string> name = sjisToUtf8(f[0]);
        if (!name)
            return false;
        DesignatedCityEntry e;
        e.name = std::move(*name);
        e.x = lenientInt(f[1]);
        e.y = lenientInt(f[2]);
        e.area = lenientInt(f[3]);
        // Any nonzero value becomes 1, so a flag read as 2 is stored as 1.
        e.flag = lenientInt(f[4]) != 0 ? 1 : 0;
        list.push_back(std::move(e));
        return true;
    });
    problems.flush(fileName, sink);
    return list;
}

std::vector<DuplicateNameEntry> parseDuplicateNameList(std::string_view bytes, const std::string& fileName,
                                                       MessageSink& sink)
{
    std::vector<DuplicateNameEntry> list;
    LineProblems problems;
    forEachRecord(bytes, problems, [&](const RawFields& f) {
        // The field order differs from the designated-city list: area first, then name and city.
        std::optional<std::string> name = sjisToUtf8(f[1]);
        std::optional<std::string> city = sjisToUtf8(f[2]);
        if (!name || !city)
            return false;
        DuplicateNameEntry e;
        e.area = lenientInt(f[0]);
        e.name = std::move(*name);
        e.cityName = std::move(*city);
        e.x = lenientInt(f[3]);
        e.y = lenientInt(f[4]);
        // The tag is the first byte of an optional, non-empty sixth field; otherwise it is '\0',
        // meaning untagged.
        e.tag = f.count() >= 6 && !f[5].empty() ? f[5][0] : '\0';
        list.push_back(std::move(e));
        return true;
    });
    problems.flush(fileName, sink);
    return list;
}

std::string municipalityCodeListPath()
{
    return programPath("\\MAPDATA\\CODES.TXT");
}

std::vector<MunicipalityCode> parseMunicipalityCodeList(std::string_view bytes, const std::string& fileName,
                                                        MessageSink& sink)
{
    std::vector<MunicipalityCode> list;
    LineProblems problems;
    // This list has its own loop because its checks differ: numbers go through the strict
    // parseInt32 rather than lenientInt, and each reason has its own message.
    RawLines lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        const RawFields f(line);
        if (f.count() == 0)
            continue;
        if (f.count() < 6) {
            problems.add(lines.number(), "項目が足りません");
            continue;
        }
        const std::string_view code = f[0];
        // The code must be exactly six ASCII digits; "01234" and "01234a" are both rejected.
        const bool digits = code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        const std::optional<int32_t> area = parseInt32(f[2]);
        const std::optional<int32_t> x = parseInt32(f[3]);
        const std::optional<int32_t> y = parseInt32(f[4]);
        // A kind field longer than one byte becomes '\0' and fails the check below, as does any
        // letter other than M, W, D or P.
        const char kind = f[1].size() == 1 ? f[1][0] : '\0';
        if (!digits || !area || !x || !y || (kind != 'M' && kind != 'W' && kind != 'D' && kind != 'P')) {
            problems.add(lines.number(), "コード・種別・座標が正しくありません");
            continue;
        }
        // The text fields are converted only after the numbers pass, so a line with both kinds of
        // problem is reported once, for its numbers.
        std::optional<std::string> name = sjisToUtf8(f[5]);
        std::optional<std::string> pref = sjisToUtf8(f[6]);
        std::optional<std::string> city = sjisToUtf8(f[7]);
        if (!name || !pref || !city) {
            problems.add(lines.number(), "文字コードが Shift-JIS ではありません");
            continue;
        }
        MunicipalityCode e;
        e.code = std::string(code);
        e.kind = kind;
        e.area = *area;
        e.x = *x;
        e.y = *y;
        e.name = std::move(*name);
        e.prefecture = std::move(*pref);
        e.city = std::move(*city);
        list.push_back(std::move(e));
    }
    // All problems of the file go out as one message, and none when every line was read.
    problems.flush(fileName, sink);
    return list;
}

std::vector<MunicipalityCode> readMunicipalityCodeList(MessageSink& sink)
{
    const std::string path = municipalityCodeListPath();
    const std::optional<std::string> bytes = readWholeFile(path);
    // A missing or unreadable file gives an empty list and no message.
    return bytes ? parseMunicipalityCodeList(*bytes, fileNameOf(path), sink) : std::vector<MunicipalityCode>{};
}

void readDesignatedCityList(MapStore& store, MessageSink& sink)
{
    const std::string path = designatedCityListPath();
    const std::optional<std::string> bytes = readWholeFile(path);
    // The previous list is replaced either way.
    store.designatedCities =
        bytes ? parseDesignatedCityList(*bytes, fileNameOf(path), sink) : std::vector<DesignatedCityEntry>{};
}

void readDuplicateNameList(MapStore& store, MessageSink& sink)
{
    const std::string path = duplicateNameListPath();
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        store.duplicateNames.clear();
        // The list is emptied before the message, so the store keeps no names from an earlier
        // read.
        sink.show(kDuplicateListMissingText, kDuplicateListMissingTitle, MessageIcon::Exclamation);
        return;
    }
    store.duplicateNames = parseDuplicateNameList(*bytes, fileNameOf(path), sink);
}

bool inDuplicateList(const MapStore& store, std::string_view name)
{
    // A linear search comparing the converted UTF-8 names byte for byte; the first match ends it.
    for (const DuplicateNameEntry& e : store.duplicateNames)
        if (e.name == name)
            return true;
    return false;
}

} // namespace oboro
