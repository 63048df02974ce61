#include "core/store/ageingreportquery.h"

#include <QSet>

#include <array>

namespace lend {

namespace {

constexpr int kBucketCount = 6;

// Each loan with open lines: its customer, whether it is given up, the agreed date of its
// oldest open line, and the principal and interest still open on those lines. The lines are
// read through the index that holds only the open ones.
const char *const kSelect = R"SQL(
SELECT m.ClientID, ifnull(m.SZStu, 0) = 1, l.Oldest, l.Principal, l.Interest
FROM (SELECT MainID, min(substr(YDDate, 1, 10)) AS Oldest,
             total(PayBJ - ifnull(GHBJ, 0)) AS Principal,
             total(PayLX - ifnull(GHLX, 0)) AS Interest
      FROM TDKYDDetail WHERE GHStu = 0 OR GHStu = 2 GROUP BY MainID) l
JOIN TDKMain m ON m.ID = l.MainID)SQL";

} // namespace

std::optional<AgeingBucket> AgeingReportQuery::bucketOfLateness(int daysLate)
{
    if (daysLate < 1)
        return std::nullopt;
    if (daysLate <= 30)
        return AgeingBucket::Days1To30;
    if (daysLate <= 60)
        return AgeingBucket::Days31To60;
    if (daysLate <= 90)
        return AgeingBucket::Days61To90;
    if (daysLate <= 180)
        return AgeingBucket::Days91To180;
    return AgeingBucket::Over180Days;
}

std::vector<AgeingRow> AgeingReportQuery::run(Date baseDate) const
{
    std::vector<AgeingRow> rows(kBucketCount);
    std::array<QSet<qint64>, kBucketCount> customers;
    for (int i = 0; i < kBucketCount; ++i)
        rows[i].bucket = AgeingBucket(i);

    double bookPrincipal = 0;
    Statement st = m_db.prepare(QString::fromUtf8(kSelect));
    while (st.step()) {
        const double principal = st.real(3);
        bookPrincipal += principal;
        std::optional<AgeingBucket> bucket;
        if (st.integer(1) != 0) {
            bucket = AgeingBucket::GivenUp;
        } else if (const auto oldest = Date::parseIso(st.text(2))) {
            bucket = bucketOfLateness(baseDate - *oldest);
        }
        if (!bucket)
            continue;
        const auto index = static_cast<int>(*bucket);
        AgeingRow &row = rows[index];
        ++row.loans;
        row.principal += principal;
        row.interest += st.real(4);
        customers[index].insert(st.integer(0));
    }
    for (int i = 0; i < kBucketCount; ++i) {
        rows[i].customers = static_cast<int>(customers[i].size());
        if (bookPrincipal != 0)
            rows[i].share = rows[i].principal / bookPrincipal * 100;
    }
    return rows;
}

const ListColumns<AgeingRow> &AgeingReportQuery::columns()
{
    using Row = AgeingRow;
    static const ListColumns<Row> columns{
        {.field = "bucket",
         .title = "逾期天数",
         .kind = ColumnKind::Code,
         .codeCaptions = {"1-30天", "31-60天", "61-90天", "91-180天", "180天以上", "已放弃"},
         .codeNames = {"1-30", "31-60", "61-90", "91-180", "181+", "given-up"},
         .footer = ColumnFooter::staticText("合计"),
         .width = 100,
         .value = [](const Row &row) { return ColumnValue(static_cast<int>(row.bucket)); }},
        {.field = "loans",
         .title = "贷款笔数",
         .kind = ColumnKind::Integer,
         .width = 80,
         .value = &Row::loans},
        {.field = "customers",
         .title = "客户数",
         .kind = ColumnKind::Integer,
         .width = 80,
         .value = &Row::customers},
        {.field = "principal",
         .title = "未收回本金",
         .kind = ColumnKind::Amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 120,
         .value = &Row::principal},
        {.field = "interest",
         .title = "未收回利息",
         .kind = ColumnKind::Amount,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 120,
         .value = &Row::interest},
        {.field = "share",
         .title = "占本金余额(%)",
         .kind = ColumnKind::Decimal,
         .decimals = 2,
         .footer = ColumnFooter::sum(),
         .width = 110,
         .value = &Row::share},
    };
    return columns;
}

} // namespace lend
