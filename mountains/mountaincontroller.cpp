/*
 * Reads, caches and searches the per-area mountain and island name files, and feeds them to the
 * two name layers. mountainsOf and islandsOf both go through the cached template, which re-reads a
 * file only when its stamp of time and size changes. Parse problems collect in problems_ until
 * report shows them as one message. prepare and search read many areas with reporting held back
 * and report once at the end, while the layers never report. search fills hits_ and resultText_,
 * chooseHit turns a hit into the shared highlight, and the window hears of these changes through
 * the changed signal.
 */
#include "mountains/mountaincontroller.h"

#include "common/textfile.h"
#include "labels/labelfile.h"
#include "mapdata/areafiles.h"
#include "mapdata/store.h"
#include "view/mapcontext.h"

#include <QFileInfo>
#include <fstream>
#include <sstream>

namespace oboro {

namespace {

// -1 stands for a missing file. Otherwise time and size are folded into one number, so a change of
// either normally changes the stamp: modified at 1000 ms with 50 bytes gives 1000 × 1000003 + 50 =
// 1000003050.
long long fileStamp(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        return -1;
    return info.lastModified().toMSecsSinceEpoch() * 1000003LL + info.size();
}

// The whole file as raw bytes, read in binary so line ends are not translated; nullopt when it
// cannot be opened.
std::optional<std::string> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

std::vector<IslandName> parseIslandFile(std::string_view bytes, const std::string& path,
                                        std::vector<std::string>& problems)
{
    std::vector<IslandName> out;
    const TextFile text = decodeSjisText(bytes);
    // Bytes that cannot be decoded give one problem for the whole file and no names.
    if (!text.ok()) {
        problems.push_back(textFileErrorMessage(text.status, path, text.badLine));
        return out;
    }
    // Lines of only spaces and tabs are skipped without a problem. The problem text counts lines
    // from 1, so index i is line i + 1.
    for (size_t i = 0; i < text.lines.size(); ++i) {
        if (text.lines[i].find_first_not_of(" \t") == std::string::npos)
            continue;
        LabelRow row;
        std::string why;
        if (!parseLabelLine(text.lines[i], row, why)) {
            problems.push_back(path + " の " + std::to_string(i + 1) + " 行目: " + why);
            continue;
        }
        out.push_back({row.x, row.y, row.text});
    }
    return out;
}

MountainController::MountainController(MapContext& map, QObject* parent) : QObject(parent), map_(map) {}

// operator[] creates an area's entry on first use with stamp -1. A file is read again when its
// stamp differs from the stored one, or while the entry still holds -1, so a missing file is
// looked for on every call. A file that exists but cannot be opened keeps its new stamp and is not
// tried again until it changes. Problems are appended only when a read happens, which is why a
// malformed line is reported once per change of the file.
template <class T, class Read>
const std::vector<T>* MountainController::cached(std::map<int, Cached<T>>& cache, const std::string& path, int area,
                                                 bool reportNow, Read read)
{
    Cached<T>& c = cache[area];
    const long long stamp = fileStamp(path);
    if (stamp != c.stamp || c.stamp == -1) {
        // Resetting the whole entry drops the old rows, so a file that vanished or could not be
        // opened yields nullptr rather than the rows of an earlier read.
        c = Cached<T>{};
        c.stamp = stamp;
        if (stamp != -1) {
            if (const auto bytes = fileBytes(path)) {
                c.exists = true;
                c.rows = read(*bytes, problems_);
            }
        }
    }
    if (reportNow)
        report();
    return c.exists ? &c.rows : nullptr;
}

// Shows every pending problem in one message and empties the list, so the same problems are not
// shown twice; does nothing when none are pending.
void MountainController::report()
{
    if (problems_.empty())
        return;
    const Message m = mountainProblemsMessage(problems_);
    problems_.clear();
    map_.messages().show(m);
}

// Reporting is held back for each file so the problems of all the areas come out in a single
// message.
void MountainController::prepare(const std::vector<int>& areas)
{
    for (int area : areas) {
        mountainsOf(area, false);
        islandsOf(area, false);
    }
    report();
}

const std::vector<MountainRecord>* MountainController::mountainsOf(int area, bool reportNow)
{
    const std::string path = mountainFilePath(area);
    // path is captured by reference, and the lambda runs only inside cached during this call. The
    // parser's own problem list is appended to problems_.
    return cached(mountains_, path, area, reportNow, [&](const std::string& bytes, std::vector<std::string>& problems) {
        MountainFileRead r = parseMountainFile(bytes, path);
        problems.insert(problems.end(), r.problems.begin(), r.problems.end());
        return std::move(r.records);
    });
}

const std::vector<IslandName>* MountainController::islandsOf(int area, bool reportNow)
{
    const std::string path = islandFilePath(area);
    return cached(islands_, path, area, reportNow, [&](const std::string& bytes, std::vector<std::string>& problems) {
        return parseIslandFile(bytes, path, problems);
    });
}

// Mountains of areas 1 to kAreaCount come first and islands after, so every mountain hit precedes
// every island hit. A mountain whose reading and name both match gives two equal rows. Island rows
// carry an empty height and reading, which is what MountainHit::island tests. Example: two
// mountain rows and one island row give resultText_ "3" followed by kMountainSearchFound.
void MountainController::search(const std::string& query, bool exact)
{
    hits_.clear();
    auto matches = [&](const std::string& s) { return exact ? s == query : s.find(query) != std::string::npos; };
    for (int area = 1; area <= kAreaCount; ++area)
        if (const auto* list = mountainsOf(area, false))
            for (const MountainRecord& m : *list) {
                const MountainHit hit{area, areaInfo(area).name, m.name, m.height, m.reading};
                if (matches(m.reading))
                    hits_.push_back(hit);
                if (matches(m.name))
                    hits_.push_back(hit);
            }
    for (int area = 1; area <= kAreaCount; ++area)
        if (const auto* list = islandsOf(area, false))
            for (const IslandName& i : *list)
                if (matches(i.name))
                    hits_.push_back({area, areaInfo(area).name, i.name, {}, {}});
    report();
    resultText_ = hits_.empty() ? std::string(kMountainSearchNone) : std::to_string(hits_.size()) + kMountainSearchFound;
    emit changed();
}

// A row past the end returns 0 and changes nothing. Otherwise the hit's kind picks the name layer:
// an island hit turns island names on and mountain names off, and a mountain hit does the reverse.
int MountainController::chooseHit(size_t row)
{
    if (row >= hits_.size())
        return 0;
    const MountainHit hit = hits_[row];
    highlight_.on = true;
    highlight_.name = hit.name;
    map_.setDisplayFlag(&DisplayState::islandNames, hit.island());
    map_.setDisplayFlag(&DisplayState::mountainNames, !hit.island());
    emit changed();
    return hit.area;
}

// changed is emitted, and a redraw requested, only when a highlight was on.
void MountainController::clearHighlight(bool redraw)
{
    const bool was = highlight_.on;
    highlight_.on = false;
    if (!was)
        return;
    emit changed();
    if (redraw)
        map_.redraw();
}

// Setting the colour already in use emits nothing.
void MountainController::setSelectColor(Color c)
{
    if (highlight_.color == c)
        return;
    highlight_.color = c;
    emit changed();
}

// The layer captures this, so the controller must outlive every drawing that uses it. It reads
// only the selected areas with reporting held back, so problems found while drawing wait for the
// next prepare or search. Areas whose file is missing are left out of the list.
Layer MountainController::mountainLayer()
{
    return [this](const RenderContext& ctx) {
        std::vector<const std::vector<MountainRecord>*> areas;
        for (int area : ctx.store.selectedAreas)
            if (const auto* list = mountainsOf(area, false))
                areas.push_back(list);
        DrawMountainNames(ctx.canvas, ctx.view, ctx.display, areas, highlight_);
    };
}

// Works as mountainLayer does, with the island files and DrawIslandNames.
Layer MountainController::islandLayer()
{
    return [this](const RenderContext& ctx) {
        std::vector<const std::vector<IslandName>*> areas;
        for (int area : ctx.store.selectedAreas)
            if (const auto* list = islandsOf(area, false))
                areas.push_back(list);
        DrawIslandNames(ctx.canvas, ctx.view, ctx.display, areas, highlight_);
    };
}

} // namespace oboro
