// The program folder's data as the ledger commands use it: DB/ZYDB.dat opened with the key
// from the settings, and the parameters that shape the lists.
#pragma once

#include "cli/command.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"

namespace lend::cli {

DataFolder dataFolderOf(const Context &context);

// Opens the existing DB/ZYDB.dat; a missing file is a StoreError that names it and says to
// run "lendctl init" first.
Database openLedgerDatabase(const Context &context);

// The reminder lead time TQHintDays, as the program loads it at start (loadRuntimeValues); without
// a parameter row the program's built-in default.
int reminderLeadDays(Database &db);

} // namespace lend::cli
