#pragma once
// The program folder and the data files below it.
//
// Data file names are written as the program folder followed by a relative path
// such as "\\mapdata\\config.ini". Different readers spell the map data folder
// MAPDATA, Mapdata, mapdata or MApdata; on Linux every component is matched
// case-insensitively against what exists, so all spellings name one folder.
#include <QString>
#include <string>
#include <string_view>

namespace oboro {

// The program folder is the current directory at start-up unless set otherwise.
void setProgramFolder(const QString& folder);
QString programFolder();

// Turns a relative path with "\\" or "/" separators into a real path below base.
// Each existing component is found case-insensitively; components that do not
// exist yet are kept as written (so a new file gets the name the caller gave).
QString resolvePath(const QString& base, std::string_view relative);
// The boundary data edition in use: the name of its year folder inside the map data
// folder ("2000mapdata"), or empty for the newest data, which is the map data folder
// itself. While an edition is set, resolvePath gives a path "mapdata\\name" (any
// spelling) below any base as "mapdata\\<edition>\\name" when the edition folder holds
// that file, so the edition's map files, name lists, readings and office lists are read
// from its own folder and nothing is copied; files it does not hold (the configuration,
// the search history) stay those of the map data folder.
void setMapDataEdition(const QString& yearFolder);
QString mapDataEdition();

// resolvePath(programFolder(), relative), as a std::string for the file readers.
std::string programPath(std::string_view relative);

// "%s\\MAPDATA\\%02d.MAP"-style names built with a number: programPath(format(pattern, n)).
std::string programPathf(const char* pattern, int n);

} // namespace oboro
