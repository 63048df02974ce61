// Saves pictures of the guide and About windows to look at them without a display:
//   settingsshots PROGRAM_FOLDER OUT_FOLDER      (run with QT_QPA_PLATFORM=offscreen)
// PROGRAM_FOLDER supplies RPT/Guide.bmp and RPT/Logo.jpg (build/program after a build); the
// release shown comes from a scratch database.
#include "core/store/datafolder.h"
#include "core/store/parameterstore.h"
#include "core/store/runtimevalues.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/settings/aboutdialog.h"
#include "gui/settings/guidedialog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace lend;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
    if (argc < 3)
        return 2;
    const QString programPath = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + '/';
    const QDir out(QString::fromLocal8Bit(argv[2]));

    GuideDialog guide(programPath);
    guide.show();
    if (!guide.grab().save(out.filePath(QStringLiteral("guide.png"))))
        return 1;

    QTemporaryDir scratch;
    Database database = DataFolder(scratch.path()).openOrCreate(QStringLiteral("shots"));
    ParameterStore(database).setClientVersion(QStringLiteral(LEND_RELEASE));
    RunTimeValues values;
    values.programPath = programPath;
    RecordingDesktopOpener opener;
    AboutDialog about(values, &database, opener);
    about.show();
    return about.grab().save(out.filePath(QStringLiteral("about.png"))) ? 0 : 1;
}
