// The menu 行政区界: the boundary data editions found on disk, newest last. Choosing one
// asks first, then reads the next maps from that edition's own folder; the data date,
// the credit and the prefecture window's edition text follow it. No file is copied, so
// the map data folder stays as it is and nothing is put back at the exit.
#include "app/gui/topen.h"

#include "common/gui/messagebox.h"
#include "common/paths.h"
#include "mapdata/editions.h"
#include "settings/gui/tken.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace oboro {

void TOpen::buildEditionMenu(QMenu* menu)
{
    const std::vector<BoundaryEdition> editions = findEditions(programFolder());
    for (size_t i = 0; i < editions.size(); ++i) {
        const BoundaryEdition e = editions[i];
        QAction* a = menu->addAction(editionMenuText(e.year, static_cast<int>(i)));
        a->setObjectName(QStringLiteral("MEd%1").arg(e.year));
        a->setCheckable(true); // none checked at start
        connect(a, &QAction::triggered, this, [this, e] { chooseEdition(e.year, e.folder); });
    }
    menu->setEnabled(!editions.empty());
}

void TOpen::chooseEdition(int year, const QString& folder)
{
    // The check marks first, as the question leaves them (also on Cancel).
    const QString name = QStringLiteral("MEd%1").arg(year);
    for (QAction* a : menuBar()->findChild<QMenu*>(QStringLiteral("MEdition"))->actions())
        a->setChecked(a->objectName() == name);
    if (!dialogs().ask(Message{editionQuestion(year), kEditionQuestionTitle, MessageIcon::Question}))
        return;
    setMapDataEdition(folder);
    scanData();              // the data date and the credit of that edition
    session.readNameLists(); // its designated-city and duplicate-name lists
    if (ken_)
        ken_->setDataDate(session.store().dataDate);
    dialogs().show(Message{editionDoneMessage(year), kEditionDoneTitle, MessageIcon::None});
}

} // namespace oboro
