/*
 * Rewrites a data file through a caller's edit function, and edits name record lines inside raw
 * file bytes. rewriteDataFile first takes the file's size and modification time and reads its
 * bytes. It then lets the edit make new bytes, keeps a copy beside the file once per path per run,
 * and writes the new bytes through QSaveFile. It commits the rename only when a second look still
 * matches the first. The line helpers walk the text with forEachLine and splice a replacement over
 * a line's content only, so other lines keep their bytes and line ends. All calls share two
 * function-local statics: the test fault hook and the set of paths already copied.
 */
#include "mapdata/maprewrite.h"

#include "common/textfile.h"
#include "mapdata/rawtext.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <filesystem>
#include <set>
#include <system_error>

namespace oboro {

namespace {

std::function<bool(RewriteStep, const std::string&)>& fault()
{
    // Empty until a test sets it, so failsAt gives false in normal runs.
    static std::function<bool(RewriteStep, const std::string&)> f;
    return f;
}

bool failsAt(RewriteStep step, const std::string& path)
{
    return fault() && fault()(step, path);
}

std::set<std::string>& copiedThisRun()
{
    // Paths are compared as the strings given, so two spellings of one file count as two paths.
    static std::set<std::string> s;
    return s;
}

struct FileState {
    bool exists = false;
    uintmax_t size = 0;
    std::filesystem::file_time_type mtime{};
    // Equal only when existence, size and modification time all match; a file that could not be
    // examined compares as the default state.
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const std::string& path)
{
    std::error_code ec;
    FileState s;
    const std::filesystem::path p(path);
    s.size = std::filesystem::file_size(p, ec);
    // Any error, such as a missing file or one that is not a regular file, gives the default state
    // with exists false.
    if (ec)
        return {};
    s.mtime = std::filesystem::last_write_time(p, ec);
    if (ec)
        return {};
    s.exists = true;
    return s;
}

std::string fileName(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

std::string untouched(const std::string& path)
{
    // The leading newline puts this note on its own line after whatever message it ends.
    return "\n" + fileName(path) + " は元のままです。";
}

// One line of a text in memory: its bytes without the line end, and where the next begins.
struct LineSpan {
    size_t begin = 0;
    size_t contentEnd = 0; // before "\r\n" or "\n"
    size_t end = 0;        // after the line end
};

// Calls f for each line in order until f returns false; an empty text gives no call. For "a\r\nb"
// the spans (begin, contentEnd, end) are (0,1,3) then (3,4,4): a last line without a line end has
// end equal to contentEnd.
template <class F> void forEachLine(std::string_view text, F&& f)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        LineSpan s;
        s.begin = pos;
        s.end = nl == std::string_view::npos ? text.size() : nl + 1;
        s.contentEnd = nl == std::string_view::npos ? text.size() : nl;
        // The CR right before the line's end is left out of the content, so edits never touch
        // either byte of a CRLF.
        if (s.contentEnd > s.begin && text[s.contentEnd - 1] == '\r')
            --s.contentEnd;
        if (!f(s))
            return;
        pos = s.end;
    }
}

// A name record is a line whose first field starts with A, B or X; the field split skips leading
// blanks. When tag is given, it receives that letter.
bool isNameRecord(std::string_view line, char* tag = nullptr)
{
    RawFields f(line);
    if (f.count() < 1 || f[0].empty())
        return false;
    const char t = f[0][0];
    if (t != 'A' && t != 'B' && t != 'X')
        return false;
    if (tag)
        *tag = t;
    return true;
}

bool sameRecord(std::string_view line, int32_t x, int32_t y, std::string_view sjisName)
{
    if (!isNameRecord(line))
        return false;
    RawFields f(line);
    const std::optional<int32_t> lx = parseInt32(f[1]);
    const std::optional<int32_t> ly = parseInt32(f[2]);
    // Coordinates must parse strictly as 32-bit integers and the name must equal the fourth field
    // byte for byte; "+5" matches 5, "5x" never matches.
    return lx && ly && *lx == x && *ly == y && f[3] == sjisName;
}

std::string lineEndOf(std::string_view text)
{
    // Only the first line end decides: "\r\n" when the first LF has a CR before it, otherwise
    // "\n", also for a text with no LF.
    const size_t nl = text.find('\n');
    if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r')
        return "\r\n";
    return "\n";
}

} // namespace

std::string originalCopyPath(const std::string& path)
{
    return path + ".orig";
}

void setRewriteFaultForTests(std::function<bool(RewriteStep, const std::string&)> f)
{
    fault() = std::move(f);
}

void forgetOriginalCopiesForTests()
{
    copiedThisRun().clear();
}

RewriteOutcome rewriteDataFile(const std::string& path, const RewriteEdit& edit)
{
    RewriteOutcome out;
    // The state is taken before the bytes are read, so the later check sees a change made at any
    // point after this.
    const FileState before = stateOf(path);
    const std::optional<std::string> original = readWholeFile(path);
    if (!before.exists || !original) {
        out.message = fileName(path) + " を読み込めません。\n" + path;
        return out;
    }
    std::string why;
    const std::optional<std::string> next = edit(*original, why);
    if (!next) {
        out.message = why + untouched(path);
        return out;
    }
    // An edit that gives back the same bytes succeeds with changed false and writes neither the
    // file nor its copy.
    if (*next == *original) {
        out.ok = true;
        return out;
    }

    // The first rewrite in a run keeps the file as it was.
    if (!copiedThisRun().count(path)) {
        const std::string copy = originalCopyPath(path);
        // The copy is made before the file is touched; if it cannot be written, the rewrite stops
        // here with the file unchanged.
        if (failsAt(RewriteStep::OriginalCopy, path) || !writeFileAtomically(copy, *original)) {
            out.message = fileName(path) + " の元の内容を " + fileName(copy) +
                          " に残せないため、書き換えを中止しました（フォルダに書き込めないか、ディスクがいっぱいです）。" +
                          untouched(path);
            return out;
        }
        // Recorded only after a successful copy, so a failed copy is tried again by the next
        // rewrite. Once recorded, later rewrites in the run leave the copy as it is, even if this
        // rewrite fails below.
        copiedThisRun().insert(path);
    }

    // QSaveFile writes to a temporary file and replaces path only on commit; cancelWriting
    // discards that temporary file.
    QSaveFile file(QString::fromStdString(path));
    bool written = file.open(QIODevice::WriteOnly);
    if (written)
        written = file.write(next->data(), static_cast<qint64>(next->size())) == static_cast<qint64>(next->size());
    // Flush and check before the rename: a commit after a failed flush would put a
    // truncated file in place.
    if (written)
        written = file.flush();
    if (written && failsAt(RewriteStep::Write, path))
        written = false;
    if (!written) {
        file.cancelWriting();
        out.message = fileName(path) + " を書き換えられませんでした（フォルダに書き込めないか、ディスクがいっぱいです）。" +
                      untouched(path) + "\n" + path;
        return out;
    }
    // Another program may have changed the file since it was read: its change is kept.
    failsAt(RewriteStep::BeforeRename, path);
    const std::optional<std::string> now = readWholeFile(path);
    // The file must still have the size, modification time and bytes it had when read; a deleted
    // file has exists false and fails too. Example: another program appends a line, the size
    // differs, and the rename is refused.
    if (!(stateOf(path) == before) || !now || *now != *original) {
        file.cancelWriting();
        out.message = fileName(path) + " は読み込んだ後にほかのプログラムで変更されたため、上書きせずに書き換えを中止しました。" +
                      untouched(path) + "\n" + path;
        return out;
    }
    if (!file.commit()) {
        out.message = fileName(path) + " を書き換えられませんでした（名前を変えて置き換えられません）。" + untouched(path) +
                      "\n" + path;
        return out;
    }
    out.ok = true;
    out.changed = true;
    return out;
}

// Passes change each line's content without its line end, stops at the first answer and splices it
// over that content only, so the line end and all other bytes stay. Example: for "x\r\ny\n" with
// change answering "z" for "y", the result is "x\r\nz\n".
bool replaceFirstLine(std::string& bytes, const std::function<std::optional<std::string>(std::string_view line)>& change)
{
    std::optional<LineSpan> found;
    std::string replaced;
    forEachLine(bytes, [&](const LineSpan& s) {
        if (std::optional<std::string> r = change(std::string_view(bytes.data() + s.begin, s.contentEnd - s.begin))) {
            found = s;
            replaced = std::move(*r);
            return false;
        }
        return true;
    });
    if (!found)
        return false;
    bytes.replace(found->begin, found->contentEnd - found->begin, replaced);
    return true;
}

std::string nameRecordProblem(char tag, int32_t x, int32_t y, const std::string& name)
{
    // The checks run in order and only the first problem found is reported; an empty result means
    // the record can be written.
    if (name.empty())
        return "市町村名が空です。";
    // An ASCII comma, space, tab, CR or LF is refused, and so is a full-width space in the UTF-8
    // name.
    if (name.find_first_of(", \t\r\n") != std::string::npos || name.find("　") != std::string::npos)
        return "市町村名「" + name + "」にはカンマや空白が入っているため、地図ファイルに書けません。";
    const std::optional<std::string> sjis = utf8ToSjis(name);
    if (!sjis)
        return "市町村名「" + name + "」には Shift-JIS で書けない文字があるため、地図ファイルに書けません。";
    // The limit covers the whole record line, tag and coordinates included. For tag A at 12345,
    // -678 the prefix "A,12345,-678," takes 13 bytes, leaving 85 for the Shift-JIS name.
    if (nameRecordLine(tag, x, y, *sjis).size() > static_cast<size_t>(kMaxNameRecordBytes))
        return "市町村名「" + name + "」は長すぎて地図ファイルの1行 (" + std::to_string(kMaxNameRecordBytes) +
               " バイト) に収まりません。";
    return {};
}

std::string nameRecordLine(char tag, int32_t x, int32_t y, std::string_view sjisName)
{
    // Gives e.g. "A,10,-3," followed by the name bytes, with no blanks and no line end.
    std::string s(1, tag);
    s += ',' + std::to_string(x) + ',' + std::to_string(y) + ',';
    s += sjisName;
    return s;
}

bool moveNameRecord(std::string& bytes, int32_t x, int32_t y, std::string_view sjisName, int32_t newX, int32_t newY)
{
    std::optional<LineSpan> found;
    char tag = 'A';
    forEachLine(bytes, [&](const LineSpan& s) {
        const std::string_view line(bytes.data() + s.begin, s.contentEnd - s.begin);
        if (sameRecord(line, x, y, sjisName)) {
            isNameRecord(line, &tag);
            found = s;
            return false;
        }
        return true;
    });
    if (!found)
        return false;
    // The tag as read (its first field), the new position, the name.
    const std::string_view line(bytes.data() + found->begin, found->contentEnd - found->begin);
    // The line is rebuilt from its first field as read, so the tag text stays; the replace covers
    // only the content, so the line end stays.
    RawFields f(line);
    std::string replaced(f[0]);
    replaced += ',' + std::to_string(newX) + ',' + std::to_string(newY) + ',';
    replaced += sjisName;
    bytes.replace(found->begin, found->contentEnd - found->begin, replaced);
    return true;
}

int removeNameRecords(std::string& bytes, int32_t x, int32_t y, std::string_view sjisName)
{
    std::string out;
    // Each kept line is copied with its line end, so a removed line takes its line end with it.
    out.reserve(bytes.size());
    int removed = 0;
    forEachLine(bytes, [&](const LineSpan& s) {
        const std::string_view line(bytes.data() + s.begin, s.contentEnd - s.begin);
        if (sameRecord(line, x, y, sjisName))
            ++removed;
        else
            out.append(bytes, s.begin, s.end - s.begin);
        return true;
    });
    // When nothing matched, bytes is left exactly as it was.
    if (removed)
        bytes = std::move(out);
    return removed;
}

void addNameRecord(std::string& bytes, char tag, int32_t x, int32_t y, std::string_view sjisName)
{
    const std::string lineEnd = lineEndOf(bytes);
    // Remembers the last name record of this tag and the last of any tag; the tag test compares
    // the line's first byte.
    std::optional<LineSpan> lastOfTag, lastAny;
    forEachLine(bytes, [&](const LineSpan& s) {
        const std::string_view line(bytes.data() + s.begin, s.contentEnd - s.begin);
        if (isNameRecord(line)) {
            lastAny = s;
            if (line.front() == tag)
                lastOfTag = s;
        }
        return true;
    });
    const std::optional<LineSpan> last = lastOfTag ? lastOfTag : lastAny;
    const std::string record = nameRecordLine(tag, x, y, sjisName);
    // Inserting right at the remembered line's end puts the new record before any lines that
    // follow it.
    if (last && last->end > last->contentEnd) {
        bytes.insert(last->end, record + lineEnd);
        return;
    }
    if (last) // the last line of the file, without a line end
        bytes.insert(last->end, lineEnd + record);
    else if (!bytes.empty() && bytes.back() != '\n')
        bytes += lineEnd + record + lineEnd;
    else
        bytes += record + lineEnd;
}

} // namespace oboro
