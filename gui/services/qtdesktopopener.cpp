/*
 * Carries out the desktop opener's three requests through Qt: files and addresses go to the
 * desktop's handlers, programs start detached from this one.
 */
#include "gui/services/qtdesktopopener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace lend {

bool QtDesktopOpener::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtDesktopOpener::openUrl(const QString &address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

bool QtDesktopOpener::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace lend
