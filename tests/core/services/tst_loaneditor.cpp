/*
 * Drives LoanEditor and FinancingEditor against a test database, a fixed clock and scripted
 * prompts, the same path a dialog would take. The Book fixture bundles the stores, the attachment
 * folder and the prompts, and can save a standard three-instalment loan. Tests queue the answers
 * to questions on the prompts before each action and then check the recorded messages, the saved
 * record and the files on disk. Each editor is opened with open() before any other call, and a
 * fresh editor is opened whenever a test needs the record as stored.
 */
#include "core/services/financingeditor.h"
#include "core/services/loaneditor.h"
#include "support/dates.h"
#include "support/schedulestext.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// The two finishing questions differ only in the word for the kind of agreement, so loans and
// financing are checked against their own text.
const QString kFinishLoan = QStringLiteral(
    "所有归还约定均以完成，合同状态变为已归还。\r保存后，本合同将不能再修改，是否继续？");
const QString kFinishFinancing = QStringLiteral(
    "所有付息约定均以完成，合同状态变为已归还。\r保存后，本合同将不能再修改，是否继续？");

// Accepts whatever schedule parameters the plan proposes, unchanged.
const AskScheduleParams kDefaults = [](const ScheduleParams &p) {
    return std::optional<ScheduleParams>(p);
};
// Answers every repayment prompt by paying the amount due in full.
const AskRepayment kInFull = [](const AgreementLine &, double due) {
    return std::optional<RepaymentAnswer>(RepaymentAnswer{due, RepayInFull});
};

// Answers every repayment prompt with the same partial amount, whatever is due.
AskRepayment part(double amount)
{
    return [amount](const AgreementLine &, double) {
        return std::optional<RepaymentAnswer>(RepaymentAnswer{amount, RepayPart});
    };
}

// Answers every decimal prompt with the given value, ignoring the prompt text and its proposed
// value.
AskDecimal answerDecimal(double value)
{
    return [value](const QString &, double) { return std::optional<double>(value); };
}

struct Book
{
    TestDatabase t;
    // Every test starts on 2011-01-15 at 09:00, which fixes the bill numbers and the interest
    // periods below.
    FixedClock clock{DateTime(d("2011-01-15"), 9 * 3600)};
    LoanStore loans{t.db(), clock};
    FinancingStore financing{t.db(), clock};
    AttachmentFiles files{t.folder().dbFolder(), clock};
    // Questions and messages go through here, so a test must queue an answer before each question
    // it expects.
    ScriptedPrompts prompts;

    // 12,000 from 2011-01-15 to 2011-04-15 at 1 % a month in three equal-principal instalments.
    qint64 saveLoan()
    {
        // Interest falls on the principal still owed: 1 % of 12,000, 8,000 and 4,000 gives 120 +
        // 80 + 40, so the total due is 12,240.
        LoanEditor editor(loans, files, clock, prompts);
        editor.open(-1, EditorMode::Edit);
        editor.pickCustomer(t.addCustomer(QStringLiteral("张三"), QStringLiteral("13800138000")));
        editor.setEndDate(DateTime(d("2011-04-15")));
        editor.setAmount(12000);
        editor.setRateType(RateType::Month);
        editor.setRate(1);
        editor.runPlan(LoanPlan::EqualPrincipal, kDefaults);
        // A refused save stops the test at once, since every later check needs a saved loan.
        if (!editor.confirmOrSave(kInFull))
            qFatal("loan not saved");
        // The id is read after the save, when the record holds the id it was stored under.
        return editor.record().header.id;
    }
};

} // namespace

class TestLoanEditor : public QObject
{
    Q_OBJECT
private slots:
    void newLoanIsNumberedPlannedAndSaved()
    {
        Book b;
        LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
        QVERIFY(editor.open(-1, EditorMode::Edit));
        QCOMPARE(editor.caption(), QStringLiteral("新增贷款信息"));
        // A new bill number is "D", the clock's date and a four-digit counter starting at 0001.
        QCOMPARE(editor.record().header.billId, QStringLiteral("D201101150001"));
        // The proposed end date is one month less a day after the fixed date.
        QCOMPARE(editor.record().header.endDate.date(), d("2011-02-14"));
        // Saving with no schedule line is refused, so a loan is never stored without a repayment
        // plan.
        QVERIFY(!editor.confirmOrSave(kInFull));
        QCOMPARE(b.prompts.messages().last(), QStringLiteral("请至少指定一条还贷约定！"));
        const qint64 id = b.saveLoan();
        const auto loaded = b.loans.load(id);
        QCOMPARE(loaded->schedule.count(), 3);
        QCOMPARE(loaded->header.totalDue, 12240.0);
        QCOMPARE(loaded->header.totalRepaid, 0.0);
        // -1 is stored when no salesperson was chosen.
        QCOMPARE(loaded->header.salespersonId, -1);
    }

    void saveRefusesWithoutCustomerOrWithUsedBill()
    {
        Book b;
        b.saveLoan();
        LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
        editor.open(-1, EditorMode::Edit);
        // The counter continues from the loan already saved that day.
        QCOMPARE(editor.record().header.billId, QStringLiteral("D201101150002"));
        editor.setAmount(1000);
        editor.setRateType(RateType::Day);
        editor.runPlan(LoanPlan::LumpSum, kDefaults);
        QVERIFY(!editor.confirmOrSave(kInFull));
        QCOMPARE(b.prompts.messages().last(), QStringLiteral("请指定贷款顾客！"));
        // The customer is set but the bill number is changed to one already used, so the save is
        // refused for the duplicate alone.
        editor.pickCustomer(1);
        editor.setBillId(QStringLiteral("D201101150001"));
        QVERIFY(!editor.confirmOrSave(kInFull));
        QCOMPARE(b.prompts.messages().last(),
                 QStringLiteral("您输入的单号已经被使用，请使用其他单号！"));
    }

    void repaymentsConfirmedInOrderUntilFinished()
    {
        Book b;
        const qint64 id = b.saveLoan();
        for (int i = 0; i < 2; ++i) {
            LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
            QVERIFY(editor.open(id, EditorMode::Confirm));
            QCOMPARE(editor.initialRow(), i);
            b.prompts.expectQuestions(1, true);
            QVERIFY(editor.confirmOrSave(kInFull));
        }
        LoanEditor last(b.loans, b.files, b.clock, b.prompts);
        last.open(id, EditorMode::Confirm);
        // On the last open line the header can no longer be edited.
        QVERIFY(last.headerFrozen());
        // confirm the repayment, but do not finish the loan
        b.prompts.expectQuestions(1, true);
        b.prompts.expectQuestion(kFinishLoan, false);
        QVERIFY(!last.confirmOrSave(kInFull));
        QCOMPARE(b.prompts.questions().last(), kFinishLoan);
        QCOMPARE(b.loans.load(id)->schedule.repaidCount(), 2); // nothing written
        // Within one opening the last line is treated as handled even though nothing was written,
        // so a second confirm finds nothing to do.
        QVERIFY(last.confirmOrSave(kInFull) == false); // nothing left to confirm in this opening
        QCOMPARE(b.prompts.messages().last(), QStringLiteral("没有需要回款确认的还贷约定！"));

        LoanEditor again(b.loans, b.files, b.clock, b.prompts);
        again.open(id, EditorMode::Confirm);
        b.prompts.expectQuestions(1, true);
        b.prompts.expectQuestion(kFinishLoan, true);
        QVERIFY(again.confirmOrSave(kInFull));
        const auto finished = b.loans.load(id);
        QCOMPARE(finished->header.finishState, FinishState::Finished);
        QCOMPARE(finished->header.totalRepaid, 12240.0);
        LoanEditor readOnly(b.loans, b.files, b.clock, b.prompts);
        readOnly.open(id, EditorMode::Edit);
        // A finished loan opens read-only, even in edit mode.
        QVERIFY(!readOnly.canSave());
    }

    void partRepaymentsAccumulate()
    {
        Book b;
        const qint64 id = b.saveLoan();
        // Two partial payments on the same line add up to 530.
        for (double amount : {30.0, 500.0}) {
            LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
            editor.open(id, EditorMode::Confirm);
            b.prompts.expectQuestion(QStringLiteral("你确认部分归还选定约定吗？"), true);
            QVERIFY(editor.confirmOrSave(part(amount)));
        }
        QCOMPARE(b.prompts.questions().last(), QStringLiteral("你确认部分归还选定约定吗？"));
        const AgreementLine line = b.loans.load(id)->schedule.at(0);
        QCOMPARE(line.state, RepaymentState::PartlyRepaid);
        QCOMPARE(line.amountRepaid, 530.0);
        // The first line's interest of 120 is covered first, so of the 530, 410 goes to principal.
        QCOMPARE(line.interestRepaid, std::optional<double>(120));
        QCOMPARE(line.principalRepaid, std::optional<double>(410));
    }

    void earlyRepaymentSavesAndSwitchesToEditMode()
    {
        Book b;
        const qint64 id = b.saveLoan();
        // 36 days after the loan date (16 in January and 20 in February).
        b.clock.set(DateTime(d("2011-02-20"), 15 * 3600));
        LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
        editor.open(id, EditorMode::Confirm);
        QVERIFY(!editor.planPanelVisible());
        b.prompts.expectQuestions(1, true); // repay early at all
        b.prompts.expectQuestion(QStringLiteral("你确认要提前还贷吗？\r归还金额为：6120.00"), true);
        QVERIFY(editor.repayEarly(
            answerDecimal(6120))); // 36 days: one month on 12,000, and 6,000 principal
        QCOMPARE(editor.mode(), EditorMode::Edit);
        QVERIFY(editor.saved());
        QVERIFY(editor.planPanelVisible());
        const auto stored = b.loans.load(id);
        QCOMPARE(stored->schedule.count(), 1);
        QCOMPARE(lineText(stored->schedule.at(0)),
                 QStringLiteral("1 2011-02-20 12000.00 6000.00 120.00 6120.00"));
        QCOMPARE(stored->header.finishState, FinishState::Open);
        // the next save is an ordinary one and needs the rest scheduled
        QVERIFY(!editor.confirmOrSave(kInFull));
        QCOMPARE(b.prompts.messages().last(),
                 QStringLiteral("还有剩余本金：6000.00 元未指定归还约定！"));
        // One period of interest on the rest is enough to schedule it, after which the save goes
        // through.
        editor.runPlan(LoanPlan::PeriodicInterest, [](ScheduleParams p) {
            p.count = 1;
            return std::optional(p);
        });
        QVERIFY(editor.confirmOrSave(kInFull));
    }

    // An earlier line kept open for its late interest is still owed after the principal is paid
    // off early: the loan stays open until that line is collected too.
    void earlyPayOffLeavesALineWithLateInterestOpen()
    {
        Book b;
        const qint64 id = b.saveLoan();
        LoanRecord withLateInterest = *b.loans.load(id);
        withLateInterest.schedule.at(1).lateInterest = 50;
        b.loans.save(withLateInterest);

        b.clock.set(DateTime(d("2011-04-20"), 10 * 3600));
        Schedule copy = withLateInterest.schedule;
        // The largest amount the early repayment will accept is worked out on a copy of the
        // schedule, at the new clock time and with the same terms the editor will use.
        const double most = beginEarlyRepayment(LedgerKind::Loan, withLateInterest.header.terms(),
                                                copy, b.clock.now())
                                .maximumAmount();
        LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
        editor.open(id, EditorMode::Confirm);
        // Two questions are answered yes: whether to repay early and whether to accept the amount.
        b.prompts.expectQuestions(2, true); // repay early at all, and this amount
        QVERIFY(editor.repayEarly(answerDecimal(most)));
        // The maximum pays off all principal, so no plan panel is offered.
        QVERIFY(!editor.planPanelVisible()); // no principal left to schedule
        LoanRecord stored = *b.loans.load(id);
        QCOMPARE(stored.schedule.count(), 3); // the third line went, the first two stay open
        QCOMPARE(stored.schedule.at(0).state, RepaymentState::NotRepaid);
        QCOMPARE(stored.schedule.at(1).state, RepaymentState::NotRepaid);
        QCOMPARE(stored.header.finishState, FinishState::Open);

        // Both open lines are collected in confirmation mode; the last one finishes the loan.
        LoanEditor collect(b.loans, b.files, b.clock, b.prompts);
        collect.open(id, EditorMode::Confirm);
        b.prompts.expectQuestions(1, true);
        QVERIFY(collect.confirmOrSave(kInFull));
        // One confirmation leaves a line open, so the loan stays open.
        QCOMPARE(b.loans.load(id)->header.finishState, FinishState::Open);
        LoanEditor last(b.loans, b.files, b.clock, b.prompts);
        last.open(id, EditorMode::Confirm);
        b.prompts.expectQuestions(1, true);
        // The second confirmation collects the last open line and so asks whether to finish.
        b.prompts.expectQuestion(kFinishLoan, true);
        QVERIFY(last.confirmOrSave(kInFull));
        QCOMPARE(b.loans.load(id)->header.finishState, FinishState::Finished);
    }

    // After a partial early repayment the rest of the principal is in no line until a plan
    // schedules it; closing asks first.
    void principalLeftUnscheduledIsReportedUntilScheduled()
    {
        Book b;
        const qint64 id = b.saveLoan();
        b.clock.set(DateTime(d("2011-02-20"), 15 * 3600));
        LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
        editor.open(id, EditorMode::Confirm);
        // Before any early repayment all principal is scheduled, and closing asks nothing.
        QCOMPARE(editor.unscheduledPrincipal(), 0.0);
        QVERIFY(editor.mayCloseUnscheduled()); // nothing asked
        b.prompts.expectQuestions(2, true);
        QVERIFY(editor.repayEarly(answerDecimal(6120)));
        QCOMPARE(editor.unscheduledPrincipal(), 6000.0);
        // The question starts with the same warning that blocks a save, followed by the question
        // after "\r".
        const QString question = unscheduledCloseQuestion(6000);
        QVERIFY(question.startsWith(QStringLiteral("还有剩余本金：6000.00 元未指定归还约定！\r")));
        // The first answer is no, so the editor must refuse to close; the second is yes, so it
        // may.
        b.prompts.expectQuestion(question, false);
        QVERIFY(!editor.mayCloseUnscheduled());
        b.prompts.expectQuestion(question, true);
        QVERIFY(editor.mayCloseUnscheduled());

        // A plan not yet saved leaves the saved loan as it was.
        editor.runPlan(LoanPlan::LumpSum, kDefaults);
        QCOMPARE(editor.unscheduledPrincipal(), 6000.0);
        QVERIFY(editor.confirmOrSave(kInFull));
        QCOMPARE(editor.unscheduledPrincipal(), 0.0);
        QVERIFY(editor.mayCloseUnscheduled());
    }

    // Amounts and rates that no box could hold are refused and change nothing.
    void amountsOutsideTheBoxesAreRefused_data()
    {
        // Each value goes through every entry point: setting the amount or the rate, adjusting
        // interest, adding a line, a partial repayment and an early repayment.
        QTest::addColumn<double>("value");
        QTest::newRow("not a number") << qQNaN();
        QTest::newRow("infinite") << qInf();
        QTest::newRow("negative") << -1.0;
        // 1e12 is finite and positive, but has more digits than the amount box holds.
        QTest::newRow("beyond the box") << 1e12;
    }
    void amountsOutsideTheBoxesAreRefused()
    {
        QFETCH(double, value);
        Book b;
        const qint64 id = b.saveLoan();
        LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
        editor.open(id, EditorMode::Edit);
        const LoanRecord before = editor.record();
        // setAmount and setRate return false without a message; only the dialogs below report one.
        QVERIFY(!editor.setAmount(value));
        QVERIFY(!editor.setRate(value));
        // Adjusting interest and adding a line each report the amount as wrong once, which gives
        // the two messages checked below.
        editor.adjustInterest(0, answerDecimal(value));
        editor.addLine([value](const LineDialogInput &input) {
            return std::optional(LineDialogResult{input.proposedDate, 10, value});
        });
        // Every refusal left the record exactly as it was when it was opened.
        QCOMPARE(editor.record(), before);
        QCOMPARE(b.prompts.messages(), QStringList(2, QStringLiteral("输入的金额不正确！")));

        LoanEditor confirm(b.loans, b.files, b.clock, b.prompts);
        confirm.open(id, EditorMode::Confirm);
        // A refused partial amount adds a third message and leaves the editor unmodified.
        QVERIFY(!confirm.confirmOrSave(part(value)));
        QVERIFY(!confirm.modified());
        b.prompts.expectQuestions(1, true); // repay early at all
        QVERIFY(!confirm.repayEarly(answerDecimal(value)));
        // The early repayment adds the fourth message, and the stored schedule is unchanged.
        QCOMPARE(b.prompts.messages().size(), 4);
        QCOMPARE(b.prompts.messages().last(), QStringLiteral("输入的金额不正确！"));
        QCOMPARE(b.loans.load(id)->schedule, before.schedule);

        FinancingEditor financing(b.financing, b.files, b.clock, b.prompts);
        financing.open(-1, EditorMode::Edit);
        QVERIFY(!financing.setAmount(value));
        QVERIFY(!financing.setRate(value));
        // For financing the amount box holds up to 99,999,999.99, so 100,000,000 is one unit too
        // many; the rate box takes 999.99999.
        QVERIFY(financing.setAmount(99999999.99));
        QVERIFY(!financing.setAmount(100000000));
        QVERIFY(financing.setRate(999.99999));
    }

    void rateCheckOfTheRecordInTheEditor()
    {
        Book b;
        const qint64 id = b.saveLoan();
        LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
        editor.open(id, EditorMode::Edit);
        RateCheck check = editor.rateCheck();
        // 1 % a month is 12 % a year, under the 24 % cap that applies to a loan made in 2011.
        QCOMPARE(check.annualRate, 12.0);
        QCOMPARE(check.legalCap, std::optional(24.0)); // lent in 2011
        QVERIFY(check.effectiveAnnualRate);
        QVERIFY(!check.aboveCap);
        // The figures follow the record as it is edited.
        editor.setRate(3);
        editor.runPlan(LoanPlan::EqualPrincipal, kDefaults);
        check = editor.rateCheck();
        QCOMPARE(check.annualRate, 36.0);
        QVERIFY(check.aboveCap);
        QVERIFY(*check.effectiveAnnualRate > 36);
    }

    void attachmentCopiesFollowTheSavedRows()
    {
        Book b;
        const qint64 id = b.saveLoan();
        QTemporaryDir source;
        // The extension stored is the last suffix only, "jpg", even though the name contains
        // another dot.
        const QString file = source.filePath(QStringLiteral("借据.scan.jpg"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
        f.close();
        const QDir db(b.t.folder().dbFolder());
        const QStringList before = db.entryList(QDir::Files);
        {
            LoanEditor cancelled(b.loans, b.files, b.clock, b.prompts);
            cancelled.open(id, EditorMode::Edit);
            cancelled.addAttachment(file);
            // Two copies made in the same clock second must still get different file names.
            cancelled.addAttachment(file); // same second: a name of its own
            QCOMPARE(cancelled.record().attachments.rows().size(), size_t(2));
            QCOMPARE(cancelled.record().attachments.rows()[0].extension, QStringLiteral("jpg"));
            QVERIFY(cancelled.record().attachments.rows()[0].fileName !=
                    cancelled.record().attachments.rows()[1].fileName);
            // The copy exists as soon as it is added, before any save.
            QVERIFY(QFile::exists(cancelled.attachmentPath(1)));
            cancelled.close();
        }
        // Closing without saving removes every copy made during that opening.
        QCOMPARE(db.entryList(QDir::Files), before); // cancelled: copies removed
        LoanEditor editor(b.loans, b.files, b.clock, b.prompts);
        editor.open(id, EditorMode::Edit);
        editor.addAttachment(file);
        QVERIFY(editor.confirmOrSave(kInFull));
        const QString kept = editor.attachmentPath(0);
        editor.close();
        // After a save the copy stays when the editor closes.
        QVERIFY(QFile::exists(kept));
        LoanEditor remover(b.loans, b.files, b.clock, b.prompts);
        remover.open(id, EditorMode::Edit);
        b.prompts.expectQuestion(QStringLiteral("您确认删除选定的附件吗？"), true);
        // Removing an attachment asks first, and the row goes only after a yes.
        remover.removeAttachment(0);
        QCOMPARE(b.prompts.questions().last(), QStringLiteral("您确认删除选定的附件吗？"));
        QCOMPARE(remover.record().attachments.rows().size(), size_t(0));
        QVERIFY(remover.confirmOrSave(kInFull));
        remover.close();
        // The file is deleted once the removal is saved and the editor closes.
        QVERIFY(!QFile::exists(kept));
        // A source file that does not exist cannot be copied and is reported.
        editor.addAttachment(source.filePath(QStringLiteral("missing.doc")));
        QCOMPARE(b.prompts.messages().last(), QStringLiteral("复制选定的文件失败！"));
    }

    void financingConfirmsEarliestAndAsksToFinishFirst()
    {
        Book b;
        FinancingEditor editor(b.financing, b.files, b.clock, b.prompts);
        editor.open(-1, EditorMode::Edit);
        // Financing bills use the "R" prefix with the same date and counter.
        QCOMPARE(editor.record().header.billId, QStringLiteral("R201101150001"));
        editor.pickProvider(b.t.addProvider(QStringLiteral("钱庄")));
        editor.setAmount(100000);
        editor.setRateType(RateType::Month);
        editor.setRate(1);
        editor.runPlan(FinancingPlan::PeriodicInterest, [](ScheduleParams p) {
            p.count = 2;
            return std::optional(p);
        });
        QVERIFY(editor.confirmOrSave());
        // An empty remark is stored as a single blank.
        QCOMPARE(editor.record().header.remark, QStringLiteral(" "));
        const qint64 id = editor.record().header.id;
        for (int i = 0; i < 2; ++i) {
            FinancingEditor confirm(b.financing, b.files, b.clock, b.prompts);
            confirm.open(id, EditorMode::Confirm);
            QCOMPARE(confirm.initialRow(), i);
            b.prompts.expectQuestions(1, true);
            // Only the last line's confirmation asks whether to finish the agreement.
            if (i == 1)
                b.prompts.expectQuestion(kFinishFinancing, true);
            QVERIFY(confirm.confirmOrSave());
        }
        QCOMPARE(b.prompts.questions().last(), kFinishFinancing);
        const auto stored = b.financing.load(id);
        QCOMPARE(stored->header.finishState, FinishState::Finished);
        // The test expects the total repaid to equal the principal of 100,000.
        QCOMPARE(stored->header.totalRepaid, 100000.0);
    }

    void financingEarlyPaymentRefusesWhatNoBoxHolds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("nan") << "nan";
        QTest::newRow("inf") << "inf";
        // 1e400 overflows a double, and 100000000 has more digits than the amount box.
        QTest::newRow("beyond a double") << "1e400";
        QTest::newRow("more digits than the box") << "100000000";
    }
    void financingEarlyPaymentRefusesWhatNoBoxHolds()
    {
        QFETCH(QString, text);
        Book b;
        FinancingEditor editor(b.financing, b.files, b.clock, b.prompts);
        editor.open(-1, EditorMode::Edit);
        editor.pickProvider(b.t.addProvider(QStringLiteral("钱庄")));
        editor.setAmount(50000);
        editor.setRateType(RateType::Day);
        editor.setRate(0.05);
        editor.runPlan(FinancingPlan::LumpSum, kDefaults);
        QVERIFY(editor.confirmOrSave());
        const qint64 id = editor.record().header.id;
        const FinancingRecord before = *b.financing.load(id);
        FinancingEditor early(b.financing, b.files, b.clock, b.prompts);
        early.open(id, EditorMode::Confirm);
        b.prompts.expectQuestions(1, true); // pay early at all
        // The answer arrives as text, so each form must be rejected with a single message and
        // nothing stored.
        QVERIFY(!early.payEarly(
            [text](const QString &, const QString &) { return std::optional<QString>(text); }));
        QCOMPARE(b.prompts.messages(), QStringList{QStringLiteral("输入的金额不正确！")});
        QCOMPARE(*b.financing.load(id), before);
    }

    void financingEarlyPaymentNeedsANumber()
    {
        Book b;
        FinancingEditor editor(b.financing, b.files, b.clock, b.prompts);
        editor.open(-1, EditorMode::Edit);
        editor.pickProvider(b.t.addProvider(QStringLiteral("钱庄")));
        editor.setAmount(50000);
        editor.setRateType(RateType::Day);
        editor.setRate(0.05);
        editor.runPlan(FinancingPlan::LumpSum, kDefaults);
        QVERIFY(editor.confirmOrSave());
        const qint64 id = editor.record().header.id;
        // The clock moves to ten days after the agreement date.
        b.clock.set(DateTime(d("2011-01-25"), 3600));
        FinancingEditor early(b.financing, b.files, b.clock, b.prompts);
        early.open(id, EditorMode::Confirm);
        b.prompts.expectQuestions(1, true); // pay early at all
        // Giving no text at all is refused like a bad amount.
        QVERIFY(!early.payEarly(
            [](const QString &, const QString &) { return std::optional<QString>(); }));
        QCOMPARE(b.prompts.messages().last(), QStringLiteral("输入的金额不正确！"));
        b.prompts.expectQuestions(1, true);
        // The question repeats the amount as typed, "50250", without added decimals.
        b.prompts.expectQuestion(QStringLiteral("你确认要提前支付吗？\r支付金额为：50250"), true);
        QVERIFY(early.payEarly(
            [](const QString &, const QString &) { return std::optional<QString>("50250"); }));
        QCOMPARE(b.prompts.questions().last(),
                 QStringLiteral("你确认要提前支付吗？\r支付金额为：50250"));
        QVERIFY(!early.planPanelVisible()); // paid off: nothing left to schedule
        const auto stored = b.financing.load(id);
        QCOMPARE(stored->header.finishState,
                 FinishState::Finished); // 10 days at 0.05 %: 250 interest, all principal
        QCOMPARE(lineText(stored->schedule.last()),
                 QStringLiteral("1 2011-01-25 50000.00 50000.00 250.00 50250.00"));
    }
};

QTEST_GUILESS_MAIN(TestLoanEditor)
#include "tst_loaneditor.moc"
