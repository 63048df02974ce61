// Copies of attached files in DB/. A copy is made as soon as a file is attached, before the
// record is saved; the editor removes the copies no saved row refers to when it closes.
// It remembers the rows of one record, so every open editor needs an AttachmentFiles of its own.
#pragma once

#include "core/common/clock.h"
#include "core/ledger/records.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace lend {

class AttachmentFiles
{
public:
    AttachmentFiles(QString dbFolder, const Clock &clock);

    // "新增文档": one file stored as yyyyMMddhhmmss.<extension>; nothing when copying fails.
    std::optional<Attachment> storeFile(const QString &path);
    // "目录导入": every file of the folder in listing order, stored as
    // yyyyMMddhhmmsszzz<index>.<extension>; files that fail to copy are skipped.
    std::vector<Attachment> storeFolder(const QString &folder);

    QString pathOf(const Attachment &row) const;

    // Remembers the stored names the database refers to (after loading and after each save).
    void setSavedRows(const AttachmentList &rows);
    // Removes every copy made or dropped in this opening that no saved row refers to.
    void removeUnreferenced();

private:
    // A free name in DB/: the stamp, moved on by a second (or a millisecond) while taken.
    QString freeName(const QString &stampFormat, const QString &suffix, int stepMs);
    std::optional<Attachment> copyIn(const QString &path, const QString &storedName);

    QString m_dbFolder;
    const Clock &m_clock;
    QSet<QString> m_touched; // copies made, and names of saved rows, during this opening
    QSet<QString> m_saved;
};

QString copyFailedMessage();        // "复制选定的文件失败！"
QString removeAttachmentQuestion(); // "您确认删除选定的附件吗？"

} // namespace lend
