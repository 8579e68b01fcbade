/*
 * Locates an installed program's data, the user's writable program folder, and the help page, and
 * copies missing files between folders. `installedDataFolder` recognises only a program sitting in
 * a folder named `bin`. `seedFolder` walks the source recursively and stops at the first file it
 * cannot copy.
 */
#include "app/userfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace oboro {

QString installedDataFolder(const QString& programDir)
{
    const QDir bin(programDir);
    if (bin.dirName() != QLatin1String("bin"))
        return {};
    const QString share = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/oboro")));
    return QFileInfo(share + QStringLiteral("/mapdata")).isDir() ? share : QString();
}

QString userProgramFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/oboro");
}

std::string seedFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!QDir().mkpath(to))
        return "フォルダを作れません: " + to.toStdString();
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(file);
        // Existing files are skipped, so the user's copies are kept and a rerun copies only what
        // is missing.
        if (QFileInfo::exists(target))
            continue;
        // On failure it returns at once, and the files copied so far stay.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return "ファイルをコピーできません: " + target.toStdString();
        // Copies of read-only installed files stay writable for the user.
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    }
    return {};
}

QString findHelpPage(const QString& programFolder, const QString& programDir)
{
    const QString page = QStringLiteral("/Help/readme.htm");
    // The first of these folders that holds the page wins.
    for (const QString& folder : {programFolder, programDir, programDir + QStringLiteral("/../share/oboro")})
        if (QFileInfo(folder + page).isFile())
            return QDir::cleanPath(QFileInfo(folder + page).absoluteFilePath());
    return {};
}

} // namespace oboro
