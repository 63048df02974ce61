/*
 * Runs the main window's financing list. run first passes the filter through
 * withNeedsAttentionApplied and turns it into SQL conditions, using today's date from the clock.
 * It appends them to a select of TRZMain with its provider and its earliest open payment line, and
 * reads each row by position into a FinancingListRow, ordered by bill number descending. columns
 * lists the grid's columns in the grid's order, each tied to a row field.
 */
#include "core/store/financinglistquery.h"

#include "core/ledger/ratetype.h"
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

// Each filled box adds one condition, and values bind in the order added, so each placeholder
// stays paired with its own text. A filter with every box empty and both enums at All adds nothing
// and lists every record.
SqlConditions conditionsOf(const FinancingListFilter &filter, Date today)
{
    SqlConditions conditions;
    if (!filter.billId.isEmpty())
        conditions.add(
            contains(QStringLiteral("r.BillID"), filter.billId, QStringLiteral("TRZMain.BillID")));
    if (!filter.clerk.isEmpty())
        conditions.add(
            contains(QStringLiteral("r.YWJB"), filter.clerk, QStringLiteral("TRZMain.YWJB")));
    // The provider box becomes a set of matching provider IDs, tested against the record's
    // ClientID.
    if (!filter.provider.isEmpty())
        conditions.add(isIn(QStringLiteral("r.ClientID"), providersNamed(filter.provider)));
    // The range is half-open, from its first day up to endExclusive, so an entry with a time of
    // day on the last day still counts.
    if (filter.entryDates)
        conditions.add(
            QStringLiteral("r.OcrDate >= ? AND r.OcrDate < ?"),
            {filter.entryDates->from.toIso(), filter.entryDates->endExclusive().toIso()});
    // A record qualifies when any of its lines is unpaid (GHStu 0) and due before today plus
    // hintDays. With hintDays 3, overdue lines count, along with lines due today and on the next
    // two days. With hintDays 0, only lines due before today count.
    if (filter.needsAttention)
        conditions.add(QStringLiteral("r.BillID IN (SELECT BillID FROM TRZDetail "
                                      "WHERE GHStu = 0 AND YDDate < ?)"),
                       {today.addDays(filter.hintDays).toIso()});
    // The enum values equal the FinStu codes, so the cast gives the stored value, and All adds no
    // condition.
    if (filter.status != FinancingStatusFilter::All)
        conditions.add(QStringLiteral("r.FinStu = ?"), {static_cast<int>(filter.status)});
    // ProviderClassFilter values equal MainType codes in the same way. A record whose ClientID
    // matches no TProvider row fails this condition, so it drops out of both classes.
    if (filter.providerClass != ProviderClassFilter::All)
        conditions.add(
            QStringLiteral("r.ClientID IN (SELECT ID FROM TProvider WHERE MainType = ?)"),
            {static_cast<int>(filter.providerClass)});
    return conditions;
}

// Positions follow kSelect. mainType and amountDue are optional because the LEFT JOINs give NULL
// when there is no provider row or no open line.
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
    row.amount = st.real(10);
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
    row.mobile = st.text(22);
    return row;
}

} // namespace

const ListColumns<FinancingListRow> &FinancingListQuery::columns()
{
    using Row = FinancingListRow;
    const auto amount = ColumnKind::Amount;
    const auto code = ColumnKind::Code;
    const auto date = ColumnKind::Date;
    // A function-local static: it is built once on the first call and returned by reference
    // afterwards.
    static const ListColumns<Row> columns{
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::id},
        {.field = "BillID",
         .title = "拆借单号",
         .footer = ColumnFooter::staticText("合计"),
         .width = 110,
         .value = &Row::billId},
        {.field = "ClientName",
         .title = "拆借人",
         .footer = ColumnFooter::count("0条"),
         .width = 90,
         .value = &Row::clientName},
        {.field = "MainType",
         .title = "拆借类别",
         .kind = code,
         .codeCaptions = {"外拆", "自有"},
         .width = 60,
         .value = &Row::mainType},
        {.field = "ClientID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::clientId},
        {.field = "OcrDate", .title = "登记日期", .kind = date, .value = &Row::enteredAt},
        {.field = "RZStart", .title = "拆借时间", .kind = date, .value = &Row::startDate},
        {.field = "RZEnd",
         .title = "约定归还时间",
         .kind = date,
         .width = 90,
         .value = &Row::endDate},
        // The grid's code table names the first four rate types only; lendctl names all six.
        {.field = "LLType",
         .title = "计息方式",
         .kind = code,
         .codeCaptions = rateTypeCaptions(),
         .gridCodeCount = 4,
         .width = 60,
         .value = &Row::rateType},
        {.field = "LLRate",
         .title = "利率(%)",
         .kind = ColumnKind::Decimal,
         .decimals = 4,
         .width = 60,
         .value = &Row::rate},
        {.field = "Total",
         .title = "拆借金额",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::amount},
        {.field = "YiHTotal",
         .title = "已归还",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::totalRepaid},
        {.field = "RLL",
         .kind = ColumnKind::Decimal,
         .decimals = 4,
         .hidden = true,
         .value = &Row::dailyRate},
        {.field = "YDDate", .title = "最近应付|日期", .kind = date, .value = &Row::dueDate},
        {.field = "PayTotal",
         .title = "最近应付|金额",
         .kind = amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::amountDue},
        {.field = "SalerID",
         .kind = ColumnKind::Integer,
         .hidden = true,
         .value = &Row::salespersonId},
        {.field = "FinStu",
         .title = "完成状态",
         .kind = code,
         .codeCaptions = {"未收完", "已收完"},
         .width = 60,
         .value = &Row::finishState},
        {.field = "YWJB", .title = "业务经办", .width = 70, .value = &Row::clerk},
        {.field = "Desp", .title = "备注", .width = 120, .value = &Row::remark},
        {.field = "Address", .title = "联系地址", .width = 120, .value = &Row::address},
        {.field = "LinkName", .title = "联系人", .width = 70, .value = &Row::linkName},
        {.field = "Tel", .title = "联系电话", .width = 90, .value = &Row::tel},
        {.field = "Mobil", .title = "手机号码", .width = 90, .value = &Row::mobile},
    };
    return columns;
}

// The copy keeps every box as entered. With needsAttention, the entry range is dropped and the
// status is forced to Unsettled, so a record with a line falling due shows whatever its entry
// date.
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
    // The filter is adjusted here as well as in the window, so the query always runs the filter
    // the window shows.
    const SqlConditions conditions =
        conditionsOf(filter.withNeedsAttentionApplied(), m_clock.today());
    // kSelect ends in "WHERE 1 = 1", so the appended AND clause always follows a WHERE, even when
    // there are no conditions. BillID DESC sorts the bill numbers as text.
    Statement st = m_db.prepare(QString::fromUtf8(kSelect) + conditions.andClause() +
                                QStringLiteral(" ORDER BY r.BillID DESC"));
    // kSelect has no placeholders of its own, so the conditions bind from the first position.
    conditions.bind(st);
    std::vector<FinancingListRow> rows;
    while (st.step())
        rows.push_back(readRow(st));
    return rows;
}

} // namespace lend
