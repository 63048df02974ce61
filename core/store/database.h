// A small RAII layer over SQLCipher: one owned connection, prepared statements with bound
// parameters, and a transaction guard. No SQL text is ever assembled from user text: every
// value goes through bind().
#pragma once

#include "core/common/date.h"
#include "core/store/storeerror.h"

#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace lend {

class Statement;

class Database
{
public:
    // ExistingUnread opens an existing file without reading it, so a key that does not fit
    // shows only at the first read: for checks that look at every page before SQLite does.
    enum class OpenMode { ExistingOnly, CreateIfMissing, ExistingUnread };

    // Size of the encrypted pages of every database file of the program.
    static constexpr int kPageSize = 4096;
    // How long a statement waits for another program's lock on the file before it fails with
    // StoreError::Kind::Busy.
    static constexpr std::chrono::milliseconds kBusyTimeout{5000};

    // Opens (or creates) the encrypted file at `path` with `key`. A file that exists but does
    // not decrypt with the key throws StoreError and is left untouched; a lock another program
    // holds past `busyTimeout` throws StoreError::Kind::Busy.
    static Database open(const QString &path, const QString &key,
                         OpenMode mode = OpenMode::ExistingOnly,
                         std::chrono::milliseconds busyTimeout = kBusyTimeout);
    // The same with pages of `pageSize` bytes: for files of earlier builds, written with
    // SQLCipher 3's 1 KiB default, which are converted to kPageSize (DataFolder).
    static Database openWithPageSize(const QString &path, const QString &key, int pageSize,
                                     OpenMode mode = OpenMode::ExistingOnly);
    static constexpr int kLegacyPageSize = 1024;
    // Whether the file is a book of an earlier build: it reads with `key` and 1 KiB pages.
    static bool hasLegacyPages(const QString &path, const QString &key);

    Database(Database &&) noexcept = default;
    Database &operator=(Database &&) noexcept = default;
    ~Database();

    Statement prepare(const QString &sql);
    // Runs one or more statements without parameters or results (schema scripts).
    void execScript(const QString &sql);
    qint64 lastInsertId() const;
    int changes() const;
    // True while a transaction is open on this connection (begun, neither committed nor rolled
    // back). Windows must not show a modal box then: the box's event loop would hold the lock.
    bool inTransaction() const;
    // Changes as soon as anything is committed to the file, by this connection or another, so
    // that data read earlier can be checked for still standing.
    struct ChangeStamp
    {
        qint64 fileVersion = 0; // PRAGMA data_version: commits by other connections
        qint64 ownChanges = 0;  // rows this connection has written
        bool operator==(const ChangeStamp &) const = default;
    };
    ChangeStamp changeStamp();
    // Long work: while a statement of this connection runs, `handler` is called about every
    // `steps` steps of the engine; when it returns false the statement stops and fails with
    // StoreError. An empty handler removes it.
    void setProgressHandler(std::function<bool()> handler, int steps = 100000);
    // True while long work has a handler on the connection: its statement may be half-way
    // through while the window's events run, so nothing else may start on the connection.
    bool runsLongWork() const { return m_progress != nullptr; }
    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db.get(); }

private:
    static Database openWith(const QString &path, const QString &key, OpenMode mode,
                             std::chrono::milliseconds busyTimeout, int pageSize);
    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };
    Database(std::unique_ptr<sqlite3, Closer> db, QString path);
    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_path;
    // On the heap, so that the engine's pointer to it survives a move of the Database.
    std::unique_ptr<std::function<bool()>> m_progress;
};

class Statement
{
public:
    Statement(Statement &&) noexcept = default;
    Statement &operator=(Statement &&) noexcept = default;
    ~Statement();

    // Parameters count from 1, as in SQL's "?" placeholders.
    Statement &bind(int index, int value);
    Statement &bind(int index, qint64 value);
    Statement &bind(int index, double value);
    Statement &bind(int index, const QString &value);
    Statement &bind(int index, const char *value) { return bind(index, QString::fromUtf8(value)); }
    Statement &bind(int index, Date value) { return bind(index, value.toIso()); }
    Statement &bind(int index, const DateTime &value) { return bind(index, value.toIso()); }
    Statement &bindNull(int index);
    Statement &bind(int index, const QVariant &value);
    // Codes and flags are stored as their numbers (0/1 for a flag).
    template <typename Enum>
    requires std::is_enum_v<Enum> Statement &bind(int index, Enum value)
    {
        return bind(index, static_cast<qint64>(value));
    }
    Statement &bind(int index, bool value) { return bind(index, qint64{value}); }
    template <typename T> Statement &bind(int index, const std::optional<T> &value)
    {
        return value ? bind(index, *value) : bindNull(index);
    }

    // Advances to the next row; false when done. Throws StoreError on failure.
    bool step();
    // Runs a statement that returns no rows.
    void exec();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QString text(int column) const; // NULL reads as empty
    double real(int column) const;  // NULL reads as 0
    qint64 integer(int column) const;
    QVariant value(int column) const;
    std::optional<double> optionalReal(int column) const;
    std::optional<DateTime> dateTime(int column) const;

private:
    friend class Database;
    struct Finalizer
    {
        void operator()(sqlite3_stmt *stmt) const;
    };
    Statement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    [[noreturn]] void fail(const char *what) const;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
};

class Transaction
{
public:
    explicit Transaction(Database &db);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    // Rolls back unless committed; never throws.
    ~Transaction();
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace lend
