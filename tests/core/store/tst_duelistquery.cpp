/*
 * Tests LoanDueListQuery and FinancingDueListQuery against one TestBook built once in initTestCase
 * and shared by every slot, which only read it. A DueListFilter gives a date range, whether open
 * lines due before its start also come in, and a name matched literally against a party's name or
 * its code. The expected lists show repaid lines and given-up loans left out, lines ordered by due
 * date, and a time of day on the last day still inside the range. rangeButtons checks the helpers
 * that build the today, this month and next thirty days ranges.
 */
#include "core/store/financingduelistquery.h"
#include "core/store/loanduelistquery.h"
#include "testbook.h"

#include <QTest>
#include <memory>

using namespace lend;
using namespace lend::test;

namespace {

// The result of fromYmd is dereferenced unchecked, so only real calendar dates are passed in.
Date day(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

const DateRange kMay{day(2024, 5, 1), day(2024, 5, 31)};

DueListFilter dueFilter(DateRange range, bool includeOlder, const QString &name = {})
{
    DueListFilter filter;
    filter.range = range;
    filter.includeOlder = includeOlder;
    filter.name = name;
    return filter;
}

// A row with no due date shows as an empty string, so it still holds its place in the list.
template <typename Row> QStringList datesOf(const std::vector<Row> &rows)
{
    QStringList dates;
    for (const Row &row : rows)
        dates.append(row.dueDate ? row.dueDate->toIso() : QString());
    return dates;
}

} // namespace

class TestDueListQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestBook> m_book;

private slots:
    // Built once for all slots; line states are 0 for open, 1 for repaid and 2 for part repaid,
    // and only state 1 lines drop out of the lists.
    void initTestCase()
    {
        m_book = std::make_unique<TestBook>();
        QVERIFY(m_book->isValid());
        TestBook &book = *m_book;
        const qint64 zhang = book.add(Customer{.name = "张三", .code = "ZS"});
        const qint64 obrien = book.add(Customer{.name = "O'Brien 100%", .code = "OB"});
        const qint64 li = book.add(Customer{.name = "李四"});

        const qint64 first = book.add(Loan{.billId = "D202404010001", .client = zhang});
        book.add(LoanLine{.loan = first,
                          .instalment = 1,
                          .dueDate = "2024-04-28",
                          .principalDue = 100,
                          .interestDue = 10});
        book.add(LoanLine{.loan = first,
                          .instalment = 2,
                          .dueDate = "2024-05-01",
                          .principalDue = 100,
                          .interestDue = 10,
                          .state = 1,
                          .amountRepaid = 110});
        book.add(LoanLine{.loan = first,
                          .instalment = 3,
                          .dueDate = "2024-05-10",
                          .principalDue = 1000,
                          .interestDue = 100,
                          .state = 2,
                          .amountRepaid = 300,
                          .principalRepaid = 200,
                          .interestRepaid = 100,
                          .principalBefore = 3000,
                          .lateInterest = 4.5,
                          .lastNoticeDate = "2024-05-12 09:30:00",
                          .lastNoticeText = "电话催款"});
        book.add(LoanLine{.loan = first,
                          .instalment = 4,
                          .dueDate = "2024-05-31 15:00:00",
                          .principalDue = 100,
                          .interestDue = 10});
        book.add(LoanLine{.loan = first,
                          .instalment = 5,
                          .dueDate = "2024-06-01",
                          .principalDue = 100,
                          .interestDue = 10});

        const qint64 second = book.add(Loan{.billId = "D202404020001", .client = obrien});
        book.add(LoanLine{.loan = second,
                          .instalment = 1,
                          .dueDate = "2024-03-01",
                          .principalDue = 50,
                          .interestDue = 5,
                          .state = 1,
                          .amountRepaid = 55});
        book.add(LoanLine{.loan = second,
                          .instalment = 2,
                          .dueDate = "2024-05-15",
                          .principalDue = 50,
                          .interestDue = 5});

        // This loan is given up, so its line due 2024-05-20 must never appear.
        const qint64 givenUp =
            book.add(Loan{.billId = "D202404030001", .client = li, .givenUp = 1});
        book.add(LoanLine{.loan = givenUp, .dueDate = "2024-05-20", .principalDue = 80});

        // With no given-up flag stored, this loan counts as not given up, so its line due
        // 2024-05-25 is listed.
        const qint64 noFlag =
            book.add(Loan{.billId = "D202404040001", .client = li, .givenUp = std::nullopt});
        book.add(LoanLine{.loan = noFlag, .dueDate = "2024-05-25", .principalDue = 90});

        const qint64 bank = book.add(Provider{.name = "建行", .code = "JH"});
        const qint64 ohara = book.add(Provider{.name = "O'Hara 5%", .code = "OH", .mainType = 1});
        const qint64 borrowed = book.add(Financing{.billId = "R202404010001", .provider = bank});
        book.add(FinancingLine{
            .financing = borrowed, .instalment = 1, .dueDate = "2024-04-20", .interestDue = 100});
        book.add(FinancingLine{.financing = borrowed,
                               .instalment = 2,
                               .dueDate = "2024-05-05",
                               .interestDue = 100,
                               .state = 1,
                               .amountRepaid = 100});
        book.add(FinancingLine{.financing = borrowed,
                               .instalment = 3,
                               .dueDate = "2024-05-20",
                               .interestDue = 100,
                               .principalBefore = 10000});
        book.add(FinancingLine{.financing = borrowed,
                               .instalment = 4,
                               .dueDate = "2024-06-05",
                               .principalDue = 10000,
                               .interestDue = 100});
        const qint64 own = book.add(Financing{.billId = "R202404020001", .provider = ohara});
        book.add(FinancingLine{.financing = own,
                               .dueDate = "2024-05-31 10:00:00",
                               .principalDue = 500,
                               .interestDue = 5});
    }

    void loanDueList_data()
    {
        QTest::addColumn<DueListFilter>("filter");
        QTest::addColumn<QStringList>("dates");

        // May, ordered by due date: part-repaid instalment 3, Brien's open line, the loan without
        // a flag, and instalment 4 at 15:00 on the last day; the repaid line of 2024-05-01 is
        // absent.
        const QStringList may = {"2024-05-10", "2024-05-15", "2024-05-25", "2024-05-31 15:00:00"};
        QTest::newRow("month: open lines, given-up loans left out")
            << dueFilter(kMay, false) << may;
        // The older open line of 2024-04-28 comes first, while Brien's repaid line of 2024-03-01
        // stays out.
        QTest::newRow("older open lines included")
            << dueFilter(kMay, true) << QStringList{"2024-04-28"} + may;
        QTest::newRow("name with apostrophe")
            << dueFilter(kMay, true, QStringLiteral("O'Brien")) << QStringList{"2024-05-15"};
        QTest::newRow("name with percent")
            << dueFilter(kMay, true, QStringLiteral("100%")) << QStringList{"2024-05-15"};
        // "1%0" finds nothing, so % is matched as a literal character and not as a wildcard.
        QTest::newRow("percent is no wildcard")
            << dueFilter(kMay, true, QStringLiteral("1%0")) << QStringList{};
        // Lower-case "zs" matches the code "ZS", so the code match ignores case; the repaid line
        // of 2024-05-01 is still left out.
        QTest::newRow("pinyin code")
            << dueFilter(kMay, true, QStringLiteral("zs"))
            << QStringList{"2024-04-28", "2024-05-10", "2024-05-31 15:00:00"};
        QTest::newRow("one day") << dueFilter(dueRangeToday(day(2024, 5, 15)), false)
                                 << QStringList{"2024-05-15"};
        // The older lines come whatever the end date, even an end before the start.
        const DateRange backwards{day(2024, 5, 20), day(2024, 5, 10)};
        QTest::newRow("end before start") << dueFilter(backwards, false) << QStringList{};
        QTest::newRow("end before start, older included")
            << dueFilter(backwards, true) << QStringList{"2024-04-28", "2024-05-10", "2024-05-15"};
    }
    void loanDueList()
    {
        QFETCH(DueListFilter, filter);
        QFETCH(QStringList, dates);
        QCOMPARE(datesOf(LoanDueListQuery(m_book->db()).run(filter)), dates);
    }

    void loanDueRowColumns()
    {
        const auto rows = LoanDueListQuery(m_book->db()).run(dueFilter(kMay, false));
        QVERIFY(!rows.empty());
        // The first May row is instalment 3, part repaid; its amount due 1100 is the principal
        // 1000 plus the interest 100.
        const LoanDueRow &partly = rows.front();
        QCOMPARE(partly.billId, QStringLiteral("D202404010001"));
        QCOMPARE(partly.clientName, QStringLiteral("张三"));
        QCOMPARE(partly.instalment, 3);
        QCOMPARE(partly.principalBefore, 3000.0);
        QCOMPARE(partly.principalDue, 1000.0);
        QCOMPARE(partly.interestDue, 100.0);
        QCOMPARE(partly.amountDue, 1100.0);
        QCOMPARE(partly.amountRepaid, 300.0);
        QCOMPARE(partly.state, 2);
        QCOMPARE(partly.lateInterest, 4.5);
        QCOMPARE(partly.principalRepaid, 200.0);
        QCOMPARE(partly.interestRepaid, 100.0);
        QCOMPARE(partly.lastNoticeDate, DateTime::parseIso(QStringLiteral("2024-05-12 09:30:00")));
        QCOMPARE(partly.lastNoticeText, QStringLiteral("电话催款"));
        QVERIFY(partly.mainId > 0);

        // The last May row is instalment 4, with no notice date and nothing repaid.
        const LoanDueRow &untouched = rows.back();
        QVERIFY(!untouched.lastNoticeDate);
        QCOMPARE(untouched.principalRepaid, 0.0);
    }

    void financingDueList_data()
    {
        QTest::addColumn<DueListFilter>("filter");
        QTest::addColumn<QStringList>("dates");

        QTest::newRow("month: lines not paid")
            << dueFilter(kMay, false) << QStringList{"2024-05-20", "2024-05-31 10:00:00"};
        QTest::newRow("older lines included")
            << dueFilter(kMay, true)
            << QStringList{"2024-04-20", "2024-05-20", "2024-05-31 10:00:00"};
        QTest::newRow("name with apostrophe and percent")
            << dueFilter(kMay, true, QStringLiteral("O'Hara 5%"))
            << QStringList{"2024-05-31 10:00:00"};
        // "jh" matches only the bank's code, giving its open lines of 2024-04-20 and 2024-05-20.
        QTest::newRow("pinyin code") << dueFilter(kMay, true, QStringLiteral("jh"))
                                     << QStringList{"2024-04-20", "2024-05-20"};
    }
    void financingDueList()
    {
        QFETCH(DueListFilter, filter);
        QFETCH(QStringList, dates);
        QCOMPARE(datesOf(FinancingDueListQuery(m_book->db()).run(filter)), dates);
    }

    void financingDueRowColumns()
    {
        const auto rows = FinancingDueListQuery(m_book->db()).run(dueFilter(kMay, false));
        QVERIFY(!rows.empty());
        const FinancingDueRow &row = rows.front();
        QCOMPARE(row.billId, QStringLiteral("R202404010001"));
        QCOMPARE(row.clientName, QStringLiteral("建行"));
        QCOMPARE(row.instalment, 3);
        QCOMPARE(row.principalBefore, 10000.0);
        // No principal is given for this line, and the amount due equals its 100 of interest.
        QCOMPARE(row.amountDue, 100.0);
        QCOMPARE(row.state, 0);
    }

    void rangeButtons_data()
    {
        QTest::addColumn<Date>("today");
        QTest::addColumn<DateRange>("thisMonth");
        QTest::addColumn<DateRange>("nextThirtyDays");

        // The month ends on the leap day, and thirty days on from 2024-02-10 is 2024-03-11: 19
        // days to 2024-02-29 plus 11 more.
        QTest::newRow("leap February")
            << day(2024, 2, 10) << DateRange{day(2024, 2, 1), day(2024, 2, 29)}
            << DateRange{day(2024, 2, 10), day(2024, 3, 11)};
        // Thirty days on from 2023-12-31 crosses into the new year at 2024-01-30.
        QTest::newRow("December") << day(2023, 12, 31)
                                  << DateRange{day(2023, 12, 1), day(2023, 12, 31)}
                                  << DateRange{day(2023, 12, 31), day(2024, 1, 30)};
    }
    void rangeButtons()
    {
        QFETCH(Date, today);
        QFETCH(DateRange, thisMonth);
        QFETCH(DateRange, nextThirtyDays);
        // The today range starts and ends on the given day.
        QCOMPARE(dueRangeToday(today), (DateRange{today, today}));
        QCOMPARE(dueRangeThisMonth(today), thisMonth);
        QCOMPARE(dueRangeNextThirtyDays(today), nextThirtyDays);
    }
};

QTEST_GUILESS_MAIN(TestDueListQuery)
#include "tst_duelistquery.moc"
