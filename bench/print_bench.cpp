// The print drawing: all Japan drawn at the print sizes with municipality names and 1,300
// paint records ("peak_rss_mb": this process's largest resident size so far, whatever
// ran before). The whole export with its memory, in a process of its own:
// bench/print/print_export_bench.cpp (oboro_print_export_bench).
//
// Uses the bundled data of all Japan, or the program folder named by OBORO_N03_DIR:
//   build/bench/oboro_bench --benchmark_filter=Print
#include "bench/paintedjapan.h"
#include "view/mapexport.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace oboro;
using oboro::bench::PaintedJapan;

namespace {

double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

PaintedJapan& japan()
{
    static PaintedJapan j;
    return j;
}

// The drawing alone (no file), at 1800 and the print sizes.
void BM_PrintDrawJapan(benchmark::State& state)
{
    PaintedJapan& j = japan();
    if (!j.ok) {
        state.SkipWithError("no real map data of all Japan (OBORO_N03_DIR or data/)");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const QImage picture = drawMapPicture(j.scene(), side / 600, 1);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_PrintDrawJapan)->Arg(1800)->Arg(3600)->Arg(7200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
