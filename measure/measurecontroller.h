#pragma once
// The measuring tools of the open map: the distance between two points (the left drag
// without a tool), the path (距離, with 概算 sampled by a timer), the region areas (面積,
// or with 県 the land of the view), the total area of a searched name (総面積表示), the
// readout mode and the web map link (ウオッちず). The state is the controller's own; the
// main window reads it through const views and changes it through the operations. The
// figures go out through `panelUpdated`, every other change through `changed`. The
// rubber band and the path are marks over the cached picture, painted by the map's view.
// Path mode and area mode arm their mouse tools, which exclude painting, 範囲指定 and +.
#include "measure/panel.h"
#include "measure/path.h"
#include "measure/readout.h"
#include "measure/regionarea.h"
#include "view/render.h"
#include "view/tools.h"

#include <QLine>
#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>
#include <string>

namespace oboro {

class MapContext;
class SearchController;

// What the measurements ask of the map's owner beyond the map's context.
struct MeasureHooks {
    // The please-wait notice around a long measurement.
    std::function<void(const std::string& text)> showWait;
    std::function<void()> hideWait;
    // 県: the land of the map as drawn with its texts and marks off (measureDisplayedLand);
    // the map is drawn again as it was.
    std::function<LandAreaResult()> measureLand;
    // 面積: the map as on screen without its texts (leaveOutTexts), which the clicks walk.
    std::function<QImage()> regionsPicture;
    // A searched region too large for a figure: the map one magnification step closer,
    // drawn again.
    std::function<void(int magCount)> magnify;
};

class MeasureController : public QObject {
    Q_OBJECT
public:
    // search: the last search, whose regions 総面積表示 measures.
    MeasureController(MapContext& map, const SearchController& search, MeasureHooks hooks, QObject* parent = nullptr);

    // ---- what the windows read
    // The measurement figures as shown, every field once set.
    const PanelUpdate& panel() const { return panel_; }
    bool readoutInMapUnits() const { return readoutInMapUnits_; } // 座標値 instead of 経緯度
    bool pathAutomatic() const { return pathAutomatic_; }         // 概算
    bool landArea() const { return landArea_; }                   // 県
    // Path or area mode: the map must not change under the measurement.
    bool measuring() const;
    const TwoPointMeasure& twoPoint() const { return twoPoint_; }
    const PathMeasurer& path() const { return path_; }
    // The marks over the picture: the distance drag's rubber band, and the measured path
    // with its band.
    const std::optional<QLine>& distanceLine() const { return distanceLine_; }
    const PathMeasurer::Band& pathBand() const { return pathBand_; }

    // ---- the distance between two points (pixels of the picture)
    void startTwoPoint(QPoint pixel);
    void dragTwoPoint(QPoint pixel);
    void endTwoPoint(QPoint pixel);
    // A drag that was starting is abandoned.
    void cancelTwoPoint();
    // 経緯度 / 座標値: the readout mode; the distance figure goes back to 0.
    void toggleReadoutMode();

    // ---- 距離: the events of the path answer what the window does with the sampling timer
    void startPath();
    PathEvent pathClick(QPoint pointer);
    void pathMove(QPoint pointer);
    PathEvent pathTick();
    PathEvent pathDoubleClick();
    void setPathAutomatic(bool on);

    // ---- 面積
    // Area mode on or off, or with 県 the land of the view measured at once.
    void regionAreaButton();
    void setLandArea(bool on);
    // A click on the map in area mode.
    void regionAreaClick(QPoint pixel);

    // ---- ウオッちず
    // The next click opens the web map service.
    void armWebMap(bool on);
    // A click while the link is armed: the address of the service at the pixel (the link
    // is one-shot, so it is disarmed).
    std::string webMapClick(QPoint pixel);

    // ---- what the session calls
    // The marks over the picture go.
    void clearMarks();
    // A drawing has finished: a searched name's measurement is shown, or measured again
    // closer.
    void afterDrawing();
    // The last drawing measured a searched ward (its dotted borders go solid).
    bool searchedAWard() const { return searchedArea_ && searchedArea_->wardName; }
    // The search paint that measures the searched name's regions (総面積表示), as the
    // drawing's layer.
    Layer searchedAreaLayer();

signals:
    void changed();
    // New measurement figures: the fields set are shown (the others stay).
    void panelUpdated(const oboro::PanelUpdate& update);
    // A measuring mode starts: the marks of the other tools over the picture go.
    void measuringStarted();

private:
    // A drawing of the cached picture starts: an unfinished path and a distance drag
    // are abandoned, and the last searched measurement with the picture it belonged to.
    void drawingStarts();
    // Path mode, area mode or neither: t armed, the other tools that take the map's
    // clicks (painting, 範囲指定, +, 距離, 面積) not.
    void useTool(MouseToolId t);
    void showPanel(const PanelUpdate& u);
    void finishPath(const PathEvent& e);

    MapContext& map_;
    const SearchController& search_;
    MeasureHooks hooks_;
    PanelUpdate panel_;
    bool readoutInMapUnits_ = false;
    TwoPointMeasure twoPoint_;
    std::optional<QLine> distanceLine_;
    PathMeasurer path_;
    PathMeasurer::Band pathBand_;
    bool pathAutomatic_ = false;
    RegionAreaTool regionArea_;
    // The picture the 面積 clicks walk (regionsPicture), until the map is drawn again.
    Canvas regions_;
    bool regionsCurrent_ = false;
    bool landArea_ = false;
    const std::string webMapBase_ = kDefaultWebMapBase;
    // The last measurement of the searched name's regions, until the drawing has finished.
    std::optional<SearchedAreaResult> searchedArea_;
};

} // namespace oboro
