// Whole-file operations on the ledger database used by backup and restore: a consistent copy
// of the open database and the check that a file is a sound ledger database.
#pragma once

#include "core/store/database.h"

#include <QString>
#include <functional>
#include <optional>

namespace lend {

class DatabaseFile
{
public:
    // How far a copy is, from 0.0 to 1.0, heard on the calling thread.
    using Progress = std::function<void(double done)>;

    // Writes a consistent copy of the open database `source` to `targetPath`: its encrypted
    // bytes as they are, copied while a read transaction keeps every writer off, so it holds one
    // committed state even while the program keeps the database open and costs one file copy.
    // The copy is then opened with `key` (the key `source` was opened with) and its structure
    // version read. `targetPath` must not exist yet, and `source` must not be inside a
    // transaction (its uncommitted changes are no committed state). Throws StoreError; a failed
    // copy leaves no file behind.
    static void snapshot(Database &source, const QString &targetPath, const QString &key,
                         const Progress &progress = {});

    // The check a file failed in verify(), and the engine's word on it.
    enum class Check { Opening, Key, CipherIntegrity, Integrity, Version, Structure };
    struct Failure
    {
        Check check;
        QString detail; // the first problem found; the structure version for Version; the
                        // missing tables and columns for Structure
    };

    // Checks a file the program did not write itself before it is used: it opens with `key`,
    // every page carries the authentication code written with it (PRAGMA
    // cipher_integrity_check, before SQLite reads any page), it passes PRAGMA integrity_check
    // and carries a structure version this program can open with every table and column of
    // the structure. Returns the first check it fails, nothing when it is sound. Never changes
    // the file.
    [[nodiscard]] static std::optional<Failure> verify(const QString &path, const QString &key);
    // The same for the region database: it opens with `key`, passes the integrity checks and
    // holds the three region tables with the columns the region picker reads.
    [[nodiscard]] static std::optional<Failure> verifyRegion(const QString &path,
                                                             const QString &key);
};

} // namespace lend
