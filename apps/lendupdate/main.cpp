// Entry point of the updater: the application object and its one window. The program folder
// is the folder of this program (or --program-dir, as lendmain takes it); lendmain is started
// again from beside this program when the update is done.
#include "core/common/appsettings.h"
#include "core/common/clock.h"
#include "core/services/httpupdateserver.h"
#include "core/services/mainprogramlink.h"
#include "gui/services/qtprompter.h"
#include "gui/update/updatewindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lendupdate"));
    // The caption from UpdatePlan serves as the display name and as the --help description further
    // down.
    QApplication::setApplicationDisplayName(lend::UpdatePlan::windowCaption());
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
    // The translator gives the standard dialog buttons Chinese captions; it must outlive exec(),
    // and it does, since it lives to the end of main.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QCommandLineParser parser;
    parser.setApplicationDescription(lend::UpdatePlan::windowCaption());
    parser.addHelpOption();
    const QCommandLineOption programDir(
        QStringLiteral("program-dir"),
        QStringLiteral("以 DIR 作为程序文件夹（其中有 DB/ZYDB.dat），代替本程序所在的文件夹。"),
        QStringLiteral("DIR"));
    parser.addOption(programDir);
    parser.process(app);

    // lendupdate's own folder is where lendmain is started from afterwards, even when
    // --program-dir points the update at another program folder.
    const QString ownFolder = QCoreApplication::applicationDirPath();
    const QString programPath =
        parser.isSet(programDir) ? QDir(parser.value(programDir)).absolutePath() : ownFolder;
    // --program-dir is handed on only when it was given here, with the absolute path, so the
    // restarted lendmain opens the same program folder whatever its working directory.
    QStringList mainArguments;
    if (parser.isSet(programDir))
        mainArguments << QStringLiteral("--program-dir") << programPath;

    lend::QtPrompter prompter;
    lend::HttpUpdateServer server(lend::AppSettings::updateServer());
    lend::MainProgramLink mainProgram(
        programPath, QDir(ownFolder).filePath(lend::MainProgramLink::mainProgramName()),
        mainArguments);
    lend::SystemClock clock;
    // The window gets the program folder as an absolute path ending in '/', the database key and
    // the update public key.
    lend::UpdateWindow window({QDir(programPath).absolutePath() + u'/',
                               lend::AppSettings::databaseKey(),
                               lend::AppSettings::updatePublicKey()},
                              prompter, server, mainProgram, clock);
    // Whichever way the dialog ends, finished quits the event loop, so exec() returns and the
    // process exits.
    QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
    window.show();
    return QApplication::exec();
}
