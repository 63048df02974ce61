/*
 * Lists loans for the loan list. forEach applies the needs-attention override to the filter, turns
 * the filter into conditions after a fixed SELECT of loans and their customers, and reads each row
 * by position. Before handing each row to the caller, it lets LineFlags set two flags computed
 * from the loan's lines: whether principal is left unscheduled, and whether the rate is above the
 * legal cap under the LPR history. run() collects the same rows into a vector. One LineFlags
 * object, with one prepared statement, serves every row of a call.
 */
#include "core/store/loanlistquery.h"

#include "core/ledger/ratecheck.h"
#include "core/ledger/ratetype.h"
#include "core/store/columnvalues.h"
#include "core/store/lprstore.h"
#include "core/store/sqlconditions.h"

namespace lend {

namespace {

// The earliest open line's figures come from the covering partial index of open lines (MainID,
// YDDate, …), and the overdue-interest total from the (MainID, YCGHLX) index: index steps per
// listed loan and never a page of the lines' table, so a short list is quick and the whole book
// stays near a scan of the lines. Two open lines on the same date give the one entered first.
const char *const kSelect = R"SQL(
SELECT m.ID, m.BillID, m.ClientID, b.Name, m.JDStart, m.JDEnd, m.Total, m.LLType, m.LLRate,
       m.JDStyle, m.YingHTotal, m.YiHTotal,
       (SELECT YDDate FROM TDKYDDetail WHERE MainID = m.ID AND (GHStu = 0 OR GHStu = 2)
        ORDER BY YDDate, ID LIMIT 1),
       (SELECT PayTotal - ifnull(GHTotal, 0) FROM TDKYDDetail
        WHERE MainID = m.ID AND (GHStu = 0 OR GHStu = 2) ORDER BY YDDate, ID LIMIT 1),
       (SELECT YCGHLXGHStu FROM TDKYDDetail WHERE MainID = m.ID AND (GHStu = 0 OR GHStu = 2)
        ORDER BY YDDate, ID LIMIT 1),
       m.FinStu, (SELECT sum(YCGHLX) FROM TDKYDDetail WHERE MainID = m.ID),
       m.ML, m.MLFin, m.SalerID, b.LinkName, b.Tel, b.Mobile, b.Address,
       m.UseFor, m.ZJCode, m.Industry, m.ClientType, m.MortgageAssets, m.XYXT, m.OcrDate,
       m.YWJB, m.desp, m.SZStu
FROM TDKMain m
LEFT JOIN TBuy b ON b.ID = m.ClientID
WHERE 1 = 1)SQL";

// Each filter field adds a condition only when it is set. With nothing set, only the given-up
// condition is added, and none at all when includeGivenUp is true. conditions.bind binds the
// values in the order they were added here.
SqlConditions conditionsOf(const LoanListFilter &filter, Date today)
{
    SqlConditions conditions;
    if (!filter.billId.isEmpty())
        conditions.add(
            contains(QStringLiteral("m.BillID"), filter.billId, QStringLiteral("TDKMain.BillID")));
    if (!filter.clerk.isEmpty())
        conditions.add(
            contains(QStringLiteral("m.YWJB"), filter.clerk, QStringLiteral("TDKMain.YWJB")));
    if (!filter.customer.isEmpty())
        conditions.add(isIn(QStringLiteral("m.ClientID"), customersNamed(filter.customer)));
    // The entry dates form a half-open interval: from <= OcrDate < the day after the last day, so
    // stamps with a time of day on the last day still count.
    if (filter.entryDates)
        conditions.add(
            QStringLiteral("m.OcrDate >= ? AND m.OcrDate < ?"),
            {filter.entryDates->from.toIso(), filter.entryDates->endExclusive().toIso()});
    // A loan needs attention if any of its lines with GHStu 0 is due before today plus hintDays.
    // Partly repaid lines are not counted. Example: if today is the 10th and hintDays is 3, lines
    // due up to the 12th count.
    if (filter.needsAttention)
        conditions.add(QStringLiteral("m.BillID IN (SELECT BillID FROM TDKYDDetail "
                                      "WHERE GHStu = 0 AND YDDate < ?)"),
                       {today.addDays(filter.hintDays).toIso()});
    // The enum is compared as its integer, so each LoanStatusFilter value other than All must
    // equal the FinStu code it selects.
    if (filter.status != LoanStatusFilter::All)
        conditions.add(QStringLiteral("m.FinStu = ?"), {static_cast<int>(filter.status)});
    // The loan editor does not write the give-up flag, so an empty flag is a normal loan.
    if (!filter.includeGivenUp)
        conditions.add(QStringLiteral("ifnull(m.SZStu, 0) = 0"));
    return conditions;
}

// The column indexes follow kSelect's SELECT list. stillOwed is derived rather than read.
LoanListRow readRow(const Statement &st)
{
    LoanListRow row;
    row.id = st.integer(0);
    row.billId = st.text(1);
    row.clientId = st.integer(2);
    row.clientName = st.text(3);
    row.startDate = st.dateTime(4);
    row.endDate = st.dateTime(5);
    row.amount = st.real(6);
    row.rateType = static_cast<int>(st.integer(7));
    row.rate = st.real(8);
    row.planStyle = static_cast<int>(st.integer(9));
    row.totalDue = st.real(10);
    row.totalRepaid = st.real(11);
    // Example: a total due of 1200 with 450 repaid gives 750 still owed.
    row.stillOwed = row.totalDue - row.totalRepaid;
    row.dueDate = st.dateTime(12);
    // The three figures of the earliest open line come from subqueries that give NULL when the
    // loan has no open line. Such a loan keeps these values empty, or empty for the earlier ones.
    row.amountDue = st.optionalReal(13);
    row.lateInterestRepaid = optionalInt(st, 14);
    row.finishState = static_cast<int>(st.integer(15));
    // sum() over a loan without lines gives NULL, so the total stays empty instead of showing 0.
    row.lateInterestTotal = st.optionalReal(16);
    row.estimatedProfit = st.real(17);
    row.actualProfit = st.real(18);
    row.salespersonId = static_cast<int>(st.integer(19));
    row.linkName = st.text(20);
    row.tel = st.text(21);
    row.mobile = st.text(22);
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

// Both flags come from the loan's lines in key order, the order of its schedule, read through
// the covering index of line figures in loan and key order.
class LineFlags
{
public:
    // The lines statement is prepared once and reused for every loan of the listing. The LPR
    // history is moved in and read by every rate check.
    LineFlags(Database &db, LprHistory history)
        : m_history(std::move(history)),
          m_lines(db.prepare(QStringLiteral("SELECT YDDate, PayTotal, BJLift - PayBJ FROM "
                                            "TDKYDDetail WHERE MainID = ? ORDER BY ID")))
    {
    }

    // The cash flows begin with the loan amount paid out on the start date as a negative flow.
    // Then each line adds its PayTotal on its agreed date, or on the start date when it has none.
    // left ends as BJLift - PayBJ of the last line in ID order.
    void add(LoanListRow &row)
    {
        const Date start = row.startDate ? row.startDate->date() : Date();
        // The vector is reused from row to row, so it is cleared first.
        m_flows.clear();
        m_flows.push_back({start, -row.amount});
        double left = 0;
        // The statement is rebound for each loan and reset after its rows are read. Without the
        // reset, the next loan's bind and step would not start afresh.
        m_lines.bind(1, row.id);
        while (m_lines.step()) {
            const std::optional<DateTime> due = m_lines.dateTime(0);
            m_flows.push_back({due ? due->date() : start, m_lines.real(1)});
            left = m_lines.real(2);
        }
        m_lines.reset();
        // The flag is 1 only when the loan has at least one line and the last line leaves at least
        // 0.01 of principal after its payment. Example: BJLift 5000 and PayBJ 3000 leave 2000, so
        // the flag is 1. A loan without lines gets 0.
        row.principalUnscheduled = m_flows.size() > 1 && left >= 0.01 ? 1 : 0;
        // With only the payout flow there is nothing to compare, and aboveLegalCap is left as
        // readRow made it.
        if (m_flows.size() < 2)
            return;
        // Most loans are clearly within or above the cap, which one pass over the payments
        // shows; the rate itself is solved for only for the others.
        if (const std::optional<bool> above = aboveCapWithoutSolving(start, m_flows, m_history)) {
            row.aboveLegalCap = *above ? 1 : 0;
            return;
        }
        const RateCheck check =
            checkRate(rateTypeFromCode(row.rateType), row.rate, start, m_flows, m_history);
        // When no effective annual rate can be found, the cap flag is left unchanged.
        if (check.effectiveAnnualRate)
            row.aboveLegalCap = check.aboveCap ? 1 : 0;
    }

private:
    LprHistory m_history;
    Statement m_lines;
    std::vector<CashFlow> m_flows;
};

} // namespace

// Built once on the first call. The order of the entries is the grid's column order.
const ListColumns<LoanListRow> &LoanListQuery::columns()
{
    using Row = LoanListRow;
    const auto amount = ColumnKind::Amount;
    const auto code = ColumnKind::Code;
    const auto date = ColumnKind::Date;
    // Money shows one decimal in this grid, the overdue-interest total two.
    static const ListColumns<Row> columns{
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::id},
        {.field = "BillID",
         .title = "借贷单号",
         .footer = ColumnFooter::staticText("合计"),
         .width = 110,
         .value = &Row::billId},
        {.field = "ClientID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::clientId},
        {.field = "ClientName",
         .title = "顾客名称",
         .footer = ColumnFooter::count("0条"),
         .width = 90,
         .value = &Row::clientName},
        {.field = "JDStart", .title = "借贷日期", .kind = date, .value = &Row::startDate},
        {.field = "JDEnd", .title = "归还截止", .kind = date, .value = &Row::endDate},
        {.field = "Total",
         .title = "贷款金额",
         .kind = amount,
         .decimals = 1,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::amount},
        {.field = "LLType",
         .title = "利率类型",
         .kind = code,
         .codeCaptions = rateTypeCaptions(),
         .width = 60,
         .value = &Row::rateType},
        {.field = "LLRate",
         .title = "利率(%)",
         .kind = ColumnKind::Decimal,
         .decimals = 4,
         .width = 60,
         .value = &Row::rate},
        {.field = "JDStyle", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::planStyle},
        {.field = "YingHTotal",
         .title = "应还总额",
         .kind = amount,
         .decimals = 1,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::totalDue},
        {.field = "YiHTotal",
         .title = "已还金额",
         .kind = amount,
         .decimals = 1,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::totalRepaid},
        {.field = "DHTotal",
         .kind = amount,
         .decimals = 1,
         .hidden = true,
         .value = &Row::stillOwed},
        {.field = "YDDate", .title = "最近应还|约定日期", .kind = date, .value = &Row::dueDate},
        {.field = "PayTotal",
         .title = "最近应还|应归还",
         .kind = amount,
         .decimals = 1,
         .footer = ColumnFooter::sum(),
         .value = &Row::amountDue},
        // The grid shows this state code as a number ("0.00"); lendctl prints its caption.
        {.field = "YCGHLXGHStu",
         .title = "最近应还|逾期利息",
         .kind = code,
         .decimals = 2,
         .codeCaptions = {"未归还", "已归还"},
         .gridCodeCount = 0,
         .width = 70,
         .value = &Row::lateInterestRepaid},
        {.field = "FinStu",
         .title = "归还状态",
         .kind = code,
         .codeCaptions = {"未还", "已还"},
         .width = 60,
         .value = &Row::finishState},
        {.field = "YCGHLXTotal",
         .title = "归还延期利息",
         .kind = amount,
         .decimals = 2,
         .value = &Row::lateInterestTotal},
        {.field = "ML",
         .title = "预估毛利",
         .kind = amount,
         .decimals = 1,
         .footer = ColumnFooter::sum(),
         .value = &Row::estimatedProfit},
        {.field = "MLFin",
         .title = "实际利润",
         .kind = amount,
         .decimals = 1,
         .footer = ColumnFooter::sum(),
         .value = &Row::actualProfit},
        {.field = "SalerID",
         .kind = ColumnKind::Integer,
         .hidden = true,
         .value = &Row::salespersonId},
        {.field = "LinkName", .hidden = true, .value = &Row::linkName},
        {.field = "Tel", .title = "联系电话", .width = 90, .value = &Row::tel},
        {.field = "Mobil", .title = "联系手机", .width = 90, .value = &Row::mobile},
        {.field = "Address", .title = "联系地址", .width = 120, .value = &Row::address},
        {.field = "UseFor", .title = "贷款用途", .value = &Row::purpose},
        {.field = "ZJCode", .title = "证件号码", .width = 120, .value = &Row::idNumber},
        {.field = "Industry", .title = "所属行业", .value = &Row::industry},
        {.field = "ClientType", .title = "客户性质", .value = &Row::clientType},
        {.field = "MortgageAssets", .title = "抵债资产", .width = 100, .value = &Row::collateral},
        {.field = "XYXT", .title = "信用形态", .value = &Row::creditForm},
        {.field = "OcrDate", .title = "登记日期", .kind = date, .value = &Row::enteredAt},
        {.field = "YWJB", .title = "业务经办", .width = 70, .value = &Row::clerk},
        {.field = "desp", .title = "备注", .width = 120, .value = &Row::remark},
        {.field = "SZStu",
         .title = "放弃标志",
         .kind = code,
         .codeCaptions = {"正常", "已放弃"},
         .width = 60,
         .value = &Row::givenUp},
        {.field = "AboveCap",
         .title = "利率超法定上限",
         .kind = code,
         .codeCaptions = {"否", "是"},
         .width = 90,
         .value = &Row::aboveLegalCap},
        {.field = "Unscheduled",
         .title = "本金待约定",
         .kind = code,
         .codeCaptions = {"否", "是"},
         .width = 70,
         .value = &Row::principalUnscheduled},
    };
    return columns;
}

// needsAttention overrides two other filters: entry dates are dropped and only open loans are
// kept. With needsAttention false, the filter is returned unchanged.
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
    std::vector<LoanListRow> rows;
    // Every row forEach produces is copied into the vector in query order, billing number
    // descending.
    forEach(filter, [&rows](const LoanListRow &row) { rows.push_back(row); });
    return rows;
}

void LoanListQuery::forEach(const LoanListFilter &filter,
                            const std::function<void(const LoanListRow &)> &take) const
{
    // The overridden filter is what gets turned into SQL. The clock's today anchors the
    // needs-attention window.
    const SqlConditions conditions =
        conditionsOf(filter.withNeedsAttentionApplied(), m_clock.today());
    Statement st = m_db.prepare(QString::fromUtf8(kSelect) + conditions.andClause() +
                                QStringLiteral(" ORDER BY m.BillID DESC"));
    // kSelect has no placeholders of its own; its WHERE 1 = 1 lets every condition follow with
    // AND. The conditions therefore bind from the first placeholder.
    conditions.bind(st);
    // The LPR history is read once per call, not once per loan.
    LineFlags flags(m_db, LprStore(m_db, m_clock).history());
    while (st.step()) {
        LoanListRow row = readRow(st);
        // The flags are set before take sees the row, so callers of forEach and run always receive
        // rows with both flags computed.
        flags.add(row);
        take(row);
    }
}

} // namespace lend
