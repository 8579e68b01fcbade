/*
 * Draws the legend onto a canvas. Every 600-unit setting is scaled by side/600, and the box it
 * filled is returned so callers know where the legend lies on that canvas. legendLayer wraps
 * drawLegend as a drawing layer that reads the settings by reference at each drawing.
 * legendPositionForDrop reverses the scaling and margin for a box dropped with the mouse.
 */
#include "paint/legendlayer.h"

#include "view/projection.h"

#include <algorithm>

namespace oboro {

QRect drawLegend(Canvas& c, const LegendSettings& s, int side)
{
    // The scale factor: at side 1200, f is 2, so a 40-unit sample becomes 80 pixels.
    const float f = static_cast<float>(side) / 600.0f;
    const auto scaled = [f](int v) { return truncClamp(static_cast<float>(v) * f); };
    // Clamped again here, so settings that skipped clampToRanges still draw 1..8 rows.
    const int n = std::clamp(s.rowCount, 1, kLegendRows);
    const int W = scaled(s.sampleWidth);
    const int H = scaled(s.sampleHeight);
    const int D = scaled(s.gap);
    const int X = scaled(s.x);
    const int Y = scaled(s.y);
    // At least 1, so a very small picture still gets a font.
    const int S = std::max(scaled(s.fontSize), 1);
    c.setFont(S, s.textColor, Canvas::mapFontFamily());

    // Box height: the rows, and the title line when it is shown.
    int B = n * (H + D) - D / 2;
    int T = 0;
    // Row r's top is (H + D)(r + 1) + rowsFrom. Without a title this puts row 0 at Y. With a
    // title, row 0 sits one row below the title line at Y.
    int rowsFrom = Y - H - D;
    if (s.titleShown) {
        B += H + D;
        rowsFrom = Y;
        // The title's width counts at 70% of its text width.
        T = truncClamp(static_cast<float>(c.textWidth(s.title)) * 0.7f);
    }
    for (int r = 0; r < n; ++r)
        T = std::max(T, c.textWidth(s.rows[r].text));
    // The content width is the sample, 10 units of space, then the widest text. For example, with
    // f = 1, W 40 and T 100, A is 150.
    const int A = truncClamp(static_cast<float>(W) + 10.0f * f + static_cast<float>(T));

    // The box: filled with the fill colour, outlined in the frame colour (in the fill
    // colour without a frame).
    c.setPen(s.frameShown ? s.frameColor : s.fillColor, s.boldFrame ? 2 : 1, PenStyle::Solid);
    c.setBrush(s.fillColor, BrushStyle::Solid);
    // The box reaches 5 units past the content on every side. At f = 1, with X 50, Y 50, A 150 and
    // B 50, it spans 45..204 by 45..104.
    const QRect box(QPoint(truncClamp(static_cast<float>(X) - 5.0f * f), truncClamp(static_cast<float>(Y) - 5.0f * f)),
                    QPoint(truncClamp(static_cast<float>(X + A) + 5.0f * f) - 1,
                           truncClamp(static_cast<float>(Y + B) + 5.0f * f) - 1));
    // Adding 1 gives back the right and bottom values from before QRect's inclusive −1.
    c.rectangle(box.left(), box.top(), box.right() + 1, box.bottom() + 1);

    const int TX = truncClamp(static_cast<float>(X + W) + 10.0f * f);
    // Keeps the current pen colour (frame or fill) but thin for the title.
    c.setPen(c.pen.color, 1, PenStyle::Solid);
    if (s.titleShown)
        c.textOut(X, Y, s.title);
    for (int r = 0; r < n; ++r) {
        const LegendRow& row = s.rows[r];
        const int top = (H + D) * (r + 1) + rowsFrom;
        c.setPen(kBlack, 1, PenStyle::Solid);
        c.setBrush(row.color, brushStyleFromCode(row.pattern));
        c.rectangle(X, top, X + W, top + H);
        // A solid sample's text sits on the fill colour; a hatched one's is transparent.
        c.brush.color = s.fillColor;
        c.textOut(TX, top, row.text);
    }
    // Leaves the canvas with the box's solid fill brush.
    c.setBrush(s.fillColor, BrushStyle::Solid);
    return box;
}

DrawnLayer legendLayer(const LegendSettings& settings, std::function<void(const RenderContext&, const QRect&)> drawnAt)
{
    // The settings are captured by reference, so they must outlive the layer, and each drawing
    // uses their current values.
    return [&settings, drawnAt = std::move(drawnAt)](const RenderContext& ctx) {
        const QRect box = drawLegend(ctx.canvas, settings, ctx.view.imageSide);
        if (drawnAt)
            drawnAt(ctx, box);
        // The layer always reports itself as drawn.
        return true;
    };
}

QPoint legendPositionForDrop(int px, int py, int side)
{
    // side is at least 1 to keep the division defined.
    const float f = static_cast<float>(std::max(side, 1)) / 600.0f;
    const auto unit = [f](int p) {
        // This is the inverse of scaled plus the box's 5-unit margin. A corner dropped at pixel 90
        // on a 1200 picture gives 90/2 + 5 = 50.
        return std::clamp(truncClamp(static_cast<float>(p) / f + 5.0f), kLegendPositionRange.min, kLegendPositionRange.max);
    };
    return QPoint(unit(px), unit(py));
}

} // namespace oboro
