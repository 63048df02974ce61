/*
 * Writes a backup archive of DB/. create removes snapshot folders of earlier runs, snapshots the
 * open database into a temporary folder of its own, then zips the snapshot together with the other
 * files named by fileNames, reporting progress throughout. Store and archive errors become a
 * failed ServiceOutcome carrying the reason; other exceptions pass through.
 */
#include "core/services/backupservice.h"

#include "core/common/fileops.h"
#include "core/services/ziparchive.h"
#include "core/store/databasefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace lend {

QStringList BackupService::journalNamesOf(const QString &databaseName)
{
    return {databaseName + QStringLiteral("-journal"), databaseName + QStringLiteral("-wal"),
            databaseName + QStringLiteral("-shm")};
}

QStringList BackupService::fileNames() const
{
    const QString databaseName = QFileInfo(m_folder.databaseFile()).fileName();
    const QStringList journals = journalNamesOf(databaseName);
    QStringList names;
    const QStringList found =
        QDir(m_folder.dbFolder())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : found) {
        if (!journals.contains(name))
            names.append(name);
    }
    // The database is added even when the listing lacks it, so the snapshot always goes into the
    // archive.
    if (!names.contains(databaseName))
        names.append(databaseName);
    return names;
}

ServiceOutcome BackupService::create(const QString &targetPath, const Progress &progress)
{
    // The database copy is one step of the engine; it counts as the first half of the work,
    // the archive's writing as the second.
    const auto report = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    ServiceOutcome outcome;
    try {
        // Snapshot folders of backups that were killed take the size of a book each.
        removeLeftoversOfEndedRuns(QDir::tempPath(), snapshotFolderPrefix(), QStringLiteral("-*"));
        // QTemporaryDir deletes the folder and the snapshot when it goes out of scope, on success
        // or exception; the run-owned name lets the next backup remove it if this process is
        // killed.
        QTemporaryDir work(
            QDir::temp().filePath(runOwnedName(snapshotFolderPrefix(), QStringLiteral("-XXXXXX"))));
        if (!work.isValid())
            throw ZipError(QStringLiteral("无法创建临时文件夹：%1").arg(work.errorString()));
        const QString databaseName = QFileInfo(m_folder.databaseFile()).fileName();
        const QString snapshotPath = work.filePath(databaseName);
        report(0);
        DatabaseFile::snapshot(m_db, snapshotPath, m_key);
        report(50);

        std::vector<ZipArchive::Entry> entries;
        for (const QString &name : fileNames()) {
            // The database entry is read from the snapshot, never from the live file; everything
            // else comes straight from DB/.
            const QString source = name == databaseName ? snapshotPath : m_folder.dbFolder() + name;
            entries.push_back({name, source});
        }
        ZipArchive::Progress zipProgress;
        if (progress)
            zipProgress = [&progress](double done) {
                // The archive's share fills 50 to 100: done 0.4 reports 70.
                progress(50 + static_cast<int>(done * 50.0));
            };
        ZipArchive::create(targetPath, entries, zipProgress);
        report(100);
        outcome.ok = true;
        outcome.message = successMessage();
    } catch (const StoreError &e) {
        // The detail goes to reason; message is replaced by failureMessage below, so the user sees
        // one fixed text.
        outcome.reason = e.message();
    } catch (const ZipError &e) {
        outcome.reason = e.message();
    }
    if (!outcome.ok)
        outcome.message = failureMessage();
    return outcome;
}

QString BackupService::snapshotFolderPrefix()
{
    return QStringLiteral("lend-backup-");
}

QString BackupService::bakFolder(const DataFolder &folder)
{
    return folder.programPath() + QStringLiteral("Bak/");
}

QString BackupService::proposedPath(const DataFolder &folder, Date today)
{
    // Making the path also creates Bak/ as a side effect.
    QDir().mkpath(bakFolder(folder));
    return bakFolder(folder) + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".JDBK");
}

QString BackupService::dialogCaption()
{
    return QStringLiteral(" 存储民间借贷数据库");
}
QString BackupService::fileFilter()
{
    return QStringLiteral("禾川借贷数据库备份(*.JDBK)");
}
QString BackupService::defaultSuffix()
{
    return QStringLiteral("JDBK");
}
QString BackupService::successMessage()
{
    return QStringLiteral("数据文件备份成功！");
}

QString BackupService::failureMessage()
{
    return QStringLiteral("备份文件发生错误，确认目标位置可写入！");
}

} // namespace lend
