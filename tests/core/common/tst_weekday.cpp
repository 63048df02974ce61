/*
 * Tests weekdayIndex, which maps a Date to 0 for Monday through 6 for Sunday. Fixed rows cover
 * dates around the start of 1980, dates before it, serial day 0 and a leap day. A sweep over 1800
 * to 2199 then compares every day with QDate::dayOfWeek.
 */
#include "core/common/weekday.h"

#include <QDate>
#include <QTest>

using namespace lend;

class TestWeekday : public QObject
{
    Q_OBJECT
private slots:
    void weekdayIndex_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("index");
        QTest::newRow("the Sunday counted from") << QDate(1980, 1, 6) << 6;
        QTest::newRow("Monday after it") << QDate(1980, 1, 7) << 0;
        QTest::newRow("Saturday before it") << QDate(1980, 1, 5) << 5;
        QTest::newRow("Monday before 1980") << QDate(1979, 12, 31) << 0;
        // Serial day 0 falls on a Saturday, index 5. This checks dates far before 1980.
        QTest::newRow("day 0 of the serial count") << QDate(1899, 12, 30) << 5;
        // 29 February 2024 is a Thursday, which gives 3.
        QTest::newRow("leap day") << QDate(2024, 2, 29) << 3;
    }
    void weekdayIndex()
    {
        QFETCH(QDate, date);
        QFETCH(int, index);
        QCOMPARE(lend::weekdayIndex(Date::fromQDate(date)), index);
    }

    // Every day over four centuries agrees with Qt's calendar (Monday 1 ... Sunday 7).
    void weekdayIndexMatchesCalendar()
    {
        // The range covers the non-leap century years 1800, 1900 and 2100 as well as the leap year
        // 2000.
        for (QDate day(1800, 1, 1); day.year() < 2200; day = day.addDays(1)) {
            const Date date = Date::fromQDate(day);
            // Qt's dayOfWeek runs from 1 to 7, so subtracting 1 gives the expected range of 0 to
            // 6.
            QCOMPARE(lend::weekdayIndex(date), day.dayOfWeek() - 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestWeekday)
#include "tst_weekday.moc"
