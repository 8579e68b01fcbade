// Work files of all Japan at 1800 × 1800 with 4000 paint records, 20000 labels and 1000
// stamps: the file written (ﾌｧｲﾙ保存), and read back into the session with the map drawn
// once (ﾌｧｲﾙ読込). Goal: each within 100 ms.
//   build/bench/oboro_bench --benchmark_filter=WorkFile
#include "session/mapsession.h"
#include "bench/japansession.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace oboro;

namespace {

// Holds all Japan's session, plus a work file of it written once to a temporary folder and loaded
// back. ok becomes true only if that load gives the full paint and label capacities at 1800
// pixels, so both benchmarks start from a filled session.
struct WorkedJapan {
    CollectingSink sink;
    MapSession session{sink};
    QTemporaryDir dir;
    std::string path;
    bool ok = false;

    WorkedJapan()
    {
        if (!openAllJapan(session, sink))
            return;
        const std::vector<NameEntry>& names = session.store().commonNames.entries;
        // Every record below is placed at a name position picked by index modulo the name count,
        // so an empty list has to stop here before any division by zero.
        if (names.empty())
            return;
        // The state made as a work file of it would hold it, then read in once.
        WorkFile f = session.workFile();
        for (int i = 0; i < kPaintRecordCapacity; ++i) {
            const NameEntry& e = names[static_cast<size_t>(i) % names.size()];
            PaintRecord r;
            r.x = e.x;
            r.y = e.y;
            // Colours cycle through the palette slots: record i takes slot i % kPaintSlots.
            r.color = f.palette.colors[static_cast<size_t>(i % kPaintSlots)];
            f.paint.push_back(r);
        }
        for (int i = 0; i < kLabelCapacity; ++i) {
            const NameEntry& e = names[static_cast<size_t>(i) % names.size()];
            LabelRow r;
            r.x = e.x + 40;
            r.y = e.y - 40;
            // The text is the name plus i % 100, so record 105 gets the name followed by "5".
            r.text = e.name + std::to_string(i % 100);
            f.labels.push_back(std::move(r));
        }
        for (int i = 0; i < kStampCapacity; ++i) {
            // Stamps step through the names by seven to spread them out, and their kinds cycle
            // through kMapSymbolCount symbols from kFirstMapSymbol.
            const NameEntry& e = names[static_cast<size_t>(i * 7) % names.size()];
            f.stamps.push_back(StampRecord{kFirstMapSymbol + i % kMapSymbolCount, e.x, e.y, 0x0000FF, 16, true});
        }
        f.set(WorkSwitch::Labels, true);
        const WorkFileBytes bytes = encodeWorkFile(f, "japan.obr");
        path = dir.filePath("japan.obr").toStdString();
        QFile out(QString::fromStdString(path));
        // A failed encode, open or short write leaves ok false, so both benchmarks are skipped.
        if (bytes.error || !out.open(QIODevice::WriteOnly) ||
            out.write(bytes.bytes.data(), static_cast<qint64>(bytes.bytes.size())) != static_cast<qint64>(bytes.bytes.size()))
            return;
        out.close();
        ok = session.loadWorkFile(path) && session.paint().records().count() == kPaintRecordCapacity &&
             session.labels().table().count() == kLabelCapacity && session.view().imageSide == 1800;
    }
};

WorkedJapan& japan()
{
    static WorkedJapan j;
    return j;
}

void BM_WorkFileSave(benchmark::State& state)
{
    WorkedJapan& j = japan();
    if (!j.ok) {
        state.SkipWithError("the real map data or the work file could not be prepared");
        return;
    }
    const std::string path = j.dir.filePath("saved.obr").toStdString();
    // Each round writes the same file over again from the loaded session.
    for (auto _ : state)
        benchmark::DoNotOptimize(j.session.saveWorkFile(path));
}
BENCHMARK(BM_WorkFileSave)->Unit(benchmark::kMillisecond);

void BM_WorkFileLoadAndDraw(benchmark::State& state)
{
    WorkedJapan& j = japan();
    if (!j.ok) {
        state.SkipWithError("the real map data or the work file could not be prepared");
        return;
    }
    // Each round loads the prepared file into the same shared session again.
    for (auto _ : state)
        benchmark::DoNotOptimize(j.session.loadWorkFile(j.path));
}
BENCHMARK(BM_WorkFileLoadAndDraw)->Unit(benchmark::kMillisecond);

} // namespace
