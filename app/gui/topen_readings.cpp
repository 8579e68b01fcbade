// The readings windows of the main window: 読み shows the readings window, the prefecture
// window's and the settings window's 市町村名リスト open the name list.
#include "app/gui/topen.h"

#include "common/gui/controls.h"
#include "common/paths.h"
#include "names/gui/tyomi.h"
#include "names/gui/tyomilist.h"
#include "office/gui/toffice.h"
#include "settings/gui/tken.h"
#include "settings/gui/tsettei.h"

#include <QCheckBox>

namespace oboro {

void TOpen::buildReadingsWindows()
{
    yomi_ = new TYomi(session.readings(), session, this);
    yomiList_ = new TYomiList(session.readings(), session, this);
    if (dataDate) // without map data the start has said so once
        session.readings().load(programPath(kReadingsFileName));

    connect(yomi_, &TYomi::nameListRequested, this, [this] {
        if (!yomiList_->isVisible())
            placeBeside(yomiList_, this, yomi_->frameGeometry().height() + 8);
        yomiList_->showList();
    });
    connect(CBYomi, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_ && on && session.switches().readings)
            showReadingsWindow();
    });
    // 読み off (by hand or by a switch chain) closes both windows; the reading under the
    // pointer and the list's name are painted over the map.
    connect(&session.readings(), &ReadingsController::changed, this, [this] {
        if (!session.switches().readings) {
            yomi_->hide();
            yomiList_->hide();
        }
        MapImage->update();
    });
    connect(ken_, &TKen::nameListRequested, this, [this](int) { showNameList(); });

    // The office information, reached from the list.
    office_ = new TOffice(session.office(), dialogs(), this);
    const auto ask = [this](const Message& m) { return dialogs().ask(m); };
    const auto showOffice = [this] {
        if (!office_->isVisible())
            placeBeside(office_, this);
        office_->show();
        office_->raise();
    };
    connect(yomiList_, &TYomiList::officeRequested, this, [this, ask, showOffice](int row) {
        if (session.office().lookUp(row, ask))
            showOffice();
    });
    connect(yomiList_, &TYomiList::prefecturalOfficeRequested, this, [this, showOffice] {
        if (session.office().lookUpPrefecture())
            showOffice();
    });
    connect(yomiList_, &TYomiList::officeCheckRequested, this, [this, ask] { session.office().check(ask); });
    connect(settei_, &TSettei::townNameListRequested, this, &TOpen::showNameList);
}

void TOpen::showNameList()
{
    if (!session.readings().openNameList())
        return;
    showReadingsWindow();
    if (!yomiList_->isVisible())
        placeBeside(yomiList_, this, yomi_->frameGeometry().height() + 8);
    yomiList_->showList();
}

void TOpen::showReadingsWindow()
{
    if (!yomi_->isVisible())
        placeBeside(yomi_, this);
    yomi_->show();
}

} // namespace oboro
