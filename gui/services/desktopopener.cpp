#include "gui/services/desktopopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace lend {

DesktopOpener::~DesktopOpener() = default;

bool QtDesktopOpener::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool RecordingDesktopOpener::openFile(const QString &path)
{
    m_opened.append(path);
    return m_accepts;
}

} // namespace lend
