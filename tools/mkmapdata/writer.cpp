// Writing the program folder: map files, name lists, readings, office lists.
#include "mkmapdata.h"
#include "offices.h"

#include "common/textfile.h"
#include "mapdata/datasource.h"
#include "mapdata/store.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace oboro::mkmap {

namespace {

// Seats of the prefectural governments by prefecture code; 東京都's is in 新宿区.
const char* const kSeats[48] = {
    "", "札幌市", "青森市", "盛岡市", "仙台市", "秋田市", "山形市", "福島市", "水戸市", "宇都宮市",
    "前橋市", "さいたま市", "千葉市", "新宿区", "横浜市", "新潟市", "富山市", "金沢市", "福井市",
    "甲府市", "長野市", "岐阜市", "静岡市", "名古屋市", "津市", "大津市", "京都市", "大阪市", "神戸市",
    "奈良市", "和歌山市", "鳥取市", "松江市", "岡山市", "広島市", "山口市", "徳島市", "高松市",
    "松山市", "高知市", "福岡市", "佐賀市", "長崎市", "熊本市", "大分市", "宮崎市", "鹿児島市", "那覇市"};

// Seats of the subprefectures, in the order of the prefecture name file.
const char* const kSubprefSeats[14] = {"札幌市", "函館市", "江差町", "倶知安町", "室蘭市", "浦河町", "帯広市",
                                       "釧路市", "根室市", "岩見沢市", "旭川市", "留萌市", "稚内市", "網走市"};

// Approximate positions (WGS-84 longitude, latitude, to about 0.01°) of the seats, for
// prefecture-level data that has no municipalities to anchor them.
struct SeatPosition {
    const char* name;
    double lon, lat;
};
const SeatPosition kSeatPositions[] = {
    {"青森市", 140.740, 40.824}, {"盛岡市", 141.153, 39.704}, {"仙台市", 140.872, 38.269},
    {"秋田市", 140.102, 39.719}, {"山形市", 140.363, 38.240}, {"福島市", 140.468, 37.750},
    {"水戸市", 140.447, 36.341}, {"宇都宮市", 139.884, 36.566}, {"前橋市", 139.061, 36.391},
    {"さいたま市", 139.649, 35.857}, {"千葉市", 140.123, 35.605}, {"新宿区", 139.692, 35.690},
    {"横浜市", 139.642, 35.448}, {"甲府市", 138.568, 35.664}, {"長野市", 138.181, 36.651},
    {"新潟市", 139.023, 37.902}, {"岐阜市", 136.722, 35.391}, {"静岡市", 138.383, 34.977},
    {"名古屋市", 136.907, 35.180}, {"富山市", 137.211, 36.695}, {"金沢市", 136.626, 36.594},
    {"福井市", 136.222, 36.065}, {"津市", 136.509, 34.730}, {"大津市", 135.869, 35.004},
    {"京都市", 135.756, 35.021}, {"大阪市", 135.520, 34.686}, {"奈良市", 135.833, 34.686},
    {"和歌山市", 135.167, 34.226}, {"神戸市", 135.183, 34.691}, {"岡山市", 133.935, 34.662},
    {"広島市", 132.460, 34.397}, {"鳥取市", 134.238, 35.504}, {"松江市", 133.051, 35.472},
    {"山口市", 131.471, 34.186}, {"高松市", 134.043, 34.340}, {"松山市", 132.766, 33.842},
    {"徳島市", 134.559, 34.066}, {"高知市", 133.531, 33.560}, {"福岡市", 130.418, 33.606},
    {"佐賀市", 130.299, 33.249}, {"長崎市", 129.874, 32.745}, {"熊本市", 130.742, 32.790},
    {"大分市", 131.613, 33.238}, {"宮崎市", 131.424, 31.911}, {"鹿児島市", 130.558, 31.560},
    {"那覇市", 127.681, 26.212}, {"札幌市", 141.347, 43.064}, {"函館市", 140.729, 41.769},
    {"江差町", 140.140, 41.869}, {"倶知安町", 140.759, 42.902}, {"室蘭市", 140.974, 42.315},
    {"浦河町", 142.768, 42.168}, {"帯広市", 143.196, 42.924}, {"釧路市", 144.382, 42.985},
    {"根室市", 145.583, 43.330}, {"岩見沢市", 141.776, 43.196}, {"旭川市", 142.365, 43.771},
    {"留萌市", 141.637, 43.941}, {"稚内市", 141.673, 45.415}, {"網走市", 144.274, 44.021}};

// Office lists are rewritten by the program with lines of up to 199 bytes.
constexpr size_t kOfficeLineBytes = 199;

struct CodeInfo {
    std::string code6, name, ruby;
};

// A readings file read as JSON: the document, or none with the error told (the file named,
// what it should be).
std::optional<QJsonDocument> readReadingsJson(const std::string& path, const char* shouldBe,
                                              bool (*fits)(const QJsonDocument&), std::string& error)
{
    // The file is opened as given; when it cannot be opened, the error names the path and nothing
    // is parsed.
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        error = "読みがなファイル " + path + " を開けません";
        return std::nullopt;
    }
    // The parse error's text goes into the message below, whether parsing failed or the document
    // parsed but did not pass the caller's shape test.
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    // Both a JSON syntax error and a document of the wrong shape end here, so callers only ever
    // get a document their test accepts.
    if (doc.isNull() || !fits(doc)) {
        error = "読みがなファイル " + path + " は" + shouldBe + "ではありません: " + pe.errorString().toStdString();
        return std::nullopt;
    }
    return doc;
}

// Readings and six-digit codes by five-digit code ("01100"), prefectures by two digits.
bool readReadings(const std::string& path, std::map<std::string, CodeInfo>& out, std::string& error)
{
    // Only a top-level JSON array passes; an object or a scalar makes readReadings return false
    // with the path in the error.
    const std::optional<QJsonDocument> read = readReadingsJson(
        path, "市区町村コードの JSON 配列", [](const QJsonDocument& d) { return d.isArray(); }, error);
    if (!read)
        return false;
    const QJsonDocument& doc = *read;
    // Keys an entry by the first digits of its six-digit code: 2 for a prefecture, 5 for a
    // municipality or ward. Entries whose code is not exactly six characters are skipped, and a
    // later entry with the same key overwrites an earlier one.
    auto add = [&](const QJsonObject& o, int digits) {
        const std::string code = o.value("code").toString().toStdString();
        if (code.size() == 6)
            out[code.substr(0, digits)] = {code, o.value("name").toString().toStdString(),
                                           o.value("ruby").toString().toStdString()};
    };
    // Walks three levels: prefecture objects, their "municipalities", and each municipality's
    // "wards". Missing arrays read as empty, so a level may be absent.
    for (const QJsonValue& pv : doc.array()) {
        const QJsonObject p = pv.toObject();
        add(p, 2);
        for (const QJsonValue& mv : p.value("municipalities").toArray()) {
            const QJsonObject m = mv.toObject();
            add(m, 5);
            for (const QJsonValue& wv : m.value("wards").toArray())
                add(wv.toObject(), 5);
        }
    }
    return true;
}

// Hiragana of a katakana reading, half-width katakana and sound marks included
// (ﾏﾅﾂﾞﾙ → まなづる).
std::string hiraganaOf(const QString& katakana)
{
    // NFKC turns half-width katakana into full-width and joins a separate sound mark with its
    // kana, so ﾂﾞ becomes the single character ヅ before the shift.
    QString s = katakana.normalized(QString::NormalizationForm_KC);
    // Katakana ァ..ヶ (U+30A1..U+30F6) sit exactly 0x60 above their hiragana, for example マ U+30DE
    // becomes ま U+307E. Characters outside that range, such as the long-vowel mark, stay as they
    // are.
    for (QChar& c : s)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(static_cast<char16_t>(c.unicode() - 0x60));
    return s.toStdString();
}

// The readings of the kana list (city-kana.json: five-digit code → [name, half-width
// katakana]) where they differ from the code list's. The list names a municipality with
// its county (足柄下郡真鶴町, ｱｼｶﾞﾗｼﾓｸﾞﾝﾏﾅﾂﾞﾙﾏﾁ) and a ward with its city (札幌市中央区); that
// part of the reading is cut off: after the ぐん of the county, the city's reading of the
// code list for a city. A reading that cannot be cut so stays as it was.
bool takeKanaList(const std::string& path, std::map<std::string, CodeInfo>& codes, int& taken, std::string& error)
{
    // Accepts only a JSON object whose "city" member is itself an object; that object is the
    // code→[name, kana] map walked below.
    const std::optional<QJsonDocument> read = readReadingsJson(
        path, "市区町村コードとカナの JSON", [](const QJsonDocument& d) { return d.object().value("city").isObject(); },
        error);
    if (!read)
        return false;
    const QJsonDocument& doc = *read;
    const QJsonObject list = doc.object().value("city").toObject();
    for (auto it = list.begin(); it != list.end(); ++it) {
        const std::string code5 = it.key().toStdString();
        auto known = codes.find(code5);
        const QJsonArray pair = it.value().toArray();
        // Only codes already in the code list are touched, so without a readings file (empty
        // codes) nothing is taken. Entries with fewer than two elements are ignored.
        if (known == codes.end() || pair.size() < 2)
            continue;
        const std::string full = pair[0].toString().toStdString();
        std::string reading = hiraganaOf(pair[1].toString());
        const std::string& name = known->second.name;
        std::string prefix;
        // When the listed full name ends with the code list's name, everything before it is the
        // prefix: 札幌市中央区 with name 中央区 gives 札幌市. Otherwise the prefix runs up to and including
        // the first 郡.
        if (full.size() > name.size() && full.compare(full.size() - name.size(), name.size(), name) == 0)
            prefix = full.substr(0, full.size() - name.size());
        else if (const size_t gun = full.find("郡"); gun != std::string::npos)
            prefix = full.substr(0, gun + std::string("郡").size());
        if (!prefix.empty()) {
            std::string cut;
            // 郡 is three bytes in UTF-8, so this tests whether the prefix ends in a county.
            if (prefix.size() >= 3 && prefix.compare(prefix.size() - 3, 3, "郡") == 0) {
                // The county's own name may hold a ぐん (北群馬郡 きたぐんまぐん): the cut
                // is the ぐん after which as many characters are left as the code list's
                // reading has.
                const QString known16 = QString::fromStdString(known->second.ruby);
                for (size_t g = reading.find("ぐん"); g != std::string::npos; g = reading.find("ぐん", g + 1)) {
                    const size_t end = g + std::string("ぐん").size();
                    // Lengths are compared in UTF-16 units, not bytes. For あしがらしもぐんまなづるまち with the
                    // known reading まなづるまち (6 characters), the first ぐん leaves 6 characters and is
                    // the cut.
                    if (QString::fromStdString(reading.substr(end)).size() == known16.size()) {
                        cut = reading.substr(0, end);
                        break;
                    }
                }
            } else {
                // For a ward, the city is looked up among five-digit codes of the same prefecture
                // (first two digits) with the prefix as its name. The cut is that city's reading,
                // but only if the kana reading starts with it; the last such match wins.
                for (const auto& [code, info] : codes)
                    if (code.size() == 5 && code.compare(0, 2, code5, 0, 2) == 0 && info.name == prefix &&
                        reading.compare(0, info.ruby.size(), info.ruby) == 0)
                        cut = info.ruby;
            }
            // If no cut was found, or it would leave nothing, the kana reading is not taken at all
            // and the code list's reading stays.
            if (cut.empty() || cut.size() >= reading.size())
                continue;
            reading = reading.substr(cut.size());
        }
        // An entry counts as taken only when it changes the stored reading; readings equal to the
        // code list's are not counted.
        if (!reading.empty() && reading != known->second.ruby) {
            known->second.ruby = reading;
            ++taken;
        }
    }
    return true;
}

// Expects code5 to hold at least five ASCII digits; non-digit characters are not checked.
std::string checkDigitCode(const std::string& code5)
{
    // Local government codes end in a check digit over the first five digits.
    int s = 0;
    for (int i = 0; i < 5; ++i)
        s += (code5[i] - '0') * (6 - i);
    // Weights 6..2 over the digits, modulo 11. For 13101: 1·6+3·5+1·4+0·3+1·2 = 27, 27 % 11 = 5,
    // 11−5 = 6, giving 131016.
    const int r = s % 11;
    // A remainder of 0 gives 0, and a remainder of 1 gives 11−1 = 10, which the % 10 folds to 0 so
    // the digit stays a single digit.
    const int cd = r == 0 ? 0 : (11 - r) % 10;
    return code5 + static_cast<char>('0' + cd);
}

std::string fmtPoint(PointI p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Writes one line record as a header "kind,id,count" followed by lines of at most five "x,y"
// points. Long records are split into pieces of at most 1000 points, and each piece's id gets a
// "-n" suffix.
void appendRecord(std::vector<std::string>& lines, char kind, size_t id, const std::vector<PointI>& pts)
{
    size_t start = 0;
    int piece = 0;
    while (true) {
        // For 2500 points the pieces are 0..999 (1000 points), 999..1998 (1000) and 1998..2499
        // (502). An empty point list still writes a header with count 0 and no point lines.
        const size_t end = std::min(pts.size(), start + 1000);
        const size_t n = end - start;
        lines.push_back(std::string(1, kind) + "," + std::to_string(id) + (piece ? "-" + std::to_string(piece) : "") +
                        "," + std::to_string(n));
        for (size_t i = start; i < end; i += 5) {
            std::string line;
            for (size_t k = i; k < std::min(end, i + 5); ++k)
                line += (line.empty() ? "" : ",") + fmtPoint(pts[k]);
            lines.push_back(line);
        }
        if (end == pts.size())
            break;
        // Sharing the end point keeps the pieces joined. Each piece after the first advances by
        // 999 points, so the loop ends as long as there are at least two points.
        start = end - 1; // the next piece starts where this one ends
        ++piece;
    }
}

// A label record: the ○ tag, position, text, size and a trailing 0. Sizes used here are 10 for
// prefecture names and 8 for the others.
std::string labelLine(const std::string& text, PointI p, int size)
{
    return "○," + fmtPoint(p) + "," + text + "," + std::to_string(size) + ",0";
}

} // namespace

// Takes a date from a file name of the form …N03-<digit groups>. Returns an empty string when the
// name has no "N03-" or no group is a valid date.
std::string referenceDateOfName(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    const size_t at = name.find("N03-");
    if (at == std::string::npos)
        return {};
    // Groups of digits joined by '_' after "N03-": "21_210101", "21_14_210101", "20240101_13".
    std::vector<std::string> groups{""};
    // Collection stops at the first character that is neither a digit nor '_', for example at the
    // extension's dot. Groups of other lengths, such as a two-digit prefecture code, are simply
    // never matched below.
    for (size_t i = at + 4; i < name.size(); ++i) {
        const char c = name[i];
        if (c >= '0' && c <= '9')
            groups.back() += c;
        else if (c == '_')
            groups.emplace_back();
        else
            break;
    }
    // Eight-digit groups (yyyymmdd) are tried across all groups before any six-digit group
    // (yymmdd), so a full year wins when both are present.
    for (size_t width : {size_t{8}, size_t{6}})
        for (const std::string& g : groups) {
            if (g.size() != width)
                continue;
            int y = std::stoi(g.substr(0, width - 4));
            const int m = std::stoi(g.substr(width - 4, 2));
            const int d = std::stoi(g.substr(width - 2, 2));
            // A six-digit year of 00..69 is read as 20xx, and 70..99 as 19xx.
            if (width == 6)
                y += y <= 69 ? 2000 : 1900;
            // QDate rejects impossible dates such as month 13 or 30 February, and the search moves
            // on to the next group.
            if (!QDate(y, m, d).isValid())
                continue;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, d);
            return buf;
        }
    return {};
}

// Builds the text of SOURCE.txt: input name, reference date, credit, terms, processing notes, the
// per-table word counts with tolerances, and the files the readings and offices came from.
std::vector<std::string> sourceLines(const BuildOptions& options, const MapModel& model)
{
    std::vector<std::string> lines{"mkmapdata で作成した地図データ",
                                   "入力: " + fs::path(options.input).filename().string()};
    // An explicit date option overrides the date read from the input file name; if both are empty,
    // no date line is written.
    const std::string date = options.date.empty() ? referenceDateOfName(options.input) : options.date;
    if (!date.empty())
        lines.push_back(kSourceDateKey + date);
    // Without an explicit option, credit and terms get defaults only for municipal data; for other
    // models they stay empty and their lines are left out.
    const std::string credit = options.credit.value_or(
        model.municipal ? "「国土数値情報（行政区域データ）」（国土交通省）を加工して作成" : "");
    const std::string terms = options.terms.value_or(
        model.municipal ? "国土数値情報ダウンロードサイトコンテンツ利用規約（CC BY 4.0 互換）" : "");
    if (!credit.empty())
        lines.push_back(kSourceCreditKey + credit);
    if (!terms.empty())
        lines.push_back(kSourceLicenceKey + terms);
    // The wording depends on whether the input datum was WGS-84 or was taken to be the old Tokyo
    // datum already.
    lines.push_back(options.datum == Datum::Wgs84 ? "加工: 経緯度を世界測地系から旧日本測地系の地図単位に変換"
                                                  : "加工: 経緯度を地図単位に変換 (旧日本測地系として)");
    lines.push_back("加工: 隣り合う面の共有境界を弧に組み直し、名称の位置を各面の内側に置いた");
    lines.push_back("加工: 線テーブルに収まるよう弧を簡略化 (許容幅は下表)");
    for (const std::string& note : options.notes)
        lines.push_back("加工: " + note);
    if (!model.preMergerNote.empty())
        lines.push_back("加工: " + model.preMergerNote);
    lines.push_back("全52地域の線データ語数 (簡略化の許容幅、地図単位):");
    for (size_t i = 0; i < model.tables.size(); ++i) {
        const TableUse& t = model.tables[i];
        char tol[32];
        // A table without a matching tolerance entry prints 0; %g prints the tolerance without
        // trailing zeros.
        std::snprintf(tol, sizeof tol, "%g", i < model.tolerances.size() ? model.tolerances[i] : 0.0);
        lines.push_back("  " + t.name + " " + std::to_string(t.words) + " / " + std::to_string(t.capacity) + "  " + tol);
    }
    if (!options.readings.empty())
        lines.push_back("読みがな・団体コード: " + fs::path(options.readings).filename().string());
    if (!options.readingsSource.empty())
        lines.push_back("読みがな・団体コードの出典: " + options.readingsSource);
    if (!options.kana.empty())
        lines.push_back("読みがな (上と違うものはこちらを採用): " + fs::path(options.kana).filename().string());
    if (!options.kanaSource.empty())
        lines.push_back("読みがなの出典: " + options.kanaSource);
    if (!options.offices.empty())
        lines.push_back("市区町村役所のホームページと位置: " + fs::path(options.offices).filename().string() +
                        " (code4fukui localgovjp, CC0)");
    if (!options.prefHomePages.empty())
        lines.push_back("都道府県のホームページ: " + fs::path(options.prefHomePages).filename().string() +
                        " (code4fukui localgovjp, CC0)");
    if (!options.prefOffices.empty())
        lines.push_back("都道府県庁の所在地と電話番号: " + fs::path(options.prefOffices).filename().string() +
                        " (CODH geoshape, CC BY 4.0)");
    return lines;
}

// Builds the whole program folder in a temporary sibling folder, then swaps it in for the old one.
// Returns false with error set on the first failure, after removing the temporary folder, and
// leaves any existing folder in place.
bool writeModel(const BuildOptions& options, const MapModel& model, std::string& error,
                std::vector<std::string>* written)
{
    // Filled from the readings file and then amended by the kana list. That order matters, because
    // takeKanaList only updates codes that are already present.
    std::map<std::string, CodeInfo> codes;
    if (!options.readings.empty() && !readReadings(options.readings, codes, error))
        return false;
    int kanaTaken = 0;
    if (!options.kana.empty() && !takeKanaList(options.kana, codes, kanaTaken, error))
        return false;
    if (kanaTaken > 0)
        std::fprintf(stderr, "mkmapdata: 読みがな %d 件をカナの一覧から採用\n", kanaTaken);
    // A reading is given only when the name under that code matches too. A region whose name
    // differs from the code list's gets an empty reading rather than a wrong one.
    auto readingOf = [&](const std::string& code5, const std::string& name) -> std::string {
        auto it = codes.find(code5);
        return it != codes.end() && it->second.name == name ? it->second.ruby : std::string();
    };

    std::error_code ec;
    const fs::path out(options.outDir);
    fs::create_directories(out, ec);
    if (ec) {
        error = "出力フォルダ " + options.outDir + " を作れません: " + ec.message();
        return false;
    }
    // The temporary name carries the process id, so two runs into the same parent folder do not
    // share a temporary folder.
    const fs::path final = out / options.folder;
    const fs::path tmp = final.parent_path() / (final.filename().string() + ".tmp-" + std::to_string(getpid()));
    // Removes a leftover from an earlier run with the same process id; a failure there is ignored
    // by clearing ec.
    fs::remove_all(tmp, ec);
    ec.clear();
    fs::create_directories(tmp / "OfficeLoc", ec);
    fs::create_directories(tmp / "Office", ec);
    if (ec) {
        error = "一時フォルダ " + tmp.string() + " を作れません: " + ec.message();
        return false;
    }
    std::vector<std::string> report;
    // Checks every line's byte length as sjisLength reports it (98 unless given) before anything
    // is written, so an overlong line aborts without a partial file. Files go into the temporary
    // folder, and each success adds a line to the report.
    auto put = [&](const std::string& rel, const std::vector<std::string>& lines, size_t maxBytes = 98) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (sjisLength(lines[i]) > maxBytes) {
                error = rel + " の " + std::to_string(i + 1) + " 行目が" + std::to_string(maxBytes) +
                        "バイトを超えます: " + lines[i];
                return false;
            }
        int bad = 0;
        const auto st = writeSjisFile((tmp / rel).string(), lines, &bad);
        if (st != TextFileStatus::Ok) {
            error = textFileErrorMessage(st, (tmp / rel).string(), bad);
            return false;
        }
        report.push_back(options.folder + "/" + rel + " (" + std::to_string(lines.size()) + " 行)");
        return true;
    };
    // Every failure after the temporary folder exists goes through here, so no half-built folder
    // is left behind.
    auto fail = [&]() {
        fs::remove_all(tmp, ec);
        return false;
    };

    // Map files: names first, then the arcs of the area, then the end record.
    std::vector<std::vector<std::string>> files(53);
    // The older municipalities' names (X) follow today's, in the same way.
    for (const std::vector<Region>* names : {&model.regions, &model.oldNames}) {
        for (const Region& r : *names)
            if (!r.name.empty())
                files[r.area].push_back(std::string(1, r.tag) + "," + fmtPoint(r.anchor) + "," + r.name);
        // The further parts of the municipalities after all first records: the loader marks
        // them as repeats, so each name is written once.
        for (const Region& r : *names)
            if (!r.name.empty())
                for (const PointI& p : r.pieces)
                    files[r.area].push_back(std::string(1, r.tag) + "," + fmtPoint(p) + "," + r.name);
    }
    // Arcs are written grouped by kind in this order; arcs of any other kind never reach a map
    // file.
    static const char kindOrder[] = "CPWTK";
    for (char kind : std::string(kindOrder))
        for (size_t i = 0; i < model.arcs.size(); ++i) {
            const Arc& a = model.arcs[i];
            if (a.kind != kind)
                continue;
            // An arc goes to the area of its left region and, when it has one (right ≥ 0), of its
            // right region. The set keeps an arc between two regions of one area from being
            // written twice.
            std::set<int> areas{model.regions[a.left].area};
            if (a.right >= 0)
                areas.insert(model.regions[a.right].area);
            for (int area : areas)
                appendRecord(files[area], kind, i + 1, a.points);
        }
    // Pre-merger lines are numbered after the last arc, so their ids never clash with arc ids.
    for (size_t i = 0; i < model.preMerger.size(); ++i)
        for (int area : model.preMerger[i].areas)
            appendRecord(files[area], model.preMerger[i].kind, model.arcs.size() + i + 1, model.preMerger[i].points);
    // Only entries 1..52 are written, as 01.MAP to 52.MAP, each closed by the Z record; entry 0 is
    // never written.
    for (int area = 1; area <= 52; ++area) {
        files[area].push_back("Z");
        char name[16];
        std::snprintf(name, sizeof name, "%02d.MAP", area);
        if (!put(name, files[area]))
            return fail();
    }

    // Designated cities and names that occur more than once in one prefecture.
    std::vector<std::string> citylist, extra;
    for (const DesignatedCity& c : model.cities)
        citylist.push_back(c.name + "," + fmtPoint(c.anchor) + "," + std::to_string(c.area) + ",0");
    for (const DuplicateName& d : model.duplicates)
        extra.push_back(std::to_string(d.area) + "," + d.name + "," + d.ident + "," + fmtPoint(d.anchor));
    if (!put("CITYLIST.TXT", citylist) || !put("EXTRA.TXT", extra))
        return fail();

    // Local government codes of every name record and designated city (six digits with
    // the check digit), so that statistics keyed by code find their municipality:
    // code, kind (M municipality, W ward, D designated city, P a further part of the
    // municipality or ward of the line above), area, the name position, name, prefecture,
    // and the county or designated city. The map files stay as they are.
    std::vector<std::string> codeLines;
    // Uses the six-digit code from the readings file when known, else computes the check digit
    // from the five-digit code.
    auto code6Of = [&](const std::string& code5) {
        auto it = codes.find(code5);
        return it != codes.end() ? it->second.code6 : checkDigitCode(code5);
    };
    // Keyed by prefecture plus city, so each designated city gets its D lines once, right after
    // the lines of its first ward.
    std::set<std::string> citiesCoded;
    for (const Region& r : model.regions) {
        if (r.name.empty() || r.code.size() != 5)
            continue;
        codeLines.push_back(code6Of(r.code) + "," + (r.ward ? "W" : "M") + "," + std::to_string(r.area) + "," +
                            fmtPoint(r.anchor) + "," + r.name + "," + r.pref + "," + r.city);
        for (const PointI& p : r.pieces)
            codeLines.push_back(code6Of(r.code) + ",P," + std::to_string(r.area) + "," + fmtPoint(p) + "," + r.name +
                                "," + r.pref + "," + r.city);
        if (!r.ward || citiesCoded.count(r.pref + r.city))
            continue;
        citiesCoded.insert(r.pref + r.city);
        // The city must match by name and area. Every five-digit code in the same prefecture
        // carrying the city's name gets a D line, and only the first matching city is used.
        for (const DesignatedCity& c : model.cities) {
            if (c.name != r.city || c.area != r.area)
                continue;
            for (const auto& [code, info] : codes)
                if (code.size() == 5 && code.compare(0, 2, r.code, 0, 2) == 0 && info.name == r.city)
                    codeLines.push_back(info.code6 + ",D," + std::to_string(c.area) + "," + fmtPoint(c.anchor) + "," +
                                        c.name + "," + r.pref + ",");
            break;
        }
    }
    if (!put("CODES.TXT", codeLines))
        return fail();

    // Readings of every name record and every designated city.
    std::vector<std::string> yomi;
    for (const Region& r : model.regions)
        if (!r.name.empty())
            yomi.push_back(fmtPoint(r.anchor) + "," + r.name + "," + readingOf(r.code, r.name));
    // Keyed by name alone; emplace keeps the first entry in code order, so a name used in several
    // prefectures takes the reading of the lowest code.
    std::map<std::string, std::string> cityReading;
    for (const auto& [code, info] : codes)
        if (code.size() == 5)
            cityReading.emplace(info.name, info.ruby);
    for (const DesignatedCity& c : model.cities)
        yomi.push_back(fmtPoint(c.anchor) + "," + c.name + "," + (cityReading.count(c.name) ? cityReading[c.name] : ""));
    if (!put("yomi.lst", yomi))
        return fail();

    // Prefecture names: 1..46 by area code, 47 Hokkaido, then the 14 subprefectures.
    // Seats: 1..46 by area code, then the 14 subprefecture seats (札幌 first, the seat
    // of Hokkaido as well).
    std::map<std::string, PointI> anchorOf; // municipality or designated city → anchor
    for (const Region& r : model.regions)
        if (!r.name.empty() && !r.ward && !anchorOf.count(r.pref + r.name))
            anchorOf[r.pref + r.name] = r.anchor;
    for (const DesignatedCity& c : model.cities)
        for (const Region& r : model.regions)
            if (r.ward && r.city == c.name && r.area == c.area) {
                anchorOf[r.pref + c.name] = c.anchor;
                break;
            }
    std::vector<std::string> prefname, prefseat;
    auto prefOfArea = [](int area) { return prefectureOfArea(area); };
    // Areas 1..46 give the prefecture names by area order, and 47 is written as 北海道; prefectures
    // without an anchor get no label.
    for (int k = 1; k <= 47; ++k) {
        const int p = prefOfArea(k);
        if (!model.hasPrefAnchor[p])
            continue;
        prefname.push_back(labelLine(k <= 46 ? areaName(k) : "北海道", model.prefAnchor[p], 10));
    }
    // A default PointI marks a subprefecture without an anchor, and such a name is left out.
    for (const auto& [name, anchor] : model.subprefNames)
        if (!(anchor == PointI{}))
            prefname.push_back(labelLine(name, anchor, 8));
    {
        // Data that is not municipal has no municipality anchors, so the fixed seat positions are
        // converted from WGS-84 instead. Otherwise a seat whose prefecture-plus-city key has no
        // anchor is silently skipped.
        auto seat = [&](const char* pref, const char* city) {
            if (!model.municipal) {
                for (const SeatPosition& s : kSeatPositions)
                    if (std::string(s.name) == city)
                        prefseat.push_back(labelLine(city, wgs84ToTokyoUnits(s.lon, s.lat), 8));
                return;
            }
            auto it = anchorOf.find(std::string(pref) + city);
            if (it != anchorOf.end())
                prefseat.push_back(labelLine(city, it->second, 8));
        };
        // Indexed by prefecture code like kSeats, so the pair for one prefecture forms the same
        // key as anchorOf.
        static const char* const kPrefNamesLocal[48] = {
            "", "北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県", "茨城県", "栃木県",
            "群馬県", "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県", "石川県", "福井県",
            "山梨県", "長野県", "岐阜県", "静岡県", "愛知県", "三重県", "滋賀県", "京都府", "大阪府",
            "兵庫県", "奈良県", "和歌山県", "鳥取県", "島根県", "岡山県", "広島県", "山口県", "徳島県",
            "香川県", "愛媛県", "高知県", "福岡県", "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県",
            "鹿児島県", "沖縄県"};
        for (int k = 1; k <= 46; ++k)
            seat(kPrefNamesLocal[prefOfArea(k)], kSeats[prefOfArea(k)]);
        // The subprefecture seats are looked up under 北海道 and come after the 46 area seats,
        // matching the order of the prefecture name file.
        for (const char* s : kSubprefSeats)
            seat("北海道", s);
    }
    if (!put("prefname.lbl", prefname) || !put("prefseat.lbl", prefseat))
        return fail();

    // Office locations (where the office source gives the office's position, else at the
    // name) and office lists of every area: code, name, reading, postal code, address,
    // telephone, home page, mail address, date of enforcement; a field the sources do not
    // give stays empty.
    OfficeSources officeSources;
    if (!readOfficeSources(options, officeSources, error))
        return fail();
    std::vector<std::vector<std::string>> officeLoc(53), officeCsv(53);
    std::set<std::string> cityDone;
    // Nine fields: code, name, reading, three empty (postal code, address, telephone), the home
    // page when the office source has this code, and two empty (mail, date).
    auto officeLine = [&](const std::string& code5, const std::string& name, const std::string& reading) {
        auto it = codes.find(code5);
        const std::string code6 = it != codes.end() ? it->second.code6 : checkDigitCode(code5);
        auto src = officeSources.municipal.find(code5);
        const std::string homePage = src != officeSources.municipal.end() ? src->second.homePage : "";
        return code6 + "," + name + "," + officeField(reading) + ",,,," + homePage + ",,";
    };
    // Takes the office's own position from the office source when it has one; otherwise it uses
    // the given anchor.
    auto officeAt = [&](const std::string& code5, PointI anchor) {
        auto src = officeSources.municipal.find(code5);
        return src != officeSources.municipal.end() && src->second.hasPosition
                   ? wgs84ToTokyoUnits(src->second.lon, src->second.lat)
                   : anchor;
    };
    for (const Region& r : model.regions) {
        if (r.name.empty())
            continue;
        // The first ward seen of a designated city also emits the city's office label and line
        // once. If the city has no anchor, operator[] inserts and uses a default point.
        if (r.ward && !cityDone.count(r.pref + r.city)) {
            cityDone.insert(r.pref + r.city);
            std::string cityCode;
            for (const auto& [code, info] : codes)
                if (code.size() == 5 && code.compare(0, 2, r.code, 0, 2) == 0 && info.name == r.city)
                    cityCode = code;
            officeLoc[r.area].push_back(labelLine(r.city, officeAt(cityCode, anchorOf[r.pref + r.city]), 8));
            // A city whose code is not found in the code list gets a location label but no office
            // line.
            if (!cityCode.empty())
                officeCsv[r.area].push_back(officeLine(cityCode, r.city, codes[cityCode].ruby));
        }
        // Wards get an office line but no location label of their own; the city's label stands for
        // them.
        if (!r.ward)
            officeLoc[r.area].push_back(labelLine(r.name, officeAt(r.code, r.anchor), 8));
        officeCsv[r.area].push_back(officeLine(r.code, r.name, readingOf(r.code, r.name)));
    }
    for (int area = 1; area <= 52; ++area) {
        char name[64];
        // Area 52 gets an office list but no location file; the location total below is likewise
        // counted over areas 1..51.
        if (area != 52) {
            std::snprintf(name, sizeof name, "OfficeLoc/%02d市町村役場.lbl", area);
            if (!put(name, officeLoc[area]))
                return fail();
        }
        std::snprintf(name, sizeof name, "Office/%02d%s役所.csv", area, areaName(area).c_str());
        if (!put(name, officeCsv[area], kOfficeLineBytes))
            return fail();
    }
    std::vector<std::string> prefOffices;
    for (int p = 1; p <= 47; ++p) {
        // Builds the two-digit prefecture key: p = 1 gives "01", p = 13 gives "13". Prefectures
        // missing from the code list are left out.
        auto it = codes.find(std::string(1, '0' + p / 10) + std::string(1, '0' + p % 10));
        if (it == codes.end())
            continue;
        const PrefOfficeSource& src = officeSources.prefectural[p];
        prefOffices.push_back(it->second.code6 + "," + it->second.name + "," + officeField(it->second.ruby) + ",," +
                              src.address + "," + src.telephone + "," + src.homePage + ",,");
    }
    if (!put("Office/都道府県庁.csv", prefOffices, kOfficeLineBytes))
        return fail();

    // Mountains and islands, when their lists are given.
    {
        std::vector<AreaFile> areaFiles;
        std::vector<std::string> notes;
        // Errors creating these folders are not checked here; a write into them would fail in put
        // instead.
        fs::create_directories(tmp / "Mountain", ec);
        fs::create_directories(tmp / "Islands", ec);
        if (!mountainAndIslandFiles(options, model, areaFiles, notes, error))
            return fail();
        for (const AreaFile& f : areaFiles)
            if (!put(f.rel, f.lines))
                return fail();
        for (const std::string& n : notes)
            std::fprintf(stderr, "mkmapdata: %s\n", n.c_str());
    }

    // Source, date, credit and processing, for the program and whoever reads the folder.
    if (!put("SOURCE.txt", sourceLines(options, model)))
        return fail();

    // The program keeps fixed numbers of these records; say so when the data has more.
    const std::pair<const char*, std::pair<size_t, size_t>> limits[] = {
        {"EXTRA.TXT", {extra.size(), 100}},       {"CITYLIST.TXT", {citylist.size(), 200}},
        {"yomi.lst", {yomi.size(), 4000}},        {"prefname.lbl", {prefname.size(), 70}},
        {"prefseat.lbl", {prefseat.size(), 70}}};
    for (const auto& [file, counts] : limits)
        if (counts.first > counts.second)
            report.push_back("警告: " + std::string(file) + " の " + std::to_string(counts.first) +
                             " 件はプログラムが読む " + std::to_string(counts.second) + " 件を超えます");
    size_t offices = 0, names = 0;
    for (int area = 1; area <= 51; ++area)
        offices += officeLoc[area].size();
    for (const Region& r : model.regions)
        names += !r.name.empty();
    if (offices > static_cast<size_t>(kOfficeLocationCapacity))
        report.push_back("警告: 役場位置 " + std::to_string(offices) + " 件は全地域選択時の上限 " +
                         std::to_string(kOfficeLocationCapacity) + " 件を超えます");
    if (names > 7500)
        report.push_back("警告: 市区町村名 " + std::to_string(names) + " 件は全地域選択時の上限 7500 件を超えます");

    // Put the finished folder in place of the old one, with the edition folders that
    // were inside it ("2000mapdata" …).
    const fs::path old = final.parent_path() / (final.filename().string() + ".old-" + std::to_string(getpid()));
    const bool hadOld = fs::exists(final);
    // Matches directories with an 11-character name whose characters from the fifth on are
    // "mapdata", such as four digits before mapdata.
    auto isEdition = [](const fs::path& p) {
        const std::string name = p.filename().string();
        return name.size() == 11 && name.compare(4, 7, "mapdata") == 0 && fs::is_directory(p);
    };
    // Moves the edition folders from one folder to the other (back on a failure).
    auto moveEditions = [&](const fs::path& from, const fs::path& to) {
        std::error_code e2;
        std::vector<fs::path> found;
        for (const fs::directory_entry& e : fs::directory_iterator(from, e2))
            if (isEdition(e.path()))
                found.push_back(e.path());
        for (const fs::path& p : found) {
            fs::rename(p, to / p.filename(), e2);
            if (e2) {
                error = "年版のフォルダ " + p.string() + " を移せません: " + e2.message();
                return false;
            }
        }
        return true;
    };
    // Editions are carried into the new folder only when the folder is named "mapdata". If moving
    // fails, those already moved are moved back before the temporary folder is removed.
    if (hadOld && options.folder == "mapdata" && !moveEditions(final, tmp)) {
        moveEditions(tmp, final);
        return fail();
    }
    // The old folder is moved aside first and the new one moved in second. A failure in either
    // leaves ec set for the recovery below.
    if (hadOld)
        fs::rename(final, old, ec);
    if (!ec)
        fs::rename(tmp, final, ec);
    if (ec) {
        error = "出力フォルダ " + final.string() + " を置き換えられません: " + ec.message();
        // Puts the old folder back if the new one is not in place, then returns any edition
        // folders still in the temporary folder.
        if (hadOld && !fs::exists(final))
            fs::rename(old, final, ec);
        if (fs::exists(final))
            moveEditions(tmp, final);
        return fail();
    }
    // Only after a successful swap is the old folder deleted and the report handed to the caller.
    fs::remove_all(old, ec);
    if (written)
        *written = report;
    return true;
}

} // namespace oboro::mkmap
