#include "core/store/databasefile.h"

#include "core/store/schema.h"

#include <QFile>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace lend {

void DatabaseFile::snapshot(Database &source, const QString &targetPath, const QString &key)
{
    if (QFile::exists(targetPath))
        throw StoreError(QStringLiteral("备份目标已存在：%1").arg(targetPath));
    // Inside a transaction the connection would copy its own uncommitted changes.
    if (!sqlite3_get_autocommit(source.handle()))
        throw StoreError(QStringLiteral("数据库正在写入，请稍后再备份"));
    try {
        Database target = Database::open(targetPath, key, Database::OpenMode::CreateIfMissing);
        // The copy is a new file that is thrown away if anything fails, so it needs neither a
        // rollback journal nor a sync after every write.
        target.execScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"));
        sqlite3_backup *backup =
            sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
        if (!backup)
            throw StoreError(QString::fromUtf8(sqlite3_errmsg(target.handle())));
        // -1 copies every page in one step under one read lock: one committed state.
        const int stepRc = sqlite3_backup_step(backup, -1);
        const int finishRc = sqlite3_backup_finish(backup);
        if (stepRc != SQLITE_DONE || finishRc != SQLITE_OK)
            throw StoreError(QStringLiteral("数据库备份失败：%1")
                                 .arg(QString::fromUtf8(sqlite3_errstr(
                                     stepRc != SQLITE_DONE ? stepRc : finishRc))));
    } catch (...) {
        QFile::remove(targetPath);
        throw;
    }
}

void DatabaseFile::verify(const QString &path, const QString &key)
{
    Database db = Database::open(path, key, Database::OpenMode::ExistingOnly);
    Statement check = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    if (!check.step() || check.text(0) != QLatin1String("ok"))
        throw StoreError(QStringLiteral("数据库文件已损坏：%1").arg(check.text(0)));
    const int version = Schema::version(db);
    if (version < 1 || version > Schema::kCurrentVersion)
        throw StoreError(QStringLiteral("数据库结构版本 %1 不能由本程序打开").arg(version));
}

} // namespace lend
