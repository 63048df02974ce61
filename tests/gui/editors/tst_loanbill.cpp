/*
 * Tests the loan bill: loanBill turns a LoanRecord into a Bill made of labelled figures, a
 * schedule table with titles, rows and totals, and a remark. printBillToPdf lays that Bill out as
 * a PDF and returns its page count. The PDF checks read the file back by running the pdftotext and
 * pdfinfo command-line tools as processes, so both must be on the path. loanWithLines builds the
 * one in-memory record the tests share. The last test goes from MainWindow's loan list to the
 * preview dialog, which ModalScript answers.
 */
#include "core/store/ledgerstore.h"
#include "core/store/runtimevalues.h"
#include "gui/editors/loanbill.h"
#include "gui/mainwin/listpages.h"
#include "gui/mainwin/mainwindow.h"
#include "gui/printing/billprinting.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/services/windowservices.h"
#include "gui/support/modalscript.h"
#include "gui/support/recordingwindowopener.h"
#include "gui/widgets/datagrid.h"
#include "support/dates.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// 12,000 from 2011-01-15 at 1 % a month in `count` monthly equal-principal lines for 张三; the
// first line repaid, the second partly.
LoanRecord loanWithLines(int count)
{
    // The id, bill number and client fields are set by hand so the bill can be compared with fixed
    // texts; nothing here touches a database.
    LoanRecord record;
    LoanHeader &h = record.header;
    h.id = 7;
    h.billId = QStringLiteral("D201101150001");
    h.clientName = QStringLiteral("张三");
    h.mobile = QStringLiteral("13800138000");
    h.address = QStringLiteral("杭州市西湖区");
    h.enteredAt = DateTime(d("2011-01-15"), 9 * 3600);
    h.startDate = DateTime(d("2011-01-15"));
    h.endDate = DateTime(d("2014-05-15"));
    h.amount = 12000;
    h.rateType = RateType::Month;
    h.rate = 1;
    h.purpose = QStringLiteral("经营周转");
    h.collateral = QStringLiteral("房产");
    h.clerk = QStringLiteral("李经办");
    h.remark = QStringLiteral("按月还款");
    // The plan's default parameters are taken, then period and count are overridden, so `count`
    // monthly lines come out whatever the end date. With three lines, principal is 4,000 each and
    // interest is 1 % of what is left: 120, 80 and 40, so 12,240 falls due.
    std::optional<ScheduleParams> params =
        loanPlanParams(LoanPlan::EqualPrincipal, h.terms(), record.schedule);
    params->period = RateType::Month;
    params->count = count;
    applyLoanPlan(LoanPlan::EqualPrincipal, h.terms(), record.schedule, params);
    // Line one is repaid with its whole 4,120 and line two with 50 of its 4,080, so the bill shows
    // each repayment state: repaid, part repaid and open.
    record.schedule.at(0).state = RepaymentState::Repaid;
    record.schedule.at(0).amountRepaid = record.schedule.at(0).amountDue;
    record.schedule.at(1).state = RepaymentState::PartlyRepaid;
    record.schedule.at(1).amountRepaid = 50;
    return record;
}

// Returns the program's standard output decoded as UTF-8.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A wait of -1 has no time limit. A failed start or a non-zero exit gives a marker text that
    // contains none of the expected strings, so the checks searching it fail with a readable
    // message.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return QStringLiteral("(%1 failed)").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text layer of a PDF as pdftotext reads it back; `page` 0 for every page.
QString pdfText(const QString &path, int page = 0)
{
    QStringList arguments;
    // -f and -l give pdftotext its first and last page, so both set to `page` read that page
    // alone; the trailing "-" sends the text to standard output.
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

int pdfPageCount(const QString &path)
{
    // pdfinfo prints a "Pages:" line. If the tool fails or the line is missing, captured(1) is
    // empty and toInt gives 0.
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(run(QStringLiteral("pdfinfo"), {path})).captured(1).toInt();
}

} // namespace

class TestLoanBill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode points the standard locations at test folders, away from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // An application-wide CJK font makes the Chinese text of the bill drawn with a font that
        // covers it.
        QFont font = QApplication::font();
        font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
        QApplication::setFont(font);
    }

    void billCarriesTheLoan()
    {
        const Bill bill = loanBill(loanWithLines(3), QStringLiteral("测试小贷"), d("2011-03-01"));
        QCOMPARE(bill.businessName, QStringLiteral("测试小贷"));
        QCOMPARE(bill.billId, QStringLiteral("D201101150001"));
        QCOMPARE(bill.printedOn, QStringLiteral("2011-03-01"));
        QCOMPARE(bill.party.first().value, QStringLiteral("张三"));
        // The figures are joined as "label=value", so a missing one prints the whole list in the
        // failure message.
        QStringList figures;
        for (const BillField &f : bill.figures)
            figures << f.label + QLatin1Char('=') + f.value;
        // The repaid figure is 4,120, the first line alone. The schedule's repaid column totals
        // 4,170, because it also counts the 50 paid on the second line.
        for (const char *expected :
             {"贷款金额=12000.00", "放款日期=2011-01-15", "利率=1.00000% / 月", "利率类别=月",
              "贷款用途=经营周转", "抵押资产=房产", "业务经办=李经办", "应还总额=12240.00",
              "已还总额=4120.00", "归还状态=待还"})
            QVERIFY2(figures.contains(QString::fromUtf8(expected)), qPrintable(figures.join(u',')));
        QCOMPARE(bill.schedule.titles,
                 QStringList({"还贷期次", "约定归还日期", "贷款本金", "归还本金", "归还利息",
                              "应还款额", "已还金额", "归还状态", "延期利息"}));
        QCOMPARE(bill.schedule.rows.size(), 3);
        // Column 7 holds the repayment state, with one word for each state set in loanWithLines.
        QCOMPARE(bill.schedule.rows[0].at(7), QStringLiteral("已还"));
        QCOMPARE(bill.schedule.rows[1].at(7), QStringLiteral("部分还"));
        QCOMPARE(bill.schedule.rows[2].at(7), QStringLiteral("未还"));
        // The totals row uses the same columns: column 0 counts the lines, column 5 sums what is
        // due and column 6 what was repaid.
        QCOMPARE(bill.schedule.totals.at(0), QStringLiteral("共3期"));
        QCOMPARE(bill.schedule.totals.at(5), QStringLiteral("12240.00"));
        QCOMPARE(bill.schedule.totals.at(6), QStringLiteral("4170.00"));
        QCOMPARE(bill.remark, QStringLiteral("按月还款"));
    }

    void rateTypeWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("word");
        QTest::newRow("day") << 0 << "天";
        QTest::newRow("month") << 1 << "月";
        QTest::newRow("quarter") << 2 << "季";
        QTest::newRow("year") << 3 << "年";
        QTest::newRow("ten days") << 4 << "";
        QTest::newRow("fifteen days") << 5 << "";
    }
    void rateTypeWords()
    {
        QFETCH(int, code);
        QFETCH(QString, word);
        QCOMPARE(rateTypeWord(rateTypeFromCode(code)), word);
    }

    // The given name is used when there is no database and when EntName is empty; EntName is used
    // once it holds text.
    void businessNameFromTheParameters()
    {
        TestDatabase t;
        QCOMPARE(billBusinessName(nullptr, QStringLiteral("软件名")), QStringLiteral("软件名"));
        t.db().execScript(QStringLiteral("UPDATE TPara SET EntName = ''"));
        QCOMPARE(billBusinessName(&t.db(), QStringLiteral("软件名")), QStringLiteral("软件名"));
        t.db().execScript(QStringLiteral("UPDATE TPara SET EntName = '测试小贷'"));
        QCOMPARE(billBusinessName(&t.db(), QStringLiteral("软件名")), QStringLiteral("测试小贷"));
    }

    // The PDF gives back the text as shown: real ideographs (no radicals in their place), every
    // digit, the column titles again on the second page.
    void pdfIsSearchable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bill.pdf"));
        // Forty lines do not fit on one page, so the table must break onto a second page.
        const Bill bill = loanBill(loanWithLines(40), QStringLiteral("测试小贷"), d("2011-03-01"));
        const int pages = printBillToPdf(path, bill);
        QCOMPARE(pages, 2);
        // The count printBillToPdf returns must match the count pdfinfo reads from the written
        // file.
        QCOMPARE(pdfPageCount(path), pages);

        const QString text = pdfText(path);
        for (const char *expected : {"测试小贷",
                                     "贷款单",
                                     "单号：D201101150001",
                                     "打印日期：2011-03-01",
                                     "张三",
                                     "客户名称",
                                     "13800138000",
                                     "杭州市西湖区",
                                     "贷款金额",
                                     "12000.00",
                                     "放款日期",
                                     "2011-01-15",
                                     "1.00000% / 月",
                                     "经营周转",
                                     "抵押资产",
                                     "房产",
                                     "李经办",
                                     "还贷约定",
                                     "第1期",
                                     "第40期",
                                     "共40期",
                                     "部分还",
                                     "按月还款",
                                     "出借人（签章）",
                                     "借款人（签字）",
                                     "第 1 页，共 2 页",
                                     "第 2 页，共 2 页"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // U+2E80 to U+2FDF are the CJK radical blocks; any character from them means an ideograph
        // came out as a look-alike radical, and a search for the real character would miss it.
        for (const QChar c : text)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                     qPrintable(QStringLiteral("radical U+%1").arg(c.unicode(), 4, 16)));

        const QString second = pdfText(path, 2);
        QVERIFY(second.contains(QStringLiteral("还贷约定（续）")));
        QVERIFY(second.contains(QStringLiteral("约定归还日期")));
        QVERIFY(second.contains(QStringLiteral("第40期")));
        QVERIFY(!second.contains(QStringLiteral("第1期\n")));
        QVERIFY(!second.contains(QStringLiteral("客户名称")));
    }

    void aFileThatCannotBeWrittenGivesNoPages()
    {
        const Bill bill = loanBill(loanWithLines(3), QStringLiteral("测试小贷"), d("2011-03-01"));
        // The folder does not exist, so the file cannot be written and the page count is 0.
        QCOMPARE(printBillToPdf(QStringLiteral("/nonexistent/folder/bill.pdf"), bill), 0);
    }

    // "打印" on the loan list shows the selected loan's bill.
    void loanListPrintsTheSelectedBill()
    {
        TestDatabase t;
        FixedClock clock(DateTime(d("2011-03-01"), 9 * 3600));
        RunTimeValues values;
        values.programPath = t.folder().programPath();
        ScriptedPrompter prompter;
        RecordingDesktopOpener desktop;
        RecordingWindowOpener windows;
        const WindowServices services{&t.db(), values, prompter, desktop, clock};
        LoanStore store(t.db(), clock);
        LoanRecord record = loanWithLines(3);
        // An id of -1 makes save insert the loan as a new one. The client id is a customer added
        // to the test database.
        record.header.id = -1;
        record.header.clientId = t.addCustomer(QStringLiteral("张三"));
        store.save(record);

        MainWindow main(services, windows);
        // The query fills the list from the database; row 0 is then made current so the print
        // button has a loan to print.
        main.loanPage()->runQuery();
        main.loanPage()->grid()->setCurrentRow(0);
        ModalScript script;
        QString shownTitle;
        // The preview is modal, so its callback is queued before the click. It records the title
        // and rejects the dialog so that click() returns.
        script.then<BillPreviewDialog>([&shownTitle](BillPreviewDialog &preview) {
            shownTitle = preview.windowTitle();
            preview.reject();
        });
        main.findChild<QPushButton *>(QStringLiteral("loanPrintButton"))->click();
        QCOMPARE(script.met(), QStringList{"lend::BillPreviewDialog"});
        QCOMPARE(shownTitle, QStringLiteral("打印预览窗口"));
        // The print path shows no message box.
        QVERIFY(prompter.texts().isEmpty());
    }
};

QTEST_MAIN(TestLoanBill)
#include "tst_loanbill.moc"
