#include "gui/services/desktopopener.h"

namespace lend {

DesktopOpener::~DesktopOpener() = default;

bool QtDesktopOpener::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtDesktopOpener::openUrl(const QString &address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

bool RecordingDesktopOpener::openFile(const QString &path)
{
    m_opened.append(path);
    return m_accepts;
}

bool RecordingDesktopOpener::openUrl(const QString &address)
{
    m_opened.append(address);
    return m_accepts;
}

} // namespace lend
