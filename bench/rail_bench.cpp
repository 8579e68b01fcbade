// Railways on all Japan at 1800 × 1800 (the bundled data): the redraw of every rail line
// and every station name over the finished map, and the load of the ten regions' files.
#include "bench/japansession.h"

#include <benchmark/benchmark.h>

using namespace oboro;

namespace {

struct RailJapan {
    CollectingSink sink;
    MapSession session{sink};
    QImage map; // the map drawn without the railways
    bool ok = false;
    RailJapan()
    {
        session.setCachedPictureDrawn(true);
        if (!openAllJapan(session, sink))
            return;
        map = session.picture().image().copy();
        session.rail().setLinesShown(true);
        session.rail().setStationsShown(true);
        session.rail().setMainOnly(false); // every station
        ok = !session.rail().lines().empty() && session.labels().table().count() > 0;
    }
};

RailJapan& japan()
{
    static RailJapan j;
    return j;
}

// Every rail line and every station name drawn over a copy of the finished map.
void BM_RailRedrawAllJapan(benchmark::State& state)
{
    RailJapan& j = japan();
    if (!j.ok) {
        state.SkipWithError("no railway data");
        return;
    }
    Canvas canvas;
    canvas.image() = j.map.copy();
    const ToolSwitches tools;
    const RenderContext ctx{canvas, j.session.store(), j.session.view(), j.session.display(), j.session.switches(),
                            tools, j.sink};
    const Layer lines = j.session.rail().layer();
    const Layer labels = j.session.labels().layer();
    lines(ctx);
    labels(ctx); // the texts rendered once, as after the first drawing
    for (auto _ : state) {
        lines(ctx);
        labels(ctx);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["lines"] = static_cast<double>(j.session.rail().lines().size());
    state.counters["stations"] = j.session.labels().table().count();
}
BENCHMARK(BM_RailRedrawAllJapan)->Unit(benchmark::kMillisecond);

// The load of all ten regions: every line file, and with Arg 1 every station file too.
void BM_RailLoadTenRegions(benchmark::State& state)
{
    RailJapan& j = japan();
    if (!j.ok) {
        state.SkipWithError("no railway data");
        return;
    }
    const bool stations = state.range(0) == 1;
    j.session.rail().setStationsShown(stations);
    if (stations)
        j.session.rail().setMainOnly(false);
    std::vector<int> all;
    for (int a = 1; a <= 52; ++a)
        all.push_back(a);
    for (auto _ : state) {
        j.session.rail().forgetLoaded();
        j.session.rail().load(all);
    }
    state.counters["lines"] = static_cast<double>(j.session.rail().lines().size());
    state.counters["stations"] = j.session.labels().table().count();
}
BENCHMARK(BM_RailLoadTenRegions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
