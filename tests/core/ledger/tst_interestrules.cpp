/*
 * Checks the ledger's interest rules: how a rate type turns a span of days into periods, how
 * tiered lending raises a principal to the top of its band, how rates convert between period
 * types, and the day tables behind each type. Most checks are data-driven. Each _data slot fills a
 * table, and its partner fetches one row and compares the library result with an exact value. Rate
 * types enter as integer codes through rateTypeFromCode, in the order day, month, quarter, year,
 * ten days, fifteen days, which matches the caption list checked at the end.
 */
#include "core/ledger/interestrules.h"
#include "core/ledger/ratetype.h"
#include "support/dates.h"

#include <QTest>

using namespace lend;
using lend::test::d;

class TestInterestRules : public QObject
{
    Q_OBJECT
private slots:
    void periodCounting_data()
    {
        // Codes map through rateTypeFromCode: 0 day, 1 month, 2 quarter, 3 year, 4 ten days, 5
        // fifteen days; any other code is expected to give no interest.
        QTest::addColumn<int>("rateType");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("interest"); // on 10,000
        // month type, 2 %: whole months from 0.9 of a month on, halves to even
        QTest::newRow("31 days is one month") << 1 << 31 << 2.0 << 200.0;
        QTest::newRow("27 days is exactly 0.9") << 1 << 27 << 2.0 << 200.0;
        // 26 days are 26/30 ≈ 0.867 of a month, under 0.9, so interest runs by the day: 2 % / 30 ×
        // 26 on 10,000 ≈ 173.33.
        QTest::newRow("26 days by the day") << 1 << 26 << 2.0 << 2.0 / 30 * 26 / 100 * 10000;
        QTest::newRow("20 days by the day") << 1 << 20 << 2.0 << 2.0 / 30 * 20 / 100 * 10000;
        // 45/30 = 1.5 months rounds half to even to 2, giving 2 × 2 % of 10,000 = 400; 75 days
        // (2.5) also rounds to 2, and 135 days (4.5) rounds to 4.
        QTest::newRow("45 days 1.5 -> 2") << 1 << 45 << 2.0 << 400.0;
        QTest::newRow("75 days 2.5 -> 2") << 1 << 75 << 2.0 << 400.0;
        QTest::newRow("135 days 4.5 -> 4") << 1 << 135 << 2.0 << 800.0;
        QTest::newRow("61 days 2.03 -> 2") << 1 << 61 << 2.0 << 400.0;
        // A quarter divides by 90 days and a year by 360, so 81 and 324 days are each exactly 0.9
        // of a period and count as one whole period.
        QTest::newRow("quarter 81 days is 0.9") << 2 << 81 << 3.0 << 300.0;
        QTest::newRow("quarter 135 days 1.5 -> 2") << 2 << 135 << 3.0 << 600.0;
        QTest::newRow("year 324 days is 0.9") << 3 << 324 << 12.0 << 1200.0;
        // ten days, 1 %: a whole period only past 0.9
        QTest::newRow("ten days 9 by the day") << 4 << 9 << 1.0 << 90.0;
        QTest::newRow("ten days 10") << 4 << 10 << 1.0 << 100.0;
        QTest::newRow("ten days 14") << 4 << 14 << 1.0 << 100.0;
        QTest::newRow("ten days 15 1.5 -> 2") << 4 << 15 << 1.0 << 200.0;
        QTest::newRow("fifteen days 14 is one period") << 5 << 14 << 1.5 << 150.0;
        QTest::newRow("day type") << 0 << 7 << 0.05 << 35.0;
        QTest::newRow("same day, month") << 1 << 0 << 2.0 << 0.0;
        QTest::newRow("same day, ten days") << 4 << 0 << 1.0 << 0.0;
        // A negative span is not clamped: −10 days at 3 % a month is 3/30 × −10 % of 10,000 =
        // −100.
        QTest::newRow("backwards is negative by the day") << 1 << -10 << 3.0 << -100.0;
        QTest::newRow("unknown type") << 7 << 30 << 2.0 << 0.0;
    }
    void periodCounting()
    {
        QFETCH(int, rateType);
        QFETCH(int, days);
        QFETCH(double, rate);
        QFETCH(double, interest);
        const Date from = d("2011-01-01");
        // Both ledgers must count periods the same way, so each row is checked against
        // loanInterest and financingInterest alike.
        QCOMPARE(loanInterest(rateTypeFromCode(rateType), 10000, from, from.addDays(days), rate),
                 interest);
        QCOMPARE(
            financingInterest(rateTypeFromCode(rateType), 10000, from, from.addDays(days), rate),
            interest);
    }

    void tierBands_data()
    {
        QTest::addColumn<double>("loanAmount");
        QTest::addColumn<double>("width");
        QTest::newRow("9,999") << 9999.0 << 10000.0;
        QTest::newRow("10,000") << 10000.0 << 10000.0;
        // Only whole yuan count, so 99,999.99 stays in the 10,000-wide band; widths stop growing
        // at 100,000,000, which 5e8 also gets.
        QTest::newRow("99,999.99 whole yuan") << 99999.99 << 10000.0;
        QTest::newRow("100,000") << 100000.0 << 100000.0;
        QTest::newRow("999,999") << 999999.0 << 100000.0;
        QTest::newRow("1,000,000") << 1e6 << 1e6;
        QTest::newRow("10,000,000") << 1e7 << 1e7;
        QTest::newRow("100,000,000") << 1e8 << 1e8;
        QTest::newRow("5e8") << 5e8 << 1e8;
    }
    void tierBands()
    {
        QFETCH(double, loanAmount);
        QFETCH(double, width);
        QCOMPARE(tierBandWidth(loanAmount), width);
    }

    void tierPrincipal_data()
    {
        QTest::addColumn<double>("principal");
        QTest::addColumn<double>("loanAmount");
        QTest::addColumn<double>("counted");
        // Band width comes from the loan amount, so a 150,000 loan has 100,000-wide bands: 150,000
        // counts as 200,000 and 80,000 as 100,000.
        QTest::newRow("raised to band top") << 150000.0 << 150000.0 << 200000.0;
        QTest::newRow("below one band") << 80000.0 << 150000.0 << 100000.0;
        QTest::newRow("on a boundary stays") << 200000.0 << 150000.0 << 200000.0;
        // The principal rounded half to even to whole yuan decides whether it sits on a boundary.
        // 200,000.40, 199,999.50 and 200,000.50 all round to 200,000 and keep their exact value,
        // while 200,001.50 rounds to 200,002 and is raised to 300,000.
        QTest::newRow("boundary keeps its fraction") << 200000.40 << 150000.0 << 200000.40;
        QTest::newRow("half to even lands on boundary") << 199999.50 << 150000.0 << 199999.50;
        QTest::newRow("half to even onto boundary from above")
            << 200000.50 << 150000.0 << 200000.50;
        QTest::newRow("half to even off the boundary") << 200001.50 << 150000.0 << 300000.0;
        QTest::newRow("small loan, small principal") << 3000.0 << 45000.0 << 10000.0;
    }
    void tierPrincipal()
    {
        QFETCH(double, principal);
        QFETCH(double, loanAmount);
        QFETCH(double, counted);
        QCOMPARE(lend::tierPrincipal(principal, loanAmount), counted);
    }

    void tieredGetLXUsesBandPrincipal()
    {
        // With tiers on a 150,000 loan, 80,000 counts as 100,000, so one month at 1 % gives 1,000
        // instead of the untiered 800.
        const TierSetting tiers{true, 150000};
        QCOMPARE(loanInterest(RateType::Month, 80000, d("2011-01-01"), d("2011-02-01"), 1, tiers),
                 1000.0);
        QCOMPARE(loanInterest(RateType::Month, 80000, d("2011-01-01"), d("2011-02-01"), 1, {}),
                 800.0);
    }

    void lineDialogCountsFullDateTimes()
    {
        // 30 days less one hour is 29 whole days: still 0.9667 of a month.
        const DateTime from(d("2011-01-01"), 3600);
        const DateTime to(d("2011-01-31"));
        QCOMPARE(lineInterest(RateType::Month, 10000, from, to, 2, {}).interest, 200.0);
        // 27 days less a second is 26 whole days: by the day.
        const DateTime late(d("2011-01-01"), 1);
        QCOMPARE(
            lineInterest(RateType::Month, 10000, late, DateTime(d("2011-01-28")), 2, {}).interest,
            2.0 / 30 * 26 / 100 * 10000);
        QVERIFY(lineInterest(RateType::Month, 10000, from, to, 2, {}).hint.isEmpty());
    }

    void lineDialogHintNamesBothPrincipals()
    {
        // The hint shows both principals as whole yuan (150,000.9 appears as 150000), and 80,000.7
        // falls in the 100,000 band, which gives 1,000 of interest.
        const auto result = lineInterest(RateType::Month, 80000.7, DateTime(d("2011-01-01")),
                                         DateTime(d("2011-02-01")), 1, {true, 150000.9});
        QCOMPARE(result.hint, QStringLiteral("分段计息，依据原始本金：150000 本分段本金：100000"));
        QCOMPARE(result.interest, 1000.0);
    }

    void rateConversion_data()
    {
        QTest::addColumn<int>("rateType");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("period");
        QTest::addColumn<double>("perPeriod");
        // Conversion goes through day counts: a month is 30 days and a quarter 3 months, so 0.05 a
        // day is 1.5 a month and 4.5 a quarter; 2 % a month is 1 % over fifteen days.
        QTest::newRow("day to month") << 0 << 0.05 << 1 << 0.05 * 30;
        QTest::newRow("day to quarter") << 0 << 0.05 << 2 << 0.05 * 30 * 3;
        QTest::newRow("ten days to month") << 4 << 0.6 << 1 << 0.6 * 3;
        QTest::newRow("ten days to quarter") << 4 << 0.6 << 2 << 0.6 * 3 * 3;
        QTest::newRow("year to month") << 3 << 12.0 << 1 << 1.0;
        QTest::newRow("quarter to day") << 2 << 3.0 << 0 << 3.0 / 3 / 30;
        QTest::newRow("month to fifteen days") << 1 << 2.0 << 5 << 1.0;
    }
    void rateConversion()
    {
        QFETCH(int, rateType);
        QFETCH(double, rate);
        QFETCH(int, period);
        QFETCH(double, perPeriod);
        QCOMPARE(ratePerPeriod(rateTypeFromCode(rateType), rate, rateTypeFromCode(period)),
                 perPeriod);
    }

    void periodTablesDifferForQuarterAndYear()
    {
        // Interest divides a quarter by 90 days and a year by 360, but proposed dates step 91 and
        // 365 days; the other four types use one number for both.
        const int divisors[] = {1, 30, 90, 360, 10, 15};
        const int proposals[] = {1, 30, 91, 365, 10, 15};
        for (int code = 0; code < 6; ++code) {
            QCOMPARE(interestDivisor(rateTypeFromCode(code)), divisors[code]);
            QCOMPARE(periodDays(rateTypeFromCode(code)), proposals[code]);
        }
        QCOMPARE(rateTypeCaptions().join(QLatin1Char(',')),
                 QStringLiteral("日,月,季,年,10日,15日"));
    }
};

QTEST_APPLESS_MAIN(TestInterestRules)
#include "tst_interestrules.moc"
