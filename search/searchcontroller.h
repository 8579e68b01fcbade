#pragma once
// The municipality search of the open map: the name index and the last search (what the
// search paint fills and the total area measures), the searched name with its kind, and
// the search box's history. The state is the controller's own; the main window and the
// search windows read it through const views and change it through the operations.
// Showing a found place reloads the map, so the session does that (MapSession::
// showSearchResult) with the controller's show().
#include "search/municipalitysearch.h"
#include "search/searchhistory.h"
#include "view/render.h"
#include "view/switches.h"

#include <QObject>
#include <string>
#include <string_view>

namespace oboro {

class MapContext;

class SearchController : public QObject {
    Q_OBJECT
public:
    explicit SearchController(MapContext& map, QObject* parent = nullptr);

    // ---- what the windows and the measurements read
    const LastSearch& last() const { return search_.last(); }
    // The searched name of the last place shown (empty before one).
    const std::string& searchedName() const { return searchedName_; }
    // "新名称" / "旧名称" / empty, in its colour, after a search.
    const std::string& nameKind() const { return nameKind_; }
    Color nameKindColor() const { return nameKindColor_; }
    // The search box's drop-down.
    const SearchHistory& history() const { return history_; }

    // ---- the search
    // 検　索: the typed name looked up in the map data, with the main window's
    // 市町村検索ペイント and 総面積表示 (see MunicipalitySearch::find).
    SearchResult find(std::string_view typed);
    // The chosen place of a found name: its area alone read into store and the view set
    // up on it (the map's own, which the session lends while it shows the place), the
    // typed text added to the history, the searched name and its kind kept. Nothing
    // changes when the map file cannot be read (ok false, the message has been shown).
    // The session announces the place it shows; `changed` the history and the kind.
    SearchShow show(const SearchResult& r, const SearchCandidate& chosen, std::string_view typed, MapStore& store,
                    ViewState& view);

    // ---- the history (see SearchHistory; failures are told through the map's messages)
    void loadHistory(const std::string& path);
    bool saveHistory(const std::string& path) const;
    void removeHistoryEntry(int i);
    void clearHistory();
    void setHistoryOrder(HistoryOrder order);
    // The order of the configuration file at start-up, without rewriting the file.
    void restoreHistoryOrder(HistoryOrder order);

    // On (the default): the name index is brought up to date with each map shown, so
    // the first search reads no map file. Off: it is built by the first search.
    void setIndexBuiltAhead(bool on) { indexBuiltAhead_ = on; }

    // ---- what the drawing reads
    // The search paint of the last search (drawn while 市町村検索ペイント is on).
    Layer paintLayer() const;

signals:
    void changed();

private:
    // 市町村検索ペイント on after a ward was searched: solid ward borders hold its fill.
    void switchFollowed(Switch s, bool on);

    MapContext& map_;
    MunicipalitySearch search_;
    SearchHistory history_;
    std::string searchedName_;
    std::string nameKind_;
    Color nameKindColor_ = 0;
    bool indexBuiltAhead_ = true;
};

} // namespace oboro
