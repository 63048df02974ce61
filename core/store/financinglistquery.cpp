#include "core/store/financinglistquery.h"

#include "core/store/columnvalues.h"
#include "core/store/sqlconditions.h"

namespace lend {

namespace {

// Two lines still to pay on the same date give the one entered first. The condition repeats the
// one of the partial index TRZDetail_OpenByRecord word for word, so the planner can use it.
const char *const kSelect = R"SQL(
SELECT r.ID, r.BillID, p.ClientName, p.MainType, r.ClientID, r.OcrDate, r.RZStart, r.RZEnd,
       r.LLType, r.LLRate, r.Total, r.YiHTotal, r.RLL, o.YDDate, o.PayTotal, r.SalerID,
       r.FinStu, r.YWJB, r.Desp, p.Address, p.LinkName, p.Tele, p.MobileCode
FROM TRZMain r
LEFT JOIN TProvider p ON p.ID = r.ClientID
LEFT JOIN TRZDetail o ON o.ID = (SELECT ID FROM TRZDetail WHERE MainID = r.ID AND GHStu = 0
                                 ORDER BY YDDate, ID LIMIT 1)
WHERE 1 = 1)SQL";

SqlConditions conditionsOf(const FinancingListFilter &filter, Date today)
{
    SqlConditions conditions;
    if (!filter.billId.isEmpty())
        conditions.add(contains(QStringLiteral("r.BillID"), filter.billId));
    if (!filter.clerk.isEmpty())
        conditions.add(contains(QStringLiteral("r.YWJB"), filter.clerk));
    if (!filter.provider.isEmpty())
        conditions.add(isIn(QStringLiteral("r.ClientID"), providersNamed(filter.provider)));
    if (filter.entryDates)
        conditions.add(
            QStringLiteral("r.OcrDate >= ? AND r.OcrDate < ?"),
            {filter.entryDates->from.toIso(), filter.entryDates->endExclusive().toIso()});
    if (filter.needsAttention)
        conditions.add(QStringLiteral("r.BillID IN (SELECT BillID FROM TRZDetail "
                                      "WHERE GHStu = 0 AND YDDate < ?)"),
                       {today.addDays(filter.hintDays).toIso()});
    if (filter.status != FinancingStatusFilter::All)
        conditions.add(QStringLiteral("r.FinStu = ?"), {static_cast<int>(filter.status)});
    if (filter.providerClass != ProviderClassFilter::All)
        conditions.add(
            QStringLiteral("r.ClientID IN (SELECT ID FROM TProvider WHERE MainType = ?)"),
            {static_cast<int>(filter.providerClass)});
    return conditions;
}

FinancingListRow readRow(const Statement &st)
{
    FinancingListRow row;
    row.id = st.integer(0);
    row.billId = st.text(1);
    row.clientName = st.text(2);
    row.mainType = optionalInt(st, 3);
    row.clientId = st.integer(4);
    row.enteredAt = st.dateTime(5);
    row.startDate = st.dateTime(6);
    row.endDate = st.dateTime(7);
    row.rateType = static_cast<int>(st.integer(8));
    row.rate = st.real(9);
    row.total = st.real(10);
    row.totalRepaid = st.real(11);
    row.dailyRate = st.real(12);
    row.dueDate = st.dateTime(13);
    row.amountDue = st.optionalReal(14);
    row.salespersonId = static_cast<int>(st.integer(15));
    row.finishState = static_cast<int>(st.integer(16));
    row.clerk = st.text(17);
    row.remark = st.text(18);
    row.address = st.text(19);
    row.linkName = st.text(20);
    row.tel = st.text(21);
    row.mobil = st.text(22);
    return row;
}

} // namespace

FinancingListFilter FinancingListFilter::withNeedsAttentionApplied() const
{
    FinancingListFilter applied = *this;
    if (needsAttention) {
        applied.entryDates.reset();
        applied.status = FinancingStatusFilter::Unsettled;
    }
    return applied;
}

std::vector<FinancingListRow> FinancingListQuery::run(const FinancingListFilter &filter) const
{
    const SqlConditions conditions =
        conditionsOf(filter.withNeedsAttentionApplied(), m_clock.today());
    Statement st = m_db.prepare(QString::fromUtf8(kSelect) + conditions.andClause() +
                                QStringLiteral(" ORDER BY r.BillID DESC"));
    conditions.bind(st);
    std::vector<FinancingListRow> rows;
    while (st.step())
        rows.push_back(readRow(st));
    return rows;
}

} // namespace lend
