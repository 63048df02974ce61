/*
 * Keeps the copies of one record's attachments in DB/. Files are copied in under fresh stamped
 * names and noted as touched, and saved rows are noted as saved. On close, every touched name that
 * is not saved is deleted. setSavedRows must run after each save and before removeUnreferenced, or
 * copies just saved would be deleted.
 */
#include "core/services/attachmentfiles.h"

#include "core/common/fileops.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lend {

AttachmentFiles::AttachmentFiles(QString dbFolder, const Clock &clock)
    : m_dbFolder(std::move(dbFolder)), m_clock(clock)
{
    // Names are appended straight to the folder, so it must end in a slash.
    if (!m_dbFolder.endsWith(QLatin1Char('/')))
        m_dbFolder += QLatin1Char('/');
}

QString AttachmentFiles::freeName(const QString &stampFormat, const QString &suffix, int stepMs)
{
    QDateTime stamp = m_clock.now().toQDateTime();
    for (;;) {
        const QString name = stamp.toString(stampFormat) + suffix;
        // Names in m_touched are skipped even when the file is gone, so a new copy never reuses
        // the name of a saved row or an earlier copy of this opening.
        if (!QFileInfo::exists(m_dbFolder + name) && !m_touched.contains(name))
            return name;
        stamp = stamp.addMSecs(stepMs);
    }
}

std::optional<Attachment> AttachmentFiles::copyIn(const QString &path, const QString &storedName)
{
    QDir().mkpath(m_dbFolder);
    if (!QFile::copy(path, m_dbFolder + storedName))
        return std::nullopt;
    m_touched.insert(storedName);
    return Attachment{std::nullopt, QFileInfo(path).fileName(), extensionAfterDots(path),
                      storedName};
}

std::optional<Attachment> AttachmentFiles::storeFile(const QString &path)
{
    const QString suffix = QStringLiteral(".") + extensionAfterDots(path);
    return copyIn(path, freeName(QStringLiteral("yyyyMMddhhmmss"), suffix, 1000));
}

std::vector<Attachment> AttachmentFiles::storeFolder(const QString &folder)
{
    std::vector<Attachment> rows;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (int i = 0; i < files.size(); ++i) {
        const QString suffix =
            QString::number(i) + QStringLiteral(".") + extensionAfterDots(files[i].fileName());
        if (auto row = copyIn(files[i].filePath(),
                              freeName(QStringLiteral("yyyyMMddhhmmsszzz"), suffix, 1)))
            rows.push_back(*row);
    }
    return rows;
}

QString AttachmentFiles::pathOf(const Attachment &row) const
{
    return m_dbFolder + row.fileName;
}

void AttachmentFiles::setSavedRows(const AttachmentList &rows)
{
    m_saved.clear();
    for (const Attachment &row : rows.rows()) {
        m_saved.insert(row.fileName);
        m_touched.insert(row.fileName);
    }
}

void AttachmentFiles::removeUnreferenced()
{
    for (const QString &name : std::as_const(m_touched))
        if (!m_saved.contains(name) && !name.isEmpty())
            QFile::remove(m_dbFolder + name);
    m_touched = m_saved;
}

QString copyFailedMessage()
{
    return QStringLiteral("复制选定的文件失败！");
}

QString removeAttachmentQuestion()
{
    return QStringLiteral("您确认删除选定的附件吗？");
}

} // namespace lend
