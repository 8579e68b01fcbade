// The mountain and island search window: opened by 山島検索 of the prefecture and the
// settings windows; a clicked hit is shown by the prefecture window's クリア and 決　定.
#include "app/gui/topen.h"

#include "common/gui/controls.h"
#include "mountains/gui/tsearch.h"
#include "settings/gui/tken.h"
#include "settings/gui/tsettei.h"

namespace oboro {

void TOpen::buildMountainSearch()
{
    mountainSearch_ = new TSearch(session.mountains(), this);
    auto open = [this] {
        if (!mountainSearch_->isVisible())
            placeBeside(mountainSearch_, this);
        mountainSearch_->show();
        mountainSearch_->raise();
    };
    connect(ken_, &TKen::mountainSearchRequested, this, open);
    connect(settei_, &TSettei::mountainSearchRequested, this, open);
    connect(mountainSearch_, &TSearch::areaRequested, this, [this](int area) { ken_->confirmOnly(area); });
}

} // namespace oboro
