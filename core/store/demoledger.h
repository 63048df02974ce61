// The loans and financing records of the demo book, each with its history up to "today". The
// schedules come from the ledger's plans, every repayment from the ledger's own confirmation
// or early settlement, and late interest from the overdue run's formula as of its last run, so
// a demo record is one the editors could have made.
#pragma once

#include "core/ledger/records.h"
#include "core/store/demorandom.h"

#include <QString>

namespace lend {

class DemoLedger
{
public:
    // The overdue-interest run last ran a week before `today`: lines that fell due since then
    // are overdue without late interest yet.
    DemoLedger(DemoRandom &random, Date today);

    DateTime lastOverdueRun() const { return m_lastRun; }

    // A loan entered on `start` (a day before today) for the customer; `customerKind` is what
    // the loan records as 客户性质, `clerk` its 业务经办.
    LoanRecord loan(const QString &billId, Date start, qint64 customerId,
                    const QString &customerKind, const QString &clerk);
    FinancingRecord financing(const QString &billId, Date start, qint64 providerId,
                              const QString &clerk);

private:
    DateTime officeTime(Date day); // a moment of the working day
    Date generateLoanSchedule(LoanRecord &record);
    void liveLoanHistory(LoanRecord &record);
    void repayUntil(LoanRecord &record, Date until, double lateShare);
    void chargeLateInterest(LoanRecord &record);
    // Settles the loan early on a day before today, in full or in part; false when the loan
    // leaves no such day.
    bool repayEarly(LoanRecord &record, bool payOff);
    Date generateFinancingSchedule(FinancingRecord &record);

    DemoRandom &m_random;
    Date m_today;
    DateTime m_lastRun;
};

} // namespace lend
