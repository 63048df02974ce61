/*
 * Checks the loan list query and the clerk list query against one shared book of four customers
 * and five loans, with today fixed at 2024-06-15. initTestCase fills the book once. filters_data
 * and filters pass filter settings through LoanListQuery::run and compare the bill numbers that
 * come back, in order. The other slots look rows up by bill number to check derived columns, the
 * two line flags (on a book of their own) and the clerk names. Every query gets the same clock, so
 * due-date windows are always measured from that day.
 */
#include "core/store/clerklistquery.h"
#include "core/store/loanlistquery.h"
#include "testbook.h"

#include <QTest>
#include <memory>

using namespace lend;
using namespace lend::test;

Q_DECLARE_METATYPE(lend::LoanListFilter)

namespace {

// Dereferences the optional from Date::fromYmd without a check, so callers must pass a real
// calendar day.
Date day(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

// Keeps the query's row order, which the filter cases compare exactly.
QStringList billsOf(const std::vector<LoanListRow> &rows)
{
    QStringList bills;
    for (const LoanListRow &row : rows)
        bills.append(row.billId);
    return bills;
}

// Returns a pointer into rows, valid only while that vector lives, or nullptr when no row has the
// bill number.
const LoanListRow *rowOf(const std::vector<LoanListRow> &rows, const QString &billId)
{
    for (const LoanListRow &row : rows)
        if (row.billId == billId)
            return &row;
    return nullptr;
}

// Widest filter: every status and given-up loans too, with no text or date condition, so cases can
// narrow one field from here.
LoanListFilter allLoans()
{
    LoanListFilter filter;
    filter.status = LoanStatusFilter::All;
    filter.includeGivenUp = true;
    return filter;
}

} // namespace

// Every slot reads the book built in initTestCase, except lineFlags, which builds its own book so
// its loans stay out of the shared lists.
class TestLoanListQuery : public QObject
{
    Q_OBJECT

    // Today is 2024-06-15; the book is read only, so one serves every test.
    FixedClock m_clock{DateTime(day(2024, 6, 15))};
    // Created in initTestCase and kept for the whole run, since no slot writes to it.
    std::unique_ptr<TestBook> m_book;

private slots:
    void initTestCase()
    {
        m_book = std::make_unique<TestBook>();
        // Stops the whole test case if the book could not be set up.
        QVERIFY(m_book->isValid());
        TestBook &book = *m_book;
        // Fills every contact field so earliestOpenLineAndCustomerColumns can read each one back;
        // filters_data later finds this customer by the code zs even though no code is set here.
        const qint64 zhang = book.add(Customer{.name = "张三",
                                               .linkName = "张太太",
                                               .tel = "0571-1234567",
                                               .mobile = "13800000001",
                                               .address = "杭州市"});
        // The apostrophe and the percent sign in this name check that customer text is matched
        // literally.
        const qint64 obrien = book.add(Customer{.name = "O'Brien 100%", .code = "OB"});
        const qint64 li = book.add(Customer{.name = "李四"});
        // A customer with no loans, who must never appear in any list.
        book.add(Customer{.name = "王五"});

        // Partly repaid: the earliest open line is the partly repaid one of 06-20.
        const qint64 first = book.add(Loan{.billId = "D202401010001",
                                           .client = zhang,
                                           .enteredAt = "2024-01-01 09:00:00",
                                           .total = 3000,
                                           .clerk = "O'Neil",
                                           .totalDue = 3300,
                                           .totalRepaid = 1100});
        // This line is repaid, but its 12.5 late interest still counts toward the loan's late
        // interest total of 20.
        book.add(LoanLine{.loan = first,
                          .instalment = 1,
                          .dueDate = "2024-02-01",
                          .principalDue = 1000,
                          .interestDue = 100,
                          .state = 1,
                          .amountRepaid = 1100,
                          .principalRepaid = 1000,
                          .interestRepaid = 100,
                          .lateInterest = 12.5,
                          .lateInterestRepaid = 1});
        // Due 06-20 with 1000 + 100 owed and 300 repaid, so the row's amount due is 800.
        book.add(LoanLine{.loan = first,
                          .instalment = 2,
                          .dueDate = "2024-06-20",
                          .principalDue = 1000,
                          .interestDue = 100,
                          .state = 2,
                          .amountRepaid = 300,
                          .principalRepaid = 200,
                          .interestRepaid = 100,
                          .lateInterest = 7.5});
        // Unpaid but due 07-01, after the 06-20 line, so it never becomes the earliest open line.
        book.add(LoanLine{.loan = first,
                          .instalment = 3,
                          .dueDate = "2024-07-01",
                          .principalDue = 1000,
                          .interestDue = 100});

        // Overdue and unpaid: needs attention. Two open lines on one day: the first entered
        // counts as the earliest.
        const qint64 second = book.add(Loan{.billId = "D202403150001",
                                            .client = obrien,
                                            .enteredAt = "2024-03-15 18:30:00",
                                            .total = 500,
                                            .clerk = "小王"});
        // Entered before the other 06-10 line, so its 200 + 10 = 210 becomes the amount due.
        book.add(LoanLine{.loan = second,
                          .instalment = 1,
                          .dueDate = "2024-06-10",
                          .principalDue = 200,
                          .interestDue = 10});
        book.add(LoanLine{.loan = second,
                          .instalment = 2,
                          .dueDate = "2024-06-10",
                          .principalDue = 300,
                          .interestDue = 20});

        // finishState 1 marks the loan repaid, so it appears only under the All and Repaid
        // statuses.
        const qint64 repaid = book.add(Loan{.billId = "D202405010001",
                                            .client = li,
                                            .enteredAt = "2024-05-01",
                                            .total = 100,
                                            .clerk = "小王",
                                            .finishState = 1});
        // The loan's only line is repaid, so its row has no due date and no amount due.
        book.add(LoanLine{.loan = repaid,
                          .dueDate = "2024-05-20",
                          .principalDue = 100,
                          .interestDue = 5,
                          .state = 1,
                          .amountRepaid = 105,
                          .principalRepaid = 100,
                          .interestRepaid = 5});

        // Given up, with an unpaid line nine days ahead.
        const qint64 givenUp = book.add(Loan{.billId = "D202405020001",
                                             .client = li,
                                             .enteredAt = "2024-05-02",
                                             .total = 800,
                                             .givenUp = 1});
        // Due 2024-06-24, nine days after today; this date decides the lead-time cases.
        book.add(LoanLine{
            .loan = givenUp, .dueDate = "2024-06-24", .principalDue = 800, .interestDue = 40});

        // As the editor saves it: no give-up flag written, no lines yet.
        book.add(Loan{.billId = "D202406010001",
                      .client = zhang,
                      .enteredAt = "2024-06-01 10:00:00",
                      .total = 1000,
                      .givenUp = std::nullopt});
    }

    // Each row pairs a filter with the exact bill list it must return, newest entry first.
    void filters_data()
    {
        QTest::addColumn<LoanListFilter>("filter");
        QTest::addColumn<QStringList>("bills");

        // The default filter leaves out the repaid loan and the given-up one. The last loan counts
        // as not given up even though no flag was written for it.
        const QStringList open = {QStringLiteral("D202406010001"), QStringLiteral("D202403150001"),
                                  QStringLiteral("D202401010001")};
        QTest::newRow("start: open loans not given up, newest first") << LoanListFilter{} << open;

        LoanListFilter f = LoanListFilter{};
        f.status = LoanStatusFilter::All;
        // Adds the repaid loan, but still leaves out the given-up one, because includeGivenUp
        // stays false.
        QTest::newRow("all states")
            << f << QStringList{"D202406010001", "D202405010001", "D202403150001", "D202401010001"};
        f.status = LoanStatusFilter::Repaid;
        QTest::newRow("repaid") << f << QStringList{"D202405010001"};
        // allLoans places the given-up D202405020001 between the 06-01 and 05-01 entries.
        QTest::newRow("given up included")
            << allLoans()
            << QStringList{"D202406010001", "D202405020001", "D202405010001", "D202403150001",
                           "D202401010001"};

        f = allLoans();
        // Matches any part of the bill number.
        f.billId = "0315";
        QTest::newRow("bill number part") << f << QStringList{"D202403150001"};
        // No bill number contains a percent sign, so the empty result shows it is not taken as a
        // wildcard.
        f.billId = "%";
        QTest::newRow("percent in bill number is literal") << f << QStringList{};
        // As a one-character wildcard the underscore would match D202403150001; the empty result
        // shows it stands for itself.
        f.billId = "D2024_3";
        QTest::newRow("underscore is literal") << f << QStringList{};

        f = allLoans();
        // Only 张三 has 张 in the name, and both of that customer's loans come back, newest first.
        f.customer = "张";
        QTest::newRow("customer name part") << f << QStringList{"D202406010001", "D202401010001"};
        // zs matches 张三 although that customer was added without a code.
        f.customer = "zs";
        QTest::newRow("pinyin code, any case")
            << f << QStringList{"D202406010001", "D202401010001"};
        f.customer = "O'Brien";
        QTest::newRow("apostrophe in name") << f << QStringList{"D202403150001"};
        f.customer = "100%";
        QTest::newRow("percent in name") << f << QStringList{"D202403150001"};
        // 1%0 would match 100% if % were a wildcard; the empty result shows it is not.
        f.customer = "1%0";
        QTest::newRow("percent is no wildcard") << f << QStringList{};

        f = allLoans();
        f.clerk = "O'Neil";
        QTest::newRow("apostrophe in clerk") << f << QStringList{"D202401010001"};
        // 王 is part of 小王, so both of that clerk's loans come back.
        f.clerk = "王";
        QTest::newRow("clerk part") << f << QStringList{"D202405010001", "D202403150001"};

        f = allLoans();
        // A one-day range still takes the 18:30 entry, so the end day counts up to its last hour.
        f.entryDates = DateRange{day(2024, 3, 15), day(2024, 3, 15)};
        QTest::newRow("entry date range: end day included with its hours")
            << f << QStringList{"D202403150001"};
        // 03-16 to 05-01 takes the repaid loan entered 05-01 and leaves out the given-up one
        // entered 05-02.
        f.entryDates = DateRange{day(2024, 3, 16), day(2024, 5, 1)};
        QTest::newRow("entry date range") << f << QStringList{"D202405010001"};
        // The only loan in range is repaid, so Open leaves nothing.
        f.status = LoanStatusFilter::Open;
        QTest::newRow("entry date range and status") << f << QStringList{};

        // 需立即处理 drops the date range and the status box's "全部".
        f = LoanListFilter{};
        f.needsAttention = true;
        f.hintDays = 10;
        f.entryDates = DateRange{day(2023, 1, 1), day(2023, 1, 31)};
        f.status = LoanStatusFilter::All;
        // Only D202403150001 has unpaid lines before today. The given-up loan stays out because
        // includeGivenUp is still false.
        QTest::newRow("needs attention: overdue unpaid line") << f << QStringList{"D202403150001"};
        f.includeGivenUp = true;
        // Ten days from 06-15 reach 06-25, so the 06-24 line counts. D202401010001 stays out: its
        // 06-20 line is partly repaid, and its unpaid 07-01 line lies past the window.
        QTest::newRow("needs attention: line within the lead time")
            << f << QStringList{"D202405020001", "D202403150001"};
        // Nine days reach exactly 06-24, and a line on that day is not counted.
        f.hintDays = 9;
        QTest::newRow("needs attention: line on the last day is outside")
            << f << QStringList{"D202403150001"};
        // With no lead time, only lines that are already overdue count.
        f.hintDays = 0;
        QTest::newRow("needs attention without lead time") << f << QStringList{"D202403150001"};
    }
    void filters()
    {
        QFETCH(LoanListFilter, filter);
        QFETCH(QStringList, bills);
        // Builds a fresh query for each row over the shared book and the fixed clock.
        QCOMPARE(billsOf(LoanListQuery(m_book->db(), m_clock).run(filter)), bills);
    }

    // Checks withNeedsAttentionApplied on its own. Without the flag, the date range and the status
    // pass through unchanged; with it, the range is cleared and the status becomes Open.
    void needsAttentionOverridesDateAndStatus()
    {
        LoanListFilter filter;
        filter.entryDates = DateRange{day(2024, 1, 1), day(2024, 1, 31)};
        filter.status = LoanStatusFilter::All;
        const LoanListFilter untouched = filter.withNeedsAttentionApplied();
        QVERIFY(untouched.entryDates.has_value());
        QCOMPARE(untouched.status, LoanStatusFilter::All);

        filter.needsAttention = true;
        const LoanListFilter applied = filter.withNeedsAttentionApplied();
        QVERIFY(!applied.entryDates.has_value());
        QCOMPARE(applied.status, LoanStatusFilter::Open);
        QVERIFY(applied.needsAttention);
    }

    void earliestOpenLineAndCustomerColumns()
    {
        // Reads each loan's row from the widest filter; the columns come from the customer, the
        // loan and its earliest open line.
        const auto rows = LoanListQuery(m_book->db(), m_clock).run(allLoans());

        const LoanListRow *partly = rowOf(rows, QStringLiteral("D202401010001"));
        QVERIFY(partly);
        QCOMPARE(partly->clientName, QStringLiteral("张三"));
        QCOMPARE(partly->linkName, QStringLiteral("张太太"));
        QCOMPARE(partly->tel, QStringLiteral("0571-1234567"));
        QCOMPARE(partly->mobile, QStringLiteral("13800000001"));
        QCOMPARE(partly->address, QStringLiteral("杭州市"));
        QCOMPARE(partly->clerk, QStringLiteral("O'Neil"));
        QCOMPARE(partly->dueDate, std::optional(DateTime(day(2024, 6, 20))));
        QCOMPARE(partly->amountDue, std::optional(1100.0 - 300.0));
        // Present and zero, because the loan has an earliest open line.
        QCOMPARE(partly->lateInterestRepaid, std::optional(0));
        // 12.5 + 7.5, summed over every line, the repaid one included.
        QCOMPARE(partly->lateInterestTotal, std::optional(20.0));
        // totalDue 3300 less totalRepaid 1100.
        QCOMPARE(partly->stillOwed, 2200.0);
        QCOMPARE(partly->enteredAt, DateTime::parseIso(QStringLiteral("2024-01-01 09:00:00")));

        const LoanListRow *sameDay = rowOf(rows, QStringLiteral("D202403150001"));
        QVERIFY(sameDay);
        QCOMPARE(sameDay->dueDate, std::optional(DateTime(day(2024, 6, 10))));
        QCOMPARE(sameDay->amountDue, std::optional(210.0));

        const LoanListRow *repaid = rowOf(rows, QStringLiteral("D202405010001"));
        QVERIFY(repaid);
        // With no open line, every column drawn from that line is empty.
        QVERIFY(!repaid->dueDate);
        QVERIFY(!repaid->amountDue);
        QVERIFY(!repaid->lateInterestRepaid);
        // The loan has lines, so the total is present; none of them carries late interest, so it
        // is zero.
        QCOMPARE(repaid->lateInterestTotal, std::optional(0.0));
        QCOMPARE(repaid->finishState, 1);

        const LoanListRow *noLines = rowOf(rows, QStringLiteral("D202406010001"));
        QVERIFY(noLines);
        // A loan with no lines at all leaves even the late interest total empty.
        QVERIFY(!noLines->lateInterestTotal);
        QVERIFY(!noLines->dueDate);
        // No give-up flag was written, yet it reads back as 0.
        QCOMPARE(noLines->givenUp, 0);

        const LoanListRow *givenUp = rowOf(rows, QStringLiteral("D202405020001"));
        QVERIFY(givenUp);
        QCOMPARE(givenUp->givenUp, 1);
    }

    // The two flags from the lines: interest above the legal cap of the start day, and principal
    // that no line schedules.
    void lineFlags()
    {
        // A separate book, so these five loans stay out of the shared lists.
        TestBook book;
        QVERIFY(book.isValid());
        const qint64 zhang = book.add(Customer{.name = "张三"});
        struct Case
        {
            const char *bill;
            const char *start;
            std::optional<double> interest; // of one line for the whole principal; none: no line
            double principalPaid;
            // Expected aboveLegalCap; empty when the loan has no line to judge.
            std::optional<int> above;
            // Expected principalUnscheduled: 1 when the lines schedule less principal than the
            // loan total of 100000.
            int unscheduled;
        };
        // 2024-01-01 falls under 4 x 3.45 = 13.8 %; 2020-01-01 under 24 %.
        const Case cases[] = {
            {"D1", "2024-01-01", 12000.0, 100000, 0, 0},
            {"D2", "2024-01-01", 20000.0, 100000, 1, 0},
            {"D3", "2020-01-01", 20000.0, 100000, 0, 0},
            {"D4", "2024-01-01", std::nullopt, 0, std::nullopt, 0},
            {"D5", "2024-01-01", 1000.0, 40000, 0, 1},
        };
        for (const Case &c : cases) {
            const QString start = QString::fromLatin1(c.start);
            const qint64 id = book.add(Loan{.billId = c.bill,
                                            .client = zhang,
                                            .startDate = start,
                                            .total = 100000,
                                            .rateType = 1,
                                            .rate = 1});
            // The line falls due on 01-01 of the year after the start, so its interest spans one
            // year. For D1, 12000 on 100000 is 12 %, under 13.8 %. For D2 and D3, 20000 is 20 %:
            // above 13.8 % but under 24 %. D5 schedules only 40000 of the principal.
            if (c.interest)
                book.add(LoanLine{.loan = id,
                                  .dueDate = QString::number(start.left(4).toInt() + 1) +
                                             QStringLiteral("-01-01"),
                                  .principalDue = c.principalPaid,
                                  .interestDue = *c.interest,
                                  .principalBefore = 100000});
        }
        // Uses the shared fixed clock but this slot's own book.
        const auto rows = LoanListQuery(book.db(), m_clock).run(allLoans());
        for (const Case &c : cases) {
            const LoanListRow *row = rowOf(rows, QString::fromLatin1(c.bill));
            QVERIFY2(row, c.bill);
            QCOMPARE(row->aboveLegalCap, c.above);
            QCOMPARE(row->principalUnscheduled, c.unscheduled);
        }
        // The two flags are the last two columns, in this order.
        const auto &columns = LoanListQuery::columns();
        QCOMPARE(columns.at(columns.size() - 2).title, QStringLiteral("利率超法定上限"));
        QCOMPARE(columns.back().title, QStringLiteral("本金待约定"));
    }

    void clerksOnceEachInOrder()
    {
        // Each clerk name comes once, though 小王 serves two loans; loans without a clerk add
        // nothing. No financing was added to the book, so that list is empty.
        QCOMPARE(ClerkListQuery(m_book->db()).loanClerks(),
                 (QStringList{QStringLiteral("O'Neil"), QStringLiteral("小王")}));
        QCOMPARE(ClerkListQuery(m_book->db()).financingClerks(), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestLoanListQuery)
#include "tst_loanlistquery.moc"
