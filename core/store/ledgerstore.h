// Loading and saving loans (TDKMain, TDKYDDetail) and financing records (TRZMain, TRZDetail)
// with their attachment rows (TDKFJ). A save writes header, lines and attachments in one
// transaction: when any part fails, nothing changes and the record in memory keeps its state.
#pragma once

#include "core/common/clock.h"
#include "core/ledger/lprhistory.h"
#include "core/ledger/records.h"
#include "core/store/database.h"

#include <QStringList>

#include <optional>

namespace lend {

// The contact fields filled in when a customer or provider is picked.
struct PartyContact
{
    QString name;
    QString linkName;
    QString tel;
    QString mobile;
    QString address;
    QString idNumber; // customer: SFCode
    QString bankNo;   // provider: BankNo
};

// Binds the TDKMain columns a loan save writes, from BillID to desp (parameters 1 to 20) in
// the order of the save's statement; returns the next parameter index.
int bindLoanHeaderColumns(Statement &st, const LoanHeader &h);

class LoanStore
{
public:
    LoanStore(Database &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // A new loan as the editor opens it: entered now, from today for 30 days, a day rate; the
    // bill number comes from nextBillId().
    LoanRecord newRecord();
    // The saved loan, or nothing when there is no such loan. Throws StoreError.
    std::optional<LoanRecord> load(qint64 id);
    std::optional<qint64> idOfBill(const QString &billId);

    // Today's next bill number: the prefix ("D" loans, "R" financing), the day as yyyyMMdd and
    // the day's sequence number, four digits at least (five and more written in full).
    QString nextBillId();
    // Empty, or used by another record of the same ledger.
    std::optional<QString> billIdRefusal(const QString &billId, qint64 ownId);

    // Writes the record; a new loan gets its key and every line and attachment its key only
    // once everything is committed. Throws StoreError and leaves record and database unchanged.
    void save(LoanRecord &record);

    PartyContact customer(qint64 id);
    // The one-year LPR history the rate check of a loan takes its cap from.
    LprHistory lprHistory();
    // The values already used in a free-text column, for the editor's suggestion lists
    // (UseFor, Industry, ClientType, XYXT, YWJB); any other column is refused.
    QStringList suggestions(const QString &column);

private:
    Database &m_db;
    const Clock &m_clock;
};

class FinancingStore
{
public:
    FinancingStore(Database &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // A new record: entered and started today, ending in 365 days, a day rate; the bill number
    // comes from nextBillId().
    FinancingRecord newRecord();
    std::optional<FinancingRecord> load(qint64 id);
    std::optional<qint64> idOfBill(const QString &billId);

    // Today's next bill number: the prefix ("D" loans, "R" financing), the day as yyyyMMdd and
    // the day's sequence number, four digits at least (five and more written in full).
    QString nextBillId();
    // Empty, or used by another record of the same ledger.
    std::optional<QString> billIdRefusal(const QString &billId, qint64 ownId);

    // Remarks left empty are stored as one blank.
    void save(FinancingRecord &record);

    PartyContact provider(qint64 id);

private:
    Database &m_db;
    const Clock &m_clock;
};

} // namespace lend
