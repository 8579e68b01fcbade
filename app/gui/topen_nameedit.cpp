// The name editors of the main window: 市区町村名表示位置編集, 市区町村名削除/追加,
// 政令指定都市名表示位置編集, 重複区名・町村名表示位置編集 and the settings window's 島名位置編集.
#include "app/gui/topen.h"

#include "common/gui/controls.h"
#include "common/gui/messagebox.h"
#include "labels/gui/tischange.h"
#include "labels/islandeditcontroller.h"
#include "names/gui/namelistwindows.h"
#include "settings/gui/tsettei.h"
#include "names/gui/tcorrect.h"
#include "names/gui/tnamedel.h"

#include <QAction>

#include <algorithm>

namespace oboro {

void TOpen::buildNameEditWindows()
{
    correct_ = new TCorrect(session.nameEdits(), session, this);
    nameDel_ = new TNameDel(session.nameEdits(), session, this);
    isChange_ = new TIsChange(session.islandEdits(), session, this);
    // While the island editor is open the settings window's 島名位置編集 and this window's
    // panel wait; its 閉じる makes them usable again.
    settei_->setIslandEditorOpenQuery([this] { return session.islandEdits().isOpen(); });
    connect(&session.islandEdits(), &IslandEditController::changed, this, [this] {
        column_->setEnabled(!session.islandEdits().isOpen());
        settei_->showNamePositionEdit();
    });
    // The settings window's 市町名位置編集, or 島名位置編集 with 島名 checked.
    connect(settei_, &TSettei::namePositionEditRequested, this, [this](bool islands) {
        if (!islands) {
            action("N9")->trigger();
            return;
        }
        if (!isChange_->isVisible())
            placeBeside(isChange_, this);
        isChange_->open();
    });
    connect(action("N9"), &QAction::triggered, this, [this] {
        if (!correct_->isVisible())
            placeBeside(correct_, this);
        correct_->open();
        if (!correct_->isVisible())
            return;
        // The ward and town names of the duplicate-name list have their own editor.
        const MapStore& store = session.store();
        for (const DuplicateNameEntry& d : store.duplicateNames)
            if (std::find(store.selectedAreas.begin(), store.selectedAreas.end(), d.area) != store.selectedAreas.end()) {
                showMessage(this, "重複した区名および町村名が含まれています　　　", "重複区名・町村名表示位置編集",
                            MessageIcon::Exclamation);
                if (!extra_->isVisible())
                    placeBeside(extra_, this, correct_->frameGeometry().height() + 8);
                extra_->open();
                break;
            }
    });
    toshi_ = new TToshi(session.nameListEdits(), session, this);
    extra_ = new TExtra(session.nameListEdits(), session, this);
    // Closing the name position editor closes the duplicate-name editor as its own 閉じる
    // does (with its question when it holds unsaved moves).
    connect(correct_, &TCorrect::closed, this, [this] {
        if (extra_->isVisible())
            extra_->close();
    });
    connect(action("N10"), &QAction::triggered, this, [this] {
        if (!toshi_->isVisible())
            placeBeside(toshi_, this);
        toshi_->open();
    });
    connect(action("N11"), &QAction::triggered, this, [this] {
        if (!extra_->isVisible())
            placeBeside(extra_, this);
        extra_->open();
    });
    connect(action("N17"), &QAction::triggered, this, [this] {
        if (!nameDel_->isVisible())
            placeBeside(nameDel_, this);
        nameDel_->open();
    });
}

} // namespace oboro
