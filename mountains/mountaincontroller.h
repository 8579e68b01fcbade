#pragma once
// The mountains and islands of the open map: the two name layers, the search over the
// mountain and island files of all 52 areas (山名・島名検索), and the search highlight
// (a chosen name drawn again in SelectColor) that the session clears at 県 指 定 and the
// search window at 閉じる. The files are read when first needed and again when they
// change on disk; a malformed line is reported once, naming its file and line.
#include "common/canvas.h"
#include "mountains/mountainfile.h"
#include "mountains/mountainlayer.h"
#include "view/render.h"

#include <QObject>
#include <map>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

inline constexpr const char* kMountainSearchNone = "該当するものはありません";
inline constexpr const char* kMountainSearchFound = " 個みつかりました";

// One row of the result grid: area name, name, height, reading (an island leaves the
// last two empty).
struct MountainHit {
    int area = 0;
    std::string areaName;
    std::string name;
    std::string height;
    std::string reading;
    bool island() const { return height.empty(); }
    bool operator==(const MountainHit&) const = default;
};

class MountainController : public QObject {
    Q_OBJECT
public:
    explicit MountainController(MapContext& map, QObject* parent = nullptr);

    // ---- the search window's state
    const std::vector<MountainHit>& hits() const { return hits_; }
    // Label3: "N 個みつかりました", "該当するものはありません", or empty before a search.
    const std::string& resultText() const { return resultText_; }
    bool highlighting() const { return highlight_.on; }
    const std::string& selectedName() const { return highlight_.name; }
    Color selectColor() const { return highlight_.color; }

    // 検索: the mountains whose reading or name (each a row of its own), and the islands
    // whose name, equals the query (exact) or holds it, in area order.
    void search(const std::string& query, bool exact);
    // A click on a result row: its name becomes the highlighted name, 島名 or 山名 is
    // switched on (the other off) by the kind of the hit. Returns the hit's area (0 when
    // the row names no area); the caller loads it. No drawing.
    int chooseHit(size_t row);
    // 閉じる and 県 指 定: no highlight. Draws when drawing follows (redraw = true).
    void clearHighlight(bool redraw);
    // The search window's colour button (and the configuration at start).
    void setSelectColor(Color c);

    // A new selection: the files of its areas read now (a malformed line is reported
    // here, before the drawing, and again only when the file changes).
    void prepare(const std::vector<int>& areas);
    // ---- the files of an area (read when first needed or changed on disk; nullptr when
    // missing). Problems found while drawing wait for the next prepare or search.
    const std::vector<MountainRecord>* mountainsOf(int area, bool reportNow = true);
    const std::vector<IslandName>* islandsOf(int area, bool reportNow = true);

    // The two layers, for the render hooks.
    Layer mountainLayer();
    Layer islandLayer();

signals:
    void changed();

private:
    template <class T>
    struct Cached {
        bool exists = false;
        long long stamp = -1;   // size and time of the file when read
        std::vector<T> rows;
    };
    template <class T, class Read>
    const std::vector<T>* cached(std::map<int, Cached<T>>& cache, const std::string& path, int area, bool reportNow,
                                 Read read);
    void report();

    MapContext& map_;
    NameHighlight highlight_;
    std::vector<MountainHit> hits_;
    std::string resultText_;
    std::map<int, Cached<MountainRecord>> mountains_;
    std::map<int, Cached<IslandName>> islands_;
    std::vector<std::string> problems_; // not yet reported
};

// The island names of a label file's bytes: x, y and text of each line (the label line
// layout), a line that is no label line reported (file and line) and passed over.
std::vector<IslandName> parseIslandFile(std::string_view bytes, const std::string& path,
                                        std::vector<std::string>& problems);

} // namespace oboro
