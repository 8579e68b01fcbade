// The print export in a process of its own, so that its memory is its own: all Japan
// drawn at 7200 × 7200 with municipality names and 1,300 paint records, written as a PNG
// file (drawing, encoding, temporary file and rename). Goal: the whole export under 1 s
// and under 400 MB at the peak.
//   "peak_rss_mb"   the largest resident size of this process during the exports (the
//                   peak is reset after the map is loaded, so it is the loaded map and the
//                   export, nothing that ran before)
//   "loaded_rss_mb" the resident size with the map loaded, before the first export
// Uses the bundled data of all Japan, or the program folder named by OBORO_N03_DIR:
//   build/bench/oboro_print_export_bench
#include "bench/paintedjapan.h"
#include "view/mapexport.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

using namespace oboro;
using oboro::bench::PaintedJapan;

namespace {

// A line of /proc/self/status in MB ("VmHWM", "VmRSS"); 0 when it cannot be read.
double statusMb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0; // kB
    return 0.0;
}

// Lets the peak resident size start again from the present size (Linux 4.0 and later).
void resetPeakRss()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

void BM_PrintExportJapanPng(benchmark::State& state)
{
    static PaintedJapan j;
    if (!j.ok) {
        state.SkipWithError("no real map data of all Japan (OBORO_N03_DIR or data/)");
        return;
    }
    QTemporaryDir dir;
    MapExport what;
    what.side = static_cast<int>(state.range(0));
    what.dpi = kFinePrintDpi;
    what.path = dir.path() + "/japan.png";
    CollectingSink sink;
    const double loaded = statusMb("VmRSS");
    resetPeakRss();
    for (auto _ : state) {
        if (exportMapPicture(j.scene(), what, {}, sink) != ExportOutcome::Written) {
            state.SkipWithError("the export failed");
            return;
        }
    }
    state.counters["peak_rss_mb"] = statusMb("VmHWM");
    state.counters["loaded_rss_mb"] = loaded;
    state.counters["bytes"] = static_cast<double>(QFileInfo(what.path).size());
    state.counters["records"] = j.records.count();
    // OBORO_WRITE_PNG=1 keeps the picture in /tmp for a look.
    if (qEnvironmentVariableIsSet("OBORO_WRITE_PNG")) {
        QFile::remove(QStringLiteral("/tmp/oboro_print_%1.png").arg(what.side));
        QFile::copy(what.path, QStringLiteral("/tmp/oboro_print_%1.png").arg(what.side));
    }
}
BENCHMARK(BM_PrintExportJapanPng)->Arg(7200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
