/*
 * Runs the texts of an update script one after another on the caller's open transaction. For the
 * whole run, an SQLite authorizer denies every transaction and savepoint statement. A failure in
 * one text is rethrown with that text's 1-based position. After each text, the code checks that
 * the transaction is still open.
 */
#include "core/store/scriptrunner.h"

#include <sqlite3.h>

namespace lend {

namespace {

// Refuses BEGIN, COMMIT, ROLLBACK, SAVEPOINT and RELEASE while the scripts run.
int refuseTransactionControl(void *, int action, const char *, const char *, const char *,
                             const char *)
{
    // SQLITE_DENY makes SQLite refuse to prepare the statement, so a denied command fails before
    // it runs.
    return action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT ? SQLITE_DENY : SQLITE_OK;
}

// The destructor removes the authorizer, so it is lifted whether the loop finishes or throws.
class AuthorizerGuard
{
public:
    explicit AuthorizerGuard(sqlite3 *db) : m_db(db)
    {
        sqlite3_set_authorizer(m_db, refuseTransactionControl, nullptr);
    }
    ~AuthorizerGuard() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    AuthorizerGuard(const AuthorizerGuard &) = delete;
    AuthorizerGuard &operator=(const AuthorizerGuard &) = delete;

private:
    sqlite3 *m_db;
};

} // namespace

void runScriptStatements(Database &db, const QStringList &statements)
{
    if (!db.inTransaction())
        throw StoreError(QStringLiteral("更新脚本只能在事务中执行"));
    // Installed only after the transaction check above, and kept until the function returns.
    const AuthorizerGuard guard(db.handle());
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const QString &text = statements.at(i);
        if (text.trimmed().isEmpty())
            continue;
        try {
            db.execScript(text);
        } catch (const StoreError &e) {
            throw StoreError(QStringLiteral("第 %1 条语句：%2").arg(i + 1).arg(e.message()));
        }
        // Checked after every text, so no later text ever runs outside the caller's transaction.
        if (!db.inTransaction())
            throw StoreError(QStringLiteral("第 %1 条语句结束了事务").arg(i + 1));
    }
}

} // namespace lend
