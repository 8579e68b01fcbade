/*
 * Measures areas by counting pixels of the drawn map. RegionWalker floods a region run by run
 * along rows, painting the pixels it takes and counting them (interior) along with the differently
 * coloured pixels around them (boundary), and walkedAreaKm2 and walkedPerimeterKm turn those
 * counts into km² and km through a GroundScale. RegionAreaTool keeps one walker across clicks, so
 * the regions clicked add up until the tool is switched on again. measureLand walks the sea from
 * (5, 5) and subtracts it from the view. The searched-name path builds anchors from the store,
 * walks each anchor with one shared walker, and decides from the largest group total whether to
 * show the figure, magnify or give up.
 */
#include "measure/regionarea.h"

#include "search/municipalitysearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace oboro {

// ---------------------------------------------------------------- the walk

void RegionWalker::reset(int width, int height)
{
    // Negative sizes clamp to 0 and give an empty grid, so reset(0, 0) makes the next walk resize
    // the grid to its picture.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // One visited byte per pixel, all cleared. Visited covers both taken pixels and counted
    // boundary pixels, so neither is counted twice across walks.
    grid_.assign(static_cast<size_t>(width_) * height_, 0);
    interior_ = 0;
    boundary_ = 0;
    edge_ = false;
}

long RegionWalker::walk(Canvas& canvas, QPoint start, Color target, Color marker)
{
    // The grid follows the picture; a picture of another size starts afresh.
    if (canvas.width() != width_ || canvas.height() != height_)
        reset(canvas.width(), canvas.height());
    const int w = width_, h = height_;
    const int x = start.x(), y = start.y();
    // A start outside the picture returns 0 and leaves edge_ as it is.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    // Row-major index into grid_. A start already taken or counted as boundary by this walk or an
    // earlier one returns 0, so a second click into a walked region adds nothing.
    const int32_t s = y * w + x;
    if (grid_[s])
        return 0;
    // A start on the outer ring is never taken; it only raises the edge flag.
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
        edge_ = true;
        return 0;
    }
    QImage& img = canvas.image();
    // Pixels are read as 32-bit words, and stride converts bytesPerLine to words so that padded
    // rows still index correctly.
    uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
    const qsizetype stride = img.bytesPerLine() / 4;
    // Colour comparisons mask off the top byte, so only the low 24 bits must match; the marker is
    // written with all 32 bits.
    const uint32_t tgt = toPixel(target) & 0x00FFFFFFu;
    const uint32_t mark = toPixel(marker);
    uint8_t* grid = grid_.data();
    // The counters run on across walks and the return value is this walk's growth only: interior
    // 120 before and 150 after returns 30.
    const long before = interior_;

    // The walk goes by runs of a row: a run of pixels that may be taken is taken whole,
    // then the pixels beside it and above and below it are looked at. A pixel may be taken
    // when it is not visited, has the target colour and is off the outer ring; taking
    // one changes no other pixel's standing, so the pixels taken and met are those of
    // the walk from pixel to pixel, in any order. The start pixel is taken whatever its
    // colour, and x and y of every run stay off the outer ring.
    const auto isTarget = [tgt](const uint32_t* row, int x) { return (row[x] & 0x00FFFFFFu) == tgt; };
    // A pixel beside a run that is not taken: visited already, on the outer ring in the
    // target colour (the edge), or a boundary pixel counted once.
    const auto meet = [&](const uint32_t* row, uint8_t* g, int x) {
        if (g[x])
            return;
        // Only an outer-ring pixel can be unvisited and target-coloured here, because takeRun
        // stops a run at column 1 or w − 2, and otherwise only before a non-target or visited
        // pixel.
        if (isTarget(row, x)) {
            edge_ = true; // neither counted nor marked
            return;
        }
        g[x] = 1;
        ++boundary_;
    };
    const auto takeRun = [&](int x, int y) {
        uint32_t* row = bits + y * stride;
        uint8_t* g = grid + static_cast<size_t>(y) * w;
        int l = x, r = x;
        // The run extends left and right from x but never onto column 0 or w − 1. For x = 5 in a
        // target stretch over columns 0 to 9 of a 10-wide picture, l becomes 1 and r becomes 8,
        // and meet then flags columns 0 and 9 as edge.
        while (l > 1 && !g[l - 1] && isTarget(row, l - 1))
            --l;
        while (r < w - 2 && !g[r + 1] && isTarget(row, r + 1))
            ++r;
        for (int i = l; i <= r; ++i) {
            // The grid and the picture are marked together: the picture change is what the caller
            // sees, and the grid is what stops the walk from re-entering.
            g[i] = 1;
            row[i] = mark;
        }
        interior_ += r - l + 1;
        meet(row, g, l - 1);
        meet(row, g, r + 1);
        for (const int ny : {y - 1, y + 1}) {
            const uint32_t* nrow = bits + ny * stride;
            uint8_t* ng = grid + static_cast<size_t>(ny) * w;
            const bool ring = ny == 0 || ny == h - 1;
            // One seed is pushed per unbroken stretch of takeable pixels above or below the run. A
            // visited or boundary pixel ends the stretch, so the next stretch gets its own seed.
            bool seeded = false; // a seed is in the run of takeable pixels being passed
            for (int i = l; i <= r; ++i) {
                if (ng[i]) {
                    seeded = false;
                } else if (!isTarget(nrow, i)) {
                    ng[i] = 1;
                    ++boundary_;
                    seeded = false;
                } else if (ring) {
                    edge_ = true;
                } else if (!seeded) {
                    // Seeds hold the row-major index, and ny lies between 1 and h − 2 here.
                    stack_.push_back(ny * w + i);
                    seeded = true;
                }
            }
        }
    };

    stack_.clear();
    // The first run is taken even when the start pixel is not target-coloured; its neighbours are
    // then tested against the target.
    takeRun(x, y);
    while (!stack_.empty()) {
        const int32_t p = stack_.back();
        stack_.pop_back();
        if (!grid[p]) // not taken by a run met since
            takeRun(p % w, p / w);
    }
    return interior_ - before;
}

double walkedAreaKm2(long interior, long boundary, const GroundScale& g)
{
    // Half the boundary counts as region, by integer division: interior 100 and boundary 41 give
    // 100 + 20 = 120 pixels times pixelKm2().
    return static_cast<double>(interior + boundary / 2) * g.pixelKm2();
}

double walkedPerimeterKm(long boundary, const GroundScale& g)
{
    // Every boundary pixel counts as one pixel side, scaled by 1.11: boundary 500 at pixelKm() 0.2
    // gives 111 km.
    return static_cast<double>(boundary) * g.pixelKm() * 1.11;
}

// ---------------------------------------------------------------- 面積

RegionAreaTool::Toggle RegionAreaTool::toggle()
{
    Toggle t;
    // Each call flips the mode, and the returned Toggle tells the window what to show.
    on_ = !on_;
    t.on = on_;
    t.panel.figureColor = kFigureRed;
    if (on_) {
        t.caption = "終り";
        t.hint = "面積測定終了";
        // Turning on forgets earlier walks: reset(0, 0) empties the grid and the counters, and the
        // first click then sizes the grid to its picture.
        walker_.reset(0, 0);
        areaKm2_ = perimeterKm_ = 0.0;
        char buf[32];
        // Formatting 0 with "%8.0f km" right-aligns the zero in eight characters, followed by "
        // km".
        std::snprintf(buf, sizeof buf, "%8.0f km", 0.0);
        t.panel.area = buf;
        t.panel.length = lengthText(0.0);
        t.panel.title = kPerimeterTitle;
    } else {
        t.caption = "面積";
        t.hint = "測定領域をクリック";
        // Turning off keeps the walker's counts and the last figures; the marked pixels stay until
        // the map is redrawn.
        t.redraw = true;
    }
    return t;
}

PanelUpdate RegionAreaTool::click(Canvas& canvas, const ViewState& v, QPoint pixel)
{
    // Passing the same canvas twice skips the copy to the shown picture, because that step
    // compares the two addresses.
    return click(canvas, canvas, v, pixel);
}

PanelUpdate RegionAreaTool::click(Canvas& shown, Canvas& regions, const ViewState& v, QPoint pixel)
{
    PanelUpdate u;
    // Outside area mode the update keeps its defaults.
    if (!on_)
        return u;
    // Without a pixel colour no walk happens, but the figures below are still recomputed from the
    // totals so far.
    const std::optional<Color> c = regions.pixel(pixel.x(), pixel.y());
    // The copy runs only when the walk took pixels and the two pictures are distinct and of the
    // same size, so pixel (x, y) of one matches (x, y) of the other.
    if (c && walker_.walk(regions, pixel, *c, kAreaMarkerColor) > 0 && &shown != &regions &&
        shown.image().size() == regions.image().size()) {
        // The walked pixels show on the map where it shows the region itself.
        const uint32_t target = toPixel(*c) & 0x00FFFFFFu;
        const uint32_t mark = toPixel(kAreaMarkerColor);
        QImage& to = shown.image();
        const QImage& from = regions.image();
        for (int y = 0; y < from.height(); ++y) {
            const uint32_t* src = reinterpret_cast<const uint32_t*>(from.constScanLine(y));
            uint32_t* dst = reinterpret_cast<uint32_t*>(to.scanLine(y));
            for (int x = 0; x < from.width(); ++x)
                if (src[x] == mark && (dst[x] & 0x00FFFFFFu) == target)
                    dst[x] = mark;
        }
    }
    const GroundScale g = groundScaleOf(v);
    // The figures are the totals of every walk since the tool was switched on, not just this
    // click.
    areaKm2_ = walkedAreaKm2(walker_.interior(), walker_.boundary(), g);
    perimeterKm_ = walkedPerimeterKm(walker_.boundary(), g);
    // Yellow shows that some walk reached the outer ring, so the region goes on beyond the view.
    u.figureColor = walker_.edge() ? kFigureYellow : kFigureRed;
    u.area = areaText(areaKm2_);
    u.length = perimeterText(perimeterKm_);
    return u;
}

// ---------------------------------------------------------------- 県

bool landAreaRefused(const std::vector<int>& selectedAreas, MessageSink& sink)
{
    // Only the smallest code is checked: a selection of 50 and 13 has smallest 13 and is not
    // refused.
    if (selectedAreas.empty())
        return false;
    const int smallest = *std::min_element(selectedAreas.begin(), selectedAreas.end());
    if (smallest != 50 && smallest != 51)
        return false;
    sink.show(kLandAreaRefusedText, kMeasureRangeTitle, MessageIcon::Exclamation);
    return true;
}

LandAreaResult measureLand(Canvas& canvas, const ViewState& v)
{
    LandAreaResult r;
    RegionWalker walker;
    // The walker is sized to the canvas first, so walk does not reset it.
    walker.reset(canvas.width(), canvas.height());
    // Target and marker are both the sea colour, so the sea is repainted in its own colour. When
    // (5, 5) gives no colour, only the outer-ring term counts as sea.
    if (const std::optional<Color> sea = canvas.pixel(5, 5))
        walker.walk(canvas, QPoint(5, 5), *sea, *sea);
    const GroundScale g = groundScaleOf(v);
    const double side = g.side;
    // The outer ring (4 × side − 4 pixels) is sea as well: the walk never takes it.
    const double seaKm2 = (walker.interior() + 0.65 * walker.boundary() + 4.0 * side - 4.0) * g.pixelKm2();
    // Land is the view's full extent in km² minus the sea; the coastline is the sea's boundary at
    // the usual perimeter scale.
    r.landKm2 = static_cast<double>(g.widthKm) * g.heightKm - seaKm2;
    r.coastKm = walkedPerimeterKm(walker.boundary(), g);
    r.panel.area = areaText(r.landKm2);
    r.panel.title = kPerimeterTitle;
    r.panel.length = perimeterText(r.coastKm);
    return r;
}

LandAreaResult measureDisplayedLand(MainSwitches& sw, const std::function<void()>& redraw, Canvas& canvas,
                                    const ViewState& v)
{
    // The whole struct is copied, but only the seven switches turned off are put back; every other
    // field stays as it is after the run.
    const MainSwitches kept = sw;
    sw.approvalNotice = false;
    sw.prefNameCorner = false;
    sw.townNames = false;
    sw.graticule = false;
    sw.scaleBar = false;
    sw.labels = false;
    sw.centreMark = false;
    // With no redraw callback, the canvas is measured as it stands, texts included.
    if (redraw)
        redraw();
    LandAreaResult r = measureLand(canvas, v);
    sw.approvalNotice = kept.approvalNotice;
    sw.prefNameCorner = kept.prefNameCorner;
    sw.townNames = kept.townNames;
    sw.graticule = kept.graticule;
    sw.scaleBar = kept.scaleBar;
    sw.labels = kept.labels;
    sw.centreMark = kept.centreMark;
    if (redraw)
        redraw();
    return r;
}

void leaveOutTexts(MainSwitches& sw, DisplayState& d, ToolSwitches& t)
{
    // Every switch is set false without being saved, so a caller that wants them back must copy
    // them first.
    sw.townNames = false;
    sw.readings = false;
    sw.labels = false;
    sw.scaleBar = false;
    sw.legend = false;
    sw.centreMark = false;
    sw.prefNames = false;
    sw.approvalNotice = false;
    sw.prefNameCorner = false;
    sw.pleaseWait = false;
    sw.searchTotalArea = false;
    d.islandNames = false;
    d.mountainNames = false;
    d.meshNames = false;
    d.meshSubNames = false;
    d.officeMarks = false;
    d.prefNameLabels = false;
    d.prefSeatLabels = false;
    t.readingsMap = false;
    t.kanaOnly = false;
    t.namesOverPaint = false;
    t.symbolsShown = false;
    t.legendShown = false;
}

// ---------------------------------------------------------------- searched name

SearchedAnchors searchedAnchors(const MapStore& store, const ViewState& v, const std::string& name,
                                std::optional<QPoint> chosenMapUnits, bool oldBordersShown)
{
    // Anchors are walked in the order they are pushed here. A region reached first credits its
    // growth to the earlier group, and later anchors inside it grow nothing.
    SearchedAnchors out;
    // A name in the duplicate-name list is walked from the search's chosen position rather than
    // from its common-name records, apart from ward names.
    const bool duplicate = std::any_of(store.duplicateNames.begin(), store.duplicateNames.end(),
                                       [&](const DuplicateNameEntry& e) { return e.name == name; });
    if (duplicate && chosenMapUnits)
        out.anchors.push_back({MapToPixel(v, chosenMapUnits->x(), chosenMapUnits->y()), SearchedAnchor::Kind::Chosen, 0});
    for (const NameEntry& e : store.commonNames.entries) {
        if (e.name != name)
            continue;
        // Ward names are still anchored even for a duplicate name, and they set wardName.
        const bool ward = endsWithKuBeforeParen(e.name);
        if (duplicate && !ward)
            continue;
        if (ward)
            out.wardName = true;
        out.anchors.push_back({MapToPixel(v, e.x, e.y), SearchedAnchor::Kind::Name, 1});
    }
    // Only one of the old or new name tables is searched, matching the borders the view shows.
    const NameTable& viewNames = oldBordersShown ? store.oldNames : store.newNames;
    for (const NameEntry& e : viewNames.entries)
        if (e.name == name)
            out.anchors.push_back({MapToPixel(v, e.x, e.y), SearchedAnchor::Kind::Name, 2});
    for (const DesignatedCityEntry& e : store.designatedCities)
        if (e.name == name)
            out.anchors.push_back({MapToPixel(v, e.x, e.y), SearchedAnchor::Kind::City, -1});
    return out;
}

PanelUpdate searchedAreaStartPanel()
{
    PanelUpdate u;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8.0f km", 0.0);
    u.area = buf;
    u.length = lengthText(0.0);
    u.title = kPerimeterTitle;
    return u;
}

SearchedAreaResult measureSearchedRegions(Canvas& canvas, const ViewState& v, const DisplayState& d,
                                          const std::vector<SearchedAnchor>& anchors, Color marker)
{
    SearchedAreaResult r;
    RegionWalker walker;
    // One walker serves all anchors, so a region shared by several anchors is counted once.
    walker.reset(canvas.width(), canvas.height());
    const auto inside = [&](QPoint p) { return p.x() >= 0 && p.y() >= 0 && p.x() < canvas.width() && p.y() < canvas.height(); };
    const auto coast = [&](int x, int y) { return canvas.pixel(x, y) == std::optional<Color>(d.CoastColor); };
    std::vector<long> groupGrowth;
    for (const SearchedAnchor& a : anchors) {
        const QPoint p = a.pixel;
        if (!inside(p)) {
            // Only Name anchors off the picture mark the edge; Chosen and City anchors there are
            // skipped silently.
            if (a.kind == SearchedAnchor::Kind::Name)
                walker.setEdge();
            continue;
        }
        bool walkIt = true;
        if (a.kind == SearchedAnchor::Kind::Chosen) {
            // A Chosen anchor is tested only at its own pixel and never counts as unmeasurable.
            walkIt = !coast(p.x(), p.y());
        } else if (coast(p.x(), p.y()) || coast(p.x() - 1, p.y()) || coast(p.x() + 1, p.y()) ||
                   coast(p.x(), p.y() - 1) || coast(p.x(), p.y() + 1)) {
            // A Name or City anchor counts as unmeasurable when it lies on the coast colour or has
            // a coast-coloured 4-neighbour.
            ++r.unmeasurable;
            walkIt = false;
        } else if (canvas.pixel(p.x(), p.y()) != std::optional<Color>(FillTarget(canvas, d, p.x(), p.y()))) {
            // On a border: a part of a pixel or two at this view, whose walk would take the
            // region beside it.
            ++r.unmeasurable;
            walkIt = false;
        }
        if (!walkIt)
            continue;
        // The walk target is FillTarget's colour, which the test above showed equals the anchor
        // pixel's colour.
        const long grown = walker.walk(canvas, p, FillTarget(canvas, d, p.x(), p.y()), marker);
        // Growth goes to the anchor's group, and the vector grows to fit: group 2 on an empty
        // vector resizes it to three zeros.
        if (a.group >= 0) {
            if (static_cast<size_t>(a.group) >= groupGrowth.size())
                groupGrowth.resize(a.group + 1, 0);
            groupGrowth[a.group] += grown;
        }
    }
    for (long g : groupGrowth)
        r.largestGroup = std::max(r.largestGroup, g);
    r.interior = walker.interior();
    r.boundary = walker.boundary();
    r.edge = walker.edge();
    const GroundScale g = groundScaleOf(v);
    r.areaKm2 = walkedAreaKm2(r.interior, r.boundary, g);
    r.perimeterKm = walkedPerimeterKm(r.boundary, g);
    r.panel.figureColor = r.edge ? kFigureYellow : kFigureRed;
    r.panel.area = areaText(r.areaKm2);
    r.panel.length = perimeterText(r.perimeterKm);
    r.panel.superscriptShown = true;
    if (r.unmeasurable != 0) {
        char buf[16];
        // The count is padded to two characters, so 3 becomes " 3"; a count of zero leaves the
        // field empty.
        std::snprintf(buf, sizeof buf, "%2d", r.unmeasurable);
        r.panel.unmeasurable = buf;
    } else {
        r.panel.unmeasurable = "";
    }
    return r;
}

Layer searchedAreaLayer(std::function<std::optional<SearchedName>()> search,
                        std::function<void(const SearchedAreaResult&)> done)
{
    return [search = std::move(search), done = std::move(done)](const RenderContext& ctx) {
        // An empty search function counts as no search: nothing is measured and done is not
        // called.
        const std::optional<SearchedName> searched = search ? search() : std::nullopt;
        if (!searched)
            return;
        const SearchedAnchors a = searchedAnchors(ctx.store, ctx.view, searched->name, searched->chosenMapUnits,
                                                  ctx.switches.preMergerBorders);
        // The walks paint in TownPaintColor, so measuring also draws the search paint.
        SearchedAreaResult r =
            measureSearchedRegions(ctx.canvas, ctx.view, ctx.display, a.anchors, ctx.display.TownPaintColor);
        // measureSearchedRegions has no ward information, so the flag is copied here from the
        // anchors.
        r.wardName = a.wardName;
        if (done)
            done(r);
    };
}

long searchedGroupLimit(int imageSide)
{
    // 200000 pixels of a 600 × 600 picture, the same share of any other size.
    return static_cast<long>(200000.0 * imageSide / 600.0 * imageSide / 600.0);
}

SearchedAreaNext searchedAreaNext(const SearchedAreaResult& r, int imageSide, int magCount)
{
    SearchedAreaNext n;
    // A group exactly at the limit still shows; only a larger one forces another step.
    if (r.largestGroup <= searchedGroupLimit(imageSide)) {
        n.step = SearchedAreaNext::Step::Show;
        n.panel = r.panel;
        return n;
    }
    n.magCount = magCount + 1;
    // magCount 18 becomes 19 and magnifies, while 19 becomes 20 and gives up. Starting from 0,
    // that allows at most 19 magnifications.
    if (n.magCount < 20) {
        n.step = SearchedAreaNext::Step::Magnify;
        return n;
    }
    n.step = SearchedAreaNext::Step::GiveUp;
    // Giving up shows fixed texts and hides the superscript, and magCount is returned as 20.
    n.panel.length = kUnmeasurableLength;
    n.panel.area = kUnmeasurableArea;
    n.panel.superscriptShown = false;
    return n;
}

} // namespace oboro
