// The name editors of the main window: 市区町村名表示位置編集 and 市区町村名削除/追加.
#include "app/gui/topen.h"

#include "common/gui/controls.h"
#include "names/gui/tcorrect.h"
#include "names/gui/tnamedel.h"

#include <QAction>

namespace oboro {

void TOpen::buildNameEditWindows()
{
    correct_ = new TCorrect(session.nameEdits(), session, this);
    nameDel_ = new TNameDel(session.nameEdits(), session, this);
    connect(action("N9"), &QAction::triggered, this, [this] {
        if (!correct_->isVisible())
            placeBeside(correct_, this);
        correct_->open();
    });
    connect(action("N17"), &QAction::triggered, this, [this] {
        if (!nameDel_->isVisible())
            placeBeside(nameDel_, this);
        nameDel_->open();
    });
}

} // namespace oboro
