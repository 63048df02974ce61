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

std::vector<FinancingDueRow> FinancingDueListQuery::run(const DueListFilter &filter) const
{
    SqlConditions conditions;
    if (!filter.includeOlder)
        conditions.add(QStringLiteral("d.YDDate >= ?"), {filter.range.from.toIso()});
    if (!filter.name.isEmpty())
        conditions.add(
            isIn(QStringLiteral("d.BillID"),
                 selectWhere(QStringLiteral("SELECT BillID FROM TRZMain"),
                             isIn(QStringLiteral("ClientID"), providersNamed(filter.name)))));
    Statement st = m_db.prepare(QString::fromUtf8(kSelect) + conditions.andClause() +
                                QStringLiteral(" ORDER BY d.YDDate, d.ID"));
    st.bind(1, filter.endExclusive().toIso());
    conditions.bind(st, 2);
    std::vector<FinancingDueRow> rows;
    while (st.step())
        rows.push_back(readRow(st));
    return rows;
}

} // namespace lend
