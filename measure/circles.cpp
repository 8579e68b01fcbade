/*
 * Draws distance circles and keeps the circle window's state. `groundCircle` finds each outline
 * point by scaling a map-unit offset along its direction until the great-circle distance to the
 * centre matches the radius. `drawCircleSet` projects those outlines to pixels with the centre
 * mark and labels, and `drawDistanceCircles` draws each set with its own count.
 * `DistanceCircleModel` holds the list of sets, the controls and the picking flags. Its operations
 * return a `CircleOutcome` that the caller acts on: new sets come from `startCentre` or `pickAt`
 * through `recordAt` and `store`, and live edits change only the last set through `edit`.
 */
#include "measure/circles.h"

#include "common/dms.h"
#include "common/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace oboro {

// ---------------------------------------------------------------- outlines

namespace {

// Distances from one centre on the sphere of 6371 km, as greatCircleKm computes them,
// with the centre's unit vector worked out once.
struct DistancesFrom {
    // The centre's vector is computed once per outline, so each of the many distance evaluations
    // computes only the point's vector.
    explicit DistancesFrom(GroundPoint c) : v(unit(c)) {}
    static std::array<double, 3> unit(GroundPoint p)
    {
        const double rad = 3.14159265358979323846 / 180.0;
        const double cl = std::cos(p.lat * rad);
        return {cl * std::cos(p.lon * rad), cl * std::sin(p.lon * rad), std::sin(p.lat * rad)};
    }
    double operator()(GroundPoint p) const
    {
        const std::array<double, 3> u = unit(p);
        const double dx = u[0] - v[0], dy = u[1] - v[1], dz = u[2] - v[2];
        // Half the chord between the unit vectors is the sine of half the central angle. The clamp
        // keeps rounding above 1 from making asin NaN. Antipodal points give chord 2, asin(1) =
        // π/2, so π × 6371 ≈ 20015 km.
        return 2.0 * std::asin(std::min(std::sqrt(dx * dx + dy * dy + dz * dz) / 2.0, 1.0)) * 6371.0;
    }
    std::array<double, 3> v;
};

} // namespace

std::vector<QPoint> groundCircle(int32_t cx, int32_t cy, float radiusKm)
{
    std::vector<QPoint> out;
    out.reserve(kCircleOutlinePoints + 1);
    const GroundPoint centre = groundOf(QPoint(cx, cy));
    const DistancesFrom distance(centre);
    auto unit = [](double v) { return truncClamp(static_cast<float>(v)); };
    // Along each direction in map units, the distance at which the ground distance is
    // the radius: a first guess from the lengths of a map unit at the centre, then
    // scaled by radius ÷ distance until it holds (once for small circles, a few times
    // for large ones, where a degree's length changes across the circle).
    const double radius = radiusKm;
    // Map units are 1/10000 degree of longitude and 1/15000 of latitude, as the typed centre
    // conversion below uses. At 35° N, kmPerX ≈ 111.195 / 10000 × 0.819 ≈ 0.00911 and kmPerY ≈
    // 111.195 / 15000 ≈ 0.00741.
    const double kmPerX = 6371.0 * 3.14159265358979323846 / 180.0 / 10000.0 *
                          std::cos(centre.lat * 3.14159265358979323846 / 180.0);
    const double kmPerY = 6371.0 * 3.14159265358979323846 / 180.0 / 15000.0;
    // The tolerance is 0.01 % of the radius but at least 1 m: 20 km gives 2 m, and 5 km gives 1 m.
    const double tolerance = std::max(radius * 0.0001, 0.001);
    for (int i = 0; i < kCircleOutlinePoints; ++i) {
        // i = 0 is due east (x increasing); angles grow toward increasing y, which is north.
        const double a = i * 2.0 * 3.14159265358979323846 / kCircleOutlinePoints;
        const double ca = std::cos(a), sa = std::sin(a);
        // First guess, radius ÷ km per map unit along the direction: 20 km due east at 35° N gives
        // 20 / 0.00911 ≈ 2196 map units. The 1e-12 floor avoids a division by zero where cos(lat)
        // is zero.
        double r = radius / std::max(std::hypot(ca * kmPerX, sa * kmPerY), 1e-12);
        // At most 8 rescalings; the point ends where the last scaling left it, even if tolerance
        // was not reached.
        for (int step = 0; step < 8; ++step) {
            const double d = distance(groundOf(QPoint(unit(cx + r * ca), unit(cy + r * sa))));
            // Written as !(d > 0) so a NaN distance also stops the scaling.
            if (!(d > 0.0))
                break; // no direction to scale along (a zero radius)
            const double next = r * radius / d;
            if (!std::isfinite(next))
                break;
            r = next;
            // The tolerance is tested after r has been rescaled, so the stored point uses the
            // scaled r even when the measured one already fit.
            if (std::fabs(d - radius) <= tolerance)
                break;
        }
        out.emplace_back(unit(cx + r * ca), unit(cy + r * sa));
    }
    // Closes the outline; the first point is the east point, where the label is drawn.
    out.push_back(out.front());
    return out;
}

int circleLabelSize(const DistanceCircle& c, int side)
{
    if (c.fixedSize)
        return c.fontSize;
    // Truncated and not floored: fontSize 10 at side 450 gives 7.5, then 7. The caller raises 0 to
    // 1.
    return static_cast<int>(static_cast<float>(c.fontSize) * (static_cast<float>(side) / 600.0f));
}

int drawCircleSet(Canvas& canvas, const ViewState& v, const DistanceCircle& c, int exactCount)
{
    // A radius below 1 draws nothing, not even the centre mark, and counts 0 circles.
    if (c.radius < 1)
        return 0;
    const int side = v.imageSide;
    // Scales the centre mark with the picture: at 600 pixels the cross arms are 3 and 4 pixels.
    const float k = static_cast<float>(side) / 600.0f;
    // Pen, brush and pen position are restored at the end, so layers drawn after this one keep
    // theirs.
    const Pen keptPen = canvas.pen;
    const Brush keptBrush = canvas.brush;
    const QPoint keptPos = canvas.penPos();
    canvas.setPen(c.color, std::clamp(c.width, 1, 5));
    canvas.setFont(std::max(circleLabelSize(c, side), 1), c.color);
    canvas.brush.style = BrushStyle::Clear; // labels over the map, without a box
    const Projector project(v);

    int px = 0, py = 0;
    if (c.centreMark) {
        project(c.x, c.y, px, py);
        canvas.moveTo(px, truncClamp(static_cast<float>(py) - 3.0f * k));
        canvas.lineTo(px, truncClamp(static_cast<float>(py) + 4.0f * k));
        canvas.moveTo(truncClamp(static_cast<float>(px) - 3.0f * k), py);
        canvas.lineTo(truncClamp(static_cast<float>(px) + 4.0f * k), py);
    }

    int drawn = 0;
    // The radius accumulates in 64 bits and stops past kMaxCircleRadiusKm. With radius 8000,
    // circles are drawn only at 8000 and 16000, whatever exactCount asks.
    long long r = 0;
    for (;;) {
        r += c.radius;
        if (r > kMaxCircleRadiusKm)
            break;
        const std::vector<QPoint> outline = groundCircle(c.x, c.y, static_cast<float>(r));
        bool inView = false;
        for (size_t i = 0; i < outline.size(); ++i) {
            project(outline[i].x(), outline[i].y(), px, py);
            // Strictly inside: a point on the picture's border row or column does not count as
            // visible.
            if (px > 0 && px < side && py > 0 && py < side)
                inView = true;
            if (i == 0) {
                // The label sits 2 pixels right of the east point, e.g. " 40km" for the second
                // circle of a 20 km set.
                if (c.labels) {
                    char text[32];
                    std::snprintf(text, sizeof text, " %.0fkm", static_cast<double>(r));
                    canvas.textOut(px + 2, py, text);
                }
                canvas.moveTo(px, py);
            } else {
                canvas.lineTo(px, py);
            }
        }
        ++drawn;
        // exactCount > 0 ignores concentric and visibility. Otherwise a plain set stops after one
        // circle, and a concentric one stops after the first circle with no point inside; that
        // circle is still drawn.
        const bool more = exactCount > 0 ? drawn < exactCount : (c.concentric && inView);
        if (!more)
            break;
    }
    canvas.pen = keptPen;
    canvas.brush = keptBrush;
    canvas.moveTo(keptPos.x(), keptPos.y());
    return drawn;
}

void drawDistanceCircles(Canvas& canvas, const ViewState& v, const std::vector<DistanceCircle>& circles)
{
    for (const DistanceCircle& c : circles)
        drawCircleSet(canvas, v, c, c.count);
}

// ---------------------------------------------------------------- the window's state

std::optional<int> DistanceCircleModel::radiusFromControls(MessageSink& sink) const
{
    // Choices 0..4 come from the table; any other value reads the typed box.
    if (controls.radiusChoice >= 0 && controls.radiusChoice < kTypedRadiusChoice)
        return kRadiusChoices[controls.radiusChoice];
    const std::string& text = controls.typedRadius;
    // A dot is rejected before parsing, so "2.5" gets the decimal wording rather than the range
    // wording.
    if (text.find('.') != std::string::npos) {
        sink.show(kRadiusDecimalText, kRadiusErrorTitle);
        return std::nullopt;
    }
    const std::optional<int> r = strictInt(text);
    // Unparsable text and values outside 1..20000 share the range message.
    if (!r || *r < 1 || *r > kMaxCircleRadiusKm) {
        sink.show(kRadiusRangeText, kRadiusErrorTitle);
        return std::nullopt;
    }
    return *r;
}

DistanceCircle DistanceCircleModel::recordAt(int32_t x, int32_t y, int radius) const
{
    DistanceCircle c;
    c.x = x;
    c.y = y;
    c.radius = radius;
    // Clamped again, so controls written directly still give a set in range.
    c.fontSize = std::clamp(controls.fontSize, 6, 50);
    c.width = std::clamp(controls.width, 1, 5);
    c.color = currentColor;
    c.concentric = controls.concentric;
    c.labels = controls.labels;
    c.centreMark = controls.centreMark;
    c.fixedSize = controls.fixedSize;
    return c;
}

CircleOutcome DistanceCircleModel::store(const DistanceCircle& c, MessageSink& sink)
{
    CircleOutcome o;
    // In add mode the set is appended until the list is full; a full list gives its message and an
    // unchanged outcome. Otherwise the list becomes this one set.
    if (controls.addMode) {
        if (count() >= kCircleCapacity) {
            sink.show(kCircleListFullText, kCircleTitle);
            return o;
        }
        circles_.push_back(c);
    } else {
        circles_.assign(1, c);
    }
    o.changed = true;
    return o;
}

DistanceCircleModel::MainButton DistanceCircleModel::openFromMainWindow(MessageSink& sink)
{
    MainButton b;
    // Read before `startCentre`, which may store a set.
    b.showAndAddEnabled = !circles_.empty();
    b.outcome = startCentre(sink);
    return b;
}

void DistanceCircleModel::openForPicking()
{
    status = kPickCentreStatus;
    picking_ = true;
    // With centreSet_ false the settings are disabled until a centre is set.
    centreSet_ = false;
}

CircleOutcome DistanceCircleModel::startCentre(MessageSink& sink)
{
    CircleOutcome o;
    if (!controls.typedCentre) {
        // The sets are replaced when the new centre is stored, not before: leaving the
        // window without a click keeps them.
        openForPicking();
        return o;
    }
    const float lon = parseDms(controls.lonText);
    const float lat = parseDms(controls.latText);
    // A negative result from parseDms counts as unreadable text.
    if (lon < 0.0f || lat < 0.0f) {
        sink.show(kDmsErrorText, kDmsErrorTitle);
        return o;
    }
    if (lat > 90.0f) {
        sink.show(kLatitudeRangeText, kDmsErrorTitle);
        return o;
    }
    const std::optional<int> radius = radiusFromControls(sink);
    if (!radius)
        return o;
    // Degrees to map units: 139.5° E, 35.5° N give x = 17.5 × 10000 = 175000 and y = 11.5 × 15000
    // = 172500.
    int32_t x = truncClamp((lon - 122.0f) * 10000.0f);
    int32_t y = truncClamp((lat - 24.0f) * 15000.0f);
    if (controls.gsiCorrection) {
        // A fixed shift of 30 and −45 map units, applied before the set is stored.
        x += 30;
        y -= 45;
    }
    const CircleOutcome stored = store(recordAt(x, y, *radius), sink);
    if (!stored.changed)
        return o;
    // The readouts change only once the set is stored; a full list leaves the previous ones.
    centreXText = std::to_string(x);
    centreYText = std::to_string(y);
    picking_ = false;
    centreSet_ = true;
    o.changed = true;
    o.redraw = true;
    return o;
}

CircleOutcome DistanceCircleModel::pickAt(const ViewState& v, QPoint pixel, MessageSink& sink)
{
    CircleOutcome o;
    if (!picking_)
        return o;
    const QPoint shown = PixelToMap(v, pixel.x(), pixel.y());
    centreXText = std::to_string(shown.x());
    centreYText = std::to_string(shown.y());
    latLabel = formatDms("緯度 ", latitudeOf(shown.y()));
    lonLabel = formatDms("経度 ", longitudeOf(shown.x()));
    // Picking ends before the radius is checked, so after a bad radius a new 中心指定 is needed.
    picking_ = false;
    centreSet_ = true;
    const std::optional<int> radius = radiusFromControls(sink);
    if (!radius)
        return o;
    // The centre in the data's datum, so that the drawing's shift puts it back on the
    // clicked pixel.
    const QPoint centre = dataUnitsOfDisplayed(v, shown);
    o = store(recordAt(centre.x(), centre.y(), *radius), sink);
    if (!o.changed)
        return o;
    // An added set can be drawn over the current picture. A replaced one needs a redraw to erase
    // the old set.
    if (controls.addMode)
        o.drawOver = true;
    else
        o.redraw = true;
    return o;
}

void DistanceCircleModel::pointerAt(const ViewState& v, QPoint pixel)
{
    if (!picking_)
        return;
    const QPoint m = PixelToMap(v, pixel.x(), pixel.y());
    centreXText = std::to_string(m.x());
    centreYText = std::to_string(m.y());
    // The typed boxes follow the pointer only in mouse mode, so typed text is not overwritten.
    if (!controls.typedCentre) {
        controls.latText = formatDms("", latitudeOf(m.y()));
        controls.lonText = formatDms("", longitudeOf(m.x()));
    }
}

CircleOutcome DistanceCircleModel::edit(const std::function<void(DistanceCircle&)>& change)
{
    CircleOutcome o;
    // Only the last set is edited, and only when 追加円 is off.
    if (controls.addMode || circles_.empty())
        return o;
    DistanceCircle before = circles_.back();
    change(circles_.back());
    // A redraw is asked even when the set did not change.
    o.changed = !(before == circles_.back());
    o.redraw = true;
    return o;
}

CircleOutcome DistanceCircleModel::setRadiusChoice(int choice, MessageSink& sink)
{
    // The control keeps the clamped choice even when no set is edited.
    controls.radiusChoice = std::clamp(choice, 0, kTypedRadiusChoice);
    // Tested before reading the radius, so nothing to edit also means no radius message.
    if (controls.addMode || circles_.empty())
        return {};
    const std::optional<int> radius = radiusFromControls(sink);
    if (!radius)
        return {};
    return edit([&](DistanceCircle& c) { c.radius = *radius; });
}

CircleOutcome DistanceCircleModel::setWidth(int width)
{
    controls.width = std::clamp(width, 1, 5);
    return edit([&](DistanceCircle& c) { c.width = controls.width; });
}

CircleOutcome DistanceCircleModel::setFontSize(int size)
{
    controls.fontSize = std::clamp(size, 6, 50);
    return edit([&](DistanceCircle& c) { c.fontSize = controls.fontSize; });
}

CircleOutcome DistanceCircleModel::setConcentric(bool on)
{
    controls.concentric = on;
    return edit([&](DistanceCircle& c) { c.concentric = on; });
}

CircleOutcome DistanceCircleModel::setCentreMark(bool on)
{
    controls.centreMark = on;
    return edit([&](DistanceCircle& c) { c.centreMark = on; });
}

CircleOutcome DistanceCircleModel::setLabels(bool on)
{
    controls.labels = on;
    return edit([&](DistanceCircle& c) { c.labels = on; });
}

CircleOutcome DistanceCircleModel::setFixedSize(bool on)
{
    controls.fixedSize = on;
    return edit([&](DistanceCircle& c) { c.fixedSize = on; });
}

CircleOutcome DistanceCircleModel::setColor(Color color)
{
    currentColor = color;
    return edit([&](DistanceCircle& c) { c.color = color; });
}

CircleOutcome DistanceCircleModel::setShown(bool on)
{
    // Only redraws; `draw` or `mapDrawn` then sets the status.
    controls.shown = on;
    CircleOutcome o;
    o.redraw = true;
    return o;
}

void DistanceCircleModel::setAddMode(bool on)
{
    controls.addMode = on;
    // Turning add mode off leaves the status as it was.
    if (on)
        status = kAddModeStatus;
}

void DistanceCircleModel::setTypedCentre(bool on)
{
    controls.typedCentre = on;
    status = on ? kTypedCentreStatus : kMouseCentreStatus;
}

CircleOutcome DistanceCircleModel::deleteAll(MessageSink& sink, const std::function<bool(const Message&)>& confirm)
{
    CircleOutcome o;
    if (circles_.empty()) {
        sink.show(kNoCirclesText, kCircleTitle);
        return o;
    }
    // A missing confirm callback counts as Cancel.
    if (!confirm || !confirm(Message{kDeleteCirclesText, kCircleTitle, MessageIcon::Question}))
        return o;
    circles_.clear();
    status = kCirclesDeletedStatus;
    o.changed = true;
    o.redraw = true;
    return o;
}

CircleOutcome DistanceCircleModel::close()
{
    picking_ = false;
    centreSet_ = false;
    // Closing re-checks 距離円表示, so the kept sets show at the redraw.
    controls.shown = true;
    CircleOutcome o;
    o.redraw = true;
    return o;
}

void DistanceCircleModel::load(std::vector<DistanceCircle> circles)
{
    // Only the first 250 sets are kept. Add mode is switched on, so the next centre adds to the
    // loaded sets instead of replacing them.
    if (circles.size() > static_cast<size_t>(kCircleCapacity))
        circles.resize(kCircleCapacity);
    circles_ = std::move(circles);
    if (!circles_.empty())
        controls.addMode = true;
}

void DistanceCircleModel::draw(Canvas& canvas, const ViewState& v)
{
    if (!controls.shown) {
        status = kCirclesHiddenText;
        return;
    }
    drawDistanceCircles(canvas, v, circles_);
    status = controls.addMode ? kCirclesAddedStatus : kCirclesDrawnStatus;
}

void DistanceCircleModel::mapDrawn()
{
    // With the sets shown, `draw` has already set the status during the drawing.
    if (!controls.shown)
        status = kCirclesHiddenText;
}

Layer DistanceCircleModel::layer()
{
    return [this](const RenderContext& ctx) { draw(ctx.canvas, ctx.view); };
}

} // namespace oboro
