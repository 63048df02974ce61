// The daily overdue-interest run: once a day, with the switch TPara.YQLXCalc on, every loan
// instalment with nothing repaid (GHStu 0) whose agreed date lies before today is charged
// interest by the day on its full amount due, written to YCGHLX, and the loan's YingHTotal
// follows the change. The run is one transaction: it completes or changes nothing.
#pragma once

#include "core/common/clock.h"
#include "core/ledger/ratetype.h"
#include "core/store/database.h"

#include <QString>
#include <functional>
#include <optional>

namespace lend {

class OverdueInterestRun
{
public:
    enum class Readiness {
        SwitchedOff,     // YQLXCalc is 0 (or there is no parameter row): ask again later
        AlreadyRunToday, // LastDKPdDate is today
        Due,
    };

    struct Callbacks
    {
        // Called once with the number N of overdue lines when the run is due, after they have
        // been read and before the transaction that charges them begins: the window shows
        // countMessage() here when N is not 0, with nothing locked. Should the book change
        // meanwhile, the lines are read again inside the transaction.
        std::function<void(int lines)> counted;
        // Called with k of N as lines are charged: on the first and the last line and at
        // most about a thousand times in between.
        std::function<void(int done, int total)> progress;
    };

    struct Outcome
    {
        Readiness readiness = Readiness::SwitchedOff;
        int lines = 0; // N, the overdue lines; 0 unless the run was due
    };

    OverdueInterestRun(Database &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    Readiness readiness() const;
    // Charges every overdue line and stamps LastDKPdDate with now, all in one transaction,
    // when the run is due (still due once that transaction has begun); otherwise changes
    // nothing. Throws StoreError after rolling back.
    Outcome run(const Callbacks &callbacks = {});

    // Daily rate in percent for a rate type (LLType) and its rate per period; nullopt for a
    // code outside 0..5.
    static std::optional<long double> dailyRate(RateType rateType, double ratePerPeriod);
    // Overdue interest in yuan, unrounded: amount × days × daily rate / 100, where days is the
    // time from the agreed date to now rounded to whole days, halves to the even neighbour.
    static double overdueInterest(double amountDue, double daysOverdue, long double dailyRate);

    static QString countMessage(int lines);
    static QString progressCaption(int done, int total);
    static QString finishedCaption();

private:
    Database &m_db;
    const Clock &m_clock;
};

} // namespace lend
