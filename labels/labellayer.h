#pragma once
// The label layer: every shown row of the label table written over the finished map,
// its text on an opaque box of the background colour (white with 白抜き), with the
// mark centred on the point (マーク) or the text's top-left corner on the point.
//
// Each character is rendered once per font size exactly as the canvas writes it and kept
// as runs of glyph pixels; a text of such characters is their glyphs set side by side at
// their advances (the map font has no kerning or ligatures between them, and draws whole
// pixels at whole-pixel positions). A text with anything else in it (combining marks,
// right-to-left or format characters, characters of a fallback font) is written whole.
// Each text keeps its glyph pixels as bit rows. A drawing goes from the last row to the
// first over a bitmap of the pixels already written and writes only pixels not yet
// written (the box in the background colour, the glyphs in the row's colour): the
// picture of writing the rows in table order, with every pixel written at most once
// however many labels overlap, so thousands of labels cost little, the first time as
// every time after.
#include "common/canvas.h"
#include "labels/labeltable.h"
#include "view/display.h"
#include "view/projection.h"

#include <QPainter>
#include <QRawFont>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace oboro {

// The size factors of 文字ｻｲｽﾞ: ×0.8 ×0.9 ×1.0 ×1.2 ×1.5 ×2.0.
inline constexpr float kLabelSizeFactors[6] = {0.8f, 0.9f, 1.0f, 1.2f, 1.5f, 2.0f};
inline constexpr int kLabelStandardFactor = 2; // ×1.0
inline constexpr Color kLabelHighlightColor = 0x0000FF; // red

// The label window's switches that the drawing reads.
struct LabelLook {
    bool marks = true;      // マーク
    bool texts = true;      // ラベル
    bool fixedSize = true;  // 文字ｻｲｽﾞ固定
    bool whiteBack = false; // 白抜き
    int factor = kLabelStandardFactor; // index into kLabelSizeFactors
    int highlightRow = -1;  // drawn red (search, centring)
    bool operator==(const LabelLook&) const = default;
};

// Which railway station rows are drawn: with 主要駅 only those of main-station files,
// and with 駅名 the line kinds of the line attributes window (JR only, or all but JR).
struct StationFilter {
    bool mainOnly = false;
    bool jrOnly = false;
    bool notJr = false;
    bool operator==(const StationFilter&) const = default;
    bool skips(const LabelRow& row) const
    {
        return row.rail && ((mainOnly && !row.mainStations) || (jrOnly && !row.jr) || (notJr && row.jr));
    }
};

// The font size (points) a row of base size is drawn with: size × factor, and with the
// size not fixed × the view's size factor ÷ its reduction, truncated once. A fixed size
// grows with print pictures above 1800 pixels (side ÷ 1800 times), as the names do.
int labelFontSize(int baseSize, const LabelLook& look, const ViewState& view);

class LabelPainter {
public:
    // Draws the shown rows in table order (station rows as the filter lets them).
    void draw(Canvas& canvas, const ViewState& view, const DisplayState& display, const LabelTable& table,
              const LabelLook& look, const StationFilter& stations = {});
    LabelPainter() = default;
    LabelPainter(const LabelPainter&) = delete;
    LabelPainter& operator=(const LabelPainter&) = delete;
    ~LabelPainter();
    size_t cachedRuns() const { return runs_.size(); }

private:
    // Runs of glyph pixels, each a row and columns [x0, x1), from the top-left corner of
    // the text's box, with their bounding box.
    struct Span {
        int dy, x0, x1; // a text written whole may be wider than 16 bits hold
    };
    struct Stamp {
        int left = 0, top = 0, right = 0, bottom = 0; // exclusive right and bottom
        std::vector<Span> spans;
    };
    // A character of a size: its advance and its pixels; not usable where it cannot be
    // set beside others (the text is then written whole).
    struct Glyph {
        bool usable = false;
        int advance = 0;
        Stamp stamp;
    };
    // The font, metrics and characters of a size, as the canvas writes with them.
    struct Face {
        Canvas font;      // holds the font and metrics textOut writes with
        QRawFont primary; // the font itself, without the fonts that stand in for it
        bool sideBySide = false; // whether the font sets characters without regard to neighbours
        int margin = 0;   // around a text on the mask, for pixels that reach out of its box
        int height = 0, ascent = 0;
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    // A text as the canvas writes it, relative to its anchor: the box (filled with the
    // background) and the glyph pixels over it (some may reach out of the box).
    struct Run {
        int width = 0, height = 0;   // the box, from the anchor
        int left = 0, top = 0;       // the bounding box of box and glyphs, from the anchor
        int right = 0, bottom = 0;   // (exclusive)
        struct Part {
            const Stamp* stamp;
            int x;
        };
        std::vector<Part> parts;     // the glyphs along the text (while it is put together)
        std::unique_ptr<Stamp> whole; // or the text written whole
        // The glyph pixels as bits, row by row from top to bottom, each row `words` words
        // from column left (bit 0 of the first word).
        int words = 0;
        std::vector<uint64_t> ink;
        std::string mark, text;      // what it was rendered from (mark, then text)
        int size = 0;
    };
    const Run& run(const std::string& mark, const std::string& text, int size);
    Face& face(int size);
    const Glyph& glyph(Face& f, char32_t c);
    // The text as glyphs side by side; false where one of its characters cannot be set so.
    bool composeRun(Run& r, Face& f, std::string_view text);
    // Writes the text (width pixels wide) on the mask with the face's font and reads its
    // pixels back into s; false where the font drew partial pixels after all (the text is
    // then written through a canvas of its own, as textOut writes such texts).
    bool renderOnMask(Stamp& s, Face& f, const QString& text, int width);
    static void renderOnCanvas(Stamp& s, const Face& f, const std::string& text);
    void endMask();
    static void inkFromParts(Run& r);
    // Writes the pixels of the run at (x, y) that no later label covers, and marks them
    // covered (cover_: one bit a pixel, coverWords words a row).
    void paint(QImage& image, int coverWords, int x, int y, const Run& r, uint32_t text, uint32_t back);

    std::unordered_map<std::string, Run> runs_;
    std::string key_; // reused buffer
    // The font, metrics and characters of each size.
    std::unordered_map<int, std::unique_ptr<Face>> faces_;
    // The picture texts are rendered on (transparent between texts), with its painter
    // kept open through a drawing.
    QImage mask_;
    std::unique_ptr<QPainter> maskPainter_;
    int maskFontSize_ = 0;
    // The run each row was drawn with last time, checked before it is used again (the
    // look of most rows does not change from one drawing to the next).
    std::vector<const Run*> memo_;
    // The pixels a drawing has written (labels are drawn from the last to the first, so a
    // pixel written is final).
    std::vector<uint64_t> cover_;
};

} // namespace oboro
