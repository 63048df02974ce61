// A fresh program folder with a real encrypted DB/ZYDB.dat for the collection and data-care
// tests, and plain INSERTs for the rows they need.
#pragma once

#include "core/common/appsettings.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"

#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace lend::test {

// The members must keep their declared order: m_dir has to exist before m_folder reads its path,
// and m_folder before m_db is opened from it.
class CollectFixture
{
public:
    // The database is created in the fresh temporary folder; m_db is optional so that tests can
    // close and reopen the same file.
    CollectFixture() : m_folder(m_dir.path()) { m_db.emplace(m_folder.openOrCreate(key())); }

    // Every open uses this one key, so reopenDatabase can read the file the constructor created.
    static QString key() { return QString::fromLatin1(AppSettings::kDefaultDatabaseKey); }
    // Only the temporary folder is checked; whether the database opened is not.
    bool isValid() const { return m_dir.isValid(); }
    const DataFolder &folder() const { return m_folder; }
    // m_db is dereferenced unchecked, so this must not be called between closeDatabase and
    // reopenDatabase.
    Database &db() { return *m_db; }
    // Destroying the Database closes the file, so a test can examine it on disk or reopen it.
    void closeDatabase() { m_db.reset(); }
    // openExisting rather than openOrCreate, so this relies on the file made by the constructor.
    void reopenDatabase() { m_db.emplace(m_folder.openExisting(key())); }

    // Only the name and mobile are written; other columns keep their table defaults.
    qint64 addCustomer(const QString &name, const QString &mobile)
    {
        db().prepare(QStringLiteral("INSERT INTO TBuy (Name, Mobile) VALUES (?, ?)"))
            .bind(1, name)
            .bind(2, mobile)
            .exec();
        return db().lastInsertId();
    }

    // YiHTotal and FinStu are always 0; givenUp goes to SZStu and defaults to 0.
    qint64 addLoan(const QString &billId, qint64 clientId, int rateType, double rate,
                   double dueTotal, int givenUp = 0)
    {
        db().prepare(QStringLiteral("INSERT INTO TDKMain (BillID, ClientID, LLType, LLRate, "
                                    "YingHTotal, YiHTotal, FinStu, SZStu) "
                                    "VALUES (?, ?, ?, ?, ?, 0, 0, ?)"))
            .bind(1, billId)
            .bind(2, clientId)
            .bind(3, rateType)
            .bind(4, rate)
            .bind(5, dueTotal)
            .bind(6, givenUp)
            .exec();
        return db().lastInsertId();
    }

    // A loan instalment with its agreed date as stored, amount due, state (GHStu) and overdue
    // interest (NULL when not given).
    qint64 addLine(qint64 loanId, const QString &billId, const QString &agreedDate,
                   double amountDue, int state = 0, std::optional<double> overdueInterest = {})
    {
        // GHTotal is always written as 0, whatever the state.
        db().prepare(QStringLiteral("INSERT INTO TDKYDDetail (MainID, BillID, YDDate, PayTotal, "
                                    "GHStu, YCGHLX, GHTotal) VALUES (?, ?, ?, ?, ?, ?, 0)"))
            .bind(1, loanId)
            .bind(2, billId)
            .bind(3, agreedDate)
            .bind(4, amountDue)
            .bind(5, state)
            .bind(6, overdueInterest)
            .exec();
        return db().lastInsertId();
    }

    // Sets the principal and interest due and repaid of a line.
    void setLineAmounts(qint64 lineId, double principalDue, double principalRepaid,
                        double interestDue, double interestRepaid)
    {
        // The affected row count is not checked, so an unknown lineId changes nothing without any
        // failure.
        db()
            .prepare(QStringLiteral(
                "UPDATE TDKYDDetail SET PayBJ = ?, GHBJ = ?, PayLX = ?, GHLX = ? WHERE ID = ?"))
            .bind(1, principalDue)
            .bind(2, principalRepaid)
            .bind(3, interestDue)
            .bind(4, interestRepaid)
            .bind(5, lineId)
            .exec();
    }

    // FinStu is always written as 0.
    qint64 addFinancing(const QString &billId)
    {
        db().prepare(QStringLiteral("INSERT INTO TRZMain (BillID, FinStu) VALUES (?, 0)"))
            .bind(1, billId)
            .exec();
        return db().lastInsertId();
    }

    // Every financing line gets the same fixed agreed date; only the state varies.
    qint64 addFinancingLine(qint64 recordId, const QString &billId, int state)
    {
        db()
            .prepare(QStringLiteral(
                "INSERT INTO TRZDetail (MainID, BillID, YDDate, GHStu) VALUES (?, ?, ?, ?)"))
            .bind(1, recordId)
            .bind(2, billId)
            .bind(3, QStringLiteral("2024-05-01"))
            .bind(4, state)
            .exec();
        return db().lastInsertId();
    }

    // The UPDATE has no WHERE, so it sets every TPara row; an empty lastRun is stored as NULL.
    void setParameters(int overdueCalcOn, const QString &lastRun)
    {
        db().prepare(QStringLiteral("UPDATE TPara SET YQLXCalc = ?, LastDKPdDate = ?"))
            .bind(1, overdueCalcOn)
            .bind(2, lastRun.isEmpty() ? QVariant() : QVariant(lastRun))
            .exec();
    }

    // First column of the first row as text (empty for NULL or no row).
    QString value(const QString &sql, qint64 id = -1)
    {
        // The id is bound to the first placeholder only when it is 0 or more, e.g. value("SELECT
        // Name FROM TBuy WHERE ID = ?", 3); with the default -1 the SQL must have no placeholder.
        Statement st = db().prepare(sql);
        if (id >= 0)
            st.bind(1, id);
        return st.step() ? st.text(0) : QString();
    }

    // Same binding rule as value(); returns 0.0 when the query yields no row.
    double real(const QString &sql, qint64 id = -1)
    {
        Statement st = db().prepare(sql);
        if (id >= 0)
            st.bind(1, id);
        return st.step() ? st.real(0) : 0.0;
    }

    qint64 count(const QString &table)
    {
        // Table names come from the tests themselves.
        Statement st = db().prepare(QStringLiteral("SELECT count(*) FROM ") + table);
        // count(*) always yields one row, so -1 appears only if the query fails to return one.
        return st.step() ? st.integer(0) : -1;
    }

private:
    QTemporaryDir m_dir;
    DataFolder m_folder;
    // Optional so that closeDatabase can drop the connection and reopenDatabase can replace it.
    std::optional<Database> m_db;
};

} // namespace lend::test
