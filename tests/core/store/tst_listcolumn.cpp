/*
 * Tests the column descriptions that the store's list queries publish, along with the column value
 * type and the footer count text. initTestCase builds one shared book: a customer, a loan with a
 * partly repaid line and a later line, and a bank financing with one interest line. brokenRule
 * walks a query's columns and the rows it returned, and reports the first rule broken as text. An
 * empty string means every rule held, and fitsKind judges each cell against its column's kind. The
 * last two slots check that the fund position's code captions agree with its rows, and that the
 * May calendar lists its one due line.
 */
#include "core/store/collectioncalendarquery.h"
#include "core/store/financingduelistquery.h"
#include "core/store/financinglistquery.h"
#include "core/store/financingreportquery.h"
#include "core/store/fundpositionquery.h"
#include "core/store/listcolumn.h"
#include "core/store/loanduelistquery.h"
#include "core/store/loanlistquery.h"
#include "core/store/loanreportquery.h"
#include "support/dates.h"
#include "testbook.h"

#include <QSet>
#include <QTest>
#include <memory>

using namespace lend;
using namespace lend::test;

namespace {

// Whether `value` holds what a column of `kind` reads: empty, or the type the grid and lendctl
// format that kind by.
bool fitsKind(const ColumnValue &value, ColumnKind kind)
{
    // An empty value fits every kind, so any column may leave a cell blank.
    if (value.isEmpty())
        return true;
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Lines:
        return value.text().has_value();
    case ColumnKind::Integer:
    case ColumnKind::Code:
        return value.integer().has_value();
    case ColumnKind::Amount:
    case ColumnKind::Decimal:
        // A value built from an int reports both integer and number (see valuesKeepTheirType), so
        // an Amount or Decimal reader that hands back an int fails here.
        return value.number().has_value() && !value.integer();
    case ColumnKind::Date:
    case ColumnKind::DateTime:
        return value.dateTime().has_value();
    }
    // Reached only when kind matches none of the cases above.
    return false;
}

// The rules every list's columns keep: fields distinct without regard to case (the grid finds
// fields so), titles on the shown columns only, code tables the grid can hold, sums only under
// amounts, and each row's values of the column's kind. Returns the first broken rule.
template <typename Row>
QString brokenRule(const ListColumns<Row> &columns, const std::vector<Row> &rows)
{
    // Fields are kept lower-cased, so "Date" and "date" count as the same field.
    QSet<QString> fields;
    for (const ListColumn<Row> &c : columns) {
        if (fields.contains(c.field.toLower()))
            return c.field + QStringLiteral(": field twice");
        fields.insert(c.field.toLower());
        // A hidden column must have an empty title and a shown one a non-empty title; either
        // mismatch fails.
        if (c.title.isEmpty() != c.hidden)
            return c.field + QStringLiteral(": a title exactly when shown");
        // A column has captions exactly when it is of Code kind, and gridCodes() may not exceed
        // the number of captions.
        if ((c.kind == ColumnKind::Code) == c.codeCaptions.isEmpty() ||
            c.gridCodes() > c.codeCaptions.size())
            return c.field + QStringLiteral(": code captions");
        if (c.footer.kind == ColumnFooter::Kind::Sum && c.kind != ColumnKind::Amount)
            return c.field + QStringLiteral(": sum of a column that is not an amount");
        // Checked before the row loop below calls c.value(row).
        if (!c.value)
            return c.field + QStringLiteral(": no reader");
        for (const Row &row : rows) {
            if (!fitsKind(c.value(row), c.kind))
                return c.field + QStringLiteral(": value of another kind");
        }
    }
    // The callers compare this against QString() to mean that every rule held.
    return {};
}

} // namespace

class TestListColumn : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestBook> m_book;

private slots:
    // Runs once before the other slots, so they all read this same book and none of them writes to
    // it.
    void initTestCase()
    {
        m_book = std::make_unique<TestBook>();
        QVERIFY(m_book->isValid());
        TestBook &book = *m_book;
        const qint64 zhang = book.add(Customer{.name = "张三", .tel = "0571-1", .address = "杭州"});
        const qint64 loan =
            book.add(Loan{.billId = "D202405010001", .client = zhang, .total = 3000});
        // Owes 1000 + 100 and has 300 repaid, leaving 800; its notice text holds a CRLF line
        // break.
        book.add(LoanLine{.loan = loan,
                          .dueDate = "2024-05-10",
                          .principalDue = 1000,
                          .interestDue = 100,
                          .state = 2,
                          .amountRepaid = 300,
                          .principalRepaid = 200,
                          .interestRepaid = 100,
                          .lateInterest = 4.5,
                          .lastNoticeDate = "2024-05-12 09:30:00",
                          .lastNoticeText = "电话催款\r\n答应月底还"});
        book.add(
            LoanLine{.loan = loan, .instalment = 2, .dueDate = "2024-06-10", .principalDue = 2000});
        const qint64 bank = book.add(Provider{.name = "建行", .mainType = 0});
        const qint64 financing =
            book.add(Financing{.billId = "R202405010001", .provider = bank, .total = 10000});
        book.add(
            FinancingLine{.financing = financing, .dueDate = "2024-05-15", .interestDue = 100});
    }

    void countTextPutsTheRowsInPlaceOfTheZero_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        // countText puts the row count in place of the pattern's 0, so "0条" with 3 rows gives
        // "3条".
        QTest::newRow("after the number") << "0条" << 3 << "3条";
        QTest::newRow("around the number") << "合计0条" << 12 << "合计12条";
        QTest::newRow("no rows") << "0笔" << 0 << "0笔";
        // Only the placeholder is replaced, so the zeros inside 100 stay as they are.
        QTest::newRow("a zero in the count") << "0笔" << 100 << "100笔";
        // A pattern without a 0 comes back unchanged whatever the count.
        QTest::newRow("no placeholder") << "合计" << 5 << "合计";
    }
    void countTextPutsTheRowsInPlaceOfTheZero()
    {
        QFETCH(QString, pattern);
        QFETCH(int, rows);
        QFETCH(QString, text);
        QCOMPARE(ColumnFooter::count(pattern).countText(rows), text);
    }

    void valuesKeepTheirType()
    {
        QVERIFY(ColumnValue(std::optional<double>()).isEmpty());
        QVERIFY(ColumnValue(std::optional<DateTime>()).isEmpty());
        // An optional int is widened and read back as a qint64.
        QCOMPARE(ColumnValue(std::optional<int>(2)).integer(), std::optional<qint64>(2));

        const ColumnValue whole(7);
        QCOMPARE(whole.integer(), std::optional<qint64>(7));
        QCOMPARE(whole.number(), std::optional<double>(7.0));
        QVERIFY(!whole.text());

        const ColumnValue real(0.1 + 0.2);
        QVERIFY(!real.integer());
        QCOMPARE(*real.number(), 0.1 + 0.2); // unrounded

        // A text stays a text even when it is null; only a missing value is empty.
        const ColumnValue none{QString()};
        QVERIFY(!none.isEmpty());
        QCOMPARE(none.text(), std::optional<QString>(QString()));

        // A date alone carries no time of day and is not read as a number.
        const ColumnValue day(d("2024-02-29"));
        QVERIFY(!day.dateTime()->hasTime());
        QCOMPARE(day.dateTime()->date(), d("2024-02-29"));
        QVERIFY(!day.number());
    }

    void everyListKeepsTheRules()
    {
        Database &db = m_book->db();
        // Pins the current day to 2024-05-20, so the queries that take a clock see the same day on
        // every run.
        const FixedClock clock(DateTime(d("2024-05-20")));
        LoanListFilter loans;
        loans.status = LoanStatusFilter::All;
        QCOMPARE(brokenRule(LoanListQuery::columns(), LoanListQuery(db, clock).run(loans)),
                 QString());
        FinancingListFilter financing;
        financing.status = FinancingStatusFilter::All;
        QCOMPARE(
            brokenRule(FinancingListQuery::columns(), FinancingListQuery(db, clock).run(financing)),
            QString());
        DueListFilter due;
        // The range spans all three due dates in the book: 05-10, 05-15 and 06-10.
        due.range = {d("2024-05-01"), d("2024-06-30")};
        QCOMPARE(brokenRule(LoanDueListQuery::columns(), LoanDueListQuery(db).run(due)), QString());
        QCOMPARE(brokenRule(FinancingDueListQuery::columns(), FinancingDueListQuery(db).run(due)),
                 QString());
        ReportFilter report;
        report.baseDate = d("2024-05-20");
        QCOMPARE(brokenRule(LoanReportQuery::columns(), LoanReportQuery(db).run(report)),
                 QString());
        QCOMPARE(brokenRule(FinancingReportQuery::columns(), FinancingReportQuery(db).run(report)),
                 QString());
        QCOMPARE(
            brokenRule(FundPositionQuery::columns(), FundPositionQuery(db).run(d("2024-05-20"))),
            QString());
        QCOMPARE(brokenRule(CollectionCalendarQuery::entryColumns(),
                            CollectionCalendarQuery(db, clock).run(2024, 5).entries()),
                 QString());
    }

    // The fund position's two code columns show the captions its rows carry.
    void fundPositionCaptionsAreTheRows()
    {
        const ListColumns<FundPositionRow> &columns = FundPositionQuery::columns();
        for (const FundPositionRow &row : FundPositionQuery(m_book->db()).run(d("2024-05-20"))) {
            // codeCaptions is indexed by the row's code, so each code a row carries has to be a
            // valid caption index.
            QCOMPARE(columns.at(0).codeCaptions.at(row.ywType), row.ywTypeCaption);
            QCOMPARE(columns.at(1).codeCaptions.at(row.dataType), row.caption);
        }
    }

    // The month's entries run day by day, each day's lines in the order of the day.
    void calendarEntriesFollowTheDays()
    {
        const FixedClock clock(DateTime(d("2024-05-20")));
        const CalendarMonth month = CollectionCalendarQuery(m_book->db(), clock).run(2024, 5);
        const std::vector<CalendarEntry> entries = month.entries();
        // Only the 2024-05-10 loan line falls in May; the 06-10 line belongs to the next month.
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries.front().date, d("2024-05-10"));
        QCOMPARE(entries.front().weekday, 5); // a Friday
        QCOMPARE(entries.front().line.clientName, QStringLiteral("张三"));
        // 1000 principal plus 100 interest, less 300 repaid, gives 800; the 4.5 of late interest
        // is not part of it.
        QCOMPARE(entries.front().line.owed, 1100.0 - 300.0);
    }
};

QTEST_GUILESS_MAIN(TestListColumn)
#include "tst_listcolumn.moc"
