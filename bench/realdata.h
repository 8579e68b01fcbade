#pragma once
// The program folder of real map data for the benchmarks: the one named by
// OBORO_N03_DIR, else the bundled data of all Japan (data/ of the checkout); empty when
// neither is there.
#include "mapdata/store.h"

#include <QByteArray>
#include <QPoint>

#include <vector>
#include <QFileInfo>
#include <QString>

inline QString realDataFolder()
{
    const QByteArray env = qgetenv("OBORO_N03_DIR");
    if (!env.isEmpty() && QFileInfo(QString::fromLocal8Bit(env)).isDir())
        return QString::fromLocal8Bit(env);
    const QString bundled = QStringLiteral(OBORO_SOURCE_DIR "/data");
    return QFileInfo(bundled + QStringLiteral("/mapdata")).isDir() ? bundled : QString();
}

// The name position (map units) of a municipality of today's map, whether its name is
// common to both views (A) or new since the mergers (B, as 高山市 is); (-1, -1) when absent.
inline QPoint todaysNamePlace(const oboro::MapStore& store, const std::string& name)
{
    for (const oboro::NameTable* t : {&store.commonNames, &store.newNames})
        for (const oboro::NameEntry& e : t->entries)
            if (e.name == name)
                return QPoint(e.x, e.y);
    return QPoint(-1, -1);
}

// Today's names, those new since the mergers (B) first, then those common to both views (A):
// the records of a well-painted map are laid at their positions, so that 高山市 is painted.
inline std::vector<const oboro::NameEntry*> todaysNames(const oboro::MapStore& store)
{
    std::vector<const oboro::NameEntry*> all;
    for (const oboro::NameTable* t : {&store.newNames, &store.commonNames})
        for (const oboro::NameEntry& e : t->entries)
            all.push_back(&e);
    return all;
}
