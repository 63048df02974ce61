/*
 * Connects the ledger commands to the program folder's data. dataFolderOf wraps Context's program
 * folder, openLedgerDatabase opens the existing database with the settings' key, and
 * reminderLeadDays reads the hint days the way the program does at start.
 */
#include "cli/programdata.h"

#include "core/common/appsettings.h"
#include "core/store/runtimevalues.h"

namespace lend::cli {

DataFolder dataFolderOf(const Context &context)
{
    return DataFolder(context.programFolder());
}

Database openLedgerDatabase(const Context &context)
{
    const DataFolder folder = dataFolderOf(context);
    // Checking first makes a missing file fail with this StoreError, which names the file, before
    // openExisting is called.
    if (!folder.databaseExists())
        throw StoreError(
            QStringLiteral("找不到数据库：%1（先运行 lendctl init）").arg(folder.databaseFile()));
    return folder.openExisting(AppSettings::databaseKey());
}

int reminderLeadDays(Database &db)
{
    // All runtime values are loaded into a fresh RunTimeValues, and only hintDays is returned.
    ParameterStore store(db);
    RunTimeValues values;
    loadRuntimeValues(store, values);
    return values.hintDays;
}

} // namespace lend::cli
