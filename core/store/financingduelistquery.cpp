/*
 * Builds and runs the financing due list. run selects the payment lines of TRZDetail still unpaid
 * (GHStu 0), joins each to its financing record by bill number and from there to the record's
 * provider for the name, keeps the lines due before the filter's exclusive end, and may narrow
 * them by start date and provider name. readRow copies each result row by column position into a
 * FinancingDueRow. columns describes the grid in the same field order and sums the amount columns
 * in the footer.
 */
#include "core/store/financingduelistquery.h"

#include "core/store/sqlconditions.h"

namespace lend {

namespace {

// Lines join their record on the bill number; financing has no give-up flag.
const char *const kSelect = R"SQL(
SELECT d.ID, d.MainID, d.BillID, p.ClientName, d.SortIdx, d.YDDate, d.BJLift, d.PayBJ,
       d.PayLX, d.PayTotal, d.GHTotal, d.NeedGH, d.GHStu
FROM TRZDetail d
LEFT JOIN TRZMain r ON r.BillID = d.BillID
LEFT JOIN TProvider p ON p.ID = r.ClientID
WHERE d.GHStu = 0 AND d.YDDate < ?)SQL";

// Columns are read by index, so these indexes must follow the SELECT list of kSelect; adding or
// moving a selected column means shifting every index after it.
FinancingDueRow readRow(const Statement &st)
{
    FinancingDueRow row;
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
    return row;
}

} // namespace

const ListColumns<FinancingDueRow> &FinancingDueListQuery::columns()
{
    using Row = FinancingDueRow;
    const auto amount = ColumnKind::Amount;
    // A function-local static: it is built on the first call, and every later call returns the
    // same object by reference.
    static const ListColumns<Row> columns{
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::id},
        {.field = "MainID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::mainId},
        {.field = "BillID",
         .title = "拆借单号",
         .footer = ColumnFooter::staticText("合计"),
         .width = 110,
         .value = &Row::billId},
        {.field = "Clientname",
         .title = "拆借人",
         .footer = ColumnFooter::count("0笔"),
         .width = 90,
         .value = &Row::clientName},
        {.field = "SortIdx",
         .title = "第X笔支付",
         .kind = ColumnKind::Integer,
         .width = 70,
         .value = &Row::instalment},
        {.field = "YDDate",
         .title = "约定支付日期",
         .kind = ColumnKind::Date,
         .width = 90,
         .value = &Row::dueDate},
        {.field = "BJLift",
         .title = "剩余应归付本金",
         .kind = amount,
         .decimals = 2,
         .width = 100,
         .value = &Row::principalBefore},
        {.field = "PayBJ",
         .title = "本期应付|本金",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .value = &Row::principalDue},
        {.field = "PayLX",
         .title = "本期应付|利息",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .value = &Row::interestDue},
        {.field = "PayTotal",
         .title = "本期应付|合计",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::amountDue},
        {.field = "GHTotal",
         .title = "已付金额",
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
         .title = "支付状态",
         .kind = ColumnKind::Code,
         .codeCaptions = {"未支付", "已支付"},
         .width = 70,
         .value = &Row::state},
    };
    return columns;
}

std::vector<FinancingDueRow> FinancingDueListQuery::run(const DueListFilter &filter) const
{
    SqlConditions conditions;
    // Without includeOlder the range start becomes a lower bound. With it no lower bound is added,
    // so every open line due before endExclusive is listed, however old.
    if (!filter.includeOlder)
        conditions.add(QStringLiteral("d.YDDate >= ?"), {filter.range.from.toIso()});
    // The name narrows the lines through two subqueries. Providers matching the name give their
    // IDs, those IDs give the bill numbers of their TRZMain records, and only lines of those bills
    // remain.
    if (!filter.name.isEmpty())
        conditions.add(
            isIn(QStringLiteral("d.BillID"),
                 selectWhere(QStringLiteral("SELECT BillID FROM TRZMain"),
                             isIn(QStringLiteral("ClientID"), providersNamed(filter.name)))));
    // andClause extends the WHERE of kSelect, which already holds the date placeholder. Lines are
    // ordered by agreed date, and lines of one day by ID.
    Statement st = m_db.prepare(QString::fromUtf8(kSelect) + conditions.andClause() +
                                QStringLiteral(" ORDER BY d.YDDate, d.ID"));
    // The first placeholder is the YDDate bound written in kSelect, so the added conditions bind
    // from position 2 on. If they also started at 1, their values would shift onto the wrong
    // placeholders.
    st.bind(1, filter.endExclusive().toIso());
    conditions.bind(st, 2);
    std::vector<FinancingDueRow> rows;
    while (st.step())
        rows.push_back(readRow(st));
    return rows;
}

} // namespace lend
