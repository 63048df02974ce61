// Whole-file operations on the ledger database used by backup and restore: a consistent copy
// of the open database and the check that a file is a sound ledger database.
#pragma once

#include "core/store/database.h"

#include <QString>

namespace lend {

class DatabaseFile
{
public:
    // Writes a consistent copy of the open database `source` to `targetPath`, encrypted with
    // `key` (the key `source` was opened with). The copy is taken with SQLite's online backup in
    // one step, so it holds one committed state even while the program keeps the database open.
    // `targetPath` must not exist yet, and `source` must not be inside a transaction (its
    // uncommitted changes are no committed state). Throws StoreError; a failed copy leaves no
    // file behind.
    static void snapshot(Database &source, const QString &targetPath, const QString &key);

    // Throws StoreError saying why unless the file opens with `key`, passes PRAGMA
    // integrity_check and carries a structure version this program can open. Never changes
    // the file.
    static void verify(const QString &path, const QString &key);
};

} // namespace lend
