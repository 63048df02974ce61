/*
 * Checks the effective annual rate of loan and financing schedules against a legal cap taken from
 * an LPR history. scheduleCashFlows turns a schedule into dated cash flows, and the effective rate
 * is their xirr. checkLoanRate or checkRate compares that rate with legalCapOn for the contract's
 * start day, reporting whether it is above the cap and how much interest lies above it, and
 * rateCapWarning turns the result into text. aboveCapWithoutSolving may answer the same question
 * without solving for the rate, or leave it open for the full check.
 */
#include "core/ledger/financingplans.h"
#include "core/ledger/ratecheck.h"
#include "support/dates.h"

#include <QTest>

#include <cmath>

using namespace lend;
using namespace lend::test;

namespace {

// A one-year loan of 100,000 at 1 % a month under `plan`, monthly where the plan asks.
LoanRecord oneYearLoan(LoanPlan plan, Date start)
{
    LoanRecord loan;
    LoanHeader &h = loan.header;
    h.startDate = DateTime(start);
    // The end is one calendar year after the start.
    h.endDate = DateTime(Date::fromQDate(start.toQDate().addYears(1)));
    h.amount = 100000;
    h.rateType = RateType::Month;
    h.rate = 1;
    const PlanTerms terms = h.terms();
    std::optional<ScheduleParams> params = loanPlanParams(plan, terms, loan.schedule);
    // Plans that offer params are forced to twelve monthly instalments; the others, such as the
    // lump sum, use the terms alone.
    if (params) {
        params->period = RateType::Month;
        params->count = 12;
    }
    applyLoanPlan(plan, terms, loan.schedule, params);
    return loan;
}

std::optional<double> rounded(std::optional<double> value, int decimals)
{
    // An absent rate stays absent; a present one is rounded to the given decimals, so 13.636
    // becomes 13.64.
    if (!value)
        return std::nullopt;
    const double scale = std::pow(10.0, decimals);
    return std::round(*value * scale) / scale;
}

const LprHistory &published()
{
    // The history is built from publishedLpr once, on first use, and shared by every check.
    static const LprHistory history(publishedLpr());
    return history;
}

} // namespace

class TestRateCheck : public QObject
{
    Q_OBJECT
private slots:
    void nominalRateOfEachRateType_data()
    {
        QTest::addColumn<int>("rateType");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("annual");
        // Each rate is scaled to a year with the divisor table's day counts: 0.05 × 360, 1.5 × 12,
        // 4.5 × 4, 0.5 × 36 and 0.75 × 24 all give 18, and an unknown code gives 0.
        QTest::newRow("day") << 0 << 0.05 << 18.0;
        QTest::newRow("month") << 1 << 1.5 << 18.0;
        QTest::newRow("quarter") << 2 << 4.5 << 18.0;
        QTest::newRow("year") << 3 << 18.0 << 18.0;
        QTest::newRow("ten days") << 4 << 0.5 << 18.0;
        QTest::newRow("fifteen days") << 5 << 0.75 << 18.0;
        QTest::newRow("unknown code") << 9 << 1.0 << 0.0;
    }
    void nominalRateOfEachRateType()
    {
        QFETCH(int, rateType);
        QFETCH(double, rate);
        QFETCH(double, annual);
        QCOMPARE(nominalAnnualRate(rateTypeFromCode(rateType), rate), annual);
    }

    void capOfTheContractDay_data()
    {
        QTest::addColumn<Date>("day");
        QTest::addColumn<bool>("withHistory");
        QTest::addColumn<std::optional<double>>("cap");
        // Before 2020-08-20 the cap is 24 %. From that day on it is four times the LPR in effect
        // on the contract day: 3.85 gives 15.4, 3.80 gives 15.2 and 3.00 gives 12.0.
        QTest::newRow("before the first LPR") << d("2019-08-19") << true << std::optional(24.0);
        QTest::newRow("the day before the rule") << d("2020-08-19") << true << std::optional(24.0);
        QTest::newRow("the rule's first day") << d("2020-08-20") << true << std::optional(15.4);
        QTest::newRow("last day of 3.85") << d("2021-12-19") << true << std::optional(15.4);
        QTest::newRow("first day of 3.80") << d("2021-12-20") << true << std::optional(15.2);
        QTest::newRow("latest published") << d("2025-05-20") << true << std::optional(12.0);
        // Without any history, an old contract still gets 24 %, but a newer one gets no cap at
        // all.
        QTest::newRow("old contract, no history")
            << d("2019-01-01") << false << std::optional(24.0);
        QTest::newRow("new contract, no history")
            << d("2023-01-01") << false << std::optional<double>();
    }
    void capOfTheContractDay()
    {
        QFETCH(Date, day);
        QFETCH(bool, withHistory);
        QFETCH(std::optional<double>, cap);
        QCOMPARE(legalCapOn(day, withHistory ? published() : LprHistory()), cap);
    }

    void historyIsReadInDateOrder()
    {
        // Entries are given out of order and must come back sorted by date.
        const LprHistory history(
            {{d("2024-10-21"), 3.10}, {d("2019-08-20"), 4.25}, {d("2024-07-22"), 3.35}});
        QCOMPARE(history.entries().front().date, d("2019-08-20"));
        // rateOn takes the latest entry on or before the day: before the first entry there is
        // none, and after the last entry the last one holds.
        QCOMPARE(history.rateOn(d("2019-08-19")), std::nullopt);
        QCOMPARE(history.rateOn(d("2024-07-21")), std::optional(4.25));
        QCOMPARE(history.rateOn(d("2024-07-22")), std::optional(3.35));
        QCOMPARE(history.rateOn(d("2030-01-01")), std::optional(3.10));
        QCOMPARE(publishedLpr().size(), std::size_t(13));
        QCOMPARE(publishedLpr().back(), (LprEntry{d("2025-05-20"), 3.00}));
    }

    // The worked one-year loans of 100,000 at 1 % a month, all with a nominal 12 % a year.
    void workedLoans_data()
    {
        QTest::addColumn<LoanPlan>("plan");
        QTest::addColumn<Date>("start");
        QTest::addColumn<double>("effective"); // rounded to two decimals
        QTest::addColumn<double>("cap");
        QTest::addColumn<bool>("above");
        QTest::addColumn<double>("aboveCap"); // yuan, to the cent
        // Every row uses the worked loan of 100,000 over one year at 1 % a month. The lump sum's
        // single repayment gives exactly 12 %, which the 2025-05-20 cap of 12 does not exceed.
        QTest::newRow("lump sum, cap 14.6")
            << LoanPlan::LumpSum << d("2023-01-10") << 12.0 << 14.6 << false << 0.0;
        QTest::newRow("lump sum on the cap of 12")
            << LoanPlan::LumpSum << d("2025-05-20") << 12.0 << 12.0 << false << 0.0;
        // The plan's first month is 30 days, so the last payment comes a day before the year is
        // out: a little above the 12.68 % of twelve equal months.
        QTest::newRow("monthly interest, cap 14.6")
            << LoanPlan::PeriodicInterest << d("2023-01-10") << 12.73 << 14.6 << false << 0.0;
        // From 2024-10-21 the cap is 12.4, so the monthly plan's 12.72 % is above it, with 303.74
        // of interest over.
        QTest::newRow("monthly interest, cap 12.4")
            << LoanPlan::PeriodicInterest << d("2024-10-21") << 12.72 << 12.4 << true << 303.74;
        // 88,000 handed over, 100,000 back a year later: 13.64 %; at 12.4 % only 98,912 were due.
        QTest::newRow("interest at the start, cap 12.4")
            << LoanPlan::InterestFirst << d("2024-10-21") << 13.64 << 12.4 << true << 1088.0;
        QTest::newRow("interest at the start, before 2020-08-20")
            << LoanPlan::InterestFirst << d("2020-08-19") << 13.64 << 24.0 << false << 0.0;
    }
    void workedLoans()
    {
        QFETCH(LoanPlan, plan);
        QFETCH(Date, start);
        QFETCH(double, effective);
        QFETCH(double, cap);
        QFETCH(bool, above);
        QFETCH(double, aboveCap);
        const RateCheck check = checkLoanRate(oneYearLoan(plan, start), published());
        QCOMPARE(check.annualRate, 12.0);
        // The effective rate is compared after rounding to two decimals, and the excess interest
        // to the cent.
        QCOMPARE(rounded(check.effectiveAnnualRate, 2), std::optional(effective));
        QCOMPARE(check.legalCap, std::optional(cap));
        QCOMPARE(check.aboveCap, above);
        QCOMPARE(std::round(check.interestAboveCap * 100) / 100, aboveCap);
        // A warning exists exactly when the rate is above the cap.
        QCOMPARE(rateCapWarning(check).has_value(), above);
    }

    // Interest of 1 % on the 10th of every month, the principal with the last: twelve calendar
    // months compound to about 1.01^12 - 1 = 12.68 % a year.
    void monthlyInterestOnCalendarMonths()
    {
        LoanRecord loan = oneYearLoan(LoanPlan::LumpSum, d("2023-01-10"));
        std::vector<AgreementLine> lines;
        for (int m = 1; m <= 12; ++m) {
            AgreementLine line;
            line.instalment = m;
            line.dueDate = DateTime(Date::fromQDate(QDate(2023, 1, 10).addMonths(m)));
            line.principalBefore = 100000;
            line.principalDue = m == 12 ? 100000 : 0;
            line.interestDue = 1000;
            line.amountDue = line.principalDue + line.interestDue;
            lines.push_back(line);
        }
        // The hand-built calendar-month lines replace the plan's schedule, and the header is kept.
        loan.schedule = Schedule(lines);
        const RateCheck check = checkLoanRate(loan, published());
        QCOMPARE(rounded(check.effectiveAnnualRate, 2), std::optional(12.69));
        // The day-based rate must come within 0.01 point of 1.01^12 − 1 ≈ 12.68 %.
        QVERIFY(std::fabs(*check.effectiveAnnualRate - 100 * (std::pow(1.01, 12) - 1)) < 0.01);
    }

    void lumpSumAtAYearIsExactlyItsRate()
    {
        const RateCheck check =
            checkLoanRate(oneYearLoan(LoanPlan::LumpSum, d("2023-01-10")), published());
        // A single repayment of 112,000 one year after lending 100,000 gives exactly 12 %.
        QVERIFY(std::fabs(*check.effectiveAnnualRate - 12.0) < 1e-9);
    }

    // The same loan made on either side of an LPR change is held to different caps.
    void lprChangeBetweenTwoContracts()
    {
        const RateCheck before =
            checkLoanRate(oneYearLoan(LoanPlan::PeriodicInterest, d("2024-10-20")), published());
        const RateCheck after =
            checkLoanRate(oneYearLoan(LoanPlan::PeriodicInterest, d("2024-10-21")), published());
        // On 2024-10-20 the 3.35 LPR still holds, giving a cap of 13.4; the next day 3.10 gives
        // 12.4. The 12.72 % monthly loan lies between the two caps.
        QCOMPARE(before.legalCap, std::optional(13.4));
        QCOMPARE(after.legalCap, std::optional(12.4));
        QVERIFY(!before.aboveCap);
        QVERIFY(after.aboveCap);
    }

    // Taking off what lies above the cap from the last payment brings the rate down to the cap.
    void interestAboveTheCapIsWhatExceedsIt_data()
    {
        QTest::addColumn<LoanPlan>("plan");
        QTest::addColumn<double>("monthlyRate");
        QTest::newRow("lump sum at 2 %") << LoanPlan::LumpSum << 2.0;
        QTest::newRow("interest first at 1.5 %") << LoanPlan::InterestFirst << 1.5;
        QTest::newRow("equal principal at 3 %") << LoanPlan::EqualPrincipal << 3.0;
        QTest::newRow("annuity at 2.5 %") << LoanPlan::Annuity << 2.5;
        QTest::newRow("interest in advance at 1.2 %") << LoanPlan::PeriodicInterestAdvance << 1.2;
    }
    void interestAboveTheCapIsWhatExceedsIt()
    {
        QFETCH(LoanPlan, plan);
        QFETCH(double, monthlyRate);
        LoanRecord loan = oneYearLoan(plan, d("2023-03-15"));
        // The row's monthly rate and a fresh 12-instalment schedule replace what oneYearLoan
        // built; the period is left as proposed.
        loan.header.rate = monthlyRate;
        loan.schedule = Schedule();
        std::optional<ScheduleParams> params =
            loanPlanParams(plan, loan.header.terms(), loan.schedule);
        if (params)
            params->count = 12;
        applyLoanPlan(plan, loan.header.terms(), loan.schedule, params);
        const RateCheck check = checkLoanRate(loan, published());
        QVERIFY(check.aboveCap);
        QVERIFY(check.interestAboveCap > 0);
        std::vector<CashFlow> flows = scheduleCashFlows(d("2023-03-15"), 100000, loan.schedule);
        // Taking interestAboveCap off the final flow must bring the xirr to the cap within 1e-7 of
        // a point; xirr gives a fraction, hence the × 100.
        flows.back().amount -= check.interestAboveCap;
        QVERIFY(std::fabs(*xirr(flows) * 100 - *check.legalCap) < 1e-7);
    }

    // The shortcut that needs no rate answers only what checkRate answers, and answers every
    // loan clearly within or above the cap (14.6 % on 2023-03-15): a month's 1 % compounds to
    // 12.7 %, 2 % to 26.8 %; 1.15 % lies just above the cap, where it may leave the answer to
    // checkRate.
    void capWithoutSolvingOnEveryPlan_data()
    {
        QTest::addColumn<LoanPlan>("plan");
        QTest::addColumn<double>("monthlyRate");
        QTest::addColumn<bool>("clear");
        // Each plan is tried at four monthly rates against the 14.6 % cap of 2023-03-15.
        const std::pair<LoanPlan, const char *> plans[] = {
            {LoanPlan::LumpSum, "lump sum"},
            {LoanPlan::InterestFirst, "interest first"},
            {LoanPlan::EqualPrincipal, "equal principal"},
            {LoanPlan::Annuity, "annuity"},
            {LoanPlan::PeriodicInterestAdvance, "interest in advance"}};
        for (const auto &[plan, name] : plans) {
            QTest::addRow("%s at 0.5 %%", name) << plan << 0.5 << true;
            QTest::addRow("%s at 1 %%", name) << plan << 1.0 << true;
            QTest::addRow("%s at 1.15 %%", name) << plan << 1.15 << false;
            QTest::addRow("%s at 2 %%", name) << plan << 2.0 << true;
        }
    }
    void capWithoutSolvingOnEveryPlan()
    {
        QFETCH(LoanPlan, plan);
        QFETCH(double, monthlyRate);
        QFETCH(bool, clear);
        const Date start = d("2023-03-15");
        LoanRecord loan = oneYearLoan(plan, start);
        loan.header.rate = monthlyRate;
        loan.schedule = Schedule();
        // Params come straight from the dialog defaults here, with no count forced.
        applyLoanPlan(plan, loan.header.terms(), loan.schedule,
                      loanPlanParams(plan, loan.header.terms(), loan.schedule));
        const std::vector<CashFlow> flows = scheduleCashFlows(start, 100000, loan.schedule);
        const RateCheck check = checkRate(RateType::Month, monthlyRate, start, flows, published());
        // The shortcut may give no answer. When it does answer, it must agree with the full check,
        // and rows marked clear must get an answer.
        const std::optional<bool> quick = aboveCapWithoutSolving(start, flows, published());
        QVERIFY(check.effectiveAnnualRate);
        if (quick)
            QCOMPARE(*quick, check.aboveCap);
        if (clear)
            QVERIFY(quick);
    }

    // Plain loans are answered; payments the shortcut cannot reason about are left to the full
    // check.
    void capWithoutSolvingOrLeftToTheFullCheck_data()
    {
        QTest::addColumn<QString>("startDay");
        QTest::addColumn<double>("lent");
        QTest::addColumn<double>("later");
        QTest::addColumn<QString>("laterDay");
        QTest::addColumn<bool>("withHistory");
        // The optional answer is encoded as −1 for none, 0 for within the cap and 1 for above it.
        QTest::addColumn<int>("quick"); // -1 left to the full check, else 0 or 1
        // 110,000 back after a year is 10 %, under 14.6 %; 130,000 is 30 %, above it.
        QTest::newRow("plain loan")
            << "2023-03-15" << 100000.0 << 110000.0 << "2024-03-15" << true << 0;
        QTest::newRow("above the cap")
            << "2023-03-15" << 100000.0 << 130000.0 << "2024-03-15" << true << 1;
        // The shortcut declines money returned before the start, a negative later payment, nothing
        // lent, nothing paid back later, and a day with no known cap.
        QTest::newRow("money back before the start")
            << "2023-03-15" << 100000.0 << 110000.0 << "2023-03-01" << true << -1;
        QTest::newRow("a negative payment later")
            << "2023-03-15" << 100000.0 << -5000.0 << "2024-03-15" << true << -1;
        QTest::newRow("nothing lent")
            << "2023-03-15" << 0.0 << 110000.0 << "2024-03-15" << true << -1;
        QTest::newRow("nothing paid back later")
            << "2023-03-15" << 100000.0 << 0.0 << "2024-03-15" << true << -1;
        QTest::newRow("no cap known")
            << "2023-03-15" << 100000.0 << 110000.0 << "2024-03-15" << false << -1;
    }
    void capWithoutSolvingOrLeftToTheFullCheck()
    {
        QFETCH(QString, startDay);
        const Date start = *Date::parseIso(startDay);
        QFETCH(double, lent);
        QFETCH(double, later);
        QFETCH(QString, laterDay);
        const Date laterDate = *Date::parseIso(laterDay);
        QFETCH(bool, withHistory);
        QFETCH(int, quick);
        const LprHistory &history = withHistory ? published() : LprHistory();
        const std::vector<CashFlow> flows{{start, -lent}, {laterDate, later}};
        const std::optional<bool> found = aboveCapWithoutSolving(start, flows, history);
        QCOMPARE(found ? int(*found) : -1, quick);
        if (found) {
            // The full check runs on the same flows, and its aboveCap must match the shortcut.
            const RateCheck check = checkRate(RateType::Year, 10, start, flows, history);
            QVERIFY(check.effectiveAnnualRate);
            QCOMPARE(*found, check.aboveCap);
        }
    }

    void paymentsOfTheSameDayAreOne()
    {
        const LoanRecord loan = oneYearLoan(LoanPlan::InterestFirst, d("2023-01-10"));
        // Interest first pays 12,000 of interest on the lending day, which nets with the 100,000
        // lent into a single flow of −88,000.
        QCOMPARE(scheduleCashFlows(d("2023-01-10"), 100000, loan.schedule),
                 (std::vector<CashFlow>{{d("2023-01-10"), -88000}, {d("2024-01-10"), 100000}}));
    }

    void noEffectiveRateWithoutLines()
    {
        // With no lines there is no effective rate, but the start day's cap is still reported and
        // no warning arises.
        LoanRecord loan = oneYearLoan(LoanPlan::LumpSum, d("2023-01-10"));
        loan.schedule = Schedule();
        const RateCheck check = checkLoanRate(loan, published());
        QCOMPARE(check.effectiveAnnualRate, std::nullopt);
        QCOMPARE(check.legalCap, std::optional(14.6));
        QVERIFY(!check.aboveCap);
        QCOMPARE(rateCapWarning(check), std::nullopt);
    }

    void warningNamesBothRatesAndTheInterest()
    {
        const RateCheck check =
            checkLoanRate(oneYearLoan(LoanPlan::InterestFirst, d("2024-10-21")), published());
        // The warning gives the effective rate and the cap to two decimals, and the interest above
        // the cap to the cent.
        QCOMPARE(rateCapWarning(check).value_or(QString()),
                 QStringLiteral("实际年化利率 13.64% 超过法定保护上限 12.40%，约 1088.00 "
                                "元利息超出上限，超出部分不受法律保护。"));
    }

    // The business's cost of a borrowing: the same rate as a loan with the same payments.
    void financingCost_data()
    {
        QTest::addColumn<FinancingPlan>("plan");
        QTest::addColumn<double>("effective");
        QTest::newRow("lump sum") << FinancingPlan::LumpSum << 12.0;
        // A borrowing at 1 % a month over a year costs the same as the loan would: 12 % as a lump
        // sum, and 12.73 % with interest after each month.
        QTest::newRow("interest after each month") << FinancingPlan::PeriodicInterest << 12.73;
    }
    void financingCost()
    {
        QFETCH(FinancingPlan, plan);
        QFETCH(double, effective);
        FinancingRecord record;
        FinancingHeader &h = record.header;
        h.startDate = DateTime(d("2023-01-10"));
        h.endDate = DateTime(d("2024-01-10"));
        h.amount = 100000;
        h.rateType = RateType::Month;
        h.rate = 1;
        // As with loans, plans that offer params are forced to twelve monthly instalments.
        std::optional<ScheduleParams> params = financingPlanParams(plan, h.terms());
        if (params) {
            params->period = RateType::Month;
            params->count = 12;
        }
        applyFinancingPlan(plan, h.terms(), record.schedule, params);
        const FinancingRates rates = financingRates(record);
        QCOMPARE(rates.annualRate, 12.0);
        QCOMPARE(rounded(rates.effectiveAnnualRate, 2), std::optional(effective));
    }
};

QTEST_APPLESS_MAIN(TestRateCheck)
#include "tst_ratecheck.moc"
