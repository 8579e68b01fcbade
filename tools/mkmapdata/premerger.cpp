// The pre-merger view on today's map: the municipal borders of an older edition that are
// not borders today become the pre-merger border records (N, then O) of today's map
// files, snapped to today's borders, and the names are tagged A (unchanged), B (today's
// municipalities born of or grown by mergers) and X (the older municipalities behind them).
#include "mkmapdata.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace oboro::mkmap {

namespace {

struct Seg {
    int arc;
    int index; // segment from points[index] to points[index + 1]
};

// Today's solid borders (coast, prefecture, municipal and division lines; not the dotted
// ward borders), bucketed by a grid for nearest-point queries.
class SegmentIndex {
public:
    SegmentIndex(const MapModel& m, double cell) : m_(m), cell_(cell)
    {
        for (size_t a = 0; a < m.arcs.size(); ++a) {
            const Arc& arc = m.arcs[a];
            if (arc.kind == 'K')
                continue;
            for (size_t i = 0; i + 1 < arc.points.size(); ++i) {
                const PointI p = arc.points[i], q = arc.points[i + 1];
                const long x0 = cellOf(std::min(p.x, q.x)), x1 = cellOf(std::max(p.x, q.x));
                const long y0 = cellOf(std::min(p.y, q.y)), y1 = cellOf(std::max(p.y, q.y));
                for (long x = x0; x <= x1; ++x)
                    for (long y = y0; y <= y1; ++y)
                        grid_[key(x, y)].push_back({static_cast<int>(a), static_cast<int>(i)});
            }
        }
    }

    struct Hit {
        double dist = 1e300;
        Seg seg{-1, -1};
        double t = 0;
        PointD at;
    };

    Hit nearest(PointD p, double radius) const
    {
        Hit best;
        const long x0 = cellOf(p.x - radius), x1 = cellOf(p.x + radius);
        const long y0 = cellOf(p.y - radius), y1 = cellOf(p.y + radius);
        for (long x = x0; x <= x1; ++x)
            for (long y = y0; y <= y1; ++y) {
                auto it = grid_.find(key(x, y));
                if (it == grid_.end())
                    continue;
                for (const Seg& s : it->second) {
                    const PointI a = m_.arcs[s.arc].points[s.index], b = m_.arcs[s.arc].points[s.index + 1];
                    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
                    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
                    t = std::clamp(t, 0.0, 1.0);
                    const PointD at{a.x + t * dx, a.y + t * dy};
                    const double d = std::hypot(p.x - at.x, p.y - at.y);
                    // Ties (a shared vertex) go to the lower arc and segment, so that
                    // the choice does not depend on the order of the buckets.
                    if (d < best.dist - 1e-9 ||
                        (d < best.dist + 1e-9 && std::pair(s.arc, s.index) < std::pair(best.seg.arc, best.seg.index)))
                        best = {d, s, t, at};
                }
            }
        return best;
    }

private:
    long cellOf(double v) const { return static_cast<long>(std::floor(v / cell_)); }
    static long long key(long x, long y) { return (static_cast<long long>(x) << 32) ^ (y & 0xffffffffLL); }
    const MapModel& m_;
    double cell_;
    std::unordered_map<long long, std::vector<Seg>> grid_;
};

bool inRegion(const Region& r, PointI p)
{
    bool in = false;
    for (const auto& poly : r.polygons)
        for (const auto& ring : poly)
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const PointI a = ring[i], b = ring[j];
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < a.x + static_cast<double>(b.x - a.x) * (p.y - a.y) / static_cast<double>(b.y - a.y))
                    in = !in;
            }
    return in;
}

double regionArea(const Region& r)
{
    double total = 0;
    for (const auto& poly : r.polygons)
        for (size_t k = 0; k < poly.size(); ++k) {
            double s = 0;
            const auto& ring = poly[k];
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                s += static_cast<double>(ring[j].x) * ring[i].y - static_cast<double>(ring[i].x) * ring[j].y;
            total += (k == 0 ? 1 : -1) * std::abs(s) / 2;
        }
    return total;
}

struct Box {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    bool holds(PointI p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Box boxOf(const Region& r)
{
    Box b;
    for (const auto& poly : r.polygons)
        for (const PointI& p : poly.empty() ? std::vector<PointI>{} : poly[0]) {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
    return b;
}

} // namespace

PreMergerStats addPreMerger(MapModel& today, const MapModel& old, const PreMergerOptions& opt)
{
    PreMergerStats stats;
    const SegmentIndex index(today, std::max(opt.tolerance * 4, 64.0));

    // Nodes of the older edition on its coast or prefecture borders: a border that ends
    // there ends on today's outline, where its end is moved onto today's nearest line.
    std::set<std::pair<int, int>> outlineNodes;
    for (const Arc& a : old.arcs)
        if (a.kind == 'C' || a.kind == 'P' || a.kind == 'W')
            for (const PointI& p : {a.full.front(), a.full.back()})
                outlineNodes.insert({p.x, p.y});

    // Points to insert into today's lines where an older border meets them: the older
    // border ends exactly on a vertex of today's line, which sets that pixel.
    std::map<int, std::vector<std::pair<std::pair<int, double>, PointI>>> inserts;
    auto snap = [&](const SegmentIndex::Hit& h) {
        const PointI p{static_cast<int>(std::lround(h.at.x)), static_cast<int>(std::lround(h.at.y))};
        const std::vector<PointI>& pts = today.arcs[h.seg.arc].points;
        if (!(p == pts[h.seg.index]) && !(p == pts[h.seg.index + 1]))
            inserts[h.seg.arc].push_back({{h.seg.index, h.t}, p});
        return p;
    };

    std::vector<Box> boxes;
    for (const Region& r : today.regions)
        boxes.push_back(boxOf(r));
    auto onLand = [&](PointI p) {
        for (size_t t = 0; t < today.regions.size(); ++t)
            if (boxes[t].holds(p) && inRegion(today.regions[t], p))
                return true;
        return false;
    };

    // The older municipal and prefecture borders (山口村 moved from 長野県 to 岐阜県), and
    // the older shores that lie on today's land (lake
    // shores where today's data has no lake, land reclaimed since): both bound older
    // municipalities inside today's land.
    for (const Arc& a : old.arcs) {
        if ((a.kind != 'T' && a.kind != 'P' && a.kind != 'C') || a.full.size() < 2)
            continue;
        const size_t n = a.full.size();
        std::vector<SegmentIndex::Hit> hits(n);
        std::vector<bool> on(n);
        std::vector<bool> near(n);
        for (size_t i = 0; i < n; ++i) {
            hits[i] = index.nearest({double(a.full[i].x), double(a.full[i].y)}, opt.tolerance);
            near[i] = hits[i].dist <= opt.tolerance;
            // On today's line: near it and running along it (a border that crosses a
            // narrow neck of land from coast to coast is near the coast but not on it).
            if (near[i]) {
                const PointI p = a.full[i > 0 ? i - 1 : i], q = a.full[i + 1 < n ? i + 1 : i];
                const std::vector<PointI>& line = today.arcs[hits[i].seg.arc].points;
                const PointI u = line[hits[i].seg.index], v = line[hits[i].seg.index + 1];
                const double ax = q.x - p.x, ay = q.y - p.y, bx = v.x - u.x, by = v.y - u.y;
                const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
                on[i] = la == 0 || lb == 0 || std::abs(ax * bx + ay * by) >= opt.alongCos * la * lb;
            }
        }
        // A segment between two vertices on today's lines that strays from them in its
        // middle keeps its middle.
        size_t i = 0;
        while (i < n) {
            if (on[i]) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j + 1 < n && !on[j + 1])
                ++j;
            // A stretch near today's lines all along, between two points on them, or of
            // one or two points at the end of a border after a point on them, only
            // zigzags about them (a border near them from end to end crosses a narrow neck).
            // Today's lines meeting at a node count as one line here.
            // (A border off today's lines from end to end has no line to run along.)
            const int along = i > 0 ? hits[i - 1].seg.arc : j + 1 < n ? hits[j + 1].seg.arc : -1;
            auto joined = [&](int other) {
                if (other == along)
                    return true;
                if (along < 0 || other < 0)
                    return false;
                const std::vector<PointI>& p = today.arcs[along].points;
                const std::vector<PointI>& q = today.arcs[other].points;
                return p.front() == q.front() || p.front() == q.back() || p.back() == q.front() || p.back() == q.back();
            };
            bool zigzag = (i > 0 && j + 1 < n && joined(hits[j + 1].seg.arc)) || ((i > 0) != (j + 1 < n) && j - i < 2);
            for (size_t k = i; k <= j && zigzag; ++k)
                zigzag = near[k] && joined(hits[k].seg.arc);
            // An older shore or prefecture border is kept where it lies somewhere farther
            // than shoreDepth from today's lines (a shore only on today's land): a lake, a
            // reclaimed bay, a village that changed prefecture; not the two
            // simplifications of one line differing.
            bool shore = a.kind == 'T';
            for (size_t k = i; k <= j && !shore; ++k)
                shore = index.nearest({double(a.full[k].x), double(a.full[k].y)}, opt.shoreDepth).dist > opt.shoreDepth;
            shore = shore && (a.kind != 'C' || onLand(a.full[(i + j) / 2]));
            if (zigzag || !shore) {
                i = j + 1;
                continue;
            }
            std::vector<PointI> line;
            if (i > 0)
                line.push_back(snap(hits[i - 1]));
            else if (!near[0] && outlineNodes.count({a.full[0].x, a.full[0].y})) {
                const auto h = index.nearest({double(a.full[0].x), double(a.full[0].y)}, opt.outlineReach);
                if (h.seg.arc >= 0 && h.dist <= opt.outlineReach && h.dist > 0)
                    line.push_back(snap(h));
            }
            for (size_t k = i; k <= j; ++k)
                line.push_back(a.full[k]);
            // An end of the older border near today's line (a junction of older borders
            // that run along it, left behind by them) is moved onto the line, as every
            // border ending there is.
            if (i == 0 && near[0])
                line.front() = snap(hits[0]);
            if (j == n - 1 && near[n - 1])
                line.back() = snap(hits[n - 1]);
            if (j + 1 < n)
                line.push_back(snap(hits[j + 1]));
            else if (!near[n - 1] && outlineNodes.count({a.full[n - 1].x, a.full[n - 1].y})) {
                const auto h = index.nearest({double(a.full[n - 1].x), double(a.full[n - 1].y)}, opt.outlineReach);
                if (h.seg.arc >= 0 && h.dist <= opt.outlineReach && h.dist > 0)
                    line.push_back(snap(h));
            }
            line.erase(std::unique(line.begin(), line.end()), line.end());
            if (line.size() >= 2) {
                Arc out;
                out.kind = 'N';
                out.areas.insert(old.regions[a.left].area);
                if (a.right >= 0)
                    out.areas.insert(old.regions[a.right].area);
                out.full = line;
                out.points = line;
                today.preMerger.push_back(std::move(out));
            }
            i = j + 1;
        }
    }
    // Simplify the older borders (ends kept) as far as needed to fit the two pre-merger
    // tables with all areas selected.
    static const double steps[] = {0, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
    for (double tol : steps) {
        long words = 0;
        for (Arc& a : today.preMerger) {
            a.points = simplifyLine(a.full, tol);
            words += static_cast<long>(a.areas.size()) * (2 * static_cast<long>(a.points.size()) + 1);
        }
        stats.words = words;
        stats.tolerance = tol;
        if (words <= opt.capacity)
            break;
    }
    long used = 0;
    for (Arc& a : today.preMerger) {
        used += static_cast<long>(a.areas.size()) * (2 * static_cast<long>(a.points.size()) + 1);
        a.kind = used <= opt.firstCapacity ? 'N' : 'O';
    }
    for (auto& [arc, list] : inserts) {
        std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<PointI>& pts = today.arcs[arc].points;
        std::vector<PointI> out;
        size_t k = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            out.push_back(pts[i]);
            while (k < list.size() && list[k].first.first == static_cast<int>(i)) {
                if (!(list[k].second == out.back()))
                    out.push_back(list[k].second);
                ++k;
            }
        }
        out.erase(std::unique(out.begin(), out.end()), out.end());
        stats.inserted += out.size() - pts.size();
        pts = std::move(out);
    }
    stats.borders = today.preMerger.size();

    // Names: a municipality of today holding exactly one older municipality of the same
    // name and nearly the same area is unchanged (A); otherwise today's name is a new
    // name (B) and the older municipalities whose names lie in it are old names (X).
    std::vector<std::vector<int>> within(today.regions.size());
    std::vector<int> home(old.regions.size(), -1);
    for (size_t o = 0; o < old.regions.size(); ++o) {
        if (old.regions[o].name.empty())
            continue;
        for (size_t t = 0; t < today.regions.size(); ++t)
            if (!today.regions[t].name.empty() && boxes[t].holds(old.regions[o].anchor) &&
                inRegion(today.regions[t], old.regions[o].anchor)) {
                within[t].push_back(static_cast<int>(o));
                home[o] = static_cast<int>(t);
                break;
            }
    }
    std::vector<bool> unchanged(old.regions.size());
    for (size_t t = 0; t < today.regions.size(); ++t) {
        Region& r = today.regions[t];
        if (r.name.empty())
            continue;
        const double area = regionArea(r);
        if (within[t].size() == 1 && old.regions[within[t][0]].name == r.name &&
            std::abs(regionArea(old.regions[within[t][0]]) - area) <= opt.sameArea * area) {
            r.tag = 'A';
            unchanged[within[t][0]] = true;
        } else {
            r.tag = 'B';
            ++stats.newNames;
        }
    }
    for (size_t o = 0; o < old.regions.size(); ++o)
        if (!old.regions[o].name.empty() && !unchanged[o]) {
            Region x = old.regions[o];
            x.tag = 'X';
            if (home[o] >= 0)
                x.area = today.regions[home[o]].area; // where it lies today
            x.polygons.clear();
            // One record each: the program's old name table holds 2500 names with all
            // areas selected, fewer than the older municipalities and their further parts.
            x.pieces.clear();
            today.oldNames.push_back(std::move(x));
        }
    stats.oldNames = today.oldNames.size();
    return stats;
}

} // namespace oboro::mkmap
