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
        QCOMPARE(*Date::fromYmd(2011, 3, 1) - *Date::fromYmd(2011, 2, 1), 28);
    }

    void isoRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("date") << "2012-02-29" << true;
        QTest::newRow("date and time") << "2012-02-29 13:05:09" << true;
        QTest::newRow("no such day") << "2011-02-29" << false;
        QTest::newRow("short form") << "2011-2-1" << false;
        QTest::newRow("bad time") << "2011-02-01 24:00:00" << false;
        QTest::newRow("garbage") << "yesterday" << false;
    }
    void isoRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto parsed = DateTime::parseIso(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(parsed->toIso(), text);
    }

    void dateTimeOrdersByDayThenTime()
    {
        const Date d = *Date::fromYmd(2020, 5, 1);
        QVERIFY(DateTime(d, 10) < DateTime(d, 11));
        QVERIFY(DateTime(d, 86399) < DateTime(d.addDays(1)));
        QCOMPARE(DateTime(d, 43200).serialDays(), d.serial() + 0.5);
    }
};

QTEST_GUILESS_MAIN(TestDate)
#include "tst_date.moc"
