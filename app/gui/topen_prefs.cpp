// The prefecture name attributes (the settings window's 文字特性 and the menu
// 都道府県名文字特性設定) and the settings list behind CBInfo.
#include "app/gui/topen.h"

#include "common/gui/controls.h"
#include "labels/gui/tprefset.h"
#include "settings/gui/tsclist.h"
#include "settings/gui/tsettei.h"

#include <QAction>
#include <QCheckBox>

namespace oboro {

void TOpen::buildPrefWindows()
{
    prefSet_ = new TPrefSet(session.prefNames(), session, this);
    // The window is sized to its content each time but centred over the main window only when
    // hidden, so a window the user moved stays put; raise brings an open one to the front.
    const auto showPrefSet = [this] {
        prefSet_->adjustSize();
        if (!prefSet_->isVisible())
            prefSet_->move(geometry().center() - prefSet_->rect().center());
        prefSet_->show();
        prefSet_->raise();
    };
    connect(settei_, &TSettei::prefSetRequested, this, showPrefSet);
    connect(action("MPrefSet"), &QAction::triggered, this, showPrefSet);

    scList_ = new TSCList(session, this);
    connect(CBInfo, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            scList_->hide();
            return;
        }
        // The list is filled from the report of the last draw before it is shown.
        scList_->showReport(session.lastDraw().view.report);
        if (!scList_->isVisible())
            placeBeside(scList_, this);
        scList_->show();
    });
    // Unchecking CBInfo runs its toggled handler, which hides the already closed list.
    connect(scList_, &TSCList::closed, this, [this] { CBInfo->setChecked(false); });
}

} // namespace oboro
