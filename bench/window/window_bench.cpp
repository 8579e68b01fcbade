// The user's action as the user sees it: an event given to the real main window
// (offscreen), then the visible part of the map in its scroll box painted, as the
// screen would show it. All Japan at 1800 × 1800 with 1300 paint records, at ×1 and ×4,
// municipality names on and off. Goal: each within one 60 Hz frame (16 ms), 25 ms with
// the names.
//   build/bench/oboro_window_bench [--benchmark_filter=Window]
#include "app/gui/topen.h"
#include "bench/realdata.h"
#include "common/canvas.h"
#include "common/gui/messagebox.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "paint/paintfile.h"
#include "settings/gui/tken.h"
#include "view/projection.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace oboro;

namespace {

constexpr int kRecords = 1300;

class SilentDialogs : public MessageBoxSink {
public:
    using MessageBoxSink::show;
    void show(const Message&) override {}
    bool ask(const Message&) override { return true; }
};

template <class T> T* child(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The main window with all Japan at 1800 × 1800 and 1300 paint records, shown.
struct WindowOfJapan {
    std::unique_ptr<TOpen> w;
    QLabel* map = nullptr;
    QWidget* viewport = nullptr;
    bool ok = false;

    WindowOfJapan()
    {
        const QString dir = realDataFolder();
        if (dir.isEmpty())
            return;
        Canvas::installFontSubstitutions();
        setProgramFolder(dir);
        w = std::make_unique<TOpen>(nullptr, std::make_shared<SilentDialogs>());
        w->resize(1280, 900);
        w->show();
        map = child<QLabel>(w.get(), "MapImage");
        viewport = child<QScrollArea>(w.get(), "ScrollBox1")->viewport();
        child<QRadioButton>(w.get(), "RBSize1800")->setChecked(true);
        for (int a = 1; a <= 52; ++a)
            child<QCheckBox>(w->ken(), QStringLiteral("area%1").arg(a).toLatin1().constData())->setChecked(true);
        child<QPushButton>(w->ken(), "Button1")->click();
        QApplication::processEvents();
        if (!w->session.mapShown())
            return;
        // The records at the name positions, read as a paint file while painting.
        PaintFile file;
        file.background = w->session.display().SavedBackColor;
        for (const NameEntry* name : todaysNames(w->session.store())) {
            const NameEntry& e = *name;
            if (static_cast<int>(file.records.size()) >= kRecords)
                break;
            file.records.push_back(
                PaintRecord{e.x, e.y, 0x010203u * static_cast<Color>(file.records.size() % 80 + 1), 0});
        }
        QTemporaryDir tmp;
        const std::string path = (tmp.path() + QStringLiteral("/japan.pnt")).toStdString();
        if (writeSjisFile(path, paintFileLines(file, false)) != TextFileStatus::Ok)
            return;
        child<QPushButton>(w.get(), "BtnPaint")->click();
        w->session.paint().loadFile(path, false, false);
        w->session.paint().end();
        QApplication::processEvents();
        ok = w->session.paint().records().count() == kRecords && w->session.picture().width() == 1800;
    }

    // The view, names and painting a benchmark starts from: the standard range at the
    // magnification, whatever the benchmarks before left.
    void setUp(int magnification, bool names)
    {
        if (w->session.painting())
            w->session.paint().end();
        w->session.standardRange();
        w->session.setMagnification(magnification);
        child<QCheckBox>(w.get(), "CBTownName")->setChecked(names);
        QApplication::processEvents();
    }

    // What the user sees once the event is handled: the visible part of the map painted.
    void showFinishedPicture() { benchmark::DoNotOptimize(viewport->grab()); }

    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(400, 400);
        QWheelEvent e(at, map->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(map, &e);
    }

    void click(QPoint at)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), map->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(map, &e);
        }
    }
};

std::unique_ptr<WindowOfJapan> theWindow;

WindowOfJapan& japan()
{
    if (!theWindow)
        theWindow = std::make_unique<WindowOfJapan>();
    return *theWindow;
}

bool ready(benchmark::State& state, const WindowOfJapan& j)
{
    if (!j.ok)
        state.SkipWithError("no real map data of all Japan (OBORO_N03_DIR or data/)");
    return j.ok;
}

// The pending repaints of the last round are done before the next is timed.
void settle(benchmark::State& state)
{
    state.PauseTiming();
    QApplication::processEvents();
    state.ResumeTiming();
}

// A notch of the wheel: in, then out again in the next round.
void BM_WindowZoomStep(benchmark::State& state)
{
    WindowOfJapan& j = japan();
    if (!ready(state, j))
        return;
    j.setUp(static_cast<int>(state.range(0)), state.range(1) != 0);
    bool in = true;
    for (auto _ : state) {
        j.wheel(in ? -120 : 120, Qt::NoModifier);
        j.showFinishedPicture();
        in = !in;
        settle(state);
    }
}
BENCHMARK(BM_WindowZoomStep)->ArgNames({"mag", "names"})->ArgsProduct({{1, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

// A move with Ctrl + the wheel: right, then left again.
void BM_WindowMove(benchmark::State& state)
{
    WindowOfJapan& j = japan();
    if (!ready(state, j))
        return;
    j.setUp(static_cast<int>(state.range(0)), state.range(1) != 0);
    bool right = true;
    for (auto _ : state) {
        j.wheel(right ? -120 : 120, Qt::ControlModifier);
        j.showFinishedPicture();
        right = !right;
        settle(state);
    }
}
BENCHMARK(BM_WindowMove)->ArgNames({"mag", "names"})->ArgsProduct({{1, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

// A click of the paint tool on 高山市 with 1300 records in place, in the other colour
// each round (the click's record is taken back between rounds).
void BM_WindowPaintClick(benchmark::State& state)
{
    WindowOfJapan& j = japan();
    if (!ready(state, j))
        return;
    j.setUp(static_cast<int>(state.range(0)), state.range(1) != 0);
    const QPoint place = todaysNamePlace(j.w->session.store(), "高山市");
    const QPoint at = MapToPixel(j.w->session.view(), place.x(), place.y());
    if (!j.w->session.picture().image().rect().contains(at)) {
        state.SkipWithError("高山市 is not in the picture");
        return;
    }
    j.w->session.paint().resume();
    QApplication::processEvents();
    int slot = 1;
    long clicks = 0;
    const long before = j.w->session.paint().records().count();
    for (auto _ : state) {
        state.PauseTiming();
        if (j.w->session.paint().records().count() > before)
            j.w->session.paint().undo();
        j.w->session.paint().selectSlot(slot);
        QApplication::processEvents();
        state.ResumeTiming();
        j.click(at);
        j.showFinishedPicture();
        slot = slot == 1 ? 2 : 1;
        ++clicks;
    }
    const bool painted = j.w->session.paint().records().count() > before;
    if (painted)
        j.w->session.paint().undo();
    j.w->session.paint().end();
    if (clicks > 0 && !painted)
        state.SkipWithError("the click did not paint");
}
BENCHMARK(BM_WindowPaintClick)->ArgNames({"mag", "names"})->ArgsProduct({{1, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    theWindow.reset(); // the window goes before the application
    return 0;
}
