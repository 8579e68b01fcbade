/*
 * Reads and writes label files. parseLabelFile decodes the bytes from Shift-JIS and hands each
 * non-blank line to parseLabelLine. It stamps every row with the JR, 主要 and 鉄道路線 flags taken from
 * the path and with the caller's file number. The whole file is refused at the first bad line or
 * when it holds too many rows, and readLabelFile only puts the file read in front of this. Writing
 * runs the other way: rows or generated name lines become comma lines, and writeLines hands them
 * to writeSjisFile and reports any failure to the sink.
 */
#include "labels/labelfile.h"

#include "common/fields.h"
#include "common/numbers.h"
#include "common/textfile.h"

#include <QFile>

namespace oboro {

namespace {
// "0x…": a colour written in hexadecimal.
bool hexColorText(const std::string& text)
{
    // Leading blanks and tabs are skipped, so " 0xFF" counts as hexadecimal; text that is all
    // blank finds npos and is not hexadecimal.
    const size_t i = text.find_first_not_of(" \t");
    return i != std::string::npos && (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0);
}
} // namespace

namespace {

Message openError(const std::string& path, const std::string& why)
{
    // why is empty when readLabelFile cannot open or read the file, and the message is then this
    // one line.
    std::string text = "ラベルデータファイル " + path + " を読み込むことができません";
    if (!why.empty())
        text += "\n" + why;
    return Message{text, kLabelOpenErrorTitle, MessageIcon::Exclamation};
}

Message lineError(const std::string& path, int line, const std::string& why)
{
    return Message{"ラベルデータファイル " + path + " の " + std::to_string(line) + " 行目が正しくありません\n" + why,
                   kLabelDataErrorTitle, MessageIcon::Exclamation};
}

bool blank(std::string_view s)
{
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

// On failure r is left as it was and only why is set; on success r is reset first, so nothing of
// an earlier row survives, and fields after the sixth are ignored.
bool parseLabelLine(std::string_view line, LabelRow& r, std::string& why)
{
    const std::vector<std::string> f = splitFields(line, SplitMode::Text);
    if (f.size() < 5) {
        why = "マーク,経度座標,緯度座標,ラベル,サイズ[,色] の形ではありません";
        return false;
    }
    const std::optional<int> x = strictInt(f[1]);
    const std::optional<int> y = strictInt(f[2]);
    if (!x || !y) {
        why = "座標が整数ではありません";
        return false;
    }
    const std::optional<int> size = strictInt(f[4]);
    if (!size || *size < kLabelMinSize || *size > kLabelMaxSize) {
        why = "サイズは " + std::to_string(kLabelMinSize) + " から " + std::to_string(kLabelMaxSize) + " までの整数です";
        return false;
    }
    Color color = 0;
    // A sixth field that is present but blank reads as colour 0, the same as an absent one.
    if (f.size() > 5 && !blank(f[5])) {
        const std::optional<uint32_t> c = strictColor(f[5]);
        if (!c) {
            why = "色が数値ではありません";
            return false;
        }
        // A colour is 0 to 0xFFFFFF (decimal or hexadecimal): a negative number or one
        // beyond would wrap to some other colour without a word.
        const bool decimalOutOfInt = !hexColorText(f[5]) && !strictInt(f[5]);
        // Decimal text must also read as an int, while hexadecimal text is held only to the
        // 0xFFFFFF bound and the minus-sign test.
        if (*c > 0xFFFFFFu || decimalOutOfInt || f[5].find('-') != std::string::npos) {
            why = "色は 0 から 16777215 (0xFFFFFF) までの数です";
            return false;
        }
        color = *c;
    }
    r = LabelRow{};
    r.mark = f[0];
    r.x = *x;
    r.y = *y;
    r.text = f[3];
    r.size = *size;
    r.shown = true;
    r.color = color;
    return true;
}

LabelFileRead parseLabelFile(std::string_view bytes, const std::string& path, const LabelReadOptions& opt)
{
    LabelFileRead out;
    const TextFile text = decodeSjisText(bytes);
    if (!text.ok()) {
        // A decoding failure is reported as an open error, with the text module's reason appended.
        out.message = openError(path, textFileErrorMessage(text.status, path, text.badLine));
        return out;
    }
    // Nothing of a refused file is kept.
    const auto refuse = [&out](Message m) {
        // Rows parsed before the bad line are dropped, so the refused result never carries a
        // partial table.
        out.rows.clear();
        out.message = std::move(m);
        return out;
    };
    // The flags come from substrings anywhere in the path, folder names included; for example, any
    // file under a folder whose name contains 鉄道路線 is a railway file.
    const bool jr = path.find("JR") != std::string::npos;
    const bool mainStations = path.find("主要") != std::string::npos;
    const bool rail = path.find("鉄道路線") != std::string::npos;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const std::string& line = text.lines[i];
        const int lineNo = static_cast<int>(i) + 1;
        if (blank(line))
            continue;
        // Without stationNames a railway file's lines are skipped unparsed, so even malformed
        // lines there do not refuse it, and the result is ok with no rows.
        if (rail && !opt.stationNames)
            continue;
        LabelRow r;
        std::string why;
        if (!parseLabelLine(line, r, why))
            return refuse(lineError(path, lineNo, why));
        r.jr = jr;
        r.mainStations = mainStations;
        r.rail = rail;
        r.fileNumber = opt.fileNumber;
        out.rows.push_back(std::move(r));
        // The test comes after the push, so a file of exactly kLabelCapacity rows is accepted and
        // one more row refuses the whole file.
        if (out.rows.size() > static_cast<size_t>(kLabelCapacity)) {
            out.rows.clear();
            out.message = Message{"ラベルデータファイル " + path + " のラベルが多すぎます\nラベルは " +
                                      std::to_string(kLabelCapacity) + " 行までです",
                                  kLabelDataErrorTitle, MessageIcon::Exclamation};
            return out;
        }
    }
    out.ok = true;
    return out;
}

LabelFileRead readLabelFile(const std::string& path, const LabelReadOptions& opt)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        LabelFileRead out;
        out.message = openError(path, std::string());
        return out;
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open gets the same reasonless open message.
    if (file.error() != QFileDevice::NoError) {
        LabelFileRead out;
        out.message = openError(path, std::string());
        return out;
    }
    return parseLabelFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), path, opt);
}

std::string labelFileLine(const LabelRow& row)
{
    // The colour is written as a signed 32-bit number, which for the 0..0xFFFFFF colours the
    // parser accepts prints the same as the unsigned value.
    return row.mark + "," + std::to_string(row.x) + "," + std::to_string(row.y) + "," + row.text + "," +
           std::to_string(row.size) + "," + std::to_string(static_cast<int32_t>(row.color));
}

namespace {
bool writeLines(const std::string& path, const std::vector<std::string>& lines, MessageSink& sink)
{
    int badLine = 0;
    const TextFileStatus st = writeSjisFile(path, lines, &badLine);
    if (st == TextFileStatus::Ok)
        return true;
    sink.show(textFileErrorMessage(st, path, badLine), kLabelWriteErrorTitle, MessageIcon::Exclamation);
    return false;
}
} // namespace

bool writeLabelFile(const std::string& path, const LabelTable& table, MessageSink& sink)
{
    std::vector<std::string> lines;
    lines.reserve(table.rows().size());
    // Hidden rows are left out, so saving and reading back loses them, since every parsed row
    // comes back shown.
    for (const LabelRow& r : table.rows())
        if (r.shown)
            lines.push_back(labelFileLine(r));
    return writeLines(path, lines, sink);
}

namespace {
void addInside(std::vector<std::string>& out, const Projector& proj, int side, int32_t x, int32_t y,
               const std::string& name)
{
    int px = 0, py = 0;
    proj(x, y, px, py);
    // The bounds are inclusive: with side 800, a point projected to px 800 is kept, and px 801 or
    // −1 is dropped.
    if (px < 0 || py < 0 || px > side || py > side)
        return;
    out.push_back(std::string(kDefaultLabelMark) + "," + std::to_string(x) + "," + std::to_string(y) + "," + name +
                  ",8");
}
} // namespace

std::vector<std::string> namesInViewLines(const MapStore& store, const ViewState& view)
{
    std::vector<std::string> out;
    const Projector proj(view);
    for (const NameTable* t : {&store.commonNames, &store.newNames})
        for (const NameEntry& e : t->entries)
            if (e.mark == 's')
                addInside(out, proj, view.imageSide, e.x, e.y, e.name);
    for (const DuplicateNameEntry& e : store.duplicateNames)
        addInside(out, proj, view.imageSide, e.x, e.y, e.name);
    return out;
}

std::vector<std::string> preMergerNamesInViewLines(const MapStore& store, const ViewState& view)
{
    std::vector<std::string> out;
    const Projector proj(view);
    for (const NameEntry& e : store.oldNames.entries)
        if (e.mark == 's')
            addInside(out, proj, view.imageSide, e.x, e.y, e.name);
    return out;
}

bool writeGeneratedLabelFile(const std::string& path, const std::vector<std::string>& lines, MessageSink& sink)
{
    // The lines are written as given; an empty list still goes to writeSjisFile.
    return writeLines(path, lines, sink);
}

} // namespace oboro
