#pragma once
// The distance circles of the open map: the circle sets and the distance circle window's
// values (measure/circles.h). The model is the controller's own; the window reads it
// through model() and changes it through the operations, each of which does what the
// map needs afterwards (a redraw, or the sets drawn over the picture) and announces
// `changed`. While a centre is to be picked on the map, the map's circle centre tool is
// armed.
#include "measure/circles.h"
#include "view/render.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

class CircleController : public QObject {
    Q_OBJECT
public:
    explicit CircleController(MapContext& map, QObject* parent = nullptr);

    const DistanceCircleModel& model() const { return model_; }
    bool pickingCentre() const { return model_.pickingCentre(); }

    // ---- the window
    // 円 on the main window: a new centre starts (see DistanceCircleModel).
    void openFromMainWindow();
    // 距離円を描く and the display settings' button: a centre is picked on the map.
    void openForPicking();
    void startCentre();                   // 中心指定
    void close();                         // 閉じる
    // 円削除: asks first; confirm returns true for OK.
    void deleteAll(const std::function<bool(const Message&)>& confirm);
    // The live edits of the last set.
    void setRadiusChoice(int choice);
    void setWidth(int width);
    void setFontSize(int size);
    void setConcentric(bool on);
    void setCentreMark(bool on);
    void setLabels(bool on);
    void setFixedSize(bool on);
    void setColor(Color c);
    void setShown(bool on);               // 距離円表示
    void setAddMode(bool on);             // 追加円
    void setTypedCentre(bool on);         // 指定
    void setGsiCorrection(bool on);       // GSI 補正
    // The typed longitude, latitude and radius as they are typed (not announced: the
    // window shows them already).
    void setTypedTexts(const std::string& lon, const std::string& lat, const std::string& radius);

    // ---- the map
    // A map click while picking the centre.
    void pickAt(QPoint pixel);
    // Pointer movement while picking: the centre readout and the typed boxes follow it.
    void pointerAt(QPoint pixel);
    // Circle sets of a work file or of the headless command (no drawing).
    void load(std::vector<DistanceCircle> circles);

    // ---- what the drawing reads
    bool shown() const { return model_.controls.shown; }  // 距離円表示
    // The sets as a layer of the map; the status line follows the map on screen only.
    Layer layer();

signals:
    void changed();

private:
    // After every operation: the circle centre tool follows the picking, the map does
    // what the model asks, and the change is announced.
    void apply(const CircleOutcome& o);
    void drawn(const DrawResult& r);

    MapContext& map_;
    DistanceCircleModel model_;
};

} // namespace oboro
