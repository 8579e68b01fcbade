#include "common/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <cstdio>
#include <mutex>

namespace oboro {

namespace {
QString& folderStorage()
{
    static QString folder;
    return folder;
}

QString& editionStorage()
{
    static QString edition;
    return edition;
}

QString resolveParts(const QString& base, const QStringList& parts);
} // namespace

void setProgramFolder(const QString& folder) { folderStorage() = QDir(folder).absolutePath(); }

QString programFolder()
{
    if (folderStorage().isEmpty())
        folderStorage() = QDir::currentPath();
    return folderStorage();
}

void setMapDataEdition(const QString& yearFolder) { editionStorage() = yearFolder; }
QString mapDataEdition() { return editionStorage(); }

QString resolvePath(const QString& base, std::string_view relative)
{
    QString rel = QString::fromUtf8(relative.data(), static_cast<qsizetype>(relative.size()));
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!editionStorage().isEmpty() && parts.size() >= 2 &&
        parts[0].compare(QLatin1String("mapdata"), Qt::CaseInsensitive) == 0) {
        QStringList inEdition = parts;
        inEdition.insert(1, editionStorage());
        const QString path = resolveParts(base, inEdition);
        if (QFileInfo(path).isFile())
            return path;
    }
    return resolveParts(base, parts);
}

namespace {
// The entry of a folder whose name matches part but for case, as last found in a listing
// of the folder (checked to exist before it is used again): a map load names a hundred
// files in a folder whose name differs from the written one in case, and the listing is
// the slow part.
QString matchingEntry(const QString& folder, const QString& part)
{
    static std::mutex guard;
    static QHash<QString, QString> found; // folder + '\0' + folded part -> entry
    const QString key = folder + QChar(0) + part.toCaseFolded();
    {
        const std::lock_guard<std::mutex> lock(guard);
        const auto it = found.constFind(key);
        if (it != found.constEnd() && QFileInfo::exists(folder + QLatin1Char('/') + *it))
            return *it;
    }
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
            const std::lock_guard<std::mutex> lock(guard);
            found.insert(key, e);
            return e;
        }
    }
    return {};
}

QString resolveParts(const QString& base, const QStringList& parts)
{
    QString current = base;
    bool exists = QFileInfo(current).isDir();
    for (const QString& part : parts) {
        QString next = current + QLatin1Char('/') + part;
        if (exists && !QFileInfo::exists(next)) {
            // An entry found has just been seen to exist.
            const QString entry = matchingEntry(current, part);
            if (entry.isEmpty())
                exists = false;
            else
                next = current + QLatin1Char('/') + entry;
        }
        current = next;
    }
    return current;
}
} // namespace

std::string programPath(std::string_view relative) { return resolvePath(programFolder(), relative).toStdString(); }

std::string programPathf(const char* pattern, int n)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, pattern, n);
    return programPath(buf);
}

} // namespace oboro
