/*
 * Finds the boundary data editions below a program folder and words the menu items and messages
 * for replacing the data with one of them. findEditions sets the edition in use to empty while it
 * looks and sets the chosen one back before returning. Year folders come in name order and count
 * only with a year of 1900 or later and a map file numbered 01 to 52; the map data folder's own
 * data is appended last.
 */
#include "mapdata/editions.h"

#include "common/paths.h"
#include "mapdata/datasource.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace oboro {

namespace {
bool holdsMapFile(const QString& folder)
{
    for (int area = 1; area <= 52; ++area)
        if (QFileInfo(resolvePath(folder, QStringLiteral("%1.MAP").arg(area, 2, 10, QLatin1Char('0')).toStdString())).isFile())
            return true;
    return false;
}
} // namespace

std::vector<BoundaryEdition> findEditions(const QString& programFolder)
{
    std::vector<BoundaryEdition> out;
    // Looked at without the edition in use, so the list is the same whichever is chosen.
    const QString chosen = mapDataEdition();
    setMapDataEdition(QString());
    const QString mapdata = resolvePath(programFolder, "mapdata");
    const QStringList years = QDir(mapdata).entryList({QStringLiteral("????mapdata")}, QDir::Dirs, QDir::Name);
    for (const QString& name : years) {
        bool ok = false;
        const int year = name.left(4).toInt(&ok);
        if (ok && year >= 1900 && holdsMapFile(mapdata + QLatin1Char('/') + name))
            out.push_back({year, name});
    }
    const std::optional<QDate> date = boundaryDataDate(programFolder);
    if (date && holdsMapFile(mapdata)) {
        // The map data folder's own data counts as the newest, so any year folder of its year or
        // later is dropped: with a reference year of 2010, 2010mapdata and 2015mapdata both go.
        out.erase(std::remove_if(out.begin(), out.end(), [&](const BoundaryEdition& e) { return e.year >= date->year(); }),
                  out.end());
        out.push_back({date->year(), QString()});
    }
    setMapDataEdition(chosen);
    return out;
}

QString editionMenuText(int year, int index)
{
    // The access key runs A to Z and then starts again, so index 27 gives B.
    return QStringLiteral("%1年版(&%2)").arg(year).arg(QChar(u'A' + index % 26));
}

std::string editionQuestion(int year)
{
    return "行政区界を" + std::to_string(year) + "年版のデータで置き換えますか?　　　　　";
}

std::string editionDoneMessage(int year)
{
    return "行政区界データを" + std::to_string(year) + "年版に置き換えました　　　　";
}

} // namespace oboro
