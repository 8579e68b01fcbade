#pragma once
// The map data builder: turns municipality polygons (the national administrative-area
// data, any year, any format GDAL reads) or prefecture polygons into a program folder
// of map files, name lists, readings and office lists.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace oboro::mkmap {

struct PointI {
    int x = 0, y = 0;
    bool operator==(const PointI&) const = default;
};

enum class Datum { Wgs84, Tokyo };

// Parts of a municipality from this size on carry a name record of their own.
inline constexpr double kPieceKm2 = 0.05;
// Pixels of the standard view kept free around a name's text box inside its region, and
// the depth inside the region that a name's corner (its record's position) keeps.
inline constexpr double kNameMargin = 3.0;
inline constexpr double kCornerDepth = 3.0;

struct BuildOptions {
    std::string input;     // polygon file (TopoJSON, GeoJSON, Shapefile, GML …)
    std::string outDir;    // program folder to create or replace
    // Folder below outDir that receives the map files: "mapdata", or an older edition's
    // year folder inside it ("mapdata/2000mapdata"). Replacing "mapdata" keeps the
    // edition folders inside it.
    std::string folder = "mapdata";
    std::string readings;  // codes.json of municipality codes with readings; may be empty
    // city-kana.json (five-digit code → name with county or city, half-width katakana):
    // its readings replace those of `readings` where the two differ; may be empty.
    std::string kana;
    std::string kanaSource; // where the kana list comes from and its licence, for SOURCE.txt
    Datum datum = Datum::Wgs84;  // datum of the input coordinates
    double fill = 0.9;     // share of each line table the 52 areas together may use
    // Date the boundaries are as of, "YYYY/MM/DD"; empty: taken from the input's file
    // name when it carries one (referenceDateOfName), else none.
    std::string date;
    std::vector<std::string> notes; // further processing notes for SOURCE.txt
    // Credit and terms of use written into SOURCE.txt (the program draws the credit on
    // the map). Unset: those of the national data for municipal input, none otherwise;
    // set to empty: none.
    std::optional<std::string> credit;
    std::optional<std::string> terms;
    std::string readingsSource; // where the readings come from and their licence, for SOURCE.txt
    // The mountain list (名前,かな,緯度,経度,標高, world datum) and the gazetteer (its
    // Island entries) that the mountain and island files are made of; either may be empty.
    std::string mountains;
    std::string islands;
    // Office sources (offices.h), each may be empty: municipal and ward offices
    // (localgovjp CSV), prefectural offices with address and telephone (geoshape CSV),
    // prefectural home pages (prefjp CSV).
    std::string offices, prefOffices, prefHomePages;
    // An older edition's municipality polygons to build the pre-merger view from
    // (addPreMerger); empty for none.
    std::string preMerger;
};

// The reference date carried by a file name of the national data ("N03-21_210101…",
// "N03-20240101…") as "YYYY/MM/DD"; empty when the name carries none.
std::string referenceDateOfName(const std::string& path);

// The lines of mapdata/SOURCE.txt: the source, the reference date, the credit and the
// terms of municipal data, how it was processed, and what each line table holds.
struct MapModel;
std::vector<std::string> sourceLines(const BuildOptions& options, const MapModel& model);

// One municipality, ward, or piece of land without a municipality (所属未定地),
// or one prefecture (part) in prefecture-level input.
struct Region {
    std::string pref;     // prefecture name (北海道, 東京都 …)
    std::string subpref;  // Hokkaido subprefecture, else empty
    std::string city;     // county or designated city, else empty
    std::string name;     // municipality or ward; empty for land without a name record
    std::string code;     // five-digit local government code, else empty
    int prefCode = 0;     // 1..47
    int area = 0;         // 1..52
    bool ward = false;    // ward of a designated city
    // Rings of the region in map units (Tokyo datum), outer ring first in each polygon.
    std::vector<std::vector<std::vector<PointI>>> polygons;
    // Label anchor: the top-left corner of the name's text box, the box centred in the
    // largest part (see placeName in builder.cpp).
    PointI anchor;
    // The further parts of at least kPieceKm2, each a point deep inside it: a name record
    // each, after all first records of the file, so that the loader marks them as
    // repeats (d) and only the first is written while 重複可 is unchecked, and paint,
    // search paint and 総面積 reach every part.
    std::vector<PointI> pieces;
    std::string reading;
    char tag = 'A'; // name record: A common, B current view only, X pre-merger view only
};

// A border piece shared by at most two regions; written once per area it touches.
struct Arc {
    int left = -1, right = -1;  // region indices; right is -1 on a coastline
    char kind = 'C';            // C, P, T, K or W
    std::vector<PointI> full;   // every vertex
    std::vector<PointI> points; // after simplification (end points kept)
    std::set<int> areas;        // pre-merger borders: the areas whose files hold it
};

struct DesignatedCity {
    std::string name;
    int area = 0;
    PointI anchor;
    std::string reading;
};

struct DuplicateName {
    int area = 0;
    std::string name, ident;
    PointI anchor;
};

struct TableUse {
    std::string name;
    long words = 0;
    long capacity = 0;
};

struct MapModel {
    bool municipal = true;        // municipality polygons (false: prefecture level)
    std::vector<Region> regions;
    std::vector<Arc> arcs;
    std::vector<DesignatedCity> cities;
    std::vector<DuplicateName> duplicates;
    PointI prefAnchor[48];        // prefecture names by prefecture code (1..47)
    bool hasPrefAnchor[48] = {};
    std::vector<std::pair<std::string, PointI>> subprefNames; // 14, in the order of the name file
    double tolerance = 0;         // largest simplification tolerance used, map units
    std::vector<double> tolerances; // tolerance per table, in the order of tables
    std::vector<TableUse> tables; // words used with all 52 areas selected
    std::vector<std::string> warnings; // features left out, naming them
    // The pre-merger view (addPreMerger): the older municipal borders (kind N, then O
    // when the first table is full) and the older municipalities' names (tag X).
    std::vector<Arc> preMerger;
    std::vector<Region> oldNames;
    std::string preMergerNote; // for SOURCE.txt
};

// Reads and checks the input, builds the topology, places the labels and simplifies
// the arcs until the tables fit. Returns false with a message naming the feature.
bool buildModel(const BuildOptions& options, MapModel& model, std::string& error);

// The pre-merger view on today's map from an older edition's model: every municipal
// border of the older edition that is not a border today (farther than `tolerance` map
// units from today's coast, prefecture and municipal lines, or crossing them rather than
// running along them) becomes a pre-merger border;
// where it leaves or meets today's lines its end is moved onto them (a vertex inserted
// there into today's line, so the two meet in one pixel), and an end on the older
// coast reaches today's nearest line within `outlineReach`. Names are tagged: today's
// municipality with one older municipality of the same name and area (within sameArea)
// inside it A, else B; the older municipalities not kept as A become X names.
struct PreMergerOptions {
    double tolerance = 40;
    double outlineReach = 2000;
    double sameArea = 0.05;
    double shoreDepth = 150; // an older shore kept on today's land reaches this far from today's lines
    double alongCos = 0.7; // an older border runs along today's line within about 45°
    long capacity = 59400;      // words of both pre-merger tables to fill, all areas selected
    long firstCapacity = 54000; // words of the first table
};
struct PreMergerStats {
    size_t borders = 0, inserted = 0, oldNames = 0, newNames = 0;
    long words = 0;
    double tolerance = 0; // simplification of the older borders
};
PreMergerStats addPreMerger(MapModel& today, const MapModel& old, const PreMergerOptions& options);

// Writes the whole program folder (into a temporary folder renamed at the end).
bool writeModel(const BuildOptions& options, const MapModel& model, std::string& error,
                std::vector<std::string>* written = nullptr);

// The mountain files (Mountain/NN<area>山.txt) and island name files
// (Islands/NN<area>島.lbl) of the options' lists: each peak and island under the area
// whose land holds it, or the nearest land's area (then named in notes, an island within
// 2 km moved onto that coast). notes also counts the files' entries.
struct AreaFile {
    std::string rel;                // path below mapdata/
    std::vector<std::string> lines;
};
bool mountainAndIslandFiles(const BuildOptions& options, const MapModel& model, std::vector<AreaFile>& files,
                            std::vector<std::string>& notes, std::string& error);

// Area name of a code (1..52), as the program's area table has it.
std::string areaName(int area);
// Area code of a prefecture code (JIS order 1..47; Hokkaido gives 47) and back.
int areaOfPrefecture(int prefCode);
int prefectureOfArea(int area);
// Table that a record of this kind of this area reaches when every switch is on;
// empty for kinds that reach no table.
std::string tableOfKind(char kind, int area);
// Capacity in words of the named line table.
long tableCapacity(const std::string& table);

// Tokyo-datum map units of a WGS-84 point: the inverse of the program's own datum
// shift, chosen so that the shift puts the point back within one map unit.
PointI wgs84ToTokyoUnits(double lon, double lat);
// The program's shift of a Tokyo-datum point to WGS-84 map units (single precision).
PointI shiftToWgs84(PointI p);

// Point deep inside the polygon outlined by polylines that together close (a ring
// repeats its first point; the arcs of a border may come in any order and direction),
// even-odd, x and y in one isotropic plane: the centre of the largest inscribed circle
// found to the given precision.
// In the Chebyshev metric (the largest of the two coordinate gaps) the point is the
// centre of the largest axis-parallel square inside, which in a plane scaled to a text
// box is the centre of the largest box of the text's shape. depth, when given, receives
// the distance from the point to the outline (negative outside).
struct PointD { double x = 0, y = 0; };
enum class Metric { Euclidean, Chebyshev };
PointD poleOfInaccessibility(const std::vector<std::vector<PointD>>& rings, double precision,
                             Metric metric = Metric::Euclidean, double* depth = nullptr);
// Distance from p to the outline of the same rings, positive inside (even-odd).
double depthInside(PointD p, const std::vector<std::vector<PointD>>& rings, Metric metric = Metric::Euclidean);

// Douglas–Peucker with both end points kept; closed lines keep at least four points.
std::vector<PointI> simplifyLine(const std::vector<PointI>& line, double tolerance);

} // namespace oboro::mkmap
