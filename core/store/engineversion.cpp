#include "core/store/engineversion.h"

#include <sqlite3.h>

namespace lend {

QString EngineVersion::sqlite()
{
    return QString::fromLatin1(sqlite3_libversion());
}

QString EngineVersion::sqlcipher()
{
    // SQLCipher tells its version only through a pragma; a connection to an in-memory
    // database, which is never encrypted, asks it.
    sqlite3 *db = nullptr;
    QString version;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            version =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return version;
}

} // namespace lend
