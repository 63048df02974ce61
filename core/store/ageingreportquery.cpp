/*
 * Builds the ageing report in two passes. The first sums the open agreement lines per loan and
 * keeps each loan's oldest agreed date; the second reads every loan once, puts it in a bucket by
 * that date's lateness (or as given up) and adds it to its row. Customers are counted once per
 * bucket, and each share is taken of the open principal of every loan with open lines, late or
 * not.
 */
#include "core/store/ageingreportquery.h"

#include <QHash>
#include <QSet>

#include <array>

namespace lend {

namespace {

// One row per AgeingBucket value; rows are indexed by the enum's integer value, so the enum's
// order is the report's order.
constexpr int kBucketCount = 6;

// The open lines in the order they are stored, in one pass over the table: most lines of a
// book are repaid, but looking each open one up through an index costs more than reading them
// all (the plus keeps the index on the state out).
const char *const kOpenLines = R"SQL(
SELECT MainID, substr(YDDate, 1, 10), PayBJ - ifnull(GHBJ, 0), PayLX - ifnull(GHLX, 0)
FROM TDKYDDetail WHERE +GHStu IN (0, 2))SQL";

// What is open on one loan.
struct OpenLoan
{
    // Dates are compared as "yyyy-MM-dd" strings, which order the same way as the dates.
    QString oldest; // the agreed date of the oldest open line, as stored ("yyyy-MM-dd")
    double principal = 0;
    double interest = 0;
};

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
    // Every bucket gets a zeroed row, so empty buckets still appear.
    std::vector<AgeingRow> rows(kBucketCount);
    std::array<QSet<qint64>, kBucketCount> customers;
    for (int i = 0; i < kBucketCount; ++i)
        rows[i].bucket = AgeingBucket(i);

    // Lines of a loan are mostly stored together, so the last loan is kept at hand.
    QHash<qint64, OpenLoan> open;
    Statement lines = m_db.prepare(QString::fromUtf8(kOpenLines));
    qint64 lastId = -1;
    OpenLoan *last = nullptr;
    while (lines.step()) {
        const qint64 id = lines.integer(0);
        // A pointer into the hash is reused only while the id repeats; a new id looks it up again,
        // since inserting a key may move the entries.
        if (id != lastId || !last) {
            lastId = id;
            last = &open[id];
        }
        last->principal += lines.real(2);
        last->interest += lines.real(3);
        const QString due = lines.text(1);
        // Lines with an empty date add their money but never set the oldest date.
        if (!due.isEmpty() && (last->oldest.isEmpty() || due < last->oldest))
            last->oldest = due;
    }

    double bookPrincipal = 0;
    Statement loans = m_db.prepare(QStringLiteral("SELECT ID, ClientID, SZStu FROM TDKMain"));
    while (loans.step()) {
        const auto loan = open.constFind(loans.integer(0));
        // Loans with no open line are in no row and outside the book's principal.
        if (loan == open.constEnd())
            continue;
        // Added before any bucket is chosen, so loans that are not late still count in the book's
        // principal.
        bookPrincipal += loan->principal;
        std::optional<AgeingBucket> bucket;
        // SZStu 1 puts a loan among the given up whatever its dates; a NULL SZStu counts as not
        // given up.
        if (!loans.isNull(2) && loans.integer(2) == 1)
            bucket = AgeingBucket::GivenUp;
        else if (const auto oldest = Date::parseIso(loan->oldest))
            bucket = bucketOfLateness(baseDate - *oldest);
        if (!bucket)
            continue;
        const auto index = static_cast<int>(*bucket);
        AgeingRow &row = rows[index];
        ++row.loans;
        row.principal += loan->principal;
        row.interest += loan->interest;
        customers[index].insert(loans.integer(1));
    }
    for (int i = 0; i < kBucketCount; ++i) {
        rows[i].customers = static_cast<int>(customers[i].size());
        // Without open principal every share stays 0; otherwise 25 000 of 100 000 gives 25.
        if (bookPrincipal != 0)
            rows[i].share = rows[i].principal / bookPrincipal * 100;
    }
    return rows;
}

const ListColumns<AgeingRow> &AgeingReportQuery::columns()
{
    using Row = AgeingRow;
    // Built once on first call; the captions and names are listed in the enum's order, as the
    // bucket's integer value indexes them.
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
