/*
 * Keeps recently used work file paths, newest first, in a Shift-JIS file in the program folder:
 * read it, take an updated copy, write that back.
 */
#include "app/recentfiles.h"

#include "common/paths.h"
#include "common/textfile.h"

#include <algorithm>

namespace oboro {

std::vector<std::string> readRecentFiles()
{
    const TextFile f = readSjisFile(programPath(kRecentFilesName));
    std::vector<std::string> out;
    if (!f.ok())
        return out;
    // Empty lines and repeats are skipped; of eight distinct lines only the first six are kept.
    for (const std::string& line : f.lines)
        if (!line.empty() && static_cast<int>(out.size()) < kRecentFilesKept &&
            std::find(out.begin(), out.end(), line) == out.end())
            out.push_back(line);
    return out;
}

std::vector<std::string> withRecentFile(std::vector<std::string> list, const std::string& path)
{
    // A line break would split the entry into two on reading.
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos || !utf8ToSjis(path))
        return list;
    // Adding d to a,b,c,d,e,f gives d,a,b,c,e,f.
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    if (static_cast<int>(list.size()) > kRecentFilesKept)
        list.resize(kRecentFilesKept);
    return list;
}

bool writeRecentFiles(const std::vector<std::string>& list)
{
    return writeSjisFile(programPath(kRecentFilesName), list) == TextFileStatus::Ok;
}

} // namespace oboro
