#include "core/store/databasefile.h"

#include "core/store/schema.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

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
        // journal file (defensive mode keeps one, in memory) nor a sync after every write.
        target.execScript(
            QStringLiteral("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF;"));
        sqlite3_backup *backup =
            sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
        if (!backup)
            throw StoreError(QString::fromUtf8(sqlite3_errmsg(target.handle())));
        // -1 copies every page in one step under one read lock: one committed state.
        const int stepRc = sqlite3_backup_step(backup, -1);
        const int finishRc = sqlite3_backup_finish(backup);
        if (stepRc != SQLITE_DONE || finishRc != SQLITE_OK)
            throw StoreError(QStringLiteral("数据库备份失败：%1")
                                 .arg(QString::fromUtf8(
                                     sqlite3_errstr(stepRc != SQLITE_DONE ? stepRc : finishRc))));
    } catch (...) {
        QFile::remove(targetPath);
        throw;
    }
}

namespace {

std::optional<DatabaseFile::Failure> integrityFailure(Database &db, const QString &path,
                                                      int pageSize)
{
    using Check = DatabaseFile::Check;
    // One line per page whose authentication code does not match. A key that does not
    // fit fails on every page; a file changed after it was written, only on those changed.
    QStringList pageProblems;
    Statement pages = db.prepare(QStringLiteral("PRAGMA cipher_integrity_check"));
    while (pages.step())
        pageProblems << pages.text(0);
    const qint64 pageCount = QFileInfo(path).size() / pageSize;
    if (!pageProblems.isEmpty() && pageProblems.size() >= std::max<qint64>(pageCount, 1))
        return DatabaseFile::Failure{Check::Key, pageProblems.first()};
    if (!pageProblems.isEmpty())
        return DatabaseFile::Failure{Check::CipherIntegrity, pageProblems.first()};

    Statement structure = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    if (!structure.step() || structure.text(0) != QLatin1String("ok"))
        return DatabaseFile::Failure{Check::Integrity, structure.text(0)};
    return std::nullopt;
}

// The region tables and the columns the region picker reads.
QStringList missingRegionParts(Database &db)
{
    const QList<QPair<QString, QStringList>> tables{
        {QStringLiteral("TCustprovince"),
         {QStringLiteral("provinceID"), QStringLiteral("province")}},
        {QStringLiteral("TCustcity"),
         {QStringLiteral("cityID"), QStringLiteral("city"), QStringLiteral("father")}},
        {QStringLiteral("TCustarea"), {QStringLiteral("area"), QStringLiteral("father")}}};
    QStringList missing;
    for (const auto &[table, columns] : tables) {
        Statement st = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        st.bind(1, table);
        QStringList present;
        while (st.step())
            present << st.text(0);
        if (present.isEmpty()) {
            missing << table;
            continue;
        }
        for (const QString &column : columns)
            if (!present.contains(column, Qt::CaseInsensitive))
                missing << table + u'.' + column;
    }
    return missing;
}

} // namespace

std::optional<DatabaseFile::Failure> DatabaseFile::verifyRegion(const QString &path,
                                                                const QString &key)
{
    try {
        Database db = Database::open(path, key, Database::OpenMode::ExistingUnread);
        if (auto failure = integrityFailure(db, path, Database::kPageSize))
            return failure;
        if (const QStringList missing = missingRegionParts(db); !missing.isEmpty())
            return Failure{Check::Structure, missing.join(QStringLiteral("、"))};
    } catch (const StoreError &e) {
        return Failure{Check::Opening, e.message()};
    }
    return std::nullopt;
}

std::optional<DatabaseFile::Failure> DatabaseFile::verify(const QString &path, const QString &key)
{
    try {
        // A book of an earlier build (1 KiB pages) is checked as it is; its first open after
        // the restore converts it.
        const int pageSize =
            Database::hasLegacyPages(path, key) ? Database::kLegacyPageSize : Database::kPageSize;
        Database db =
            Database::openWithPageSize(path, key, pageSize, Database::OpenMode::ExistingUnread);
        if (auto failure = integrityFailure(db, path, pageSize))
            return failure;
        const int version = Schema::version(db);
        if (version < 1 || version > Schema::kCurrentVersion)
            return Failure{Check::Version, QString::number(version)};
        // An older structure gains its parts on its first open; the current one must hold all.
        if (version == Schema::kCurrentVersion) {
            if (const QStringList missing = Schema::missingParts(db); !missing.isEmpty())
                return Failure{Check::Structure, missing.join(QStringLiteral("、"))};
        }
    } catch (const StoreError &e) {
        return Failure{Check::Opening, e.message()};
    }
    return std::nullopt;
}

} // namespace lend
