#include "session/mousetools.h"

#include "measure/path.h"
#include "view/navigation.h"

namespace oboro {

namespace {

// The rubber bands, range square and centre cross in their one colour.
const QColor kRubberColor(0x00, 0xFF, 0xFF);

void rubberPen(QPainter& p)
{
    p.setPen(QPen(kRubberColor, 1));
    p.setBrush(Qt::NoBrush);
}

// A text of the overlay drawn by the map's own canvas, so it looks as the map's texts.
void paintPlacedText(QPainter& p, const PlacedText& t)
{
    if (t.text.empty() || t.size < 1)
        return;
    Canvas probe(1, 1);
    probe.setFont(t.size, t.color);
    const int w = probe.textWidth(t.text);
    const int h = probe.textHeight(t.text);
    if (w < 1 || h < 1)
        return;
    Canvas box(w, h, t.back);
    box.setFont(t.size, t.color);
    box.setBrush(t.back, BrushStyle::Solid);
    box.textOut(0, 0, t.text);
    p.drawImage(t.at, box.image());
}

// The pointer without a tool: a left drag measures the distance between two points.
class NavigateTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    bool dragsFromPress() const override { return true; }
    void press(QPoint p) override { session_.measure().startTwoPoint(p); }
    void move(QPoint p) override
    {
        session_.measure().dragTwoPoint(p);
        MouseTool::move(p);
    }
    void release(QPoint p) override
    {
        if (session_.measure().twoPoint().dragging())
            session_.measure().endTwoPoint(p);
    }
    void paintOverlay(QPainter& p) const override
    {
        if (const std::optional<QLine>& line = session_.measure().distanceLine()) {
            rubberPen(p);
            p.drawLine(*line);
        }
        // The reading of the name under the pointer, as the map writes its texts.
        if (const std::optional<PlacedText>& hover = session_.readings().hoverReading())
            paintPlacedText(p, *hover);
    }
};

// "+" or a double-click: the cross follows the pointer, a click centres the map there.
class CentreTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    void press(QPoint p) override
    {
        cross_.reset();
        session_.centreAt(p.x(), p.y());
    }
    void move(QPoint p) override { cross_ = p; }
    void paintOverlay(QPainter& p) const override
    {
        if (!cross_)
            return;
        rubberPen(p);
        const CrossLines c = centreCross(cross_->x(), cross_->y());
        p.drawLine(c.x1, c.y1, c.x2, c.y2);
        p.drawLine(c.x3, c.y3, c.x4, c.y4);
    }
    void reset() override { cross_.reset(); }

private:
    std::optional<QPoint> cross_; // follows the pointer
};

class WebMapTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    bool keepsEveryPress() const override { return true; }
    void press(QPoint p) override { host_.openWebMap(p); }
};

class AreaClickTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    bool keepsEveryPress() const override { return true; }
    void press(QPoint p) override
    {
        host_.busy(true);
        session_.measure().regionAreaClick(p);
        host_.busy(false);
    }
    void doubleClick() override {}
};

// 距離: clicked points, or with 概算 the pointer's track sampled by a timer.
class PathTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    bool keepsEveryPress() const override { return true; }
    void press(QPoint p) override
    {
        // A sampled path takes no clicks once it has begun.
        if (measure().pathAutomatic() && measure().path().count() > 0)
            return;
        host_.pathChanged(measure().pathClick(p));
    }
    void move(QPoint p) override
    {
        if (measure().pathAutomatic()) {
            measure().pathMove(p);
        } else if (measure().path().count() > 0) {
            measure().pathMove(p);
            host_.pointerReadout(p);
        } else {
            MouseTool::move(p);
        }
    }
    void doubleClick() override
    {
        if (measure().path().sampling() || measure().path().count() > 0)
            host_.pathChanged(measure().pathDoubleClick());
        else
            MouseTool::doubleClick();
    }
    void paintOverlay(QPainter& p) const override
    {
        const PathMeasurer::Band& band = session_.measure().pathBand();
        if (band.points.size() < 2)
            return;
        p.setPen(QPen(qcolorOf(band.color), kPathPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(band.points.data(), static_cast<int>(band.points.size()));
    }

private:
    MeasureController& measure() const { return session_.measure(); }
};

// 範囲指定: a square dragged from its corner becomes the next view.
class RangeTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    bool keepsEveryPress() const override { return true; }
    bool dragsFromPress() const override { return true; }
    void press(QPoint p) override
    {
        reset();
        corner_ = p;
        host_.rangeLength(0.0f);
    }
    void move(QPoint p) override
    {
        if (!corner_) {
            MouseTool::move(p);
            return;
        }
        const RangeSquare r = rangeSquare(session_.view(), corner_->x(), corner_->y(), p.x(), p.y());
        side_ = std::max(r.side, 0);
        text_.clear();
        if (r.snapped()) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.0f km  %d pix", static_cast<double>(r.km), side_);
            text_ = buf;
            host_.rangeLength(r.km);
        }
        dragged_ = true;
    }
    void release(QPoint) override
    {
        if (!corner_)
            return;
        const QPoint corner = *corner_;
        const int side = side_;
        reset();
        // The cached picture carries no square or text: exactly the map is copied.
        if (side > 0)
            host_.rangeReleased(corner, side);
        if (session_.applyRangeSquare(corner, side) == RangeOutcome::Applied)
            host_.rangeApplied();
    }
    void paintOverlay(QPainter& p) const override
    {
        if (!corner_ || !dragged_)
            return;
        rubberPen(p);
        p.drawRect(corner_->x(), corner_->y(), side_, side_);
        if (text_.empty())
            return;
        QFont f(Canvas::mapFontFamily());
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(QColor(0xFF, 0x00, 0x00));
        p.drawText(corner_->x() + 5, corner_->y() + side_ - 4, QString::fromStdString(text_));
    }
    void reset() override
    {
        corner_.reset();
        side_ = 0;
        text_.clear();
        dragged_ = false;
    }

private:
    std::optional<QPoint> corner_; // where the square was pressed
    int side_ = 0;                 // its side in pixels so far
    std::string text_;             // "NN km  NNN pix" while the side is a whole number of km
    bool dragged_ = false;
};

// The symbol palette's current symbol goes where the map is clicked.
class StampTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    bool keepsEveryPress() const override { return true; }
    void press(QPoint p) override
    {
        if (session_.symbols().palette().disabled)
            session_.symbols().stampWhilePaused();
        else
            session_.symbols().stampAt(p.x(), p.y());
    }
    void doubleClick() override {}
};

// The legend or the scale bar moved with the mouse: its box follows the pointer over
// the picture, the drop draws it there.
class BoxDragTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    bool dragsFromPress() const override { return true; }
    void press(QPoint) override
    {
        dragging_ = true;
        box_.reset();
    }
    void move(QPoint p) override
    {
        if (dragging_)
            box_ = boxAt(p);
        else
            MouseTool::move(p);
    }
    void release(QPoint p) override
    {
        if (!dragging_)
            return;
        reset();
        drop(p);
    }
    void paintOverlay(QPainter& p) const override
    {
        if (!box_)
            return;
        rubberPen(p);
        p.drawRect(*box_);
    }
    void reset() override
    {
        dragging_ = false;
        box_.reset();
    }

protected:
    // The box as drawn with its corner at the pointer, in pixels of its outline.
    virtual QRect boxAt(QPoint p) const = 0;
    virtual void drop(QPoint p) = 0;

private:
    bool dragging_ = false;
    std::optional<QRect> box_;
};

class LegendDragTool : public BoxDragTool {
public:
    using BoxDragTool::BoxDragTool;

private:
    QRect boxAt(QPoint p) const override
    {
        // The legend's outline lies on the edge pixels of its rectangle.
        const QRect r = session_.legend().outlineAt(p);
        return QRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
    }
    void drop(QPoint p) override { session_.legend().drop(p); }
};

class ScaleBarDragTool : public BoxDragTool {
public:
    using BoxDragTool::BoxDragTool;

private:
    QRect boxAt(QPoint p) const override
    {
        const ScaleBarState& bar = session_.decorations().scaleBar;
        return QRect(p.x(), p.y(), bar.width, bar.height);
    }
    void drop(QPoint p) override { session_.moveScaleBar(p); }
};

// Distance circles: the click picks the centre, the pointer shows where it would be.
class CircleCentreTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    void press(QPoint p) override { session_.circles().pickAt(p); }
    void move(QPoint p) override
    {
        session_.circles().pointerAt(p);
        host_.pointerReadout(p);
    }
};

class MapLineTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    void press(QPoint p) override { session_.lines().clickAt(p); }
    void doubleClick() override {}
};

// The name editors: the click picks a name or gives its new place.
class NameEditTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    void press(QPoint p) override { session_.nameEdits().clickAt(p); }
    void doubleClick() override {}
};

// The designated-city and duplicate-name editors: the click is the new place.
class NameListEditTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    void press(QPoint p) override { session_.nameListEdits().clickAt(p); }
    void doubleClick() override {}
};

// The island name editor: the click picks an island or gives its new place.
class IslandEditTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    void press(QPoint p) override { session_.islandEdits().clickAt(p); }
    void doubleClick() override {}
};

class PaintTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    void press(QPoint p) override
    {
        host_.busy(true);
        session_.paint().paintAt(p.x(), p.y());
        host_.busy(false);
    }
    void doubleClick() override {}
};

class LabelPlaceTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    void press(QPoint p) override { session_.labels().placeAt(p.x(), p.y()); }
};

// The chosen label goes to the click; the press then goes on as a press without a tool
// (or sets the centre when that is armed).
class LabelMoveTool : public MouseTool {
public:
    LabelMoveTool(MapSession& session, ToolHost& host, MouseTool& centre, MouseTool& navigate)
        : MouseTool(session, host), centre_(centre), navigate_(navigate)
    {
    }
    void press(QPoint p) override
    {
        session_.labels().moveTo(p.x(), p.y());
        if (session_.toolArmed(MouseToolId::Centre))
            centre_.press(p);
        else
            navigate_.press(p);
    }

private:
    MouseTool& centre_;
    MouseTool& navigate_;
};

// 県名移動: the first click picks a prefecture name, the next gives its place.
class PrefNameMoveTool : public MouseTool {
public:
    using MouseTool::MouseTool;
    void press(QPoint p) override { session_.prefNames().click(p); }
    void doubleClick() override {}
};

} // namespace

void MouseTool::move(QPoint p)
{
    host_.pointerReadout(p);
    if (session_.switches().readings)
        session_.readings().hover(p);
}

MouseTools::MouseTools(MapSession& session, ToolHost& host) : session_(session)
{
    auto put = [this](MouseToolId id, std::unique_ptr<MouseTool> t) { tools_[static_cast<size_t>(id)] = std::move(t); };
    put(MouseToolId::Navigate, std::make_unique<NavigateTool>(session, host));
    put(MouseToolId::Centre, std::make_unique<CentreTool>(session, host));
    put(MouseToolId::WebMap, std::make_unique<WebMapTool>(session, host));
    put(MouseToolId::RegionArea, std::make_unique<AreaClickTool>(session, host));
    put(MouseToolId::Path, std::make_unique<PathTool>(session, host));
    put(MouseToolId::Range, std::make_unique<RangeTool>(session, host));
    put(MouseToolId::Stamp, std::make_unique<StampTool>(session, host));
    put(MouseToolId::LegendDrag, std::make_unique<LegendDragTool>(session, host));
    put(MouseToolId::ScaleBarDrag, std::make_unique<ScaleBarDragTool>(session, host));
    put(MouseToolId::CircleCentre, std::make_unique<CircleCentreTool>(session, host));
    put(MouseToolId::MapLine, std::make_unique<MapLineTool>(session, host));
    put(MouseToolId::NameEdit, std::make_unique<NameEditTool>(session, host));
    put(MouseToolId::NameListEdit, std::make_unique<NameListEditTool>(session, host));
    put(MouseToolId::IslandEdit, std::make_unique<IslandEditTool>(session, host));
    put(MouseToolId::Paint, std::make_unique<PaintTool>(session, host));
    put(MouseToolId::LabelPlace, std::make_unique<LabelPlaceTool>(session, host));
    put(MouseToolId::LabelMove, std::make_unique<LabelMoveTool>(session, host, tool(MouseToolId::Centre),
                                                                tool(MouseToolId::Navigate)));
    put(MouseToolId::PrefNameMove, std::make_unique<PrefNameMoveTool>(session, host));
    arming_ = QObject::connect(&session, &MapContext::toolsChanged, [this] { armingChanged(); });
}

MouseTools::~MouseTools() { QObject::disconnect(arming_); }

void MouseTools::armingChanged()
{
    for (size_t i = 0; i < kMouseToolCount; ++i) {
        const auto id = static_cast<MouseToolId>(i);
        if (id != MouseToolId::Navigate && !session_.toolArmed(id) && grabbed_ != id)
            tools_[i]->reset();
    }
}

void MouseTools::pressWith(MouseToolId id, QPoint p)
{
    grabbed_.reset();
    if (tool(id).dragsFromPress())
        grabbed_ = id;
    tool(id).press(p);
}

void MouseTools::press(QPoint p)
{
    if (!session_.mapShown())
        return;
    // A press starts a new gesture, even when the release of the last one was lost.
    const MouseToolId id = session_.armedTool();
    if (!tool(id).keepsEveryPress()) {
        if (session_.legend().grabbable(p)) {
            pressWith(MouseToolId::LegendDrag, p);
            return;
        }
        if (session_.scaleBarGrabbable(p)) {
            pressWith(MouseToolId::ScaleBarDrag, p);
            return;
        }
    }
    pressWith(id, p);
}

void MouseTools::move(QPoint p)
{
    if (session_.mapShown())
        tool(active()).move(p);
}

void MouseTools::release(QPoint p)
{
    if (!session_.mapShown())
        return;
    const MouseToolId id = active();
    grabbed_.reset();
    tool(id).release(p);
}

void MouseTools::doubleClick(QPoint)
{
    if (session_.mapShown())
        tool(active()).doubleClick();
}

void MouseTools::paintOverlay(QPainter& p) const
{
    tool(active()).paintOverlay(p);
    // The readings list's current name, on yellow.
    for (const PlacedText& t : session_.readings().highlight())
        paintPlacedText(p, t);
}

} // namespace oboro
