/*
 * Reads and writes the work file: Shift-JIS text whose lines mostly take the form "values,key", in
 * one fixed order. workFileLines builds the lines from a WorkFile. encodeWorkFile checks the free
 * texts, then converts each line and ends it with CRLF. parseWorkFile decodes the text and walks
 * the lines with a Reader, calling readView, the switch lines, readPaint, readLabels, readLegend
 * and readRest. That call order must match the writer's line order. Reader keeps only the first
 * failure, and every later read then returns a default. The readers therefore carry on without
 * checking each step, and a single message is reported at the end.
 */
#include "workfile/workfile.h"

#include "common/fields.h"
#include "common/numbers.h"
#include "common/textfile.h"
#include "labels/labelfile.h"
#include "lines/lineeditor.h"

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace oboro {

namespace {

// The word after the value(s) of each switch line, in file order.
constexpr std::array<const char*, kWorkSwitchCount> kSwitchKeys = {
    "CBPrefBorder", "CBTownBorder", "CBNTownBorder", "CBTownName", "CBOldTown", "CBLabel",
    "CBMainDoubleName", "CBScale", "CBLake", "CBLonLat", "CBDo", "CB1do", "CBExp",
    "CBKu", "CBKuDot", "CBCityName", "CBKuName"};
// Index i here matches slot i of colorSlots. Reading and writing both walk the two arrays
// together.
constexpr std::array<const char*, 8> kColorKeys = {"CoastColor", "PrefColor", "TownColor", "BackColor",
                                                   "WakuColor", "KuColor",   "DoColor",   "FunColor"};
constexpr std::array<const char*, 3> kRailKeys = {"CBRailLine", "CBEki", "CBMain"};
// The only MAGUNIT values that are accepted.
constexpr std::array<float, 4> kMagSteps = {1.0f, 0.5f, 0.2f, 0.1f};
// Map units far beyond any map: positions outside this are damage, not data.
constexpr int kCoordinateLimit = 10'000'000;

// snprintf truncates to the 63 characters that fit. For example, "%5.4f" of 0.5 gives "0.5000".
std::string printf1(const char* fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The reader treats any non-zero value as on, so "-1" reads back as on.
std::string sw(bool on) { return on ? "-1" : "0"; }

// The pointers point into c, so c must outlive the array. The function takes a non-const
// reference, which is why the writer works on a copy.
std::array<Color*, 8> colorSlots(WorkColors& c)
{
    return {&c.coast, &c.pref, &c.town, &c.back, &c.frame, &c.ward, &c.degree, &c.minute};
}

// ---------------------------------------------------------------- reading

class Reader {
public:
    // Trimming the trailing blank lines keeps them from counting as extra lines in the final check
    // in readRest.
    Reader(std::vector<std::string> lines, std::string fileName) : lines_(std::move(lines)), file_(std::move(fileName))
    {
        // Blank lines at the end of the file are not part of it.
        while (!lines_.empty() && lines_.back().find_first_not_of(" \t") == std::string::npos)
            lines_.pop_back();
    }

    bool failed() const { return !why_.empty(); }
    size_t remaining() const { return next_ < lines_.size() ? lines_.size() - next_ : 0; }
    // After a take, next_ equals the 1-based number of the line just taken. For example, after the
    // first take it is 1.
    int lineNo() const { return static_cast<int>(next_); } // the line last taken, 1-based
    size_t index() const { return next_; }
    const std::vector<std::string>& lines() const { return lines_; }
    void skip(size_t n) { next_ += n; }

    // The next line, or nothing (and the failure) when the file ends before it.
    const std::string* take(const std::string& expected)
    {
        if (failed())
            return nullptr;
        if (next_ >= lines_.size()) {
            failAt(static_cast<int>(lines_.size()) + 1,
                   "行がありません（ファイルが途中で終わっています）: " + expected + " の行が必要です");
            return nullptr;
        }
        return &lines_[next_++];
    }

    void fail(const std::string& why) { failAt(lineNo(), why); }
    // Only the first failure is kept. Later calls cannot overwrite its line or reason.
    void failAt(int line, const std::string& why)
    {
        if (failed())
            return;
        line_ = line;
        why_ = why;
    }

    Message message() const
    {
        return Message{std::string(kWorkFileReadErrorText) + "\n" + file_ + " の " + std::to_string(line_) +
                           " 行目: " + why_,
                       kWorkFileReadErrorTitle, MessageIcon::Exclamation};
    }

    // A line of integers followed by a word: "v1,...,vn,key". Each value in its range.
    struct Range {
        long long min, max;
        const char* what;
    };
    // The key must be at field n, and fields after it are ignored. On failure the result still
    // holds n zeros, so callers can index it without checking. The bounds are long long so that
    // INT32_MIN and INT32_MAX fit.
    std::vector<int> keyed(const char* key, std::initializer_list<Range> ranges)
    {
        const std::string expected = std::string("\"") + key + "\" の行";
        std::vector<int> out(ranges.size(), 0);
        const std::string* l = take(expected);
        if (!l)
            return out;
        const std::vector<std::string> f = splitFields(*l, SplitMode::Strict);
        const size_t n = ranges.size();
        if (f.size() < n + 1 || f[n] != key) {
            fail(std::string("\"") + key + "\" の行が必要です");
            return out;
        }
        size_t i = 0;
        for (const Range& r : ranges) {
            const std::optional<int> v = strictInt(f[i]);
            if (!v || *v < r.min || *v > r.max) {
                fail(std::string(r.what) + "は " + std::to_string(r.min) + " から " + std::to_string(r.max) +
                     " までの整数で書いてください (\"" + key + "\" の行)");
                return out;
            }
            out[i++] = *v;
        }
        return out;
    }

    // A switch line "%d,key": any integer, non-zero is on.
    bool switchLine(const char* key)
    {
        return keyed(key, {{INT32_MIN, INT32_MAX, "スイッチの値"}})[0] != 0;
    }

    // A real followed by a word.
    double real(const char* key, double min, double max, const char* what)
    {
        const std::string* l = take(std::string("\"") + key + "\" の行");
        if (!l)
            return min;
        const std::vector<std::string> f = splitFields(*l, SplitMode::Strict);
        const std::optional<double> v = f.size() >= 2 && f[1] == key ? strictReal(f[0]) : std::nullopt;
        if (!v || !std::isfinite(*v) || *v < min || *v > max) {
            fail(std::string(what) + "を \"数値," + key + "\" の形で書いてください");
            return min;
        }
        return *v;
    }

    // A "0x%08x" line: a colour of 24 bits.
    Color colorLine(const char* what)
    {
        const std::string* l = take(what);
        if (!l)
            return 0;
        const std::optional<uint32_t> v = strictColor(fieldOr(splitFields(*l, SplitMode::Strict), 0));
        if (!v || *v > 0xFFFFFFu) {
            fail(std::string(what) + "は 0 から 0x00ffffff までの色の値で書いてください");
            return 0;
        }
        return *v;
    }

    // A count line whose records follow: at most max, and no more than the lines left.
    int count(const char* key, int max, const char* what)
    {
        const int n = keyed(key, {{0, max, what}})[0];
        if (!failed() && static_cast<size_t>(n) > remaining())
            fail(std::string(what) + " " + std::to_string(n) + " に対して続く行が " + std::to_string(remaining()) +
                 " 行しかありません");
        return n;
    }

private:
    std::vector<std::string> lines_;
    std::string file_;
    // The index of the next line to take. It is 0-based and equals the count of lines already
    // taken.
    size_t next_ = 0;
    int line_ = 0;
    std::string why_;
};

void readView(Reader& in, WorkFile& f)
{
    // The next line must hold exactly n codes, all distinct and each from 1 to 52. The first bad
    // code stops the scan.
    const int n = in.keyed("SELECT", {{1, 52, "地域の数"}})[0];
    if (const std::string* l = in.take("地域番号")) {
        const std::vector<std::string> codes = splitFields(*l, SplitMode::Strict);
        if (static_cast<int>(codes.size()) != n)
            in.fail("地域番号が " + std::to_string(n) + " 個必要です");
        for (const std::string& c : codes) {
            const std::optional<int> code = strictInt(c);
            if (!code || *code < 1 || *code > 52) {
                in.fail("地域番号は 1 から 52 までの整数です: " + c);
                break;
            }
            if (std::find(f.areas.begin(), f.areas.end(), *code) != f.areas.end()) {
                in.fail("地域番号 " + c + " が重なっています");
                break;
            }
            f.areas.push_back(*code);
        }
    }
    const std::vector<int> c = in.keyed("CX", {{-kCoordinateLimit, kCoordinateLimit, "中心 x"},
                                               {-kCoordinateLimit, kCoordinateLimit, "中心 y"}});
    f.centerX = c[0];
    f.centerY = c[1];
    // Only 600 is accepted.
    f.baseImageSide = in.keyed("SIZEX", {{600, 600, "基本の画像サイズ"}})[0];
    f.reductionDivisor = in.keyed("SSIZE", {{1, 5, "縮小率"}})[0];
    const std::vector<int> s = in.keyed("COPYSCALE", {{1, 3, "画像サイズの倍率"}, {0, 2, "画像サイズの番号"}});
    f.sizeFactor = s[0];
    f.sizeIndex = s[1];
    f.magCount = in.keyed("MAGSTEP", {{1, 10000, "拡大位置"}})[0];
    // Each accepted value is matched within 1e-4. For example, "0.1000" as written by the writer
    // reads back as 0.1f, while 0.3 matches nothing and fails.
    const double step = in.real("MAGUNIT", 0.0, 2.0, "拡大係数 (1.0, 0.5, 0.2, 0.1)");
    f.magStep = 1.0f;
    bool known = false;
    for (float k : kMagSteps)
        if (std::fabs(step - k) < 1e-4) {
            f.magStep = k;
            known = true;
        }
    if (!known)
        in.fail("拡大係数は 1.0, 0.5, 0.2, 0.1 のいずれかです");
    f.upDownPosition = in.keyed("UpDownPosition", {{1, 10000, "拡大位置"}})[0];
    f.baseScale = static_cast<float>(in.real("scale", 1e-6, 1e6, "基準の縮尺"));
    if (!in.failed() && f.baseScale <= 0.0f)
        in.fail("基準の縮尺は正の数です");
}

void readPaint(Reader& in, WorkFile& f)
{
    // Each record has five integer fields. The fifth, the writer's 1-based counter, must parse but
    // is not stored.
    const int n = in.count("paint_rep", kPaintRecordCapacity, "ペイント数");
    for (int k = 0; k < n && !in.failed(); ++k) {
        const std::string* l = in.take("ペイントの記録");
        if (!l)
            return;
        const std::vector<std::string> v = splitFields(*l, SplitMode::Strict);
        std::optional<int> num[5];
        // Missing fields become nullopt, so a short line fails the single check below instead of
        // being indexed past its end.
        for (size_t i = 0; i < 5; ++i)
            num[i] = i < v.size() ? strictInt(v[i]) : std::nullopt;
        if (v.size() != 5 || !num[0] || !num[1] || !num[2] || !num[3] || !num[4]) {
            in.fail("ペイントの記録 x,y,色,パターン,番号 が必要です");
            return;
        }
        if (std::abs(*num[0]) > kCoordinateLimit || std::abs(*num[1]) > kCoordinateLimit) {
            in.fail("ペイントの位置が地図の範囲を大きく外れています");
            return;
        }
        if (*num[2] < 0 || *num[2] > 0xFFFFFF) {
            in.fail("ペイントの色は 0 から 16777215 までの整数です");
            return;
        }
        if (!isLegendPattern(*num[3])) {
            in.fail("パターンは 0, 2, 3, 4, 5, 6, 7 のいずれかです");
            return;
        }
        PaintRecord r;
        r.x = *num[0];
        r.y = *num[1];
        r.color = static_cast<Color>(*num[2]);
        r.pattern = static_cast<uint8_t>(*num[3]);
        f.paint.push_back(r);
    }
    // The background colour is followed by kPaintSlots colour lines and then kPaintSlots pattern
    // lines. The patterns are written in hex, which is why they are read with strictColor.
    f.background = in.colorLine("背景色");
    for (int i = 0; i < kPaintSlots; ++i)
        f.palette.colors[static_cast<size_t>(i)] = in.colorLine("ペイント色");
    for (int i = 0; i < kPaintSlots; ++i) {
        const std::string* l = in.take("ペイントパターン");
        if (!l)
            return;
        const std::optional<uint32_t> p = strictColor(fieldOr(splitFields(*l, SplitMode::Strict), 0));
        if (!p || !isLegendPattern(static_cast<int>(*p))) {
            in.fail("ペイントパターンは 0, 2, 3, 4, 5, 6, 7 のいずれかです");
            return;
        }
        f.palette.patterns[static_cast<size_t>(i)] = static_cast<uint8_t>(*p);
    }
}

void readLabels(Reader& in, WorkFile& f)
{
    const int n = in.count("ROWCOUNT", kLabelCapacity, "ラベル数");
    // n has already been limited to kLabelCapacity and to the lines left, so this reserve stays
    // small. max guards the zero returned after a failure.
    f.labels.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int k = 0; k < n && !in.failed(); ++k) {
        const std::string* l = in.take("ラベル");
        if (!l)
            return;
        LabelRow r;
        std::string why;
        if (!parseLabelLine(*l, r, why)) {
            in.fail("ラベルの行ではありません: " + why);
            return;
        }
        if (std::abs(r.x) > kCoordinateLimit || std::abs(r.y) > kCoordinateLimit) {
            in.fail("ラベルの位置が地図の範囲を大きく外れています");
            return;
        }
        f.labels.push_back(std::move(r));
    }
}

void readLegend(Reader& in, WorkFile& f, const std::string& fileName)
{
    // "-1" means a legend follows, and "0" means none does, so no legend lines are read.
    const bool present = in.keyed("hanrei", {{-1, 0, "凡例の有無 (-1 か 0)"}})[0] != 0;
    if (!present || in.failed())
        return;
    CollectingSink sink;
    // The legend is parsed from the reader's current position without taking any lines. The skip
    // below then advances past them.
    const std::optional<LegendSettings> s = parseLegendLines(in.lines(), in.index(), LegendSettings{}, fileName, sink);
    if (!s) {
        // "<file> の N 行目: why" — the line number counts from the file's start.
        std::string text = sink.messages.empty() ? std::string() : sink.messages.front().text;
        const size_t cut = text.find('\n');
        if (cut != std::string::npos)
            text.resize(cut);
        const size_t at = text.find(" の ");
        const size_t line = at == std::string::npos ? 0 : std::strtoul(text.c_str() + at + 4, nullptr, 10);
        const size_t colon = text.find(": ");
        in.failAt(static_cast<int>(line), "凡例: " + (colon == std::string::npos ? text : text.substr(colon + 2)));
        return;
    }
    // The skip must equal the number of lines legendFileLines writes for this legend. If the two
    // differ, CBExpWaku and every later line are read from the wrong place.
    in.skip(11 + static_cast<size_t>(s->rowCount));
    LegendSettings legend = *s;
    legend.frameShown = in.switchLine("CBExpWaku");
    legend.boldFrame = in.switchLine("CBBold");
    legend.titleShown = in.switchLine("CBMenuTitle");
    f.legend = legend;
}

void readRest(Reader& in, WorkFile& f)
{
    // The first value is the scale bar switch, so any integer is accepted and non-zero means on.
    const std::vector<int> scale = in.keyed("Scale", {{INT32_MIN, INT32_MAX, "尺度"},
                                                      {-kCoordinateLimit, kCoordinateLimit, "中心 y"},
                                                      {-10000, 10000, "縮尺の横位置"},
                                                      {-10000, 10000, "縮尺の縦位置"}});
    f.scaleBar = scale[0] != 0;
    f.scaleBarCentreY = scale[1];
    f.scaleBarX = scale[2];
    f.scaleBarY = scale[3];

    const int stamps = in.count("STAMP_CT", kStampCapacity, "地図記号の数");
    for (int k = 0; k < stamps && !in.failed(); ++k) {
        const std::string* l = in.take("地図記号");
        if (!l)
            return;
        std::string why;
        const std::optional<StampRecord> r = parseStampLine(*l, why);
        if (!r) {
            in.fail("地図記号の行ではありません: " + why);
            return;
        }
        f.stamps.push_back(*r);
    }

    // Two lines share this key: the file count and the paint-borders switch. The count is checked
    // against the lines left only after both have been taken.
    const int lines = in.keyed("//addline", {{0, kDisplayedLineCapacity, "地図線ファイルの数"}})[0];
    f.linePaintBorders = in.switchLine("//addline");
    if (!in.failed() && static_cast<size_t>(lines) > in.remaining())
        in.fail("地図線ファイルの数 " + std::to_string(lines) + " に対して続く行が足りません");
    for (int k = 0; k < lines && !in.failed(); ++k) {
        const std::string* l = in.take("地図線ファイル名");
        if (!l)
            return;
        if (l->find_first_not_of(" \t") == std::string::npos) {
            in.fail("地図線ファイル名が空です");
            return;
        }
        f.lineFiles.push_back(*l);
    }

    const int circles = in.count("//Kyorien", kCircleCapacity, "距離円の数");
    for (int k = 0; k < circles && !in.failed(); ++k) {
        const std::string* l = in.take("距離円");
        if (!l)
            return;
        const std::vector<std::string> v = splitFields(*l, SplitMode::Strict);
        // A line needs ten integer fields with "//struct" as the eleventh field.
        if (v.size() < 11 || v[10] != "//struct") {
            in.fail("距離円の 10 項目と \"//struct kyorien\" が必要です");
            return;
        }
        std::optional<int> n[10];
        for (size_t i = 0; i < 10; ++i)
            n[i] = strictInt(v[i]);
        // False when the field is not an integer. Only the first range that fails gives the
        // reason.
        const auto within = [&](size_t i, int lo, int hi) { return n[i] && *n[i] >= lo && *n[i] <= hi; };
        const char* why = nullptr;
        if (!within(0, -kCoordinateLimit, kCoordinateLimit) || !within(1, -kCoordinateLimit, kCoordinateLimit))
            why = "距離円の中心は整数で、地図の範囲を大きく外れないことが必要です";
        else if (!within(2, 1, kMaxCircleRadiusKm))
            why = "距離円の半径は 1 から 20000 までの整数です";
        else if (!within(3, 6, 50))
            why = "距離円の文字サイズは 6 から 50 までの整数です";
        else if (!within(4, 1, 5))
            why = "距離円の線の太さは 1 から 5 までの整数です";
        else if (!within(5, 0, 0xFFFFFF))
            why = "距離円の色は 0 から 16777215 までの整数です";
        else if (!n[6] || !n[7] || !n[8] || !n[9])
            why = "距離円のスイッチは整数です";
        if (why) {
            in.fail(why);
            return;
        }
        DistanceCircle c;
        c.x = *n[0];
        c.y = *n[1];
        c.radius = *n[2];
        c.fontSize = *n[3];
        c.width = *n[4];
        c.color = static_cast<Color>(*n[5]);
        c.concentric = *n[6] != 0;
        c.labels = *n[7] != 0;
        c.centreMark = *n[8] != 0;
        c.fixedSize = *n[9] != 0;
        f.circles.push_back(c);
    }

    std::array<Color*, 8> colorRefs = colorSlots(f.colors);
    for (size_t i = 0; i < kColorKeys.size(); ++i)
        *colorRefs[i] = static_cast<Color>(in.keyed(kColorKeys[i], {{0, 0xFFFFFF, "色"}})[0]);
    f.railways.lines = in.switchLine(kRailKeys[0]);
    f.railways.stations = in.switchLine(kRailKeys[1]);
    f.railways.mainStations = in.switchLine(kRailKeys[2]);
    // The skip makes lineNo the 1-based number of the first extra line, so the failure points at
    // that line.
    if (!in.failed() && in.remaining() > 0) {
        in.skip(1);
        in.fail("最後の \"CBMain\" の行のあとに余分な行があります");
    }
}

// ---------------------------------------------------------------- writing

// A text of a field the format cannot hold: why, or nothing when it can.
std::optional<std::string> unfit(const std::string& text, bool commaAllowed)
{
    if (!commaAllowed && text.find(',') != std::string::npos)
        return "コンマ (,) を含んでいます";
    if (text.find_first_of("\r\n") != std::string::npos)
        return "改行を含んでいます";
    if (!commaAllowed && !text.empty() && (text.front() == ' ' || text.front() == '\t'))
        return "空白で始まっています";
    if (!utf8ToSjis(text))
        return "Shift-JIS で書けない文字を含んでいます";
    return std::nullopt;
}

} // namespace

// Lines come out in the order parseWorkFile reads them. The reserve assumes roughly 200 fixed
// lines plus one line per record.
std::vector<std::string> workFileLines(const WorkFile& f)
{
    std::vector<std::string> out;
    out.reserve(200 + f.paint.size() + f.labels.size() + f.stamps.size() + f.lineFiles.size() + f.circles.size());
    out.push_back(std::to_string(f.areas.size()) + ", SELECT");
    std::string codes;
    for (size_t i = 0; i < f.areas.size(); ++i)
        codes += (i ? "," : "") + std::to_string(f.areas[i]);
    out.push_back(codes);
    out.push_back(std::to_string(f.centerX) + "," + std::to_string(f.centerY) + ",CX CY");
    out.push_back(std::to_string(f.baseImageSide) + ",SIZEX");
    out.push_back(std::to_string(f.reductionDivisor) + ",SSIZE");
    out.push_back(std::to_string(f.sizeFactor) + "," + std::to_string(f.sizeIndex) + ",COPYSCALE");
    out.push_back(std::to_string(f.magCount) + ",MAGSTEP");
    out.push_back(printf1("%5.4f", f.magStep) + ",MAGUNIT");
    out.push_back(std::to_string(f.upDownPosition) + ",UpDownPosition");
    out.push_back(printf1("%f", f.baseScale) + ",scale");
    for (size_t i = 0; i < kSwitchKeys.size(); ++i)
        out.push_back(sw(f.switches[i]) + "," + kSwitchKeys[i]);
    out.push_back(std::to_string(f.paint.size()) + ",paint_rep");
    // Paint records are numbered from 1. The reader parses this number but does not use it.
    int k = 0;
    for (const PaintRecord& r : f.paint)
        out.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.color) + "," +
                      std::to_string(r.pattern) + "," + std::to_string(++k));
    out.push_back(formatColorHex(f.background));
    for (Color c : f.palette.colors)
        out.push_back(formatColorHex(c));
    for (uint8_t p : f.palette.patterns)
        out.push_back(formatColorHex(p));
    out.push_back(std::to_string(f.labels.size()) + ",ROWCOUNT");
    for (const LabelRow& r : f.labels)
        out.push_back(labelFileLine(r));
    if (f.legend) {
        out.push_back("-1,hanrei");
        for (std::string& l : legendFileLines(*f.legend))
            out.push_back(std::move(l));
        out.push_back(sw(f.legend->frameShown) + ",CBExpWaku");
        out.push_back(sw(f.legend->boldFrame) + ",CBBold");
        out.push_back(sw(f.legend->titleShown) + ",CBMenuTitle");
    } else {
        // With no legend, none of its lines or its three switch lines are written. This matches
        // the reader returning early.
        out.push_back("0,hanrei");
    }
    out.push_back(sw(f.scaleBar) + "," + std::to_string(f.scaleBarCentreY) + "," + std::to_string(f.scaleBarX) + "," +
                  std::to_string(f.scaleBarY) + ",Scale CY scl_x1 scly1");
    for (std::string& l : stampFileLines(f.stamps, StampFileKind::Mrk))
        out.push_back(std::move(l));
    out.push_back(std::to_string(f.lineFiles.size()) + ",//addline file number");
    // "1" or "0" rather than sw: the reader takes any non-zero value as on.
    out.push_back(std::string(f.linePaintBorders ? "1" : "0") + ",//addline paintline");
    for (const std::string& p : f.lineFiles)
        out.push_back(p);
    out.push_back(std::to_string(f.circles.size()) + ",//Kyorien nummber");
    for (const DistanceCircle& c : f.circles)
        out.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.radius) + "," +
                      std::to_string(c.fontSize) + "," + std::to_string(c.width) + "," + std::to_string(c.color) + "," +
                      (c.concentric ? "1" : "0") + "," + (c.labels ? "1" : "0") + "," + (c.centreMark ? "1" : "0") +
                      "," + (c.fixedSize ? "1" : "0") + ",//struct kyorien");
    // colorSlots needs a mutable WorkColors, and f is const, so a copy is indexed instead.
    WorkColors colors = f.colors;
    const std::array<Color*, 8> colorRefs = colorSlots(colors);
    for (size_t i = 0; i < kColorKeys.size(); ++i)
        out.push_back(std::to_string(*colorRefs[i]) + "," + kColorKeys[i]);
    const bool rails[3] = {f.railways.lines, f.railways.stations, f.railways.mainStations};
    for (size_t i = 0; i < kRailKeys.size(); ++i)
        out.push_back(std::string(rails[i] ? "1" : "0") + "," + kRailKeys[i]);
    return out;
}

WorkFileBytes encodeWorkFile(const WorkFile& f, const std::string& fileName)
{
    WorkFileBytes out;
    // Sets the error and returns out. Every refusal happens before any bytes are added, so a
    // refused result has empty bytes.
    const auto refuse = [&](const std::string& what, const std::string& text, const std::string& why) {
        out.error = Message{std::string(kWorkFileWriteErrorText) + "\n" + fileName + ": " + what + " 「" + text +
                                "」は" + why + "。作業ファイルには書けません",
                            kWorkFileWriteErrorTitle, MessageIcon::Exclamation};
        return out;
    };
    // Texts are checked before anything is written.
    for (const LabelRow& r : f.labels) {
        if (const auto why = unfit(r.text, false))
            return refuse("ラベル", r.text, *why);
        if (const auto why = unfit(r.mark, false))
            return refuse("ラベル「" + r.text + "」のマーク", r.mark, *why);
    }
    if (f.legend) {
        if (const auto why = unfit(f.legend->title, true))
            return refuse("凡例のタイトル", f.legend->title, *why);
        // rowCount is clamped to 1..kLegendRows so the loop never indexes past rows.
        for (int r = 0; r < std::clamp(f.legend->rowCount, 1, kLegendRows); ++r)
            if (const auto why = unfit(f.legend->rows[static_cast<size_t>(r)].text, true))
                return refuse("凡例の説明", f.legend->rows[static_cast<size_t>(r)].text, *why);
    }
    for (const std::string& p : f.lineFiles)
        if (const auto why = unfit(p, true))
            return refuse("地図線ファイル名", p, *why);
    const std::vector<std::string> lines = workFileLines(f);
    out.bytes.reserve(lines.size() * 24);
    // Texts not checked above are caught here. The error names the 1-based line. Every line,
    // including the last, ends with CRLF.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::optional<std::string> sjis = utf8ToSjis(lines[i]);
        if (!sjis)
            return refuse(std::to_string(i + 1) + " 行目", lines[i], "Shift-JIS で書けない文字を含んでいます");
        out.bytes += *sjis;
        out.bytes += "\r\n";
    }
    return out;
}

WorkFileRead parseWorkFile(std::string_view bytes, const std::string& fileName)
{
    WorkFileRead out;
    TextFile text = decodeSjisText(bytes);
    // Bytes that are not valid Shift-JIS are reported at the line the decoder marks. No Reader is
    // built in that case.
    if (!text.ok()) {
        out.error = Message{std::string(kWorkFileReadErrorText) + "\n" + fileName + " の " +
                                std::to_string(text.badLine) + " 行目: 文字コードが Shift-JIS ではありません",
                            kWorkFileReadErrorTitle, MessageIcon::Exclamation};
        return out;
    }
    Reader in(std::move(text.lines), fileName);
    WorkFile f;
    // Every step runs even after a failure. Each read then returns defaults, and only the first
    // failure reaches the message.
    readView(in, f);
    for (size_t i = 0; i < kSwitchKeys.size(); ++i)
        f.switches[i] = in.switchLine(kSwitchKeys[i]);
    readPaint(in, f);
    readLabels(in, f);
    readLegend(in, f, fileName);
    readRest(in, f);
    // On failure only the error is set, and the partly filled WorkFile is discarded.
    if (in.failed()) {
        out.error = in.message();
        return out;
    }
    out.file = std::move(f);
    return out;
}

} // namespace oboro
