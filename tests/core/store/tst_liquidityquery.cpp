#include "core/common/money.h"
#include "core/store/fundpositionquery.h"
#include "core/store/liquidityquery.h"
#include "support/dates.h"
#include "testbook.h"

#include <QTest>
#include <memory>

using namespace lend;
using namespace lend::test;

namespace {

// "date|lastDate|dueIn|dueOut|net|running", amounts with two decimals.
QStringList rowsText(const std::vector<LiquidityRow> &rows)
{
    QStringList lines;
    for (const LiquidityRow &r : rows)
        lines << QStringList{r.date.toIso(),         r.lastDate.toIso(),  formatAmount(r.dueIn),
                             formatAmount(r.dueOut), formatAmount(r.net), formatAmount(r.running)}
                     .join(u'|');
    return lines;
}

} // namespace

class TestLiquidityQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestBook> m_book;

private slots:
    void initTestCase()
    {
        m_book = std::make_unique<TestBook>();
        QVERIFY(m_book->isValid());
        TestBook &book = *m_book;
        const qint64 a = book.add(Customer{.name = "甲"});
        const qint64 b = book.add(Customer{.name = "乙"});

        // Loan of 甲, 9000 lent: a repaid line, a partly repaid one with 700 principal still
        // open on 07-01, and 7000 + 280 due on 07-04.
        const qint64 first = book.add(Loan{.billId = "D202506010001", .client = a, .total = 9000});
        book.add(LoanLine{.loan = first,
                          .instalment = 1,
                          .dueDate = "2025-06-15",
                          .principalDue = 1000,
                          .interestDue = 40,
                          .state = 1,
                          .amountRepaid = 1040,
                          .principalRepaid = 1000,
                          .interestRepaid = 40});
        book.add(LoanLine{.loan = first,
                          .instalment = 2,
                          .dueDate = "2025-07-01",
                          .principalDue = 1000,
                          .interestDue = 40,
                          .state = 2,
                          .amountRepaid = 340,
                          .principalRepaid = 300,
                          .interestRepaid = 40});
        book.add(LoanLine{.loan = first,
                          .instalment = 3,
                          .dueDate = "2025-07-04",
                          .principalDue = 7000,
                          .interestDue = 280});
        // A given-up loan of 乙, 1000 lent, due 07-02: expected to bring in nothing.
        const qint64 givenUp =
            book.add(Loan{.billId = "D202506010002", .client = b, .total = 1000, .givenUp = 1});
        book.add(LoanLine{
            .loan = givenUp, .dueDate = "2025-07-02", .principalDue = 1000, .interestDue = 50});
        // Loan of 乙, 600 lent: 500 + 20 due 07-05, 100 + 4 due 07-07 (a stored time of day
        // does not move the line to another day).
        const qint64 third = book.add(Loan{.billId = "D202506010003", .client = b, .total = 600});
        book.add(LoanLine{.loan = third,
                          .instalment = 1,
                          .dueDate = "2025-07-05",
                          .principalDue = 500,
                          .interestDue = 20});
        book.add(LoanLine{.loan = third,
                          .instalment = 2,
                          .dueDate = "2025-07-07 10:30:00",
                          .principalDue = 100,
                          .interestDue = 4});

        // Own funds of 5000, due back at the end of the year; 6000 borrowed from a bank with
        // interest paid on 06-30, 25 of interest due on 06-30 and not paid, 30 due on 07-02,
        // and the principal with 30 of interest due on 07-03.
        const qint64 own = book.add(Provider{.name = "自有", .mainType = 1});
        const qint64 bank = book.add(Provider{.name = "建行", .mainType = 0});
        const qint64 ownFunds =
            book.add(Financing{.billId = "R202506010001", .provider = own, .total = 5000});
        book.add(
            FinancingLine{.financing = ownFunds, .dueDate = "2025-12-31", .principalDue = 5000});
        const qint64 loanFromBank =
            book.add(Financing{.billId = "R202506010002", .provider = bank, .total = 6000});
        book.add(FinancingLine{.financing = loanFromBank,
                               .instalment = 1,
                               .dueDate = "2025-06-30",
                               .interestDue = 30,
                               .state = 1,
                               .amountRepaid = 30});
        book.add(FinancingLine{.financing = loanFromBank,
                               .instalment = 2,
                               .dueDate = "2025-06-30",
                               .interestDue = 25});
        book.add(FinancingLine{.financing = loanFromBank,
                               .instalment = 3,
                               .dueDate = "2025-07-02",
                               .interestDue = 30});
        book.add(FinancingLine{.financing = loanFromBank,
                               .instalment = 4,
                               .dueDate = "2025-07-03",
                               .principalDue = 6000,
                               .interestDue = 30});
    }

    void placement()
    {
        const FundPlacement placement =
            FundPlacement::of(FundPositionQuery(m_book->db()).run(d("2025-06-30")));
        // Lent and still out: 700 + 7000 + 1000 (given up, still owed) + 500 + 100.
        QCOMPARE(placement.lentOutstanding, 9300.0);
        // Collected: principal 1000 + 300, interest 40 + 40.
        QCOMPARE(placement.collected, 1380.0);
        // Owed to providers: 5000 + 6000.
        QCOMPARE(placement.borrowedOwed, 11000.0);
        // 11000 taken in + 1380 collected - 10600 lent out - 30 interest paid.
        QCOMPARE(placement.cashAtHand, 1750.0);
        QCOMPARE(FundPositionQuery(m_book->db()).cashAtHand(), placement.cashAtHand);
        TestBook empty;
        QCOMPARE(FundPositionQuery(empty.db()).cashAtHand(), 0.0);
    }

    void days_data()
    {
        QTest::addColumn<DateRange>("range");
        QTest::addColumn<QStringList>("rows");

        // Opening 1750 whatever the day: the cash at hand moves with what was paid, not by date.
        QTest::newRow("the week after the base date")
            << DateRange{d("2025-07-01"), d("2025-07-07")}
            << QStringList{
                   // The partly repaid line: 700 still open, its interest paid.
                   "2025-07-01|2025-07-01|700.00|0.00|700.00|2450.00",
                   // The given-up loan's line does not count.
                   "2025-07-02|2025-07-02|0.00|30.00|-30.00|2420.00",
                   // The bank's principal: the running total turns negative.
                   "2025-07-03|2025-07-03|0.00|6030.00|-6030.00|-3610.00",
                   "2025-07-04|2025-07-04|7280.00|0.00|7280.00|3670.00",
                   "2025-07-05|2025-07-05|520.00|0.00|520.00|4190.00",
                   "2025-07-06|2025-07-06|0.00|0.00|0.00|4190.00",
                   "2025-07-07|2025-07-07|104.00|0.00|104.00|4294.00",
               };
        // From the base date on: the unpaid financing line due that day is in the first day,
        // the paid one beside it is not.
        QTest::newRow("from the base date")
            << DateRange{d("2025-06-30"), d("2025-07-01")}
            << QStringList{
                   "2025-06-30|2025-06-30|0.00|25.00|-25.00|1725.00",
                   "2025-07-01|2025-07-01|700.00|0.00|700.00|2425.00",
               };
        QTest::newRow("one day") << DateRange{d("2025-07-03"), d("2025-07-03")}
                                 << QStringList{
                                        "2025-07-03|2025-07-03|0.00|6030.00|-6030.00|-4280.00"};
    }
    void days()
    {
        QFETCH(DateRange, range);
        QFETCH(QStringList, rows);
        const LiquidityView view = LiquidityQuery(m_book->db()).run(range);
        QCOMPARE(view.opening, 1750.0);
        QCOMPARE(rowsText(view.days), rows);
        for (const LiquidityRow &day : view.days)
            QCOMPARE(day.isShort(), day.running < 0);
    }

    void weeksFromMondayToSunday()
    {
        // 2025-07-01 is a Tuesday: the first week ends on Sunday 07-06, the second is cut at
        // the end of the range on Tuesday 07-08.
        const LiquidityView view =
            LiquidityQuery(m_book->db()).run(DateRange{d("2025-07-01"), d("2025-07-08")});
        QCOMPARE(rowsText(LiquidityQuery::byWeek(view.days)),
                 (QStringList{
                     // In 700 + 7280 + 520, out 30 + 6030; running as on 07-06.
                     "2025-07-01|2025-07-06|8500.00|6060.00|2440.00|4190.00",
                     "2025-07-07|2025-07-08|104.00|0.00|104.00|4294.00",
                 }));
    }

    // A long range reads the lines another way; the days come out the same.
    void longRangeAddsUpTheSameDays()
    {
        const LiquidityView week =
            LiquidityQuery(m_book->db()).run(DateRange{d("2025-07-01"), d("2025-07-07")});
        const LiquidityView year =
            LiquidityQuery(m_book->db()).run(DateRange{d("2025-07-01"), d("2026-06-30")});
        QCOMPARE(year.days.size(), size_t(365));
        const std::vector<LiquidityRow> firstWeek(year.days.begin(), year.days.begin() + 7);
        QCOMPARE(rowsText(firstWeek), rowsText(week.days));
        // The own funds' 5000 go back on 2025-12-31.
        QCOMPARE(year.days.at(183).date, d("2025-12-31"));
        QCOMPARE(year.days.at(183).dueOut, 5000.0);
        QCOMPARE(year.days.back().running, 4294.0 - 5000);
    }

    void emptyRangeHasNoDays()
    {
        const LiquidityView view =
            LiquidityQuery(m_book->db()).run(DateRange{d("2025-07-02"), d("2025-07-01")});
        QCOMPARE(view.opening, 1750.0);
        QVERIFY(view.days.empty());
    }

    void dayColumnsAreTheMachineFields()
    {
        QStringList fields;
        for (const ListColumn<LiquidityRow> &column : LiquidityQuery::dayColumns())
            fields << column.field;
        QCOMPARE(fields, (QStringList{"date", "dueIn", "dueOut", "net", "running"}));
        fields.clear();
        for (const ListColumn<LiquidityRow> &column : LiquidityQuery::weekColumns())
            fields << column.field;
        QCOMPARE(fields, (QStringList{"date", "lastDate", "dueIn", "dueOut", "net", "running"}));
    }
};

QTEST_GUILESS_MAIN(TestLiquidityQuery)
#include "tst_liquidityquery.moc"
