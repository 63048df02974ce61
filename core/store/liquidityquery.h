// The liquidity view "资金缺口": for each day of a range, the money due in from borrowers (open
// loan lines by agreed date), the money due out to providers (open financing lines), the net of
// the two and its running total from the cash at hand that the fund position gives on the day
// before the range. A day whose running total is below zero is a day the money runs short.
#pragma once

#include "core/common/date.h"
#include "core/store/database.h"
#include "core/store/daterange.h"
#include "core/store/listcolumn.h"

#include <vector>

namespace lend {

struct LiquidityRow
{
    Date date;          // the day; for a week its first day in the range
    Date lastDate;      // the same day; for a week its last day in the range
    double dueIn = 0;   // PayBJ - GHBJ + PayLX - GHLX of open lines of loans not given up
    double dueOut = 0;  // PayBJ + PayLX of financing lines not yet paid
    double net = 0;     // dueIn - dueOut
    double running = 0; // the cash at hand at the end of the day (of the week)

    bool isShort() const { return running < 0; }
};

struct LiquidityView
{
    double opening = 0;             // cash at hand of the fund position on the day before the range
    std::vector<LiquidityRow> days; // one per day of the range, in date order
};

class LiquidityQuery
{
public:
    explicit LiquidityQuery(Database &db) : m_db(db) {}

    // Loan lines count while not repaid or partly repaid (GHStu 0 or 2), with what is still
    // open on them; financing lines while not paid (GHStu 0), whole. Given-up loans are
    // expected to bring in nothing. Overdue interest is not counted.
    LiquidityView run(const DateRange &range) const;

    // The days in calendar weeks from Monday to Sunday, cut at the ends of the range; each
    // week's running total is that of its last day.
    static std::vector<LiquidityRow> byWeek(const std::vector<LiquidityRow> &days);

    // The day view's columns (date, dueIn, dueOut, net, running) and the week view's, which
    // add the week's last day.
    static const ListColumns<LiquidityRow> &dayColumns();
    static const ListColumns<LiquidityRow> &weekColumns();

private:
    Database &m_db;
};

} // namespace lend
