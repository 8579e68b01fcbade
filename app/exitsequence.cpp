/*
 * Holds the fixed question texts and the temporary file list of the exit sequence, and runs the
 * sequence through ExitHooks, any of whose callbacks may be empty. Every question comes before the
 * first change on disk, so a Cancel returns with nothing done. After that all remaining steps run,
 * and only the configuration write decides between Ended and EndedWithConfigError.
 */
#include "app/exitsequence.h"

#include "common/log.h"
#include "common/paths.h"

#include <QFile>

namespace oboro {

const std::vector<std::string>& exitTemporaryFiles()
{
    static const std::vector<std::string> files = {
        "\\tkbtn.bmp",         "\\paint\\tkbtn.bmp",   "\\label\\tkbtn.bmp",
        "\\explain\\tkbtn.bmp", "\\obrfile\\tkbtn.bmp", "\\mapdata\\paintlist.lst",
    };
    return files;
}

Message unsavedMapLineQuestion()
{
    return Message{"編集された線データが保存されていませんが，Oboroを終了してもよろしいですか？　　　　",
                   "線データ新規作成", MessageIcon::Question};
}

Message exitQuestion()
{
    return Message{"終了してよろしいですか？　　　", "白地図 Oboro の終了", MessageIcon::Question};
}

Message clearClipboardQuestion()
{
    return Message{"クリップボードにコピーされたデータを削除して終了しますか？　　　", "クリップボードのデータ削除",
                   MessageIcon::Question};
}

Message unsavedWorkQuestion(const std::vector<std::string>& kinds)
{
    std::string list;
    // Joins the kinds with "・": {"ペイント", "ラベル"} gives "ペイント・ラベル"; no kinds leaves the parentheses
    // empty.
    for (const std::string& k : kinds)
        list += (list.empty() ? "" : "・") + k;
    return Message{"保存されていない作業があります（" + list +
                       "）。\n地図画像に保存して終了しますか？\n\n破棄すると作業は失われます。",
                   "白地図 Oboro の終了", MessageIcon::Question};
}

ExitOutcome ExitProgram(const ExitHooks& hooks, MessageSink& sink)
{
    // Without an ask callback every question counts as OK.
    const auto ask = [&](const Message& m) { return hooks.ask ? hooks.ask(m) : true; };
    const QString folder = hooks.folder.isEmpty() ? programFolder() : hooks.folder;
    // The relative names start with a backslash and are resolved by resolvePath against folder.
    const auto path = [&](std::string_view relative) { return resolvePath(folder, relative).toStdString(); };

    if (hooks.unsavedMapLine && hooks.unsavedMapLine() && !ask(unsavedMapLineQuestion()))
        return ExitOutcome::Cancelled;
    const WorkSettled work = hooks.settleUnsavedWork ? hooks.settleUnsavedWork() : WorkSettled::NoneUnsaved;
    if (work == WorkSettled::Cancelled)
        return ExitOutcome::Cancelled;
    // Kept skips the exit question, since the user has already chosen to go on.
    if (work == WorkSettled::NoneUnsaved && !ask(exitQuestion()))
        return ExitOutcome::Cancelled;
    // Cancel on the clipboard question only keeps the clipboard; the exit goes on.
    if (hooks.clipboardUsed && hooks.clipboardUsed() && ask(clearClipboardQuestion()) && hooks.clearClipboard)
        hooks.clearClipboard();

    for (const std::string& relative : exitTemporaryFiles()) {
        const QString file = QString::fromStdString(path(relative));
        // Missing files are skipped, and a failed removal is not reported.
        if (QFile::exists(file))
            QFile::remove(file);
    }

    if (hooks.saveSearchHistory)
        hooks.saveSearchHistory(path("\\mapdata\\townlist.lst"));

    // Without the current values there is nothing to store; start-up values must never
    // overwrite the user's file.
    const bool configWritten = !hooks.configValues || WriteConfig(path(kConfigFileName), hooks.configValues(), sink);

    if (hooks.closeMainWindow)
        hooks.closeMainWindow();
    if (hooks.closeLog)
        hooks.closeLog();
    else
        DiagnosticLog::instance().close();
    if (hooks.olderEditionInPlace && hooks.olderEditionInPlace() && hooks.restoreNewestEdition)
        hooks.restoreNewestEdition();

    return configWritten ? ExitOutcome::Ended : ExitOutcome::EndedWithConfigError;
}

} // namespace oboro
