/*
 * Tests the month calendar that CollectionCalendarQuery builds. It covers the day grid laid out in
 * week rows and weekday columns, the today flag taken from the injected clock, the per-day text
 * listing unpaid loan lines, the month-wide summary list, and the entries offered when a day cell
 * is picked. One TestBook is filled once in initTestCase and only read afterwards, so every test
 * sees the same loans. Each test runs a fresh query with the fixed clock. trackingEntries works on
 * the returned month alone and matches the year, month and cell texts handed to it.
 */
#include "core/store/collectioncalendarquery.h"
#include "testbook.h"

#include <QTest>
#include <memory>

using namespace lend;
using namespace lend::test;

namespace {

// Dereferences the optional that Date::fromYmd returns, so callers must pass a valid date.
Date day(int y, int m, int d)
{
    return *Date::fromYmd(y, m, d);
}

// Maps a 1-based day of the month to its slot in days, which starts at the 1st. A number outside 1
// to days.size() makes at fail.
const CalendarDay &dayOf(const CalendarMonth &month, int dayNumber)
{
    return month.days.at(static_cast<size_t>(dayNumber - 1));
}

} // namespace

class TestCollectionCalendar : public QObject
{
    Q_OBJECT

    // Today is Saturday 2024-06-15.
    FixedClock m_clock{DateTime(day(2024, 6, 15))};
    // Built in initTestCase and kept for the whole run; every query reads its database.
    std::unique_ptr<TestBook> m_book;
    // Ids of the first two loans, kept so tests can check which loan a line or entry points back
    // to.
    qint64 m_zhangLoan = 0;
    qint64 m_obrienLoan = 0;

private slots:
    void initTestCase()
    {
        m_book = std::make_unique<TestBook>();
        QVERIFY(m_book->isValid());
        TestBook &book = *m_book;
        // The second name holds an apostrophe and a percent sign, which must reach every text
        // unchanged.
        const qint64 zhang = book.add(Customer{.name = "张三"});
        const qint64 obrien = book.add(Customer{.name = "O'Brien 100%"});
        const qint64 li = book.add(Customer{.name = "李四"});

        m_zhangLoan = book.add(Loan{.billId = "D202405010001", .client = zhang});
        // Owes 1000 + 100 = 1100.00 on June 3 and is listed first on that day.
        book.add(LoanLine{.loan = m_zhangLoan,
                          .dueDate = "2024-06-03",
                          .principalDue = 1000,
                          .interestDue = 100});
        m_obrienLoan = book.add(Loan{.billId = "D202405020001", .client = obrien});
        // Partly repaid: state 2 with 60.5 back. The day text shows 210 − 60.5 = 149.50, while the
        // month summary and the tracking captions show the full 210.00.
        book.add(LoanLine{.loan = m_obrienLoan,
                          .dueDate = "2024-06-03",
                          .principalDue = 200,
                          .interestDue = 10,
                          .state = 2,
                          .amountRepaid = 60.5});
        // A second line of the first loan on the same day, entered later.
        book.add(LoanLine{.loan = m_zhangLoan,
                          .instalment = 2,
                          .dueDate = "2024-06-03",
                          .principalDue = 500,
                          .interestDue = 50});
        // Fully repaid (state 1, 550 of 550), so June 10 lists nothing.
        book.add(LoanLine{.loan = m_zhangLoan,
                          .instalment = 3,
                          .dueDate = "2024-06-10",
                          .principalDue = 500,
                          .interestDue = 50,
                          .state = 1,
                          .amountRepaid = 550});
        // A due date carrying a time still lands on June 30, giving 300 + 30 = 330.00.
        book.add(LoanLine{.loan = m_zhangLoan,
                          .instalment = 4,
                          .dueDate = "2024-06-30 16:00:00",
                          .principalDue = 300,
                          .interestDue = 30});
        // July 1 here and May 31 below lie just outside June and must not appear in it.
        book.add(LoanLine{
            .loan = m_zhangLoan, .instalment = 5, .dueDate = "2024-07-01", .principalDue = 1});
        book.add(LoanLine{
            .loan = m_zhangLoan, .instalment = 6, .dueDate = "2024-05-31", .principalDue = 1});

        // Given-up loan: its 800 line on June 3 is not listed, which is why that day has three
        // lines rather than four.
        const qint64 givenUp =
            book.add(Loan{.billId = "D202405030001", .client = li, .givenUp = 1});
        book.add(LoanLine{.loan = givenUp, .dueDate = "2024-06-03", .principalDue = 800});
    }

    void layout_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastWeekday");

        // Weekdays count from Sunday as 0. A month starting on Saturday has a lone first row, and
        // its 30th, a Sunday, opens row 6.
        QTest::newRow("starts on a Saturday: rows 1 to 6") << 2024 << 6 << 30 << 6 << 6 << 0;
        // 2023-02-01 is a Wednesday (3); the 28th is a Tuesday (2) in row 5.
        QTest::newRow("February of a common year") << 2023 << 2 << 28 << 3 << 5 << 2;
        // 2024-02-01 is a Thursday (4); the leap day, the 29th, is again a Thursday in row 5.
        QTest::newRow("February of a leap year") << 2024 << 2 << 29 << 4 << 5 << 4;
        // 2024-09-01 is a Sunday, so row 1 is full; the 30th is a Monday (1) in row 5.
        QTest::newRow("starts on a Sunday") << 2024 << 9 << 30 << 0 << 5 << 1;
    }
    void layout()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QFETCH(int, firstWeekday);
        QFETCH(int, lastRow);
        QFETCH(int, lastWeekday);

        const CalendarMonth calendar =
            CollectionCalendarQuery(m_book->db(), m_clock).run(year, month);
        QCOMPARE(calendar.days.size(), size_t(days));
        const CalendarDay &first = calendar.days.front();
        QCOMPARE(first.date, day(year, month, 1));
        QCOMPARE(first.row, 1);
        QCOMPARE(first.weekday, firstWeekday);
        // Each weekday takes two grid columns: the day number at 2 × weekday and its items right
        // after. Saturday June 1 uses columns 12 and 13.
        QCOMPARE(first.dayColumn(), 2 * firstWeekday);
        QCOMPARE(first.itemColumn(), 2 * firstWeekday + 1);
        // The day number is wrapped in carriage returns on both sides.
        QCOMPARE(first.dayText, QStringLiteral("\r1\r"));
        const CalendarDay &last = calendar.days.back();
        QCOMPARE(last.row, lastRow);
        QCOMPARE(last.weekday, lastWeekday);
        QCOMPARE(last.dayText, QStringLiteral("\r%1\r").arg(days));

        // A week row ends with its Saturday.
        for (size_t i = 1; i < calendar.days.size(); ++i) {
            const CalendarDay &previous = calendar.days[i - 1];
            // The row grows by exactly one after a Saturday and stays the same otherwise, so no
            // row is skipped.
            QCOMPARE(calendar.days[i].row, previous.row + (previous.weekday == 6 ? 1 : 0));
        }
    }

    void todayOnlyInTheCurrentMonth()
    {
        const CalendarMonth june = CollectionCalendarQuery(m_book->db(), m_clock).run(2024, 6);
        for (const CalendarDay &d : june.days)
            QCOMPARE(d.isToday, d.date == day(2024, 6, 15));
        const CalendarMonth july = CollectionCalendarQuery(m_book->db(), m_clock).run(2024, 7);
        for (const CalendarDay &d : july.days)
            QVERIFY(!d.isToday);
    }

    void daySummaries()
    {
        const CalendarMonth june = CollectionCalendarQuery(m_book->db(), m_clock).run(2024, 6);

        // Lines, not customers, are counted; each shows what is still to collect.
        const CalendarDay &third = dayOf(june, 3);
        // Lines are not merged per customer: the first loan's two June 3 lines stay separate, with
        // the second loan's line between them.
        QCOMPARE(third.lines.size(), size_t(3));
        QCOMPARE(third.itemText, QStringLiteral("需跟踪：3个顾客！\r"
                                                "◇张三→1100.00\r"
                                                "◇O'Brien 100%→149.50\r"
                                                "◇张三→550.00\r"));
        // The middle line points at the second loan, and its owed amount is what remains unpaid,
        // 149.5.
        QCOMPARE(third.lines[1].mainId, m_obrienLoan);
        QCOMPARE(third.lines[1].owed, 149.5);

        // Repaid lines are not listed; a date with a time falls on its day.
        QVERIFY(!dayOf(june, 10).hasDueLines());
        QCOMPARE(dayOf(june, 10).itemText, QString());
        // The 16:00 time on the due date does not move the line off June 30.
        QCOMPARE(dayOf(june, 30).itemText, QStringLiteral("需跟踪：1个顾客！\r◇张三→330.00\r"));

        const QString zhang = QString::number(m_zhangLoan);
        const QString obrien = QString::number(m_obrienLoan);
        // Each entry reads date>loan id>name→amount. Unlike the day text, the partly repaid line
        // shows the full 210.00, and the repaid June 10 line is absent.
        QCOMPARE(june.dueSummaryList,
                 (QStringList{"2024-06-03>" + zhang + ">张三→1100.00\r",
                              "2024-06-03>" + obrien + ">O'Brien 100%→210.00\r",
                              "2024-06-03>" + zhang + ">张三→550.00\r",
                              "2024-06-30>" + zhang + ">张三→330.00\r"}));
    }

    void trackingMenu_data()
    {
        QTest::addColumn<QString>("monthText");
        QTest::addColumn<QString>("dayCellText");
        QTest::addColumn<QStringList>("captions");

        // Captions follow the day-text order and, like the summary list, show 210.00 for the
        // partly repaid line.
        QTest::newRow("two lines of one loan give two entries")
            << "6"
            << "\r3\r"
            << QStringList{"跟踪>>张三→1100.00\r", "跟踪>>O'Brien 100%→210.00\r",
                           "跟踪>>张三→550.00\r"};
        // The cell text must match whole: "\r30\r" contains a 3 but selects only June 30.
        QTest::newRow("day 30 is not day 3") << "6"
                                             << "\r30\r" << QStringList{"跟踪>>张三→330.00\r"};
        QTest::newRow("a day without lines") << "6"
                                             << "\r4\r" << QStringList{};
        // A month text that differs from the calendar's month yields nothing, even for a day that
        // has lines.
        QTest::newRow("month box changed by hand") << "7"
                                                   << "\r3\r" << QStringList{};
    }
    void trackingMenu()
    {
        QFETCH(QString, monthText);
        QFETCH(QString, dayCellText);
        QFETCH(QStringList, captions);

        const CalendarMonth june = CollectionCalendarQuery(m_book->db(), m_clock).run(2024, 6);
        // The year, month and cell arrive as text, the way the calendar grid supplies them.
        const auto entries = june.trackingEntries(QStringLiteral("2024"), monthText, dayCellText);
        QStringList actual;
        for (const TrackingEntry &entry : entries)
            actual.append(entry.caption);
        QCOMPARE(actual, captions);
        // Every non-empty case here starts with a line of the first loan, so its id is checked.
        if (!entries.empty())
            QCOMPARE(entries.front().mainId, m_zhangLoan);
    }
};

QTEST_GUILESS_MAIN(TestCollectionCalendar)
#include "tst_collectioncalendarquery.moc"
