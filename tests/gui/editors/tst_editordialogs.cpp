/*
 * Qt Test cases for the schedule-parameter, agreement-line, repayment and decimal editor dialogs.
 * Each dialog gets a ScriptedPrompter, whose texts() lists the messages the dialog raised.
 * Controls are found by object name through the local child helper, which stops the run when a
 * name is missing. typeInto enters text key by key so each box's validator and change handling act
 * on it. monthLine and dueLine build the inputs from which the expected figures are worked out.
 */
#include "core/services/editorsession.h"
#include "gui/editors/agreementlinedialog.h"
#include "gui/editors/decimaldialog.h"
#include "gui/editors/repaymentdialog.h"
#include "gui/editors/scheduleparamsdialog.h"
#include "gui/services/scriptedprompter.h"
#include "support/dates.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace lend;
using lend::test::d;

// Registers Wording with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Wording)

namespace {

template <typename T> T *child(QWidget &window, const char *name)
{
    // A missing control ends the whole run through qFatal, instead of a null pointer failing
    // later.
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Types into a box as a person would, key by key, so its validator has its say.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    // Selecting all and then pressing Delete empties the box, so the validator judges the new text
    // from scratch.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// 12,000 at 1 % a month from 2011-01-15, as "增加" proposes its first line a month later.
LineDialogInput monthLine(bool tiered = false)
{
    // The previous date 2011-01-15 and the proposed date 2011-02-14 are 30 days apart, one month
    // at 1 % on 12,000, which gives the 120.00 expected in the line dialog.
    LineDialogInput input;
    input.tiered = tiered;
    input.rateType = RateType::Month;
    input.previousDate = DateTime(d("2011-01-15"));
    input.rate = 1;
    input.principal = 12000;
    input.loanAmount = 12000;
    input.proposedDate = DateTime(d("2011-02-14"));
    return input;
}

AgreementLine dueLine()
{
    // The amount due is 4000 + 120 = 4120; with 15.5 late interest and 100 already repaid, the due
    // total is 4120 + 15.5 − 100 = 4035.50.
    AgreementLine line;
    line.principalBefore = 12000;
    line.principalDue = 4000;
    line.interestDue = 120;
    line.amountDue = 4120;
    line.lateInterest = 15.5;
    line.amountRepaid = 100;
    return line;
}

} // namespace

class TestEditorDialogs : public QObject
{
    Q_OBJECT
private slots:
    void planDialogShowsItsWording_data()
    {
        QTest::addColumn<Wording>("wording");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstDateLabel");
        // The wording changes both the caption and the first-date label.
        QTest::newRow("loan") << Wording::Loan << QStringLiteral("贷款约定生成参数设置")
                              << QStringLiteral("首次归还日期");
        QTest::newRow("financing") << Wording::Financing << QStringLiteral("融资约定生成参数设置")
                                   << QStringLiteral("首次归息日期");
    }
    void planDialogShowsItsWording()
    {
        QFETCH(Wording, wording);
        QFETCH(QString, caption);
        QFETCH(QString, firstDateLabel);
        ScriptedPrompter prompter;
        ScheduleParams start;
        start.style = StylePeriodicInterest;
        start.period = RateType::Quarter;
        start.count = 4;
        start.baseDate = d("2011-01-15");
        start.wording = wording;
        ScheduleParamsDialog dialog(start, prompter);
        QCOMPARE(dialog.windowTitle(), caption);
        QStringList labels;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        QVERIFY2(labels.contains(firstDateLabel), qPrintable(labels.join(u',')));
        auto *style = child<QComboBox>(dialog, "planStyleBox");
        QCOMPARE(style->currentText(), QStringLiteral("分期付息"));
        // The style box shows the given style but cannot be changed.
        QVERIFY(!style->isEnabled());
        QCOMPARE(child<QComboBox>(dialog, "planPeriodBox")->currentText(), QStringLiteral("季"));
        QCOMPARE(child<QLineEdit>(dialog, "planCountEdit")->text(), QStringLiteral("4"));
        // base date + 91 days for a quarter
        QCOMPARE(child<QDateEdit>(dialog, "planFirstDateEdit")->date(), QDate(2011, 4, 16));
        QCOMPARE(dialog.chosen().count, 4);
    }

    // The period decides the first date; a typed count selects its item, one outside the list
    // (or none) reads back as 0; a locked period cannot be changed.
    void planDialogFollowsPeriodAndCount()
    {
        ScriptedPrompter prompter;
        ScheduleParams start;
        start.period = RateType::Month;
        start.count = 3;
        start.baseDate = d("2011-01-15");
        ScheduleParamsDialog dialog(start, prompter);
        auto *period = child<QComboBox>(dialog, "planPeriodBox");
        auto *count = child<QLineEdit>(dialog, "planCountEdit");
        auto *list = child<QComboBox>(dialog, "planCountList");
        QVERIFY(period->isEnabled());
        // A monthly period puts the first date 30 days after the base date: 2011-01-15 + 30 =
        // 2011-02-14.
        QCOMPARE(child<QDateEdit>(dialog, "planFirstDateEdit")->date(), QDate(2011, 2, 14));
        // rateTypeCode serves as the combo index, so the period items must follow the codes'
        // order.
        period->setCurrentIndex(rateTypeCode(RateType::FifteenDays));
        // Fifteen days after the base date gives 2011-01-30.
        QCOMPARE(child<QDateEdit>(dialog, "planFirstDateEdit")->date(), QDate(2011, 1, 30));
        typeInto(count, QStringLiteral("12"));
        QCOMPARE(list->currentText(), QStringLiteral("12"));
        QCOMPARE(dialog.chosen().count, 12);
        QCOMPARE(dialog.chosen().period, RateType::FifteenDays);
        typeInto(count, QStringLiteral("0"));
        // "0" matches no list item, so the list has no current item and the chosen count is 0.
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(dialog.chosen().count, 0);
        list->setCurrentIndex(998);
        // Index 998 writes "999", so the list items start at 1.
        QCOMPARE(count->text(), QStringLiteral("999"));
        typeInto(count, QStringLiteral("1000")); // the field takes three digits
        QCOMPARE(count->text(), QStringLiteral("100"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepting with a count of 100 raises no message.
        QVERIFY(prompter.texts().isEmpty());

        start.periodLocked = true;
        ScheduleParamsDialog locked(start, prompter);
        // periodLocked disables the period box.
        QVERIFY(!child<QComboBox>(locked, "planPeriodBox")->isEnabled());
    }

    void lineDialogComputesInterestForTheDate()
    {
        ScriptedPrompter prompter;
        AgreementLineDialog dialog(monthLine(), prompter);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("新增/修改贷款/融资约定"));
        auto *interest = child<QLineEdit>(dialog, "lineInterestEdit");
        auto *date = child<QDateEdit>(dialog, "lineDateEdit");
        auto *amount = child<QLineEdit>(dialog, "lineAmountEdit");
        QCOMPARE(child<QLineEdit>(dialog, "linePrincipalEdit")->text(), QStringLiteral("12000.00"));
        QCOMPARE(child<QLineEdit>(dialog, "lineRateEdit")->text(), QStringLiteral("1.00000"));
        // 30 days count as one month: 12000 × 1 % = 120.00.
        QCOMPARE(interest->text(), QStringLiteral("120.00")); // 30 days: one month
        date->setDate(QDate(2011, 4, 15));                    // 90 days: three months
        // 90 days count as three months: 12000 × 1 % × 3 = 360.00.
        QCOMPARE(interest->text(), QStringLiteral("360.00"));
        // "=" puts the previous date back and leaves the interest as it was
        child<QPushButton>(dialog, "lineSameDateButton")->click();
        QCOMPARE(date->date(), QDate(2011, 1, 15));
        QCOMPARE(interest->text(), QStringLiteral("360.00"));
        child<QPushButton>(dialog, "lineInterestOnlyButton")->click();
        // Interest only sets the amount to the interest, 360.00.
        QCOMPARE(amount->text(), QStringLiteral("360.00"));
        child<QPushButton>(dialog, "lineRepayAllButton")->click();
        // Repay all adds the principal: 12000 + 360 = 12360.00.
        QCOMPARE(amount->text(), QStringLiteral("12360.00"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const LineDialogResult result = dialog.answer();
        // The result keeps the date the "=" button restored, along with the 360 interest.
        QCOMPARE(result.date, DateTime(d("2011-01-15")));
        QCOMPARE(result.interest, 360.0);
        QCOMPARE(result.amount, 12360.0);
        QVERIFY(child<QLabel>(dialog, "lineTierHintLabel")->text().isEmpty());

        AgreementLineDialog tiered(monthLine(true), prompter);
        // The tier hint text appears only when the input is tiered.
        QVERIFY(!child<QLabel>(tiered, "lineTierHintLabel")->text().isEmpty());
    }

    void lineDialogRefusesAmountsOutsideItsRange_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message"); // empty: accepted
        // The accepted range runs from the interest, 120.00, to principal plus interest, 12120.00.
        // An amount less than a cent above the top still passes, while two cents above is refused.
        QTest::newRow("interest only") << "120.00" << QString();
        QTest::newRow("all") << "12120.00" << QString();
        QTest::newRow("a cent within") << "12120.009" << QString();
        QTest::newRow("below the interest")
            << "119.99" << QStringLiteral("归还金额至少需大于等于产生的利息额度！");
        QTest::newRow("two cents above")
            << "12120.02" << QStringLiteral("归还金额不能大于本金+利息的金额！");
    }
    void lineDialogRefusesAmountsOutsideItsRange()
    {
        QFETCH(QString, amount);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        AgreementLineDialog dialog(monthLine(), prompter);
        dialog.show();
        // setText puts the amount straight into the box, and the check happens only on
        // confirmation.
        child<QLineEdit>(dialog, "lineAmountEdit")->setText(amount);
        child<QPushButton>(dialog, "lineConfirmButton")->click();
        QCOMPARE(prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused amount keeps the dialog open; an accepted one closes it.
        QCOMPARE(dialog.isVisible(), !message.isEmpty());
    }

    void linePasteTakesNumbersOnly()
    {
        ScriptedPrompter prompter;
        AgreementLineDialog dialog(monthLine(), prompter);
        auto *interest = child<QLineEdit>(dialog, "lineInterestEdit");
        QApplication::clipboard()->setText(QStringLiteral("88.5"));
        // A numeric clipboard text is pasted into the interest box as it is.
        child<QPushButton>(dialog, "linePasteButton")->click();
        QCOMPARE(interest->text(), QStringLiteral("88.5"));
        QApplication::clipboard()->setText(QStringLiteral("八十"));
        child<QPushButton>(dialog, "linePasteButton")->click();
        // A non-numeric paste sets the interest to 0 and raises a message.
        QCOMPARE(interest->text(), QStringLiteral("0"));
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("您粘贴的数据不是数值！")});
        // the copy button puts the interest on the clipboard
        interest->setText(QStringLiteral("42.10"));
        child<QPushButton>(dialog, "lineCopyButton")->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("42.10"));
        // typing letters into the interest box is refused by the box itself
        typeInto(interest, QStringLiteral("1a2"));
        // The letter is dropped and the digits around it are kept.
        QCOMPARE(interest->text(), QStringLiteral("12"));
    }

    void repaymentDialogShowsTheLineAndTheDueTotal()
    {
        ScriptedPrompter prompter;
        const AgreementLine line = dueLine();
        // The dialog is given the total worked out by repaymentDueTotal, 4035.50 for dueLine.
        RepaymentDialog dialog(line, repaymentDueTotal(line), prompter);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("贷款归还确认"));
        const QList<std::pair<const char *, QString>> figures{
            {"repayPrincipalLeftLabel", "12000.00"}, {"repayPrincipalDueLabel", "4000.00"},
            {"repayInterestDueLabel", "120.00"},     {"repayLateInterestLabel", "15.50"},
            {"repayAlreadyRepaidLabel", "100.00"},   {"repayDueTotalLabel", "4035.50"},
        };
        for (const auto &[name, text] : figures)
            QCOMPARE(child<QLabel>(dialog, name)->text(), text);
        // The amount box starts at the due total.
        QCOMPARE(child<QLineEdit>(dialog, "repayAmountEdit")->text(), QStringLiteral("4035.50"));
        QVERIFY(child<QRadioButton>(dialog, "repayInFullButton")->isChecked());
        // Both mode buttons are disabled because the typed amount decides the mode.
        QVERIFY(!child<QRadioButton>(dialog, "repayInFullButton")->isEnabled());
        QVERIFY(!child<QRadioButton>(dialog, "repayPartButton")->isEnabled());
    }

    // The amount decides the mode; more than due is put back with its message; nothing typed
    // or too much is refused at confirmation.
    void repaymentDialogAmountDecidesTheMode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // the box afterwards
        QTest::addColumn<bool>("part");
        QTest::addColumn<QStringList>("messages"); // while typing and at confirmation
        QTest::addColumn<bool>("accepted");
        // An amount above the due total is put back to 4035.50 with this message, and the line is
        // still repaid in full.
        const QString more = QStringLiteral("如果需要多还款，请点[提前还贷]按钮！");
        QTest::newRow("the due total") << "4035.50"
                                       << "4035.50" << false << QStringList() << true;
        QTest::newRow("less") << "1000"
                              << "1000" << true << QStringList() << true;
        QTest::newRow("more") << "5000"
                              << "4035.50" << false << QStringList{more} << true;
        // 0 selects part repayment but is refused at confirmation, so the dialog stays open.
        QTest::newRow("nothing") << "0"
                                 << "0" << true
                                 << QStringList{QStringLiteral("请输入实际归还金额！")} << false;
    }
    void repaymentDialogAmountDecidesTheMode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, part);
        QFETCH(QStringList, messages);
        QFETCH(bool, accepted);
        ScriptedPrompter prompter;
        const AgreementLine line = dueLine();
        RepaymentDialog dialog(line, repaymentDueTotal(line), prompter);
        dialog.show();
        auto *amount = child<QLineEdit>(dialog, "repayAmountEdit");
        typeInto(amount, typed);
        QCOMPARE(amount->text(), shown);
        QCOMPARE(child<QRadioButton>(dialog, "repayPartButton")->isChecked(), part);
        child<QPushButton>(dialog, "repayConfirmButton")->click();
        QCOMPARE(prompter.texts(), messages);
        QCOMPARE(dialog.isVisible(), !accepted);
        if (accepted) {
            // The accepted amount is the box's final text, so the "more" case is stored as
            // 4035.50.
            QCOMPARE(dialog.answer().amount, shown.toDouble());
            QCOMPARE(dialog.answer().mode, part ? RepayPart : RepayInFull);
        }
    }

    void decimalDialogAsksOneAmount()
    {
        const QString prompt = QStringLiteral("请输入提前还贷金额,\r可提前还贷金额为：3000.00 元");
        // The starting value is shown with two decimals.
        DecimalDialog dialog(prompt, 120.5);
        // The title shows the prompt's \r as a space, and the label shows it as a line break.
        QCOMPARE(dialog.windowTitle(),
                 QStringLiteral("请输入提前还贷金额, 可提前还贷金额为：3000.00 元"));
        QCOMPARE(child<QLabel>(dialog, "decimalPromptLabel")->text(),
                 QStringLiteral("请输入提前还贷金额,\n可提前还贷金额为：3000.00 元"));
        auto *value = child<QLineEdit>(dialog, "decimalEdit");
        QCOMPARE(value->text(), QStringLiteral("120.50"));
        QCOMPARE(dialog.value(), 120.5);
        // words, signs and exponents cannot be typed: no amount is ever infinite or not a number
        for (const QString &typed : {QStringLiteral("nan"), QStringLiteral("inf"),
                                     QStringLiteral("-5"), QStringLiteral("1e400")}) {
            // Each string is typed key by key, so the validator drops whatever would make the
            // value negative or not finite.
            typeInto(value, typed);
            QVERIFY2(std::isfinite(dialog.value()) && dialog.value() >= 0, qPrintable(typed));
        }
        typeInto(value, QStringLiteral("123456789.999"));
        // The box takes at most eight whole digits and two decimals: the ninth digit and the third
        // decimal are refused as they are typed.
        QCOMPARE(value->text(), QStringLiteral("12345678.99"));
    }
};

// Generates main() for this test class; the .moc include supplies its Q_OBJECT code.
QTEST_MAIN(TestEditorDialogs)
#include "tst_editordialogs.moc"
