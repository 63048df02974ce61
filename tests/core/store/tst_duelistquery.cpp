#include "core/store/financingduelistquery.h"
#include "core/store/loanduelistquery.h"
#include "testbook.h"

#include <QTest>
#include <memory>

using namespace lend;
using namespace lend::test;

namespace {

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

template <typename Row> QStringList datesOf(const std::vector<Row> &rows)
{
    QStringList dates;
    for (const Row &row : rows)
        dates.append(row.ydDate ? row.ydDate->toIso() : QString());
    return dates;
}

} // namespace

class TestDueListQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestBook> m_book;

private slots:
    void initTestCase()
    {
        m_book = std::make_unique<TestBook>();
        QVERIFY(m_book->isValid());
        TestBook &book = *m_book;
        const qint64 zhang = book.add(Customer{.name = "张三", .code = "ZS"});
        const qint64 obrien = book.add(Customer{.name = "O'Brien 100%", .code = "OB"});
        const qint64 li = book.add(Customer{.name = "李四"});

        const qint64 first = book.add(Loan{.billId = "D202404010001", .client = zhang});
        book.add(LoanLine{
            .loan = first, .sortIdx = 1, .ydDate = "2024-04-28", .payBJ = 100, .payLX = 10});
        book.add(LoanLine{.loan = first,
                          .sortIdx = 2,
                          .ydDate = "2024-05-01",
                          .payBJ = 100,
                          .payLX = 10,
                          .ghStu = 1,
                          .ghTotal = 110});
        book.add(LoanLine{.loan = first,
                          .sortIdx = 3,
                          .ydDate = "2024-05-10",
                          .payBJ = 1000,
                          .payLX = 100,
                          .ghStu = 2,
                          .ghTotal = 300,
                          .ghBJ = 200,
                          .ghLX = 100,
                          .bjLift = 3000,
                          .ycghlx = 4.5,
                          .recentTZDate = "2024-05-12 09:30:00",
                          .recentTZDesp = "电话催款"});
        book.add(LoanLine{.loan = first,
                          .sortIdx = 4,
                          .ydDate = "2024-05-31 15:00:00",
                          .payBJ = 100,
                          .payLX = 10});
        book.add(LoanLine{
            .loan = first, .sortIdx = 5, .ydDate = "2024-06-01", .payBJ = 100, .payLX = 10});

        const qint64 second = book.add(Loan{.billId = "D202404020001", .client = obrien});
        book.add(LoanLine{.loan = second,
                          .sortIdx = 1,
                          .ydDate = "2024-03-01",
                          .payBJ = 50,
                          .payLX = 5,
                          .ghStu = 1,
                          .ghTotal = 55});
        book.add(LoanLine{
            .loan = second, .sortIdx = 2, .ydDate = "2024-05-15", .payBJ = 50, .payLX = 5});

        const qint64 givenUp = book.add(Loan{.billId = "D202404030001", .client = li, .szStu = 1});
        book.add(LoanLine{.loan = givenUp, .ydDate = "2024-05-20", .payBJ = 80});

        const qint64 noFlag =
            book.add(Loan{.billId = "D202404040001", .client = li, .szStu = std::nullopt});
        book.add(LoanLine{.loan = noFlag, .ydDate = "2024-05-25", .payBJ = 90});

        const qint64 bank = book.add(Provider{.name = "建行", .code = "JH"});
        const qint64 ohara = book.add(Provider{.name = "O'Hara 5%", .code = "OH", .mainType = 1});
        const qint64 borrowed = book.add(Financing{.billId = "R202404010001", .provider = bank});
        book.add(FinancingLine{
            .financing = borrowed, .sortIdx = 1, .ydDate = "2024-04-20", .payLX = 100});
        book.add(FinancingLine{.financing = borrowed,
                               .sortIdx = 2,
                               .ydDate = "2024-05-05",
                               .payLX = 100,
                               .ghStu = 1,
                               .ghTotal = 100});
        book.add(FinancingLine{.financing = borrowed,
                               .sortIdx = 3,
                               .ydDate = "2024-05-20",
                               .payLX = 100,
                               .bjLift = 10000});
        book.add(FinancingLine{.financing = borrowed,
                               .sortIdx = 4,
                               .ydDate = "2024-06-05",
                               .payBJ = 10000,
                               .payLX = 100});
        const qint64 own = book.add(Financing{.billId = "R202404020001", .provider = ohara});
        book.add(FinancingLine{
            .financing = own, .ydDate = "2024-05-31 10:00:00", .payBJ = 500, .payLX = 5});
    }

    void loanDueList_data()
    {
        QTest::addColumn<DueListFilter>("filter");
        QTest::addColumn<QStringList>("dates");

        const QStringList may = {"2024-05-10", "2024-05-15", "2024-05-25", "2024-05-31 15:00:00"};
        QTest::newRow("month: open lines, given-up loans left out")
            << dueFilter(kMay, false) << may;
        QTest::newRow("older open lines included")
            << dueFilter(kMay, true) << QStringList{"2024-04-28"} + may;
        QTest::newRow("name with apostrophe")
            << dueFilter(kMay, true, QStringLiteral("O'Brien")) << QStringList{"2024-05-15"};
        QTest::newRow("name with percent")
            << dueFilter(kMay, true, QStringLiteral("100%")) << QStringList{"2024-05-15"};
        QTest::newRow("percent is no wildcard")
            << dueFilter(kMay, true, QStringLiteral("1%0")) << QStringList{};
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
        const LoanDueRow &partly = rows.front();
        QCOMPARE(partly.billId, QStringLiteral("D202404010001"));
        QCOMPARE(partly.clientName, QStringLiteral("张三"));
        QCOMPARE(partly.sortIdx, 3);
        QCOMPARE(partly.bjLift, 3000.0);
        QCOMPARE(partly.payBJ, 1000.0);
        QCOMPARE(partly.payLX, 100.0);
        QCOMPARE(partly.payTotal, 1100.0);
        QCOMPARE(partly.ghTotal, 300.0);
        QCOMPARE(partly.ghStu, 2);
        QCOMPARE(partly.ycghlx, 4.5);
        QCOMPARE(partly.ghBJ, 200.0);
        QCOMPARE(partly.ghLX, 100.0);
        QCOMPARE(partly.recentTZDate, DateTime::parseIso(QStringLiteral("2024-05-12 09:30:00")));
        QCOMPARE(partly.recentTZDesp, QStringLiteral("电话催款"));
        QVERIFY(partly.mainId > 0);

        const LoanDueRow &untouched = rows.back();
        QVERIFY(!untouched.recentTZDate);
        QCOMPARE(untouched.ghBJ, 0.0);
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
        QCOMPARE(row.sortIdx, 3);
        QCOMPARE(row.bjLift, 10000.0);
        QCOMPARE(row.payTotal, 100.0);
        QCOMPARE(row.ghStu, 0);
    }

    void rangeButtons_data()
    {
        QTest::addColumn<Date>("today");
        QTest::addColumn<DateRange>("thisMonth");
        QTest::addColumn<DateRange>("nextThirtyDays");

        QTest::newRow("leap February")
            << day(2024, 2, 10) << DateRange{day(2024, 2, 1), day(2024, 2, 29)}
            << DateRange{day(2024, 2, 10), day(2024, 3, 11)};
        QTest::newRow("December") << day(2023, 12, 31)
                                  << DateRange{day(2023, 12, 1), day(2023, 12, 31)}
                                  << DateRange{day(2023, 12, 31), day(2024, 1, 30)};
    }
    void rangeButtons()
    {
        QFETCH(Date, today);
        QFETCH(DateRange, thisMonth);
        QFETCH(DateRange, nextThirtyDays);
        QCOMPARE(dueRangeToday(today), (DateRange{today, today}));
        QCOMPARE(dueRangeThisMonth(today), thisMonth);
        QCOMPARE(dueRangeNextThirtyDays(today), nextThirtyDays);
    }
};

QTEST_GUILESS_MAIN(TestDueListQuery)
#include "tst_duelistquery.moc"
