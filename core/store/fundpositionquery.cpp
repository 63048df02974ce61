/*
 * Builds the fund position report. One query reads sums over TRZMain, TDKMain, TDKYDDetail and
 * TRZDetail into a single result row, and run() turns its 18 columns into 18 rows, labelled from
 * the caption table and grouped by ywTypeOf. Column i of that row is the value of the row with
 * DataType i, so the SELECT list and kCaptions must stay in the same order. FundPlacement::of
 * reads some of those rows back by DataType, and cashAtHand() gets its cash figure from a separate
 * query that takes no date.
 */
#include "core/store/fundpositionquery.h"

#include "core/store/columnvalues.h"

#include <array>

namespace lend {

namespace {

// One pass over each table; ?1 is the day after the base date, so "due" is YDDate < ?1 and
// "not yet due" YDDate >= ?1. The state is tested before the date where both count: most lines
// of a book are repaid, and the cheaper test settles them. The 18 values come in DataType order.
const char *const kSelect = R"SQL(
SELECT f.Own, f.Borrowed, k.Total,
       l.DueBJ, l.RepaidBJ, l.DueOpenBJ, l.NotDueBJ,
       l.TotalLX, l.DueLX, l.RepaidLX, l.DueOpenLX, l.NotDueLX,
       f.Total, z.PaidBJ, z.OpenBJ, z.TotalLX, z.PaidLX, z.OpenLX
FROM (SELECT sum(CASE WHEN p.MainType = 1 THEN r.Total END) AS Own,
             sum(CASE WHEN p.MainType <> 1 THEN r.Total END) AS Borrowed,
             sum(r.Total) AS Total
      FROM TRZMain r LEFT JOIN TProvider p ON p.ID = r.ClientID) f,
     (SELECT sum(Total) AS Total FROM TDKMain) k,
     (SELECT sum(CASE WHEN YDDate < ?1 THEN PayBJ END) AS DueBJ,
             sum(ifnull(GHBJ, 0)) AS RepaidBJ,
             sum(CASE WHEN GHStu <> 1 AND YDDate < ?1 THEN PayBJ - ifnull(GHBJ, 0) END)
                 AS DueOpenBJ,
             sum(CASE WHEN YDDate >= ?1 THEN PayBJ - ifnull(GHBJ, 0) END) AS NotDueBJ,
             sum(PayLX) AS TotalLX,
             sum(CASE WHEN GHStu <> 0 AND YDDate < ?1 THEN PayLX END) AS DueLX,
             sum(CASE WHEN GHStu <> 0 THEN ifnull(GHLX, 0) END) AS RepaidLX,
             sum(CASE WHEN GHStu <> 1 AND YDDate < ?1 THEN PayLX - ifnull(GHLX, 0) END)
                 AS DueOpenLX,
             sum(CASE WHEN YDDate >= ?1 THEN PayLX - ifnull(GHLX, 0) END) AS NotDueLX
      FROM TDKYDDetail) l,
     (SELECT sum(CASE WHEN GHStu = 1 THEN PayBJ END) AS PaidBJ,
             sum(CASE WHEN GHStu <> 1 THEN PayBJ END) AS OpenBJ,
             sum(PayLX) AS TotalLX,
             sum(CASE WHEN GHStu = 1 THEN PayLX END) AS PaidLX,
             sum(CASE WHEN GHStu <> 1 THEN PayLX END) AS OpenLX
      FROM TRZDetail) z)SQL";

// 拆借资金总额 + 到期已收回本金 + 到期已收回利息 - 本金总额 - 已偿还资金 - 已偿还利息, each as
// its row above sums it.
const char *const kCashAtHand = R"SQL(
SELECT (SELECT total(Total) FROM TRZMain)
     + (SELECT total(ifnull(GHBJ, 0)) + total(CASE WHEN GHStu <> 0 THEN ifnull(GHLX, 0) END)
        FROM TDKYDDetail)
     - (SELECT total(Total) FROM TDKMain)
     - (SELECT total(CASE WHEN GHStu = 1 THEN PayBJ END) + total(CASE WHEN GHStu = 1 THEN PayLX END)
        FROM TRZDetail))SQL";

// Must equal both the number of columns kSelect returns and the size of kCaptions; run() reads
// column dataType for each DataType from 0 to kRowCount - 1.
constexpr int kRowCount = 18;

// Indexed by DataType; the leading spaces indent the sub-items (1) and (2) under the row above
// them.
const std::array<const char *, kRowCount> kCaptions = {
    "自有资金",
    "拆借资金",
    "本金总额\t",
    "到期本金\t",
    "  （1）到期已收回本金\t",
    "  （2）到期未收回本金\t",
    "本金余额\t",
    "利息总额\t",
    "到期利息\t",
    "  （1）到期已收回利息\t",
    "  （2）到期未收回利息\t",
    "利息余额\t",
    "拆借资金总额\t",
    "已偿还资金\t",
    "拆借资金余额\t",
    "拆借利息总额\t",
    "已偿还利息\t",
    "拆借利息余额\t",
};

// DataType 0 and 1 fall in group 0, 2 to 11 in group 1, and 12 to 17 in group 2; for example
// DataType 12 (拆借资金总额) is not below 12, so it goes to group 2.
int ywTypeOf(int dataType)
{
    if (dataType < 2)
        return 0;
    return dataType < 12 ? 1 : 2;
}

// Any code other than 0 and 1 gets the third caption.
QString ywTypeCaption(int ywType)
{
    switch (ywType) {
    case 0:
        return QStringLiteral("一：投入资金");
    case 1:
        return QStringLiteral("二：外放贷款");
    default:
        return QStringLiteral("三：拆借资金");
    }
}

} // namespace

const ListColumns<FundPositionRow> &FundPositionQuery::columns()
{
    using Row = FundPositionRow;
    // Built once on the first call and shared by every later call.
    static const ListColumns<Row> columns = [] {
        QStringList groups;
        // The group of the last DataType is the highest code, so with 18 rows the loop runs 0, 1,
        // 2 and each caption's index equals its code.
        for (int ywType = 0; ywType <= ywTypeOf(kRowCount - 1); ++ywType)
            groups << ywTypeCaption(ywType);
        QStringList captions;
        for (const char *caption : kCaptions)
            captions << QString::fromUtf8(caption);
        return ListColumns<Row>{
            {.field = "YWType",
             .title = "数据类型",
             .kind = ColumnKind::Code,
             .codeCaptions = groups,
             .width = 100,
             .value = &Row::ywType},
            {.field = "DataType",
             .title = "数据说明",
             .kind = ColumnKind::Code,
             .codeCaptions = captions,
             .width = 180,
             .value = &Row::dataType},
            {.field = "Data",
             .title = "业务数据",
             .kind = ColumnKind::Amount,
             .decimals = 2,
             .width = 120,
             .value = &Row::data},
        };
    }();
    return columns;
}

FundPlacement FundPlacement::of(const std::vector<FundPositionRow> &rows)
{
    // Linear search by DataType; a missing row and an empty sum both count as 0.
    const auto value = [&rows](int dataType) {
        for (const FundPositionRow &row : rows)
            if (row.dataType == dataType)
                return row.data.value_or(0.0);
        return 0.0;
    };
    FundPlacement placement;
    // DueOpenBJ plus NotDueBJ: principal that is due and still open plus principal not yet due,
    // both net of GHBJ.
    placement.lentOutstanding = value(5) + value(6);
    placement.collected = value(4) + value(9);
    placement.borrowedOwed = value(14);
    // Rows 12, 2, 13 and 16 are 拆借资金总额, 本金总额, 已偿还资金 and 已偿还利息, the same terms kCashAtHand adds up.
    // Example: 1000 borrowed, 300 collected, 800 lent out, 100 and 20 paid back gives 1000 + 300 -
    // 800 - 100 - 20 = 380.
    placement.cashAtHand = value(12) + placement.collected - value(2) - value(13) - value(16);
    return placement;
}

std::vector<FundPositionRow> FundPositionQuery::run(Date baseDate) const
{
    Statement st = m_db.prepare(QString::fromUtf8(kSelect));
    // ?1 is the day after the base date, so a line due on the base date itself already counts as
    // due.
    st.bind(1, baseDate.addDays(1).toIso());
    std::vector<FundPositionRow> rows;
    // The aggregate query yields one row; without it every row keeps an empty data and shows as a
    // blank cell.
    const bool hasValues = st.step();
    for (int dataType = 0; dataType < kRowCount; ++dataType) {
        FundPositionRow row;
        row.dataType = dataType;
        row.ywType = ywTypeOf(dataType);
        row.ywTypeCaption = ywTypeCaption(row.ywType);
        row.caption = QString::fromUtf8(kCaptions[dataType]);
        // The column index is the DataType, which relies on the SELECT order.
        if (hasValues)
            row.data = st.optionalReal(dataType);
        rows.push_back(std::move(row));
    }
    return rows;
}

double FundPositionQuery::cashAtHand() const
{
    Statement st = m_db.prepare(QString::fromUtf8(kCashAtHand));
    // SQLite's total() gives 0.0 over no rows where sum() gives NULL, so every term is defined
    // even on empty tables; with no result row the value is 0.
    return st.step() ? st.real(0) : 0;
}

} // namespace lend
