#include "core/store/loanlistquery.h"

#include "core/store/columnvalues.h"
#include "core/store/sqlconditions.h"

namespace lend {

namespace {

// The earliest open line is found through the partial index of open lines (MainID, YDDate), and
// the overdue-interest total through the (MainID, YCGHLX) index alone: both cost one index step
// per listed loan, so a short list is quick and the whole book stays within a scan of the lines.
// Two open lines on the same date give the one entered first.
const char *const kSelect = R"SQL(
SELECT m.ID, m.BillID, m.ClientID, b.Name, m.JDStart, m.JDEnd, m.Total, m.LLType, m.LLRate,
       m.JDStyle, m.YingHTotal, m.YiHTotal,
       o.YDDate, o.PayTotal - ifnull(o.GHTotal, 0), o.YCGHLXGHStu,
       m.FinStu, (SELECT sum(YCGHLX) FROM TDKYDDetail WHERE MainID = m.ID),
       m.ML, m.MLFin, m.SalerID, b.LinkName, b.Tel, b.Mobile, b.Address,
       m.UseFor, m.ZJCode, m.Industry, m.ClientType, m.MortgageAssets, m.XYXT, m.OcrDate,
       m.YWJB, m.desp, m.SZStu
FROM TDKMain m
LEFT JOIN TBuy b ON b.ID = m.ClientID
LEFT JOIN TDKYDDetail o ON o.ID = (SELECT ID FROM TDKYDDetail
                                   WHERE MainID = m.ID AND (GHStu = 0 OR GHStu = 2)
                                   ORDER BY YDDate, ID LIMIT 1)
WHERE 1 = 1)SQL";

SqlConditions conditionsOf(const LoanListFilter &filter, Date today)
{
    SqlConditions conditions;
    if (!filter.billId.isEmpty())
        conditions.add(contains(QStringLiteral("m.BillID"), filter.billId));
    if (!filter.clerk.isEmpty())
        conditions.add(contains(QStringLiteral("m.YWJB"), filter.clerk));
    if (!filter.customer.isEmpty())
        conditions.add(isIn(QStringLiteral("m.ClientID"), customersNamed(filter.customer)));
    if (filter.entryDates)
        conditions.add(
            QStringLiteral("m.OcrDate >= ? AND m.OcrDate < ?"),
            {filter.entryDates->from.toIso(), filter.entryDates->endExclusive().toIso()});
    if (filter.needsAttention)
        conditions.add(QStringLiteral("m.BillID IN (SELECT BillID FROM TDKYDDetail "
                                      "WHERE GHStu = 0 AND YDDate < ?)"),
                       {today.addDays(filter.hintDays).toIso()});
    if (filter.status != LoanStatusFilter::All)
        conditions.add(QStringLiteral("m.FinStu = ?"), {static_cast<int>(filter.status)});
    // The loan editor does not write the give-up flag, so an empty flag is a normal loan.
    if (!filter.includeGivenUp)
        conditions.add(QStringLiteral("ifnull(m.SZStu, 0) = 0"));
    return conditions;
}

LoanListRow readRow(const Statement &st)
{
    LoanListRow row;
    row.id = st.integer(0);
    row.billId = st.text(1);
    row.clientId = st.integer(2);
    row.clientName = st.text(3);
    row.startDate = st.dateTime(4);
    row.endDate = st.dateTime(5);
    row.total = st.real(6);
    row.rateType = static_cast<int>(st.integer(7));
    row.rate = st.real(8);
    row.jdStyle = static_cast<int>(st.integer(9));
    row.totalDue = st.real(10);
    row.totalRepaid = st.real(11);
    row.dhTotal = row.totalDue - row.totalRepaid;
    row.dueDate = st.dateTime(12);
    row.amountDue = st.optionalReal(13);
    row.lateInterestRepaid = optionalInt(st, 14);
    row.finishState = static_cast<int>(st.integer(15));
    row.ycghlxTotal = st.optionalReal(16);
    row.ml = st.real(17);
    row.mlFin = st.real(18);
    row.salespersonId = static_cast<int>(st.integer(19));
    row.linkName = st.text(20);
    row.tel = st.text(21);
    row.mobil = st.text(22);
    row.address = st.text(23);
    row.purpose = st.text(24);
    row.idNumber = st.text(25);
    row.industry = st.text(26);
    row.clientType = st.text(27);
    row.collateral = st.text(28);
    row.creditForm = st.text(29);
    row.enteredAt = st.dateTime(30);
    row.clerk = st.text(31);
    row.remark = st.text(32);
    row.givenUp = static_cast<int>(st.integer(33));
    return row;
}

} // namespace

LoanListFilter LoanListFilter::withNeedsAttentionApplied() const
{
    LoanListFilter applied = *this;
    if (needsAttention) {
        applied.entryDates.reset();
        applied.status = LoanStatusFilter::Open;
    }
    return applied;
}

std::vector<LoanListRow> LoanListQuery::run(const LoanListFilter &filter) const
{
    const SqlConditions conditions =
        conditionsOf(filter.withNeedsAttentionApplied(), m_clock.today());
    Statement st = m_db.prepare(QString::fromUtf8(kSelect) + conditions.andClause() +
                                QStringLiteral(" ORDER BY m.BillID DESC"));
    conditions.bind(st);
    std::vector<LoanListRow> rows;
    while (st.step())
        rows.push_back(readRow(st));
    return rows;
}

} // namespace lend
