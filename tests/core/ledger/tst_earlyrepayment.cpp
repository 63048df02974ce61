/*
 * Tests early repayment, whose calls must run in order on one Schedule. beginEarlyRepayment drops
 * the unsettled lines and returns an EarlySettlement with the last settled date, the outstanding
 * principal, the interest due and the interest already paid in advance. earlyAmountRefusal checks
 * a typed amount against the range L to L+P, compared in cents. settleEarly then appends a repaid
 * line that takes interest first, and returns whether all the principal is paid.
 */
#include "core/ledger/earlyrepayment.h"
#include "support/dates.h"
#include "support/schedulestext.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// 100,000 at 1.5 % a month from 2011-03-10, interest monthly; three interest lines repaid.
PlanTerms loanTerms()
{
    // The fields are start, end, principal, rate type and rate, followed by a flag.
    return {d("2011-03-10"), d("2011-09-10"), 100000, RateType::Month, 1.5, false};
}

// Three interest lines up to June are repaid. The July line is unpaid, and the August line carries
// the whole principal.
Schedule interestOnlyRepaidToJune()
{
    return Schedule(
        {storedLine(1, 1, d("2011-04-10"), 100000, 0, 1500, RepaymentState::Repaid),
         storedLine(2, 2, d("2011-05-10"), 100000, 0, 1500, RepaymentState::Repaid),
         storedLine(3, 3, d("2011-06-10"), 100000, 0, 1500, RepaymentState::Repaid),
         storedLine(4, 4, d("2011-07-10"), 100000, 0, 1500, RepaymentState::NotRepaid),
         storedLine(5, 5, d("2011-08-10"), 100000, 100000, 1500, RepaymentState::NotRepaid)});
}

// The settlement time is 10:30 on 2011-07-25, which is 45 days after the last repaid line on
// 2011-06-10.
const DateTime kNow(d("2011-07-25"), 10 * 3600 + 30 * 60);

} // namespace

class TestEarlyRepayment : public QObject
{
    Q_OBJECT
private slots:
    void workedExample_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("principalPaid");
        QTest::addColumn<bool>("paidOff");
        QTest::newRow("everything") << 103000.0 << 100000.0 << true;
        QTest::newRow("half the principal") << 53000.0 << 50000.0 << false;
        QTest::newRow("only the interest") << 3000.0 << 0.0 << false;
    }
    void workedExample()
    {
        QFETCH(double, amount);
        QFETCH(double, principalPaid);
        QFETCH(bool, paidOff);
        Schedule schedule = interestOnlyRepaidToJune();
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Loan, loanTerms(), schedule, kNow);
        // The unpaid July and August lines are removed, so three lines remain.
        QCOMPARE(schedule.count(), 3);
        QCOMPARE(s.previous, d("2011-06-10"));
        QCOMPARE(s.principal, 100000.0);
        QCOMPARE(s.interest, 3000.0); // 45 days is 1.5 months, halves to even: 2 months
        QCOMPARE(s.prompt(),
                 QStringLiteral(
                     "请输入提前还贷金额,当前未结算利息：3000.00 元（已扣除先付利息0.00）,"
                     "未结算本金：100000.00 元。\r可提前还贷金额为：3000.00 元 至 103000.00 元"));
        // All three rows lie within 3000 to 103000, so none is refused.
        QVERIFY(!earlyAmountRefusal(s, amount));
        // Only an amount that covers the whole principal pays the loan off.
        QCOMPARE(settleEarly(schedule, s, amount), paidOff);
        const AgreementLine &line = schedule.last();
        // The new line is numbered 4, after the three kept lines. The interest is taken first and
        // the rest is principal, for example 53000 - 3000 = 50000.
        QCOMPARE(line.instalment, 4);
        QCOMPARE(line.dueDate, kNow); // dated with the time of day
        QCOMPARE(line.interestDue, 3000.0);
        QCOMPARE(line.principalDue, principalPaid);
        QCOMPARE(line.amountDue, amount);
        QCOMPARE(line.state, RepaymentState::Repaid);
        QCOMPARE(line.principalRepaid, std::optional<double>(principalPaid));
        QCOMPARE(line.interestRepaid, std::optional<double>(3000));
    }

    void amountBelowInterestIsRefused()
    {
        Schedule schedule = interestOnlyRepaidToJune();
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Loan, loanTerms(), schedule, kNow);
        // 2999.99 is a cent below the 3000 of interest, so it gets the interest refusal.
        QCOMPARE(earlyAmountRefusal(s, 2999.99).value_or(QString()),
                 QStringLiteral("提前归还的金额至少需要大于当前应归还利息！"));
        // The confirm question repeats the amount text exactly as given.
        QCOMPARE(earlyConfirmQuestion(LedgerKind::Loan, QStringLiteral("3000.00")),
                 QStringLiteral("你确认要提前还贷吗？\r归还金额为：3000.00"));
    }

    // The range the prompt states, "L 元 至 L+P 元", compared in cents; an amount no box can
    // hold is refused as a wrong amount.
    void amountOutsideTheRangeIsRefused_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("refusal");
        const QString tooMuch =
            QStringLiteral("提前归还的金额不能大于当前未结算利息与本金之和：103000.00 元！");
        const QString tooLittle = QStringLiteral("提前归还的金额至少需要大于当前应归还利息！");
        const QString wrong = QStringLiteral("输入的金额不正确！");
        QTest::newRow("the least") << 3000.0 << QString();
        QTest::newRow("the most") << 103000.0 << QString();
        // 103000.004 rounds to 103000.00 in cents and is accepted, while 103000.01 is a cent over
        // the maximum.
        QTest::newRow("within the cent of the most") << 103000.004 << QString();
        QTest::newRow("a cent too little") << 2999.99 << tooLittle;
        QTest::newRow("a cent too much") << 103000.01 << tooMuch;
        QTest::newRow("more than owed") << 110000.0 << tooMuch;
        // NaN, infinity, an amount too large for the loan box and a negative amount all get the
        // general wrong-amount message instead of a range message.
        QTest::newRow("not a number") << qQNaN() << wrong;
        QTest::newRow("infinite") << qInf() << wrong;
        QTest::newRow("beyond the box") << 1e9 << wrong;
        QTest::newRow("negative") << -1.0 << wrong;
    }
    void amountOutsideTheRangeIsRefused()
    {
        QFETCH(double, amount);
        QFETCH(QString, refusal);
        Schedule schedule = interestOnlyRepaidToJune();
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Loan, loanTerms(), schedule, kNow);
        QCOMPARE(earlyAmountRefusal(s, amount).value_or(QString()), refusal);
    }

    void financingMaximumIsNamed()
    {
        // The financing is 100000 at 1 % a month. Its only line is dated on the start day and is
        // repaid.
        const PlanTerms terms{d("2013-01-10"), d("2013-04-10"), 100000, RateType::Month, 1, false};
        Schedule schedule(
            {storedLine(1, 1, d("2013-01-10"), 100000, 0, 1000, RepaymentState::Repaid)});
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Financing, terms, schedule, DateTime(d("2013-03-25")));
        // The refusal uses the financing wording. As the other rows show, the 74 days from
        // 2013-01-10 count as 2 months, which is 2000. Taking off the 1000 paid in advance leaves
        // 1000 of interest, so the most is 101000.
        QCOMPARE(earlyAmountRefusal(s, 101000.01).value_or(QString()),
                 QStringLiteral("提前支付的金额不能大于当前未结算利息与本金之和：101000.00 元！"));
        // Exactly the maximum is accepted.
        QCOMPARE(earlyAmountRefusal(s, 101000), std::nullopt);
    }

    // 10,000 at 0.88 % a month for 10 days: L is 29.333..., shown and taken as 29.33.
    void interestIsTakenInCents()
    {
        const PlanTerms terms{
            d("2011-03-10"), d("2011-06-10"), 10000, RateType::Month, 0.88, false};
        // With an empty schedule nothing is settled, so interest runs from the start date, for 10
        // days here.
        Schedule schedule;
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Loan, terms, schedule, DateTime(d("2011-03-20")));
        // 10000 * 0.88 / 30 * 10 / 100 = 29.333..., which is rounded to 29.33 in cents.
        QCOMPARE(s.interest, 29.33);
        QVERIFY(s.prompt().endsWith(QStringLiteral("可提前还贷金额为：29.33 元 至 10029.33 元")));
        QCOMPARE(earlyAmountRefusal(s, 29.33), std::nullopt);
        QCOMPARE(earlyAmountRefusal(s, 10029.33), std::nullopt);
        QVERIFY(earlyAmountRefusal(s, 29.32));
        // An amount equal to the interest pays no principal, so settleEarly returns false.
        QVERIFY(!settleEarly(schedule, s, 29.33));
        QCOMPARE(schedule.last().principalDue, 0.0); // no fraction of a cent below nothing
        QCOMPARE(schedule.last().interestDue, 29.33);
        QCOMPARE(schedule.last().amountDue, 29.33);
    }

    void lateInterestStopsTheRemoval()
    {
        Schedule schedule = interestOnlyRepaidToJune();
        // Late interest on the July line keeps that line. Trimming stops there, so four lines
        // remain and the interest is counted from 2011-07-10.
        schedule.at(3).lateInterest = 22.5;
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Loan, loanTerms(), schedule, kNow);
        QCOMPARE(schedule.count(), 4);
        QCOMPARE(s.previous, d("2011-07-10"));
        QCOMPARE(s.interest, 100000 * 1.5 / 30 * 15 / 100); // 15 days by the day
    }

    void interestPaidInAdvanceIsDeducted()
    {
        // The first line falls on the start date and is repaid, so its 1500 is interest paid in
        // advance.
        Schedule schedule(
            {storedLine(1, 1, d("2011-03-10"), 100000, 0, 1500, RepaymentState::Repaid),
             storedLine(2, 2, d("2011-04-10"), 100000, 0, 1500, RepaymentState::NotRepaid)});
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Loan, loanTerms(), schedule, DateTime(d("2011-04-25")));
        QCOMPARE(s.advance, 1500.0);
        QCOMPARE(s.interest, 3000.0 - 1500.0); // 46 days from the start: 2 months less the advance
        QVERIFY(s.prompt().contains(QStringLiteral("（已扣除先付利息1500.00）")));
    }

    // Money received on a partly repaid line that is dropped is neither lost nor charged again.
    void partlyRepaidMoneyIsSettled_data()
    {
        QTest::addColumn<double>("receivedInterest");
        QTest::addColumn<double>("receivedPrincipal");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("most");
        // The July line is raised to 3500 of interest and partly repaid, against 3000 now due.
        // Money already received reduces the range. With 1000 received the range is 2000 to
        // 102000. With 1500 of interest and 500 of principal it is 1500 to 101000. With 3500
        // received the extra 500 comes off the principal, which gives 0 to 99500.
        QTest::newRow("part of the interest") << 1000.0 << 0.0 << 2000.0 << 102000.0;
        QTest::newRow("interest and some principal") << 1500.0 << 500.0 << 1500.0 << 101000.0;
        QTest::newRow("more interest than now due") << 3500.0 << 0.0 << 0.0 << 99500.0;
    }
    void partlyRepaidMoneyIsSettled()
    {
        QFETCH(double, receivedInterest);
        QFETCH(double, receivedPrincipal);
        QFETCH(double, least);
        QFETCH(double, most);
        Schedule schedule = interestOnlyRepaidToJune();
        AgreementLine &partly = schedule.at(3);
        partly.interestDue = 3500;
        partly.amountDue = 3500;
        partly.state = RepaymentState::PartlyRepaid;
        partly.interestRepaid = receivedInterest;
        partly.principalRepaid = receivedPrincipal;
        partly.amountRepaid = receivedInterest + receivedPrincipal;
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Loan, loanTerms(), schedule, kNow);
        QCOMPARE(s.minimumAmount(), least);
        QCOMPARE(s.maximumAmount(), most);
        QVERIFY(s.prompt().contains(QStringLiteral("已扣除部分还款")));
        // Paying the most must pay the loan off.
        QVERIFY(settleEarly(schedule, s, most));
        const AgreementLine &line = schedule.last();
        QCOMPARE(line.amountDue,
                 most + receivedInterest + receivedPrincipal); // all money on the books
        // The new line is recorded as fully repaid, and carried() must be empty afterwards.
        QCOMPARE(line.amountRepaid, line.amountDue);
        QCOMPARE(line.interestDue, 3000.0);
        QCOMPARE(line.principalDue, 100000.0);
        QVERIFY(schedule.carried().isEmpty());
    }

    void financingWorkedExample()
    {
        const PlanTerms terms{d("2013-01-10"), d("2013-04-10"), 100000, RateType::Month, 1, false};
        Schedule schedule(
            {storedLine(1, 1, d("2013-01-10"), 100000, 0, 1000, RepaymentState::Repaid),
             storedLine(2, 2, d("2013-02-10"), 100000, 0, 1000, RepaymentState::Repaid),
             storedLine(3, 3, d("2013-03-10"), 100000, 0, 1000, RepaymentState::NotRepaid),
             storedLine(4, 4, d("2013-04-10"), 100000, 100000, 0, RepaymentState::NotRepaid)});
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Financing, terms, schedule, DateTime(d("2013-03-25")));
        // The two unpaid lines are dropped. The 43 days from 2013-02-10 count as one month, 1000,
        // which the 1000 paid in advance covers fully, so no interest is due.
        QCOMPARE(schedule.count(), 2);
        QCOMPARE(s.advance, 1000.0);
        QCOMPARE(s.interest, 0.0);
        QCOMPARE(s.promptTitle(), QStringLiteral("请输入提前支付金额"));
        QCOMPARE(s.prompt(),
                 QStringLiteral(
                     "当前未结算利息：0.00 元（已扣除先付利息1000.00）,未结算本金：100000.00 元。\r"
                     "可提前支付金额为：0.00 元 至 100000.00 元"));
        QVERIFY(settleEarly(schedule, s, 100000));
        // The new line is numbered 3 and dated on the settlement day, with all 100000 as principal
        // and no interest.
        QCOMPARE(lineText(schedule.last()),
                 QStringLiteral("3 2013-03-25 100000.00 100000.00 0.00 100000.00"));
    }

    void financingAmountText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("number") << " 1200.5 " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("words") << "一万" << false;
        QTest::newRow("nan") << "nan" << false;
        QTest::newRow("inf") << "inf" << false;
        QTest::newRow("beyond a double") << "1e400" << false;
        QTest::newRow("negative") << "-5" << false;
        // Nine integer digits are more than the early amount box holds, so this is refused.
        QTest::newRow("more digits than the box") << "100000000" << false;
    }
    void financingAmountText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(parseEarlyAmount(text).has_value(), valid);
        // The message is the same text the amount boxes use.
        QCOMPARE(badEarlyAmountMessage(), QStringLiteral("输入的金额不正确！"));
    }
};

QTEST_APPLESS_MAIN(TestEarlyRepayment)
#include "tst_earlyrepayment.moc"
