/*
 * Runs a municipality search on the typed name and settles it to one place or to nothing. A
 * message is shown and ends the search, a single hit is taken as it stands, and several candidates
 * go to the choice window.
 */
#include "search/gui/searchflow.h"

#include "common/gui/messagebox.h"
#include "search/searchcontroller.h"

namespace oboro {

std::optional<SearchChoice> chooseSearchPlace(QWidget* parent, SearchController& search, TDataCheck& chooser,
                                              QString* edName)
{
    // With no EdName the search runs on an empty string.
    const std::string typed = edName ? edName->toStdString() : std::string();
    SearchResult r = search.find(typed);
    // The box takes the normalised spelling; an empty result name leaves the typed text as it was.
    if (edName && !r.name.empty())
        *edName = QString::fromStdString(r.name);
    switch (r.kind) {
    case SearchResultKind::Message:
        showNotice(parent, r.message); // OK alone: it asks nothing
        return std::nullopt;
    case SearchResultKind::Hit: {
        SearchCandidate c = r.candidates.front();
        return SearchChoice{std::move(r), std::move(c)};
    }
    case SearchResultKind::Choice: {
        const std::optional<int> i = chooser.choose(r.name, r.candidates);
        if (!i)
            return std::nullopt;
        SearchCandidate c = r.candidates[static_cast<size_t>(*i)];
        return SearchChoice{std::move(r), std::move(c)};
    }
    }
    return std::nullopt;
}

} // namespace oboro
