/*
 * Reads the open loan due lines for the due list. run() appends optional conditions for the start
 * of the range and for the customer's name to the fixed SELECT, whose own placeholder is the end
 * of the range. It binds the values in placeholder order and turns each result row into a
 * LoanDueRow by column position. columns() describes how the grid and lendctl show those rows.
 * shownNoticeDate blanks notice stamps at or before day 100.
 */
#include "core/store/loanduelistquery.h"

#include "core/store/sqlconditions.h"

namespace lend {

namespace {

// Lines join their loan on the bill number. A line whose loan is given up (SZStu 1) is left
// out; a line without a loan row stays, with an empty name. The covering index of open lines
// by (GHStu, YDDate) reads only the open lines of the range and every column taken from them,
// and the loan's party and give-up flag come from the covering index by bill number: neither
// table's pages are read.
const char *const kSelect = R"SQL(
SELECT d.ID, d.MainID, d.BillID, b.Name, d.SortIdx, d.YDDate, d.BJLift, d.PayBJ, d.PayLX,
       d.PayTotal, d.GHTotal, d.NeedGH, d.GHStu, d.YCGHLX, d.YCGHLXGHStu, d.RecentTZDate,
       d.RecentTZDesp, d.GHBJ, d.GHLX
FROM TDKYDDetail d
LEFT JOIN TDKMain m INDEXED BY TDKMain_BillIDParty ON m.BillID = d.BillID
LEFT JOIN TBuy b ON b.ID = m.ClientID
WHERE (d.GHStu = 0 OR d.GHStu = 2) AND d.YDDate < ? AND ifnull(m.SZStu, 0) <> 1)SQL";

// The column indexes follow the order of kSelect's SELECT list, so adding or moving a selected
// column needs the same change here. The instalment and the two state codes are narrowed to int.
LoanDueRow readRow(const Statement &st)
{
    LoanDueRow row;
    row.id = st.integer(0);
    row.mainId = st.integer(1);
    row.billId = st.text(2);
    row.clientName = st.text(3);
    row.instalment = static_cast<int>(st.integer(4));
    row.dueDate = st.dateTime(5);
    row.principalBefore = st.real(6);
    row.principalDue = st.real(7);
    row.interestDue = st.real(8);
    row.amountDue = st.real(9);
    row.amountRepaid = st.real(10);
    row.amountToRepay = st.real(11);
    row.state = static_cast<int>(st.integer(12));
    row.lateInterest = st.real(13);
    row.lateInterestRepaid = static_cast<int>(st.integer(14));
    row.lastNoticeDate = st.dateTime(15);
    row.lastNoticeText = st.text(16);
    row.principalRepaid = st.real(17);
    row.interestRepaid = st.real(18);
    return row;
}

} // namespace

// A stamp is returned only if its serial day is strictly above 100. An empty optional, or a stamp
// on day 100 or earlier, gives nothing, and the cell stays blank.
std::optional<DateTime> shownNoticeDate(const std::optional<DateTime> &stored)
{
    constexpr double kFirstShownDay = 100; // 1900-04-09 on the day scale
    if (stored && stored->serialDays() > kFirstShownDay)
        return stored;
    return std::nullopt;
}

const ListColumns<LoanDueRow> &LoanDueListQuery::columns()
{
    using Row = LoanDueRow;
    const auto amount = ColumnKind::Amount;
    // The grid's code tables name the states 0 and 1; lendctl names a partly repaid line too.
    static const QStringList states{"未归还", "已归还", "部分还"};
    // Built once, in the grid's order. The hidden ID, MainID and NeedGH columns are neither shown
    // by the grid nor printed by lendctl.
    static const ListColumns<Row> columns{
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::id},
        {.field = "MainID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::mainId},
        {.field = "BillID",
         .title = "贷款单号",
         .footer = ColumnFooter::staticText("合计"),
         .width = 110,
         .value = &Row::billId},
        {.field = "Clientname",
         .title = "顾客名称",
         .footer = ColumnFooter::count("0笔"),
         .width = 90,
         .value = &Row::clientName},
        {.field = "SortIdx",
         .title = "第X笔还款",
         .kind = ColumnKind::Integer,
         .width = 70,
         .value = &Row::instalment},
        {.field = "YDDate",
         .title = "约定归还日期",
         .kind = ColumnKind::Date,
         .width = 90,
         .value = &Row::dueDate},
        {.field = "BJLift",
         .title = "剩余应归还本金",
         .kind = amount,
         .decimals = 2,
         .width = 100,
         .value = &Row::principalBefore},
        {.field = "PayBJ",
         .title = "本期应还|本金",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .value = &Row::principalDue},
        {.field = "PayLX",
         .title = "本期应还|利息",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .value = &Row::interestDue},
        {.field = "PayTotal",
         .title = "本期应还|合计",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::amountDue},
        {.field = "GHTotal",
         .title = "已归还金额",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::amountRepaid},
        {.field = "NeedGH",
         .kind = amount,
         .decimals = 2,
         .hidden = true,
         .value = &Row::amountToRepay},
        {.field = "GHStu",
         .title = "归还状态",
         .kind = ColumnKind::Code,
         .codeCaptions = states,
         .gridCodeCount = 2,
         .width = 70,
         .value = &Row::state},
        {.field = "YCGHLX",
         .title = "逾期归还利息",
         .kind = amount,
         .decimals = 2,
         .width = 90,
         .value = &Row::lateInterest},
        {.field = "YCGHLXGHStu",
         .title = "逾期利息归还状态",
         .kind = ColumnKind::Code,
         .codeCaptions = states,
         .gridCodeCount = 2,
         .width = 100,
         .value = &Row::lateInterestRepaid},
        {.field = "RecentTZDate",
         .title = "最近催款日期",
         .kind = ColumnKind::DateTime,
         .width = 90,
         .gridFormat = "yy-MM-dd",
         .value = [](const Row &row) { return ColumnValue(shownNoticeDate(row.lastNoticeDate)); }},
        {.field = "RecentTZDesp",
         .title = "最近催款说明",
         .kind = ColumnKind::Lines,
         .width = 160,
         .value = &Row::lastNoticeText},
    };
    return columns;
}

std::vector<LoanDueRow> LoanDueListQuery::run(const DueListFilter &filter) const
{
    SqlConditions conditions;
    // Without a lower bound, every open line due before the end of the range is listed, including
    // lines overdue since long before the range.
    if (!filter.includeOlder)
        conditions.add(QStringLiteral("d.YDDate >= ?"), {filter.range.from.toIso()});
    // The name filter keeps only lines whose bill number belongs to a loan of a customer with that
    // name, through nested IN subqueries.
    if (!filter.name.isEmpty())
        conditions.add(
            isIn(QStringLiteral("d.BillID"),
                 selectWhere(QStringLiteral("SELECT BillID FROM TDKMain"),
                             isIn(QStringLiteral("ClientID"), customersNamed(filter.name)))));
    // The conditions are joined with AND after kSelect's own WHERE. Ordering by date and then by
    // ID puts the lines of one day in the order they were entered.
    Statement st = m_db.prepare(QString::fromUtf8(kSelect) + conditions.andClause() +
                                QStringLiteral(" ORDER BY d.YDDate, d.ID"));
    // The exclusive end fills kSelect's own placeholder, which comes first in the text. The
    // conditions' values therefore start at index 2, matching the order in which their text was
    // appended.
    st.bind(1, filter.endExclusive().toIso());
    conditions.bind(st, 2);
    std::vector<LoanDueRow> rows;
    while (st.step())
        rows.push_back(readRow(st));
    return rows;
}

} // namespace lend
