/*
 * Checks LprStore on a fresh test database with today fixed at 2025-06-30. A new folder holds the
 * published one-year LPR list. add refuses a bad date or rate with a message and writes nothing.
 * An accepted rate joins the list in date order and moves the legal cap, four times the rate, from
 * its own date onward.
 */
#include "core/store/lprstore.h"
#include "support/dates.h"
#include "support/testdatabase.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

class TestLprStore : public QObject
{
    Q_OBJECT
private slots:
    void newFolderHoldsThePublishedRates()
    {
        TestDatabase t;
        const FixedClock clock(DateTime(d("2025-06-30")));
        LprStore store(t.db(), clock);
        QCOMPARE(store.list(), publishedLpr());
        // 2024-10-20 comes before the 3.10 rate of 10-21, so it still falls under the earlier
        // 3.35.
        QCOMPARE(store.history().rateOn(d("2024-10-20")), std::optional(3.35));
    }

    void addRefusals_data()
    {
        QTest::addColumn<Date>("date");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a date with a rate")
            << d("2024-10-21") << 3.0 << QStringLiteral("2024-10-21 已有一年期LPR：3.10%！");
        // The rate must be above 0 and at most 20; zero, negatives, 20.01 and NaN all get the same
        // message.
        QTest::newRow("a rate of nothing")
            << d("2025-06-20") << 0.0 << QStringLiteral("一年期LPR须大于 0 且不超过 20（%）！");
        QTest::newRow("a negative rate")
            << d("2025-06-20") << -3.0 << QStringLiteral("一年期LPR须大于 0 且不超过 20（%）！");
        QTest::newRow("above 20") << d("2025-06-20") << 20.01
                                  << QStringLiteral("一年期LPR须大于 0 且不超过 20（%）！");
        QTest::newRow("not a number")
            << d("2025-06-20") << qQNaN() << QStringLiteral("一年期LPR须大于 0 且不超过 20（%）！");
        // The latest allowed date is one year after the fixed today, 2026-06-30.
        QTest::newRow("more than a year ahead")
            << d("2026-07-01") << 2.9 << QStringLiteral("日期不能晚于一年之后（2026-06-30）！");
    }
    void addRefusals()
    {
        QFETCH(Date, date);
        QFETCH(double, rate);
        QFETCH(QString, refusal);
        TestDatabase t;
        const FixedClock clock(DateTime(d("2025-06-30")));
        LprStore store(t.db(), clock);
        // add returns the refusal text, or nothing when it stores the rate.
        QCOMPARE(store.add(date, rate), std::optional(refusal));
        QCOMPARE(store.list(), publishedLpr()); // nothing written
    }

    void addedRateMovesTheCap_data()
    {
        QTest::addColumn<Date>("date");
        QTest::addColumn<double>("rate");
        QTest::newRow("a year ahead") << d("2026-06-30") << 2.9;
        // Dated between two published rates, so the sorted check sees it placed in the middle.
        QTest::newRow("between two publications") << d("2023-01-20") << 3.65;
        QTest::newRow("as high as allowed") << d("2025-06-20") << 20.0;
    }
    void addedRateMovesTheCap()
    {
        QFETCH(Date, date);
        QFETCH(double, rate);
        TestDatabase t;
        const FixedClock clock(DateTime(d("2025-06-30")));
        LprStore store(t.db(), clock);
        QCOMPARE(store.add(date, rate), std::nullopt);
        const std::vector<LprEntry> entries = store.list();
        QCOMPARE(entries.size(), publishedLpr().size() + 1);
        QVERIFY(
            std::is_sorted(entries.begin(), entries.end(),
                           [](const LprEntry &a, const LprEntry &b) { return a.date < b.date; }));
        // From the added date the cap is four times the new rate; the day before still has the cap
        // of the published list alone.
        QCOMPARE(legalCapOn(date, store.history()), std::optional(4 * rate));
        QCOMPARE(legalCapOn(date.addDays(-1), store.history()),
                 legalCapOn(date.addDays(-1), LprHistory(publishedLpr())));
        // A second add on the same date is refused, because the date now has a rate.
        QCOMPARE(store.add(date, rate).has_value(), true); // now taken
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating any application object.
QTEST_APPLESS_MAIN(TestLprStore)
#include "tst_lprstore.moc"
