// The statements of an update's database scripts, run on the caller's open transaction. The
// texts come from a signed update package (checked before they get here); they may hold
// several SQL statements each. They may not end, open or split the caller's transaction, so
// that an update's scripts apply whole or not at all.
#pragma once

#include "core/store/database.h"

#include <QStringList>

namespace lend {

// Runs each text in order; texts of blanks only are skipped (an empty command changes
// nothing). Throws StoreError naming the failing text's position (from 1) and the engine's
// message; the caller's transaction then holds everything run before it and must be rolled
// back. Throws StoreError at once when no transaction is open.
void runScriptStatements(Database &db, const QStringList &statements);

} // namespace lend
