// The running program's opener: the desktop's handler for the file's type, through
// QDesktopServices.
#pragma once

#include "gui/services/desktopopener.h"

namespace lend {

class QtDesktopOpener : public DesktopOpener
{
public:
    bool openFile(const QString &path) override;
    bool openUrl(const QString &address) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
};

} // namespace lend
