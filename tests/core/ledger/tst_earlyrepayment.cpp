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
    return {d("2011-03-10"), d("2011-09-10"), 100000, RateType::Month, 1.5, false};
}

Schedule interestOnlyRepaidToJune()
{
    return Schedule(
        {storedLine(1, 1, d("2011-04-10"), 100000, 0, 1500, RepaymentState::Repaid),
         storedLine(2, 2, d("2011-05-10"), 100000, 0, 1500, RepaymentState::Repaid),
         storedLine(3, 3, d("2011-06-10"), 100000, 0, 1500, RepaymentState::Repaid),
         storedLine(4, 4, d("2011-07-10"), 100000, 0, 1500, RepaymentState::NotRepaid),
         storedLine(5, 5, d("2011-08-10"), 100000, 100000, 1500, RepaymentState::NotRepaid)});
}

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
        QTest::newRow("more than owed") << 110000.0 << 107000.0 << true;
    }
    void workedExample()
    {
        QFETCH(double, amount);
        QFETCH(double, principalPaid);
        QFETCH(bool, paidOff);
        Schedule schedule = interestOnlyRepaidToJune();
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Loan, loanTerms(), schedule, kNow);
        QCOMPARE(schedule.count(), 3);
        QCOMPARE(s.previous, d("2011-06-10"));
        QCOMPARE(s.principal, 100000.0);
        QCOMPARE(s.interest, 3000.0); // 45 days is 1.5 months, halves to even: 2 months
        QCOMPARE(s.prompt(),
                 QStringLiteral(
                     "请输入提前还贷金额,当前未结算利息：3000.00 元（已扣除先付利息0.00）,"
                     "未结算本金：100000.00 元。\r可提前还贷金额为：3000.00 元 至 103000.00 元"));
        QVERIFY(!earlyAmountRefusal(s, amount));
        QCOMPARE(settleEarly(schedule, s, amount), paidOff);
        const AgreementLine &line = schedule.last();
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
        QCOMPARE(earlyAmountRefusal(s, 2999.99).value_or(QString()),
                 QStringLiteral("提前归还的金额至少需要大于当前应归还利息！"));
        QCOMPARE(earlyConfirmQuestion(LedgerKind::Loan, QStringLiteral("3000.00")),
                 QStringLiteral("你确认要提前还贷吗？\r归还金额为：3000.00"));
    }

    void lateInterestStopsTheRemoval()
    {
        Schedule schedule = interestOnlyRepaidToJune();
        schedule.at(3).lateInterest = 22.5;
        const EarlySettlement s =
            beginEarlyRepayment(LedgerKind::Loan, loanTerms(), schedule, kNow);
        QCOMPARE(schedule.count(), 4);
        QCOMPARE(s.previous, d("2011-07-10"));
        QCOMPARE(s.interest, 100000 * 1.5 / 30 * 15 / 100); // 15 days by the day
    }

    void interestPaidInAdvanceIsDeducted()
    {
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
        QVERIFY(settleEarly(schedule, s, most));
        const AgreementLine &line = schedule.last();
        QCOMPARE(line.amountDue,
                 most + receivedInterest + receivedPrincipal); // all money on the books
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
        QCOMPARE(schedule.count(), 2);
        QCOMPARE(s.advance, 1000.0);
        QCOMPARE(s.interest, 0.0);
        QCOMPARE(s.promptTitle(), QStringLiteral("请输入提前支付金额"));
        QCOMPARE(s.prompt(),
                 QStringLiteral(
                     "当前未结算利息：0.00 元（已扣除先付利息1000.00）,未结算本金：100000.00 元。\r"
                     "可提前支付金额为：0.00 元 至 100000.00 元"));
        QVERIFY(settleEarly(schedule, s, 100000));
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
    }
    void financingAmountText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(parseEarlyAmount(text).has_value(), valid);
        QCOMPARE(badEarlyAmountMessage(), QStringLiteral("输入的金额不正确！"));
    }
};

QTEST_APPLESS_MAIN(TestEarlyRepayment)
#include "tst_earlyrepayment.moc"
