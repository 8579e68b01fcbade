/*
 * Reads the prefecture name and seat label files into tables of records, chooses which records the
 * selected areas draw, and writes them over the map as two layers; it also lets a name be picked
 * by a click, moved by a second click and saved back. The parser keeps one record per line, with
 * an empty record where a line could not be read, so record k always stays at table index k−1,
 * which both layers and save rely on. A move runs Pick, then Place, through click, while the
 * PrefNameMove tool is armed. Taking up any other tool cancels the move.
 */
#include "labels/prefnames.h"

#include "common/paths.h"
#include "common/textfile.h"
#include "labels/labelfile.h"
#include "mapdata/store.h"
#include "view/mapcontext.h"
#include "view/projection.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace oboro {

namespace {

const char* const kNameFile = "\\Mapdata\\prefname.lbl";
const char* const kSeatFile = "\\Mapdata\\prefseat.lbl";

// Records of a Hokkaido part with the subprefecture borders: names and seats.
struct HokkaidoRecords {
    int firstName, lastName, firstSeat, lastSeat;
};
// Maps a Hokkaido part to its 1-based record ranges, e.g. area 47 draws names 48–53 and seats
// 47–52; any area other than 47 and 48 gets the last ranges.
HokkaidoRecords hokkaidoRecords(int area)
{
    switch (area) {
    case 47: return {48, 53, 47, 52};
    case 48: return {54, 56, 53, 55};
    default: return {57, 61, 56, 60};
    }
}

} // namespace

PrefLabelFile parsePrefLabelFile(std::string_view bytes, const std::string& fileName)
{
    PrefLabelFile out;
    out.found = true;
    size_t pos = 0;
    int lineNo = 0;
    // Splits on '\n'. A last line without a newline is still read, while a final newline does not
    // add an empty line.
    while (pos < bytes.size()) {
        const size_t nl = bytes.find('\n', pos);
        std::string_view raw = bytes.substr(pos, (nl == std::string_view::npos ? bytes.size() : nl) - pos);
        pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
        // Drops the CR of CRLF endings before decoding, so that it does not reach the last field.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        ++lineNo;
        // Reading stops at the first line past the capacity, with a single problem naming that
        // line; the lines before it are kept.
        if (lineNo > kPrefLabelCapacity) {
            out.problems.push_back(fileName + " の " + std::to_string(kPrefLabelCapacity + 1) + " 行目からは読みません（" +
                                   std::to_string(kPrefLabelCapacity) + " 行まで）");
            break;
        }
        // Pushes an empty record for the skipped line, so the records after it keep their numbers.
        auto skip = [&](const std::string& why) {
            out.problems.push_back(fileName + " の " + std::to_string(lineNo) + " 行目を読み飛ばしました: " + why);
            out.records.emplace_back();
        };
        const std::optional<std::string> text = sjisToUtf8(raw);
        if (!text) {
            skip("シフトJISではありません");
            continue;
        }
        LabelRow row;
        std::string why;
        if (!parseLabelLine(*text, row, why)) {
            skip(why);
            continue;
        }
        out.records.push_back(PrefLabel{row.mark, row.x, row.y, row.text, row.size, row.color});
    }
    return out;
}

PrefLabelFile readPrefLabelFile(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    // A file that cannot be opened gives a default result with no records, so load leaves that
    // table empty and reports nothing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return parsePrefLabelFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                              QFileInfo(f).fileName().toStdString());
}

// Joins the fields with commas in the order mark, x, y, text, size, colour.
std::string prefLabelLine(const PrefLabel& r)
{
    return r.mark + "," + std::to_string(r.x) + "," + std::to_string(r.y) + "," + r.text + "," +
           std::to_string(r.size) + "," + std::to_string(r.color);
}

std::string withoutLastCharacter(const std::string& text)
{
    size_t end = text.size();
    if (end == 0)
        return text;
    --end;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte of the last character.
    // For "東京都" (9 bytes), end goes 8, 7, 6 and the first 6 bytes, "東京", are returned. An empty
    // text returns unchanged.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string subprefectureStem(const std::string& text)
{
    // 総合振興局 is tried before 振興局 because it ends with it, and would otherwise leave "総合" on the
    // stem. The strict size test leaves a text that is only the kind to the fallback.
    for (const char* kind : {"総合振興局", "振興局", "支庁"}) {
        const std::string k = kind;
        if (text.size() > k.size() && text.compare(text.size() - k.size(), k.size(), k) == 0)
            return text.substr(0, text.size() - k.size());
    }
    // Any other text loses two characters, e.g. "宗谷地方" → "宗谷".
    return withoutLastCharacter(withoutLastCharacter(text));
}

int prefLabelFontSize(int size, bool fixedSize, int imageSide)
{
    // Scales by side ÷ 600 and truncates, e.g. size 10 on a 1200-pixel image gives 20. A fixed
    // size, or an image below 600 pixels, keeps the size.
    if (!fixedSize && imageSide >= 600)
        return static_cast<int>(static_cast<float>(size) * static_cast<float>(imageSide) / 600.0f);
    return size;
}

namespace {

// The records of the areas: a prefecture's own, all Hokkaido's one record without its
// subprefecture borders, else the records of the part's subprefectures from first to last.
std::vector<int> recordsOf(const std::vector<int>& areas, bool hokkaidoBorders, int HokkaidoRecords::*first,
                           int HokkaidoRecords::*last)
{
    std::vector<int> out;
    for (int a : areas) {
        // Areas 1–46 are their own record numbers. Areas that are neither these nor Hokkaido parts
        // add nothing.
        if (a >= 1 && a <= 46) {
            out.push_back(a);
        } else if (isHokkaidoPart(a)) {
            if (!hokkaidoBorders) {
                out.push_back(47);
                continue;
            }
            const HokkaidoRecords r = hokkaidoRecords(a);
            // The member pointers choose the name range or the seat range of the same part.
            for (int k = r.*first; k <= r.*last; ++k)
                out.push_back(k);
        }
    }
    return out;
}

} // namespace

std::vector<int> prefNameRecordsOf(const std::vector<int>& areas, bool hokkaidoBorders)
{
    return recordsOf(areas, hokkaidoBorders, &HokkaidoRecords::firstName, &HokkaidoRecords::lastName);
}

std::vector<int> prefSeatRecordsOf(const std::vector<int>& areas, bool hokkaidoBorders)
{
    return recordsOf(areas, hokkaidoBorders, &HokkaidoRecords::firstSeat, &HokkaidoRecords::lastSeat);
}

PrefNameController::PrefNameController(MapContext& map, QObject* parent) : QObject(parent), map_(map)
{
    // Another tool taken up ends a move half done.
    connect(&map_, &MapContext::toolsChanged, this, [this] {
        // Acts only while a move is underway and the move tool is no longer armed.
        if (mode_ != Mode::None && !map_.toolArmed(MouseToolId::PrefNameMove)) {
            mode_ = Mode::None;
            picked_ = -1;
            emit changed();
        }
    });
}

void PrefNameController::setLook(const PrefLabelLook& look)
{
    // An unchanged look returns early, so no signal or redraw happens.
    if (look == look_)
        return;
    look_ = look;
    emit changed();
    map_.redraw();
}

void PrefNameController::apply(const PrefLabelLook& look)
{
    // Unlike setLook, this also overwrites the colour and size of every read record in both
    // tables.
    look_ = look;
    for (auto& r : names_)
        if (r) {
            r->color = look_.nameColor;
            r->size = look_.nameSize;
        }
    for (auto& r : seats_)
        if (r) {
            r->color = look_.seatColor;
            r->size = look_.seatSize;
        }
    emit changed();
    map_.redraw();
}

void PrefNameController::load()
{
    std::vector<std::string> problems;
    // Both files are read the same way, and their problems are joined into one message.
    for (auto [file, table] : {std::pair{kNameFile, &names_}, std::pair{kSeatFile, &seats_}}) {
        PrefLabelFile read = readPrefLabelFile(programPath(file));
        *table = std::move(read.records);
        problems.insert(problems.end(), read.problems.begin(), read.problems.end());
    }
    if (!problems.empty()) {
        std::string text;
        for (const std::string& p : problems)
            text += (text.empty() ? "" : "\n") + p;
        map_.messages().show(text, "都道府県名データエラー", MessageIcon::Exclamation);
    }
}

void PrefNameController::newSelection()
{
    map_.disarmTool(MouseToolId::PrefNameMove);
    mode_ = Mode::None;
    picked_ = -1;
    status_.clear();
    movedUnsaved_ = false;
    // Reloading the files drops any moved position that was not saved.
    load();
    emit changed();
}

void PrefNameController::startMove()
{
    status_ = "移動する県名をクリックしてください";
    mode_ = Mode::Pick;
    map_.armTool(MouseToolId::PrefNameMove);
    emit changed();
}

void PrefNameController::click(QPoint pixel)
{
    const ViewState& v = map_.view();
    const QPoint m = PixelToMap(v, pixel.x(), pixel.y());
    if (mode_ == Mode::Pick) {
        // The pick tolerance is 20 pixels in map units, e.g. 40 when scaleX is 0.5. The first
        // record in table order inside that square (not circle) is taken.
        const int t = v.scaleX > 0 ? static_cast<int>(20.0f / v.scaleX) : 0;
        for (size_t k = 0; k < names_.size(); ++k) {
            const auto& r = names_[k];
            if (r && std::abs(r->x - m.x()) < t && std::abs(r->y - m.y()) < t) {
                picked_ = static_cast<int>(k);
                status_ = r->text + " の移動する位置をクリックしてください";
                mode_ = Mode::Place;
                emit changed();
                return;
            }
        }
        status_ = "県名はありません";
        emit changed();
    } else if (mode_ == Mode::Place && picked_ >= 0 && picked_ < static_cast<int>(names_.size()) && names_[picked_]) {
        names_[picked_]->x = m.x();
        names_[picked_]->y = m.y();
        status_ = "移動しました";
        mode_ = Mode::None;
        map_.disarmTool(MouseToolId::PrefNameMove);
        movedUnsaved_ = true;
        emit changed();
        map_.redraw();
    }
}

void PrefNameController::cancelMove()
{
    status_ = "移動をキャンセルしました";
    mode_ = Mode::None;
    map_.disarmTool(MouseToolId::PrefNameMove);
    picked_ = -1;
    emit changed();
}

bool PrefNameController::save()
{
    // Every line is written back: a record that could not be read keeps its line empty,
    // so that the others keep their numbers.
    std::vector<std::string> lines;
    // Only the names are written, since only names can be moved.
    for (const auto& r : names_)
        lines.push_back(r ? prefLabelLine(*r) : std::string());
    const std::string path = programPath("\\Mapdata\\Prefname.lbl");
    int bad = 0;
    const TextFileStatus st = writeSjisFile(path, lines, &bad);
    if (st != TextFileStatus::Ok) {
        map_.messages().show(textFileErrorMessage(st, path, bad) + "\n移動した位置は保存されていません（地図には残ります）",
                             "県名位置保存エラー", MessageIcon::Exclamation);
        return false;
    }
    status_ = "保存しました";
    movedUnsaved_ = false;
    emit changed();
    return true;
}

namespace {

// Writes one text with its top-left corner at the pixel of (x, y), on a box of the colour
// behind it.
void writeAt(const RenderContext& ctx, int x, int y, int dx, const std::string& text, int size, Color colour)
{
    const QPoint p = MapToPixel(ctx.view, x, y);
    ctx.canvas.setBrush(FillTarget(ctx.canvas, ctx.display, p.x(), p.y()));
    ctx.canvas.setFont(size, colour);
    ctx.canvas.textOut(p.x() + dx, p.y(), text);
}

} // namespace

Layer PrefNameController::namesLayer() const
{
    return [this](const RenderContext& ctx) {
        const auto records = prefNameRecordsOf(ctx.store.selectedAreas, ctx.switches.hokkaidoBorders);
        for (int k : records) {
            // Records outside the table, and lines that could not be read, are skipped.
            if (k < 1 || k > static_cast<int>(names_.size()) || !names_[static_cast<size_t>(k - 1)])
                continue;
            const PrefLabel& r = *names_[static_cast<size_t>(k - 1)];
            // Without the suffix, records 48 and above (Hokkaido subprefectures) use the stem, and
            // the others drop their last character, e.g. "東京都" → "東京".
            const std::string text = look_.prefSuffix ? r.text : k >= 48 ? subprefectureStem(r.text) : withoutLastCharacter(r.text);
            writeAt(ctx, r.x, r.y, 0, text, prefLabelFontSize(r.size, ctx.display.fixedNameSize, ctx.view.imageSide),
                    look_.nameColor);
        }
    };
}

Layer PrefNameController::seatsLayer() const
{
    return [this](const RenderContext& ctx) {
        for (int k : prefSeatRecordsOf(ctx.store.selectedAreas, ctx.switches.hokkaidoBorders)) {
            if (k < 1 || k > static_cast<int>(seats_.size()) || !seats_[static_cast<size_t>(k - 1)])
                continue;
            const PrefLabel& r = *seats_[static_cast<size_t>(k - 1)];
            const int size = prefLabelFontSize(r.size, ctx.display.fixedNameSize, ctx.view.imageSide);
            writeAt(ctx, r.x, r.y, 0, r.mark, size, look_.seatColor);
            // The seat text starts 1.4 × size pixels right of the mark, e.g. 14 pixels at size 10.
            writeAt(ctx, r.x, r.y, static_cast<int>(1.4f * static_cast<float>(size)),
                    look_.seatSuffix ? r.text : withoutLastCharacter(r.text), size, look_.seatColor);
        }
    };
}

} // namespace oboro
