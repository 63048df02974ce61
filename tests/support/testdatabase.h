// A fresh program folder with a real encrypted DB/ZYDB.dat for one test.
#pragma once

#include "core/store/database.h"
#include "core/store/datafolder.h"

#include <QTemporaryDir>

namespace lend::test {

// The same text as the key TestBook opens with, so either helper's files open with one key.
inline const QString kTestKey = QStringLiteral("test-key");

class TestDatabase
{
public:
    // The members are initialized in declaration order, so the folder exists before m_db opens it;
    // m_db is a plain member, so it stays open for the fixture's whole life.
    TestDatabase() : m_folder(m_dir.path()), m_db(m_folder.openOrCreate(kTestKey)) {}

    Database &db() { return m_db; }
    const DataFolder &folder() const { return m_folder; }
    QString path() const { return m_dir.path(); }

    // Tel, Address and SFCode are fixed values in the SQL, so only the name and mobile vary
    // between rows.
    qint64 addCustomer(const QString &name, const QString &mobile = {})
    {
        Statement st = m_db.prepare(QStringLiteral(
            "INSERT INTO TBuy (Name, Mobile, Tel, Address, SFCode) VALUES (?, ?, '0571-1', 'Hangzhou', '3301')"));
        st.bind(1, name).bind(2, mobile);
        st.exec();
        return m_db.lastInsertId();
    }

    // BankNo and Tele are fixed in the SQL; only the name varies.
    qint64 addProvider(const QString &name)
    {
        Statement st = m_db.prepare(QStringLiteral(
            "INSERT INTO TProvider (ClientName, BankNo, Tele) VALUES (?, '6222', '0571-2')"));
        st.bind(1, name);
        st.exec();
        return m_db.lastInsertId();
    }

    qint64 count(const QString &table)
    {
        Statement st = m_db.prepare(QStringLiteral("SELECT count(*) FROM ") + table);
        // The step result is ignored because count(*) always returns one row; the table name is
        // joined into the SQL text, not bound.
        st.step();
        return st.integer(0);
    }

private:
    QTemporaryDir m_dir;
    DataFolder m_folder;
    Database m_db;
};

} // namespace lend::test
