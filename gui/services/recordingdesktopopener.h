// The opener of window tests: remembers every path and address, in order, and answers as told.
#pragma once

#include "gui/services/desktopopener.h"

#include <QStringList>

namespace lend {

class RecordingDesktopOpener : public DesktopOpener
{
public:
    explicit RecordingDesktopOpener(bool accepts = true) : m_accepts(accepts) {}
    bool openFile(const QString &path) override;
    bool openUrl(const QString &address) override;
    const QStringList &opened() const { return m_opened; }

private:
    bool m_accepts;
    QStringList m_opened;
};

} // namespace lend
