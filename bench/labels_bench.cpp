// The label layer over all Japan at 1800 × 1800 with 20000 labels (names of the data
// in turn, spread over the land): the layer drawn on top of the finished map, once its
// texts are rendered (every redraw after the first) and from a cold start; the user's
// first display (reading the label file into a session that has drawn no label yet: the
// file, the map and the labels); the session's redraw with the labels on.
// Goals: the first display within 150 ms, a redraw within 8 ms on top of the map.
//   build/bench/oboro_bench --benchmark_filter=Labels
#include "session/mapsession.h"
#include "bench/japansession.h"
#include "common/paths.h"
#include "labels/labelfile.h"
#include "labels/labellayer.h"

#include <QTemporaryDir>

#include <memory>
#include <benchmark/benchmark.h>

using namespace oboro;

namespace {

struct LabelledJapan {
    CollectingSink sink;
    MapSession session{sink};
    QTemporaryDir dir;
    QImage map;
    std::string path; // the label file
    bool ok = false;

    LabelledJapan()
    {
        Canvas::installFontSubstitutions(); // the map font, as the program writes with it
        if (!openAllJapan(session, sink))
            return;
        // 20000 labels at the name positions, each name's text with a number, so every
        // label is a text of its own.
        const std::vector<NameEntry>& names = session.store().commonNames.entries;
        if (names.empty())
            return;
        std::vector<LabelRow> rows;
        for (int i = 0; i < kLabelCapacity; ++i) {
            const NameEntry& e = names[static_cast<size_t>(i) % names.size()];
            LabelRow r;
            r.x = e.x + (i / static_cast<int>(names.size())) * 40;
            r.y = e.y - (i / static_cast<int>(names.size())) * 40;
            r.text = e.name + std::to_string(i % 100);
            r.color = 0x010203u * static_cast<Color>(i % 80);
            rows.push_back(std::move(r));
        }
        // Read as the label window reads a file, with the look kept as it was.
        LabelTable table;
        table.replace(std::move(rows));
        path = dir.filePath("japan.lbl").toStdString();
        const LabelLook look = session.labels().controls().look;
        if (!writeLabelFile(path, table, sink) || !session.labels().readFiles({path}, false))
            return;
        session.labels().setLook(look);
        session.setSwitch(Switch::Labels, false);
        map = session.picture().image().copy();
        ok = session.view().imageSide == 1800;
    }
};

LabelledJapan& japan()
{
    static LabelledJapan j;
    return j;
}

// The label layer drawn over the map: the first display (a painter that has rendered no
// text yet, as after reading the label file or switching the labels on) and a redraw
// (every text rendered before).
void BM_LabelsRedraw(benchmark::State& state)
{
    LabelledJapan& j = japan();
    if (!j.ok) {
        state.SkipWithError("no map data");
        return;
    }
    const bool first = state.range(0) != 0;
    Canvas canvas;
    canvas.image() = j.map.copy();
    const LabelTable& table = j.session.labels().table();
    const LabelLook& look = j.session.labels().controls().look;
    auto painter = std::make_unique<LabelPainter>();
    painter->draw(canvas, j.session.view(), j.session.display(), table, look);
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            painter = std::make_unique<LabelPainter>();
            canvas.image() = j.map.copy();
            state.ResumeTiming();
        }
        painter->draw(canvas, j.session.view(), j.session.display(), table, look);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["labels"] = table.count();
}
BENCHMARK(BM_LabelsRedraw)->ArgName("first")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The user's first display: the label file read into a session of all Japan that has
// drawn no label yet, which shows the labels and draws the map with them.
void BM_LabelsFirstDisplay(benchmark::State& state)
{
    LabelledJapan& j = japan();
    if (!j.ok) {
        state.SkipWithError("no map data");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        CollectingSink sink;
        auto session = std::make_unique<MapSession>(sink);
        if (!openAllJapan(*session, sink)) {
            state.SkipWithError("no map data");
            return;
        }
        state.ResumeTiming();
        if (!session->labels().readFiles({j.path}, false)) {
            state.SkipWithError("label file not read");
            return;
        }
        benchmark::DoNotOptimize(session->picture().image().constBits());
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LabelsFirstDisplay)->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole redraw of the session with the labels on: the map and the labels.
void BM_LabelsSessionRedraw(benchmark::State& state)
{
    LabelledJapan& j = japan();
    if (!j.ok) {
        state.SkipWithError("no map data");
        return;
    }
    j.session.setSwitch(Switch::Labels, true);
    for (auto _ : state)
        j.session.redraw();
    j.session.setSwitch(Switch::Labels, false);
}
BENCHMARK(BM_LabelsSessionRedraw)->Unit(benchmark::kMillisecond);

} // namespace
