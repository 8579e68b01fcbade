/*
 * Splits the arguments (without the program name) into a ProgramMode, the window's --folder and an
 * error line, all checked against the one option table. A first scan over the leading options
 * looks for "render"; when it is found, every other argument goes to renderArgs unchecked.
 * Otherwise a second pass checks each argument in turn, and the first problem sets error and
 * returns at once.
 */
#include "app/commandline.h"

namespace oboro {

const std::vector<ProgramOption>& windowOptions()
{
    // Each entry is name, takesValue, forQt; Qt's options are accepted here with their values so
    // that they are not refused, and are otherwise ignored by this parser.
    static const std::vector<ProgramOption> options = {
        {"--folder", true, false},
        {"--help", false, false},
        {"-h", false, false},
        {"--version", false, false},
        // Qt's own options of a widget program.
        {"-platform", true, true},
        {"-style", true, true},
        {"-stylesheet", true, true},
        {"-display", true, true},
        {"-name", true, true},
        {"-qwindowgeometry", true, true},
        {"-qwindowtitle", true, true},
        {"-session", true, true},
        {"-reverse", false, true},
    };
    return options;
}

namespace {

// An exact, case-sensitive match; the pointer refers into the static table and stays valid, and
// null means the option is unknown.
const ProgramOption* windowOption(const QString& name)
{
    for (const ProgramOption& o : windowOptions())
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

std::string str(const QString& s) { return s.toStdString(); }

} // namespace

CommandLine parseCommandLine(const QStringList& args)
{
    CommandLine line;
    // The first argument that is neither an option nor an option's value names the mode.
    qsizetype renderAt = -1;
    // Example: {"--folder", "render", "x"} finds no mode, since "render" is skipped as the value
    // of --folder; the second pass then sets folder "render" and refuses "x".
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("render")) {
            renderAt = i;
            break;
        }
        if (!a.startsWith(QLatin1Char('-')))
            break;
        const QString name = a.section(QLatin1Char('='), 0, 0);
        if (const ProgramOption* o = windowOption(name); o && o->takesValue && !a.contains(QLatin1Char('=')))
            ++i;
    }
    if (renderAt >= 0) {
        line.mode = ProgramMode::Render;
        // The copy keeps the arguments before and after "render" in their order, so the render
        // parser also sees --folder and Qt's options.
        line.renderArgs = args;
        line.renderArgs.removeAt(renderAt);
        return line;
    }

    bool help = false, version = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            line.error = "余分な引数があります: " + str(a);
            return line;
        }
        // Only long options split at "=": "-style=x" is looked up whole and refused as unknown.
        const qsizetype eq = a.startsWith(QLatin1String("--")) ? a.indexOf(QLatin1Char('=')) : -1;
        const QString name = eq >= 0 ? a.left(eq) : a;
        const ProgramOption* o = windowOption(name);
        if (!o) {
            line.error = "不明なオプションです: " + str(name);
            return line;
        }
        QString value;
        if (o->takesValue) {
            if (eq >= 0) {
                value = a.mid(eq + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as it is, even when it starts with "-": "--folder
                // --help" names a folder "--help".
                value = args[++i];
            } else {
                line.error = str(name) + " の値がありません";
                return line;
            }
        } else if (eq >= 0) {
            line.error = str(name) + " は値をとりません";
            return line;
        }
        if (name == QLatin1String("--folder")) {
            if (value.isEmpty()) {
                line.error = "--folder のフォルダ名が空です";
                return line;
            }
            line.folder = value;
        } else if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            help = true;
        } else if (name == QLatin1String("--version")) {
            version = true;
        }
    }
    // --help wins over --version, and either over the window: "--version -h" gives Help.
    line.mode = help ? ProgramMode::Help : version ? ProgramMode::Version : ProgramMode::Window;
    return line;
}

} // namespace oboro
