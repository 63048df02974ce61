/*
 * Checks nextDueDate, which advances a date by one period of a RateType obtained from an integer
 * code. The table covers codes 0, 4, 5, 1, 2 and 3 as a day, ten days, fifteen days, a month, a
 * quarter and a year. It also shows month-based steps clamping to the last day of a shorter month.
 */
#include "core/ledger/scheduledates.h"
#include "support/dates.h"

#include <QTest>

using namespace lend;
using lend::test::d;

class TestScheduleDates : public QObject
{
    Q_OBJECT
private slots:
    void nextDate_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("next");
        QTest::newRow("day") << 0 << "2011-12-31"
                             << "2012-01-01";
        // February 2011 has 28 days, so 25 + 10 lands on 7 March; in leap 2012, 20 + 15 lands on 6
        // March.
        QTest::newRow("ten days") << 4 << "2011-02-25"
                                  << "2011-03-07";
        QTest::newRow("fifteen days") << 5 << "2012-02-20"
                                      << "2012-03-06";
        QTest::newRow("month") << 1 << "2011-01-15"
                               << "2011-02-15";
        QTest::newRow("month over the year") << 1 << "2011-12-31"
                                             << "2012-01-31";
        // There is no 31 February, so the day is clamped to 28, or to 29 in a leap year.
        QTest::newRow("31 Jan to Feb") << 1 << "2011-01-31"
                                       << "2011-02-28";
        QTest::newRow("31 Jan to leap Feb") << 1 << "2012-01-31"
                                            << "2012-02-29";
        QTest::newRow("31 Mar to Apr 30") << 1 << "2011-03-31"
                                          << "2011-04-30";
        QTest::newRow("quarter") << 2 << "2011-02-15"
                                 << "2011-05-15";
        // Three months from 30 November lands in February and is clamped the same way, depending
        // on the leap year.
        QTest::newRow("quarter from 30 Nov") << 2 << "2011-11-30"
                                             << "2012-02-29";
        QTest::newRow("quarter from 30 Nov, no leap") << 2 << "2012-11-30"
                                                      << "2013-02-28";
        QTest::newRow("quarter from October") << 2 << "2011-10-31"
                                              << "2012-01-31";
        QTest::newRow("year") << 3 << "2011-06-30"
                              << "2012-06-30";
        // A year after 29 February has no such day, giving 28 February.
        QTest::newRow("year from 29 Feb") << 3 << "2012-02-29"
                                          << "2013-02-28";
        // A code with no matching period leaves the date unchanged.
        QTest::newRow("unknown period") << 9 << "2012-02-29"
                                        << "2012-02-29";
    }
    void nextDate()
    {
        QFETCH(int, period);
        QFETCH(QString, from);
        QFETCH(QString, next);
        // The parsed date is dereferenced directly, so every row's text must be valid ISO.
        QCOMPARE(nextDueDate(rateTypeFromCode(period), *Date::parseIso(from)).toIso(), next);
    }

    void monthEndDriftsOnceFebruaryIsCrossed()
    {
        Date date = d("2011-01-31");
        QStringList dates;
        // Each step starts from the previous result, not the first date, so once 31 January is
        // clamped to 28 February the day stays 28 in every later month.
        for (int i = 0; i < 4; ++i) {
            date = nextDueDate(RateType::Month, date);
            dates << date.toIso();
        }
        QCOMPARE(dates.join(QLatin1Char(',')),
                 QStringLiteral("2011-02-28,2011-03-28,2011-04-28,2011-05-28"));
    }
};

QTEST_APPLESS_MAIN(TestScheduleDates)
#include "tst_scheduledates.moc"
