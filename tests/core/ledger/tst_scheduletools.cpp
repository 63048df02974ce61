/*
 * Tests the editing tools that work on a schedule: refusing interest changes, clearing unrepaid
 * lines, carrying money from removed lines into lines added later, applying a loan plan over money
 * already received, and the checks run before saving. Most slots start from withPartlyRepaid, call
 * one tool that changes the Schedule, then read its lines, count or carried() pool. The carried
 * pool links clearing, adding and saving: clearing fills it, saving is refused while it holds
 * money, and adding a line empties it.
 */
#include "core/ledger/linecommands.h"
#include "core/ledger/loanplans.h"
#include "core/ledger/records.h"
#include "core/ledger/scheduletools.h"
#include "support/dates.h"
#include "support/schedulestext.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// Repaid, partly repaid (50 of interest received), then two open lines.
Schedule withPartlyRepaid()
{
    // Index 1 has received 50, all booked to interest; index 0 is repaid and index 2 is untouched.
    AgreementLine partly =
        storedLine(2, 2, d("2011-03-14"), 8000, 4000, 80, RepaymentState::PartlyRepaid);
    partly.amountRepaid = 50;
    partly.interestRepaid = 50;
    return Schedule({storedLine(1, 1, d("2011-02-14"), 12000, 4000, 120, RepaymentState::Repaid),
                     partly,
                     storedLine(3, 3, d("2011-04-14"), 4000, 4000, 40, RepaymentState::NotRepaid)});
}

} // namespace

class TestScheduleTools : public QObject
{
    Q_OBJECT
private slots:
    void adjustInterest()
    {
        Schedule schedule = withPartlyRepaid();
        // An empty schedule is refused outright, and a partly repaid line cannot have its interest
        // changed; only the untouched line at index 2 passes.
        QCOMPARE(adjustInterestRefusal(Schedule(), 0).value_or(QString()),
                 QStringLiteral("没有需要调整的记录！"));
        QCOMPARE(adjustInterestRefusal(schedule, 1).value_or(QString()),
                 QStringLiteral("只有未归还的记录才能调整利息！"));
        QVERIFY(!adjustInterestRefusal(schedule, 2));
        lend::adjustInterest(schedule.at(2), 55.5);
        // The new interest replaces the old 40 instead of adding to it: 4000 + 55.5 = 4055.5.
        QCOMPARE(schedule.at(2).amountDue, 4055.5);
    }

    void clearingRules_data()
    {
        QTest::addColumn<double>("lateInterest"); // on the partly repaid line's successor
        QTest::addColumn<bool>("keepLate");
        QTest::addColumn<int>("linesLeft");
        // The full clear keeps only the repaid line. When late interest is kept, 12 on the last
        // line means nothing is removed. With 0.005 that line goes but the partly repaid line
        // stays, and with zero both go.
        QTest::newRow("clear all, late interest too") << 12.0 << false << 1;
        QTest::newRow("keeping late interest stops there") << 12.0 << true << 3;
        QTest::newRow("a stop line under a cent goes") << 0.005 << true << 2;
        QTest::newRow("no late interest: partly repaid goes too") << 0.0 << true << 1;
    }
    void clearingRules()
    {
        QFETCH(double, lateInterest);
        QFETCH(bool, keepLate);
        QFETCH(int, linesLeft);
        Schedule schedule = withPartlyRepaid();
        schedule.at(2).lateInterest = lateInterest;
        if (keepLate)
            clearOpenLinesKeepingLateInterest(schedule);
        else
            clearOpenLines(schedule);
        QCOMPARE(schedule.count(), linesLeft);
    }

    // Removing a partly repaid line carries its money to the next line appended.
    void receivedMoneyMovesToNewLines()
    {
        Schedule schedule = withPartlyRepaid();
        clearOpenLines(schedule);
        // Removing the partly repaid line moves its 50 into the carried pool, and saving is
        // refused while the pool holds it.
        QCOMPARE(schedule.carried().total(), 50.0);
        QCOMPARE(saveRefusal(LedgerKind::Loan, schedule, 1).value_or(QString()),
                 QStringLiteral("还有已收部分还款：50.00 元未计入还贷约定，请先添加约定！"));
        const PlanTerms terms{d("2011-01-15"), d("2011-04-15"), 12000, RateType::Month, 1, false};
        const LineProposal proposal = proposeAddLine(LedgerKind::Loan, terms, schedule);
        // The appended line takes the carried 50 as interest repaid and starts out partly repaid.
        // This empties the pool, so saving then passes.
        addLine(schedule, proposal.input, {DateTime(d("2011-03-14")), 80, 8080}, terms.end);
        const AgreementLine &line = schedule.last();
        QCOMPARE(line.state, RepaymentState::PartlyRepaid);
        QCOMPARE(line.amountRepaid, 50.0);
        QCOMPARE(line.interestRepaid, std::optional<double>(50));
        QVERIFY(schedule.carried().isEmpty());
        QVERIFY(!saveRefusal(LedgerKind::Loan, schedule, 1));
    }

    void planAfterPartlyRepaidLineKeepsTheMoney()
    {
        Schedule schedule = withPartlyRepaid();
        schedule.at(1).amountRepaid = 4200; // more than the first new line is worth
        schedule.at(1).interestRepaid = 80;
        schedule.at(1).principalRepaid = 4120;
        const PlanTerms terms{d("2011-01-15"), d("2011-04-15"), 12000, RateType::Month, 1, false};
        // Plan parameters are computed for this schedule, then the count is forced to two new
        // lines.
        ScheduleParams p = *loanPlanParams(LoanPlan::EqualPrincipal, terms, schedule);
        p.count = 2;
        applyLoanPlan(LoanPlan::EqualPrincipal, terms, schedule, p);
        double received = 0;
        for (const AgreementLine &line : schedule.lines())
            received += line.amountRepaid;
        QCOMPARE(received, 4120.0 + 4200.0); // the repaid line and everything carried
        QCOMPARE(schedule.at(1).state, RepaymentState::Repaid);
        QCOMPARE(schedule.at(2).state, RepaymentState::PartlyRepaid);
    }

    void checkYD_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("remainder");
        QTest::addColumn<QString>("message");
        // Up to 0.009 of unassigned principal, or a negative amount, is not refused. From 0.02 it
        // is reported to two decimals, with wording that depends on the ledger kind.
        QTest::newRow("covered") << int(LedgerKind::Loan) << 0.0 << QString();
        QTest::newRow("under a cent") << int(LedgerKind::Loan) << 0.009 << QString();
        QTest::newRow("negative") << int(LedgerKind::Loan) << -5.0 << QString();
        QTest::newRow("two cents")
            << int(LedgerKind::Loan) << 0.02 << "还有剩余本金：0.02 元未指定归还约定！";
        QTest::newRow("financing")
            << int(LedgerKind::Financing) << 100.0 << "还有剩余本金：100.00 元未指定支付约定！";
    }
    void checkYD()
    {
        QFETCH(int, kind);
        QFETCH(double, remainder);
        QFETCH(QString, message);
        // The line's principal is 1000 less the remainder, so the remainder is the principal left
        // without a line.
        const Schedule schedule({storedLine(1, 1, d("2011-02-14"), 1000, 1000 - remainder, 10,
                                            RepaymentState::NotRepaid)});
        QCOMPARE(scheduleRefusal(LedgerKind(kind), schedule).value_or(QString()), message);
        // For both kinds an empty schedule is refused, with a request for at least one line.
        QCOMPARE(scheduleRefusal(LedgerKind(kind), Schedule()).value_or(QString()),
                 kind == int(LedgerKind::Loan) ? QStringLiteral("请至少指定一条还贷约定！")
                                               : QStringLiteral("请至少指定一条支付约定！"));
    }
};

QTEST_APPLESS_MAIN(TestScheduleTools)
#include "tst_scheduletools.moc"
