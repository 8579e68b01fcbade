/*
 * Carries out the view's navigation on a ViewState: magnification step changes, arrow moves,
 * centring on a clicked pixel, sizing and applying the range square, and the back history. The
 * functions share the view's centre, magnification count and step, visible extent and the range
 * flags; the range square is sized during the drag by rangeSquare and applied on release by
 * applyRange. A BackEntry made by currentView and pushed onto BackHistory is put back into those
 * same fields by back.
 */
#include "view/navigation.h"

#include <algorithm>
#include <cstdio>

namespace oboro {

std::string magnificationLabel(int count, float step)
{
    char buf[32];
    // The product is taken in float before widening, so the label shows the same value the float
    // magnification has.
    std::snprintf(buf, sizeof buf, "%4.2f", static_cast<double>(static_cast<float>(count) * step));
    return buf;
}

int changeMagnificationStep(ViewState& v, float step)
{
    const float m = static_cast<float>(v.magCount) * v.magStep;
    // The quotient is taken at higher precision before truncation, so 7 ÷ 0.2 (0.2 being
    // slightly above 0.2 in single precision) gives 34, not 35.
    const double q = static_cast<double>(m) / static_cast<double>(step);
    // Capping before the cast keeps an out-of-range quotient away from int conversion; e.g. m 7,
    // step 0.5 gives 14.
    v.magCount = std::max(1, q >= 10000.0 ? 10000 : static_cast<int>(q));
    v.magStep = step;
    v.rangeApplied = false;
    return v.magCount;
}

float moveStep(const ViewState& v)
{
    // E.g. scale x 0.01, movement factor 1, reduction 1 gives a step of 2000 map units.
    return 20.0f / v.scaleX * v.moveFactor / static_cast<float>(v.reductionDivisor);
}

void moveView(ViewState& v, MoveDirection d)
{
    const float step = moveStep(v);
    switch (d) {
    // The centre moves against the arrow, so the picture moves with it.
    case MoveDirection::Right: v.centerX = truncClamp(static_cast<float>(v.centerX) - step); break;
    case MoveDirection::Left: v.centerX = truncClamp(static_cast<float>(v.centerX) + step); break;
    case MoveDirection::Up: v.centerY = truncClamp(static_cast<float>(v.centerY) - step); break;
    case MoveDirection::Down: v.centerY = truncClamp(static_cast<float>(v.centerY) + step); break;
    }
}

void centreAt(ViewState& v, int px, int py)
{
    const float h = static_cast<float>(v.half());
    v.centerX = truncClamp((static_cast<float>(px) - h) / v.scaleX + static_cast<float>(v.centerX));
    // Pixel y grows downward while map y grows upward, hence h − py.
    v.centerY = truncClamp((h - static_cast<float>(py)) / v.scaleY + static_cast<float>(v.centerY));
}

CrossLines centreCross(int px, int py) { return {px - 20, py, px + 20, py, px, py - 20, px, py + 20}; }

int rangeSide(int x0, int y0, int x, int y) { return std::max(x - x0, y - y0); }

float snapRangeKm(float km)
{
    float step = 5.0f;
    if (km > 1000.0f)
        step = 100.0f;
    else if (km > 500.0f)
        step = 50.0f;
    else if (km > 200.0f)
        step = 20.0f;
    else if (km > 50.0f)
        step = 10.0f;
    // Even an exact multiple goes one step up: 35 km gives trunc(7) + 1 = 8 steps, 40 km; 37 km
    // also gives 40.
    return static_cast<float>(truncClamp(km / step) + 1) * step;
}

RangeSquare rangeSquare(const ViewState& v, int x0, int y0, int x, int y)
{
    RangeSquare r;
    r.side = rangeSide(x0, y0, x, y);
    const QPoint origin = PixelToMap(v, x0, y0);
    const QPoint corner = PixelToMap(v, x0 + r.side, y0 + r.side);
    const float mid = (latitudeOf(origin.y()) + latitudeOf(corner.y())) / 2.0f;
    const float km = Distance(longitudeOf(corner.x()), mid, longitudeOf(origin.x()), mid);
    // Too small to snap: the dragged side is kept and km stays −1.
    if (km < 3.0f || r.side < 25)
        return r;
    r.km = snapRangeKm(km);
    // E.g. 100 pixels measuring 37 km snap to 40 km, giving trunc(108.1) = 108 pixels.
    r.side = truncClamp(static_cast<float>(r.side) * r.km / km);
    return r;
}

void BackHistory::push(const BackEntry& e)
{
    if (count() >= kCapacity)
        entries_.erase(entries_.begin());
    entries_.push_back(e);
}

bool BackHistory::back(ViewState& v)
{
    if (entries_.empty())
        return false;
    const BackEntry e = entries_.back();
    entries_.pop_back();
    v.centerX = e.centerX;
    v.centerY = e.centerY;
    v.magStep = e.magStep;
    v.magCount = e.magCount;
    // BackEntry keeps the maxima first; Extent takes the minima first.
    v.extent = Extent{e.minX, e.minY, e.maxX, e.maxY};
    return true;
}

BackEntry currentView(const ViewState& v)
{
    return BackEntry{v.extent.maxX, v.extent.maxY, v.extent.minX, v.extent.minY,
                     v.centerX,     v.centerY,     v.magStep,     v.magCount};
}

bool applyRange(ViewState& v, int x0, int y0, int s)
{
    const QPoint a = PixelToMap(v, x0, y0);         // (min x, max y)
    const QPoint b = PixelToMap(v, x0 + s, y0 + s); // (max x, min y)
    const float mid = (latitudeOf(a.y()) + latitudeOf(b.y())) / 2.0f;
    const float km = Distance(longitudeOf(b.x()), mid, longitudeOf(a.x()), mid);
    // Set before the size check, so it stays set when the square is refused.
    v.rangeApplied = true;
    if (s < 5 || km < 4.9f) {
        v.rangeDragging = false;
        return false;
    }
    v.extent = Extent{a.x(), b.y(), b.x(), a.y()};
    // The sum is taken in 64 bits so two large int32 coordinates cannot overflow.
    v.centerX = static_cast<int32_t>((static_cast<int64_t>(a.x()) + b.x()) / 2);
    v.centerY = static_cast<int32_t>((static_cast<int64_t>(a.y()) + b.y()) / 2);
    v.rangeDragging = true;
    return true;
}

} // namespace oboro
