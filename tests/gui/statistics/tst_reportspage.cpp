/*
 * Drives the statistics page's five reports (loan, financing, fund position, ageing, liquidity)
 * over a small fixed book dated 2025-06-30. init builds a fresh book, prompter, desktop opener and
 * page before each test; cleanup destroys the page and its services and requires every scripted
 * prompter answer to have been used. The tests check that reports compute only when asked,
 * recompute when the base date or name filter changes, and group liquidity by week. They also
 * cover export to a workbook, saving the chart as PNG, printing with the chart on its own page,
 * and the warning when there is no database.
 */
#include "core/common/clock.h"
#include "core/store/runtimevalues.h"
#include "gui/printing/gridpreviewdialog.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/services/windowservices.h"
#include "gui/statistics/reportpanel.h"
#include "gui/statistics/reportspage.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "support/dates.h"
#include "testbook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace lend;
using namespace lend::test;

namespace {

// The page on a small book as of 2025-06-30. 张三 owes 3000 in three lines of 1000, the
// first of 2025-05-31 (30 days late), the second due on the base date, the third on 07-31;
// 李四 borrowed 1000 due 2025-05-30 (31 days late), of which 400 came back with the interest.
// 建行 lent the business 5000, due back with 100 of interest on 07-02.
struct Book
{
    Book()
    {
        const qint64 zhang = book.add(Customer{.name = "张三", .code = "ZS"});
        const qint64 li = book.add(Customer{.name = "李四", .code = "LS"});
        const qint64 first =
            book.add(Loan{.billId = "D202505010001", .client = zhang, .total = 3000});
        // The three lines are numbered 1 to 3 in due-date order.
        int instalment = 1;
        for (const char *due : {"2025-05-31", "2025-06-30", "2025-07-31"})
            book.add(LoanLine{.loan = first,
                              .instalment = instalment++,
                              .dueDate = due,
                              .principalDue = 1000,
                              .interestDue = 10});
        const qint64 second =
            book.add(Loan{.billId = "D202505010002", .client = li, .total = 1000});
        // State 2 with 400 of principal and 50 of interest repaid, giving amountRepaid 450 = 400 +
        // 50; 600 of principal stays open.
        book.add(LoanLine{.loan = second,
                          .dueDate = "2025-05-30",
                          .principalDue = 1000,
                          .interestDue = 50,
                          .state = 2,
                          .amountRepaid = 450,
                          .principalRepaid = 400,
                          .interestRepaid = 50});
        const qint64 bank = book.add(Provider{.name = "建行", .code = "JH"});
        const qint64 borrowed =
            book.add(Financing{.billId = "R202505010001", .provider = bank, .total = 5000});
        book.add(FinancingLine{.financing = borrowed,
                               .dueDate = "2025-07-02",
                               .principalDue = 5000,
                               .interestDue = 100});
    }
    TestBook book;
};

// A field of the grid's shown row.
QVariant cell(const DataGrid *grid, int shownRow, const QString &field)
{
    // The shown row is mapped through sourceRow to the underlying row set, so the lookup stays
    // correct even when the shown order differs from the rows' order. The field is looked up by
    // name.
    const RowSet &rows = grid->model().rows();
    return rows.value(grid->model().sourceRow(shownRow), rows.fieldIndex(field));
}

} // namespace

class TestReportsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<Book> m_book;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<RecordingDesktopOpener> m_desktop;
    RunTimeValues m_values;
    // The base date 2025-06-30 at 10:00 (10 * 3600 seconds after midnight).
    FixedClock m_clock{DateTime(d("2025-06-30"), 10 * 3600)};
    // Holds references to m_values, the prompter, the desktop opener and the clock, so it must not
    // outlive them.
    std::unique_ptr<WindowServices> m_services;
    std::unique_ptr<ReportsPage> m_page;
    QTemporaryDir m_files;

    template <typename T> T *control(const char *name)
    {
        T *found = m_page->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    DataGrid *grid(const char *name) { return control<DataGrid>(name); }

    // The database pointer may be null, as failedReadWarns uses. The page is built from the
    // services, so the services must exist first and be destroyed after it.
    void openPage(Database *db)
    {
        m_services = std::make_unique<WindowServices>(
            WindowServices{db, m_values, *m_prompter, *m_desktop, m_clock});
        m_page = std::make_unique<ReportsPage>(*m_services);
        m_page->resize(1100, 760);
        m_page->show();
    }

private slots:
    // A fresh book per test, so no test sees another's data.
    void init()
    {
        m_book = std::make_unique<Book>();
        QVERIFY(m_book->book.isValid());
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_prompter->watchTransactions(&m_book->book.db());
        m_desktop = std::make_unique<RecordingDesktopOpener>();
        openPage(&m_book->book.db());
    }
    // The page goes before the services it was built from. Leftover scripted answers mean a prompt
    // the test expected never came.
    void cleanup()
    {
        m_page.reset();
        m_services.reset();
        if (m_prompter)
            QCOMPARE(m_prompter->unusedAnswers(), 0);
    }

    // The loan report's button is pressed at start; nothing is computed until asked, and every
    // base date is today.
    void startsOnTheLoanReportComputingNothing()
    {
        // Only the loan report's button is checked. All five grids are unqueried, and every base
        // date box starts on the clock's day.
        QVERIFY(control<QAbstractButton>("loanReportPageButton")->isChecked());
        QCOMPARE(m_page->showing(), ReportsPage::LoanReport);
        for (const char *name : {"loanReportGrid", "financingReportGrid", "fundPositionGrid",
                                 "ageingGrid", "liquidityGrid"})
            QVERIFY2(!grid(name)->isQueried(), name);
        for (const char *name : {"loanReportDateEdit", "fundPositionDateEdit", "liquidityDateEdit"})
            QCOMPARE(control<QDateEdit>(name)->date(), QDate(2025, 6, 30));
    }

    void eachButtonShowsAndComputesItsReport_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("firstValue");

        QTest::newRow("贷款日报") << "loanReportPageButton" << int(ReportsPage::LoanReport)
                                  << "loanReportGrid" << 2 << "Name"
                                  << QVariant(QStringLiteral("张三"));
        QTest::newRow("拆借日报") << "financingReportPageButton"
                                  << int(ReportsPage::FinancingReport) << "financingReportGrid" << 1
                                  << "BJLift" << QVariant(5000.0);
        // 自有资金: no provider of the own class.
        QTest::newRow("资金日报") << "fundPositionPageButton" << int(ReportsPage::FundPosition)
                                  << "fundPositionGrid" << 18 << "Data" << QVariant();
        // 1-30 days: 张三's whole loan, 3000 open.
        QTest::newRow("逾期账龄") << "ageingPageButton" << int(ReportsPage::Ageing) << "ageingGrid"
                                  << 6 << "principal" << QVariant(3000.0);
        // The 30 days after the base date; on 07-01 nothing moves: the cash at hand of 5000
        // borrowed less 4000 lent plus 450 collected.
        QTest::newRow("资金缺口") << "liquidityPageButton" << int(ReportsPage::Liquidity)
                                  << "liquidityGrid" << 30 << "running" << QVariant(1450.0);
    }
    // A click must switch the page to that report, check its button, query its grid and give its
    // panel a chart. The number of shown rows and the first row's field are then compared with the
    // data row, with no message along the way.
    void eachButtonShowsAndComputesItsReport()
    {
        QFETCH(QString, button);
        QFETCH(int, report);
        QFETCH(QString, gridName);
        QFETCH(int, rows);
        QFETCH(QString, field);
        QFETCH(QVariant, firstValue);

        QTest::mouseClick(control<QAbstractButton>(qPrintable(button)), Qt::LeftButton);
        QCOMPARE(int(m_page->showing()), report);
        QVERIFY(control<QAbstractButton>(qPrintable(button))->isChecked());
        const DataGrid *shown = grid(qPrintable(gridName));
        QVERIFY(shown->isQueried());
        QCOMPARE(shown->model().rowCount(), rows);
        QCOMPARE(cell(shown, 0, field), firstValue);
        QVERIFY(m_page->panel(ReportsPage::Report(report))->chart());
        QCOMPARE(m_prompter->texts(), QStringList());
    }

    // A new base date computes the report again; so does Enter in the name box.
    void baseDateAndNameRecompute()
    {
        // showReport also computes. On 06-30 both the 05-31 and the 06-30 lines of 张三 are due,
        // 2000 in all.
        m_page->showReport(ReportsPage::LoanReport);
        DataGrid *loans = grid("loanReportGrid");
        // On 06-30 two of 张三's lines are due.
        QCOMPARE(cell(loans, 0, QStringLiteral("DQBJ")), QVariant(2000.0));
        // On 06-29 only the 05-31 line is due (1000). On 05-29 none is, and the field is null.
        control<QDateEdit>("loanReportDateEdit")->setDate(QDate(2025, 6, 29));
        QCOMPARE(cell(loans, 0, QStringLiteral("DQBJ")), QVariant(1000.0));
        control<QDateEdit>("loanReportDateEdit")->setDate(QDate(2025, 5, 29));
        QCOMPARE(cell(loans, 0, QStringLiteral("DQBJ")), QVariant());

        auto *name = control<QLineEdit>("loanReportNameEdit");
        // The lowercase "ls" must match 李四's code LS, so the name filter also matches codes
        // regardless of case.
        name->setText(QStringLiteral("ls"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(loans->model().rowCount(), 1);
        QCOMPARE(cell(loans, 0, QStringLiteral("Name")), QVariant(QStringLiteral("李四")));
    }

    // A week per row, and the days short of money painted.
    void liquidityByWeekAndShortDays()
    {
        // Row 0 is 07-01, when nothing moves. On 07-02 the running balance is 1450 − 5100 = −3650,
        // so that row is painted (255, 205, 205) and row 0 has no background.
        m_page->showReport(ReportsPage::Liquidity);
        DataGrid *days = grid("liquidityGrid");
        // 07-02: the bank's 5100 goes out, 1450 - 5100 is short.
        QCOMPARE(cell(days, 1, QStringLiteral("date")), QVariant(QDate(2025, 7, 2)));
        QCOMPARE(cell(days, 1, QStringLiteral("running")), QVariant(1450.0 - 5100));
        const auto background = [days](int row) {
            return days->model().data(days->model().index(row, 0), Qt::BackgroundRole);
        };
        QCOMPARE(background(1).value<QColor>(), QColor(255, 205, 205));
        QVERIFY(!background(0).isValid());

        // The week rows must hold the week's totals: the first, ending 07-06, carries the bank's
        // 5100 as dueOut.
        QTest::mouseClick(control<QCheckBox>("liquidityByWeekBox"), Qt::LeftButton);
        // 07-01 (Tuesday) to 07-06, then four whole weeks to 08-03, cut at 07-30.
        QCOMPARE(days->model().rowCount(), 5);
        QCOMPARE(cell(days, 0, QStringLiteral("lastDate")), QVariant(QDate(2025, 7, 6)));
        QCOMPARE(cell(days, 0, QStringLiteral("dueOut")), QVariant(5100.0));
        QCOMPARE(cell(days, 4, QStringLiteral("lastDate")), QVariant(QDate(2025, 7, 30)));
    }

    // "发送Excel" sends the grid showing; before any computation it says there is nothing.
    void exportSendsTheReportShowing()
    {
        // Fund position is showing, yet the ageing export button is clicked. Ageing was never
        // computed, so its export must only warn and open nothing.
        m_page->showReport(ReportsPage::FundPosition);
        QTest::mouseClick(control<QAbstractButton>("ageingExportButton"), Qt::LeftButton);
        QCOMPARE(m_prompter->texts(),
                 QStringList{QStringLiteral("查询过程没有执行，没有数据库可以发送！")});
        QVERIFY(m_desktop->opened().isEmpty());

        // The opened file must start with "PK", the signature of a zip archive, which a workbook
        // file is.
        QTest::mouseClick(control<QAbstractButton>("fundPositionExportButton"), Qt::LeftButton);
        QCOMPARE(m_desktop->opened().size(), 1);
        QFile workbook(m_desktop->opened().first());
        QVERIFY(workbook.open(QIODevice::ReadOnly));
        QCOMPARE(workbook.read(2), QByteArray("PK"));
    }

    // "保存图表" writes the chart as a PNG picture after asking where.
    void chartSavedAsPng()
    {
        // Saving before any computation must only warn.
        QTest::mouseClick(control<QAbstractButton>("loanReportSaveChartButton"), Qt::LeftButton);
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("请先统计，再保存图表！")});

        m_page->showReport(ReportsPage::LoanReport);
        const QString path = m_files.filePath(QStringLiteral("loans.png"));
        // An empty answer to the path question makes saveChart return false without writing.
        m_prompter->answerText(QString());
        QVERIFY(!m_page->panel(ReportsPage::LoanReport)->saveChart());
        m_prompter->answerText(path);
        QTest::mouseClick(control<QAbstractButton>("loanReportSaveChartButton"), Qt::LeftButton);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QVERIFY(image.width() >= 800 && image.height() >= 450);
        // The principal bars are drawn in their blue.
        int blue = 0;
        // Every second pixel in each direction is sampled, counting those exactly of the bar
        // colour (52, 101, 164); more than 200 are required.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                blue += image.pixelColor(x, y) == QColor(52, 101, 164);
        QVERIFY2(blue > 200, qPrintable(QString::number(blue)));
    }

    // "打印列表" prints the table, then the chart on a page of its own.
    void printListCarriesTheChart()
    {
        m_page->showReport(ReportsPage::Ageing);
        const QString path = m_files.filePath(QStringLiteral("ageing.pdf"));
        m_prompter->answerText(path);
        bool seen = false;
        // The zero-delay timer fires inside the preview's modal event loop. It saves the PDF to
        // the scripted path and then closes the preview; seen confirms that the preview did open.
        QTimer::singleShot(0, this, [&seen] {
            auto *preview = qobject_cast<GridPreviewDialog *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            seen = true;
            preview->saveAsPdf();
            preview->reject();
        });
        QTest::mouseClick(control<QAbstractButton>("ageingPrintButton"), Qt::LeftButton);
        QVERIFY(seen);
        // Needs pdftotext on the path; its output separates pages with form feeds, and exactly two
        // pages are expected.
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString pages = QString::fromUtf8(text.readAllStandardOutput());
        // The table on the first page, the chart with its title and buckets on the second.
        const QStringList split = pages.split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(split.size(), 2);
        QVERIFY2(split.at(0).contains(QStringLiteral("3000.00")), qPrintable(split.at(0)));
        QVERIFY2(split.at(1).contains(QStringLiteral("逾期账龄")), qPrintable(split.at(1)));
        QVERIFY2(split.at(1).contains(QStringLiteral("91-180天")), qPrintable(split.at(1)));
    }

    // Without a database every report says so and stays empty.
    void failedReadWarns()
    {
        // The page is rebuilt over a null database. Opening the ageing report must warn of a read
        // error, leave its grid unqueried and give its panel no chart.
        m_page.reset();
        openPage(nullptr);
        QTest::mouseClick(control<QAbstractButton>("ageingPageButton"), Qt::LeftButton);
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("读取数据库发生错误！")});
        QVERIFY(!grid("ageingGrid")->isQueried());
        QVERIFY(!m_page->panel(ReportsPage::Ageing)->chart());
    }
};

// QTEST_MAIN runs every private slot, with init and cleanup around each one.
QTEST_MAIN(TestReportsPage)
#include "tst_reportspage.moc"
