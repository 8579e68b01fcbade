/*
 * Connects the municipality search to the open map. Each find and show reads the main window's
 * switches afresh. A successful show hands the typed text to the history recorder and keeps the
 * searched name and its kind, then emits changed. The history operations pass the map's message
 * sink and emit changed after each call. While building ahead is on, the name index is refreshed
 * on every mapChanged.
 */
#include "search/searchcontroller.h"

#include "search/searchpaint.h"
#include "view/mapcontext.h"

namespace oboro {

SearchController::SearchController(MapContext& map, QObject* parent) : QObject(parent), map_(map)
{
    // Lets the search dot ward borders off as soon as 市町村検索ペイント comes on after a ward was
    // searched.
    connect(&map_, &MapContext::switchChanged, this, &SearchController::switchFollowed);
    // The recorder adds the typed text to the history, telling failures through the map's
    // messages.
    search_.setHistoryRecorder([this](const std::string& typed) { history_.add(typed, map_.messages()); });
    // The name index is brought up to date with each map shown, so the first search
    // after a load reads no map file.
    connect(&map_, &MapContext::mapChanged, this, [this] {
        // The flag is read when the signal arrives, so setIndexBuiltAhead(false) takes effect at
        // the next map shown.
        if (indexBuiltAhead_)
            search_.index().refresh();
    });
}

void SearchController::switchFollowed(Switch s, bool on)
{
    // Acts only when the switch turns on and the last valid search name ends in 区; turning it off
    // leaves the dotted setting alone.
    if (s == Switch::SearchPaint && on && search_.last().valid && endsWithKu(search_.last().name))
        map_.setDisplayFlag(&DisplayState::wardBordersDotted, false);
}

Layer SearchController::paintLayer() const { return searchPaintLayer(search_); }

SearchResult SearchController::find(std::string_view typed)
{
    const MainSwitches& sw = map_.switches();
    return search_.find(typed, map_.store(), SearchSwitches{sw.searchPaint, sw.searchTotalArea});
}

SearchShow SearchController::show(const SearchResult& r, const SearchCandidate& chosen, std::string_view typed,
                                  MapStore& store, ViewState& view)
{
    const MainSwitches& sw = map_.switches();
    const SearchShow s = search_.show(r, chosen, typed, store, view, LoadOptions{sw.hokkaidoBorders, sw.preMergerBorders},
                                      SearchSwitches{sw.searchPaint, sw.searchTotalArea}, map_.messages());
    // On failure the name, kind and colour keep the values of the previous successful show, and no
    // changed is emitted.
    if (s.ok) {
        searchedName_ = s.searchName;
        nameKind_ = s.nameKind;
        nameKindColor_ = s.nameKindColor;
        emit changed();
    }
    return s;
}

void SearchController::loadHistory(const std::string& path)
{
    history_.load(path, map_.messages());
    emit changed();
}

bool SearchController::saveHistory(const std::string& path) const { return history_.save(path, map_.messages()); }

void SearchController::removeHistoryEntry(int i)
{
    history_.remove(i, map_.messages());
    emit changed();
}

void SearchController::clearHistory()
{
    history_.clear();
    emit changed();
}

void SearchController::setHistoryOrder(HistoryOrder order)
{
    history_.setOrder(order, map_.messages());
    emit changed();
}

void SearchController::restoreHistoryOrder(HistoryOrder order)
{
    history_.restoreOrder(order);
    emit changed();
}

} // namespace oboro
