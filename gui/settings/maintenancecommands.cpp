/*
 * Implements the three maintenance commands on top of the backup, restore and automatic backup
 * services, pushing their long file work through runInBackground. Each worker that needs the
 * database opens its own Database from the data folder and key. The program's connection is
 * touched only by restore, through closeConnection, after the backup file has passed its check.
 */
#include "gui/settings/maintenancecommands.h"

#include "core/common/clock.h"
#include "core/services/automaticbackup.h"
#include "core/services/backupservice.h"
#include "core/services/restoreservice.h"
#include "core/store/runtimevalues.h"
#include "gui/services/prompter.h"
#include "gui/settings/backgroundwork.h"

#include <QDir>
#include <QFileInfo>

namespace lend {

namespace {

// The failure message followed by why, for the person who has to mend it.
QString withReason(const QString &message, const QString &reason)
{
    // Message M with reason R gives M, a line break, then "原因：R"; an empty reason leaves M alone.
    return reason.isEmpty() ? message : message + u'\n' + QStringLiteral("原因：") + reason;
}

} // namespace

void backUpDataFolder(QWidget *parent, const WindowServices &services, const QString &key)
{
    const DataFolder folder(services.values.programPath);
    const QString target = services.prompter.saveFile(
        BackupService::dialogCaption(), BackupService::proposedPath(folder, services.clock.today()),
        BackupService::fileFilter(), BackupService::defaultSuffix());
    // An empty name means the save dialog was cancelled, and nothing is written.
    if (target.isEmpty())
        return;
    const ServiceOutcome outcome =
        runInBackground(parent, QStringLiteral("正在备份数据库…"),
                        [folder, key, target](const BackupService::Progress &progress) {
        Database db = folder.openExisting(key);
        return BackupService(folder, db, key).create(target, progress);
        });
    // A failed backup adds the reason under the fixed failure message.
    if (outcome.ok)
        services.prompter.information(BackupService::successMessage());
    else
        services.prompter.warning(withReason(BackupService::failureMessage(), outcome.reason));
}

RestoreResult restoreDataFolder(QWidget *parent, const WindowServices &services, const QString &key,
                                const std::function<void()> &closeConnection)
{
    const DataFolder folder(services.values.programPath);
    const QString archive =
        services.prompter.openFile(RestoreService::dialogCaption(),
                                   BackupService::bakFolder(folder), RestoreService::fileFilter());
    if (archive.isEmpty())
        return RestoreResult::Cancelled;
    RestoreService restore(folder, key, services.clock);
    // restore is captured by reference and stays alive here, since runInBackground joins the
    // worker before it returns. The progress callback is ignored, so the box stays at zero.
    const ServiceOutcome checked = runInBackground(
        parent, QStringLiteral("正在检查备份文件…"),
        [&restore, archive](const BackupService::Progress &) { return restore.check(archive); });
    if (!checked.ok) {
        services.prompter.warning(RestoreService::refusalMessage(checked.reason));
        return RestoreResult::Refused;
    }
    // The connection is closed only after the check passed, and before install replaces the files.
    closeConnection();
    const ServiceOutcome installed = restore.install();
    if (!installed.ok) {
        services.prompter.warning(RestoreService::installFailureMessage(installed.reason));
        return RestoreResult::Failed;
    }
    QString message = installed.message;
    // The path of the copy taken before the restore is appended, in native separators, when there
    // is one.
    if (!restore.automaticBackupPath().isEmpty())
        message += u'\n' + QStringLiteral("还原前的数据已存为：%1")
                               .arg(QDir::toNativeSeparators(restore.automaticBackupPath()));
    services.prompter.information(message);
    return RestoreResult::Restored;
}

void runDailyBackup(QWidget *parent, const WindowServices &services, const QString &key, int keep)
{
    if (!services.database)
        return;
    const DataFolder folder(services.values.programPath);
    const Date today = services.clock.today();
    // When today's file already exists, only the pruning to keep runs, and no backup is written.
    if (QFileInfo::exists(AutomaticBackup::dailyPath(folder, today))) {
        AutomaticBackup::pruneDaily(folder, keep);
        return;
    }
    const ServiceOutcome outcome =
        runInBackground(parent, QStringLiteral("正在写入每日自动备份…"),
                        [folder, key, today, keep](const BackupService::Progress &progress) {
        Database db = folder.openExisting(key);
        return AutomaticBackup::runDaily(folder, db, key, today, keep, progress).outcome;
        });
    // One message, whatever failed: opening the database or writing the backup.
    if (!outcome.ok)
        services.prompter.warning(outcome.message.isEmpty()
                                      ? AutomaticBackup::dailyFailureMessage(outcome.reason)
                                      : outcome.message);
}

} // namespace lend
