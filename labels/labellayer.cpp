#include "labels/labellayer.h"

#include "common/log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>

#include <QFontDatabase>

namespace oboro {

namespace {
// Runs kept before the cache starts afresh (a run is a few hundred bytes).
constexpr size_t kMaxRuns = 60000;
constexpr Color kProbeBack = 0x010203; // the box colour of the rendering, never a glyph's
} // namespace

int labelFontSize(int baseSize, const LabelLook& look, const ViewState& view)
{
    // Single precision, truncated once.
    const float factor = kLabelSizeFactors[std::clamp(look.factor, 0, 5)];
    float s = static_cast<float>(baseSize) * factor;
    if (!look.fixedSize)
        s = s * static_cast<float>(view.sizeFactor) / static_cast<float>(std::max(1, view.reductionDivisor));
    else if (view.imageSide > kLargestScreenSide)
        s = s * static_cast<float>(view.imageSide) / static_cast<float>(kLargestScreenSide);
    return static_cast<int>(s);
}

namespace {

// Characters that the map font sets one after the other, each the same wherever it
// stands: no controls, marks, format characters, surrogates or right-to-left
// characters, and no modifier letters (the tone letters combine).
bool setSideBySide(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0xFFFF || (c >= 0x02B0 && c <= 0x02FF))
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        break;
    default:
        return false;
    }
    switch (QChar::direction(c)) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        return true;
    default:
        return false;
    }
}

// The features a shaper applies by default that can change a glyph or its place by its
// neighbours (ccmp only joins marks, and those are never set side by side).
bool joinsNeighbours(const QByteArray& gsub)
{
    static const char* const kJoining[] = {"locl", "rlig", "calt", "clig", "liga", "rclt", "rvrn",
                                           "frac", "numr", "dnom", "curs", "dist", "abvs", "blws"};
    const auto u16 = [&gsub](qsizetype at) {
        return at + 2 <= gsub.size()
                   ? (static_cast<unsigned char>(gsub[at]) << 8 | static_cast<unsigned char>(gsub[at + 1]))
                   : -1;
    };
    const int list = u16(6);
    const int count = list < 0 ? -1 : u16(list);
    if (count < 0)
        return true; // unreadable: assume the worst
    for (int i = 0; i < count; ++i) {
        const qsizetype at = list + 2 + 6 * i;
        if (at + 4 > gsub.size())
            return true;
        const QByteArray tag = gsub.mid(at, 4);
        for (const char* j : kJoining)
            if (tag == j)
                return true;
    }
    return false;
}

// The next character of UTF-8 text from i (moved past it); false at a malformed one.
bool nextChar(std::string_view s, size_t& i, char32_t& c)
{
    const auto b = static_cast<unsigned char>(s[i]);
    int n = 0;
    if (b < 0x80) {
        c = b;
    } else if (b >= 0xC2 && b < 0xE0) {
        c = b & 0x1Fu;
        n = 1;
    } else if (b >= 0xE0 && b < 0xF0) {
        c = b & 0x0Fu;
        n = 2;
    } else if (b >= 0xF0 && b < 0xF5) {
        c = b & 0x07u;
        n = 3;
    } else {
        return false;
    }
    if (i + 1 + static_cast<size_t>(n) > s.size())
        return false;
    for (int k = 1; k <= n; ++k) {
        const auto t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((t & 0xC0u) != 0x80u)
            return false;
        c = (c << 6) | (t & 0x3Fu);
    }
    i += 1 + static_cast<size_t>(n);
    // Overlong forms and surrogates are malformed.
    return !((n == 2 && c < 0x800) || (n == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c < 0xE000));
}

} // namespace

LabelPainter::~LabelPainter() { endMask(); }

void LabelPainter::endMask()
{
    if (maskPainter_)
        maskPainter_->end();
    maskPainter_.reset();
    maskFontSize_ = 0;
}

LabelPainter::Face& LabelPainter::face(int size)
{
    std::unique_ptr<Face>& f = faces_[size];
    if (!f) {
        f = std::make_unique<Face>();
        f->font.setFont(size, kBlack);
        f->primary = QRawFont::fromFont(f->font.textFont());
        // Characters are set side by side only where the font that writes them has no
        // kerning and no substitutions between neighbours, and is the same font for the
        // scripts of such characters (digits and signs take the script of their
        // neighbours).
        const QFont& font = f->font.textFont();
        const auto same = [&f](const QRawFont& r) {
            return r.isValid() && r.familyName().compare(f->primary.familyName(), Qt::CaseInsensitive) == 0
                   && r.styleName() == f->primary.styleName();
        };
        f->sideBySide = f->primary.isValid() && same(QRawFont::fromFont(font, QFontDatabase::Latin))
                        && same(QRawFont::fromFont(font, QFontDatabase::Japanese))
                        && f->primary.fontTable("GPOS").isEmpty() && f->primary.fontTable("kern").isEmpty()
                        && f->primary.fontTable("morx").isEmpty() && f->primary.fontTable("mort").isEmpty()
                        && (f->primary.fontTable("GSUB").isEmpty() || !joinsNeighbours(f->primary.fontTable("GSUB")));
        f->margin = fontPixels(std::clamp(size, 1, 500)) / 2 + 2;
        f->height = f->font.textMetrics().height();
        f->ascent = f->font.textMetrics().ascent();
    }
    return *f;
}

const LabelPainter::Glyph& LabelPainter::glyph(Face& f, char32_t c)
{
    auto [it, fresh] = f.glyphs.try_emplace(c);
    Glyph& g = it->second;
    if (!fresh || !f.sideBySide || !setSideBySide(c) || !f.primary.supportsCharacter(c))
        return g;
    const QString s = QString::fromUcs4(&c, 1);
    // Whole pixels only: a fractional advance would place the next glyph differently.
    const qreal advance = QFontMetricsF(f.font.textFont()).horizontalAdvance(s);
    if (advance != std::floor(advance) || advance > 4096)
        return g;
    g.advance = static_cast<int>(advance);
    g.usable = renderOnMask(g.stamp, f, s, g.advance);
    return g;
}

bool LabelPainter::composeRun(Run& r, Face& f, std::string_view text)
{
    r.parts.clear();
    int x = 0;
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        if (!nextChar(text, i, c))
            return false;
        const Glyph& g = glyph(f, c);
        if (!g.usable)
            return false;
        if (!g.stamp.spans.empty()) {
            r.parts.push_back({&g.stamp, x});
            r.left = std::min(r.left, x + g.stamp.left);
            r.top = std::min(r.top, g.stamp.top);
            r.right = std::max(r.right, x + g.stamp.right);
            r.bottom = std::max(r.bottom, g.stamp.bottom);
        }
        x += g.advance;
    }
    r.width = x;
    r.height = f.height;
    r.right = std::max(r.right, r.width);
    r.bottom = std::max(r.bottom, r.height);
    return true;
}

const LabelPainter::Run& LabelPainter::run(const std::string& mark, const std::string& label, int size)
{
    key_ = std::to_string(size);
    key_ += '\x1f';
    key_ += mark;
    key_ += '\x1f';
    key_ += label;
    auto it = runs_.find(key_);
    if (it != runs_.end())
        return it->second;
    if (runs_.size() >= kMaxRuns) {
        runs_.clear();
        memo_.assign(memo_.size(), nullptr);
    }
    const std::string text = mark + label;
    Run r;
    Face& f = face(size);
    if (!composeRun(r, f, text)) {
        // Written whole, as textOut writes it.
        r = Run{};
        r.whole = std::make_unique<Stamp>();
        const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        r.width = f.font.textMetrics().horizontalAdvance(q);
        r.height = f.height;
        if (!renderOnMask(*r.whole, f, q, r.width)) {
            *r.whole = Stamp{};
            renderOnCanvas(*r.whole, f, text);
        }
        r.parts.push_back({r.whole.get(), 0});
        r.left = std::min(0, r.whole->left);
        r.top = std::min(0, r.whole->top);
        r.right = std::max(r.width, r.whole->right);
        r.bottom = std::max(r.height, r.whole->bottom);
    }
    inkFromParts(r);
    r.mark = mark;
    r.text = label;
    r.size = size;
    return runs_.emplace(key_, std::move(r)).first->second;
}

namespace {

// Adds the run [x0, x1) of row dy to the stamp.
template <class Stamp> void addSpan(Stamp& s, int dy, int x0, int x1)
{
    if (s.spans.empty()) {
        s.left = x0;
        s.top = dy;
        s.right = x1;
        s.bottom = dy + 1;
    } else {
        s.left = std::min(s.left, x0);
        s.top = std::min(s.top, dy);
        s.right = std::max(s.right, x1);
        s.bottom = std::max(s.bottom, dy + 1);
    }
    s.spans.push_back({dy, x0, x1});
}

} // namespace

// The text is written as the canvas writes it on a picture of its own with a margin
// around its box, so glyph pixels that reach out of the box are kept as they would be
// drawn on the map: the canvas draws the font's pixels, all of one colour, and those
// are the pixels of full cover here.
bool LabelPainter::renderOnMask(Stamp& s, Face& f, const QString& text, int width)
{
    const int margin = f.margin;
    const int w = width + 2 * margin, h = f.height + 2 * margin;
    if (w > mask_.width() || h > mask_.height()) {
        endMask();
        mask_ = QImage(std::max({w, mask_.width(), 512}), std::max({h, mask_.height(), 128}), QImage::Format_ARGB32);
        mask_.fill(0);
    }
    if (!maskPainter_) {
        maskPainter_ = std::make_unique<QPainter>(&mask_);
        maskPainter_->setRenderHint(QPainter::Antialiasing, false);
        maskPainter_->setRenderHint(QPainter::TextAntialiasing, false);
        maskPainter_->setPen(QColor(Qt::white));
    }
    if (maskFontSize_ != f.font.fontSize()) {
        maskPainter_->setFont(f.font.textFont());
        maskFontSize_ = f.font.fontSize();
    }
    maskPainter_->setClipRect(QRect(0, 0, w, h));
    maskPainter_->drawText(margin, margin + f.ascent, text);

    // Read back as runs and cleared (only the pixels written).
    uchar* bits = mask_.bits();
    const qsizetype stride = mask_.bytesPerLine();
    bool partial = false;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(bits + y * stride);
        for (int x = 0; x < w;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            for (; x < w && row[x] != 0; ++x) {
                partial |= (row[x] >> 24) != 0xFF;
                row[x] = 0;
            }
            addSpan(s, y - margin, start - margin, x - margin);
        }
    }
    return !partial;
}

// The text written on a canvas of its own with the margin and the glyph pixels read
// back, for a font that does not draw in two colours.
void LabelPainter::renderOnCanvas(Stamp& s, const Face& f, const std::string& text)
{
    const int margin = f.margin;
    Canvas c(f.font.textWidth(text) + 2 * margin, f.height + 2 * margin, kWhite);
    c.setFont(f.font.fontSize(), kBlack);
    c.setBrush(kProbeBack, BrushStyle::Solid);
    c.textOut(margin, margin, text);
    const QImage& img = c.image();
    const uint32_t black = toPixel(kBlack);
    for (int y = 0; y < img.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < img.width();) {
            if (row[x] != black) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < img.width() && row[x] == black)
                ++x;
            addSpan(s, y - margin, start - margin, x - margin);
        }
    }
}

void LabelPainter::inkFromParts(Run& r)
{
    r.words = (r.right - r.left + 63) / 64;
    r.ink.assign(static_cast<size_t>(r.bottom - r.top) * static_cast<size_t>(r.words), 0);
    for (const Run::Part& p : r.parts)
        for (const Span& s : p.stamp->spans) {
            uint64_t* row = r.ink.data() + static_cast<size_t>(s.dy - r.top) * static_cast<size_t>(r.words);
            for (int c = p.x + s.x0 - r.left, end = p.x + s.x1 - r.left; c < end; ++c)
                row[c >> 6] |= uint64_t{1} << (c & 63);
        }
    r.parts.clear();
    r.parts.shrink_to_fit();
    r.whole.reset();
}

namespace {

// The bits [lo, hi) of a word (clamped to 0..64).
inline uint64_t bitRange(int lo, int hi)
{
    lo = std::max(lo, 0);
    hi = std::min(hi, 64);
    if (lo >= hi)
        return 0;
    const uint64_t upTo = hi == 64 ? ~uint64_t{0} : (uint64_t{1} << hi) - 1;
    return upTo & ~((uint64_t{1} << lo) - 1);
}

// The 64 bits of a row of words from bit `from` on (bits outside the row are 0).
inline uint64_t bitsFrom(const uint64_t* row, int words, int from)
{
    const int i = from >> 6, shift = from & 63; // floor division, also for negative from
    const auto word = [row, words](int k) { return k >= 0 && k < words ? row[k] : uint64_t{0}; };
    uint64_t bits = word(i) >> shift;
    if (shift != 0)
        bits |= word(i + 1) << (64 - shift);
    return bits;
}

// Sets the pixels of the set bits of m (bit k: pixel k) to colour, a run at a time.
inline void fillBits(uint32_t* pixels, uint64_t m, uint32_t colour)
{
    while (m != 0) {
        const int start = std::countr_zero(m);
        const uint64_t rest = m >> start;
        const int n = rest == ~uint64_t{0} ? 64 : std::countr_zero(~rest);
        std::fill_n(pixels + start, n, colour);
        if (n == 64)
            break;
        m &= ~(((uint64_t{1} << n) - 1) << start);
    }
}

} // namespace

void LabelPainter::paint(QImage& image, int coverWords, int x, int y, const Run& r, uint32_t text, uint32_t back)
{
    const int w = image.width(), h = image.height();
    if (x + r.right <= 0 || y + r.bottom <= 0 || x + r.left >= w || y + r.top >= h)
        return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int inkX = x + r.left; // the picture column of the ink's bit 0
    const int a = std::max(0, inkX), b = std::min(w, x + r.right);
    const int y1 = std::max(0, y + r.top), y2 = std::min(h, y + r.bottom);
    for (int yy = y1; yy < y2; ++yy) {
        const uint64_t* ink = r.ink.data() + static_cast<size_t>(yy - y - r.top) * static_cast<size_t>(r.words);
        const bool boxRow = yy >= y && yy < y + r.height;
        uint64_t* cover = cover_.data() + static_cast<size_t>(yy) * static_cast<size_t>(coverWords);
        uint32_t* row = reinterpret_cast<uint32_t*>(bits + yy * stride);
        for (int k = a >> 6, last = (b - 1) >> 6; k <= last; ++k) {
            const int base = k << 6;
            const uint64_t range = bitRange(a - base, b - base);
            const uint64_t open = ~cover[k] & range;
            if (open == 0)
                continue;
            const uint64_t glyph = bitsFrom(ink, r.words, base - inkX) & range;
            const uint64_t box = boxRow ? bitRange(x - base, x + r.width - base) & range : 0;
            cover[k] |= glyph | box;
            fillBits(row + base, glyph & open, text);
            fillBits(row + base, box & ~glyph & open, back);
        }
    }
}

void LabelPainter::draw(Canvas& canvas, const ViewState& view, const DisplayState& display, const LabelTable& table,
                        const LabelLook& look, const StationFilter& stations)
{
    logLine("label_writeの実行");
    logLine("　ラベルリスト行数：" + std::to_string(table.count()));
    QImage& image = canvas.image();
    if (image.isNull() || (!look.marks && !look.texts))
        return;
    const Projector proj(view);
    const uint32_t back = toPixel(look.whiteBack ? kWhite : display.BackColor);
    const long w = image.width(), h = image.height();
    static const std::string none;
    memo_.resize(static_cast<size_t>(table.count()), nullptr);
    const int coverWords = static_cast<int>((w + 63) / 64);
    cover_.assign(static_cast<size_t>(h) * static_cast<size_t>(coverWords), 0);
    // From the last row to the first: a pixel takes the last label that reaches it.
    for (int i = table.count() - 1; i >= 0; --i) {
        const LabelRow& row = table.row(i);
        if (!row.shown || stations.skips(row))
            continue;
        const int size = std::min(labelFontSize(row.size, look, view), 500);
        if (size < 1)
            continue;
        int px = 0, py = 0;
        proj(row.x, row.y, px, py);
        long x = px, y = py;
        if (look.marks) {
            x -= size / 2;
            y -= size / 2;
        }
        // Far outside the picture: nothing of the text can reach it.
        const long reach = 4L * fontPixels(size);
        if (x > w + reach || y > h + reach || y < -reach)
            continue;
        const std::string& mark = look.marks ? row.mark : none;
        const std::string& label = look.texts ? row.text : none;
        if (mark.empty() && label.empty())
            continue;
        // Far left of it, by a generous bound of its width (no character of the map font
        // advances four em): the text is not even put together.
        long chars = 0;
        for (const std::string* part : {&mark, &label})
            for (const char ch : *part)
                chars += (static_cast<unsigned char>(ch) & 0xC0u) != 0x80u;
        if (x + chars * reach < -reach)
            continue;
        const Run*& memo = memo_[static_cast<size_t>(i)];
        if (!memo || memo->size != size || memo->mark != mark || memo->text != label)
            memo = &run(mark, label, size);
        paint(image, coverWords, static_cast<int>(x), static_cast<int>(y), *memo,
              toPixel(i == look.highlightRow ? kLabelHighlightColor : row.color), back);
    }
    endMask();
}

} // namespace oboro
