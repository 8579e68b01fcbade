// An installed Oboro's program folder: found beside the program, and the user's folder
// filled from it on the first run without touching what the user already has.
#include "app/userfolder.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace oboro;

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("(missing)");
}

TEST(UserFolder, AnInstalledProgramFindsItsDataBesideIt)
{
    QTemporaryDir prefix;
    QDir(prefix.path()).mkpath("usr/bin");
    QDir(prefix.path()).mkpath("build");
    EXPECT_EQ(installedDataFolder(prefix.path() + "/usr/bin"), QString()); // no data installed
    QDir(prefix.path()).mkpath("usr/share/oboro/mapdata");
    EXPECT_EQ(installedDataFolder(prefix.path() + "/usr/bin"), QDir::cleanPath(prefix.path() + "/usr/share/oboro"));
    EXPECT_EQ(installedDataFolder(prefix.path() + "/build"), QString()); // a build folder
}

TEST(UserFolder, TheFirstRunCopiesTheDataAndKeepsTheUsersFiles)
{
    QTemporaryDir share, user;
    test::writeFile(share.path(), "mapdata/13.MAP", "map");
    test::writeFile(share.path(), "mapdata/config.ini", "installed");
    test::writeFile(share.path(), "Help/readme.htm", "<html>");
    QFile::setPermissions(share.path() + "/mapdata/13.MAP", QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const QString home = user.path() + "/oboro";
    test::writeFile(home, "mapdata/config.ini", "the user's");

    EXPECT_EQ(seedFolder(share.path(), home), "");
    EXPECT_EQ(readAll(home + "/mapdata/13.MAP"), "map");
    EXPECT_EQ(readAll(home + "/mapdata/config.ini"), "the user's");
    EXPECT_TRUE(QFileInfo(home + "/mapdata/13.MAP").isWritable());
    EXPECT_EQ(findHelpPage(home, user.path() + "/bin"), QDir::cleanPath(home + "/Help/readme.htm"));

    // A folder that cannot be made: the reason, naming it.
    test::writeFile(user.path(), "file", "x");
    EXPECT_EQ(seedFolder(share.path(), user.path() + "/file/oboro"), "フォルダを作れません: " + (user.path() + "/file/oboro").toStdString());
}

} // namespace
