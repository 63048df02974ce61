/*
 * Checks the loan report, the financing report and the fund position summary against one book
 * built in initTestCase. The book holds four customers, four loans with their instalment lines,
 * three providers and two financings. Each query runs with a base date, and the two reports also
 * take a name filter. Results are turned into pipe-joined text, so a whole report compares as one
 * list of strings. The dates fall on, before and after due dates, so sums move between the due and
 * not-yet-due columns; an empty book yields no report rows and an empty value on every fund
 * position row.
 */
#include "core/common/money.h"
#include "core/store/financingreportquery.h"
#include "core/store/fundpositionquery.h"
#include "core/store/loanreportquery.h"
#include "testbook.h"

#include <QTest>
#include <memory>

using namespace lend;
using namespace lend::test;

namespace {

Date day(int y, int m, int d)
{
    // The optional is dereferenced without a check, so only valid calendar dates may be passed.
    return *Date::fromYmd(y, m, d);
}

QString cell(const std::optional<double> &value)
{
    // An empty optional becomes a blank cell, so a sum over no rows shows blank while rows that
    // add up to zero show 0.00.
    return value ? formatAmount(*value) : QString();
}

// A report as text, one row per line: the name and the ten sums, a blank for an empty sum.
QStringList reportText(const std::vector<ReportRow> &rows)
{
    QStringList lines;
    for (const ReportRow &r : rows)
        lines.append(QStringList{r.name, cell(r.principalTotal), cell(r.principalFallenDue),
                                 cell(r.principalCollected), cell(r.principalUncollected),
                                 cell(r.principalBalance), cell(r.interestTotal),
                                 cell(r.interestFallenDue), cell(r.interestCollected),
                                 cell(r.interestUncollected), cell(r.interestBalance)}
                         .join(u'|'));
    return lines;
}

QStringList fundPositionText(const std::vector<FundPositionRow> &rows)
{
    QStringList lines;
    for (const FundPositionRow &r : rows)
        lines.append(QStringList{QString::number(r.ywType), QString::number(r.dataType),
                                 r.ywTypeCaption, r.caption, cell(r.data)}
                         .join(u'|'));
    return lines;
}

// An empty name leaves the report unfiltered.
ReportFilter reportFilter(Date baseDate, const QString &name = {})
{
    return ReportFilter{baseDate, name};
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestBook> m_book;

private slots:
    void initTestCase()
    {
        // The book is built once and the tests only query it, so each expected sum depends on
        // everything added here.
        m_book = std::make_unique<TestBook>();
        QVERIFY(m_book->isValid());
        TestBook &book = *m_book;
        const qint64 zhang = book.add(Customer{.name = "张三", .code = "ZS"});
        const qint64 li = book.add(Customer{.name = "李四", .code = "LS"});
        book.add(Customer{.name = "王五", .code = "WW"});
        // A name with a quote and a percent sign checks that filters treat both as plain text.
        const qint64 obrien = book.add(Customer{.name = "O'Brien 100%", .code = "OB"});

        // One line repaid, one partly repaid, one untouched and due on 06-15.
        const qint64 first =
            book.add(Loan{.billId = "D202404010001", .client = zhang, .total = 3000});
        // Fully repaid: both repaid parts equal what was due.
        book.add(LoanLine{.loan = first,
                          .instalment = 1,
                          .dueDate = "2024-04-15",
                          .principalDue = 1000,
                          .interestDue = 100,
                          .state = 1,
                          .amountRepaid = 1100,
                          .principalRepaid = 1000,
                          .interestRepaid = 100});
        // Partly repaid: 200 of the 1000 principal and all of the 100 interest.
        book.add(LoanLine{.loan = first,
                          .instalment = 2,
                          .dueDate = "2024-05-15",
                          .principalDue = 1000,
                          .interestDue = 100,
                          .state = 2,
                          .amountRepaid = 300,
                          .principalRepaid = 200,
                          .interestRepaid = 100});
        book.add(LoanLine{.loan = first,
                          .instalment = 3,
                          .dueDate = "2024-06-15",
                          .principalDue = 1000,
                          .interestDue = 100});
        const qint64 second =
            book.add(Loan{.billId = "D202404020001", .client = zhang, .total = 2000});
        book.add(LoanLine{
            .loan = second, .dueDate = "2024-07-15", .principalDue = 2000, .interestDue = 200});
        // A loan without lines.
        book.add(Loan{.billId = "D202404030001", .client = li, .total = 500});
        const qint64 fourth =
            book.add(Loan{.billId = "D202404040001", .client = obrien, .total = 1000});
        book.add(LoanLine{
            .loan = fourth, .dueDate = "2024-06-16", .principalDue = 1000, .interestDue = 50});

        const qint64 bank = book.add(Provider{.name = "建行", .code = "JH", .mainType = 0});
        const qint64 own = book.add(Provider{.name = "自有", .code = "ZY", .mainType = 1});
        // A provider with no financings still gets a row, all blank.
        book.add(Provider{.name = "空户", .code = "KH", .mainType = 0});
        const qint64 borrowed =
            book.add(Financing{.billId = "R202404010001", .provider = bank, .total = 10000});
        book.add(FinancingLine{.financing = borrowed,
                               .instalment = 1,
                               .dueDate = "2024-05-15",
                               .interestDue = 100,
                               .state = 1,
                               .amountRepaid = 100});
        book.add(FinancingLine{
            .financing = borrowed, .instalment = 2, .dueDate = "2024-06-15", .interestDue = 100});
        book.add(FinancingLine{.financing = borrowed,
                               .instalment = 3,
                               .dueDate = "2024-07-15",
                               .principalDue = 10000,
                               .interestDue = 100});
        // The fund position lists this mainType 1 financing as 自有资金 5000 and the bank's mainType 0
        // one as 拆借资金 10000.
        const qint64 ownFunds =
            book.add(Financing{.billId = "R202404020001", .provider = own, .total = 5000});
        // Only amountRepaid is set, yet the reports show 5000 principal and 50 interest collected
        // for this line out of the 5050.
        book.add(FinancingLine{.financing = ownFunds,
                               .dueDate = "2024-06-01",
                               .principalDue = 5000,
                               .interestDue = 50,
                               .state = 1,
                               .amountRepaid = 5050});
    }

    void loanReport_data()
    {
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QStringList>("rows");

        // Columns: name | 本金总额 | 到期本金 | 已收回本金 | 已到期未收回本金 | 本金余额 |
        //          利息总额 | 到期利息 | 到期收回利息 | 已到期未收回利息 | 利息余额
        QTest::newRow("base date on a due date")
            << reportFilter(day(2024, 6, 15))
            << QStringList{
                   "张三|5000.00|3000.00|1200.00|1800.00|2000.00|500.00|200.00|200.00|100.00|200."
                   "00",
                   "O'Brien 100%|1000.00||||1000.00|50.00||||50.00",
                   "李四|500.00|||||||||",
                   "王五||||||||||",
               };
        // A day earlier the 06-15 line is not yet due: fallen-due principal drops to 2000,
        // uncollected to 800, and the balance rises to 3000; uncollected interest is 0.00 because
        // both due lines have their interest paid.
        QTest::newRow("the day before")
            << reportFilter(day(2024, 6, 14))
            << QStringList{
                   "张三|5000.00|2000.00|1200.00|800.00|3000.00|500.00|200.00|200.00|0.00|300.00",
                   "O'Brien 100%|1000.00||||1000.00|50.00||||50.00",
                   "李四|500.00|||||||||",
                   "王五||||||||||",
               };
        // O'Brien's line falls due on 06-16, moving 1000 and 50 from the balances into the due and
        // uncollected columns and leaving the balances blank.
        QTest::newRow("a line due tomorrow becomes due")
            << reportFilter(day(2024, 6, 16), QStringLiteral("O'Brien"))
            << QStringList{"O'Brien 100%|1000.00|1000.00||1000.00||50.00|||50.00|"};
        // The filter also matches codes regardless of case, so "ls" finds 李四 by the code LS.
        QTest::newRow("pinyin code") << reportFilter(day(2024, 6, 15), QStringLiteral("ls"))
                                     << QStringList{"李四|500.00|||||||||"};
        QTest::newRow("percent in name")
            << reportFilter(day(2024, 6, 15), QStringLiteral("100%"))
            << QStringList{"O'Brien 100%|1000.00||||1000.00|50.00||||50.00"};
        // "1%0" matches nothing, so % is matched literally and not as a wildcard.
        QTest::newRow("percent is no wildcard")
            << reportFilter(day(2024, 6, 15), QStringLiteral("1%0")) << QStringList{};
    }
    void loanReport()
    {
        QFETCH(ReportFilter, filter);
        QFETCH(QStringList, rows);
        QCOMPARE(reportText(LoanReportQuery(m_book->db()).run(filter)), rows);
    }

    void financingReport_data()
    {
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QStringList>("rows");

        // Columns: name | 本金总额 | 到期本金 | 收回本金 | 已到期未收回本金 | 本金余额 |
        //          利息总额 | 到期利息 | 到期收回利息 | 已到期未收回利息 | 利息余额
        QTest::newRow("base date on a due date")
            << reportFilter(day(2024, 6, 15))
            << QStringList{
                   "建行|10000.00|0.00|0.00|0.00|10000.00|300.00|200.00|100.00|100.00|100.00",
                   "自有|5000.00|5000.00|5000.00|||50.00|50.00|50.00||",
                   "空户||||||||||",
               };
        // On 05-01 no line has fallen due, so the due and uncollected columns are blank while the
        // collected columns still show the recorded repayments.
        QTest::newRow("before the first line")
            << reportFilter(day(2024, 5, 1))
            << QStringList{
                   "建行|10000.00||0.00||10000.00|300.00||100.00||200.00",
                   "自有|5000.00||5000.00|||50.00||50.00||",
                   "空户||||||||||",
               };
        QTest::newRow("pinyin code")
            << reportFilter(day(2024, 6, 15), QStringLiteral("zy"))
            << QStringList{"自有|5000.00|5000.00|5000.00|||50.00|50.00|50.00||"};
    }
    void financingReport()
    {
        QFETCH(ReportFilter, filter);
        QFETCH(QStringList, rows);
        QCOMPARE(reportText(FinancingReportQuery(m_book->db()).run(filter)), rows);
    }

    void fundPosition()
    {
        // A line repaid in part or not at all counts its whole remaining principal and interest.
        QCOMPARE(fundPositionText(FundPositionQuery(m_book->db()).run(day(2024, 6, 15))),
                 (QStringList{
                     "0|0|一：投入资金|自有资金|5000.00",
                     "0|1|一：投入资金|拆借资金|10000.00",
                     "1|2|二：外放贷款|本金总额\t|6500.00",
                     "1|3|二：外放贷款|到期本金\t|3000.00",
                     "1|4|二：外放贷款|  （1）到期已收回本金\t|1200.00",
                     "1|5|二：外放贷款|  （2）到期未收回本金\t|1800.00",
                     "1|6|二：外放贷款|本金余额\t|3000.00",
                     "1|7|二：外放贷款|利息总额\t|550.00",
                     "1|8|二：外放贷款|到期利息\t|200.00",
                     "1|9|二：外放贷款|  （1）到期已收回利息\t|200.00",
                     "1|10|二：外放贷款|  （2）到期未收回利息\t|100.00",
                     "1|11|二：外放贷款|利息余额\t|250.00",
                     "2|12|三：拆借资金|拆借资金总额\t|15000.00",
                     "2|13|三：拆借资金|已偿还资金\t|5000.00",
                     "2|14|三：拆借资金|拆借资金余额\t|10000.00",
                     "2|15|三：拆借资金|拆借利息总额\t|350.00",
                     "2|16|三：拆借资金|已偿还利息\t|150.00",
                     "2|17|三：拆借资金|拆借利息余额\t|200.00",
                 }));
    }

    void emptyBook()
    {
        TestBook empty;
        QVERIFY(empty.isValid());
        // With no customers or providers, neither report has any rows at all.
        QVERIFY(LoanReportQuery(empty.db()).run(reportFilter(day(2024, 6, 15))).empty());
        QVERIFY(FinancingReportQuery(empty.db()).run(reportFilter(day(2024, 6, 15))).empty());

        const auto rows = FundPositionQuery(empty.db()).run(day(2024, 6, 15));
        // The fund position keeps all 18 rows, numbered 0 to 17, with every value empty.
        QCOMPARE(rows.size(), size_t(18));
        for (const FundPositionRow &row : rows)
            QVERIFY2(!row.data, qPrintable(row.caption));
    }
};

QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
