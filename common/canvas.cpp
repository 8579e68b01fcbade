/*
 * Draws onto a picture of 32-bit pixels with a pen, a brush and a font: lines by integer error
 * stepping, rectangles, polygons and ellipses (the curved shapes rasterised as white-on-black
 * masks by QPainter), text written from cached runs of glyph pixels, scanline flood fill, and
 * pixel copies. The current position and dash phase carry from one lineTo to the next until moveTo
 * resets them. A detail scale set by setDetailScale widens pens and stretches dash runs and hatch
 * lines, so a picture drawn larger keeps the look it has at scale 1. The font, its metrics and the
 * stamp table are built lazily and dropped by setFont when the face changes. Stamp tables are
 * shared by every canvas, keyed by the font's key.
 */
#include "common/canvas.h"
#include "common/nametextbox.h"

#include "common/largebuffer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>

namespace oboro {

namespace {

// Dash patterns of pens of width 1, in pixels: on, off, on, off, ...
struct DashPattern {
    // Run lengths in pixels, alternating drawn and skipped, starting with a drawn run.
    const uint8_t* runs;
    // Number of entries in runs.
    int count;
    // Sum of the runs: the period after which the pattern repeats.
    int length;
};
// Every pattern below sums to 24 except the dot (2), which divides 24; lineTo relies on this to
// wrap its phase at 24.
constexpr uint8_t kDash[] = {18, 6};
constexpr uint8_t kDot[] = {1, 1};
constexpr uint8_t kDashDot[] = {9, 6, 3, 6};
constexpr uint8_t kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// Patterns for the dashed pen styles; any other style gets a null pattern, which lineTo takes to
// mean a solid line.
DashPattern dashPattern(PenStyle s)
{
    switch (s) {
    case PenStyle::Dash: return {kDash, 2, 24};
    case PenStyle::Dot: return {kDot, 2, 2};
    case PenStyle::DashDot: return {kDashDot, 4, 24};
    case PenStyle::DashDotDot: return {kDashDotDot, 6, 24};
    default: return {nullptr, 0, 0};
    }
}

// Whether position p of the pattern is drawn.
bool dashOn(const DashPattern& d, int p)
{
    // Reduces the position to one period. Example for Dash: p = 20 is not below 18, so p becomes
    // 2, which falls in run 1 (odd), so the pixel is skipped.
    p %= d.length;
    for (int i = 0; i < d.count; ++i) {
        if (p < d.runs[i])
            return (i & 1) == 0;
        p -= d.runs[i];
    }
    return false;
}

// Rounds the quotient towards negative infinity, where C++ division truncates towards zero:
// floorDiv(−7, 2) = −((7 + 1) / 2) = −4, not −3.
long long floorDiv(long long a, long long b) // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// Rounds up by negating a floor of the negated numerator: ceilDiv(7, 2) = −floorDiv(−7, 2) = 4.
long long ceilDiv(long long a, long long b) // b > 0
{
    return -floorDiv(-a, b);
}

// floodFill marks the region with this value when it cannot write the final colour in one pass.
constexpr uint32_t kSentinel = 0x00A5C3E1u; // alpha 0: never a pixel of the picture

} // namespace

// Codes 0 to 7 map straight onto the brush styles; anything out of range becomes a solid brush.
BrushStyle brushStyleFromCode(int code)
{
    if (code >= 0 && code <= 7)
        return static_cast<BrushStyle>(code);
    return BrushStyle::Solid;
}

// Tests the 8 × 8 hatch tile at a pixel. The & 7 keeps the result in 0..7 for negative coordinates
// as well, so the tile repeats seamlessly across 0. Example: FDiagonal at (10, 2) gives mx = 2, my
// = 2, so it is covered.
bool brushCovers(BrushStyle style, int x, int y)
{
    const int mx = x & 7;
    const int my = y & 7;
    switch (style) {
    case BrushStyle::Solid: return true;
    case BrushStyle::Clear: return false;
    case BrushStyle::Horizontal: return my == 0;
    case BrushStyle::Vertical: return mx == 0;
    case BrushStyle::FDiagonal: return mx == my;
    case BrushStyle::BDiagonal: return mx == 7 - my;
    case BrushStyle::Cross: return mx == 0 || my == 0;
    case BrushStyle::DiagCross: return mx == my || mx == 7 - my;
    }
    return true;
}

// Same tile as above, measured in pixels of scale 1. Example at scale 2/1: x = 0 and x = 1 both
// map to reference 0, so a Vertical line is two pixels thick.
bool brushCovers(BrushStyle style, int x, int y, const DetailScale& scale)
{
    if (scale.isUnit())
        return brushCovers(style, x, y);
    // The lines of the 8 × 8 pattern are where x, y, x − y or x + y is 0 (7) modulo 8;
    // at a larger scale the same sums are taken in pixels of scale 1, which makes the
    // lines scale pixels thick and keeps the diagonals sharp.
    const auto on = [&](long long v, int phase) { return (scale.reference(v) & 7) == phase; };
    switch (style) {
    case BrushStyle::Solid: return true;
    case BrushStyle::Clear: return false;
    case BrushStyle::Horizontal: return on(y, 0);
    case BrushStyle::Vertical: return on(x, 0);
    case BrushStyle::FDiagonal: return on(static_cast<long long>(x) - y, 0);
    case BrushStyle::BDiagonal: return on(static_cast<long long>(x) + y, 7);
    case BrushStyle::Cross: return on(x, 0) || on(y, 0);
    case BrushStyle::DiagCross: return on(static_cast<long long>(x) - y, 0) || on(static_cast<long long>(x) + y, 7);
    }
    return true;
}

namespace {

// Writes on where the hatch covers the pixels x1..x2 of row y and off elsewhere: the
// pattern of the row worked out once (scale 1: its 8 columns) or stepped along the
// row (a larger scale: the sums of the pattern's lines taken in pixels of scale 1).
void hatchSpan(BrushStyle style, const DetailScale& scale, int y, int x1, int x2, uint32_t* row, uint32_t on,
               uint32_t off)
{
    // An empty span writes nothing.
    if (x1 > x2)
        return;
    // Solid and Clear do not depend on position, so the span is filled in one go, on for Solid and
    // off for Clear.
    if (style == BrushStyle::Solid || style == BrushStyle::Clear) {
        std::fill(row + x1, row + x2 + 1, style == BrushStyle::Solid ? on : off);
        return;
    }
    // At scale 1 the row's pattern repeats every 8 columns, so it is built once and indexed by x &
    // 7.
    if (scale.isUnit()) {
        uint32_t pattern[8];
        for (int k = 0; k < 8; ++k)
            pattern[k] = brushCovers(style, k, y) ? on : off;
        for (int x = x1; x <= x2; ++x)
            row[x] = pattern[x & 7];
        return;
    }
    // A horizontal line of the pattern depends only on y, so a row lying on one is covered across
    // the whole span.
    const bool rows = style == BrushStyle::Horizontal || style == BrushStyle::Cross;
    const bool rowOn = rows && (scale.reference(y) & 7) == 0;
    if (rowOn) {
        std::fill(row + x1, row + x2 + 1, on);
        return;
    }
    // Each pattern line as a sum t = x + a·y stepping by one along the row, its position
    // at scale 1 q = floor(t × den ÷ num) kept with its remainder.
    struct Line {
        // q is the position at scale 1, floor(t × den ÷ num); r is t × den − q × num, always in
        // 0..num−1.
        long long q, r;
        int phase;
    } lines[2];
    // Count of lines in use: none for Horizontal (its row is off here), two for DiagCross, one
    // otherwise.
    int n = 0;
    const auto add = [&](long long t, int phase) {
        const long long q = scale.reference(t);
        // Example at scale 3/2 with t = 4: q = floor(8 ÷ 3) = 2 and r = 8 − 6 = 2.
        lines[n++] = Line{q, t * scale.den - q * scale.num, phase};
    };
    switch (style) {
    case BrushStyle::Vertical:
    // Cross needs only its vertical line here, because its horizontal line was handled above.
    case BrushStyle::Cross: add(x1, 0); break;
    case BrushStyle::FDiagonal: add(static_cast<long long>(x1) - y, 0); break;
    case BrushStyle::BDiagonal: add(static_cast<long long>(x1) + y, 7); break;
    case BrushStyle::DiagCross:
        add(static_cast<long long>(x1) - y, 0);
        add(static_cast<long long>(x1) + y, 7);
        break;
    default: break;
    }
    for (int x = x1; x <= x2; ++x) {
        bool covered = false;
        for (int k = 0; k < n; ++k) {
            Line& l = lines[k];
            covered |= (l.q & 7) == l.phase;
            // Moves t on by one. Continuing the example: r becomes 4, which is at least 3, so r =
            // 1 and q = 3, matching floor(10 ÷ 3) for t = 5. No division is needed per pixel.
            l.r += scale.den;
            while (l.r >= scale.num) {
                l.r -= scale.num;
                ++l.q;
            }
        }
        row[x] = covered ? on : off;
    }
}

} // namespace

// Reduces side ÷ reference to lowest terms. Example: side 768, reference 512, gcd 256, giving 3/2.
// A side no larger than the reference, or a non-positive reference, gives the default scale, which
// isUnit treats as scale 1.
DetailScale DetailScale::of(int side, int reference)
{
    if (reference <= 0 || side <= reference)
        return {};
    const int g = std::gcd(side, reference);
    return {side / g, reference / g};
}

// Converts a length at scale 1 to pixels, rounding half up. Example at 3/2: length 3 gives (18 +
// 2) ÷ 4 = 5, that is 4.5 rounded up. The result is kept between 1 and 2^20.
int DetailScale::pixels(int length) const
{
    if (isUnit() || length <= 0)
        return length;
    const long long v = (2LL * length * num + den) / (2LL * den);
    return static_cast<int>(std::clamp<long long>(v, 1, 1 << 20));
}

// Maps a pixel back to scale 1 with floor division, so negative pixels round down too. Example at
// 3/2: p = −1 gives floorDiv(−2, 3) = −1.
long long DetailScale::reference(long long p) const
{
    if (isUnit())
        return p;
    return floorDiv(p * den, num);
}

// Points to pixels at 96 per inch, rounded half down: 12 points give (1152 + 36) ÷ 72 = 16.
int fontPixels(int points) { return (points * 96 + 36) / 72; }

// Estimates a name's box without any font: one em per character, plus a sixteenth of an em
// (rounded up) for height. Characters are counted as UTF-8 bytes that are not continuation bytes
// (10xxxxxx). Example: size 12 gives em 16, so "abc" is 48 × 17.
QSize nameTextBox(std::string_view utf8, int size)
{
    const int em = fontPixels(std::clamp(size, 1, 500));
    int chars = 0;
    for (unsigned char ch : utf8)
        chars += (ch & 0xC0u) != 0x80u;
    return QSize(chars * em, em + (em + 15) / 16);
}

Canvas::Canvas(int width, int height, Color fill) { resize(width, height, fill); }

void Canvas::resize(int width, int height, Color fill)
{
    // The previous picture is replaced, not scaled, and its contents are lost.
    image_ = largeImage(width, height);
    clear(fill);
}

void Canvas::clear(Color color) { image_.fill(toPixel(color)); }

// The face used when a font choice names no family (see makeFont).
QString Canvas::mapFontFamily() { return QStringLiteral("ＭＳ Ｐゴシック"); }

// Registers fallback families that Qt tries when these four Japanese Gothic and Mincho faces are
// not installed. Calling this before any font is resolved lets the map font find a substitute.
void Canvas::installFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), {QStringLiteral("IPAPMincho")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), {QStringLiteral("IPAMincho")});
}

void Canvas::prepareFonts()
{
    // Measures a sample text with the default font on a throwaway 1 × 1 canvas; this makes Qt
    // resolve and load the font before it is first used to draw.
    const Canvas c(1, 1);
    QFontMetrics(c.font()).horizontalAdvance(QStringLiteral("国土数値情報"));
}

// ---------------------------------------------------------------- lines

void Canvas::moveTo(int x, int y)
{
    pos_ = QPoint(x, y);
    // A move starts a new path, so the dash pattern restarts from its first run. Joined segments
    // keep the phase.
    dashPhase_ = 0;
}

void Canvas::setDetailScale(const DetailScale& scale)
{
    // A scale with a zero or negative term, or one below 1, falls back to scale 1. The dash phase
    // is reset because its period depends on num.
    scale_ = scale.num > 0 && scale.den > 0 && scale.num >= scale.den ? scale : DetailScale{};
    dashPhase_ = 0;
}

int Canvas::penPixels() const
{
    // The pen width is kept to 1..64 at scale 1 and to 1..256 once scaled. Example: width 3 at 3/2
    // gives 5 pixels.
    const int given = std::clamp(pen.width, 1, 64);
    return std::clamp(scale_.pixels(given), 1, 256);
}

// The pen's dot: a disc of the pen's width around the pixel (a square for widths 2 and
// 3), kept as one run of columns per row.
void Canvas::stamp(int x, int y, uint32_t px, int w)
{
    // The disc's row extents are cached by width and rebuilt only when the width changes.
    if (disc_.width != w) {
        disc_.width = w;
        // For an odd w the disc spans −(w−1)/2..w/2 around the pixel. For an even w it spans one
        // pixel more on the positive side, and c moves the centre half a pixel that way.
        disc_.lo = -((w - 1) / 2);
        const int hi = w / 2;
        const int c = (w % 2 == 0) ? 1 : 0;
        disc_.from.clear();
        disc_.to.clear();
        for (int dy = disc_.lo; dy <= hi; ++dy) {
            // Starts with an empty extent (from > to). A row that gets no column stays empty, and
            // the drawing loop below skips it.
            int from = hi + 1, to = disc_.lo - 1;
            for (int dx = disc_.lo; dx <= hi; ++dx) {
                // Works in doubled coordinates so that the half-pixel centre stays an integer.
                // Example w = 4: ex and ey are in {−3, −1, 1, 3}; the corners (9 + 9 = 18 > 16)
                // are left out and the rest kept, so the dot is a rounded 4 × 4.
                const int ex = 2 * dx - c;
                const int ey = 2 * dy - c;
                if (ex * ex + ey * ey > w * w)
                    continue;
                from = std::min(from, dx);
                to = std::max(to, dx);
            }
            disc_.from.push_back(from);
            disc_.to.push_back(to);
        }
    }
    const int W = image_.width(), H = image_.height();
    const bool xorMode = pen.mode == PenMode::Xor;
    uint8_t* bits = image_.bits();
    const qsizetype bpl = image_.bytesPerLine();
    for (size_t k = 0; k < disc_.from.size(); ++k) {
        const int yy = y + disc_.lo + static_cast<int>(k);
        if (yy < 0 || yy >= H)
            continue;
        const int xa = std::max(0, x + disc_.from[k]);
        const int xb = std::min(W - 1, x + disc_.to[k]);
        uint32_t* row = reinterpret_cast<uint32_t*>(bits + yy * bpl);
        for (int xx = xa; xx <= xb; ++xx) {
            // Xor flips only the colour bits and leaves the alpha byte as it was.
            if (xorMode)
                row[xx] ^= px & 0x00FFFFFFu;
            else
                row[xx] = px;
        }
    }
}

// A cross-section of a wide dashed line: w pixels across the line's minor axis.
void Canvas::crossSection(int x, int y, bool xMajor, uint32_t px, int w)
{
    // Centres the w pixels as stamp does: for an even w the extra pixel is on the positive side.
    const int lo = -((w - 1) / 2);
    const int hi = w / 2;
    // Along a mostly horizontal line the cross-section is a column; along a mostly vertical one it
    // is a row.
    if (xMajor) {
        if (x < 0 || x >= image_.width())
            return;
        const int ya = std::max(0, y + lo), yb = std::min(image_.height() - 1, y + hi);
        uint8_t* bits = image_.bits();
        const qsizetype bpl = image_.bytesPerLine();
        for (int yy = ya; yy <= yb; ++yy)
            reinterpret_cast<uint32_t*>(bits + yy * bpl)[x] = px;
    } else {
        if (y < 0 || y >= image_.height())
            return;
        const int xa = std::max(0, x + lo), xb = std::min(image_.width() - 1, x + hi);
        uint32_t* row = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        // The max guards the case where clipping leaves xb below xa, making the range empty
        // instead of reversed.
        std::fill(row + xa, row + std::max(xa, xb + 1), px);
    }
}

// Draws from the current position to (x1, y1) and moves the position there. A thin or dashed line
// leaves out its end pixel, so a polyline draws each joint once.
void Canvas::lineTo(int x1, int y1)
{
    const int x0 = pos_.x();
    const int y0 = pos_.y();
    // The position moves even when nothing is drawn.
    pos_ = QPoint(x1, y1);
    if (pen.style == PenStyle::Clear || image_.isNull())
        return;
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    // One pixel per step along the longer axis.
    const long long steps = std::max(adx, ady);
    const int width = penPixels();
    const bool wide = width > 1;
    // A dotted or dashed pen wider than 1 draws solid lines. A thin one keeps its pattern
    // at a detail scale, drawn as wide as the scale and with runs as long.
    const DashPattern dash = pen.width > 1 ? DashPattern{nullptr, 0, 0} : dashPattern(pen.style);
    const bool dashed = dash.runs != nullptr;
    const int phase = dashPhase_;
    // The phase repeats after 24 pixels of scale 1 (the longest pattern and a multiple of
    // the others), which are 24 × num ÷ den pixels here: 24 × num keeps whole runs.
    dashPhase_ = static_cast<int>(scale_.isUnit() ? (dashPhase_ + steps) % 24 : (dashPhase_ + steps) % (24LL * scale_.num));
    // A zero-length move draws nothing with a thin pen; a wide solid pen leaves its round dot.
    if (steps == 0) {
        if (wide && !dashed)
            stamp(x0, y0, toPixel(pen.color), width);
        return;
    }
    // Fast path for the common case: a thin solid segment wholly inside the picture.
    if (!wide && !dashed && x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < image_.width() &&
        x1 < image_.width() && y0 < image_.height() && y1 < image_.height()) {
        thinSegment(x0, y0, x1, y1);
        return;
    }
    // Pixels i = 0 .. steps - 1 (a wide solid pen also stamps the end, its round cap).
    const bool xMajor = adx >= ady;
    const long long A = steps;
    const long long a = xMajor ? ady : adx;
    const int sMaj = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMin = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long m0 = xMajor ? x0 : y0;
    const long long n0 = xMajor ? y0 : x0;
    // A wide pen's dot or cross-section can reach into the picture from a centre up to width
    // pixels outside it, so clipping keeps those centres.
    const int margin = wide ? width : 0;
    const long long majLo = -margin, majHi = (xMajor ? image_.width() : image_.height()) - 1 + margin;
    const long long minLo = -margin, minHi = (xMajor ? image_.height() : image_.width()) - 1 + margin;
    // Only a wide solid pen includes i = steps, the end pixel.
    long long iLo = 0, iHi = wide && !dashed ? steps : steps - 1;
    // Clip along the major axis: m0 + i·sMaj within [majLo, majHi].
    if (sMaj > 0) {
        // Works out the range of steps whose centres fall inside the margin, so long lines that
        // pass mostly outside the picture are not walked pixel by pixel.
        iLo = std::max(iLo, majLo - m0);
        iHi = std::min(iHi, majHi - m0);
    } else {
        iLo = std::max(iLo, m0 - majHi);
        iHi = std::min(iHi, m0 - majLo);
    }
    // Along the minor axis the offset is k(i) = floor((2·i·a + A) / 2A), non-decreasing.
    {
        // The allowed minor offsets, measured in the direction of sMin.
        const long long kLo = sMin > 0 ? minLo - n0 : n0 - minHi;
        const long long kHi = sMin > 0 ? minHi - n0 : n0 - minLo;
        // A line along the major axis either lies within the minor range or misses the picture
        // entirely.
        if (a == 0) {
            if (kLo > 0 || kHi < 0)
                return;
        } else {
            // k(i) >= kLo  ⇔  i >= ceil((2A·kLo − A) / 2a);  k(i) <= kHi  ⇔  i < (2A·(kHi+1) − A) / 2a
            iLo = std::max(iLo, ceilDiv(2 * A * kLo - A, 2 * a));
            iHi = std::min(iHi, ceilDiv(2 * A * (kHi + 1) - A, 2 * a) - 1);
        }
    }
    if (iLo > iHi)
        return;
    const uint32_t px = toPixel(pen.color);
    // gap_, when set, is written into the skipped runs of a dashed line as a plain overwrite, even
    // with an Xor pen.
    const uint32_t gapPx = gap_ ? toPixel(*gap_) : 0;
    // Starts the stepping at iLo rather than 0: n is n0 plus the minor offset k(iLo), and err is
    // 2·iLo·a + A reduced modulo 2A.
    long long num = 2 * iLo * a + A;
    long long n = n0 + sMin * floorDiv(num, 2 * A);
    long long err = num - floorDiv(num, 2 * A) * 2 * A;
    long long m = m0 + sMaj * iLo;
    uint8_t* bits = image_.bits();
    const qsizetype bpl = image_.bytesPerLine();
    const int W = image_.width();
    const int H = image_.height();
    const bool unit = scale_.isUnit();
    const auto on = [&](long long i) {
        const long long p = phase + i;
        // At a detail scale the phase is taken back to scale 1 before the pattern is looked up,
        // which stretches every run by num ÷ den.
        return dashOn(dash, static_cast<int>((unit ? p : scale_.reference(p)) % dash.length));
    };
    for (long long i = iLo; i <= iHi; ++i) {
        const int x = static_cast<int>(xMajor ? m : n);
        const int y = static_cast<int>(xMajor ? n : m);
        if (wide) {
            // Reaching here means the pen is wider than one pixel only because of the scale; see
            // the comment on dash.
            if (!dashed)
                stamp(x, y, px, width);
            else if (on(i))
                crossSection(x, y, xMajor, px, width);
            else if (gap_)
                crossSection(x, y, xMajor, gapPx, width);
        } else if (x >= 0 && y >= 0 && x < W && y < H) {
            uint32_t* p = reinterpret_cast<uint32_t*>(bits + y * bpl) + x;
            if (!dashed || on(i)) {
                if (pen.mode == PenMode::Xor)
                    *p ^= px & 0x00FFFFFFu;
                else
                    *p = px;
            } else if (gap_) {
                *p = gapPx;
            }
        }
        m += sMaj;
        err += 2 * a;
        // Adding 2a per step and subtracting 2A on overflow keeps err equal to 2·i·a + A modulo
        // 2A, so n steps exactly when k(i) does.
        if (err >= 2 * A) {
            err -= 2 * A;
            n += sMin;
        }
    }
}

// A thin solid segment inside the picture, end pixel excluded; the same pixels as the
// clipped loop below (Bresenham with ties rounded up along the minor axis).
void Canvas::thinSegment(int x0, int y0, int x1, int y1)
{
    // Only called by lineTo once both ends are known to be inside the picture; that is why it
    // writes without any bounds checks.
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int adx = dx < 0 ? -dx : dx;
    const int ady = dy < 0 ? -dy : dy;
    // Row stride in pixels rather than bytes, so the pointer moves by one pixel or one row per
    // step.
    const qsizetype bpl = image_.bytesPerLine() / 4;
    uint32_t* p = reinterpret_cast<uint32_t*>(image_.bits()) + y0 * bpl + x0;
    const qsizetype stepX = dx < 0 ? -1 : 1;
    const qsizetype stepY = dy < 0 ? -bpl : bpl;
    const bool xMajor = adx >= ady;
    const int A = xMajor ? adx : ady;
    const int a = xMajor ? ady : adx;
    const qsizetype stepMaj = xMajor ? stepX : stepY;
    const qsizetype stepMin = xMajor ? stepY : stepX;
    const uint32_t px = toPixel(pen.color);
    const bool xorMode = pen.mode == PenMode::Xor;
    // Starting at A is i = 0 of lineTo's num, so both functions choose the same minor steps.
    int err = A; // 2·i·a + A, kept below 2A
    for (int i = 0; i < A; ++i) {
        if (xorMode)
            *p ^= px & 0x00FFFFFFu;
        else
            *p = px;
        p += stepMaj;
        err += 2 * a;
        if (err >= 2 * A) {
            err -= 2 * A;
            p += stepMin;
        }
    }
}

void Canvas::polyline(const QPoint* points, int count)
{
    // A single point only moves the position.
    if (count <= 0)
        return;
    moveTo(points[0].x(), points[0].y());
    for (int i = 1; i < count; ++i)
        lineTo(points[i].x(), points[i].y());
}

// ---------------------------------------------------------------- areas

void Canvas::plotSpan(int y, int x1, int x2, uint32_t px, PenMode mode)
{
    // Clips the span to the picture. A span lying wholly to one side leaves x1 > x2, and the loop
    // then writes nothing.
    if (y < 0 || y >= image_.height())
        return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, image_.width() - 1);
    uint32_t* row = reinterpret_cast<uint32_t*>(image_.scanLine(y));
    for (int x = x1; x <= x2; ++x) {
        if (mode == PenMode::Xor)
            row[x] ^= px & 0x00FFFFFFu;
        else
            row[x] = px;
    }
}

// The corners (x1, y1) and (x2, y2) may be given in either order; the right and bottom edges are
// exclusive.
void Canvas::fillRect(int x1, int y1, int x2, int y2)
{
    if (brush.style == BrushStyle::Clear)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Clipping to the picture; a rectangle with no area after clipping draws nothing.
    const int xa = std::max(x1, 0), xb = std::min(x2, image_.width());
    const int ya = std::max(y1, 0), yb = std::min(y2, image_.height());
    if (xa >= xb || ya >= yb)
        return;
    const uint32_t px = toPixel(brush.color);
    uint32_t* bits = reinterpret_cast<uint32_t*>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / 4;
    for (int y = ya; y < yb; ++y) {
        uint32_t* row = bits + y * stride;
        if (brush.style == BrushStyle::Solid) {
            // A solid brush needs no per-pixel test, so each row is one fill.
            std::fill(row + xa, row + std::max(xa, xb), px);
        } else {
            for (int x = xa; x < xb; ++x)
                if (covers(brush.style, x, y))
                    row[x] = px;
        }
    }
}

// Fills [x1, x2) × [y1, y2) with the brush first and then draws the pen outline along its inner
// edge, so the outline lies over the fill.
void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    fillRect(x1, y1, x2, y2);
    if (pen.style == PenStyle::Clear || x2 <= x1 || y2 <= y1)
        return;
    const QPoint saved = pos_;
    moveTo(x1, y1);
    // Each lineTo leaves out its end pixel, and the last edge closes back at the start, so every
    // corner is drawn exactly once, which matters for an Xor pen.
    lineTo(x2 - 1, y1);
    lineTo(x2 - 1, y2 - 1);
    lineTo(x1, y2 - 1);
    lineTo(x1, y1);
    if (x2 - 1 == x1 || y2 - 1 == y1) // a degenerate box still shows its pixel
        setPixel(x1, y1, pen.color);
    // Drawing the box leaves the current position where it was.
    pos_ = saved;
}

// Draws a mask made by QPainter (white where covered) onto the picture: with the brush
// pattern (interior) or the pen colour and mode (outline).
void Canvas::applyMask(const QImage& mask, const QRect& where, bool useBrush)
{
    // Only mask pixels with non-zero colour count; black, makeMask's fill, means not covered.
    const uint32_t px = toPixel(useBrush ? brush.color : pen.color);
    for (int my = 0; my < mask.height(); ++my) {
        const int y = where.y() + my;
        if (y < 0 || y >= image_.height())
            continue;
        const uint32_t* m = reinterpret_cast<const uint32_t*>(mask.constScanLine(my));
        uint32_t* row = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        for (int mx = 0; mx < mask.width(); ++mx) {
            const int x = where.x() + mx;
            if (x < 0 || x >= image_.width() || (m[mx] & 0xFFFFFFu) == 0)
                continue;
            if (useBrush) {
                if (covers(brush.style, x, y))
                    row[x] = px;
            } else if (pen.mode == PenMode::Xor) {
                row[x] ^= px & 0x00FFFFFFu;
            } else {
                row[x] = px;
            }
        }
    }
}

namespace {
// A mask covering the rectangle (clipped to the picture with a margin), with a painter
// translated so picture coordinates can be used.
struct Mask {
    QImage image;
    QRect where;
};
// The margin leaves room for pen width past the shape's bounding box. A box that misses the
// picture gives a null image, which callers take as nothing to draw.
Mask makeMask(QRect bounds, const QImage& picture, int margin)
{
    bounds.adjust(-margin, -margin, margin, margin);
    const QRect clip = bounds.intersected(picture.rect());
    Mask m;
    m.where = clip;
    if (!clip.isEmpty()) {
        m.image = QImage(clip.size(), QImage::Format_RGB32);
        // Opaque black: applyMask reads this as not covered.
        m.image.fill(0xFF000000u);
    }
    return m;
}
// Maps pen styles to Qt's so that ellipse outlines follow the dash style; other styles draw solid.
Qt::PenStyle qtPenStyle(PenStyle s)
{
    switch (s) {
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Clear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}
} // namespace

// Fills the polygon with the brush through a QPainter mask (QPainter's default odd-even rule),
// then strokes it with lineTo, including the closing edge. Fewer than two points draw nothing.
void Canvas::polygon(const std::vector<QPoint>& points)
{
    if (points.size() < 2)
        return;
    QPolygon poly(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        poly[static_cast<int>(i)] = points[i];
    const int margin = penPixels() + 1;
    Mask fill = makeMask(poly.boundingRect(), image_, margin);
    // A null mask means the polygon and its pen margin miss the picture, so the outline is skipped
    // too.
    if (fill.image.isNull())
        return;
    if (brush.style != BrushStyle::Clear) {
        QPainter p(&fill.image);
        p.translate(-fill.where.topLeft());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(poly);
        p.end();
        applyMask(fill.image, fill.where, true);
    }
    if (pen.style != PenStyle::Clear) {
        // The outline is drawn with lineTo so it matches other lines pixel for pixel, including
        // dashes and the detail scale. The current position is restored afterwards.
        const QPoint saved = pos_;
        moveTo(points[0].x(), points[0].y());
        for (size_t i = 1; i < points.size(); ++i)
            lineTo(points[i].x(), points[i].y());
        lineTo(points[0].x(), points[0].y());
        pos_ = saved;
    }
}

// Draws the ellipse inscribed in [x1, x2) × [y1, y2) (corners in either order). A box under one
// pixel wide or tall draws nothing.
void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    const QRect box(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    const int margin = penPixels() + 1;
    if (brush.style != BrushStyle::Clear) {
        Mask fill = makeMask(box, image_, margin);
        if (!fill.image.isNull()) {
            QPainter p(&fill.image);
            p.translate(-fill.where.topLeft());
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
            p.end();
            applyMask(fill.image, fill.where, true);
        }
    }
    if (pen.style != PenStyle::Clear) {
        Mask outline = makeMask(box, image_, margin);
        if (!outline.image.isNull()) {
            QPainter p(&outline.image);
            p.translate(-outline.where.topLeft());
            QPen qp(Qt::white);
            const int w = penPixels();
            // Width 0 gives Qt's one-pixel cosmetic pen for a thin line.
            qp.setWidth(w > 1 ? w : 0);
            // As in lineTo, only a thin pen keeps its dash style; a wider one draws solid.
            qp.setStyle(pen.width > 1 ? Qt::SolidLine : qtPenStyle(pen.style));
            p.setPen(qp);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
            p.end();
            applyMask(outline.image, outline.where, false);
        }
    }
}

// ---------------------------------------------------------------- text

void Canvas::setFont(int size, Color color, const QString& family, bool bold)
{
    // A colour change alone keeps the cached font, metrics and stamps, since stamps hold pixel
    // runs without colour.
    if (size != fontSize_ || family != fontFamily_ || bold != fontBold_) {
        font_.reset();
        metrics_.reset();
        stamps_ = nullptr;
    }
    fontSize_ = size;
    fontColor_ = color;
    fontFamily_ = family;
    fontBold_ = bold;
}

// Built on first use and cached until setFont changes the face.
const QFont& Canvas::font() const
{
    if (!font_)
        font_ = makeFont();
    return *font_;
}

const QFontMetrics& Canvas::metrics() const
{
    if (!metrics_)
        metrics_.emplace(font());
    return *metrics_;
}

QFont Canvas::makeFont() const { return makeFont(FontChoice{fontSize_, fontFamily_, fontBold_}); }

QFont Canvas::makeFont(const FontChoice& choice)
{
    // An empty family falls back to mapFontFamily; the size is given in points and clamped to
    // 1..500.
    QFont f(choice.family.isEmpty() ? mapFontFamily() : choice.family);
    f.setPixelSize(std::max(1, fontPixels(std::clamp(choice.size, 1, 500))));
    f.setBold(choice.bold);
    // Turning antialiasing off makes glyphs two-coloured, which makeTextStamp needs to record them
    // as runs.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

int Canvas::textWidth(std::string_view utf8) const
{
    return metrics().horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// The height is the font's line height and does not depend on the text.
int Canvas::textHeight(std::string_view) const { return metrics().height(); }

namespace {

using TextStamp = Canvas::TextStamp;

// A text as the map font writes it, kept per font and text. The map font draws without
// antialiasing, so a glyph pixel is the font colour and every other pixel is left as it
// was: writing the runs gives the very pixels drawing the text would, without shaping it
// again.
TextStamp makeTextStamp(const QString& text, const QFont& font, const QFontMetrics& fm)
{
    TextStamp t;
    t.advance = fm.horizontalAdvance(text);
    t.height = fm.height();
    // The padding leaves room for glyph parts that reach outside the advance and the line height.
    const int pad = font.pixelSize() + 4;
    QImage mask(std::max(1, t.advance + 2 * pad), fm.height() + 2 * pad, QImage::Format_ARGB32);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(QColor(Qt::white));
        // The baseline sits at pad + ascent, so each run's offsets are relative to the top-left of
        // the text box that textOut uses.
        p.drawText(pad, pad + fm.ascent(), text);
    }
    for (int y = 0; y < mask.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width();) {
            const uint32_t a = row[x] >> 24;
            // Any partial alpha means the glyphs were not drawn in two colours. The stamp comes
            // back with usable false, and textOut draws the text with QPainter.
            if (a != 0 && a != 0xFF)
                return t; // not a two-colour rendering: written the slow way
            if (a == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < mask.width() && (row[x] >> 24) == 0xFF)
                ++x;
            // Stores the row offset, the first column and the end column (exclusive), all relative
            // to the text origin.
            t.runs.push_back({y - pad, start - pad, x - pad});
        }
    }
    t.usable = true;
    return t;
}

// is_transparent, together with std::equal_to<>, lets find and contains take a string_view without
// building a std::string for every lookup.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

} // namespace

// The kept texts of one font, by their UTF-8 text.
struct Canvas::StampTable {
    std::unordered_map<std::string, TextStamp, TextHash, std::equal_to<>> texts;
};

Canvas::StampTable& Canvas::stampTableOf(const QFont& font)
{
    // One table per font for the whole program; a font's table lives as long as it.
    static std::unordered_map<QString, std::unique_ptr<StampTable>> fonts;
    // Keyed by QFont::key, so canvases that use the same font share the same table.
    std::unique_ptr<StampTable>& t = fonts[font.key()];
    if (!t)
        t = std::make_unique<StampTable>();
    return *t;
}

const Canvas::TextStamp& Canvas::textStamp(std::string_view utf8) const
{
    // The table pointer is cached until setFont drops it.
    if (!stamps_)
        stamps_ = &stampTableOf(font());
    auto& texts = stamps_->texts;
    if (auto it = texts.find(utf8); it != texts.end())
        return it->second;
    // Clearing also drops the entries that earlier calls returned references to.
    if (texts.size() > 100000)
        texts.clear(); // a bound for very long sessions
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return texts.emplace(std::string(utf8), makeTextStamp(text, font(), metrics())).first->second;
}

// Builds stamps without touching any shared table; keepTexts can store them afterwards.
std::vector<Canvas::TextStamp> Canvas::layOutTexts(const FontChoice& choice, const std::vector<std::string>& texts)
{
    const QFont font = makeFont(choice);
    const QFontMetrics fm(font);
    std::vector<TextStamp> stamps;
    stamps.reserve(texts.size());
    for (const std::string& t : texts)
        stamps.push_back(makeTextStamp(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())), font, fm));
    return stamps;
}

// Reports whether the shared table for that font already holds the text.
bool Canvas::keepsText(const FontChoice& choice, std::string_view utf8)
{
    return stampTableOf(makeFont(choice)).texts.contains(utf8);
}

void Canvas::keepTexts(const FontChoice& choice, const std::vector<std::string>& texts, std::vector<TextStamp> stamps)
{
    // Stamps are matched to texts by index, so lists of different lengths are ignored.
    if (stamps.size() != texts.size())
        return;
    auto& kept = stampTableOf(makeFont(choice)).texts;
    // Adds nothing rather than clear the table, which would drop stamps already in use.
    if (kept.size() + texts.size() > 100000)
        return; // textStamp makes them again when asked
    for (size_t i = 0; i < texts.size(); ++i)
        kept.try_emplace(texts[i], std::move(stamps[i]));
}

// Writes the text with its top-left at (x, y). A non-clear brush first fills the text's box
// (advance × height) with the brush colour, always solid whatever its style.
void Canvas::textOut(int x, int y, std::string_view utf8)
{
    if (image_.isNull())
        return;
    const TextStamp& stamp = textStamp(utf8);
    if (brush.style != BrushStyle::Clear) {
        // Only the style is changed for the fill, and the brush is restored right after.
        const Brush saved = brush;
        brush.style = BrushStyle::Solid;
        fillRect(x, y, x + stamp.advance, y + stamp.height);
        brush = saved;
    }
    // QColor::fromRgb on a QRgb makes the ink fully opaque.
    const QRgb ink = QColor::fromRgb(toPixel(fontColor_)).rgba();
    if (stamp.usable) {
        const int w = image_.width(), h = image_.height();
        uint32_t* bits = reinterpret_cast<uint32_t*>(image_.bits());
        const qsizetype stride = image_.bytesPerLine() / 4;
        for (const TextStamp::Run& r : stamp.runs) {
            const int yy = y + r.dy;
            if (yy < 0 || yy >= h)
                continue;
            // The run's end is exclusive, so clipping against the width w, not w − 1, is right.
            const int x0 = std::max(0, x + r.x0), x1 = std::min(w, x + r.x1);
            if (x0 >= x1)
                continue;
            std::fill_n(bits + yy * stride + x0, x1 - x0, ink);
        }
        return;
    }
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFont& font = this->font();
    const QFontMetrics& fm = metrics();
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(QColor::fromRgb(ink));
    // The baseline is drawn at y + ascent, the same place as the stamp's runs.
    p.drawText(x, y + fm.ascent(), text);
}

// ---------------------------------------------------------------- flood fill

namespace {

// Runs along a row: the first index from i (below end) whose pixel is not v, or is v;
// end when there is none. Short runs pixel by pixel, long ones eight at a time.
constexpr int kShortRun = 16;
// Checks up to 16 pixels one by one; a run still going after that is checked eight pixels per test
// by OR-ing the XORs, then finished one by one.
inline int skipEqual(const uint32_t* r, int i, int end, uint32_t v)
{
    const int stop = std::min(end, i + kShortRun);
    while (i < stop && r[i] == v)
        ++i;
    if (i < stop)
        return i;
    while (i + 8 <= end && ((r[i] ^ v) | (r[i + 1] ^ v) | (r[i + 2] ^ v) | (r[i + 3] ^ v) | (r[i + 4] ^ v) |
                            (r[i + 5] ^ v) | (r[i + 6] ^ v) | (r[i + 7] ^ v)) == 0)
        i += 8;
    while (i < end && r[i] == v)
        ++i;
    return i;
}
// Same pattern as skipEqual, but stops at the first pixel equal to v.
inline int skipOther(const uint32_t* r, int i, int end, uint32_t v)
{
    const int stop = std::min(end, i + kShortRun);
    while (i < stop && r[i] != v)
        ++i;
    if (i < stop)
        return i;
    while (i + 8 <= end && ((r[i] == v) | (r[i + 1] == v) | (r[i + 2] == v) | (r[i + 3] == v) | (r[i + 4] == v) |
                            (r[i + 5] == v) | (r[i + 6] == v) | (r[i + 7] == v)) == 0)
        i += 8;
    while (i < end && r[i] != v)
        ++i;
    return i;
}
// The first index going left from i (down to 0) whose pixel is v and whose left
// neighbour is not (or 0).
inline int runStart(const uint32_t* r, int i, uint32_t v)
{
    const int stop = std::max(0, i - kShortRun);
    while (i > stop && r[i - 1] == v)
        --i;
    if (i > stop)
        return i;
    while (i >= 8 && ((r[i - 1] ^ v) | (r[i - 2] ^ v) | (r[i - 3] ^ v) | (r[i - 4] ^ v) | (r[i - 5] ^ v) |
                      (r[i - 6] ^ v) | (r[i - 7] ^ v) | (r[i - 8] ^ v)) == 0)
        i -= 8;
    while (i > 0 && r[i - 1] == v)
        --i;
    return i;
}

} // namespace

// Fills the 4-connected region of pixels equal to target that contains (x, y), and returns how
// many pixels it filled. A start outside the picture, or on another colour, fills nothing and
// returns 0.
long Canvas::floodFill(int x, int y, Color target)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return 0;
    const uint32_t tgt = toPixel(target);
    uint8_t* bits = image_.bits();
    const qsizetype bpl = image_.bytesPerLine();
    auto row = [&](int yy) { return reinterpret_cast<uint32_t*>(bits + yy * bpl); };
    if (row(y)[x] != tgt)
        return 0;
    const bool solid = brush.style == BrushStyle::Solid;
    const uint32_t brushPx = toPixel(brush.color);
    // Solid fills write the brush colour directly (filled pixels no longer match);
    // otherwise the region is first marked with a value no pixel of the picture has.
    uint32_t mark = (solid && brushPx != tgt) ? brushPx : kSentinel;
    const int W = image_.width();
    const int H = image_.height();
    struct Span {
        int y, x1, x2;
    };
    // The buffers keep their room from fill to fill (a replay fills a thousand regions
    // per drawing); the spans are kept only for a hatched fill's second pass.
    static thread_local std::vector<Span> spans;
    static thread_local std::vector<QPoint> stack;
    spans.clear();
    stack.clear();
    // A Clear brush also takes this path: hatchSpan writes the target back, so the picture is
    // unchanged but the count is still returned.
    const bool hatched = mark == kSentinel;
    stack.emplace_back(x, y);
    long count = 0;
    while (!stack.empty()) {
        const QPoint s = stack.back();
        stack.pop_back();
        uint32_t* r = row(s.y());
        // A seed can be pushed more than once or already lie in a filled run, so it is checked
        // again when popped.
        if (r[s.x()] != tgt)
            continue;
        // Extends the seed to its whole run in the row. Example: target pixels 3..7 with a seed at
        // 5 give l = 3 and rr = 7, and 5 pixels are counted.
        const int l = runStart(r, s.x(), tgt);
        const int rr = skipEqual(r, s.x(), W, tgt) - 1;
        std::fill(r + l, r + rr + 1, mark);
        count += rr - l + 1;
        if (hatched)
            spans.push_back({s.y(), l, rr});
        // Pushes one seed for each run of target pixels in the rows above and below within l..rr.
        // Diagonal neighbours are not joined.
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < 0 || ny >= H)
                continue;
            const uint32_t* n = row(ny);
            int i = l;
            while (i <= rr) {
                i = skipOther(n, i, rr + 1, tgt);
                if (i > rr)
                    break;
                stack.emplace_back(i, ny);
                i = skipEqual(n, i, rr + 1, tgt);
            }
        }
    }
    if (hatched) {
        for (const Span& sp : spans)
            hatchSpan(brush.style, scale_, sp.y, sp.x1, sp.x2, row(sp.y), brushPx, tgt);
    }
    return count;
}

// ---------------------------------------------------------------- pixels and pictures

std::optional<Color> Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return std::nullopt;
    return fromPixel(reinterpret_cast<const uint32_t*>(image_.constScanLine(y))[x]);
}

void Canvas::setPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    reinterpret_cast<uint32_t*>(image_.scanLine(y))[x] = toPixel(color);
}

// Copies srcRect into dst with nearest-neighbour scaling: sx = srcX + dx × srcW ÷ dstW, rounded
// down. Example srcW 4, dstW 8: dx 0 and 1 read column 0, dx 2 and 3 read column 1. Pixels outside
// either image are skipped.
void Canvas::copyRect(const QRect& dst, const QImage& src, const QRect& srcRect)
{
    if (dst.isEmpty() || srcRect.isEmpty() || src.isNull())
        return;
    // Other formats are converted so each pixel can be read as one uint32_t.
    const QImage s = src.format() == QImage::Format_RGB32 ? src : src.convertToFormat(QImage::Format_RGB32);
    for (int dy = 0; dy < dst.height(); ++dy) {
        const int y = dst.y() + dy;
        if (y < 0 || y >= image_.height())
            continue;
        const int sy = srcRect.y() + static_cast<int>(static_cast<long long>(dy) * srcRect.height() / dst.height());
        if (sy < 0 || sy >= s.height())
            continue;
        const uint32_t* sr = reinterpret_cast<const uint32_t*>(s.constScanLine(sy));
        uint32_t* dr = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        for (int dx = 0; dx < dst.width(); ++dx) {
            const int x = dst.x() + dx;
            if (x < 0 || x >= image_.width())
                continue;
            const int sx = srcRect.x() + static_cast<int>(static_cast<long long>(dx) * srcRect.width() / dst.width());
            if (sx < 0 || sx >= s.width())
                continue;
            // Copied pixels are made opaque.
            dr[x] = sr[sx] | 0xFF000000u;
        }
    }
}

// Draws the bitmap at (x, y). White pixels are left out, or written as whiteColor when one is
// given; every other pixel is written opaque in its own colour.
void Canvas::drawBitmap(int x, int y, const QImage& bitmap, std::optional<Color> whiteColor)
{
    if (bitmap.isNull())
        return;
    const QImage b = bitmap.convertToFormat(QImage::Format_RGB32);
    const uint32_t white = 0xFFFFFFu;
    for (int by = 0; by < b.height(); ++by) {
        const int yy = y + by;
        if (yy < 0 || yy >= image_.height())
            continue;
        const uint32_t* sr = reinterpret_cast<const uint32_t*>(b.constScanLine(by));
        uint32_t* dr = reinterpret_cast<uint32_t*>(image_.scanLine(yy));
        for (int bx = 0; bx < b.width(); ++bx) {
            const int xx = x + bx;
            if (xx < 0 || xx >= image_.width())
                continue;
            // Alpha is ignored, so the white test looks only at the colour.
            const uint32_t v = sr[bx] & 0xFFFFFFu;
            if (v == white) {
                if (whiteColor)
                    dr[xx] = toPixel(*whiteColor);
            } else {
                dr[xx] = v | 0xFF000000u;
            }
        }
    }
}

} // namespace oboro
