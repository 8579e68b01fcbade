/*
 * Turns a typed municipality name into candidate places, then into the map shown for the chosen
 * one. find normalises the ケ/ヶ spelling and calls findName, which checks designated cities, then
 * the duplicate-name list, then the name index of the map files; when nothing is found it retries
 * with the other spelling. show loads the chosen area alone, sets the view's centre and
 * magnification, decides which names and borders are drawn, and records the search. The
 * magnification helpers bound their counts so odd sizes or scales still give a usable number.
 */
#include "search/municipalitysearch.h"

#include "common/textfile.h"
#include "mapdata/namelists.h"
#include "view/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace oboro {

namespace {

constexpr std::string_view kKe = "ケ";
constexpr std::string_view kSmallKe = "ヶ";
constexpr std::string_view kKu = "区";

// The whole name must equal a table entry; a name that merely contains one does not match.
bool inTable(std::string_view name, const char* const (&table)[5])
{
    for (const char* t : table)
        if (name == t)
            return true;
    return false;
}

// The duplicate-name list has an entry of this name in this area.
bool listCovers(const MapStore& store, std::string_view name, int area)
{
    for (const DuplicateNameEntry& e : store.duplicateNames)
        if (e.area == area && e.name == name)
            return true;
    return false;
}

SearchResult messageResult(Message m, std::string name)
{
    SearchResult r;
    r.kind = SearchResultKind::Message;
    r.message = std::move(m);
    r.name = std::move(name);
    return r;
}

} // namespace

const char* const kKeNames[5] = {"金ケ崎町", "龍ケ崎市", "鎌ケ谷市", "袖ケ浦市", "保土ケ谷区"};
const char* const kSmallKeNames[5] = {"金ヶ崎町", "龍ヶ崎市", "鎌ヶ谷市", "袖ヶ浦市", "保土ヶ谷区"};

std::string notFoundText(std::string_view name)
{
    return "'" + std::string(name) + "' を見つけることはできませんでした　　　　\n'市' '区' '町' '村'をつけてください";
}

std::string areaPleaseWaitText(std::string_view name) { return std::string(name) + " の面積を計算しています"; }

std::string normaliseSearchName(std::string_view name)
{
    std::string out(name);
    // Character-wise in UTF-8, so a ケ is never "found" across two characters.
    const size_t small = out.find(kSmallKe);
    const size_t large = out.find(kKe);
    if (small != std::string::npos) {
        if (inTable(out, kSmallKeNames))
            out.replace(small, kSmallKe.size(), kKe);
    } else if (large != std::string::npos) {
        if (!inTable(out, kKeNames))
            out.replace(large, kKe.size(), kSmallKe);
    }
    return out;
}

bool endsWithKu(std::string_view name) { return name.ends_with(kKu); }

bool endsWithKuBeforeParen(std::string_view name)
{
    const size_t paren = name.find('(');
    return endsWithKu(paren == std::string_view::npos ? name : name.substr(0, paren));
}

std::string choiceSummary(const std::vector<SearchCandidate>& candidates)
{
    std::string out;
    for (size_t i = 0; i < candidates.size(); ++i) {
        out += candidates[i].label;
        // A line break follows the fourth label when there are more than four. Six labels give
        // four on the first line and two on the second, each followed by a space.
        out += (i == 3 && candidates.size() > 4) ? "\n" : " ";
    }
    return out;
}

int totalAreaMagnification(float sizeKm, float* step)
{
    // The step grows with size, and the count is 2% of the size divided by the step, raised so
    // count × step reaches 3. At 100 km the step is 0.2 and 2/0.2 gives 10, but 10 × 0.2 = 2 < 3,
    // so the count becomes int(3.01/0.2) = 15. At 300 km the step is 0.5, 6/0.5 gives 12, and 12 ×
    // 0.5 = 6 ≥ 3, so the count stays 12.
    float s = 0.2f;
    if (sizeKm > 200.0f)
        s = 0.5f;
    if (sizeKm > 400.0f)
        s = 1.0f;
    const float value = sizeKm * 0.02f;
    const float c = value / s;
    // c == c is false only for NaN; NaN and any value of 10000 or more become 10000.
    int count = (c == c && c < 10000.0f) ? static_cast<int>(c) : 10000;
    if (static_cast<float>(count) * s < 3.0f)
        count = static_cast<int>(3.01f / s);
    if (step)
        *step = s;
    return count;
}

int searchMagnification(int area, bool totalArea, float baseScale, float* step)
{
    int count = 2;
    float s = 1.0f;
    if (totalArea) {
        count = totalAreaMagnification(areaInfo(area).sideKm, &s);
    } else {
        const float k = area == 46 ? 0.1f : 0.05f;
        const float c = k / baseScale;
        // A degenerate base scale (no line in the area) must not give an undefined count.
        count = (c == c && c < 10000.0f) ? static_cast<int>(c) : (c == c ? 10000 : 2);
        if (count < 2)
            count = 2;
    }
    count = std::clamp(count, 1, 10000); // the up-down's range
    if (step)
        *step = s;
    return count;
}

std::optional<std::string> otherKeSpelling(std::string_view name)
{
    std::string out(name);
    if (const size_t small = out.find(kSmallKe); small != std::string::npos)
        return out.replace(small, kSmallKe.size(), kKe);
    if (const size_t large = out.find(kKe); large != std::string::npos)
        return out.replace(large, kKe.size(), kSmallKe);
    return std::nullopt;
}

SearchResult MunicipalitySearch::find(std::string_view edName, const MapStore& store, SearchSwitches sw)
{
    // An empty box or the placeholder gives the empty-search message with an empty name, so
    // chooseSearchPlace leaves the typed text unchanged.
    if (edName.empty() || edName == kSearchPlaceholder)
        return messageResult(Message{kEmptySearchText, kEmptySearchTitle, MessageIcon::Exclamation}, std::string());

    SearchResult r = findName(normaliseSearchName(edName), store, sw);
    if (r.kind != SearchResultKind::Message)
        return r;
    // Map data that spells the name the other way still finds it, under its own spelling.
    if (const std::optional<std::string> other = otherKeSpelling(r.name)) {
        SearchResult o = findName(*other, store, sw);
        if (o.kind != SearchResultKind::Message)
            return o;
    }
    return r;
}

SearchResult MunicipalitySearch::findName(const std::string& searched, const MapStore& store, SearchSwitches sw)
{
    SearchResult r;
    r.name = searched;
    const std::string& name = r.name;

    // Designated cities: their map files hold only the wards.
    for (const DesignatedCityEntry& c : store.designatedCities) {
        // The first designated city of that name wins. It returns before the duplicate list and
        // the index are searched, with its area's name as the only candidate.
        if (c.name == name) {
            r.kind = SearchResultKind::Hit;
            r.designatedCity = true;
            r.candidates.push_back(SearchCandidate{c.area, c.x, c.y, truncateSjis(areaInfo(c.area).name, kCandidateLabelBytes)});
            return r;
        }
    }

    // A listed name that finds any candidate goes to the choice window even with one candidate.
    const bool listed = inDuplicateList(store, name);
    auto add = [&r](SearchCandidate c) {
        // Candidates beyond kMaxCandidates are dropped without notice.
        if (static_cast<int>(r.candidates.size()) < kMaxCandidates)
            r.candidates.push_back(std::move(c));
    };

    // Names that occur more than once in one prefecture: the list gives each place.
    for (const DuplicateNameEntry& e : store.duplicateNames) {
        if (e.name != name || e.area < 1 || e.area > kAreaCount)
            continue;
        // A ward name (ending in 区 before any parenthesis) is labelled with its city alone; other
        // names get the area name with the city in parentheses.
        const std::string label = endsWithKuBeforeParen(name)
                                      ? e.cityName
                                      : std::string(areaInfo(e.area).name) + "(" + e.cityName + ")";
        add(SearchCandidate{e.area, e.x, e.y, truncateSjis(label, kCandidateLabelBytes)});
    }

    // The map files of the areas the list does not cover for this name.
    if (const std::optional<std::string> sjis = utf8ToSjis(name)) {
        for (const NameOccurrence& o : index_.occurrences(*sjis)) {
            if (!listCovers(store, name, o.area))
                add(SearchCandidate{o.area, o.x, o.y, truncateSjis(areaInfo(o.area).name, kCandidateLabelBytes)});
        }
    }

    if (r.candidates.empty())
        return messageResult(Message{notFoundText(name), kNotFoundTitle, MessageIcon::Question}, name);

    if (sw.totalArea && sw.searchPaint)
        r.pleaseWait = areaPleaseWaitText(name);
    r.kind = (r.candidates.size() > 1 || listed) ? SearchResultKind::Choice : SearchResultKind::Hit;
    return r;
}

SearchShow MunicipalitySearch::show(const SearchResult& r, const SearchCandidate& chosen, std::string_view typedText,
                                    MapStore& store, ViewState& view, const LoadOptions& opt, SearchSwitches sw,
                                    MessageSink& sink)
{
    SearchShow s;
    if (r.kind == SearchResultKind::Message)
        return s;

    // Which record the name matched in the chosen area (no file is read for a designated
    // city or a ward of the duplicate-name list; then no record matched).
    FoundAs found;
    // Designated cities and listed wards get no index lookup, so no A, B or X tag is read for
    // them.
    if (!r.designatedCity && !(endsWithKu(r.name) && listCovers(store, r.name, chosen.area))) {
        if (const std::optional<std::string> sjis = utf8ToSjis(r.name)) {
            if (const std::optional<NameOccurrence> o = index_.lookup(chosen.area, *sjis)) {
                found.A = o->tag == 'A';
                found.B = o->tag == 'B';
                found.X = o->tag == 'X';
            }
        }
    }

    // The area alone. A half-done range drag has no meaning for the new map.
    std::string missing;
    // On a failed load the message is shown and s is returned as first built; none of the view
    // fields below are touched.
    if (!loadMapFiles(store, std::vector<int>{chosen.area}, opt, sink, &missing)) {
        sink.show(kMapFileNotFoundText, kMapFileNotFoundTitle, MessageIcon::Exclamation);
        return s;
    }
    view.rangeDragging = false;
    view.rangeApplied = false;
    view.viewRestore = false;
    s.setUp = SetUpView(view, store, 1);

    // The centre and magnification are set after SetUpView, and searchMagnification reads
    // view.baseScale as it stands at that point.
    view.centerX = chosen.x;
    view.centerY = chosen.y;
    float step = 1.0f;
    const int count = searchMagnification(chosen.area, sw.totalArea, view.baseScale, &step);
    view.magStep = step;
    view.magCount = count;

    s.townNames = true;
    s.preMergerBorders = false;
    s.whiteBackground = sw.searchPaint;
    s.centreMark = !sw.searchPaint;
    if (r.designatedCity) {
        s.cityNames = true;
        s.wardNames = false;
        s.wardBorders = false;
    } else {
        s.cityNames = false;
        s.wardNames = true;
        s.wardBorders = true;
    }
    // A record tagged B marks a new name and X an old one; only X turns on the pre-merger borders
    // and names.
    if (found.B) {
        s.preMergerBorders = false;
        s.preMergerNames = false;
        s.nameKind = "新名称";
        s.nameKindColor = 255;
    } else if (found.X) {
        s.preMergerBorders = true;
        s.preMergerNames = true;
        s.nameKind = "旧名称";
        s.nameKindColor = 65535;
    }
    // Ward borders are drawn solid only for a ward name shown with search painting.
    s.wardBordersDotted = !(endsWithKu(r.name) && sw.searchPaint);
    s.legend = false;
    s.searchName = r.name;
    s.ok = true;

    last_.valid = true;
    last_.name = r.name;
    last_.designatedCityHit = r.designatedCity;
    last_.searchedCityName = r.designatedCity ? r.name : std::string();
    last_.area = chosen.area;
    last_.x = chosen.x;
    last_.y = chosen.y;
    last_.foundAs = found;

    // The recorder receives the typed text, not the normalised name, and only after a show that
    // succeeded.
    if (recorder_)
        recorder_(std::string(typedText));
    return s;
}

} // namespace oboro
