/*
 * Builds one borrowing with interest paid ahead and checks the printable bill made from it. It
 * checks the party and figure fields as label=value pairs, the schedule table with its titles,
 * rows and totals, the effective annual cost, and the text that a PDF printed from the bill reads
 * back as. Each test starts from a fresh record returned by borrowing(). The PDF check runs the
 * external pdftotext program and relies on the CJK font family that initTestCase sets for the
 * application.
 */
#include "core/ledger/financingplans.h"
#include "core/ledger/repayment.h"
#include "gui/editors/financingbill.h"
#include "gui/printing/billprinting.h"
#include "support/dates.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

// 100,000 borrowed from 李四 on 2013-01-10 at 1 % a month: interest ahead for three months,
// the principal on 2013-04-10; the first two lines paid.
FinancingRecord borrowing()
{
    FinancingRecord record;
    FinancingHeader &h = record.header;
    h.id = 3;
    h.billId = QStringLiteral("R201301100001");
    h.clientName = QStringLiteral("李四");
    h.linkName = QStringLiteral("李经理");
    h.tel = QStringLiteral("0571-2");
    h.mobileCode = QStringLiteral("13900139000");
    h.address = QStringLiteral("杭州市上城区");
    h.bankNo = QStringLiteral("6222020200001");
    h.enteredAt = DateTime(d("2013-01-10"), 9 * 3600);
    h.startDate = DateTime(d("2013-01-10"));
    h.endDate = DateTime(d("2013-04-10"));
    h.amount = 100000;
    h.rateType = RateType::Month;
    h.rate = 1;
    h.clerk = QStringLiteral("王经办");
    h.remark = QStringLiteral("按季付息");
    // The plan's default parameters are taken and the period count is set to 3 before the plan is
    // applied. For interest ahead this yields four lines: three interest lines of 1000.00 and a
    // line carrying the principal, which is what the bill test expects.
    std::optional<ScheduleParams> params =
        financingPlanParams(FinancingPlan::PeriodicInterestAdvance, h.terms());
    params->count = 3;
    applyFinancingPlan(FinancingPlan::PeriodicInterestAdvance, h.terms(), record.schedule, params);
    confirmPayment(record.schedule.at(0));
    confirmPayment(record.schedule.at(1));
    return record;
}

// Runs pdftotext with -layout and "-" so the text goes to standard output. A failed wait or a
// non-zero exit returns a marker that contains none of the expected strings, so the calling test
// fails and prints it.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A timeout of -1 waits for the process without limit.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return QStringLiteral("(pdftotext failed)");
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestFinancingBill : public QObject
{
    Q_OBJECT
private slots:
    // Test mode keeps QStandardPaths out of the user's real folders. The application font is
    // switched to a CJK family before anything is printed.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QFont font = QApplication::font();
        font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
        QApplication::setFont(font);
    }

    void billCarriesTheBorrowing()
    {
        // The print date 2013-03-01 is passed in and must come back unchanged as printedOn.
        const Bill bill = financingBill(borrowing(), QStringLiteral("测试小贷"), d("2013-03-01"));
        QCOMPARE(bill.businessName, QStringLiteral("测试小贷"));
        QCOMPARE(bill.title, QStringLiteral("融资单"));
        QCOMPARE(bill.billId, QStringLiteral("R201301100001"));
        QCOMPARE(bill.printedOn, QStringLiteral("2013-03-01"));
        QStringList party;
        for (const BillField &f : bill.party)
            party << f.label + QLatin1Char('=') + f.value;
        // The party fields are compared as a whole list, so their order and count are part of what
        // is checked.
        QCOMPARE(party, QStringList({"拆 借 人=李四", "联系人=李经理", "联系电话=0571-2",
                                     "联系手机=13900139000", "银行帐号=6222020200001",
                                     "联系地址=杭州市上城区"}));
        QStringList figures;
        for (const BillField &f : bill.figures)
            figures << f.label + QLatin1Char('=') + f.value;
        // Figures are checked only for membership, so their order and any extra field, such as the
        // effective cost, do not matter. The nominal 12.00% is 1% a month × 12. On a failure the
        // message lists every figure.
        for (const char *expected :
             {"融资金额=100000.00", "融资日期=2013-01-10", "到期日期=2013-04-10",
              "利率=1.00000% / 月", "利率类别=月", "名义年利率=12.00%", "业务经办=王经办",
              "应还本金=100000.00", "已还本金=0.00", "等待支付=100000.00", "支付状态=未付"})
            QVERIFY2(figures.contains(QString::fromUtf8(expected)), qPrintable(figures.join(u',')));
        QCOMPARE(bill.schedule.titles,
                 QStringList({"付息批次", "约定付息日期", "融资本金", "支付本金", "支付利息",
                              "应付金额", "支付状态", "已支付"}));
        // Four rows: three interest lines and the principal line. Row 0 is paid, so it shows 已还
        // and 1000.00 paid; row 2 is still open; row 3 carries the 100000.00 principal.
        QCOMPARE(bill.schedule.rows.size(), 4);
        QCOMPARE(bill.schedule.rows[0], QStringList({"第1期", "13-01-10", "100000.00", "0.00",
                                                     "1000.00", "1000.00", "已还", "1000.00"}));
        QCOMPARE(bill.schedule.rows[2].at(6), QStringLiteral("未还"));
        QCOMPARE(bill.schedule.rows[3].at(3), QStringLiteral("100000.00"));
        // The totals row reads 共4期 first, then interest 3 × 1000 = 3000.00 at column 4 and paid 2
        // × 1000 = 2000.00 at column 7.
        QCOMPARE(bill.schedule.totals.at(0), QStringLiteral("共4期"));
        QCOMPARE(bill.schedule.totals.at(4), QStringLiteral("3000.00"));
        QCOMPARE(bill.schedule.totals.at(7), QStringLiteral("2000.00"));
        QCOMPARE(bill.remark, QStringLiteral("按季付息"));
        QCOMPARE(bill.signatures.size(), 2);
    }

    // The effective cost follows the payments' dates: interest paid ahead costs more than
    // the nominal rate, and a record without lines has none.
    void effectiveCostOnTheBill()
    {
        const Bill paidAhead =
            financingBill(borrowing(), QStringLiteral("测试小贷"), d("2013-03-01"));
        // Looks the cost up by its label and returns "(missing)" when the field is absent, so the
        // checks below fail with a readable value.
        const auto cost = [](const Bill &bill) {
            for (const BillField &f : bill.figures)
                if (f.label == QStringLiteral("实际年化成本"))
                    return f.value;
            return QStringLiteral("(missing)");
        };
        QString ahead = cost(paidAhead);
        QVERIFY2(ahead.endsWith(u'%'), qPrintable(ahead));
        // The trailing percent sign is removed before parsing. The paid-ahead cost must come out
        // above the nominal 12.
        ahead.chop(1);
        QVERIFY2(ahead.toDouble() > 12.0, qPrintable(ahead));

        // Replacing the schedule with an empty one removes every line; the bill must then show a
        // dash instead of a rate.
        FinancingRecord empty = borrowing();
        empty.schedule = Schedule();
        QCOMPARE(cost(financingBill(empty, QStringLiteral("测试小贷"), d("2013-03-01"))),
                 QStringLiteral("—"));
    }

    // The PDF's text reads back as printed: heading, number, provider, figures, every line
    // with its state and the totals.
    void pdfReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bill.pdf"));
        const Bill bill = financingBill(borrowing(), QStringLiteral("测试小贷"), d("2013-03-01"));
        // The print call's result is compared with 1 before the file is read back.
        QCOMPARE(printBillToPdf(path, bill), 1);
        const QString text = pdfText(path);
        // Each expected string is searched for in the extracted text. A failure names the missing
        // string and dumps the whole text.
        for (const char *expected :
             {"测试小贷", "融资单", "R201301100001", "李四", "6222020200001", "100000.00",
              "1.00000% / 月", "付息批次", "约定付息日期", "第1期", "13-01-10", "第4期", "13-04-10",
              "已还", "未还", "共4期", "3000.00", "按季付息"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QStringLiteral("%1 missing in:\n%2").arg(expected, text)));
    }
};

// QTEST_MAIN supplies main() with a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestFinancingBill)
#include "tst_financingbill.moc"
