// How close the measurements come to the ellipsoid.
//
// Areas: the 2021 municipality polygons (simplified national data) are built into map
// files, each area is drawn at its standard view at 1800 pixels, and every name record
// (municipality, ward, further part) is clicked at its position as the 面積 tool does;
// the pixel-counted area is compared with the geodesic area (WGS-84, GeographicLib) of
// the polygon part that holds the position, computed from the same polygons. The path area of the part's
// outline, clicked at its vertices' pixels, is compared as well.
//
// Whole municipalities as the user meets them: the map of each area with the switches of
// a new map (names written, ward borders dotted) at its standard 1800-pixel view, the
// 面積 tool clicked at the municipality's name and at each of its further parts, against
// the geodesic area of the whole municipality (all its polygons).
//
// Distances: the great-circle distance on the sphere of 6371 km in single precision
// against the ellipsoidal distance.
//
// OBORO_ACCURACY_ALL=1 studies every prefecture instead of a sample across the country;
// OBORO_ACCURACY_REPORT=FILE writes the per-area table and the municipalities to FILE.
#include "common/paths.h"
#include "mapdata/loader.h"
#include "session/mapsession.h"
#include "view/names.h"
#include "measure/ground.h"
#include "measure/path.h"
#include "measure/regionarea.h"
#include "support/testsupport.h"
#include "view/render.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

using namespace oboro;

namespace {

using Ring = std::vector<std::pair<double, double>>; // longitude, latitude

// One polygon of a municipality as read from the TopoJSON: its outer ring, its holes, the outer
// ring's bounding box in degrees, and the geodesic area (outer ring minus holes) with the
// perimeter of the outer ring alone. Several parts share a name when a municipality has several
// polygons.
struct Part {
    std::string name;
    Ring outer;
    std::vector<Ring> holes;
    // The box starts inverted, so the first vertex of the outer ring sets all four bounds.
    double minLon = 1e9, maxLon = -1e9, minLat = 1e9, maxLat = -1e9;
    double geodesicKm2 = 0;
    double geodesicPerimeterKm = 0;
};

// Feeds the ring's vertices to GeographicLib's PolygonArea on WGS-84 in latitude, longitude order,
// because the ring stores longitude first. The loop leaves out a closing point equal to the first,
// since PolygonArea closes the polygon itself. For example, a closed ring of five points takes i =
// 0..3. An open ring of four points takes all four, because at i = 3 the front differs from the
// back.
double ringGeodesic(const Ring& r, double* perimeterKm = nullptr)
{
    GeographicLib::PolygonArea poly(GeographicLib::Geodesic::WGS84());
    for (size_t i = 0; i + 1 < r.size() || (i < r.size() && r.front() != r.back()); ++i)
        poly.AddPoint(r[i].second, r[i].first);
    double perimeter = 0, area = 0;
    // With the sign flag set, the area's sign follows the ring's orientation; fabs makes the
    // result the same for either winding. PolygonArea reports metres and square metres, hence the
    // divisions by 1000 and 1e6.
    poly.Compute(false, true, perimeter, area);
    if (perimeterKm)
        *perimeterKm = perimeter / 1000.0;
    return std::fabs(area) / 1e6;
}

// An even-odd crossing test in plain degrees, longitude as x and latitude as y: each edge crossed
// by a ray running towards +x flips the result. The half-open test on y counts a vertex at exactly
// y once. Horizontal edges, including the zero-length closing edge of a closed ring, never pass
// it, so the division never meets a zero denominator. An empty ring runs no iterations and gives
// false.
bool inRing(const Ring& r, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
        const auto& a = r[i];
        const auto& b = r[j];
        if ((a.second > y) != (b.second > y) &&
            x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
            in = !in;
    }
    return in;
}

// The polygon parts of a TopoJSON file of municipalities, in degrees.
std::vector<Part> readParts(const QString& path)
{
    std::vector<Part> parts;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return parts;
    const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonObject tr = doc.value("transform").toObject();
    // A missing scale reads as 1 and a missing translate as 0.
    const double sx = tr.value("scale").toArray().at(0).toDouble(1), sy = tr.value("scale").toArray().at(1).toDouble(1);
    const double tx = tr.value("translate").toArray().at(0).toDouble(), ty = tr.value("translate").toArray().at(1).toDouble();
    std::vector<Ring> arcs;
    // Positions in an arc are deltas: the running sums qx, qy are scaled and translated into
    // degrees. With scale 0.001, translate (120, 20) and positions [1000, 2000], [5, -3], the
    // points are (121, 22) and then (121.005, 21.997).
    for (const QJsonValue& av : doc.value("arcs").toArray()) {
        Ring pts;
        double qx = 0, qy = 0;
        for (const QJsonValue& pv : av.toArray()) {
            qx += pv.toArray().at(0).toDouble();
            qy += pv.toArray().at(1).toDouble();
            pts.emplace_back(qx * sx + tx, qy * sy + ty);
        }
        arcs.push_back(std::move(pts));
    }
    // Joins a ring from arc indices. A negative index i names arc ~i reversed, so -1 is arc 0
    // backwards. Indices outside the arc list are skipped. Every arc after the first drops its
    // first point, which repeats the last point of the arc before it.
    auto ringOf = [&](const QJsonArray& idx) {
        Ring ring;
        for (const QJsonValue& iv : idx) {
            const int i = iv.toInt();
            const int a = i < 0 ? ~i : i;
            if (a < 0 || a >= static_cast<int>(arcs.size()))
                continue;
            Ring pts = arcs[a];
            if (i < 0)
                std::reverse(pts.begin(), pts.end());
            ring.insert(ring.end(), pts.begin() + (ring.empty() ? 0 : 1), pts.end());
        }
        return ring;
    };
    const QJsonObject objects = doc.value("objects").toObject();
    for (const QString& key : objects.keys()) {
        for (const QJsonValue& gv : objects.value(key).toObject().value("geometries").toArray()) {
            const QJsonObject g = gv.toObject();
            const QJsonObject props = g.value("properties").toObject();
            // The two name properties joined form the part's name. This name is also the key under
            // which the whole-municipality test sums its parts.
            const std::string name =
                (props.value("N03_003").toString() + props.value("N03_004").toString()).toStdString();
            // A Polygon's arcs are a single list of rings, so they are wrapped as a one-polygon
            // list. This lets Polygon and MultiPolygon share the loop below. A geometry without
            // arcs yields no parts.
            QJsonArray polys;
            if (g.value("type").toString() == "Polygon")
                polys.append(g.value("arcs").toArray());
            else
                polys = g.value("arcs").toArray();
            for (const QJsonValue& pv : polys) {
                const QJsonArray rings = pv.toArray();
                Part part;
                part.name = name;
                // Ring 0 is the outer ring and the rest are holes. A ring of fewer than four
                // points, the least a closed triangle needs, is dropped. If ring 0 is dropped, the
                // polygon has no outer ring and is skipped below.
                for (int k = 0; k < rings.size(); ++k) {
                    Ring r = ringOf(rings.at(k).toArray());
                    if (r.size() < 4)
                        continue;
                    if (k == 0)
                        part.outer = std::move(r);
                    else
                        part.holes.push_back(std::move(r));
                }
                if (part.outer.empty())
                    continue;
                for (const auto& p : part.outer) {
                    part.minLon = std::min(part.minLon, p.first);
                    part.maxLon = std::max(part.maxLon, p.first);
                    part.minLat = std::min(part.minLat, p.second);
                    part.maxLat = std::max(part.maxLat, p.second);
                }
                // The perimeter is that of the outer ring only; holes reduce only the area.
                part.geodesicKm2 = ringGeodesic(part.outer, &part.geodesicPerimeterKm);
                for (const Ring& h : part.holes)
                    part.geodesicKm2 -= ringGeodesic(h);
                parts.push_back(std::move(part));
            }
        }
    }
    return parts;
}

// Returns the first part, in file order, whose outer ring holds the point and none of whose holes
// does. The box test rejects most parts before the ring walk. A point inside a hole gives nullptr
// unless another part, such as an enclave filling the hole, holds it. The pointer stays valid only
// while parts is unchanged.
const Part* partAt(const std::vector<Part>& parts, double lon, double lat)
{
    for (const Part& p : parts) {
        if (lon < p.minLon || lon > p.maxLon || lat < p.minLat || lat > p.maxLat || !inRing(p.outer, lon, lat))
            continue;
        if (std::any_of(p.holes.begin(), p.holes.end(), [&](const Ring& h) { return inRing(h, lon, lat); }))
            continue;
        return &p;
    }
    return nullptr;
}

// One clicked name record: the tool's pixel-counted area and perimeter, the area of the outline
// clicked as a path, and the geodesic values of its polygon.
struct Sample {
    int area = 0;
    std::string name;
    double geodesicKm2 = 0;
    double pixelKm2 = 0;
    double pathKm2 = 0;
    double geodesicPerimeterKm = 0;
    double pixelPerimeterKm = 0;
    // Relative errors: 102 km² counted against 100 km² geodesic gives +0.02. Summaries take only
    // samples above at least 1 km², so their divisor is positive.
    double error() const { return (pixelKm2 - geodesicKm2) / geodesicKm2; }
    double pathError() const { return (pathKm2 - geodesicKm2) / geodesicKm2; }
    double perimeterError() const { return (pixelPerimeterKm - geodesicPerimeterKm) / geodesicPerimeterKm; }
};

// The samples of one map area, and counts of the name records that gave no sample, split by
// reason.
struct AreaStudy {
    std::vector<Sample> samples;
    int skippedOnLine = 0;  // the name position falls on a drawn line
    int skippedOpen = 0;    // the walk reached the picture's edge
    int unmatched = 0;      // no polygon holds the name position
};

// The N03 prefecture numbers of the sample and all of them.
std::vector<int> prefectures()
{
    // qEnvironmentVariableIntValue gives 0 for an unset or non-numeric variable, so only the value
    // 1 selects all 47 prefectures.
    if (qEnvironmentVariableIntValue("OBORO_ACCURACY_ALL") == 1) {
        std::vector<int> all;
        for (int p = 1; p <= 47; ++p)
            all.push_back(p);
        return all;
    }
    // Hokkaido, Iwate, Tokyo, Nagano, Gifu, Osaka, Kochi, Kagoshima, Okinawa.
    return {1, 3, 13, 20, 21, 27, 39, 46, 47};
}

// The area codes whose map file a prefecture's build writes.
// The map files of one prefecture's N03 file, built into folder, which becomes the
// program folder.
void buildPrefecture(const QString& input, const QString& folder)
{
    // Runs the map builder on one prefecture's file and waits up to 120 s. A failed ASSERT here
    // only returns from this void helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    // The program folder is switched only after a successful build, so map loading then reads the
    // new files.
    QProcess build;
    build.start(QStringLiteral(MKMAPDATA_EXE), {QStringLiteral("--out"), folder, input});
    ASSERT_TRUE(build.waitForFinished(120000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();
    setProgramFolder(folder);
}

// Checks NN.MAP for every area code, padded to two digits so area 5 is 05.MAP. It keeps the files
// larger than 200 bytes. A missing file has size 0 and is left out.
std::vector<int> builtAreas(const QString& mapdata)
{
    std::vector<int> areas;
    for (int a = 1; a <= kAreaCount; ++a)
        if (QFileInfo(mapdata + QStringLiteral("/%1.MAP").arg(a, 2, 10, QLatin1Char('0'))).size() > 200)
            areas.push_back(a);
    return areas;
}

// Draws one area at size factor 3, checked to be 1800 pixels, with only borders, and keeps a copy
// of the picture. Each name record is then located in the polygons, checked to lie on background,
// and clicked with a fresh area tool. Before each click the canvas is restored from the copy, so
// every click starts from the untouched drawing.
void studyArea(int area, const std::vector<Part>& parts, AreaStudy& out)
{
    CollectingSink sink;
    DrawingScene s;
    ASSERT_TRUE(loadMapFiles(s.store, {area}, LoadOptions{}, s.sink)) << area;
    s.store.selectedAreas = {area};
    s.view.sizeFactor = 3;
    SetUpView(s.view, s.store, 1);
    // The map as measured: borders only, ward borders solid.
    s.sw.drawingEnabled = true;
    s.sw.townNames = false;
    s.sw.searchPaint = false;
    s.sw.approvalNotice = false;
    s.sw.prefNameCorner = false;
    s.display.wardBordersDotted = false;
    ASSERT_TRUE(s.draw(RenderHooks{}).drawn);
    ASSERT_EQ(s.canvas.width(), 1800);
    const QImage drawn = s.canvas.image().copy();
    const Color back = s.display.BackColor;

    for (const NameEntry& e : s.store.commonNames.entries) {
        // The polygon lookup uses a copy shifted by ShiftToWgs, because the polygons are WGS-84
        // degrees. The pixel lookup below uses the unshifted e.x, e.y, as the drawing does.
        int32_t wx = e.x, wy = e.y;
        ShiftToWgs(wx, wy);
        const Part* part = partAt(parts, longitudeOf(wx), latitudeOf(wy));
        if (!part) {
            ++out.unmatched;
            continue;
        }
        const QPoint px = MapToPixel(s.view, e.x, e.y);
        // Any pixel other than exactly the background colour counts as a drawn line, and that
        // record is not clicked.
        if (s.canvas.pixel(px.x(), px.y()) != std::optional<Color>(back)) {
            ++out.skippedOnLine;
            continue;
        }
        s.canvas.image() = drawn.copy();
        RegionAreaTool tool;
        tool.toggle();
        tool.click(s.canvas, s.view, px);
        // A walk that reached the picture's edge gives no closed region, so the record is counted
        // as open and gives no sample.
        if (tool.walker().edge()) {
            ++out.skippedOpen;
            continue;
        }
        Sample sm;
        sm.area = area;
        sm.name = e.name;
        sm.geodesicKm2 = part->geodesicKm2;
        sm.geodesicPerimeterKm = part->geodesicPerimeterKm;
        sm.pixelKm2 = tool.areaKm2();
        sm.pixelPerimeterKm = tool.perimeterKm();
        // The outline clicked point by point at its pixels, holes taken away.
        auto pathOf = [&](const Ring& r) {
            std::vector<QPoint> pts;
            for (const auto& p : r) {
                const QPoint m = dataUnitsOfWgs84(p.first, p.second);
                pts.push_back(MapToPixel(s.view, m.x(), m.y()));
            }
            return pathAreaKm2(s.view, pts);
        };
        sm.pathKm2 = pathOf(part->outer);
        for (const Ring& h : part->holes)
            sm.pathKm2 -= pathOf(h);
        out.samples.push_back(sm);
    }
}

struct Summary {
    int n = 0;
    double meanError = 0, meanAbs = 0, maxAbs = 0, p95 = 0;
    std::string worst;
};
enum class Measured { Area, PathArea, Perimeter };
// Takes the samples whose geodesic area lies in (minKm2, maxKm2], so 50 km² belongs to the 10–50
// band. The 95 % value is the sorted absolute error at index floor(0.95 × (n − 1)): with n = 21
// that is index 19, the second largest. On ties the earlier sample stays worst, because the test
// is strictly greater. With no samples every figure stays 0.
Summary summarise(const std::vector<Sample>& samples, double minKm2, double maxKm2, Measured what = Measured::Area)
{
    Summary s;
    std::vector<double> abs;
    for (const Sample& m : samples) {
        if (m.geodesicKm2 <= minKm2 || m.geodesicKm2 > maxKm2)
            continue;
        const double e = what == Measured::Area       ? m.error()
                         : what == Measured::PathArea ? m.pathError()
                                                      : m.perimeterError();
        ++s.n;
        s.meanError += e;
        s.meanAbs += std::fabs(e);
        abs.push_back(std::fabs(e));
        if (std::fabs(e) > s.maxAbs) {
            s.maxAbs = std::fabs(e);
            s.worst = m.name;
        }
    }
    if (s.n > 0) {
        s.meanError /= s.n;
        s.meanAbs /= s.n;
        std::sort(abs.begin(), abs.end());
        s.p95 = abs[static_cast<size_t>(0.95 * (abs.size() - 1))];
    }
    return s;
}

// One Markdown table row, with the errors as percentages. snprintf cuts the row at 255 characters,
// so a long worst name can be truncated.
std::string summaryLine(const char* label, const Summary& s)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "| %s | %d | %+.2f %% | %.2f %% | %.2f %% | %.2f %% (%s) |", label, s.n,
                  100 * s.meanError, 100 * s.meanAbs, 100 * s.p95, 100 * s.maxAbs, s.worst.c_str());
    return buf;
}

} // namespace

TEST(MeasureAccuracy, PixelCountedAreasOfRealMunicipalities)
{
    const QString shared = QString::fromStdString(test::sharedDataDir()) + "/n03-2021";
    // Only the presence of file 13 decides whether the test runs at all.
    if (!QFileInfo::exists(shared + "/s0010-N03-21_13_210101.json"))
        GTEST_SKIP() << "needs the 2021 municipality data";
    // The program folder before the builds, put back once all prefectures are studied.
    const QString saved = programFolder();

    std::vector<Sample> all;
    std::ostringstream perArea;
    int onLine = 0, open = 0, unmatched = 0;
    for (int pref : prefectures()) {
        const QString input = shared + QStringLiteral("/s0010-N03-21_%1_210101.json").arg(pref, 2, 10, QLatin1Char('0'));
        // The temporary folder is deleted at the end of each prefecture's iteration, after its
        // areas have been studied.
        QTemporaryDir folder;
        ASSERT_NO_FATAL_FAILURE(buildPrefecture(input, folder.path()));
        const std::vector<Part> parts = readParts(input);
        ASSERT_FALSE(parts.empty()) << pref;
        for (int area : builtAreas(folder.path() + "/mapdata")) {
            AreaStudy study;
            studyArea(area, parts, study);
            // The per-area rows use only the band above 50 km².
            const Summary s = summarise(study.samples, 50, 1e9);
            perArea << summaryLine(areaInfo(area).name, s) << "\n";
            all.insert(all.end(), study.samples.begin(), study.samples.end());
            onLine += study.skippedOnLine;
            open += study.skippedOpen;
            unmatched += study.unmatched;
        }
    }
    setProgramFolder(saved);

    // Bands are half-open on the left, as summarise takes them, so every sample above 1 km² falls
    // into exactly one of the three area bands.
    const Summary big = summarise(all, 50, 1e9);
    const Summary middle = summarise(all, 10, 50);
    const Summary small = summarise(all, 1, 10);
    const Summary bigPath = summarise(all, 50, 1e9, Measured::PathArea);
    const Summary allPath = summarise(all, 1, 1e9, Measured::PathArea);
    const Summary bigPerimeter = summarise(all, 50, 1e9, Measured::Perimeter);
    std::ostringstream report;
    report << "| municipalities | n | mean error | mean |error| | 95 % of |error| below | largest |error| |\n"
           << "|---|---|---|---|---|---|\n"
           << summaryLine("面積, above 50 km²", big) << "\n"
           << summaryLine("面積, 10–50 km²", middle) << "\n"
           << summaryLine("面積, 1–10 km²", small) << "\n"
           << summaryLine("距離 path area, above 50 km²", bigPath) << "\n"
           << summaryLine("距離 path area, above 1 km²", allPath) << "\n"
           << summaryLine("面積 perimeter, above 50 km²", bigPerimeter) << "\n"
           << "\nname positions on a line: " << onLine << ", open regions: " << open
           << ", without a polygon: " << unmatched << "\n\n"
           << "| area (above 50 km²) | n | mean error | mean |error| | 95 % below | largest |error| |\n"
           << "|---|---|---|---|---|---|\n"
           << perArea.str();
    std::printf("%s", report.str().c_str());
    // With the variable set, the same report is written to FILE, followed by one CSV line per
    // sample; names are written unquoted.
    if (const QByteArray file = qgetenv("OBORO_ACCURACY_REPORT"); !file.isEmpty()) {
        std::ofstream out(file.constData());
        out << report.str() << "\narea,name,geodesic km2,pixel km2,error %,path km2,path error %,geodesic perimeter km,"
               "pixel perimeter km\n";
        for (const Sample& m : all) {
            char buf[512];
            std::snprintf(buf, sizeof buf, "%d,%s,%.3f,%.3f,%.2f,%.3f,%.2f,%.2f,%.2f\n", m.area, m.name.c_str(),
                          m.geodesicKm2, m.pixelKm2, 100 * m.error(), m.pathKm2, 100 * m.pathError(),
                          m.geodesicPerimeterKm, m.pixelPerimeterKm);
            out << buf;
        }
    }

    // Municipalities above 50 km² at the standard 1800-pixel view of their area: 95 %
    // within 4 %, on average within 2 %, and never counted more than 5 % too large. A
    // click can only come out much too small, where a long, narrow municipality is cut
    // into pieces by lines touching at pixel size: it measures the piece clicked.
    ASSERT_GT(big.n, 300);
    EXPECT_LT(big.p95, 0.04);
    EXPECT_LT(big.meanAbs, 0.02);
    // Counts over the same band as big, areas strictly above 50 km². The allowance big.n / 50 uses
    // integer division: 420 samples allow 8 that come out much too small.
    int tooLarge = 0, muchTooSmall = 0;
    for (const Sample& m : all) {
        if (m.geodesicKm2 <= 50)
            continue;
        tooLarge += m.error() > 0.05;
        muchTooSmall += m.error() < -0.10;
    }
    EXPECT_EQ(tooLarge, 0);
    EXPECT_LE(muchTooSmall, big.n / 50);
    // The outline clicked as a path: within 3 % for every municipality above 50 km².
    EXPECT_LT(bigPath.maxAbs, 0.03) << bigPath.worst;
}

TEST(MeasureAccuracy, GreatCircleAgainstTheEllipsoid)
{
    struct Pair {
        const char* what;
        double lon1, lat1, lon2, lat2;
    };
    const GeographicLib::Geodesic& wgs = GeographicLib::Geodesic::WGS84();
    std::ostringstream table;
    table << "| pair | sphere km | ellipsoid km | error | error in single precision |\n|---|---|---|---|---|\n";
    // The short pairs use rounded kilometres-per-degree factors, so they land near, not exactly
    // on, their named lengths. The test needs only the relative error between the two computed
    // distances.
    for (const Pair& p : {
             Pair{"135°E 35°N – 136°E 35°N", 135, 35, 136, 35},
             Pair{"135°E 35°N – 135°E 36°N", 135, 35, 135, 36},
             Pair{"東京 – 大阪", 139.7671, 35.6812, 135.4959, 34.7025},
             Pair{"札幌 – 那覇", 141.3508, 43.0686, 127.6792, 26.2125},
             Pair{"稚内 – 根室", 141.6733, 45.4156, 145.5853, 43.3303},
             Pair{"鹿児島 – 屋久島", 130.5580, 31.5966, 130.5283, 30.3417},
             Pair{"1 km east at 43°N", 141.35, 43.0, 141.35 + 1 / (111.32 * std::cos(43 * 3.14159265 / 180)), 43.0},
             Pair{"1 km north at 26°N", 127.68, 26.2, 127.68, 26.2 + 1 / 110.8},
             Pair{"100 m east at 35°N", 139.7, 35.0, 139.7 + 0.1 / 91.29, 35.0},
             Pair{"20 m north at 35°N", 139.7, 35.0, 139.7, 35.0 + 0.02 / 110.95},
         }) {
        double metres = 0;
        // Inverse takes latitude before longitude and gives metres.
        wgs.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, metres);
        const double ellipsoid = metres / 1000;
        // What the measurements show, and the projection's single-precision Distance.
        const double sphere = greatCircleKm(p.lon1, p.lat1, p.lon2, p.lat2);
        // The single-precision Distance is only reported in the table; no expectation checks it.
        const double single = Distance(static_cast<float>(p.lon1), static_cast<float>(p.lat1),
                                       static_cast<float>(p.lon2), static_cast<float>(p.lat2));
        const double err = (sphere - ellipsoid) / ellipsoid;
        char buf[256];
        std::snprintf(buf, sizeof buf, "| %s | %.4f | %.4f | %+.3f %% | %+.3f %% |\n", p.what, sphere, ellipsoid,
                      100 * err, 100 * (single - ellipsoid) / ellipsoid);
        table << buf;
        // The sphere of 6371 km is within half a per cent of the ellipsoid at Japan's
        // latitudes: long north–south (0.2 % at 35° N, 0.4 % at 26° N), short east–west.
        EXPECT_LT(std::fabs(err), 0.005) << p.what;
    }
    std::printf("%s", table.str().c_str());
    if (const QByteArray file = qgetenv("OBORO_ACCURACY_REPORT"); !file.isEmpty()) {
        // The distance table goes to FILE.distances, beside the area report.
        std::ofstream out(std::string(file.constData()) + ".distances");
        out << table.str();
    }
}

namespace {

// A whole municipality: the area counted by all its clicks against the summed geodesic area of all
// its polygons.
struct WholeSample {
    std::string name;
    double geodesicKm2 = 0, pixelKm2 = 0;
    double error() const { return (pixelKm2 - geodesicKm2) / geodesicKm2; }
};

struct Spread {
    int n = 0;
    double mean = 0, median = 0, p95 = 0;
    std::vector<const WholeSample*> worst; // the ten largest |error|, largest first
};

// Takes the samples in (minKm2, maxKm2]. The median is errors[n / 2], the upper middle for even n,
// so with n = 4 it is index 2. p95 uses the same index as summarise. worst holds at most ten
// pointers into samples, largest |error| first, and they stay valid only while samples is
// unchanged.
Spread spreadOf(const std::vector<WholeSample>& samples, double minKm2, double maxKm2)
{
    Spread s;
    std::vector<const WholeSample*> in;
    for (const WholeSample& m : samples)
        if (m.geodesicKm2 > minKm2 && m.geodesicKm2 <= maxKm2)
            in.push_back(&m);
    s.n = static_cast<int>(in.size());
    if (in.empty())
        return s;
    std::vector<double> errors, abs;
    for (const WholeSample* m : in) {
        s.mean += m->error();
        errors.push_back(m->error());
        abs.push_back(std::fabs(m->error()));
    }
    s.mean /= s.n;
    std::sort(errors.begin(), errors.end());
    s.median = errors[errors.size() / 2];
    std::sort(abs.begin(), abs.end());
    s.p95 = abs[static_cast<size_t>(0.95 * (abs.size() - 1))];
    std::sort(in.begin(), in.end(), [](const WholeSample* a, const WholeSample* b) {
        return std::fabs(a->error()) > std::fabs(b->error());
    });
    in.resize(std::min<size_t>(10, in.size()));
    s.worst = in;
    return s;
}

// The table row, and then a separate line naming the worst ten with their counted and geodesic
// areas.
std::string spreadLines(const char* label, const Spread& s)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "| %s | %d | %+.2f %% | %+.2f %% | %.2f %% |\n", label, s.n, 100 * s.mean,
                  100 * s.median, 100 * s.p95);
    std::string out = buf;
    std::string worst;
    for (const WholeSample* m : s.worst) {
        std::snprintf(buf, sizeof buf, "%s%s %+.1f %% (%.1f of %.1f km²)", worst.empty() ? "" : ", ", m->name.c_str(),
                      100 * m->error(), m->pixelKm2, m->geodesicKm2);
        worst += buf;
    }
    return out + "\nworst ten, " + label + ": " + worst + "\n";
}

} // namespace

TEST(MeasureAccuracy, WholeMunicipalitiesAsTheUserMeetsThem)
{
    const QString shared = QString::fromStdString(test::sharedDataDir()) + "/n03-2021";
    if (!QFileInfo::exists(shared + "/s0010-N03-21_13_210101.json"))
        GTEST_SKIP() << "needs the 2021 municipality data";
    const QString saved = programFolder();
    // Installed before any drawing, because this map writes names, unlike the borders-only drawing
    // of the first test.
    Canvas::installFontSubstitutions();

    std::vector<WholeSample> all;
    int wards = 0, duplicates = 0, onLine = 0, open = 0, unmatched = 0;
    for (int pref : prefectures()) {
        const QString input = shared + QStringLiteral("/s0010-N03-21_%1_210101.json").arg(pref, 2, 10, QLatin1Char('0'));
        QTemporaryDir folder;
        ASSERT_NO_FATAL_FAILURE(buildPrefecture(input, folder.path()));
        const std::vector<Part> parts = readParts(input);
        // Sums the geodesic areas of every part under a name, so a municipality made of islands is
        // measured as a whole.
        std::map<std::string, double> wholeKm2;
        for (const Part& p : parts)
            wholeKm2[p.name] += p.geodesicKm2;
        for (int area : builtAreas(folder.path() + "/mapdata")) {
            CollectingSink sink;
            // Set up as a new map: name lists read, size factor 3, one area selected. The
            // assertions confirm the 1800-pixel side and dotted ward borders that the header
            // describes.
            MapSession session{sink};
            session.readNameLists();
            session.setSizeFactor(3);
            ASSERT_TRUE(session.selectAreas({area}, false)) << area;
            ASSERT_EQ(session.view().imageSide, 1800);
            ASSERT_TRUE(session.display().wardBordersDotted);
            const QImage regions = session.drawRegionsPicture();
            const MapStore& store = session.store();
            // Only the low 24 bits are compared, both here and for each pixel below, so the top
            // byte of a pixel never affects the background test.
            const uint32_t back = toPixel(session.display().BackColor) & 0x00FFFFFFu;
            for (const NameEntry& e : store.commonNames.entries) {
                // Only records marked 's' are studied. Wards are left aside. A name listed among
                // duplicateNames is skipped, since its records would belong to two municipalities.
                if (e.mark != 's')
                    continue;
                if (IsWardName(e.name)) {
                    ++wards;
                    continue;
                }
                if (std::any_of(store.duplicateNames.begin(), store.duplicateNames.end(),
                                [&](const DuplicateNameEntry& d) { return d.name == e.name; })) {
                    ++duplicates;
                    continue;
                }
                int32_t wx = e.x, wy = e.y;
                ShiftToWgs(wx, wy);
                const Part* part = partAt(parts, longitudeOf(wx), latitudeOf(wy));
                if (!part) {
                    ++unmatched;
                    continue;
                }
                // A fresh canvas from the drawn picture, and one tool for the whole municipality.
                // Every record sharing the name, the record e included, is clicked on that same
                // canvas and tool. The area read afterwards therefore covers all the clicked
                // parts.
                Canvas c;
                c.image() = regions.copy();
                RegionAreaTool tool;
                tool.toggle();
                for (const NameEntry& p : store.commonNames.entries) {
                    if (p.name != e.name)
                        continue;
                    const QPoint px = MapToPixel(session.view(), p.x, p.y);
                    // Positions outside the canvas are rejected before the pixel read, and such
                    // positions are counted together with those on a line.
                    if (px.x() < 0 || px.y() < 0 || px.x() >= c.width() || px.y() >= c.height() ||
                        (c.image().pixel(px) & 0x00FFFFFFu) != back) {
                        ++onLine; // a part of a pixel or two, or outside: not clicked
                        continue;
                    }
                    tool.click(c, session.view(), px);
                }
                // If the walker reports the picture's edge after the clicks, the whole
                // municipality is dropped.
                if (tool.walker().edge()) {
                    ++open;
                    continue;
                }
                // The geodesic reference is looked up by the polygon's name, while the sample
                // carries the name of the record.
                all.push_back({e.name, wholeKm2[part->name], tool.areaKm2()});
            }
        }
    }
    setProgramFolder(saved);

    const Spread big = spreadOf(all, 50, 1e9);
    const Spread middle = spreadOf(all, 10, 50);
    std::ostringstream report;
    report << "| whole municipalities | n | mean error | median error | 95 % of |error| below |\n|---|---|---|---|---|\n"
           << spreadLines("above 50 km²", big) << spreadLines("10–50 km²", middle)
           << "\nwards left aside: " << wards << ", names of two municipalities: " << duplicates
           << ", parts not clicked (on a line or outside): " << onLine << ", open regions: " << open
           << ", without a polygon: " << unmatched << "\n";
    std::printf("%s", report.str().c_str());
    if (const QByteArray file = qgetenv("OBORO_ACCURACY_REPORT"); !file.isEmpty()) {
        std::ofstream out(std::string(file.constData()) + ".whole");
        out << report.str() << "\nname,geodesic km2,pixel km2,error %\n";
        for (const WholeSample& m : all) {
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s,%.3f,%.3f,%.2f\n", m.name.c_str(), m.geodesicKm2, m.pixelKm2, 100 * m.error());
            out << buf;
        }
    }
    // All of Japan, above 50 km²: on average within ±0.5 %, 95 % within 2 %. Between 10
    // and 50 km² the wide views of the island prefectures (沖縄県 at half a kilometre a
    // pixel) keep 95 % within 7 % only. The default sample weighs those prefectures far
    // more (沖縄, 鹿児島 and 北海道 are three of its nine).
    const bool everywhere = qEnvironmentVariableIntValue("OBORO_ACCURACY_ALL") == 1;
    ASSERT_GT(big.n, 300);
    EXPECT_LT(std::fabs(big.mean), everywhere ? 0.005 : 0.01);
    EXPECT_LT(big.p95, everywhere ? 0.02 : 0.035);
    // The 10–50 km² band is checked only for its 95 % value; its mean is reported but not tested.
    EXPECT_LT(middle.p95, everywhere ? 0.07 : 0.15);
}
