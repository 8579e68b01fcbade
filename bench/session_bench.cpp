// The session of the open map, from a user action to the finished picture: all Japan at
// 1800 × 1800 with 1300 paint records, zoomed in four steps. A zoom step and a move
// redraw the map and replay every record; a paint click fills one municipality (高山市,
// the same place in every run). Each starts from the standard range at ×4, so none
// depends on what ran before. The same actions from the press to the picture in the
// main window: bench/window (oboro_window_bench).
// Goal: each within one 60 Hz frame (16 ms).
//   build/bench/oboro_bench --benchmark_filter=Session
#include "session/mapsession.h"
#include "bench/japansession.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/namelists.h"
#include "paint/paintfile.h"
#include "view/projection.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <optional>

using namespace oboro;

namespace {

// The records of a well-painted map (the table holds more).
constexpr int kRecords = 1300;

struct SessionOfJapan {
    CollectingSink sink;
    MapSession session{sink};
    // Where the paint click lands: the name position of 高山市 (map units), a large
    // municipality inside the picture at ×4, whatever the benchmarks before did to the view.
    QPoint clickPlace{-1, -1};
    bool ok = false;

    SessionOfJapan()
    {
        if (!openAllJapan(session, sink))
            return;
        startView();
        // The records at the name positions, read as a paint file while painting (which
        // ends the painting, as ペイント終了 does).
        PaintFile file;
        file.background = session.display().SavedBackColor;
        clickPlace = todaysNamePlace(session.store(), "高山市");
        for (const NameEntry* name : todaysNames(session.store())) {
            const NameEntry& e = *name;
            if (static_cast<int>(file.records.size()) >= kRecords)
                continue;
            file.records.push_back(
                PaintRecord{e.x, e.y, 0x010203u * static_cast<Color>(file.records.size() % 80 + 1), 0});
        }
        QTemporaryDir tmp;
        const std::string path = (tmp.path() + QStringLiteral("/japan.pnt")).toStdString();
        if (writeSjisFile(path, paintFileLines(file, false)) != TextFileStatus::Ok)
            return;
        session.paint().start([](const Message&) { return true; });
        session.paint().loadFile(path, false, false);
        ok = session.paint().records().count() == kRecords && session.picture().width() == 1800;
    }

    // The view every benchmark starts from: the standard range, then a closer look (×4),
    // where most regions are many pixels large.
    void startView()
    {
        session.standardRange();
        session.setMagnification(4);
    }
};

SessionOfJapan& japan()
{
    static SessionOfJapan j;
    return j;
}

bool ready(benchmark::State& state, const SessionOfJapan& j)
{
    if (!j.ok)
        state.SkipWithError("no real map data of all Japan (OBORO_N03_DIR or data/)");
    return j.ok;
}

void BM_SessionZoomStep(benchmark::State& state)
{
    SessionOfJapan& j = japan();
    if (!ready(state, j))
        return;
    j.startView();
    bool in = true;
    for (auto _ : state) {
        j.session.setMagnification(in ? 5 : 4);
        in = !in;
    }
    j.session.setMagnification(4);
}
BENCHMARK(BM_SessionZoomStep)->Unit(benchmark::kMillisecond);

void BM_SessionMove(benchmark::State& state)
{
    SessionOfJapan& j = japan();
    if (!ready(state, j))
        return;
    j.startView();
    bool right = true;
    for (auto _ : state) {
        j.session.move(right ? MoveDirection::Right : MoveDirection::Left);
        right = !right;
    }
}
BENCHMARK(BM_SessionMove)->Unit(benchmark::kMillisecond);

// A click of the paint tool on 高山市 with 1300 records in place, in the other colour each
// round: the fill and the record (the click's record is taken
// back between rounds, untimed, so the capacity is never reached). The click point is
// the same place of the map in every run, whatever ran before.
void BM_SessionPaintClick(benchmark::State& state)
{
    SessionOfJapan& j = japan();
    if (!ready(state, j))
        return;
    j.startView();
    const QPoint at = MapToPixel(j.session.view(), j.clickPlace.x(), j.clickPlace.y());
    const std::optional<Color> before = j.session.picture().pixel(at.x(), at.y());
    if (j.clickPlace.x() < 0 || !before || *before == j.session.display().BackColor) {
        state.SkipWithError("高山市 is not on the picture");
        return;
    }
    j.session.paint().resume();
    const long records = j.session.paint().records().count();
    int slot = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (j.session.paint().records().count() > records)
            j.session.paint().undo();
        state.ResumeTiming();
        j.session.paint().selectSlot(slot);
        if (!j.session.paint().paintAt(at.x(), at.y())) {
            state.SkipWithError("the click did not paint");
            break;
        }
        benchmark::DoNotOptimize(j.session.picture().image().constBits());
        slot = slot == 1 ? 2 : 1; // the other colour, so the next click fills again
    }
    // The size of the region the click fills (a municipality, not the sea).
    long filled = 0;
    const std::optional<Color> c = j.session.picture().pixel(at.x(), at.y());
    for (int y = 0; y < j.session.picture().height(); ++y)
        for (int x = 0; x < j.session.picture().width(); ++x)
            filled += j.session.picture().pixel(x, y) == c;
    state.counters["pixels"] = static_cast<double>(filled);
    if (j.session.paint().records().count() > records)
        j.session.paint().undo();
    j.session.paint().end();
}
BENCHMARK(BM_SessionPaintClick)->Unit(benchmark::kMillisecond);

} // namespace
