/*
 * Checks the Date and DateTime types: a signed day serial whose day 0 is 1899-12-30, parsing and
 * printing of ISO text, conversion to and from QDate and QDateTime, and the ordering of stamps.
 * Each slot builds values through the public factories and compares them with fixed serials or
 * text, so a change to the serial base or the ISO layout shows up here.
 */
#include "core/common/date.h"

#include <QTest>

using namespace lend;

class TestDate : public QObject
{
    Q_OBJECT
private slots:
    void serialCountsFromDelphiEpoch()
    {
        QCOMPARE(Date::fromYmd(1899, 12, 30)->serial(), 0);
        QCOMPARE(Date::fromYmd(1980, 1, 6)->serial(), 29226);
        // Subtracting two dates gives the number of days between them; February 2011 is not a leap
        // month, so 1 March minus 1 February is 28.
        QCOMPARE(*Date::fromYmd(2011, 3, 1) - *Date::fromYmd(2011, 2, 1), 28);
    }

    void isoRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("date") << "2012-02-29" << true;
        QTest::newRow("date and time") << "2012-02-29 13:05:09" << true;
        QTest::newRow("no such day") << "2011-02-29" << false;
        // The parser takes only zero-padded fields, so a one-digit month or day is rejected rather
        // than read loosely.
        QTest::newRow("short form") << "2011-2-1" << false;
        // Hour 24 is refused even when minutes and seconds are zero.
        QTest::newRow("bad time") << "2011-02-01 24:00:00" << false;
        QTest::newRow("garbage") << "yesterday" << false;
    }
    void isoRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto parsed = DateTime::parseIso(text);
        QCOMPARE(parsed.has_value(), valid);
        // Only valid rows are printed back, and toIso must then give the input exactly, with a
        // time part only when the text had one.
        if (valid)
            QCOMPARE(parsed->toIso(), text);
    }

    void qtDatesConvertBothWays_data()
    {
        QTest::addColumn<QDate>("qdate");
        QTest::addColumn<int>("serial");
        QTest::newRow("day 0 of the serial count") << QDate(1899, 12, 30) << 0;
        // Dates before day 0 give negative serials.
        QTest::newRow("before day 0") << QDate(1800, 1, 1) << -36522;
        QTest::newRow("Sunday of 1980") << QDate(1980, 1, 6) << 29226;
        QTest::newRow("leap day") << QDate(2024, 2, 29) << 45351;
        QTest::newRow("end of a century") << QDate(2199, 12, 31) << 109574;
    }
    void qtDatesConvertBothWays()
    {
        QFETCH(QDate, qdate);
        QFETCH(int, serial);
        const Date date = Date::fromQDate(qdate);
        QCOMPARE(date.serial(), serial);
        QCOMPARE(date.toIso(), qdate.toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(date.toQDate(), qdate);
        // Steps one day forward through QDate and back, so addDays must agree with QDate's
        // calendar at each row, including the leap day and the century end.
        QCOMPARE(Date::fromQDate(date.addDays(1).toQDate()), date.addDays(1));
    }

    // A QDateTime becomes a stamp to the second (milliseconds dropped) and comes back at
    // that second.
    void qtStampsConvertBothWays()
    {
        const QDateTime late(QDate(2024, 2, 29), QTime(23, 59, 58, 999));
        const DateTime stamp = DateTime::fromQDateTime(late);
        QCOMPARE(stamp.toIsoDateTime(), QStringLiteral("2024-02-29 23:59:58"));
        QCOMPARE(stamp.toQDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
        const DateTime midnight =
            DateTime::fromQDateTime(QDateTime(QDate(2011, 1, 31), QTime(0, 0)));
        // A stamp at exactly midnight is stored without a time, yet still converts back to a
        // QDateTime at 00:00.
        QVERIFY(!midnight.hasTime());
        QCOMPARE(midnight.date().toIso(), QStringLiteral("2011-01-31"));
        QCOMPARE(midnight.toQDateTime(), QDateTime(QDate(2011, 1, 31), QTime(0, 0)));
    }

    void dateTimeOrdersByDayThenTime()
    {
        const Date d = *Date::fromYmd(2020, 5, 1);
        QVERIFY(DateTime(d, 10) < DateTime(d, 11));
        // The last second of a day, 86399, still sorts before the next day with no time.
        QVERIFY(DateTime(d, 86399) < DateTime(d.addDays(1)));
        // serialDays adds the time as a fraction of a day: 43200 seconds is half of 86400, giving
        // the serial plus 0.5.
        QCOMPARE(DateTime(d, 43200).serialDays(), d.serial() + 0.5);
    }
};

QTEST_GUILESS_MAIN(TestDate)
#include "tst_date.moc"
