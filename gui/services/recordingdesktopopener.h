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
    bool startProgram(const QString &program, const QStringList &arguments) override;
    const QStringList &opened() const { return m_opened; }
    // Each program started, with its arguments, as one list per start.
    const QList<QStringList> &started() const { return m_started; }

private:
    bool m_accepts;
    QStringList m_opened;
    QList<QStringList> m_started;
};

} // namespace lend
