/*
 * Qt Test cases that drive the loan and financing due-list pages against a small seeded book and
 * check what the grid shows, which windows open and which messages are raised. Each test builds a
 * fresh DueBook (or a bare CollectionServices) and hands its services and windows to the page
 * under test. The list then runs through a range button, a check box, the name box or
 * ensureLoaded, and shownValues reads columns back by field name. A test that opens a modal dialog
 * registers a WhenModalOpens handler before the click, because the handler is what drives and
 * closes the dialog. Confirmation windows are answered through s.windows.onOpen, and
 * s.windows.calls() records every window kind asked for.
 */
#include "core/store/messagetargets.h"
#include "gui/collection/collectionservices.h"
#include "gui/collection/duelistpages.h"
#include "gui/collection/messagesendwindow.h"
#include "gui/collection/noticedialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lend;
using namespace lend::test;
using Call = RecordingWindowOpener::Call;

namespace {

// A field of every row the grid shows, in its order.
QStringList shownValues(const DataGrid &grid, const QString &field)
{
    const GridModel &model = grid.model();
    // The column is looked up by field name, so the checks do not depend on the grid's column
    // order.
    const int column = grid.findColumnByField(field);
    QStringList values;
    // Only shown rows are read, in display order, so rows the model filters out never reach the
    // expected lists.
    for (int row = 0; row < model.shownRowCount(); ++row)
        values << model.cellText(row, column);
    return values;
}

// Today is 2024-05-11. Zhang's loan D1 has lines overdue since April, today, at the month's
// end, in June within 30 days and after them, a repaid one and a partly repaid one; Li's D2 is
// given up; the provider's R1 has lines in April, today and in June.
struct DueBook : CollectionServices
{
    // Fills the book in a fixed order, so ids follow insertion and d1 and r1 can be checked
    // against the windows opened later.
    DueBook()
    {
        const qint64 zhang = book.add(Customer{.name = "张三", .mobile = "13800138000"});
        const qint64 li = book.add(Customer{.name = "李四", .mobile = "13900139000"});
        // Wang's number "12345" is not a valid mobile, and Zhao's repeats Zhang's, which the
        // message test relies on when it builds one target per mobile.
        const qint64 wang = book.add(Customer{.name = "王五", .mobile = "12345"});
        const qint64 zhao = book.add(Customer{.name = "赵六", .mobile = "13800138000"});
        d1 = book.add(Loan{.billId = "D1", .client = zhang});
        // givenUp = 1 marks D2, so its 2024-05-11 line must stay out of every list.
        const qint64 d2 = book.add(Loan{.billId = "D2", .client = li, .givenUp = 1});
        const qint64 d3 = book.add(Loan{.billId = "D3", .client = wang});
        const qint64 d4 = book.add(Loan{.billId = "D4", .client = zhao});
        const qint64 d5 = book.add(Loan{.billId = "D5", .client = li});
        // Every loan line owes 1000 principal and 50 interest, which gives the 1050.00 amounts
        // checked later. Only state 2 gets an amountRepaid of 300; other states leave it empty.
        const auto line = [&](qint64 loan, int instalment, const char *date, int state = 0) {
            return book.add(
                LoanLine{.loan = loan,
                         .instalment = instalment,
                         .dueDate = date,
                         .principalDue = 1000,
                         .interestDue = 50,
                         .state = state,
                         .amountRepaid = state == 2 ? std::optional(300.0) : std::nullopt});
        };
        line(d1, 1, "2024-04-20");
        line(d1, 2, "2024-05-11");
        line(d1, 3, "2024-05-31");
        // State 2 is the partly repaid line; it still shows, as the 2024-06-05 entry in the 近月
        // list.
        line(d1, 4, "2024-06-05", 2);
        line(d1, 5, "2024-06-20");
        // State 1 is the repaid line, so 2024-05-15 appears in no expected list.
        line(d1, 6, "2024-05-15", 1);
        line(d2, 1, "2024-05-11");
        line(d3, 1, "2024-05-12");
        line(d4, 1, "2024-05-13");
        line(d5, 1, "2024-05-14");
        const qint64 provider = book.add(Provider{.name = "钱庄"});
        r1 = book.add(Financing{.billId = "R1", .provider = provider});
        // Each of R1's three open lines owes 100 principal.
        for (const char *date : {"2024-04-20", "2024-05-11", "2024-06-01"})
            book.add(FinancingLine{.financing = r1, .dueDate = date, .principalDue = 100});
        // This financing line is repaid (state 1), so 2024-05-12 never shows in the financing
        // lists.
        book.add(FinancingLine{.financing = r1, .dueDate = "2024-05-12", .state = 1});
    }
    // Record ids of D1 and R1, which the confirmation test expects the windows to be opened on.
    qint64 d1 = 0;
    qint64 r1 = 0;
};

} // namespace

class TestDueListPages : public QObject
{
    Q_OBJECT

private slots:
    // Each range button sets the pickers, stays pressed and runs the list; the box adds the
    // lines still open from before the start. Given-up loans and repaid lines never show.
    void loanRangeButtons_data()
    {
        // The columns give the button's object name, the state of the older-lines box, the
        // expected picker range and the expected due dates in grid order.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("includeOlder");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("本日") << "loanDueTodayButton" << false << "2024-05-11"
                              << "2024-05-11" << QStringList{"2024-05-11"};
        QTest::newRow("本日 with older") << "loanDueTodayButton" << true << "2024-05-11"
                                         << "2024-05-11" << QStringList{"2024-04-20", "2024-05-11"};
        // The 本月 list runs from the month's first to its last day. It has no 2024-05-15 because
        // that line is repaid, and only one 2024-05-11 because D2 is given up.
        QTest::newRow("本月") << "loanDueThisMonthButton" << false << "2024-05-01"
                              << "2024-05-31"
                              << QStringList{"2024-05-11", "2024-05-12", "2024-05-13", "2024-05-14",
                                             "2024-05-31"};
        QTest::newRow("本月 with older")
            << "loanDueThisMonthButton" << true << "2024-05-01"
            << "2024-05-31" << QStringList{"2024-04-20", "2024-05-11", "2024-05-12",
                                           "2024-05-13", "2024-05-14", "2024-05-31"};
        // 近月 spans today plus 30 days: 2024-05-11 + 30 = 2024-06-10. So 2024-06-05 is in and
        // 2024-06-20 is out.
        QTest::newRow("近月") << "loanDueNextMonthButton" << false << "2024-05-11"
                              << "2024-06-10"
                              << QStringList{"2024-05-11", "2024-05-12", "2024-05-13",
                                             "2024-05-14", "2024-05-31", "2024-06-05"};
    }
    void loanRangeButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, includeOlder);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, dates);
        DueBook s;
        LoanDueListPage page(s.services, s.windows);
        // Building the page runs nothing; the defaults are the older box checked and 本月 pressed.
        QVERIFY(!page.isLoaded());
        auto *older = child<QCheckBox>(page, "loanDueIncludeOlderBox");
        QVERIFY(older->isChecked());
        QVERIFY(child<QPushButton>(page, "loanDueThisMonthButton")->isChecked());
        // The box is set before the click so the run triggered by the button uses it.
        older->setChecked(includeOlder);
        child<QPushButton>(page, qPrintable(button))->click();
        QVERIFY(page.isLoaded());
        QVERIFY(child<QPushButton>(page, qPrintable(button))->isChecked());
        QCOMPARE(child<QDateEdit>(page, "loanDueFromDateEdit")->date().toString(Qt::ISODate), from);
        QCOMPARE(child<QDateEdit>(page, "loanDueToDateEdit")->date().toString(Qt::ISODate), to);
        QCOMPARE(shownValues(*page.grid(), QStringLiteral("YDDate")), dates);
        // D2's line falls inside every range, so its absence shows that given-up loans are
        // filtered out.
        QVERIFY(
            !shownValues(*page.grid(), QStringLiteral("BillID")).contains(QStringLiteral("D2")));
    }

    // A click on the box runs the list again at once; so does Enter in the name box.
    void theBoxAndTheNameRunTheList()
    {
        DueBook s;
        LoanDueListPage page(s.services, s.windows);
        page.ensureLoaded();
        // ensureLoaded runs the default 本月 with older lines: 2024-04-20 plus the five May dates
        // gives 6 rows.
        QCOMPARE(page.grid()->model().shownRowCount(), 6);
        child<QCheckBox>(page, "loanDueIncludeOlderBox")->click();
        // Unchecking the box drops 2024-04-20 and leaves 5 rows.
        QCOMPARE(page.grid()->model().shownRowCount(), 5);
        // The typed "zs" followed by Return keeps only 张三's rows, which are D1's 2024-05-11 and
        // 2024-05-31.
        QTest::keyClicks(child<QLineEdit>(page, "loanDueNameEdit"), QStringLiteral("zs"));
        QTest::keyClick(child<QLineEdit>(page, "loanDueNameEdit"), Qt::Key_Return);
        QCOMPARE(shownValues(*page.grid(), QStringLiteral("Clientname")),
                 (QStringList{"张三", "张三"}));
        // "本月" runs only once by itself.
        child<QPushButton>(page, "loanDueTodayButton")->click();
        // Calling ensureLoaded on a page already loaded must not switch back to 本月.
        page.ensureLoaded();
        QVERIFY(child<QPushButton>(page, "loanDueTodayButton")->isChecked());
    }

    void financingRangeButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("includeOlder");
        QTest::addColumn<QStringList>("dates");
        // 2024-05-12 is absent even within the month because that financing line is repaid.
        QTest::newRow("本日") << "financingDueTodayButton" << false << QStringList{"2024-05-11"};
        QTest::newRow("本月 with older")
            << "financingDueThisMonthButton" << true << QStringList{"2024-04-20", "2024-05-11"};
        // 近月 keeps 2024-06-01, which falls within 30 days of today.
        QTest::newRow("近月") << "financingDueNextMonthButton" << false
                              << QStringList{"2024-05-11", "2024-06-01"};
    }
    void financingRangeButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, includeOlder);
        QFETCH(QStringList, dates);
        DueBook s;
        FinancingDueListPage page(s.services, s.windows);
        child<QCheckBox>(page, "financingDueIncludeOlderBox")->setChecked(includeOlder);
        child<QPushButton>(page, qPrintable(button))->click();
        QCOMPARE(shownValues(*page.grid(), QStringLiteral("YDDate")), dates);
    }

    // The confirmation opens on the line's record; a save runs the list again on that line.
    void confirmations_data()
    {
        QTest::addColumn<bool>("financing");
        QTest::addColumn<QString>("how"); // a button's name or "double-click"
        QTest::newRow("回款确认") << false << "loanDueRepaymentButton";
        QTest::newRow("loan double-click") << false << "double-click";
        QTest::newRow("支付确认") << true << "financingDuePaymentButton";
        QTest::newRow("financing double-click") << true << "double-click";
    }
    void confirmations()
    {
        QFETCH(bool, financing);
        QFETCH(QString, how);
        DueBook s;
        // Both page kinds are held through the DueListPage base, so one body tests both.
        std::unique_ptr<DueListPage> page;
        if (financing)
            page = std::make_unique<FinancingDueListPage>(s.services, s.windows);
        else
            page = std::make_unique<LoanDueListPage>(s.services, s.windows);
        page->ensureLoaded();
        // Row 1 is D1's 2024-05-11 line on the loan page and R1's on the financing page, because
        // the older-lines box starts checked. That row is chosen so the test can check the
        // selection survives the rerun.
        page->grid()->setCurrentRow(1);
        const QVariant lineId = page->grid()->currentValue(QStringLiteral("ID"));
        const WindowKind kind =
            financing ? WindowKind::FinancingPayment : WindowKind::RepaymentConfirmation;
        // When that window kind opens, the handler writes PayBJ = 7 into every line of the table
        // and returns true. The page has to run the list again for the new value to show.
        s.windows.onOpen(kind, [&](std::optional<qint64>) {
            s.book.db().execScript(financing ? QStringLiteral("UPDATE TRZDetail SET PayBJ = 7")
                                             : QStringLiteral("UPDATE TDKYDDetail SET PayBJ = 7"));
            return true;
        });
        if (how == QStringLiteral("double-click"))
            emit page->grid()->rowDoubleClicked(1);
        else
            child<QPushButton>(*page, qPrintable(how))->click();
        // Exactly one window opens, and it is given the loan's or financing's record id, not the
        // line's.
        QCOMPARE(s.windows.calls(), (QList<Call>{{kind, financing ? s.r1 : s.d1}}));
        // The first shown row reads 7.00, which proves the grid was reloaded after the save.
        QCOMPARE(shownValues(*page->grid(), QStringLiteral("PayBJ")).first(),
                 QStringLiteral("7.00"));
        // The current row stays on the same line id after the reload.
        QCOMPARE(page->grid()->currentValue(QStringLiteral("ID")), lineId);
    }

    // "短信催款": the explanation, then the send window with one target per valid mobile, the
    // first line of that mobile in the list's order.
    void messageTargetsFromTheList()
    {
        DueBook s;
        LoanDueListPage page(s.services, s.windows);
        page.ensureLoaded();
        QStringList targets;
        // The handler reads the targets from the window's run and rejects the window, so the click
        // returns.
        WhenModalOpens<MessageSendWindow> inside([&](MessageSendWindow &window) {
            targets = window.run().targets();
            window.reject();
        });
        child<QPushButton>(page, "loanDueMessageButton")->click();
        QVERIFY(inside.opened());
        // The explanation is the only prompt, and it comes before the send window.
        QCOMPARE(s.prompter.texts(), QStringList{MessageTargets::explanation()});
        // Zhang first (April), Wang's number is no mobile, Zhao shares Zhang's number.
        QCOMPARE(targets, (QStringList{"13800138000\t张三\t2024年04月20日\t1050.00元",
                                       "13900139000\t李四\t2024年05月14日\t1050.00元"}));
    }

    // "催款通知": an empty remark is refused; a saved notice shows in the list at once.
    void noticeOnTheCurrentLine()
    {
        DueBook s;
        LoanDueListPage page(s.services, s.windows);
        page.ensureLoaded();
        // Row 0 is D1's 2024-04-20 line, so the dialog is filled with 张三's name, mobile and
        // 1050.00.
        page.grid()->setCurrentRow(0);
        WhenModalOpens<NoticeDialog> inside([&](NoticeDialog &dialog) {
            QCOMPARE(child<QLineEdit>(dialog, "noticeNameEdit")->text(), QStringLiteral("张三"));
            QCOMPARE(child<QLineEdit>(dialog, "noticeMobileEdit")->text(),
                     QStringLiteral("13800138000"));
            QCOMPARE(child<QLineEdit>(dialog, "noticeAmountEdit")->text(),
                     QStringLiteral("1050.00"));
            child<QPushButton>(dialog, "noticeSaveButton")->click();
            // A save with an empty remark leaves the dialog open and raises the prompt checked
            // below.
            QVERIFY(dialog.isVisible());
            child<QLineEdit>(dialog, "noticeRemarkEdit")->setText(QStringLiteral("电话催款"));
            child<QPushButton>(dialog, "noticeSaveButton")->click();
        });
        child<QPushButton>(page, "loanDueNoticeButton")->click();
        QVERIFY(inside.opened());
        QCOMPARE(s.prompter.texts(), QStringList{"请输入催款说明！"});
        // The saved remark shows prefixed with today's date in yy-MM-dd form.
        QCOMPARE(shownValues(*page.grid(), QStringLiteral("RecentTZDesp")).first(),
                 QStringLiteral("24-05-11 电话催款"));
        QCOMPARE(shownValues(*page.grid(), QStringLiteral("RecentTZDate")).first(),
                 QStringLiteral("24-05-11"));
        // The reload keeps the current row where it was.
        QCOMPARE(page.grid()->currentRow(), 0);
    }

    // The picker button and a double-click fill the name box and run the list.
    void pickingAName()
    {
        DueBook s;
        LoanDueListPage page(s.services, s.windows);
        page.ensureLoaded();
        // The picker is answered with party 1, 张三, before the button is pressed.
        s.windows.answerPick(ChosenParty{1, QStringLiteral("张三")});
        child<QToolButton>(page, "loanDuePickButton")->click();
        QCOMPARE(child<QLineEdit>(page, "loanDueNameEdit")->text(), QStringLiteral("张三"));
        QCOMPARE(shownValues(*page.grid(), QStringLiteral("BillID")),
                 (QStringList{"D1", "D1", "D1"}));
        QCOMPARE(s.windows.calls(), (QList<Call>{{WindowKind::CustomerPicker}}));
    }

    void nothingOpensOnAnEmptyList()
    {
        // A bare CollectionServices has no rows, so each button below has no current line to act
        // on.
        CollectionServices s;
        LoanDueListPage page(s.services, s.windows);
        page.ensureLoaded();
        child<QPushButton>(page, "loanDueRepaymentButton")->click();
        child<QPushButton>(page, "loanDueNoticeButton")->click();
        FinancingDueListPage financing(s.services, s.windows);
        financing.ensureLoaded();
        child<QPushButton>(financing, "financingDuePaymentButton")->click();
        // No window opened and no message was raised for any of the three buttons.
        QVERIFY(s.windows.calls().isEmpty());
        QVERIFY(s.prompter.texts().isEmpty());
    }
};

// Generates main() for this test class; the .moc include supplies its Q_OBJECT code.
QTEST_MAIN(TestDueListPages)
#include "tst_duelistpages.moc"
