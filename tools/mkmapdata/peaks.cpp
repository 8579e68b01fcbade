// Mountain files and island name files: each peak of the mountain list and each island
// of the gazetteer filed under the area whose land holds it.
#include "mkmapdata.h"

#include "common/textfile.h"
#include "mountains/mountainfile.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace oboro::mkmap {

namespace {

// An island this far from all land of the data is filed under no area.
constexpr double kFarFromLandKm = 300.0;

// Characters of the sources without a Shift-JIS form, and the form the files use.
const std::pair<const char*, const char*> kVariants[] = {{"萊", "莱"}, {"屛", "屏"}, {"鷗", "鴎"}};

// Each occurrence of a variant character is replaced one at a time, and each replacement adds a
// note with the whole string before and after it, so a name holding two variants gives two notes.
// The result keeps every other byte unchanged.
std::string withShiftJisVariants(std::string s, std::vector<std::string>& notes)
{
    for (const auto& [from, to] : kVariants) {
        const std::string f = from;
        // After a replacement the search resumes at the same offset; the replacement differs from
        // the searched character, so it moves on to the next occurrence.
        for (size_t at = s.find(f); at != std::string::npos; at = s.find(f, at)) {
            const std::string before = s;
            s.replace(at, f.size(), to);
            notes.push_back(before + " → " + s);
        }
    }
    return s;
}

// Fields of one CSV line: commas separate, double quotes enclose ("" is a quote).
std::vector<std::string> csvFields(const std::string& line)
{
    // Output starts with one empty field, so an empty line gives one empty field and "a," gives
    // two. Example: a,"b,""c" splits into a and b,"c.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                out.back() += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                out.back() += c;
        } else if (c == '"')
            quoted = true;
        else if (c == ',')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

bool readCsv(const std::string& path, std::vector<std::vector<std::string>>& rows, std::string& error)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        error = path + " を読めません";
        return false;
    }
    // Only lines that are non-blank after trimming become rows; callers treat row 0 as the header
    // and start at row 1.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& l : lines)
        if (!l.trimmed().isEmpty())
            rows.push_back(csvFields(l.toStdString()));
    // A file of blank lines fails, but a header-only file succeeds with no data rows.
    if (rows.empty()) {
        error = path + " が空です";
        return false;
    }
    return true;
}

// The whole string must parse: empty text, trailing characters ("35.5N" stops at N) and infinite
// or NaN results are rejected.
bool number(const std::string& s, double& v)
{
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(v);
}

// The land of every area, for the question which area holds a point.
class Land {
public:
    // One part per region with a usable ring, holding every ring of at least three points and the
    // bounding box of all of them; a region without such a ring gets no part and so is never
    // found.
    explicit Land(const MapModel& model)
    {
        for (const Region& r : model.regions) {
            Part p;
            p.area = r.area;
            for (const auto& poly : r.polygons)
                for (const auto& ring : poly) {
                    if (ring.size() < 3)
                        continue;
                    p.rings.push_back(ring);
                    for (const PointI& q : ring) {
                        p.x0 = std::min(p.x0, q.x), p.x1 = std::max(p.x1, q.x);
                        p.y0 = std::min(p.y0, q.y), p.y1 = std::max(p.y1, q.y);
                    }
                }
            if (!p.rings.empty())
                parts_.push_back(std::move(p));
        }
    }

    // The area whose land holds p, or 0.
    int areaAt(PointI p) const
    {
        // Parts are tried in region order and the first whose box and rings hold p wins; the box
        // test only skips the ring test.
        for (const Part& part : parts_)
            if (p.x >= part.x0 && p.x <= part.x1 && p.y >= part.y0 && p.y <= part.y1 && inside(part, p))
                return part.area;
        return 0;
    }

    struct Nearest {
        int area = 0;
        // With no land parts, area stays 0 and km stays at the largest double.
        double km = std::numeric_limits<double>::max();
        PointI onLand; // a point of that land next to the coast nearest p
    };
    // The land nearest p (outside all land).
    Nearest nearest(PointI p) const
    {
        Nearest best;
        // Map y is read as latitude 24 + y/15000 degrees, and that latitude's scale is used for
        // the whole search. Example: y = 165000 gives 35°, so kx ≈ 111.32 · 0.819 / 10000 ≈ 0.0091
        // km per unit.
        const double lat = 24.0 + p.y / 15000.0;
        const double kx = 111.32 * std::cos(lat * M_PI / 180.0) / 10000.0, ky = 111.0 / 15000.0;
        for (const Part& part : parts_) {
            // Distance from p to the part's box is a lower bound for every segment in it, so a
            // part whose box is no closer than the best so far is skipped.
            const double bx = std::max({0.0, double(part.x0 - p.x), double(p.x - part.x1)}) * kx;
            const double by = std::max({0.0, double(part.y0 - p.y), double(p.y - part.y1)}) * ky;
            if (std::hypot(bx, by) >= best.km)
                continue;
            for (const auto& ring : part.rings)
                for (size_t i = 0; i + 1 < ring.size(); ++i) {
                    const double ax = ring[i].x * kx, ay = ring[i].y * ky;
                    const double ex = ring[i + 1].x * kx - ax, ey = ring[i + 1].y * ky - ay;
                    const double px = p.x * kx - ax, py = p.y * ky - ay;
                    const double len = ex * ex + ey * ey;
                    // The projection is clamped to the segment; a zero-length segment measures
                    // from its start point.
                    const double t = len > 0 ? std::clamp((px * ex + py * ey) / len, 0.0, 1.0) : 0.0;
                    const double d = std::hypot(px - t * ex, py - t * ey);
                    if (d < best.km) {
                        best.km = d;
                        best.area = part.area;
                        // The closest point is converted back to map units by dividing by the same
                        // scales and rounding, so it can lie a unit off the coast.
                        best.onLand = PointI{static_cast<int>(std::lround((ax + t * ex) / kx)),
                                             static_cast<int>(std::lround((ay + t * ey) / ky))};
                    }
                }
        }
        // Step from the coast a little into the land, where there is room.
        for (int r = 2; r <= 12; r += 2)
            for (int dy = -r; dy <= r; dy += r)
                for (int dx = -r; dx <= r; dx += r)
                    if ((dx || dy) && areaAt({best.onLand.x + dx, best.onLand.y + dy}) == best.area) {
                        // Rings of 2, 4, … 12 units around the coast point are tried, and the
                        // first neighbour lying in the same area is taken.
                        best.onLand = {best.onLand.x + dx, best.onLand.y + dy};
                        return best;
                    }
        // No neighbour within 12 units lies in that area: the rounded coast point is returned as
        // it is.
        return best;
    }

private:
    struct Part {
        int area = 0;
        // The extreme start values let the first point set both ends of the box.
        int x0 = std::numeric_limits<int>::max(), x1 = std::numeric_limits<int>::min();
        int y0 = std::numeric_limits<int>::max(), y1 = std::numeric_limits<int>::min();
        std::vector<std::vector<PointI>> rings;
    };
    static bool inside(const Part& part, PointI p)
    {
        bool in = false;
        for (const auto& ring : part.rings)
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const PointI a = ring[i], b = ring[j];
                // Even-odd crossing count over all rings of the part, so a point inside an inner
                // ring counts as outside. The half-open y test counts a vertex on the ray once and
                // keeps b.y − a.y non-zero in the division.
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (double(b.x) - a.x) * (double(p.y) - a.y) / (double(b.y) - a.y) + a.x)
                    in = !in;
            }
        return in;
    }
    std::vector<Part> parts_;
};

std::string areaLine(int area, const char* what, size_t n)
{
    return std::to_string(area) + " " + areaName(area) + "の" + what + " " + std::to_string(n) + " 件";
}

} // namespace

bool mountainAndIslandFiles(const BuildOptions& options, const MapModel& model, std::vector<AreaFile>& files,
                            std::vector<std::string>& notes, std::string& error)
{
    // With neither source given, nothing is read and the land is not built.
    if (options.mountains.empty() && options.islands.empty())
        return true;
    const Land land(model);

    if (!options.mountains.empty()) {
        std::vector<std::vector<std::string>> rows;
        if (!readCsv(options.mountains, rows, error))
            return false;
        // 名前,かな,緯度,経度,標高
        std::vector<std::vector<std::string>> byArea(53);
        int offLand = 0;
        // Row 0 is the header. A bad row fails the whole call before any mountain file is added.
        for (size_t i = 1; i < rows.size(); ++i) {
            const auto& f = rows[i];
            double lat = 0, lon = 0;
            if (f.size() < 5 || f[0].empty() || f[1].empty() || !number(f[2], lat) || !number(f[3], lon) ||
                f[4].empty()) {
                error = options.mountains + " の " + std::to_string(i + 1) + " 行目が 名前,かな,緯度,経度,標高 ではありません";
                return false;
            }
            // The file keeps whole seconds, and the map position is taken from them.
            const std::string latText = formatDegreesMinutesSeconds(lat);
            const std::string lonText = formatDegreesMinutesSeconds(lon);
            // The position is taken from the rounded text, so the stored coordinates and the land
            // test agree.
            const MapUnits u = mountainMapUnits(*parseDegreesMinutesSeconds(latText),
                                                *parseDegreesMinutesSeconds(lonText));
            const PointI p{u.x, u.y};
            int area = land.areaAt(p);
            // A peak outside all land keeps its position but is filed under the area of the
            // nearest coast, with the distance noted.
            if (!area) {
                const Land::Nearest n = land.nearest(p);
                area = n.area;
                ++offLand;
                char km[32];
                std::snprintf(km, sizeof km, "%.2f", n.km);
                notes.push_back("山 " + f[0] + " は陸地の外 (" + areaName(area) + "の海岸から " + km + " km)");
            }
            // Variants are replaced after the off-land note, so that note shows the source name.
            const std::string name = withShiftJisVariants(f[0], notes);
            const std::string reading = withShiftJisVariants(f[1], notes);
            // Three lines per peak: reading, then name,,height,latitude, then longitude; hence
            // size()/3 counts peaks, e.g. 15 lines make 5.
            byArea[area].push_back(reading);
            byArea[area].push_back(name + ",," + f[4] + "," + latText);
            byArea[area].push_back(lonText);
        }
        // byArea has 53 slots indexed by area code; only codes 1 to 52 are written, so entries
        // under 0 (no land found) are not output.
        for (int area = 1; area <= 52; ++area) {
            if (byArea[area].empty())
                continue;
            std::vector<std::string> lines = {
                areaName(area) + "の山 " + std::to_string(byArea[area].size() / 3) + " 座",
                "出典: 国土地理院「日本の主な山岳標高」(世界測地系)",
                "読みがな / 山名,,標高(m),緯度 / 経度",
                "----",
            };
            lines.insert(lines.end(), byArea[area].begin(), byArea[area].end());
            char rel[96];
            std::snprintf(rel, sizeof rel, "Mountain/%02d%s山.txt", area, areaName(area).c_str());
            files.push_back({rel, std::move(lines)});
            notes.push_back(areaLine(area, "山", byArea[area].size() / 3));
        }
        // The off-land total is noted even when it is zero.
        notes.push_back("陸地の外の山 " + std::to_string(offLand) + " 座 (最も近い陸地の地域に入れた)");
    }

    if (!options.islands.empty()) {
        std::vector<std::vector<std::string>> rows;
        if (!readCsv(options.islands, rows, error))
            return false;
        // JP_Kanji,JP_Kana,JP_Roma,org_Longitude,org_Latitude,Classification,lon,lat,…
        std::vector<std::vector<std::string>> byArea(53);
        int moved = 0, away = 0, dropped = 0;
        for (size_t i = 1; i < rows.size(); ++i) {
            const auto& f = rows[i];
            // Unlike mountain rows, short rows and rows not classed Island are skipped silently.
            if (f.size() < 8 || f[5] != "Island")
                continue;
            double lat = 0, lon = 0;
            // Longitude is column 6 and latitude column 7, the reverse of the mountain file's
            // order.
            if (f[0].empty() || !number(f[6], lon) || !number(f[7], lat)) {
                error = options.islands + " の " + std::to_string(i + 1) + " 行目の島の名前か経緯度が読めません";
                return false;
            }
            // Island positions are used as given, without rounding to whole seconds.
            const MapUnits u = mountainMapUnits(lat, lon);
            PointI p{u.x, u.y};
            int area = land.areaAt(p);
            if (!area) {
                // The gazetteer gives whole arc-minutes: a small island is often a little
                // beside its point. Within 2 km the name goes onto the nearest coast.
                const Land::Nearest n = land.nearest(p);
                area = n.area;
                char km[32];
                std::snprintf(km, sizeof km, "%.2f", n.km);
                // Three bands by distance to the nearest coast: up to 2 km the label moves to the
                // land point found; beyond 300 km the island is dropped; in between it stays where
                // it is, filed under the nearest area. Example: 1.5 km moves, 50 km stays with a
                // note.
                if (n.km <= 2.0) {
                    p = n.onLand;
                    ++moved;
                } else if (n.km > kFarFromLandKm) {
                    // No area can be told for it (沖ノ鳥島 of the 1 % data): left out.
                    ++dropped;
                    notes.push_back("島 " + f[0] + " は陸地から " + km + " km: どの地域か決められないので入れない");
                    continue;
                } else {
                    ++away;
                    notes.push_back("島 " + f[0] + " は陸地から " + km + " km (" + areaName(area) +
                                    "、地図データに無い小島として元の位置のまま)");
                }
            }
            const std::string name = withShiftJisVariants(f[0], notes);
            // One label line per island, with the position in map units after any move.
            byArea[area].push_back("○," + std::to_string(p.x) + "," + std::to_string(p.y) + "," + name + ",8,0");
        }
        for (int area = 1; area <= 52; ++area) {
            if (byArea[area].empty())
                continue;
            char rel[96];
            std::snprintf(rel, sizeof rel, "Islands/%02d%s島.lbl", area, areaName(area).c_str());
            // The count is taken before the vector is moved into the file list, which leaves it
            // empty.
            notes.push_back(areaLine(area, "島", byArea[area].size()));
            files.push_back({rel, std::move(byArea[area])});
        }
        notes.push_back("陸地の外の島: 2 km 以内で海岸へ移した " + std::to_string(moved) + " 件、元の位置のまま " +
                        std::to_string(away) + " 件、入れなかった " + std::to_string(dropped) + " 件");
    }
    // Success also covers sources that held no data rows and so produced no files.
    return true;
}

} // namespace oboro::mkmap
