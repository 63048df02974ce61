/*
 * Checks the annual rate that xirr finds for dated cash flows. Rows with a closed-form answer must
 * match within 1e-9. For irregular schedules, the found rate must discount the flows to a value of
 * almost zero. Empty, one-signed, same-day, non-finite or overflowing inputs must give no rate.
 * valueOn is checked separately, on a one-year flow at several rates.
 */
#include "core/ledger/xirr.h"
#include "support/dates.h"

#include <QTest>

#include <cmath>

using namespace lend;
using namespace lend::test;

// Registering the vector type lets QTest keep it in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(std::vector<lend::CashFlow>)

namespace {

// Present value at `rate` on the first date, straight from the definition.
double presentValue(const std::vector<CashFlow> &flows, double rate)
{
    double value = 0;
    // Each flow is discounted by its days after the first element, divided by 365, so the first
    // element must be the earliest; every row that uses this helper is listed in date order.
    for (const CashFlow &f : flows)
        value += f.amount / std::pow(1 + rate, (f.date - flows.front().date) / 365.0);
    return value;
}

} // namespace

class TestXirr : public QObject
{
    Q_OBJECT
private slots:
    void rateOfPayments_data()
    {
        QTest::addColumn<std::vector<CashFlow>>("flows");
        QTest::addColumn<double>("expected");
        const Date s = d("2023-01-10");
        QTest::newRow("one year, 10 %")
            << std::vector<CashFlow>{{s, -100}, {s.addDays(365), 110}} << 0.10;
        QTest::newRow("two years compounded")
            << std::vector<CashFlow>{{s, -100}, {s.addDays(730), 121}} << 0.10;
        // 365 / 2 is integer division, giving 182 days: 1000 growing to 1050 in 182 days
        // annualises to 1.05^(365/182) - 1, about 10.28 %.
        QTest::newRow("half a year")
            << std::vector<CashFlow>{{s, -1000}, {s.addDays(365 / 2), 1050}}
            << std::pow(1.05, 365.0 / 182) - 1;
        QTest::newRow("a loss") << std::vector<CashFlow>{{s, -100}, {s.addDays(365), 5}} << -0.95;
        // A thousandfold return over 3650 days is 1000^0.1 - 1, about 99.5 % a year.
        QTest::newRow("ten years at 99.5 %")
            << std::vector<CashFlow>{{s, -100}, {s.addDays(3650), 100000}}
            << std::pow(1000.0, 0.1) - 1;
        QTest::newRow("borrower's side, signs turned")
            << std::vector<CashFlow>{{s, 100}, {s.addDays(365), -110}} << 0.10;
        QTest::newRow("payments out of date order")
            << std::vector<CashFlow>{{s.addDays(365), 110}, {s, -100}} << 0.10;
        // The two returns add up to the 500 paid out, so at rate 0 the value is exactly zero.
        QTest::newRow("nothing earned")
            << std::vector<CashFlow>{{s, -500}, {s.addDays(100), 200}, {s.addDays(200), 300}}
            << 0.0;
    }
    void rateOfPayments()
    {
        QFETCH(std::vector<CashFlow>, flows);
        QFETCH(double, expected);
        const std::optional<double> rate = xirr(flows);
        QVERIFY(rate);
        // The failure text prints the rate with 17 significant digits, so a miss beyond 1e-9 can
        // be seen.
        QVERIFY2(
            std::fabs(*rate - expected) < 1e-9,
            qPrintable(QStringLiteral("%1 instead of %2").arg(*rate, 0, 'g', 17).arg(expected)));
    }

    // Irregular schedules with no closed form: the rate found sets their value to nothing.
    void rateSolvesTheDefinition_data()
    {
        QTest::addColumn<std::vector<CashFlow>>("flows");
        const Date s = d("2024-02-29");
        // Month m is paid 30 * m + m % 3 days on: 31, 62 and 90 days for the first three months,
        // and 360 for the twelfth, which also brings the principal back.
        QTest::newRow("monthly interest, principal at the end") << [&] {
            std::vector<CashFlow> flows{{s, -100000}};
            for (int m = 1; m <= 12; ++m)
                flows.push_back({s.addDays(30 * m + m % 3), m == 12 ? 101000.0 : 1000.0});
            return flows;
        }();
        QTest::newRow("interest taken at the start")
            << std::vector<CashFlow>{{s, -88000}, {s.addDays(366), 100000}};
        QTest::newRow("uneven instalments") << std::vector<CashFlow>{
            {s, -5000}, {s.addDays(7), 50}, {s.addDays(40), 2600}, {s.addDays(95), 2900.37}};
        // 3 % in ten days annualises to roughly 1.03^36.5 - 1, about 194 %.
        QTest::newRow("a very high daily rate")
            << std::vector<CashFlow>{{s, -10000}, {s.addDays(10), 10300}};
    }
    void rateSolvesTheDefinition()
    {
        QFETCH(std::vector<CashFlow>, flows);
        const std::optional<double> rate = xirr(flows);
        QVERIFY(rate);
        // At -1 or below, the base 1 + rate in presentValue would not be positive, and std::pow
        // would give no usable value.
        QVERIFY(*rate > -1);
        QVERIFY(std::fabs(presentValue(flows, *rate)) < 1e-6);
    }

    void noRate_data()
    {
        QTest::addColumn<std::vector<CashFlow>>("flows");
        const Date s = d("2023-01-10");
        QTest::newRow("no payments") << std::vector<CashFlow>{};
        QTest::newRow("only money out") << std::vector<CashFlow>{{s, -100}, {s.addDays(30), -10}};
        QTest::newRow("only money in") << std::vector<CashFlow>{{s, 100}, {s.addDays(30), 10}};
        // Every exponent is zero here, so the value is 10 at every rate and no rate makes it zero.
        QTest::newRow("all on one day") << std::vector<CashFlow>{{s, -100}, {s, 110}};
        QTest::newRow("an infinite amount")
            << std::vector<CashFlow>{{s, -100}, {s.addDays(30), qInf()}};
        QTest::newRow("not a number") << std::vector<CashFlow>{{s, -100}, {s.addDays(30), qQNaN()}};
        // The rate needed is 1e9^365 - 1, about 1e3285, far beyond the range of a double.
        QTest::newRow("more back than any rate explains")
            << std::vector<CashFlow>{{s, -1}, {s.addDays(1), 1e9}};
    }
    void noRate()
    {
        QFETCH(std::vector<CashFlow>, flows);
        QCOMPARE(xirr(flows), std::nullopt);
    }

    void valueOnADay()
    {
        const Date s = d("2023-01-10");
        const std::vector<CashFlow> flows{{s, -100}, {s.addDays(365), 110}};
        // The expected values show that valueOn compounds flows dated before the given day and
        // discounts those after it: at 10 % the 100 grows to 110 and cancels the return.
        QVERIFY(std::fabs(valueOn(flows, 0.10, s.addDays(365))) < 1e-9);
        QVERIFY(std::fabs(valueOn(flows, 0.0, s.addDays(365)) - 10) < 1e-9);
        QVERIFY(std::fabs(valueOn(flows, 0.05, s.addDays(365)) - 5) < 1e-9);
        QVERIFY(std::fabs(valueOn(flows, 0.05, s) - (-100 + 110 / 1.05)) < 1e-9);
    }
};

// Runs the tests without creating a Qt application object.
QTEST_APPLESS_MAIN(TestXirr)
#include "tst_xirr.moc"
