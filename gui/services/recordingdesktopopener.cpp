#include "gui/services/recordingdesktopopener.h"

namespace lend {

bool RecordingDesktopOpener::openFile(const QString &path)
{
    m_opened.append(path);
    return m_accepts;
}

} // namespace lend
