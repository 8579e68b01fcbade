#pragma once
// The program folder of an installed Oboro. The program writes beside its data (the
// configuration, the search history, the log), so an installed program does not run in
// the read-only share/oboro it was installed with: without --folder it runs in the
// user's folder ($XDG_DATA_HOME/oboro, by default ~/.local/share/oboro), which the first
// run fills from share/oboro. Files the user already has are kept.
#include <QString>

#include <string>

namespace oboro {

// <prefix>/share/oboro for a program in <prefix>/bin when it holds map data; empty
// otherwise (a program run from its build folder).
QString installedDataFolder(const QString& programDir);

// The user's program folder ($XDG_DATA_HOME/oboro).
QString userProgramFolder();

// Copies every file of from that to lacks (folders made as needed, no file replaced).
// Returns an error line (Japanese) or an empty string.
std::string seedFolder(const QString& from, const QString& to);

// The user's guide of the help menu ("Help/readme.htm"): in the program folder, beside
// the program (a build), or in the installed data; empty when there is none.
QString findHelpPage(const QString& programFolder, const QString& programDir);

} // namespace oboro
