/*
 * Exercises the commands that add, edit and delete the last line of a repayment schedule, and the
 * checks behind the line dialog. proposeAddLine and proposeEditLastLine turn the ledger terms and
 * the current schedule into a LineProposal, which holds either a refusal text or the dialog's
 * starting input. addLine and editLastLine then apply the date, interest and amount the user
 * entered, and return the end date, which may have moved. Deletion runs through
 * deleteLastLineRefusal and deleteLastLine, and the schedule records removed saved lines in
 * removedIds.
 */
#include "core/ledger/linecommands.h"
#include "support/dates.h"
#include "support/schedulestext.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

PlanTerms loanTerms(int rateType = 1)
{
    // Fields in order are start, end, amount, rate type, a rate of 1 %, and tiers off.
    return {d("2011-01-15"), d("2011-04-15"), 12000, rateTypeFromCode(rateType), 1, false};
}

Schedule twoLines(RepaymentState lastState)
{
    // storedLine takes the saved id, instalment, due date, principal before, principal due,
    // interest and state; only the second line's state varies.
    return Schedule({storedLine(1, 1, d("2011-02-14"), 12000, 4000, 120, RepaymentState::Repaid),
                     storedLine(2, 2, d("2011-03-14"), 8000, 4000, 80, lastState)});
}

} // namespace

class TestLineCommands : public QObject
{
    Q_OBJECT
private slots:
    void addProposesFromLastLine()
    {
        // On an empty schedule the proposal starts from the terms: the whole 12,000, the start as
        // the previous date, and the start plus the type's period days (91 for a quarter, giving
        // 2011-04-16).
        const LineProposal empty = proposeAddLine(LedgerKind::Loan, loanTerms(2), Schedule());
        QVERIFY(!empty.refusal);
        QCOMPARE(empty.input.principal, 12000.0);
        QCOMPARE(empty.input.previousDate.date(), d("2011-01-15"));
        QCOMPARE(empty.input.proposedDate.date(), d("2011-04-16")); // quarter: 91 days

        // With lines present, the next principal is what the last line leaves (8,000 − 4,000 =
        // 4,000), and the date steps 30 days from its due date, 2011-03-14 to 2011-04-13.
        const LineProposal after =
            proposeAddLine(LedgerKind::Loan, loanTerms(), twoLines(RepaymentState::NotRepaid));
        QCOMPARE(after.input.principal, 4000.0);
        QCOMPARE(after.input.previousDate.date(), d("2011-03-14"));
        QCOMPARE(after.input.proposedDate.date(), d("2011-04-13"));

        // the financing ledger always proposes 30 days on, without tiers
        PlanTerms yearly = loanTerms(3);
        yearly.tiered = true;
        const LineProposal fin = proposeAddLine(LedgerKind::Financing, yearly, Schedule());
        QCOMPARE(fin.input.proposedDate.date(), d("2011-02-14"));
        QVERIFY(!fin.input.tiered);
        QCOMPARE(fin.input.loanAmount, 0.0);
    }

    void lastLineRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines"); // 0 none, else the last line's state
        QTest::addColumn<QString>("editRefusal");
        QTest::addColumn<QString>("deleteRefusal");
        // −1 selects an empty schedule; any other value is cast to the last line's RepaymentState.
        const int none = -1;
        QTest::newRow("loan, no lines") << int(LedgerKind::Loan) << none << "没有可修改的还贷记录！"
                                        << "没有可删除的还贷记录！";
        QTest::newRow("loan, last repaid") << int(LedgerKind::Loan) << int(RepaymentState::Repaid)
                                           << "没有可修改的还贷记录！已经归还的记录不能删除！"
                                           << "没有可删除的还贷记录！已经归还的记录不能删除！";
        QTest::newRow("loan, last partly repaid")
            << int(LedgerKind::Loan) << int(RepaymentState::PartlyRepaid)
            << "没有可修改的还贷记录！已经归还的记录不能删除！"
            << "没有可删除的还贷记录！已经归还的记录不能删除！";
        // Only an open last line may be edited or deleted. Repaid and partly repaid last lines are
        // refused alike, and the financing ledger words its edit refusal differently from its
        // delete refusal.
        QTest::newRow("loan, last open")
            << int(LedgerKind::Loan) << int(RepaymentState::NotRepaid) << QString() << QString();
        QTest::newRow("financing, no lines")
            << int(LedgerKind::Financing) << none << "没有可修改的融资记录！"
            << "没有可删除的融资记录！";
        QTest::newRow("financing, last confirmed")
            << int(LedgerKind::Financing) << int(RepaymentState::Repaid)
            << "没有可修改的融资记录！已经归还的记录不能修改删除！"
            << "没有可删除的融资记录！已经归还的记录不能删除！";
    }
    void lastLineRefusals()
    {
        QFETCH(int, kind);
        QFETCH(int, lines);
        QFETCH(QString, editRefusal);
        QFETCH(QString, deleteRefusal);
        const Schedule schedule =
            lines < 0 ? Schedule() : twoLines(static_cast<RepaymentState>(lines));
        QCOMPARE(proposeEditLastLine(LedgerKind(kind), loanTerms(), schedule)
                     .refusal.value_or(QString()),
                 editRefusal);
        QCOMPARE(deleteLastLineRefusal(LedgerKind(kind), schedule).value_or(QString()),
                 deleteRefusal);
    }

    void editRewritesLastLineAndClearsLateInterest()
    {
        Schedule schedule = twoLines(RepaymentState::NotRepaid);
        schedule.last().lateInterest = 33;
        schedule.last().lateInterestRepaid = 1;
        // Editing proposes the last line's own principal before and due date, with the previous
        // line's due date as the starting point.
        const LineProposal proposal = proposeEditLastLine(LedgerKind::Loan, loanTerms(), schedule);
        QCOMPARE(proposal.input.principal, 8000.0);
        QCOMPARE(proposal.input.previousDate.date(), d("2011-02-14")); // the line before it
        QCOMPARE(proposal.input.proposedDate.date(), d("2011-03-14"));
        // The entered 8,090 less 90 of interest makes principal due 8,000; the due date 2011-05-20
        // lies past the end 2011-04-15, so the end moves there.
        const Date end = editLastLine(schedule, proposal.input,
                                      {DateTime(d("2011-05-20")), 90, 8090}, d("2011-04-15"));
        QCOMPARE(lineText(schedule.last()),
                 QStringLiteral("2 2011-05-20 8000.00 8000.00 90.00 8090.00"));
        QCOMPARE(schedule.last().lateInterest, 0.0);
        QCOMPARE(schedule.last().lateInterestRepaid, 0);
        QCOMPARE(schedule.last().id, std::optional<qint64>(2)); // still the saved line
        QCOMPARE(end, d("2011-05-20"));
        // a single line is proposed from the start
        Schedule single(
            {storedLine(1, 1, d("2011-02-14"), 12000, 12000, 120, RepaymentState::NotRepaid)});
        QCOMPARE(proposeEditLastLine(LedgerKind::Financing, loanTerms(), single)
                     .input.previousDate.date(),
                 d("2011-01-15"));
    }

    void addAppendsAndDeleteRemovesTheLast()
    {
        Schedule schedule = twoLines(RepaymentState::NotRepaid);
        const LineProposal proposal = proposeAddLine(LedgerKind::Loan, loanTerms(), schedule);
        // 1,040 less 40 of interest makes the new line number 3 with 1,000 of the 4,000 left.
        const Date end = addLine(schedule, proposal.input, {DateTime(d("2011-04-13")), 40, 1040},
                                 d("2011-04-15"));
        QCOMPARE(lineText(schedule.last()),
                 QStringLiteral("3 2011-04-13 4000.00 1000.00 40.00 1040.00"));
        QCOMPARE(end, d("2011-04-15")); // never moved earlier
        deleteLastLine(schedule);
        deleteLastLine(schedule);
        QCOMPARE(schedule.count(), 1);
        QCOMPARE(schedule.removedIds(), std::vector<qint64>{2}); // the new line was never saved
    }

    void dialogInterestAndHint()
    {
        LineDialogInput input;
        input.rateType = RateType::Month;
        input.rate = 1;
        input.principal = 80000;
        input.previousDate = DateTime(d("2011-01-01"));
        input.tiered = true;
        input.loanAmount = 150000;
        // The dialog counts 80,000 as 100,000 under the 150,000 loan's bands, so one month at 1 %
        // is 1,000.
        const LineInterest interest = lineDialogInterest(input, DateTime(d("2011-02-01")));
        QCOMPARE(interest.interest, 1000.0);
        QCOMPARE(interest.hint,
                 QStringLiteral("分段计息，依据原始本金：150000 本分段本金：100000"));
        // Both amounts are rounded to the cent: interest alone, and principal plus interest.
        QCOMPARE(onlyInterestAmount(33.335), 33.34);
        QCOMPARE(repayAllAmount(1000, 33.333), 1033.33);
    }

    void dialogConfirmChecks_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("refusal");
        // principal 1,000, interest 50
        QTest::newRow("interest only") << 50.0 << QString();
        QTest::newRow("all of it") << 1050.0 << QString();
        QTest::newRow("just under a cent over") << 1050.009 << QString();
        QTest::newRow("two cents over") << 1050.02 << "归还金额不能大于本金+利息的金额！";
        QTest::newRow("below the interest") << 49.99 << "归还金额至少需大于等于产生的利息额度！";
    }
    void dialogConfirmChecks()
    {
        QFETCH(double, amount);
        QFETCH(QString, refusal);
        QCOMPARE(lineDialogConfirmRefusal(1000, 50, amount).value_or(QString()), refusal);
    }
};

QTEST_APPLESS_MAIN(TestLineCommands)
#include "tst_linecommands.moc"
