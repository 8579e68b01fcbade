#include "app/commandline.h"
#include "app/gui/shellwindows.h"
#include "app/gui/topen.h"
#include "app/programinfo.h"
#include "app/qttranslations.h"
#include "app/rendercommand.h"
#include "app/startup.h"
#include "app/userfolder.h"
#include "common/canvas.h"
#include "common/log.h"
#include "common/paths.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// An exception that reaches the event loop is shown, and the program goes on.
class OboroApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(nullptr, QStringLiteral("Oboro"), QString::fromLocal8Bit(e.what()));
        } catch (...) {
            QMessageBox::critical(nullptr, QStringLiteral("Oboro"), QStringLiteral("予期しないエラーが発生しました"));
        }
        return false;
    }
};

// While the application connects to the window system, Qt's notes about the platform
// plugin stay quiet, and its abort when no display can be opened becomes one clear line
// and an exit status.
void quietPlatformStart(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "oboro: %s\n", oboro::displayUnreachableText().c_str());
        std::_Exit(1);
    }
    if (type == QtCriticalMsg || (context.category && std::strncmp(context.category, "qt.qpa", 6) != 0 && type != QtDebugMsg))
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const oboro::CommandLine line = oboro::parseCommandLine(args);
    if (!line.error.empty()) {
        std::fprintf(stderr, "oboro: %s (使い方は oboro --help)\n", line.error.c_str());
        return oboro::kBadCommandLine;
    }
    switch (line.mode) {
    case oboro::ProgramMode::Render:
        // The headless render command needs no window: it runs before any widget exists.
        return oboro::renderCommandMain(argc, argv, line.renderArgs);
    case oboro::ProgramMode::Help: // --help and --version answer without a display
        std::fputs(oboro::programUsage().c_str(), stdout);
        return 0;
    case oboro::ProgramMode::Version:
        std::fputs(oboro::programVersionText().c_str(), stdout);
        return 0;
    case oboro::ProgramMode::Window: break;
    }
    const std::string noDisplay = oboro::displayProblem([](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    });
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "oboro: %s\n", noDisplay.c_str());
        return 1;
    }

    const QtMessageHandler previous = qInstallMessageHandler(quietPlatformStart);
    OboroApplication app(argc, argv);
    qInstallMessageHandler(previous);
    // Qt's own dialogs and buttons in Japanese, whatever the system locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    oboro::installJapaneseQtTranslations(app);
    // WM_CLASS, the desktop entry and the settings of Qt's dialogs go by these names.
    QApplication::setApplicationName(QStringLiteral("oboro"));
    QApplication::setOrganizationName(QStringLiteral("oboro"));
    QApplication::setApplicationVersion(QStringLiteral(OBORO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("oboro"));
    QApplication::setWindowIcon(oboro::programIcon());
    oboro::Canvas::installFontSubstitutions();

    // The program folder is the current directory unless --folder names another; an
    // installed program runs in the user's folder, filled from its data the first time.
    QString named = line.folder;
    if (named.isEmpty()) {
        const QString installed = oboro::installedDataFolder(QCoreApplication::applicationDirPath());
        if (!installed.isEmpty()) {
            named = oboro::userProgramFolder();
            const std::string error = oboro::seedFolder(installed, named);
            if (!error.empty()) {
                std::fprintf(stderr, "oboro: %s\n", error.c_str());
                return 1;
            }
        }
    }
    const oboro::FolderChoice choice = oboro::chooseProgramFolder(named, QDir::currentPath());
    if (choice.folder.isEmpty() || !QDir::setCurrent(choice.folder)) {
        std::fprintf(stderr, "oboro: %s\n",
                     choice.error.empty() ? "フォルダに移れません" : choice.error.c_str());
        return oboro::kBadCommandLine;
    }
    oboro::setProgramFolder(choice.folder);

    oboro::TOpen window;
    window.show();
    const int rc = app.exec();
    oboro::DiagnosticLog::instance().close();
    return rc;
}
