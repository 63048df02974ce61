// A small book for store tests: a fresh program folder with a real encrypted database, and
// one-line inserts of customers, providers, loans, financing records and their lines with
// plain INSERT statements. Every field has a default, so a test names only the fields that
// matter to it; those left out take the values the editors write for a new record.
#pragma once

#include "core/store/database.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace lend::test {

struct Customer
{
    QString name{};
    QString code{}; // pinyin initials of the name when left empty
    QString linkName{};
    QString tel{};
    QString mobile{};
    QString address{};
};

struct Provider
{
    QString name{};
    QString code{};   // pinyin initials of the name when left empty
    int mainType = 0; // 0 "外拆", 1 "自有"
    QString linkName{};
    QString tel{};
    QString mobile{};
    QString address{};
};

struct Loan
{
    QString billId{};
    qint64 client = 0;
    QString enteredAt = QStringLiteral("2024-01-01 09:00:00");
    QString startDate = QStringLiteral("2024-01-01");
    QString endDate = QStringLiteral("2024-12-31");
    double total = 0;
    int rateType = 1;
    double rate = 1.5;
    QString clerk{};
    double totalDue = 0;
    double totalRepaid = 0;
    int finishState = 0;
    std::optional<int> givenUp = 0; // empty as a loan the editor has saved, which never writes it
    double estimatedProfit = 0;
    double actualProfit = 0;
    QString purpose{};
    QString remark{};
};

struct LoanLine
{
    qint64 loan = 0; // the loan's ID; the bill number is copied from it
    int instalment = 1;
    QString dueDate{};
    double principalDue = 0;
    double interestDue = 0;
    int state = 0;
    // Repaid amounts; empty as on a line never repaid.
    std::optional<double> amountRepaid{};
    std::optional<double> principalRepaid{};
    std::optional<double> interestRepaid{};
    double principalBefore = 0;
    double lateInterest = 0;
    int lateInterestRepaid = 0;
    QString lastNoticeDate{};
    QString lastNoticeText{};
};

struct Financing
{
    QString billId{};
    qint64 provider = 0;
    QString enteredAt = QStringLiteral("2024-01-01 09:00:00");
    QString startDate = QStringLiteral("2024-01-01");
    QString endDate = QStringLiteral("2024-12-31");
    double total = 0;
    double totalRepaid = 0;
    int rateType = 1;
    double rate = 1.0;
    int finishState = 0;
    QString clerk{};
    QString remark{};
};

struct FinancingLine
{
    qint64 financing = 0; // the record's ID; the bill number is copied from it
    int instalment = 1;
    QString dueDate{};
    double principalDue = 0;
    double interestDue = 0;
    int state = 0;
    double amountRepaid = 0;
    double principalBefore = 0;
};

class TestBook
{
public:
    TestBook();
    TestBook(const TestBook &) = delete;
    TestBook &operator=(const TestBook &) = delete;

    bool isValid() const { return m_db.has_value(); }
    Database &db() { return *m_db; }
    // The book's program folder, ending with '/' (DB/ZYDB.dat lies below it).
    QString programPath() const { return m_dir.path() + u'/'; }

    qint64 add(const Customer &customer);
    qint64 add(const Provider &provider);
    qint64 add(const Loan &loan);
    qint64 add(const LoanLine &line);
    qint64 add(const Financing &financing);
    qint64 add(const FinancingLine &line);

private:
    QTemporaryDir m_dir;
    std::optional<Database> m_db;
    QHash<qint64, QString> m_loanBills;
    QHash<qint64, QString> m_financingBills;
};

} // namespace lend::test
