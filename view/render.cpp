#include "view/render.h"

#include "view/borders.h"
#include "common/sidethread.h"

#include <optional>
#include <system_error>

namespace oboro {

Color FillTarget(const Canvas& c, const DisplayState& d, int px, int py)
{
    const std::optional<Color> p = c.pixel(px, py);
    if (!p)
        return d.BackColor;
    const Color v = *p;
    if (v == d.CoastColor || v == d.TownColor || v == d.TownFontColor || v == d.KuColor || v == d.PrefColor
        || v == d.DoColor || v == d.FunColor || v == d.LabelColor || v == d.KanaFontColor)
        return d.BackColor;
    return v;
}

std::optional<ViewRecompute> PrepareDrawing(ViewState& view, const MainSwitches& sw)
{
    if (!sw.drawingEnabled || view.viewRestore)
        return std::nullopt;
    return RecomputeView(view);
}

namespace {

// One drawing under way: its inputs, its hooks and its report.
struct Drawing {
    Drawing(const RenderContext& context, const RenderHooks& h, DrawResult& result)
        : ctx(context), hooks(h), out(result), c(context.canvas), view(context.view), d(context.display),
          sw(context.switches), tools(context.tools), areas(static_cast<int>(context.store.selectedAreas.size()))
    {
    }
    const RenderContext& ctx;
    const RenderHooks& hooks;
    DrawResult& out;
    Canvas& c;
    const ViewState& view;
    const DisplayState& d;
    const MainSwitches& sw;
    const ToolSwitches& tools;
    const int areas;
    // Texts laid out on a second thread while the lines are drawn, kept before the
    // first layer that writes them (the thread is joined before these go).
    std::vector<TextsAhead> ahead;
    std::vector<std::vector<Canvas::TextStamp>> laidOut;
    std::optional<SideThread> layingOut;

    void run(const Layer& layer) const
    {
        if (layer)
            layer(ctx);
    }
    bool runDrawn(const DrawnLayer& layer) const { return layer ? layer(ctx) : false; }
    static void call(const std::function<void()>& f)
    {
        if (f)
            f();
    }
    static void notify(const Notice& n, const std::string& text)
    {
        if (n)
            n(text);
    }
};

// ---- the steps

// The texts of the layers not kept yet start being laid out on a second thread.
void layOutAhead(Drawing& w)
{
    if (!w.hooks.textsAhead)
        return;
    std::vector<TextsAhead> wanted = w.hooks.textsAhead(w.ctx);
    bool any = false;
    for (TextsAhead& t : wanted) {
        std::erase_if(t.texts, [&](const std::string& s) { return Canvas::keepsText(t.font, s); });
        any = any || !t.texts.empty();
    }
    if (!any)
        return;
    w.ahead = std::move(wanted);
    w.laidOut.assign(w.ahead.size(), {});
    try {
        w.layingOut.emplace([&w] {
            try {
                for (size_t i = 0; i < w.ahead.size(); ++i)
                    w.laidOut[i] = Canvas::layOutTexts(w.ahead[i].font, w.ahead[i].texts);
            } catch (...) {
                w.laidOut.assign(w.ahead.size(), {}); // laid out when written instead
            }
        });
    } catch (const std::system_error&) {
        w.ahead.clear(); // no second thread: laid out when written
    }
}

// The texts laid out ahead kept, for the layers that write them.
void keepLaidOut(Drawing& w)
{
    if (!w.layingOut)
        return;
    w.layingOut->join();
    w.layingOut.reset();
    for (size_t i = 0; i < w.ahead.size(); ++i)
        Canvas::keepTexts(w.ahead[i].font, w.ahead[i].texts, std::move(w.laidOut[i]));
    w.ahead.clear();
    w.laidOut.clear();
}

// The picture at the image side, with the detail scale of its size.
void fitPicture(Drawing& w)
{
    if (w.c.width() != w.view.imageSide || w.c.height() != w.view.imageSide)
        w.c.resize(w.view.imageSide, w.view.imageSide, w.d.BackColor);
    w.c.setDetailScale(detailScaleFor(w.view.imageSide));
}

// The background (white under 背景色白: the display state keeps BackColor so). Dotted
// lines leave their gaps unpainted.
void background(Drawing& w)
{
    w.c.setLineGapColor(std::nullopt);
    w.c.setBrush(w.d.BackColor, BrushStyle::Solid);
    w.c.clear(w.d.BackColor);
}

// The map itself begins: reported, and the pen made solid for the grids.
void beginMap(Drawing& w)
{
    w.out.mapDrawn = true;
    w.c.setPen(w.c.pen.color, w.c.pen.width, PenStyle::Solid);
}

void pleaseWait(Drawing& w) { Drawing::notify(w.hooks.showPleaseWait, kPleaseWaitText); }
void graticule(Drawing& w) { w.run(w.hooks.graticule); }
void mesh(Drawing& w) { w.run(w.hooks.mesh); }

// The boundary lines; the pen is left in the municipal border colour.
void boundaryLines(Drawing& w)
{
    DrawBoundaryLines(w.c, w.ctx.store, w.view, w.d, w.sw);
    w.c.pen.color = w.d.TownColor;
}

void paintBorderLines(Drawing& w) { w.run(w.hooks.paintBorderLines); }

// The paint replay; the brush colour survives it.
void paintReplay(Drawing& w)
{
    const Color kept = w.c.brush.color;
    w.run(w.hooks.paintReplay);
    w.c.brush.color = kept;
}

void searchPaintMeasuring(Drawing& w)
{
    Drawing::notify(w.hooks.showMeasuring, w.tools.searchName + " の面積を計算しています");
    w.run(w.hooks.searchPaintWithArea);
    Drawing::call(w.hooks.closeMeasuring);
}

void searchPaint(Drawing& w)
{
    w.run(w.hooks.searchPaint);
    Drawing::call(w.hooks.closeMeasuring);
}

void names(Drawing& w)
{
    w.run(w.hooks.townNames);
    w.run(w.hooks.duplicateNames);
    w.run(w.hooks.cityNames);
}

void readings(Drawing& w) { w.run(w.hooks.readings); }
void islands(Drawing& w) { w.run(w.hooks.islands); }
void mountains(Drawing& w) { w.run(w.hooks.mountains); }
void prefNameCorner(Drawing& w) { w.run(w.hooks.prefNameCorner); }
void centreMark(Drawing& w) { w.run(w.hooks.centreMark); }
void approvalNotice(Drawing& w) { w.run(w.hooks.approvalNotice); }
void meshNames(Drawing& w) { w.run(w.hooks.meshNames); }
void meshNames2(Drawing& w) { w.run(w.hooks.meshNames2); }
void scaleBar(Drawing& w) { w.out.scaleBarDrawn = w.runDrawn(w.hooks.scaleBar); }
void legend(Drawing& w) { w.out.legendDrawn = w.runDrawn(w.hooks.legend); }
void frame(Drawing& w) { w.run(w.hooks.frame); }
void distanceCircles(Drawing& w) { w.run(w.hooks.distanceCircles); }
void pleaseWaitOff(Drawing& w) { Drawing::call(w.hooks.hidePleaseWait); }
void mapLines(Drawing& w) { w.run(w.hooks.mapLines); }
void railCredit(Drawing& w) { w.run(w.hooks.railCredit); }
void symbols(Drawing& w) { w.run(w.hooks.symbols); }
void labels(Drawing& w) { w.run(w.hooks.labels); }
void lineEditorRedraw(Drawing& w) { w.run(w.hooks.lineEditorRedraw); }
void prefNames(Drawing& w) { w.run(w.hooks.prefNames); }
void prefSeats(Drawing& w) { w.run(w.hooks.prefSeats); }
void officeMarks(Drawing& w) { w.run(w.hooks.officeMarks); }
void resetMeasurementPath(Drawing& w) { Drawing::call(w.hooks.resetMeasurementPath); }
void editedLine(Drawing& w) { w.run(w.hooks.lineEditorEditedLine); }

// ---- the conditions used by several steps

bool always(const Drawing&) { return true; }
// The map itself, while the legend editor's 地図 box is checked (otherwise only the overlays).
bool withMap(const Drawing& w) { return w.tools.legendMap; }

// A row of the table: a step and its condition, or (stage > 0) a progress stage, told to
// hooks.progress when its condition holds; the drawing stops there when it says so.
struct Step {
    bool (*when)(const Drawing&);
    void (*run)(Drawing&);
    int stage = 0;
};
constexpr Step stage(int k, bool (*when)(const Drawing&)) { return Step{when, nullptr, k}; }

// The drawing, in its order.
constexpr Step kSteps[] = {
    {withMap, layOutAhead},
    {always, fitPicture},
    {always, background},
    {withMap, beginMap},
    {[](const Drawing& w) { return withMap(w) && w.areas > kPleaseWaitAreas && w.sw.pleaseWait; }, pleaseWait},
    {[](const Drawing& w) { return withMap(w) && w.sw.graticule && w.sw.graticuleBelow && !w.d.mesh; }, graticule},
    {[](const Drawing& w) { return withMap(w) && w.d.mesh; }, mesh},
    {withMap, boundaryLines},
    stage(1, withMap),
    {[](const Drawing& w) { return withMap(w) && w.tools.paintBorderLines && w.tools.lineFilesListed; }, paintBorderLines},
    {[](const Drawing& w) { return withMap(w) && w.tools.paintReplay && w.tools.paintShow; }, paintReplay},
    {[](const Drawing& w) { return withMap(w) && w.sw.searchPaint && w.sw.searchTotalArea; }, searchPaintMeasuring},
    {[](const Drawing& w) { return withMap(w) && w.sw.searchPaint && !w.sw.searchTotalArea; }, searchPaint},
    stage(2, withMap),
    // Names, unless the paint tool or the readings map writes them; none without the
    // municipal borders.
    {[](const Drawing& w) {
         return withMap(w) && !w.tools.namesOverPaint && !w.tools.kanaOnly && w.sw.townNames && w.sw.townBorders;
     },
     names},
    {[](const Drawing& w) { return withMap(w) && w.tools.readingsMap && w.sw.readings; }, readings},
    stage(3, withMap),
    {[](const Drawing& w) { return withMap(w) && w.d.islandNames && !w.tools.paintingActive; }, islands},
    {[](const Drawing& w) { return withMap(w) && w.d.mountainNames; }, mountains},
    {[](const Drawing& w) { return withMap(w) && w.sw.prefNameCorner && w.view.imageSide >= 300; }, prefNameCorner},
    {[](const Drawing& w) { return withMap(w) && w.sw.centreMark && !w.sw.searchPaint; }, centreMark},
    {always, keepLaidOut},
    {[](const Drawing& w) { return withMap(w) && w.sw.approvalNotice && w.view.imageSide >= 200; }, approvalNotice},
    {[](const Drawing& w) { return withMap(w) && w.sw.graticule && !w.sw.graticuleBelow; }, graticule},
    {[](const Drawing& w) { return withMap(w) && w.d.meshNames; }, meshNames},
    {[](const Drawing& w) { return withMap(w) && w.d.meshSubNames; }, meshNames2},
    {[](const Drawing& w) { return withMap(w) && w.sw.scaleBar; }, scaleBar},
    stage(4, always),
    {[](const Drawing& w) { return w.tools.legendShown; }, legend},
    {always, frame},
    {[](const Drawing& w) { return w.tools.distanceCircles; }, distanceCircles},
    {always, pleaseWaitOff},
    {[](const Drawing& w) { return !w.tools.paintingActive; }, mapLines},
    // The credit of the rail data wherever rail lines are drawn, as the map's own credit.
    {[](const Drawing& w) {
         return withMap(w) && w.sw.approvalNotice && w.view.imageSide >= 200 && !w.tools.paintingActive &&
                w.tools.railLinesDrawn;
     },
     railCredit},
    {[](const Drawing& w) { return w.tools.symbolsShown; }, symbols},
    {[](const Drawing& w) { return w.sw.labels; }, labels},
    stage(5, always),
    {[](const Drawing& w) { return w.tools.lineEditorRedrawPending; }, lineEditorRedraw},
    {[](const Drawing& w) { return w.d.prefNameLabels && w.sw.prefBorders; }, prefNames},
    {[](const Drawing& w) { return w.d.prefSeatLabels && w.sw.prefBorders; }, prefSeats},
    {[](const Drawing& w) { return !w.d.prefSeatLabels && w.sw.prefBorders && w.d.officeMarks; }, officeMarks},
    {always, resetMeasurementPath},
    {[](const Drawing& w) { return w.tools.lineEditorShowsEdited; }, editedLine},
    stage(6, always),
};

} // namespace

DrawResult DrawMap(const RenderContext& ctx, const std::optional<ViewRecompute>& prepared, const RenderHooks& hooks)
{
    DrawResult out;
    if (!prepared)
        return out;
    out.view = *prepared;
    if (out.view.refused)
        return out;
    Drawing w(ctx, hooks, out);
    for (const Step& s : kSteps) {
        if (!s.when(w))
            continue;
        if (s.stage == 0) {
            s.run(w);
        } else if (hooks.progress && !hooks.progress(s.stage, kDrawStages)) {
            out.cancelled = true;
            Drawing::call(hooks.hidePleaseWait);
            return out;
        }
    }
    out.drawn = true;
    return out;
}

void RecordDrawing(RenderState& state, const DrawResult& result, const Canvas& picture)
{
    if (!result.drawn)
        return;
    if (result.mapDrawn)
        ++state.mappingCount;
    ++state.drawCount;
    state.legendDrawn = result.legendDrawn;
    if (++state.thumbnailCount % RenderState::kThumbnailEvery == 0) {
        Canvas thumb(kThumbnailSide, kThumbnailSide);
        thumb.copyRect(QRect(0, 0, kThumbnailSide, kThumbnailSide), picture.image(), picture.image().rect());
        state.thumbnail = thumb.image();
    }
}

} // namespace oboro
