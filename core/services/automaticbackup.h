// Backups the program writes into Bak/ by itself: the copy of the data folder taken before a
// restore or a data clearing replaces or deletes anything, and the daily backup written when the
// ledger closes (or by a scheduled `lendctl backup --auto`), of which only the newest are kept.
#pragma once

#include "core/common/date.h"
#include "core/services/backupservice.h"
#include "core/services/serviceoutcome.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"

#include <QString>
#include <QStringList>

namespace lend::AutomaticBackup {

// Bak/ + `prefix` + the moment as yyyyMMdd-hhmmss + ".JDBK", followed by -2, -3, … before the
// extension while that name is taken.
QString freePath(const DataFolder &folder, const QString &prefix, const DateTime &now);

// The day's daily backup: Bak/auto-yyyyMMdd.JDBK.
QString dailyPath(const DataFolder &folder, Date day);
// The daily backups in Bak/ (auto-yyyyMMdd.JDBK, nothing else), oldest first.
QStringList dailyBackups(const DataFolder &folder);
// Deletes the oldest daily backups beyond the newest `keep` (at least one is kept); returns the
// paths it deleted.
QStringList pruneDaily(const DataFolder &folder, int keep);

struct DailyOutcome
{
    bool written = false;   // false when the day's backup existed already or the backup failed
    QString path;           // the day's backup
    ServiceOutcome outcome; // ok unless the backup failed; its message is then the one to show
    QStringList removed;    // older daily backups deleted after this one was written
};

// Writes the day's daily backup of the open database `db` unless it exists, creating Bak/ when
// missing, then keeps only the newest `keep`. A failed backup deletes nothing.
DailyOutcome runDaily(const DataFolder &folder, Database &db, const QString &key, Date today,
                      int keep, const BackupService::Progress &progress = {});

// The message of a failed daily backup, naming the reason.
QString dailyFailureMessage(const QString &reason);

} // namespace lend::AutomaticBackup
