// Opening a file with the desktop's default application (a workbook in the spreadsheet
// program). Windows ask through this interface: the program opens for real
// (QtDesktopOpener), tests record what would have been opened (RecordingDesktopOpener).
#pragma once

#include <QString>

namespace lend {

class DesktopOpener
{
public:
    virtual ~DesktopOpener();
    // True when the desktop accepted the file; false when no application could take it.
    virtual bool openFile(const QString &path) = 0;
};

} // namespace lend
