// The data clearing of the system rebuild with its safety copy: the data folder is saved into
// Bak/ first, and only once that copy is whole are the tables emptied, in one transaction.
#pragma once

#include "core/common/date.h"
#include "core/services/backupservice.h"
#include "core/services/serviceoutcome.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"

#include <QString>

namespace lend::ClearingService {

// Bak/清除前自动备份yyyyMMdd-hhmmss.JDBK for the moment `now`, not yet taken.
QString backupPathFor(const DataFolder &folder, const DateTime &now);

// Writes the safety copy of the open database `db` to `backupPath` (creating Bak/ when missing).
// A failure's message says that nothing was cleared.
ServiceOutcome backUp(const DataFolder &folder, Database &db, const QString &key,
                      const QString &backupPath, const BackupService::Progress &progress = {});

// Empties the tables (DataClearing::clearAll). The success message names the safety copy.
ServiceOutcome clear(Database &db, bool withBasic, const QString &backupPath);

// The message of a failed safety copy: nothing was cleared, and why.
QString backUpFailureMessage(const QString &reason);

QString noChoiceMessage();
QString question();

} // namespace lend::ClearingService
