/*
 * Exercises the repayment workflow of a schedule of agreement lines: picking which line to
 * confirm, computing what is still due, classifying a typed amount, refusing bad confirmations,
 * and confirming part, full and financing payments. Each slot builds a Schedule from storedLine
 * rows. It then queries the schedule through free functions or changes one AgreementLine in place,
 * so later checks in a slot see the state left by earlier calls.
 */
#include "core/ledger/repayment.h"
#include "support/dates.h"
#include "support/schedulestext.h"

#include <QTest>

using namespace lend;
using namespace lend::test;

class TestRepayment : public QObject
{
    Q_OBJECT
private slots:
    void targetIsFirstPartlyRepaidThenFirstOpen()
    {
        Schedule schedule(
            {storedLine(1, 1, d("2011-02-14"), 12000, 4000, 120, RepaymentState::Repaid),
             storedLine(2, 2, d("2011-03-14"), 8000, 4000, 80, RepaymentState::NotRepaid),
             storedLine(3, 3, d("2011-04-14"), 4000, 4000, 40, RepaymentState::PartlyRepaid)});
        // Index 2 is partly repaid and is chosen over the earlier open line at index 1.
        QCOMPARE(repaymentTargetIndex(schedule), 2);
        schedule.at(2).state = RepaymentState::NotRepaid;
        // Once no line is partly repaid, the first open line is chosen, and with every line repaid
        // the result is -1.
        QCOMPARE(repaymentTargetIndex(schedule), 1);
        schedule.at(1).state = RepaymentState::Repaid;
        schedule.at(2).state = RepaymentState::Repaid;
        QCOMPARE(repaymentTargetIndex(schedule), -1);
        // The -1 case pairs with a fixed notice that no line awaits repayment confirmation.
        QCOMPARE(noRepaymentTargetMessage(), QStringLiteral("没有需要回款确认的还贷约定！"));
    }

    void dueTotalIsRoundedToCents()
    {
        AgreementLine line =
            storedLine(1, 1, d("2011-02-14"), 1000, 1000, 33.3349, RepaymentState::NotRepaid);
        line.lateInterest = 10.004;
        line.amountRepaid = 100;
        // Traced: 1000 + 33.3349 + 10.004 - 100 = 943.3389, which rounds to 943.34. Rounding the
        // parts first would give 943.33, so the sum is rounded only at the end.
        QCOMPARE(repaymentDueTotal(line), 943.34);
    }

    void amountDecidesTheMode_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("equal") << 1080.0 << 1080.0 << int(RepayInFull) << QString();
        QTest::newRow("less") << 500.0 << 500.0 << int(RepayPart) << QString();
        // A typed 1200 above the 1080 total is clamped back to 1080 and switches to full
        // repayment, with a hint to use the early-repayment button.
        QTest::newRow("more puts the total back")
            << 1200.0 << 1080.0 << int(RepayInFull) << "如果需要多还款，请点[提前还贷]按钮！";
    }
    void amountDecidesTheMode()
    {
        QFETCH(double, typed);
        QFETCH(double, amount);
        QFETCH(int, mode);
        QFETCH(QString, message);
        // 1080 is the due total every row is checked against.
        const RepaymentAmountState state = repaymentAmountChanged(typed, 1080);
        QCOMPARE(state.amount, amount);
        QCOMPARE(int(state.mode), mode);
        QCOMPARE(state.message.value_or(QString()), message);
    }

    void confirmChecks()
    {
        // Zero is refused, and anything above the total is refused even by one cent; an exact
        // match returns no refusal.
        QCOMPARE(repaymentConfirmRefusal(0, 1080).value_or(QString()),
                 QStringLiteral("请输入实际归还金额！"));
        QCOMPARE(
            repaymentConfirmRefusal(1080.01, 1080).value_or(QString()),
            QStringLiteral("归还金额不能大于应归还合计，如果需要多归还，请点[提前还贷]进行还贷！"));
        QVERIFY(!repaymentConfirmRefusal(1080, 1080));
    }

    void twoPartRepaymentsThenInFull()
    {
        AgreementLine line =
            storedLine(1, 1, d("2011-02-14"), 1000, 1000, 60, RepaymentState::NotRepaid);
        // The first 30 goes to the 60 of interest, so nothing reaches principal yet.
        confirmPartRepayment(line, 30);
        QCOMPARE(line.state, RepaymentState::PartlyRepaid);
        QCOMPARE(line.interestRepaid, std::optional<double>(30));
        QVERIFY(!line.principalRepaid);
        // The next 50 fills the remaining 30 of interest and puts 20 toward principal; the late
        // interest flag stays 0.
        confirmPartRepayment(line, 50);
        QCOMPARE(line.interestRepaid, std::optional<double>(60));
        QCOMPARE(line.principalRepaid, std::optional<double>(20));
        QCOMPARE(line.amountRepaid, 80.0);
        QCOMPARE(line.lateInterestRepaid, 0);

        line.lateInterest = 12;
        // 1060 is the 1000 amount plus 60 interest, and the total is 1060 + 12 late interest - 80
        // already repaid = 992. Parts are separated by carriage returns.
        QCOMPARE(
            fullRepaymentQuestion(line),
            QStringLiteral(
                "您确认选定还贷记录已经归还吗？\r本次需归还约定还贷：1060.00\r本次需归还延期利息：12.00\r"
                "已归还：80.00\r合计需归还：992.00\r确认后，该还贷记录将不能再更改！"));
        // Full confirmation books the whole 1000 as principal and sets the late interest flag to
        // 1.
        confirmFullRepayment(line);
        QCOMPARE(line.state, RepaymentState::Repaid);
        QCOMPARE(line.amountRepaid, 1060.0); // late interest is marked repaid, not added
        QCOMPARE(line.principalRepaid, std::optional<double>(1000));
        QCOMPARE(line.lateInterestRepaid, 1);
    }

    void financingConfirmsEarliestOpenLine()
    {
        Schedule schedule(
            {storedLine(1, 1, d("2013-02-09"), 100000, 0, 1000, RepaymentState::Repaid),
             storedLine(2, 2, d("2013-03-09"), 100000, 0, 1000, RepaymentState::NotRepaid),
             storedLine(3, 3, d("2013-04-09"), 100000, 100000, 1000, RepaymentState::NotRepaid)});
        // Index 0 is already repaid, so the earliest open line is index 1.
        QCOMPARE(paymentTargetIndex(schedule), 1);
        AgreementLine &line = schedule.at(2);
        // Index 2 carries 100000 principal plus 1000 interest, giving 101000.
        QCOMPARE(
            paymentQuestion(line),
            QStringLiteral(
                "您确认选定付息记录已经支付吗？\r本次需支付本金：100000.00\r本次需支付利息：1000.00\r"
                "合计需支付：101000.00\r确认后，该付息记录将不能再更改！"));
        // Confirming stores the whole 101000 as repaid and the 100000 as principal.
        confirmPayment(line);
        QCOMPARE(line.amountRepaid, 101000.0);
        QCOMPARE(line.principalRepaid, std::optional<double>(100000));
        QCOMPARE(line.state, RepaymentState::Repaid);
    }
};

QTEST_APPLESS_MAIN(TestRepayment)
#include "tst_repayment.moc"
