#pragma once
// The program's command line, before any window: which mode runs (the window, the
// headless render command, --help, --version) and the options of the window, read from
// one table. Options may stand in any order, before or after "render", and take their
// value as the next argument or after "=" (--folder=DIR). An unknown option or a stray
// argument is refused with one line and the exit status 2, in both modes; the render
// command's own options are checked by its parser (rendercommand.h).
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace oboro {

enum class ProgramMode { Window, Render, Help, Version };

// One option of the window's command line. Options of Qt itself (-style, -platform …)
// are passed on to Qt.
struct ProgramOption {
    const char* name;  // "--folder"
    bool takesValue;
    bool forQt;        // left for QApplication to read
};
const std::vector<ProgramOption>& windowOptions();

struct CommandLine {
    ProgramMode mode = ProgramMode::Window;
    QString folder;          // --folder (empty: the current directory)
    QStringList renderArgs;  // Render: every argument but "render", in order (--folder included)
    std::string error;       // one Japanese line; the mode is then meaningless
};

// Exit status of a refused command line.
inline constexpr int kBadCommandLine = 2;

// args without the program name.
CommandLine parseCommandLine(const QStringList& args);

} // namespace oboro
