#pragma once
// The work files opened or saved last, newest first, for the ファイル menu. The list is
// kept beside the configuration file ("\\mapdata\\recent.lst", Shift-JIS, one path a
// line) and written through a temporary file renamed over it.
#include <string>
#include <vector>

namespace oboro {

inline constexpr const char* kRecentFilesName = "\\mapdata\\recent.lst";
inline constexpr int kRecentFilesKept = 6;

// The list in the program folder; a missing or unreadable file gives an empty list.
std::vector<std::string> readRecentFiles();
// path goes to the top (once), the oldest beyond kRecentFilesKept go. Paths that Shift-JIS
// cannot hold are not kept.
std::vector<std::string> withRecentFile(std::vector<std::string> list, const std::string& path);
// Writes the list; false when it could not be written (the old list stays).
bool writeRecentFiles(const std::vector<std::string>& list);

} // namespace oboro
