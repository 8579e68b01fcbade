/*
 * Helpers shared by the tests for finding the reference and bundled data folders and for building
 * files on disk. writeFile puts raw bytes at a path under a folder, creating the subfolders the
 * path names, and writeSjisFile converts UTF-8 text to Shift-JIS before handing it to writeFile.
 * readFileBytes reads a file back whole. copyFolder copies a tree of files so a fixture can work
 * on its own program folder.
 */
#include "support/testsupport.h"

#include "common/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace oboro::test {

// The reference data beside the checkout, or where OBORO_SHARED_DATA says (a worktree
// kept elsewhere).
std::string sharedDataDir()
{
    // qgetenv gives an empty array both when the variable is unset and when it is set to nothing,
    // so either case falls back to the built-in path.
    const QByteArray dir = qgetenv("OBORO_SHARED_DATA");
    return dir.isEmpty() ? std::string(OBORO_SHARED_DATA) : dir.toStdString();
}

QString bundledDataDir() { return QStringLiteral(OBORO_SOURCE_DIR "/data"); }

// Only the n03-2021 subfolder is checked; other reference files are not looked for.
bool haveSharedData() { return QFileInfo(QString::fromStdString(sharedDataDir() + "/n03-2021")).isDir(); }

std::string writeFile(const QString& dir, const std::string& relPath, const std::string& bytes)
{
    const QString path = dir + QLatin1Char('/') + QString::fromStdString(relPath);
    // relPath may name subfolders, such as "a/b.mrk", so the parent folders are made before the
    // file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path.toStdString();
}

std::string writeSjisFile(const QString& dir, const std::string& relPath, const std::string& utf8)
{
    // An empty result means some character has no Shift-JIS form; the test stops with an exception
    // rather than writing a partial file.
    const auto sjis = utf8ToSjis(utf8);
    if (!sjis)
        throw std::runtime_error("text has no Shift-JIS form: " + relPath);
    return writeFile(dir, relPath, *sjis);
}

std::string readFileBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    // An unreadable file gives an empty string, the same result as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The part of the source path after `from` keeps its leading slash: from "/d/mark" and src
        // "/d/mark/208.bmp" give to + "/208.bmp".
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // QFile::copy does not overwrite an existing file, so copying onto a filled folder fails;
        // files copied before the failure stay.
        if (!QFile::copy(src, dst))
            return false;
    }
    return true;
}

} // namespace oboro::test
