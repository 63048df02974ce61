// Opening a file with the desktop's default application (a workbook in the spreadsheet
// program). Windows ask through this interface: the program opens for real
// (QtDesktopOpener), tests record what would have been opened (RecordingDesktopOpener).
// program) and an address with the web browser. Windows ask through this interface, so tests
// record what would have been opened.
#pragma once

#include <QString>

namespace lend {

class DesktopOpener
{
public:
    virtual ~DesktopOpener();
    // True when the desktop accepted the file; false when no application could take it.
    virtual bool openFile(const QString &path) = 0;
    // An address such as "https://www.example.com/", opened in the system's web browser.
    virtual bool openUrl(const QString &address) = 0;
};

// The running program's opener: QDesktopServices.
class QtDesktopOpener : public DesktopOpener
{
public:
    bool openFile(const QString &path) override;
    bool openUrl(const QString &address) override;
};

// The tests' opener: remembers every path and address, in order, and answers with `accepts`.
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
