/*
 * Backs up and clears for the system rebuild. The caller asks backupPathFor for a free name, runs
 * backUp, and calls clear with the same path only when the backup succeeded, since clear does not
 * look for the backup itself and its success message names that path.
 */
#include "core/services/clearingservice.h"

#include "core/services/automaticbackup.h"
#include "core/store/dataclearing.h"

#include <QDir>

namespace lend::ClearingService {

QString backupPathFor(const DataFolder &folder, const DateTime &now)
{
    return AutomaticBackup::freePath(folder, QStringLiteral("清除前自动备份"), now);
}

ServiceOutcome backUp(const DataFolder &folder, Database &db, const QString &key,
                      const QString &backupPath, const BackupService::Progress &progress)
{
    ServiceOutcome outcome;
    // A Bak/ that cannot be created becomes the reason, without attempting the archive.
    if (!QDir().mkpath(BackupService::bakFolder(folder)))
        outcome.reason = QStringLiteral("无法创建文件夹：%1").arg(BackupService::bakFolder(folder));
    else
        outcome = BackupService(folder, db, key).create(backupPath, progress);
    if (!outcome.ok)
        outcome.message = backUpFailureMessage(outcome.reason);
    return outcome;
}

ServiceOutcome clear(Database &db, bool withBasic, const QString &backupPath)
{
    try {
        // clearAll runs in one transaction, so on StoreError nothing was cleared and the message
        // says so.
        DataClearing::clearAll(db, withBasic);
    } catch (const StoreError &e) {
        return {false,
                QStringLiteral("数据清除失败，没有清除任何数据！") + u'\n' +
                    QStringLiteral("原因：") + e.message(),
                e.message()};
    }
    return {
        true,
        QStringLiteral("系统重建完成！") + u'\n' +
            QStringLiteral("清除前的数据已备份到：%1").arg(QDir::toNativeSeparators(backupPath)),
        QString()};
}

QString backUpFailureMessage(const QString &reason)
{
    return QStringLiteral("清除前的自动备份失败，没有清除任何数据！") + u'\n' +
           QStringLiteral("原因：") + reason;
}

QString noChoiceMessage()
{
    return QStringLiteral("至少需要选择一项清除项目！");
}

QString question()
{
    return QStringLiteral("系统重建将清除所有数据，请确认您已经备份了数据库，是否继续？");
}

} // namespace lend::ClearingService
