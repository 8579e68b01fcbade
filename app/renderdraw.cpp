#include "app/rendercommand.h"

#include "app/renderpreload.h"
#include "common/canvas.h"
#include "session/mapsession.h"
#include "mapdata/datasource.h"
#include "mapdata/loader.h"
#include "mapdata/namelists.h"
#include "measure/circles.h"
#include "view/display.h"
#include "view/layers.h"
#include "view/mapexport.h"
#include "view/projection.h"
#include "view/render.h"

namespace oboro {

namespace {

// The municipality code list is read only for a paint that may go by it.
bool codeListWanted(const RenderOptions& options)
{
    return !options.dataFile.isEmpty() || !options.paintFile.isEmpty() || !options.workFile.isEmpty();
}

} // namespace

RenderWorkspace::RenderWorkspace() = default;
RenderWorkspace::~RenderWorkspace() = default;

void RenderWorkspace::startReading(const RenderOptions& options)
{
    if (preload || !options.workFile.isEmpty())
        return;
    // The areas as the session reads them with its start-up switches.
    preload = std::make_unique<MapPreload>(options.areas,
                                           LoadOptions{MainSwitches{}.hokkaidoBorders, false, codeListWanted(options)});
}

std::optional<QImage> drawRenderPicture(const RenderOptions& options, MessageSink& sink)
{
    RenderWorkspace workspace;
    return drawRenderPictureIn(options, sink, workspace);
}

// The map drawing of the render command: a session of the map as the window holds it at
// start-up, the areas selected as 決定 selects them, the switches of the options set, and
// the picture drawn as a saved or printed one.
std::optional<QImage> drawRenderPictureIn(const RenderOptions& options, MessageSink& sink, RenderWorkspace& workspace)
{
    // The map files of the areas load on a second thread (if they have not started
    // already) while the name lists, the credit and the fonts are read here.
    workspace.startReading(options);
    workspace.session = std::make_unique<MapSession>(sink);
    MapSession& session = *workspace.session;
    if (workspace.preload)
        session.setMapReader(workspace.preload->reader(session.mapReader()));
    // The two name lists the window reads at start-up.
    session.readNameLists();
    session.setCredit(readDataSource(options.folder).credit);
    Canvas::prepareFonts();
    // No window to show a please-wait notice in; no drawing before the areas are loaded.
    session.setSwitch(Switch::PleaseWait, false);
    // Only the picture written is drawn, once, at its size, and only what it shows is read.
    session.setCachedPictureDrawn(false);
    session.setReadAhead(false);
    session.setCodeListRead(codeListWanted(options));
    session.setWgs(!options.tokyoDatum);
    session.setReduction(options.reduce);
    // A work file: its map, drawn as the window shows it after reading the file.
    if (!options.workFile.isEmpty()) {
        if (!session.loadWorkFile(options.workFile.toStdString()))
            return std::nullopt; // the file, its line and what was expected have been told
        const int side = options.sizeGiven ? options.size / session.view().reductionDivisor : session.view().imageSide;
        DrawStatus status = DrawStatus::NotDrawn;
        QImage picture = session.drawPicture(side, &status);
        if (status != DrawStatus::Drawn) {
            sink.show("地図を描けませんでした", "描画エラー", MessageIcon::Exclamation);
            return std::nullopt;
        }
        return picture;
    }
    if (!session.selectAreas(options.areas, false))
        return std::nullopt; // the missing files have been told

    bool legendRead = true;
    session.batch([&] {
        // The legend of the file, drawn where it says (地図凡例 on).
        if (!options.legend.isEmpty())
            legendRead = session.legend().read(options.legend.toStdString(), session.legend().settings());
        if (options.preMerger) {
            session.setSwitch(Switch::PreMergerBorders, true);
            session.setSwitch(Switch::PreMergerNames, true);
        }
        if (options.noNames) {
            session.setSwitch(Switch::TownNames, false);
            session.setSwitch(Switch::DuplicateNames, false);
            session.setDisplayFlag(&DisplayState::cityNames, false);
        }
        session.setDisplayFlag(&DisplayState::mountainNames, options.mountains);
        session.setDisplayFlag(&DisplayState::islandNames, options.islands);
        if (options.prefectureNames) {
            session.setDisplayFlag(&DisplayState::prefNameLabels, true);
            session.setDisplayFlag(&DisplayState::prefSeatLabels, true);
        }
    });
    if (!legendRead)
        return std::nullopt; // the file's fault has been told
    // The mountain and island files of the areas, their faults told before the drawing.
    if (options.mountains || options.islands)
        session.mountains().prepare(options.areas);
    // The paint of a paint file or a data file, replayed as after ペイント終了.
    if (!options.paintFile.isEmpty() && !session.paint().loadFile(options.paintFile.toStdString(), false, false))
        return std::nullopt;
    if (!options.dataFile.isEmpty()) {
        const std::optional<DataPaintOutcome> out =
            session.paint().dataPaint(options.dataFile.toStdString(), options.classes,
                              options.quantiles ? ClassMethod::Quantiles : ClassMethod::EqualIntervals);
        if (!out)
            return std::nullopt;
        for (const ClassRow& r : out->classes)
            sink.show("階級 " + std::to_string(r.slot + 1) + ": " + r.text, "render");
    }
    // The label files, read as the label window's 読　込 reads them.
    if (!options.labelFiles.empty()) {
        std::vector<std::string> paths;
        for (const QString& file : options.labelFiles)
            paths.push_back(file.toStdString());
        if (!session.labels().readFiles(paths, false))
            return std::nullopt; // the file and line have been told
    }
    // The railways, read for the areas and switched on as the main window's 鉄道路線図,
    // 駅名 and 主要駅 do.
    if (options.railways) {
        session.rail().load(options.areas);
        session.rail().setLinesShown(true);
        if (options.stations != RenderStations::None) {
            session.rail().setStationsShown(true);
            session.rail().setMainOnly(options.stations == RenderStations::Main);
        }
    }
    // The distance circles asked for, centred in the data's datum so that the drawing's
    // shift puts them where the degrees say.
    std::vector<DistanceCircle> circles;
    for (const CircleRequest& r : options.circles) {
        DistanceCircle c;
        const QPoint centre = options.tokyoDatum
                                  ? QPoint(truncClamp(static_cast<float>((r.lon - 122.0) * 10000.0)),
                                           truncClamp(static_cast<float>((r.lat - 24.0) * 15000.0)))
                                  : dataUnitsOfWgs84(r.lon, r.lat);
        c.x = centre.x();
        c.y = centre.y();
        c.radius = r.km;
        c.concentric = r.count > 1;
        c.count = r.count;
        circles.push_back(c);
    }
    if (!circles.empty())
        session.circles().load(std::move(circles));

    // The stamps of the symbol files, one file after the other; a refused file stops.
    if (!options.marks.isEmpty()) {
        std::vector<std::string> paths;
        for (const QString& file : options.marks)
            paths.push_back(file.toStdString());
        if (!session.symbols().addFiles(paths))
            return std::nullopt; // the file and line have been told
    }
    // The map line files: one that cannot be read has been told, and nothing is drawn.
    if (!options.lines.isEmpty()) {
        std::vector<std::string> paths;
        for (const QString& path : options.lines)
            paths.push_back(path.toStdString());
        if (!session.lines().loadDisplayed(paths, false))
            return std::nullopt;
    }

    DrawStatus status = DrawStatus::NotDrawn;
    QImage picture = session.drawPicture(options.imageSide(), &status);
    if (status == DrawStatus::OutOfMemory) {
        sink.show("画像を描くためのメモリが足りません", "描画エラー", MessageIcon::Exclamation);
        return std::nullopt;
    }
    if (status != DrawStatus::Drawn) {
        sink.show("地図を描けませんでした", "描画エラー", MessageIcon::Exclamation);
        return std::nullopt;
    }
    return picture;
}

} // namespace oboro
