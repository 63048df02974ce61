#include "core/store/database.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace lend {

namespace {
QString lastError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The engine's failure as a person reads it: what happened and what to do, in Chinese, with the
// engine's own words after it for whoever looks into it. Failures without a plain cause keep
// the engine's words only.
StoreError engineError(int code, const QString &technical)
{
    QString plain;
    StoreError::Kind kind = StoreError::Kind::Other;
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        plain = QStringLiteral("数据正被另一个程序使用，请稍后再试");
        kind = StoreError::Kind::Busy;
        break;
    case SQLITE_FULL:
        plain = QStringLiteral("磁盘已满，数据未能写入，请清理磁盘空间后再试");
        break;
    case SQLITE_READONLY:
        plain = QStringLiteral("数据文件不能写入，请检查文件和文件夹的写入权限");
        break;
    case SQLITE_IOERR:
        plain = QStringLiteral("读写数据文件时发生磁盘错误，请检查磁盘后再试");
        break;
    case SQLITE_CANTOPEN:
        plain = QStringLiteral("无法打开数据文件，请检查文件夹是否存在及其权限");
        break;
    default:
        return StoreError(technical);
    }
    return StoreError(plain + QStringLiteral("\n（") + technical + QStringLiteral("）"), kind);
}

StoreError lastEngineError(sqlite3 *db)
{
    return engineError(sqlite3_extended_errcode(db), lastError(db));
}
} // namespace

void Database::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

Database::Database(std::unique_ptr<sqlite3, Closer> db, QString path)
    : m_db(std::move(db)), m_path(std::move(path))
{
}

Database::~Database() = default;

Database Database::open(const QString &path, const QString &key, OpenMode mode,
                        std::chrono::milliseconds busyTimeout)
{
    return openWith(path, key, mode, busyTimeout, kPageSize);
}

Database Database::openWithPageSize(const QString &path, const QString &key, int pageSize,
                                    OpenMode mode)
{
    return openWith(path, key, mode, kBusyTimeout, pageSize);
}

bool Database::hasLegacyPages(const QString &path, const QString &key)
{
    try {
        openWithPageSize(path, key, kLegacyPageSize);
        return true;
    } catch (const StoreError &) {
        return false;
    }
}

Database Database::openWith(const QString &path, const QString &key, OpenMode mode,
                            std::chrono::milliseconds busyTimeout, int pageSize)
{
    const bool exists = QFileInfo::exists(path);
    if (!exists && mode != OpenMode::CreateIfMissing)
        throw StoreError(QStringLiteral("数据库文件不存在：%1").arg(path));

    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        throw raw ? lastEngineError(raw) : StoreError(QStringLiteral("无法打开数据库文件"));
    // First of all: a file another program is writing is waited for, from the first statement
    // on, rather than failing at once.
    sqlite3_busy_timeout(db.get(), static_cast<int>(busyTimeout.count()));

    // Before the file is read: no SQL may damage the file on purpose (writable schema, journal
    // off), and no function with side effects runs from a view or trigger of the file
    // (trusted_schema off). Extensions cannot be loaded at all (left out of the engine).
    if (sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK)
        throw StoreError(lastError(db.get()));

    const QByteArray keyBytes = key.toUtf8();
    if (sqlite3_key(db.get(), keyBytes.constData(), static_cast<int>(keyBytes.size())) != SQLITE_OK)
        throw StoreError(lastError(db.get()));
    // Every file of the program keeps SQLCipher 3's format (PBKDF2-SHA1 key with 64,000
    // rounds, HMAC-SHA1 per page), so books and backups of earlier releases open and SQLCipher 3
    // tools read what is written. The compatibility setting resets the page size to 1 KiB, so
    // 4 KiB follows it: half the pages to decrypt on a scan and far fewer to re-encrypt on a
    // large update. Both must be set before the first read, on creation and every open alike.
    const QByteArray cipherSettings =
        "PRAGMA cipher_compatibility = 3; PRAGMA cipher_page_size = " +
        QByteArray::number(pageSize);
    if (sqlite3_exec(db.get(), cipherSettings.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw lastEngineError(db.get());
    if (mode == OpenMode::ExistingUnread)
        return Database(std::move(db), path);

    // A wrong key only shows on the first read: "file is not a database". A lock held longer
    // than the time-out is not the key's fault and is reported as what it is.
    char *err = nullptr;
    const int readCode =
        sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    if (readCode != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : lastError(db.get());
        sqlite3_free(err);
        const int code = readCode & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_IOERR ||
            code == SQLITE_FULL)
            throw engineError(readCode, message);
        throw StoreError(QStringLiteral("数据库无法用当前密钥打开：%1").arg(message));
    }
    Database result(std::move(db), path);
    result.execScript(QStringLiteral("PRAGMA foreign_keys = OFF; PRAGMA cache_size = -65536;"));
    return result;
}

Statement Database::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db.get(), text.constData(), static_cast<int>(text.size()), &stmt,
                           nullptr) != SQLITE_OK)
        throw lastEngineError(m_db.get());
    if (!stmt)
        throw StoreError(QStringLiteral("空语句"));
    return Statement(m_db.get(), stmt);
}

void Database::execScript(const QString &sql)
{
    char *err = nullptr;
    const int code = sqlite3_exec(m_db.get(), sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (code != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : lastError(m_db.get());
        sqlite3_free(err);
        throw engineError(code, message);
    }
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db.get());
}
int Database::changes() const
{
    return sqlite3_changes(m_db.get());
}
bool Database::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db.get()) == 0;
}

void Database::setProgressHandler(std::function<bool()> handler, int steps)
{
    if (!handler) {
        sqlite3_progress_handler(m_db.get(), 0, nullptr, nullptr);
        m_progress.reset();
        return;
    }
    m_progress = std::make_unique<std::function<bool()>>(std::move(handler));
    sqlite3_progress_handler(
        m_db.get(), steps,
        [](void *callback) { return (*static_cast<std::function<bool()> *>(callback))() ? 0 : 1; },
        m_progress.get());
}

Database::ChangeStamp Database::changeStamp()
{
    Statement version = prepare(QStringLiteral("PRAGMA data_version"));
    ChangeStamp stamp;
    stamp.fileVersion = version.step() ? version.integer(0) : 0;
    stamp.ownChanges = sqlite3_total_changes(m_db.get());
    return stamp;
}

void Statement::Finalizer::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

Statement::~Statement() = default;

void Statement::fail(const char *what) const
{
    throw engineError(sqlite3_extended_errcode(m_db),
                      QStringLiteral("%1: %2").arg(QLatin1String(what), lastError(m_db)));
}

Statement &Statement::bind(int index, int value)
{
    if (sqlite3_bind_int(m_stmt.get(), index, value) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement &Statement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt.get(), index, value) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement &Statement::bind(int index, double value)
{
    if (sqlite3_bind_double(m_stmt.get(), index, value) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement &Statement::bind(int index, const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    if (sqlite3_bind_text(m_stmt.get(), index, bytes.constData(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement &Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt.get(), index) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement &Statement::bind(int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Bool:
        return bind(index, value.toInt());
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
        return bind(index, value.toDouble());
    default:
        return bind(index, value.toString());
    }
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail("step");
}

void Statement::exec()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt.get());
    sqlite3_clear_bindings(m_stmt.get());
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt.get());
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt.get(), column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), column));
    if (!p)
        return {};
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt.get(), column));
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt.get(), column);
}
qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt.get(), column);
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt.get(), column)) {
    case SQLITE_INTEGER:
        return QVariant(integer(column));
    case SQLITE_FLOAT:
        return QVariant(real(column));
    case SQLITE_NULL:
        return {};
    default:
        return QVariant(text(column));
    }
}

std::optional<double> Statement::optionalReal(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return real(column);
}

std::optional<DateTime> Statement::dateTime(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return DateTime::parseIso(text(column));
}

Transaction::Transaction(Database &db) : m_db(db)
{
    m_db.execScript(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!m_done)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_db.execScript(QStringLiteral("COMMIT"));
    m_done = true;
}

} // namespace lend
