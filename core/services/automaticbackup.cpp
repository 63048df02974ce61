/*
 * Names, writes and prunes the backups in Bak/. runDaily ties them together: it writes the day's
 * file through BackupService only when missing, and prunes with pruneDaily only after a success,
 * so a failed backup leaves older ones in place. freePath serves the one-off copies taken before a
 * restore or clearing.
 */
#include "core/services/automaticbackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace lend::AutomaticBackup {

namespace {
const QString kDailyPrefix = QStringLiteral("auto-");
const QString kSuffix = QStringLiteral(".JDBK");
} // namespace

QString freePath(const DataFolder &folder, const QString &prefix, const DateTime &now)
{
    const int seconds = now.secondsOfDay();
    // The seconds of the day become hhmmss: 45296 gives 12, 34 and 56, so -123456.
    const QString base = BackupService::bakFolder(folder) + prefix +
                         now.date().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral("-%1%2%3")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    QString path = base + kSuffix;
    // Tries base-2, base-3 and onwards until a name is free; there is no upper bound.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral("-%1").arg(n) + kSuffix;
    return path;
}

QString dailyPath(const DataFolder &folder, Date day)
{
    return BackupService::bakFolder(folder) + kDailyPrefix +
           day.toString(QStringLiteral("yyyyMMdd")) + kSuffix;
}

QStringList dailyBackups(const DataFolder &folder)
{
    // Anchored and exact, so copies named by freePath and other files in Bak/ are neither listed
    // nor pruned.
    static const QRegularExpression dailyName(QStringLiteral("^auto-\\d{8}\\.JDBK$"));
    const QString bak = BackupService::bakFolder(folder);
    QStringList paths;
    // The names carry the day as yyyyMMdd, so their order is the order of the days.
    for (const QString &name : QDir(bak).entryList(QDir::Files, QDir::Name)) {
        if (dailyName.match(name).hasMatch())
            paths.append(bak + name);
    }
    return paths;
}

QStringList pruneDaily(const DataFolder &folder, int keep)
{
    const QStringList all = dailyBackups(folder);
    // At least one is kept: with 10 backups and keep 7 the first 3, the oldest, go; keep 0 acts as
    // 1, and fewer backups than that give a negative surplus and no deletion.
    const qsizetype surplus = all.size() - std::max(keep, 1);
    QStringList removed;
    for (qsizetype i = 0; i < surplus; ++i) {
        // A file that cannot be removed is left out of the returned list.
        if (QFile::remove(all[i]))
            removed.append(all[i]);
    }
    return removed;
}

DailyOutcome runDaily(const DataFolder &folder, Database &db, const QString &key, Date today,
                      int keep, const BackupService::Progress &progress)
{
    DailyOutcome daily;
    daily.path = dailyPath(folder, today);
    daily.outcome.ok = true;
    if (!QFileInfo::exists(daily.path)) {
        if (!QDir().mkpath(BackupService::bakFolder(folder))) {
            daily.outcome = {
                false, QString(),
                QStringLiteral("无法创建文件夹：%1").arg(BackupService::bakFolder(folder))};
        } else {
            daily.outcome = BackupService(folder, db, key).create(daily.path, progress);
        }
        if (!daily.outcome.ok) {
            daily.outcome.message = dailyFailureMessage(daily.outcome.reason);
            return daily;
        }
        daily.written = true;
    }
    daily.removed = pruneDaily(folder, keep);
    return daily;
}

QString dailyFailureMessage(const QString &reason)
{
    return QStringLiteral("每日自动备份失败，请确认备份文件夹 Bak 可写入！") + u'\n' +
           QStringLiteral("原因：") + reason;
}

} // namespace lend::AutomaticBackup
