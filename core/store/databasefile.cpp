#include "core/store/databasefile.h"

#include "core/store/schema.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <sqlite3.h>

namespace lend {

namespace {

// Bytes copied per read: large enough that the copy runs at the speed of the disk.
constexpr qint64 kCopyChunk = 1 << 20;

// The database file as the engine itself holds it open: reading through its handle takes the
// encrypted bytes as they are on disk and, unlike a second handle of our own, never closes a
// descriptor of the file, which would drop every lock this process holds on it.
sqlite3_file *engineFileOf(Database &db)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        throw StoreError(QStringLiteral("无法读取数据库文件"));
    return file;
}

void copyEngineFile(sqlite3_file *file, QFile &target, const DatabaseFile::Progress &progress)
{
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw StoreError(QStringLiteral("无法读取数据库文件的大小"));
    QByteArray chunk(
        static_cast<qsizetype>(std::min<qint64>(kCopyChunk, std::max<qint64>(size, 1))),
        Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int length = static_cast<int>(std::min<sqlite3_int64>(kCopyChunk, size - offset));
        const int rc = file->pMethods->xRead(file, chunk.data(), length, offset);
        if (rc != SQLITE_OK)
            throw StoreError(QStringLiteral("读取数据库文件失败：%1")
                                 .arg(QString::fromUtf8(sqlite3_errstr(rc))));
        if (target.write(chunk.constData(), length) != length)
            throw StoreError(QStringLiteral("写入备份副本失败：%1").arg(target.errorString()));
        offset += length;
        if (progress)
            progress(static_cast<double>(offset) / static_cast<double>(size));
    }
}

// A transaction that only reads: its shared lock, taken at the first read, lets other
// programs read and prepare their writes but not commit them. Ends with a rollback, which
// for a reader changes nothing; never throws from the destructor.
class ReadTransaction
{
public:
    explicit ReadTransaction(Database &db) : m_db(db)
    {
        m_db.execScript(QStringLiteral("BEGIN DEFERRED"));
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;
    ~ReadTransaction() { sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    Database &m_db;
};

} // namespace

void DatabaseFile::snapshot(Database &source, const QString &targetPath, const QString &key,
                            const Progress &progress)
{
    if (QFile::exists(targetPath))
        throw StoreError(QStringLiteral("备份目标已存在：%1").arg(targetPath));
    // Inside a transaction the connection would copy its own uncommitted changes.
    if (!sqlite3_get_autocommit(source.handle()))
        throw StoreError(QStringLiteral("数据库正在写入，请稍后再备份"));
    try {
        // In rollback-journal mode a reader's shared lock keeps every writer, in this program or
        // another, from changing the file, and taking it rolls back the journal of a writer that
        // stopped half-way: while the read lasts, the file is one committed state, and a copy
        // of its encrypted bytes is a sound database without decrypting a page. A file that
        // another program switched to write-ahead logging keeps commits beside it, which a
        // copy of the file alone would miss.
        const ReadTransaction read(source);
        Statement mode = source.prepare(QStringLiteral("PRAGMA journal_mode"));
        if (mode.step() && mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            throw StoreError(QStringLiteral("数据库处于预写日志模式，无法复制"));
        Statement lock = source.prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        lock.step();

        QFile target(targetPath);
        if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw StoreError(QStringLiteral("无法创建备份副本：%1").arg(target.errorString()));
        copyEngineFile(engineFileOf(source), target, progress);
        target.close();
        if (target.error() != QFileDevice::NoError)
            throw StoreError(QStringLiteral("写入备份副本失败：%1").arg(target.errorString()));
        lock.reset();
        mode.reset();

        // The copy opens with the key and carries a structure version this program reads: one
        // page read, so a copy that went wrong is found before it is stored.
        Database copy = Database::open(targetPath, key);
        const int version = Schema::version(copy);
        if (version < 1 || version > Schema::kCurrentVersion)
            throw StoreError(QStringLiteral("备份副本的结构版本不对：%1").arg(version));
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
