/*
 * Connects the distance circle model to the map. Each window or map operation calls the model,
 * then `apply` arms the circle centre tool to match the model's picking state, redraws the map or
 * draws the sets over the current picture as the outcome asks, and emits `changed`. The map's
 * `drawn` signal lets the model set its status after each drawing. The layer draws through the
 * model on the on-screen picture, so the status follows, and on any other canvas draws only the
 * sets, while they are shown.
 */
#include "measure/circlecontroller.h"

#include "view/mapcontext.h"

namespace oboro {

CircleController::CircleController(MapContext& map, QObject* parent) : QObject(parent), map_(map)
{
    // Without this connection, a map drawn while the sets are hidden would leave a stale status
    // line.
    connect(&map_, &MapContext::drawn, this, &CircleController::drawn);
}

Layer CircleController::layer()
{
    return [this](const RenderContext& ctx) {
        if (&ctx.canvas == &map_.picture())
            model_.draw(ctx.canvas, ctx.view); // the sets, and the status line tells of them
        else if (model_.controls.shown)
            drawDistanceCircles(ctx.canvas, ctx.view, model_.circles()); // a saved picture
    };
}

void CircleController::drawn(const DrawResult& r)
{
    // Only a completed drawing updates the model, and `changed` is announced either way.
    if (r.drawn)
        model_.mapDrawn();
    emit changed();
}

void CircleController::apply(const CircleOutcome& o)
{
    // The tool is armed on every call, even with an empty outcome, so opening for picking arms it
    // and a stored centre disarms it.
    map_.armTool(MouseToolId::CircleCentre, model_.pickingCentre());
    if (o.redraw) {
        map_.redraw();
    } else if (o.drawOver && map_.mapShown()) {
        model_.draw(map_.pictureToDrawOver(), map_.view()); // every set over the picture, and the status line
        map_.pictureDrawnOver();
    }
    emit changed();
}

void CircleController::openFromMainWindow() { apply(model_.openFromMainWindow(map_.messages()).outcome); }

void CircleController::openForPicking()
{
    model_.openForPicking();
    // An empty outcome only arms the centre tool and announces the change; nothing is drawn.
    apply({});
}

void CircleController::startCentre() { apply(model_.startCentre(map_.messages())); }

void CircleController::close() { apply(model_.close()); }

void CircleController::deleteAll(const std::function<bool(const Message&)>& confirm)
{
    apply(model_.deleteAll(map_.messages(), confirm));
}

void CircleController::setRadiusChoice(int choice) { apply(model_.setRadiusChoice(choice, map_.messages())); }

void CircleController::setWidth(int width) { apply(model_.setWidth(width)); }

void CircleController::setFontSize(int size) { apply(model_.setFontSize(size)); }

void CircleController::setConcentric(bool on) { apply(model_.setConcentric(on)); }

void CircleController::setCentreMark(bool on) { apply(model_.setCentreMark(on)); }

void CircleController::setLabels(bool on) { apply(model_.setLabels(on)); }

void CircleController::setFixedSize(bool on) { apply(model_.setFixedSize(on)); }

void CircleController::setColor(Color c) { apply(model_.setColor(c)); }

void CircleController::setShown(bool on) { apply(model_.setShown(on)); }

void CircleController::setAddMode(bool on)
{
    model_.setAddMode(on);
    apply({});
}

void CircleController::setTypedCentre(bool on)
{
    model_.setTypedCentre(on);
    apply({});
}

void CircleController::setGsiCorrection(bool on)
{
    // Written straight to the controls; it is used by the next typed centre only.
    model_.controls.gsiCorrection = on;
    apply({});
}

void CircleController::setTypedTexts(const std::string& lon, const std::string& lat, const std::string& radius)
{
    // No `apply` and no `changed`, so neither the map nor the window is touched.
    model_.controls.lonText = lon;
    model_.controls.latText = lat;
    model_.controls.typedRadius = radius;
}

void CircleController::pickAt(QPoint pixel)
{
    // Clicks outside picking are dropped here, before the model is asked.
    if (!model_.pickingCentre())
        return;
    apply(model_.pickAt(map_.view(), pixel, map_.messages()));
}

void CircleController::pointerAt(QPoint pixel)
{
    model_.pointerAt(map_.view(), pixel);
    // The picking state does not change while the pointer moves, so the tool is not re-armed; only
    // the readouts are announced.
    emit changed();
}

void CircleController::load(std::vector<DistanceCircle> circles)
{
    model_.load(std::move(circles));
    emit changed();
}

} // namespace oboro
