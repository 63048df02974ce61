// Opening a file with the desktop's default application (a workbook in the spreadsheet
// program). Windows ask through this interface, so tests record what would have been opened.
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
};

// The running program's opener: QDesktopServices.
class QtDesktopOpener : public DesktopOpener
{
public:
    bool openFile(const QString &path) override;
};

// The tests' opener: remembers every path and answers with `accepts`.
class RecordingDesktopOpener : public DesktopOpener
{
public:
    explicit RecordingDesktopOpener(bool accepts = true) : m_accepts(accepts) {}
    bool openFile(const QString &path) override;
    const QStringList &opened() const { return m_opened; }

private:
    bool m_accepts;
    QStringList m_opened;
};

} // namespace lend
