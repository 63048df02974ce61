/*
 * Builds the day-by-day liquidity view in three steps: one row is made for each day of the range,
 * two grouped queries add the sums due in and due out onto those rows, and a final pass derives
 * each day's net and a running balance that starts from the fund position's cash at hand. byWeek
 * folds the finished day rows into weeks. The two column lists describe the day and week tables
 * over the same row type. The rows must exist before addPerDay runs, because it finds each day's
 * row by its offset from the start of the range.
 */
#include "core/store/liquidityquery.h"

#include "core/store/fundpositionquery.h"

namespace lend {

namespace {

// ?1 the first day of the range, ?2 the day after its last. The lines are found through the
// index on their state and agreed date.
const char *const kDueIn = R"SQL(
SELECT substr(YDDate, 1, 10) AS Day,
       total(PayBJ - ifnull(GHBJ, 0) + PayLX - ifnull(GHLX, 0))
FROM TDKYDDetail
WHERE GHStu IN (0, 2) AND YDDate >= ?1 AND YDDate < ?2
  AND MainID NOT IN (SELECT ID FROM TDKMain WHERE SZStu = 1)
GROUP BY Day)SQL";

// Financing lines count only while GHStu is 0, each for its whole principal plus interest, with an
// empty amount read as 0. Its placeholders are bound as in kDueIn.
const char *const kDueOut = R"SQL(
SELECT substr(YDDate, 1, 10) AS Day, total(ifnull(PayBJ, 0) + ifnull(PayLX, 0))
FROM TRZDetail
WHERE GHStu = 0 AND YDDate >= ?1 AND YDDate < ?2
GROUP BY Day)SQL";

// Adds each day's sum to `field` of the row of that day.
void addPerDay(Database &db, const char *sql, const DateRange &range,
               std::vector<LiquidityRow> &days, double LiquidityRow::*field)
{
    // Each result row is one day's total, because both queries group by the first ten characters
    // of YDDate. Binding the exclusive end keeps stamps that fall on the last day with a time of
    // day inside the range.
    Statement st = db.prepare(QString::fromUtf8(sql));
    st.bind(1, range.from);
    st.bind(2, range.endExclusive());
    while (st.step()) {
        const auto day = Date::parseIso(st.text(0));
        // A day that fails to parse, or that falls outside the range, is skipped. This keeps the
        // index below within the rows run() made. For example, with the range starting on the 1st,
        // a total for the 3rd lands at index 2.
        if (!day || *day < range.from || *day > range.to)
            continue;
        // The member pointer lets one function fill either dueIn or dueOut. It adds to the value
        // rather than replacing it.
        days[static_cast<size_t>(*day - range.from)].*field += st.real(1);
    }
}

ListColumn<LiquidityRow> amountColumn(const char *field, const char *title,
                                      double LiquidityRow::*member)
{
    // Every amount column shows two decimals and sums in its footer. A caller that needs another
    // footer or width changes the returned copy.
    return {.field = QString::fromLatin1(field),
            .title = QString::fromUtf8(title),
            .kind = ColumnKind::Amount,
            .decimals = 2,
            .footer = ColumnFooter::sum(),
            .width = 110,
            .value = member};
}

// withLastDate picks the week titles and adds the lastDate column after the date column.
ListColumns<LiquidityRow> columnsWithDates(bool withLastDate)
{
    using Row = LiquidityRow;
    ListColumns<Row> columns{
        {.field = "date",
         .title = withLastDate ? QStringLiteral("周起始") : QStringLiteral("日期"),
         .kind = ColumnKind::Date,
         .footer = ColumnFooter::staticText("合计"),
         .width = 90,
         .value = &Row::date},
    };
    if (withLastDate)
        columns.push_back({.field = "lastDate",
                           .title = "周截止",
                           .kind = ColumnKind::Date,
                           .width = 90,
                           .value = &Row::lastDate});
    columns.push_back(amountColumn("dueIn", "应收借款人", &Row::dueIn));
    columns.push_back(amountColumn("dueOut", "应付拆借人", &Row::dueOut));
    columns.push_back(amountColumn("net", "净额", &Row::net));
    ListColumn<Row> running = amountColumn("running", "累计资金余额", &Row::running);
    // The running balance is already cumulative, so a summed footer would add balances together;
    // this column's footer is cleared.
    running.footer = {};
    running.width = 120;
    columns.push_back(running);
    return columns;
}

} // namespace

LiquidityView LiquidityQuery::run(const DateRange &range) const
{
    LiquidityView view;
    // The opening balance is set before the range check, so an inverted range returns the opening
    // balance with no days.
    view.opening = FundPositionQuery(m_db).cashAtHand();
    if (range.to < range.from)
        return view;
    for (Date day = range.from; day <= range.to; day = day.addDays(1))
        view.days.push_back({.date = day, .lastDate = day});
    addPerDay(m_db, kDueIn, range, view.days, &LiquidityRow::dueIn);
    addPerDay(m_db, kDueOut, range, view.days, &LiquidityRow::dueOut);
    // Example: with an opening of 100, a day with net 30 gives a running balance of 130, and a
    // following day with net -50 gives 80.
    double running = view.opening;
    for (LiquidityRow &day : view.days) {
        day.net = day.dueIn - day.dueOut;
        running += day.net;
        day.running = running;
    }
    return view;
}

// A new week starts at the first day and at each Monday. Example: a range from Saturday to the
// next Tuesday gives a week covering Saturday and Sunday, then a week covering Monday and Tuesday.
std::vector<LiquidityRow> LiquidityQuery::byWeek(const std::vector<LiquidityRow> &days)
{
    std::vector<LiquidityRow> weeks;
    for (const LiquidityRow &day : days) {
        // A week begins on a Monday (Qt's day 1) or at the start of the range.
        if (weeks.empty() || day.date.toQDate().dayOfWeek() == 1) {
            weeks.push_back({.date = day.date, .lastDate = day.date});
        }
        LiquidityRow &week = weeks.back();
        week.lastDate = day.date;
        week.dueIn += day.dueIn;
        week.dueOut += day.dueOut;
        week.net += day.net;
        // The running balance is taken from the week's last day, not summed, because each day's
        // value already includes all earlier days.
        week.running = day.running;
    }
    return weeks;
}

const ListColumns<LiquidityRow> &LiquidityQuery::dayColumns()
{
    // The function-local static is built once, on the first call, and the same reference is
    // returned after that.
    static const ListColumns<LiquidityRow> columns = columnsWithDates(false);
    return columns;
}

const ListColumns<LiquidityRow> &LiquidityQuery::weekColumns()
{
    static const ListColumns<LiquidityRow> columns = columnsWithDates(true);
    return columns;
}

} // namespace lend
