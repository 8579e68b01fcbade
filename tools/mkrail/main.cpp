// mkrail --out DIR --lines railroad.topojson --stations station.topojson
//        --prefectures prefectures.json --offices prefjp.csv [--tolerance UNITS]
// Builds the railway folder tree DIR/鉄道路線 from the national railway data: one map line
// file per line and region, the station names of each region as label files, and the
// main stations of each region in 鉄道路線/主要駅名.
//
// Lines: the features of one line name and operator make one line; its points are
// converted to map units of the Tokyo datum and simplified (Douglas–Peucker, the
// tolerance in map units). Each point falls in the prefecture whose polygon holds it
// (the nearest one when it lies off the coast); a segment belongs to the regions of both
// its ends, so a line crossing into the next region reaches over the border in both
// files. JR lines (operators named 旅客鉄道) are named "JR" + the line name; a name that
// several operators use gets the operator in brackets.
//
// Stations: entries of one name within 0.01° of each other are one station. A station is
// a main station when three or more lines serve it, when a Shinkansen line stops there,
// when two or more JR lines meet there, or when it is the station of a prefectural
// capital (the station of the capital's name nearest the prefectural office, else the
// station nearest the office).
#include "mkmapdata.h"

#include "common/textfile.h"
#include "mapdata/railregions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace oboro::mkmap;

namespace {

// Maps a prefecture name to its rail region. 北海道 is matched on its own; any other name is looked
// up among area numbers 1 to 46 through areaName and railRegionOfArea. An unknown name gives -1,
// which readPrefectures treats as a fatal error.
int regionOfPrefName(const std::string& name)
{
    if (name == "北海道") return oboro::kHokkaidoRegion;
    for (int a = 1; a <= 46; ++a)
        if (areaName(a) == name) return oboro::railRegionOfArea(a);
    return -1;
}

// Reads the whole file and accepts it only if the top level is a JSON object. On failure, error is
// set to a message naming the path (with the parser's reason) and out is left untouched.
bool readJson(const std::string& path, QJsonObject& out, std::string& error)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        error = path + " を読めません";
        return false;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (!doc.isObject()) {
        error = path + ": JSON ではありません (" + pe.errorString().toStdString() + ")";
        return false;
    }
    out = doc.object();
    return true;
}

using Line = std::vector<PointD>;

// The arcs of a TopoJSON topology in longitude/latitude.
std::vector<Line> decodeArcs(const QJsonObject& topo)
{
    // Without a "transform" the scale and offset stay at the identity and the coordinates are
    // taken as they stand. With one, positions are delta-encoded integers: each pair adds to the
    // running x, y before scaling. For example, scale 0.001 and translate 130 turn deltas 1000
    // then 5 into longitudes 131 and 131.005.
    double sx = 1, sy = 1, tx = 0, ty = 0;
    const bool quantized = topo.contains(QStringLiteral("transform"));
    if (quantized) {
        const QJsonObject t = topo.value(QStringLiteral("transform")).toObject();
        const QJsonArray s = t.value(QStringLiteral("scale")).toArray();
        const QJsonArray tr = t.value(QStringLiteral("translate")).toArray();
        sx = s.at(0).toDouble(), sy = s.at(1).toDouble(), tx = tr.at(0).toDouble(), ty = tr.at(1).toDouble();
    }
    std::vector<Line> arcs;
    for (const QJsonValue& av : topo.value(QStringLiteral("arcs")).toArray()) {
        Line line;
        // The running position restarts at zero for every arc, because deltas never carry over
        // from one arc to the next.
        double x = 0, y = 0;
        for (const QJsonValue& pv : av.toArray()) {
            const QJsonArray p = pv.toArray();
            if (quantized) {
                x += p.at(0).toDouble();
                y += p.at(1).toDouble();
                line.push_back({x * sx + tx, y * sy + ty});
            } else {
                line.push_back({p.at(0).toDouble(), p.at(1).toDouble()});
            }
        }
        arcs.push_back(std::move(line));
    }
    return arcs;
}

// The points of a chain of arc indices (~i: arc i reversed), shared ends once.
Line chain(const std::vector<Line>& arcs, const QJsonArray& idx)
{
    Line out;
    for (const QJsonValue& v : idx) {
        const int i = v.toInt();
        // A negative index names arc ~i, read backwards: -1 is arc 0 reversed and -3 is arc 2
        // reversed. Indices outside the arc list are skipped without an error.
        const int a = i >= 0 ? i : ~i;
        if (a < 0 || a >= static_cast<int>(arcs.size())) continue;
        Line part = arcs[a];
        if (i < 0) std::reverse(part.begin(), part.end());
        size_t from = 0;
        // Consecutive arcs share their joint point, so the first point of a part is dropped when
        // it exactly equals the last point already collected. This stops a doubled vertex at every
        // joint.
        if (!out.empty() && !part.empty() && out.back().x == part[0].x && out.back().y == part[0].y) from = 1;
        out.insert(out.end(), part.begin() + from, part.end());
    }
    return out;
}

// Converts longitude/latitude to map units through the integer grid of wgs84ToTokyoUnits, so
// prefecture rings sit on the same integer points as the line and station coordinates.
PointD units(PointD lonLat)
{
    const PointI p = wgs84ToTokyoUnits(lonLat.x, lonLat.y);
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// A prefecture's outline in map units, with a bounding box. The box starts inverted so that the
// first point sets it; a prefecture with no points keeps an empty box and never holds any point.
struct Prefecture {
    int region = -1;
    std::vector<Line> rings; // map units
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
};

// Even-odd ray casting over all rings together, so a point inside an inner ring (a hole) counts as
// outside. The bounding box test rejects most prefectures cheaply. Ring sizes are at least three,
// because readPrefectures keeps only such rings.
bool inside(const Prefecture& p, PointD q)
{
    if (q.x < p.x0 || q.x > p.x1 || q.y < p.y0 || q.y > p.y1) return false;
    bool in = false;
    for (const Line& r : p.rings)
        for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
            if ((r[i].y > q.y) != (r[j].y > q.y) &&
                q.x < (r[j].x - r[i].x) * (q.y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
                in = !in;
    return in;
}

// Squared distance from p to segment ab. The projection parameter is clamped to the segment; a
// zero-length segment gives t = 0, which is the distance to a.
double segDist2(PointD p, PointD a, PointD b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// Region of a point in map units: the prefecture holding it, else the nearest one.
int regionOf(const std::vector<Prefecture>& prefs, PointD q)
{
    // The first prefecture in file order that holds the point wins, so a point exactly on a shared
    // border goes to whichever came first. Only points outside every polygon pay for the scan of
    // all edges below.
    for (const Prefecture& p : prefs)
        if (inside(p, q)) return p.region;
    double best = 1e300;
    int region = -1;
    for (const Prefecture& p : prefs)
        for (const Line& r : p.rings)
            for (size_t i = 1; i < r.size(); ++i) {
                const double d = segDist2(q, r[i - 1], r[i]);
                // Region stays -1 only when no prefecture has any ring edge at all.
                if (d < best) best = d, region = p.region;
            }
    return region;
}

bool readPrefectures(const std::string& path, std::vector<Prefecture>& out, std::string& error)
{
    QJsonObject topo;
    if (!readJson(path, topo, error)) return false;
    const std::vector<Line> arcs = decodeArcs(topo);
    const QJsonObject objects = topo.value(QStringLiteral("objects")).toObject();
    // Every object in the topology and every geometry in it becomes one Prefecture. One prefecture
    // name may therefore give several entries, all with the same region.
    for (const QString& key : objects.keys())
        for (const QJsonValue& gv : objects.value(key).toObject().value(QStringLiteral("geometries")).toArray()) {
            const QJsonObject g = gv.toObject();
            const std::string name =
                g.value(QStringLiteral("properties")).toObject().value(QStringLiteral("N03_001")).toString().toStdString();
            Prefecture p;
            p.region = regionOfPrefName(name);
            if (p.region < 0) {
                error = path + ": 都道府県名 '" + name + "' が分かりません";
                return false;
            }
            QJsonArray polys = g.value(QStringLiteral("arcs")).toArray();
            // A Polygon's arcs are a single list of rings. Wrapping it once makes it look like a
            // MultiPolygon, so the same two nested loops read both kinds.
            if (g.value(QStringLiteral("type")).toString() == QStringLiteral("Polygon")) polys = QJsonArray{polys};
            for (const QJsonValue& poly : polys)
                for (const QJsonValue& ring : poly.toArray()) {
                    Line r;
                    for (const PointD& q : chain(arcs, ring.toArray())) {
                        const PointD u = units(q);
                        r.push_back(u);
                        p.x0 = std::min(p.x0, u.x), p.x1 = std::max(p.x1, u.x);
                        p.y0 = std::min(p.y0, u.y), p.y1 = std::max(p.y1, u.y);
                    }
                    // Rings with fewer than three points enclose nothing and are dropped. They
                    // still widen the bounding box.
                    if (r.size() >= 3) p.rings.push_back(std::move(r));
                }
            out.push_back(std::move(p));
        }
    // Fails when the file yields no geometries at all, since every later region lookup depends on
    // them.
    if (out.empty()) {
        error = path + ": 都道府県のポリゴンがありません";
        return false;
    }
    return true;
}

// An operator counts as JR whenever its name contains 旅客鉄道 anywhere.
bool isJr(const std::string& company) { return company.find("旅客鉄道") != std::string::npos; }

// "東日本旅客鉄道（旧国鉄）" → "東日本".
std::string jrShort(const std::string& company)
{
    // Keeps everything before 旅客鉄道. For a name without it, find gives npos and the whole name is
    // returned.
    return company.substr(0, company.find("旅客鉄道"));
}

// Replaces path separators and the other characters that Windows file names reject with '_',
// because line names become .adl file names.
std::string fileSafe(std::string s)
{
    for (char& c : s)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            c = '_';
    return s;
}

struct Style {
    int color, size;
};

// Shinkansen blue, other JR lines black, subways and other public lines green, private
// and third-sector lines dark red.
Style styleOf(int type, bool jr)
{
    // Type 1 is the Shinkansen type, the same value that marks Shinkansen stations below. It is
    // checked before jr, so a Shinkansen line never takes the JR style.
    if (type == 1) return {0xFF0000, 2};
    if (jr) return {0x000000, 2};
    if (type == 3) return {0x008000, 1};
    return {0x000080, 1};
}

// All features of one (name, operator) pair. type holds the smallest type value seen among them.
struct RailLine {
    std::string name, company;
    int type = 0;
    std::vector<Line> parts; // longitude/latitude
};

// A merged station. lines holds "line/operator" keys, so one line name run by two operators counts
// twice. jrLines holds bare JR line names. at is the map-unit position used for region, sorting
// and labels.
struct Station {
    std::string name;
    PointD lonLat;
    std::set<std::string> lines, operators, jrLines;
    bool jr = false, privateLine = false, shinkansen = false;
    bool main = false;
    int region = -1;
    PointI at;
};

// Exit status 2 marks a usage error; fail returns 1 for data and I/O errors.
int usage()
{
    std::fprintf(stderr,
                 "使い方: mkrail --out DIR --lines railroad.topojson --stations station.topojson\n"
                 "               --prefectures prefectures.json --offices prefjp.csv [--tolerance 2]\n"
                 "  DIR/鉄道路線 を作るか置き換える (路線ファイル .adl、駅名ファイル .lbl、主要駅名)\n");
    return 2;
}

// Lines of a CSV file split at commas (the office list has no quoted commas).
std::vector<std::vector<std::string>> readCsv(const std::string& path)
{
    // An unreadable file gives no rows; main reports that as unreadable because it needs at least
    // two rows. Trailing CR and LF are stripped, so CRLF files split the same way.
    std::vector<std::vector<std::string>> rows;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return rows;
    while (!f.atEnd()) {
        std::string line = f.readLine().toStdString();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            const size_t c = line.find(',', from);
            fields.push_back(line.substr(from, c == std::string::npos ? std::string::npos : c - from));
            if (c == std::string::npos) break;
            from = c + 1;
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

// Writes through oboro::writeSjisFile. Any status other than Ok becomes the message from
// textFileErrorMessage, which also gets the count reported in bad.
bool writeFile(const QString& path, const std::vector<std::string>& lines, std::string& error)
{
    int bad = 0;
    const oboro::TextFileStatus s = oboro::writeSjisFile(path.toStdString(), lines, &bad);
    if (s != oboro::TextFileStatus::Ok) {
        error = oboro::textFileErrorMessage(s, path.toStdString(), bad);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // A QCoreApplication is created before the Qt file and directory classes are used.
    QCoreApplication app(argc, argv);
    std::string outDir, linesPath, stationsPath, prefPath, officesPath;
    double tolerance = 2.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so an option in last place with no value after it prints the
        // usage.
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--out") outDir = v;
        else if (a == "--lines") linesPath = v;
        else if (a == "--stations") stationsPath = v;
        else if (a == "--prefectures") prefPath = v;
        else if (a == "--offices") officesPath = v;
        else if (a == "--tolerance") tolerance = std::atof(v.c_str());
        else return usage();
    }
    // !(tolerance >= 0) rejects negative values and NaN. A tolerance that atof cannot read becomes
    // 0, which passes.
    if (outDir.empty() || linesPath.empty() || stationsPath.empty() || prefPath.empty() || officesPath.empty() ||
        !(tolerance >= 0))
        return usage();
    std::string error;
    auto fail = [&]() {
        std::fprintf(stderr, "mkrail: %s\n", error.c_str());
        return 1;
    };

    // Prefectures are read first, because both lines and stations need regionOf.
    std::vector<Prefecture> prefs;
    if (!readPrefectures(prefPath, prefs, error)) return fail();

    // ---- lines, grouped by name and operator
    QJsonObject topo;
    if (!readJson(linesPath, topo, error)) return fail();
    const std::vector<Line> arcs = decodeArcs(topo);
    // The map's ordering by (name, operator) makes the order of the line files, and so which
    // duplicate name is reported first, the same on every run.
    std::map<std::pair<std::string, std::string>, RailLine> lines;
    std::map<std::string, std::set<std::string>> operatorsOfName;
    for (const QString& key : topo.value(QStringLiteral("objects")).toObject().keys())
        for (const QJsonValue& gv :
             topo.value(QStringLiteral("objects")).toObject().value(key).toObject().value(QStringLiteral("geometries")).toArray()) {
            const QJsonObject g = gv.toObject();
            const QJsonObject p = g.value(QStringLiteral("properties")).toObject();
            const std::string name = p.value(QStringLiteral("lineName")).toString().toStdString();
            const std::string company = p.value(QStringLiteral("company")).toString().toStdString();
            // Features without a line name are dropped. They still count for nothing in
            // operatorsOfName.
            if (name.empty()) continue;
            RailLine& l = lines[{name, company}];
            l.name = name, l.company = company;
            const int type = p.value(QStringLiteral("type")).toInt();
            if (l.type == 0 || type < l.type) l.type = type;
            operatorsOfName[name].insert(company);
            QJsonArray parts = g.value(QStringLiteral("arcs")).toArray();
            // A LineString's arcs form one chain. Wrapping it makes it read like a MultiLineString
            // with one part.
            if (g.value(QStringLiteral("type")).toString() == QStringLiteral("LineString")) parts = QJsonArray{parts};
            for (const QJsonValue& part : parts) {
                Line pts = chain(arcs, part.toArray());
                if (pts.size() >= 2) l.parts.push_back(std::move(pts));
            }
        }

    const QString root = QString::fromStdString(outDir) + QStringLiteral("/鉄道路線");
    const QString tmp = root + QStringLiteral(".tmp");
    // Everything is built in 鉄道路線.tmp and only swapped in at the end. A failure before that leaves
    // an existing 鉄道路線 untouched. Leftovers from an earlier run are cleared first.
    QDir(tmp).removeRecursively();
    for (const char* r : oboro::kRailRegions) QDir().mkpath(tmp + QLatin1Char('/') + QString::fromUtf8(r));
    QDir().mkpath(tmp + QStringLiteral("/主要駅名"));

    long lineFiles = 0, linePoints = 0;
    std::set<std::string> usedNames[oboro::kRailRegionCount];
    for (const auto& [key, l] : lines) {
        const bool jr = isJr(l.company);
        std::string name = jr ? "JR" + l.name : l.name;
        // Example: 東北本線 run by 東日本旅客鉄道 and another operator becomes "JR東北本線（東日本）". A name used by
        // only one operator stays bare, for example "JR山手線".
        if (operatorsOfName[l.name].size() > 1) name += "（" + (jr ? jrShort(l.company) : l.company) + "）";
        name = fileSafe(name);
        const Style style = styleOf(l.type, jr);
        // The runs of this line for each region. Each run is written as one stretch of the
        // region's .adl file.
        std::vector<std::vector<PointI>> byRegion[oboro::kRailRegionCount];
        for (const Line& part : l.parts) {
            std::vector<PointI> pts;
            for (const PointD& q : part) {
                const PointI u = wgs84ToTokyoUnits(q.x, q.y);
                // Neighbouring points that round to the same map unit are merged before
                // simplifying. A part left with fewer than two distinct points is dropped.
                if (pts.empty() || !(pts.back() == u)) pts.push_back(u);
            }
            if (pts.size() < 2) continue;
            pts = simplifyLine(pts, tolerance);
            std::vector<int> region(pts.size());
            for (size_t i = 0; i < pts.size(); ++i)
                region[i] = regionOf(prefs, {static_cast<double>(pts[i].x), static_cast<double>(pts[i].y)});
            // A segment goes into a region's run when either end lies there, and a run closes at
            // the first segment with neither end in the region. Example: point regions A, A, B, B
            // give A the points 0–2 and B the points 1–3, so segment 1–2 is drawn in both files.
            for (int r = 0; r < oboro::kRailRegionCount; ++r) {
                std::vector<PointI> run;
                for (size_t i = 1; i < pts.size(); ++i) {
                    if (region[i - 1] == r || region[i] == r) {
                        if (run.empty()) run.push_back(pts[i - 1]);
                        run.push_back(pts[i]);
                    } else if (!run.empty()) {
                        byRegion[r].push_back(std::move(run));
                        run.clear();
                    }
                }
                if (!run.empty()) byRegion[r].push_back(std::move(run));
            }
        }
        for (int r = 0; r < oboro::kRailRegionCount; ++r) {
            if (byRegion[r].empty()) continue;
            // A name may appear once per region. Two lines that end up with one name after
            // bracketing and fileSafe stop the whole build.
            if (!usedNames[r].insert(name).second) {
                error = std::string(oboro::kRailRegions[r]) + ": 路線名 " + name + " が二度現れます";
                return fail();
            }
            std::vector<std::string> body;
            long n = 0;
            char buf[64];
            for (const std::vector<PointI>& run : byRegion[r]) {
                // Runs are separated by a 0,0 point, and the separator is counted in n like any
                // other point.
                if (n > 0) {
                    std::snprintf(buf, sizeof buf, "%7d,%7d", 0, 0);
                    body.push_back(buf);
                    ++n;
                }
                for (const PointI& p : run) {
                    std::snprintf(buf, sizeof buf, "%7d,%7d", p.x, p.y);
                    body.push_back(buf);
                    ++n;
                }
            }
            // The header's point count n includes the separators. It is put in front only after
            // the body is built, because the count is not known until then.
            char head[160];
            std::snprintf(head, sizeof head, "K,%5d,%5ld,%d,%d,%d,%d,%d,%d//K/1/Points/Color/LineType/Size/Arrow/Asize/Step",
                          1, n, style.color, 0, style.size, 0, 12, 0);
            body.insert(body.begin(), head);
            if (!writeFile(tmp + QLatin1Char('/') + QString::fromUtf8(oboro::kRailRegions[r]) + QLatin1Char('/') +
                               QString::fromStdString(name) + QStringLiteral(".adl"),
                           body, error))
                return fail();
            ++lineFiles;
            linePoints += n;
        }
    }

    // ---- stations
    QJsonObject stopo;
    if (!readJson(stationsPath, stopo, error)) return fail();
    std::vector<Station> stations;
    std::map<std::string, std::vector<size_t>> byName;
    for (const QString& key : stopo.value(QStringLiteral("objects")).toObject().keys())
        for (const QJsonValue& gv :
             stopo.value(QStringLiteral("objects")).toObject().value(key).toObject().value(QStringLiteral("geometries")).toArray()) {
            const QJsonObject g = gv.toObject();
            const QJsonObject p = g.value(QStringLiteral("properties")).toObject();
            const QJsonArray c = g.value(QStringLiteral("coordinates")).toArray();
            const std::string name = p.value(QStringLiteral("stationName")).toString().toStdString();
            if (name.empty() || c.size() < 2) continue;
            // Station coordinates are read as longitude first, then latitude, the same order as
            // the line arcs.
            const PointD q{c.at(0).toDouble(), c.at(1).toDouble()};
            Station* s = nullptr;
            // Entries with the same name are merged when both coordinates lie within 0.01° of a
            // station already kept, measured from that station's first entry. When several match,
            // the last one wins.
            for (size_t i : byName[name])
                if (std::abs(stations[i].lonLat.x - q.x) < 0.01 && std::abs(stations[i].lonLat.y - q.y) < 0.01)
                    s = &stations[i];
            if (!s) {
                byName[name].push_back(stations.size());
                stations.push_back({});
                s = &stations.back();
                s->name = name;
                s->lonLat = q;
            }
            const std::string company = p.value(QStringLiteral("company")).toString().toStdString();
            s->lines.insert(p.value(QStringLiteral("lineName")).toString().toStdString() + "/" + company);
            s->operators.insert(company);
            (isJr(company) ? s->jr : s->privateLine) = true;
            if (isJr(company)) s->jrLines.insert(p.value(QStringLiteral("lineName")).toString().toStdString());
            if (p.value(QStringLiteral("type")).toInt() == 1) s->shinkansen = true;
        }
    for (Station& s : stations) {
        s.at = wgs84ToTokyoUnits(s.lonLat.x, s.lonLat.y);
        s.region = regionOf(prefs, {static_cast<double>(s.at.x), static_cast<double>(s.at.y)});
        // Example: a station served by one Shinkansen entry is main. So is one served by two JR
        // line names, or by three line/operator pairs of any kind.
        s.main = s.lines.size() >= 3 || s.shinkansen || s.jrLines.size() >= 2;
    }
    // The station nearest each prefectural office.
    const auto offices = readCsv(officesPath);
    // The first row must be a header naming the columns, followed by at least one office.
    if (offices.size() < 2) {
        error = officesPath + " を読めません";
        return fail();
    }
    // Columns are found by their header names. capital is optional; without it, each office falls
    // back to the station nearest to it.
    int latCol = -1, lngCol = -1, capCol = -1;
    for (size_t i = 0; i < offices[0].size(); ++i) {
        if (offices[0][i] == "lat") latCol = static_cast<int>(i);
        if (offices[0][i] == "lng") lngCol = static_cast<int>(i);
        if (offices[0][i] == "capital") capCol = static_cast<int>(i);
    }
    if (latCol < 0 || lngCol < 0) {
        error = officesPath + ": lat と lng の列がありません";
        return fail();
    }
    for (size_t r = 1; r < offices.size(); ++r) {
        // Rows too short to hold both coordinates are skipped, for example a blank last line.
        if (static_cast<int>(offices[r].size()) <= std::max(latCol, lngCol)) continue;
        const double lat = std::atof(offices[r][latCol].c_str()), lon = std::atof(offices[r][lngCol].c_str());
        std::string capital = capCol >= 0 && capCol < static_cast<int>(offices[r].size()) ? offices[r][capCol] : "";
        // A trailing 市 or 区 (three bytes each in UTF-8) is removed so that a capital such as 札幌市
        // matches the station name 札幌. A name of three bytes or fewer is left as it is.
        for (const char* suffix : {"市", "区"})
            if (capital.size() > 3 && capital.compare(capital.size() - 3, 3, suffix) == 0) capital.resize(capital.size() - 3);
        auto nearestOf = [&](bool named) {
            double best = 1e300;
            Station* nearest = nullptr;
            for (Station& s : stations) {
                if (named && s.name != capital) continue;
                // Longitude degrees are scaled by cos(latitude) so both axes count alike. At 35° a
                // longitude difference of 0.01° counts as about 0.0082.
                const double dx = (s.lonLat.x - lon) * std::cos(lat * M_PI / 180), dy = s.lonLat.y - lat;
                if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = &s;
            }
            // A station of the capital's name far from the office is another town's.
            return named && best > 0.1 * 0.1 ? nullptr : nearest;
        };
        Station* nearest = nearestOf(true);
        if (!nearest) nearest = nearestOf(false);
        // Several offices may mark the same station; marking it again has no effect.
        if (nearest) nearest->main = true;
    }

    // North to south, then west to east, then by name: the same order at every build.
    std::vector<const Station*> ordered;
    // The sorted pointers point into stations, which is not resized after this point.
    for (const Station& s : stations) ordered.push_back(&s);
    // A larger y sorts first, then a smaller x, and equal positions fall back to the name. This
    // gives a total order, so the label files do not depend on the input order.
    std::sort(ordered.begin(), ordered.end(), [](const Station* a, const Station* b) {
        if (a->at.y != b->at.y) return a->at.y > b->at.y;
        if (a->at.x != b->at.x) return a->at.x < b->at.x;
        return a->name < b->name;
    });
    long stationCount = 0, mainCount = 0;
    // Counts stations that regionOf placed in some region; only those are written below.
    for (const Station* s : ordered)
        if (s->region >= 0)
            ++stationCount;
    // Size 8 marks entries in the all-stations files and size 10 marks main stations.
    auto labelLine = [](const Station& s, int size) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "○,%d,%d,%s,%d,0", s.at.x, s.at.y, s.name.c_str(), size);
        return std::string(buf);
    };
    for (int r = 0; r < oboro::kRailRegionCount; ++r) {
        const QString region = QString::fromUtf8(oboro::kRailRegions[r]);
        std::vector<std::string> jrAll, otherAll, jrMain, otherMain;
        for (const Station* s : ordered) {
            if (s->region != r) continue;
            // A station with both flags appears in both all-stations files. A main station goes
            // only to the JR main list when it has any JR entry.
            if (s->jr) jrAll.push_back(labelLine(*s, 8));
            if (s->privateLine) otherAll.push_back(labelLine(*s, 8));
            if (s->main) (s->jr ? jrMain : otherMain).push_back(labelLine(*s, 10));
        }
        // Hokkaido's other main stations are not written, so they are left out of the count too.
        mainCount += static_cast<long>(jrMain.size() + (r != oboro::kHokkaidoRegion ? otherMain.size() : 0));
        const QString dir = tmp + QLatin1Char('/') + region + QLatin1Char('/');
        const QString mainDir = tmp + QStringLiteral("/主要駅名/");
        // The all-stations files are skipped when empty, but the main files are written even when
        // empty, so every region gets its JR main file. The || chain stops at the first failed
        // write, with error already set.
        if ((!jrAll.empty() && !writeFile(dir + region + QStringLiteral("JR駅名.lbl"), jrAll, error)) ||
            (!otherAll.empty() && !writeFile(dir + region + QStringLiteral("駅名.lbl"), otherAll, error)) ||
            !writeFile(mainDir + region + QStringLiteral("JR主要駅名.lbl"), jrMain, error) ||
            // Hokkaido's main stations are read from the JR file only.
            (r != oboro::kHokkaidoRegion && !writeFile(mainDir + region + QStringLiteral("主要駅名.lbl"), otherMain, error)))
            return fail();
    }

    // The old tree is removed just before the rename. From here on, a failed rename leaves neither
    // directory under the 鉄道路線 name.
    QDir(root).removeRecursively();
    if (!QDir().rename(tmp, root)) {
        error = root.toStdString() + " を置き換えられません";
        return fail();
    }
    // Totals: line files and points (separators included), stations placed in a region, and main
    // stations written.
    std::printf("路線ファイル %ld (点 %ld)、駅 %ld、主要駅 %ld\n", lineFiles, linePoints, stationCount, mainCount);
    return 0;
}
