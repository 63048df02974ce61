// Entry point of the ledger: the application object, the start sequence, the main window.
#include "core/common/appsettings.h"
#include "core/common/clock.h"
#include "core/services/mainprogramlink.h"
#include "gui/mainwin/mainwindow.h"
#include "gui/mainwin/programwindowopener.h"
#include "gui/mainwin/startup.h"
#include "gui/services/qtdesktopopener.h"
#include "gui/services/qtprompter.h"
#include "gui/services/windowservices.h"
#include "gui/settings/maintenancecommands.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lendmain"));
    QApplication::setApplicationDisplayName(QStringLiteral("禾川民间借贷管理软件"));
    // Without an explicit family Qt may take the Japanese shapes of the same CJK font.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
    // Chinese captions on the standard buttons (Yes/No, OK) of message boxes and dialogs.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("禾川民间借贷管理软件"));
    parser.addHelpOption();
    const QCommandLineOption programDir(
        QStringLiteral("program-dir"),
        QStringLiteral("以 DIR 作为程序文件夹（在其中打开或创建 DB/ZYDB.dat），"
                       "代替本程序所在的文件夹。"),
        QStringLiteral("DIR"));
    parser.addOption(programDir);
    parser.process(app);

    const QString programPath = parser.isSet(programDir)
                                    ? QDir(parser.value(programDir)).absolutePath()
                                    : QCoreApplication::applicationDirPath();

    lend::QtPrompter prompter;
    // One lendmain per program folder: the folder's lock is taken before the book is read and
    // released on exit or with the process. The updater of this program folder asks the window
    // to close (saving its layouts as on any close) before it installs.
    lend::MainProgramLink link(programPath);
    QWidget *mainWindow = nullptr;
    lend::Startup startup(programPath, prompter, [&link, &mainWindow] {
        return link.listen([&mainWindow] {
            if (mainWindow)
                mainWindow->close();
        });
    });
    try {
        if (startup.run() == lend::Startup::Outcome::Terminate)
            return 1;
    } catch (const std::exception &error) {
        prompter.warning(
            QStringLiteral("程序启动时发生错误：%1").arg(QString::fromLocal8Bit(error.what())));
        return 1;
    }

    prompter.watchTransactions(startup.database());
    lend::QtDesktopOpener desktop;
    lend::SystemClock clock;
    const lend::WindowServices services{startup.database(), startup.values(), prompter, desktop,
                                        clock};
    lend::ProgramWindowOpener windows(services);
    lend::MainWindow window(services, windows);
    windows.setParentWindow(&window);
    windows.setProgramHooks({
        [&startup] { return startup.loadParameters() == lend::Startup::Outcome::Run; },
        [&startup] { startup.refreshValues(); },
        [&startup, &prompter] {
        prompter.watchTransactions(nullptr);
        startup.closeDatabase();
        },
    });
    // Once a day, the closing main window leaves a backup in Bak/.
    window.setClosingWork([&window, &services] {
        lend::runDailyBackup(&window, services, lend::AppSettings::databaseKey(),
                             lend::AppSettings::dailyBackupKeep());
    });
    // Fill the screen even where no window manager carries out the maximise request.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    mainWindow = &window;
    return QApplication::exec();
}
