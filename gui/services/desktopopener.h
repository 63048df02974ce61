// Opening a file with the desktop's default application (a workbook in the spreadsheet
// program) and an address with the web browser. Windows ask through this interface: the
// program opens for real (QtDesktopOpener), tests record what would have been opened
// (RecordingDesktopOpener).
#pragma once

#include <QString>
#include <QStringList>

namespace lend {

class DesktopOpener
{
public:
    virtual ~DesktopOpener();
    // True when the desktop accepted the file; false when no application could take it.
    virtual bool openFile(const QString &path) = 0;
    // An address such as "https://www.example.com/", opened in the system's web browser.
    virtual bool openUrl(const QString &address) = 0;
    // Starts another program (the updater) and carries on without waiting for it; false when it
    // could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
};

} // namespace lend
