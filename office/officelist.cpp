/*
 * Reads and rewrites the office list files, which hold Shift-JIS lines of nine comma-separated
 * fields. Parsing is lenient: every bad line is skipped and reported with its line number, and the
 * rest are kept. Rewriting splits lines strictly and copies every untouched line back byte for
 * byte, with its own line end. Each new or changed line is checked first by officeRecordProblem,
 * and the result is written atomically.
 */
#include "office/officelist.h"

#include "common/fields.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/store.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace oboro {

std::string officeListPath(int area)
{
    char rel[96];
    // The area number is padded to two digits before the area's name, so area 3 gives a file name
    // starting "03".
    std::snprintf(rel, sizeof rel, "\\Mapdata\\Office\\%02d%s役所.csv", area, areaInfo(area).name);
    return programPath(rel);
}

std::string prefecturalOfficeListPath()
{
    return programPath("\\Mapdata\\Office\\都道府県庁.csv");
}

namespace {

// The lines of the bytes with their line ends ("\n", "\r\n" or none at the end).
struct RawLine {
    std::string_view text; // without the line end
    std::string_view end;
};

// Line ends are kept so that untouched lines can be written back unchanged. Both "\r\n" and "\n"
// end a line, and a final newline adds no empty line: "a\r\nb" gives ("a", "\r\n") and ("b", "").
std::vector<RawLine> rawLines(std::string_view bytes)
{
    std::vector<RawLine> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        const size_t stop = nl == std::string_view::npos ? bytes.size() : nl;
        size_t textEnd = stop;
        if (textEnd > pos && bytes[textEnd - 1] == '\r')
            --textEnd;
        const size_t next = nl == std::string_view::npos ? bytes.size() : nl + 1;
        lines.push_back({bytes.substr(pos, textEnd - pos), bytes.substr(textEnd, next - textEnd)});
        pos = next;
    }
    return lines;
}

// Fields beyond the record's count are dropped, and fields the line lacks stay empty.
OfficeRecord recordOf(const std::vector<std::string>& f)
{
    OfficeRecord r;
    for (size_t i = 0; i < r.fields.size() && i < f.size(); ++i)
        r.fields[i] = f[i];
    return r;
}

// The fields of a line as the rewrites see it (strict split: blanks also end fields), or
// nothing when the line is not Shift-JIS.
std::optional<std::vector<std::string>> strictFields(std::string_view raw)
{
    const std::optional<std::string> text = sjisToUtf8(raw);
    if (!text)
        return std::nullopt;
    return splitFields(*text, SplitMode::Strict);
}

} // namespace

OfficeList parseOfficeList(std::string_view bytes, const std::string& fileName)
{
    OfficeList list;
    list.found = true;
    int lineNo = 0;
    // lineNo also counts empty lines, so the numbers in the messages match the file's lines.
    for (const RawLine& raw : rawLines(bytes)) {
        ++lineNo;
        auto problem = [&](const char* why) {
            list.problems.push_back("市町村情報ファイル " + fileName + " の " + std::to_string(lineNo) + " 行目" + why +
                                    "ので読み飛ばしました");
        };
        if (raw.text.empty())
            continue;
        // The length limit counts the raw Shift-JIS bytes, before conversion.
        if (raw.text.size() > kOfficeLineBytes) {
            problem("が長すぎる");
            continue;
        }
        const std::optional<std::string> text = sjisToUtf8(raw.text);
        if (!text) {
            problem("はシフトJISではない");
            continue;
        }
        const std::vector<std::string> f = splitFields(*text, SplitMode::Text);
        if (f.size() < 2 || f[1].empty()) {
            problem("に団体名がない");
            continue;
        }
        list.records.push_back({lineNo, recordOf(f)});
    }
    return list;
}

// A file that cannot be opened gives a default list with found false and no problems.
OfficeList readOfficeList(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return parseOfficeList(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                           QFileInfo(f).fileName().toStdString());
}

std::string officeCodeText(const std::string& code)
{
    // Only digit strings of up to nine characters are padded, which keeps stoi within int. Others
    // come back unchanged: "1234" gives "001234", and "12a" gives "12a".
    if (code.empty() || code.size() > 9 || code.find_first_not_of("0123456789") != std::string::npos)
        return code;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", std::stoi(code));
    return buf;
}

// The fields are joined without quoting, which is why officeRecordProblem refuses commas.
std::string officeRecordLine(const OfficeRecord& r)
{
    std::string line;
    for (size_t i = 0; i < r.fields.size(); ++i)
        line += (i ? "," : "") + r.fields[i];
    return line;
}

std::string officeRecordProblem(const OfficeRecord& r)
{
    static const char* const kNames[kOfficeFieldCount] = {"団体コード", "団体名", "ふりがな", "郵便番号", "所在地",
                                                        "電話番号", "ホームページURL", "メールアドレス", "施行日"};
    for (size_t i = 0; i < r.fields.size(); ++i) {
        for (unsigned char c : r.fields[i])
            if (c == ',' || c <= ' ' || c == 0x7F)
                return std::string(kNames[i]) + " にコンマ・スペースなどの使えない文字があります";
        if (!utf8ToSjis(r.fields[i]))
            return std::string(kNames[i]) + " にシフトJISで書けない文字があります";
    }
    // The limit applies to the whole joined line as it will be stored in Shift-JIS.
    if (sjisLength(officeRecordLine(r)) > 199)
        return "データが長すぎます（199バイトまで）";
    return {};
}

std::string applyOfficeEdit(std::string_view bytes, const OfficeEdit& edit, int* linesTouched)
{
    std::string out;
    int touched = 0;
    for (const RawLine& raw : rawLines(bytes)) {
        // A line that is not Shift-JIS never matches and is copied unchanged.
        const std::optional<std::vector<std::string>> f = strictFields(raw.text);
        if (f && edit.kind == OfficeEdit::Kind::Change && fieldOr(*f, 1) == edit.name) {
            OfficeRecord r = edit.record;
            r[OfficeField::Name] = fieldOr(*f, 1);
            // The record must already pass officeRecordProblem, because the conversion result is
            // used without a check; a last line with no line end gets "\n".
            out += *utf8ToSjis(officeRecordLine(r));
            out += raw.end.empty() ? std::string_view("\n") : raw.end;
            ++touched;
            continue;
        }
        if (f && edit.kind == OfficeEdit::Kind::Delete && fieldOr(*f, 0) == edit.code &&
            fieldOr(*f, 5) == edit.telephone) {
            ++touched;
            continue;
        }
        out += raw.text;
        out += raw.end;
    }
    // A new record always goes at the end, after a newline is added if the file did not end with
    // one.
    if (edit.kind == OfficeEdit::Kind::Add) {
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        out += *utf8ToSjis(officeRecordLine(edit.record));
        out += '\n';
        ++touched;
    }
    if (linesTouched)
        *linesTouched = touched;
    return out;
}

bool rewriteOfficeList(const std::string& path, const OfficeEdit& edit, std::string& error)
{
    const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    // Deletions skip the record check because they write no new line.
    if (edit.kind != OfficeEdit::Kind::Delete) {
        const std::string why = officeRecordProblem(edit.record);
        if (!why.empty()) {
            error = why + "。\n市町村情報ファイル " + name + " は書き換えていません";
            return false;
        }
    }
    QFile f(QString::fromStdString(path));
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) {
        bytes = f.readAll();
        f.close();
    } else if (edit.kind != OfficeEdit::Kind::Add) {
        error = "市町村情報ファイル " + name + " を読み込めません";
        return false;
    }
    const std::string out =
        applyOfficeEdit(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), edit);
    if (!writeFileAtomically(path, out)) {
        error = "市町村情報ファイル " + name + " を書き込めません。ファイルは元のままです";
        return false;
    }
    return true;
}

} // namespace oboro
