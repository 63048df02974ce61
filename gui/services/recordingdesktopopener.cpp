/*
 * Notes each request in order, paths and addresses in one list, each start as program then
 * arguments, and returns the answer set at construction.
 */
#include "gui/services/recordingdesktopopener.h"

namespace lend {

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

bool RecordingDesktopOpener::startProgram(const QString &program, const QStringList &arguments)
{
    m_started.append(QStringList{program} + arguments);
    return m_accepts;
}

} // namespace lend
