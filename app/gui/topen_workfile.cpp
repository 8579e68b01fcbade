// The main window's work files: ﾌｧｲﾙ保存 and ﾌｧｲﾙ読込 with their dialogs, the ファイル
// menu's items and its recent work files, and the file name in Label19.
#include "app/gui/topen.h"

#include "app/gui/tkbtn.h"
#include "app/recentfiles.h"
#include "labels/gui/tletter.h"
#include "paint/gui/thanrei.h"
#include "paint/gui/tmappaint.h"
#include "workfile/workfile.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace oboro {

void TOpen::connectWorkFiles()
{
    // An empty optional means the dialog was cancelled or gave no file; saveWorkFile and
    // loadWorkFile go through these function members and do nothing while they are unset.
    chooseWorkFileToSave = [this](const QString& proposed) -> std::optional<QString> {
        QFileDialog dialog(this, QStringLiteral("作業ファイルの保存"), proposed,
                           qtFileFilter(QString::fromUtf8(kWorkFileFilter)));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets .obr.
        dialog.setDefaultSuffix(QStringLiteral("obr"));
        // Leaving this option off keeps the dialog's question before an existing file is replaced.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };
    chooseWorkFileToOpen = [this]() -> std::optional<QString> {
        QFileDialog dialog(this, QStringLiteral("作業ファイルを開く"), QString(),
                           qtFileFilter(QString::fromUtf8(kWorkFileFilter)));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Only one file that already exists can be accepted.
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };
    connect(Button1, &QPushButton::clicked, this, &TOpen::saveWorkFile);
    connect(action("MSaveWork"), &QAction::triggered, this, &TOpen::saveWorkFile);
    connect(Button10, &QPushButton::clicked, this, &TOpen::loadWorkFile);
    connect(action("MLoadWork"), &QAction::triggered, this, &TOpen::loadWorkFile);
    // The file name of the work file saved or read, without its folder.
    connect(&session, &MapSession::workFileChanged, this, [this] {
        // QFileInfo::fileName drops the folder: maps/tokyo.obr shows as tokyo.obr.
        Label19->setText(QFileInfo(QString::fromStdString(session.workFilePath())).fileName());
    });
    showRecentFiles();
}

bool TOpen::saveWorkFile()
{
    // Saving needs a shown map and no painting in progress; the dialog proposes the current work
    // file path, which may be empty.
    if (!session.mapShown() || session.painting() || !chooseWorkFileToSave)
        return false;
    const std::optional<QString> path = chooseWorkFileToSave(QString::fromStdString(session.workFilePath()));
    if (!path || path->isEmpty())
        return false;
    // A failed save leaves the recent list unchanged.
    if (!session.saveWorkFile(path->toStdString()))
        return false;
    rememberWorkFile(session.workFilePath());
    return true;
}

bool TOpen::loadWorkFile()
{
    if (session.painting() || !chooseWorkFileToOpen)
        return false;
    const std::optional<QString> path = chooseWorkFileToOpen();
    if (!path || path->isEmpty())
        return false;
    return openWorkFile(*path);
}

bool TOpen::openWorkFile(const QString& path)
{
    if (session.painting())
        return false;
    // The timer is stopped before loading so it does not fire while the map is being replaced, nor
    // after it.
    rangeTimer_->stop();
    if (!session.loadWorkFile(path.toStdString()))
        return false; // told; the open map stays as it was
    // The paint window shows the restored paint in its ended state, or closes; the label
    // and legend windows close.
    paint_->setVisible(session.paint().records().count() > 0);
    letter_->hide();
    hanrei_->hide();
    rememberWorkFile(session.workFilePath());
    return true;
}

void TOpen::rememberWorkFile(const std::string& path)
{
    // The recent list is read, updated with this path and written back before the menu is rebuilt
    // from it.
    writeRecentFiles(withRecentFile(readRecentFiles(), path));
    showRecentFiles();
}

void TOpen::showRecentFiles()
{
    QMenu* menu = findChild<QMenu*>(QStringLiteral("MRecent"));
    if (!menu)
        return;
    // The menu is rebuilt from scratch so numbering follows the stored order: the first path
    // becomes "&1 path" with object name MRecent1, its digit the mnemonic.
    menu->clear();
    int k = 0;
    for (const std::string& path : readRecentFiles()) {
        const QString file = QString::fromStdString(path);
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++k).arg(file));
        a->setObjectName(QStringLiteral("MRecent%1").arg(k));
        // The path is captured by value, so each item opens its own file through openWorkFile,
        // which refuses while painting.
        connect(a, &QAction::triggered, this, [this, file] { openWorkFile(file); });
    }
    // The submenu is disabled when it has no items or while painting.
    menu->menuAction()->setEnabled(!menu->isEmpty() && !session.painting());
}

} // namespace oboro
