// Reading the office sources for the office lists (see offices.h).
#include "offices.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace oboro::mkmap {

// Splits one CSV line into fields and always returns at least one. Commas inside quotes stay in
// the field, a doubled quote inside quotes becomes one quote, and CR and LF outside quotes are
// dropped. Example: a,"b,""c""" gives a and b,"c". A blank line gives a single empty field.
std::vector<std::string> splitCsvRecord(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c != '\r' && c != '\n') {
            fields.back() += c;
        }
    }
    return fields;
}

// Keeps only bytes above space other than comma and DEL, so spaces, tabs and control bytes go
// while UTF-8 multi-byte characters stay whole; "03 1234,5678" becomes "0312345678".
std::string officeField(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        if (c > ' ' && c != ',' && c != 0x7F)
            out += static_cast<char>(c);
    return out;
}

namespace {

// The records of a UTF-8 CSV file with a header line, as maps from column name to value.
bool readCsv(const std::string& path, const std::vector<std::string>& needed,
             std::vector<std::map<std::string, std::string>>& rows, std::string& error)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        error = "役所の一覧 " + path + " を開けません";
        return false;
    }
    std::vector<std::string> header;
    int lineNo = 0;
    while (!f.atEnd()) {
        std::string line = f.readLine().toStdString();
        ++lineNo;
        // The UTF-8 byte order mark is removed from the first line only, so the first column name
        // still matches a needed name.
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        std::vector<std::string> fields = splitCsvRecord(line);
        if (lineNo == 1) {
            header = fields;
            for (const std::string& n : needed)
                if (std::find(header.begin(), header.end(), n) == header.end()) {
                    error = "役所の一覧 " + path + " に列 " + n + " がありません";
                    return false;
                }
            continue;
        }
        // A line holding only its line ending splits into one empty field and is skipped instead
        // of being counted as a short record.
        if (fields.size() == 1 && fields[0].empty())
            continue;
        // Any record whose field count differs from the header fails the whole file, with the line
        // number in the message.
        if (fields.size() != header.size()) {
            error = "役所の一覧 " + path + " の " + std::to_string(lineNo) + " 行目の列の数が見出しと違います";
            return false;
        }
        std::map<std::string, std::string> row;
        // If two header columns share a name, the later column's value is the one kept.
        for (size_t i = 0; i < header.size(); ++i)
            row[header[i]] = fields[i];
        rows.push_back(std::move(row));
    }
    return true;
}

bool position(const std::map<std::string, std::string>& row, const char* lonKey, const char* latKey, double& lon,
              double& lat)
{
    // at cannot throw for the keys passed here, because readCsv already refused files that lack
    // those columns.
    const std::string& a = row.at(lonKey);
    const std::string& b = row.at(latKey);
    if (a.empty() || b.empty())
        return false;
    char* endA = nullptr;
    char* endB = nullptr;
    lon = std::strtod(a.c_str(), &endA);
    lat = std::strtod(b.c_str(), &endB);
    // Both numbers must be parsed to the end of their text and lie strictly inside longitude 122
    // to 154 and latitude 20 to 46; "139.69E" fails the end check. lon and lat are written even
    // when the result is false.
    return *endA == 0 && *endB == 0 && lon > 122 && lon < 154 && lat > 20 && lat < 46;
}

// A web address as it stands when it is one, else nothing.
std::string homePageOf(const std::string& url)
{
    const std::string u = officeField(url);
    return u == url && (u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0) ? u : std::string();
}

} // namespace

bool readOfficeSources(const BuildOptions& options, OfficeSources& out, std::string& error)
{
    if (!options.offices.empty()) {
        std::vector<std::map<std::string, std::string>> rows;
        if (!readCsv(options.offices, {"lgcode", "lat", "lng", "url"}, rows, error))
            return false;
        for (const auto& row : rows) {
            const std::string& code = row.at("lgcode");
            // Only six-character lgcode values are used, keyed by their first five characters; a
            // later row with the same five characters replaces the earlier entry.
            if (code.size() != 6)
                continue;
            OfficeSource s;
            s.homePage = homePageOf(row.at("url"));
            s.hasPosition = position(row, "lng", "lat", s.lon, s.lat);
            out.municipal[code.substr(0, 5)] = s;
        }
    }
    if (!options.prefOffices.empty()) {
        std::vector<std::map<std::string, std::string>> rows;
        if (!readCsv(options.prefOffices, {"entry_id", "fullname", "address", "phone", "longitude", "latitude"}, rows,
                     error))
            return false;
        for (const auto& row : rows) {
            // atoi gives 0 for a non-numeric entry_id, which the 1 to 47 check then skips.
            const int p = std::atoi(row.at("entry_id").c_str());
            if (p < 1 || p > 47)
                continue;
            // operator[] creates the prefecture's entry on first use. The address, the full name
            // followed by the address, is set only when the address is not empty, while the
            // telephone and position are overwritten on each row.
            PrefOfficeSource& s = out.prefectural[p];
            const std::string address = officeField(row.at("address"));
            if (!address.empty())
                s.address = officeField(row.at("fullname")) + address;
            s.telephone = officeField(row.at("phone"));
            s.hasPosition = position(row, "longitude", "latitude", s.lon, s.lat);
        }
    }
    if (!options.prefHomePages.empty()) {
        std::vector<std::map<std::string, std::string>> rows;
        if (!readCsv(options.prefHomePages, {"pid", "url"}, rows, error))
            return false;
        for (const auto& row : rows) {
            const int p = std::atoi(row.at("pid").c_str());
            // Home pages go into the same prefectural entries and can create an entry holding only
            // a home page; the office rows above never set homePage, so the two sources do not
            // overwrite each other.
            if (p >= 1 && p <= 47)
                out.prefectural[p].homePage = homePageOf(row.at("url"));
        }
    }
    return true;
}

} // namespace oboro::mkmap
