/*
 * Draws the map off screen at a print size and writes it as an image file at a print resolution.
 * Drawing and encoding share one progress scale: kDrawStages steps of drawing, then kEncodeSteps
 * of encoding. drawMapPicture works on copies of the scene's view and hooks, so the on-screen
 * state is untouched. drawMapAtSide checks the side, and exportMapPicture turns the drawing status
 * into messages before calling writeImage.
 */
#include "view/mapexport.h"

#include "common/largebuffer.h"

#include <QDir>

#include <algorithm>
#include <cstdio>

namespace oboro {

namespace {

// The encoding is reported in this many steps after the drawing's stages.
constexpr int kEncodeSteps = 10;
// Every progress call reports against this total. The encoding fills the last ten steps after the
// drawing's stages.
constexpr int kExportSteps = kDrawStages + kEncodeSteps;

struct Sheet {
    const char* name;
    double shortEdgeCm;
};
// The sheets are in rising order of short edge, so the first that fits is the smallest one.
constexpr Sheet kSheets[] = {{"A4", 21.0}, {"B4", 25.7}, {"A3", 29.7}};

} // namespace

// Only multiples of 600 from 600 up to kLargestPrintSide count: 1800 passes, 1500 and 0 do not.
bool isPrintSide(int side) { return side >= 600 && side <= kLargestPrintSide && side % 600 == 0; }

bool isPrintDpi(int dpi) { return dpi == kPrintDpi || dpi == kFinePrintDpi; }

PrintedSize printedSize(int side, int dpi)
{
    PrintedSize p;
    // Example: side 2400 at 300 dpi gives 8 inches, or 20.32 cm, which fits A4's 21.0. Side 3600
    // at 300 dpi gives 30.48 cm, which fits no sheet, so no sheet is set. A dpi of zero or less is
    // divided as 1.
    p.cm = static_cast<double>(side) / std::max(dpi, 1) * 2.54;
    for (const Sheet& s : kSheets)
        if (p.cm <= s.shortEdgeCm) {
            p.sheet = s.name;
            break;
        }
    return p;
}

QString printedSizeText(int side, int dpi)
{
    const PrintedSize p = printedSize(side, dpi);
    char cm[32];
    std::snprintf(cm, sizeof cm, "%.1f", p.cm);
    // One decimal place, e.g. "20.3 cm 角".
    const QString size = QString::fromLatin1(cm) + QStringLiteral(" cm 角");
    if (p.sheet)
        return size + QStringLiteral("（%1 に収まります）").arg(QLatin1String(p.sheet));
    return size + QStringLiteral("（A3 に収まりません）");
}

QImage drawMapPicture(const MapScene& scene, int sizeFactor, int reduction, const ExportProgress& progress,
                      DrawStatus* status)
{
    const auto report = [&](DrawStatus s) {
        if (status)
            *status = s;
    };
    ViewState view = scene.view;
    // The factor and divisor are clamped into range. Example: factor 3 with reduction 2 gives a
    // side of 600 × 3 ÷ 2 = 900.
    view.sizeFactor = std::clamp(sizeFactor, 1, kMaxSizeFactor);
    view.printing = true;
    view.reductionDivisor = std::clamp(reduction, 1, 5);
    // The view as it is in force; a range being dragged on screen is not part of it.
    view.rangeDragging = false;
    RenderHooks hooks = scene.hooks;
    // The export tells its own progress instead of the please-wait notice.
    hooks.showPleaseWait = nullptr;
    hooks.hidePleaseWait = nullptr;
    if (progress) {
        // While stage k runs the text says k: after stage done, done + 1 (the last one
        // stays until the writing begins).
        hooks.progress = [&](int done, int total) {
            return progress(done, kExportSteps, copyProgressText(std::min(done + 1, total), total));
        };
        // Stage 1 is shown before any stage runs. Stopping here cancels before the large picture
        // is allocated.
        if (!progress(0, kExportSteps, copyProgressText(1, kDrawStages))) {
            report(DrawStatus::Cancelled);
            return {};
        }
    }

    // The picture is left uncleared here: the drawing fills it with the background first.
    const int side = 600 * view.sizeFactor / view.reductionDivisor;
    Canvas canvas;
    canvas.image() = largeImage(side, side);
    // A null image means the allocation failed and is reported as out of memory rather than as not
    // drawn.
    if (canvas.image().isNull()) {
        report(DrawStatus::OutOfMemory);
        return {};
    }
    // The drawing's messages go to this local sink, not to the caller's sink.
    CollectingSink messages;
    const RenderContext ctx{canvas, scene.store, view, scene.display, scene.switches, scene.tools, messages};
    const DrawResult result = DrawMap(ctx, PrepareDrawing(view, scene.switches), hooks);
    // Cancelled is checked first, so a stopped drawing is not also reported as not drawn.
    if (result.cancelled) {
        report(DrawStatus::Cancelled);
        return {};
    }
    if (!result.drawn) {
        report(DrawStatus::NotDrawn);
        return {};
    }
    report(DrawStatus::Drawn);
    // Moved out: the caller holds the only reference, so nothing copies the pixels.
    return std::move(canvas.image());
}

QImage drawMapAtSide(const MapScene& scene, int side, const ExportProgress& progress, DrawStatus* status)
{
    if (!isPrintSide(side)) {
        if (status)
            *status = DrawStatus::NotDrawn;
        return {};
    }
    // Example: side 1800 is drawn with size factor 3 and no reduction.
    return drawMapPicture(scene, side / 600, 1, progress, status);
}

ExportOutcome exportMapPicture(const MapScene& scene, const MapExport& what, const ExportProgress& progress,
                               MessageSink& sink)
{
    // The side is checked here too so that a bad side gets its own message instead of the
    // not-drawn one.
    if (!isPrintSide(what.side)) {
        sink.show(kExportSideText, kExportErrorTitle, MessageIcon::Exclamation);
        return ExportOutcome::Failed;
    }
    DrawStatus status = DrawStatus::NotDrawn;
    QImage picture = drawMapAtSide(scene, what.side, progress, &status);
    switch (status) {
    case DrawStatus::Drawn: break;
    case DrawStatus::Cancelled: return ExportOutcome::Cancelled;
    case DrawStatus::OutOfMemory:
        sink.show(std::to_string(what.side) + " × " + std::to_string(what.side) +
                      " の画像を描くためのメモリが足りません\n小さい画像サイズを選んでください",
                  kExportErrorTitle, MessageIcon::Exclamation);
        return ExportOutcome::Failed;
    case DrawStatus::NotDrawn:
        sink.show(kExportNotDrawnText, kExportErrorTitle, MessageIcon::Exclamation);
        return ExportOutcome::Failed;
    }

    EncodeOptions encode;
    encode.dpi = what.dpi;
    const QString saving = savingText(QDir::toNativeSeparators(what.path));
    // An encoding step is forwarded only when its tenth changes. With 5000 rows, rows 1 to 499
    // give step 0 and send nothing, and row 500 gives step 1.
    int shown = 0; // the encoding step last told
    if (progress) {
        // The saving text appears before encoding starts, and stopping here writes nothing.
        if (!progress(kDrawStages, kExportSteps, saving))
            return ExportOutcome::Cancelled;
        encode.progress = [&](int done, int total) {
            // The product is taken in 64 bits. A total of zero stays at step 0.
            const int step = total > 0 ? static_cast<int>(static_cast<long long>(done) * kEncodeSteps / total) : 0;
            if (step == shown)
                return true;
            shown = step;
            return progress(kDrawStages + step, kExportSteps, saving);
        };
    }
    switch (writeImage(picture, what.format, what.path, encode, sink)) {
    case WriteOutcome::Written:
        // The full scale is reported once the file is in place. Its answer is ignored because
        // nothing is left to stop.
        if (progress)
            progress(kExportSteps, kExportSteps, saving);
        return ExportOutcome::Written;
    case WriteOutcome::Cancelled: return ExportOutcome::Cancelled;
    // writeImage has already shown its message to the sink.
    case WriteOutcome::Failed: break;
    }
    return ExportOutcome::Failed;
}

} // namespace oboro
