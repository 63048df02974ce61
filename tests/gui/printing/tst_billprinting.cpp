#include "gui/printing/billprinting.h"
#include "gui/printing/pdftextlayer.h"

#include <QRawFont>
#include <QTest>

#include <numeric>

using namespace lend;

namespace {

// A bill with `rows` schedule lines of three columns and a totals line.
Bill billWithRows(int rows)
{
    Bill bill;
    bill.businessName = QStringLiteral("测试小贷");
    bill.title = QStringLiteral("贷款单");
    bill.billId = QStringLiteral("D201101150001");
    bill.partyTitle = QStringLiteral("借款人");
    bill.party = {{QStringLiteral("客户名称"), QStringLiteral("张三")},
                  {QStringLiteral("联系手机"), QStringLiteral("13800138000")},
                  {QStringLiteral("联系地址"), QStringLiteral("杭州")}};
    bill.figuresTitle = QStringLiteral("贷款信息");
    for (int i = 0; i < 14; ++i)
        bill.figures << BillField{QStringLiteral("项目%1").arg(i), QStringLiteral("值")};
    bill.scheduleTitle = QStringLiteral("还贷约定");
    bill.schedule.titles = {QStringLiteral("还贷期次"), QStringLiteral("约定归还日期"),
                            QStringLiteral("应还款额")};
    bill.schedule.alignments = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
    for (int i = 0; i < rows; ++i)
        bill.schedule.rows << QStringList{QStringLiteral("第%1期").arg(i + 1),
                                          QStringLiteral("11-02-14"), QStringLiteral("100.00")};
    bill.schedule.totals = {QStringLiteral("共%1期").arg(rows), QString(),
                            QString::number(rows * 100) + QStringLiteral(".00")};
    bill.signatures = {QStringLiteral("出借人（签章）"), QStringLiteral("借款人（签字）")};
    return bill;
}

// A4 portrait with 15 mm margins in 1/96 inch.
QSizeF a4Area()
{
    const QSizeF inches = billPageLayout().paintRect(QPageLayout::Inch).size();
    return {inches.width() * 96, inches.height() * 96};
}

} // namespace

class TestBillPrinting : public QObject
{
    Q_OBJECT
private slots:
    // Every row is placed once and in order; the first page alone carries the party and the
    // figures; the totals follow the last row; the signing lines close the last page; no page
    // holds more than fits on it.
    void pagesHoldEveryRowOnce_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("no lines") << 0 << 1;
        QTest::newRow("three") << 3 << 1;
        QTest::newRow("a year of months") << 12 << 1;
        // On A4 the first page takes 30 lines under the party and the figures, a later page 42.
        QTest::newRow("29: the signing lines go over") << 29 << 2;
        QTest::newRow("30: the last row goes over with the totals") << 30 << 2;
        QTest::newRow("forty") << 40 << 2;
        QTest::newRow("a hundred and twenty") << 120 << 4;
    }
    void pagesHoldEveryRowOnce()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        const BillLayout layout(billWithRows(rows), a4Area());
        QCOMPARE(layout.pageCount(), pages);
        int next = 0;
        for (int i = 0; i < layout.pageCount(); ++i) {
            const BillLayout::Page &page = layout.pages()[i];
            QCOMPARE(page.head, i == 0);
            QCOMPARE(page.firstRow, next);
            next += page.rowCount;
            const bool last = i == layout.pageCount() - 1;
            QCOMPARE(page.tail, last);
            QCOMPARE(page.totals, next == rows && (page.rowCount > 0 || rows == 0));
            double used = layout.topHeight() + BillLayout::pageNumberHeight +
                          (page.head ? layout.headHeight() : 0) +
                          (page.rowCount + page.totals) * BillLayout::rowHeight +
                          (page.tail ? layout.tailHeight() : 0);
            if (page.rowCount > 0 || page.totals)
                used += BillLayout::sectionHeight + BillLayout::tableTitleHeight;
            QVERIFY2(used <= a4Area().height(), qPrintable(QString::number(i)));
        }
        QCOMPARE(next, rows);
    }

    void columnsFillTheWidth()
    {
        const BillLayout layout(billWithRows(5), a4Area());
        const QList<double> &widths = layout.columnWidths();
        QCOMPARE(widths.size(), 3);
        QCOMPARE(std::accumulate(widths.begin(), widths.end(), 0.0), a4Area().width());
        QVERIFY(widths[1] > widths[0]); // the longer texts get the wider column
    }

    // The font maps these characters and their look-alikes to one glyph; the text layer gives
    // back the one that was drawn.
    void textLayerCharacters_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        QTest::newRow("金 for its radical") << 0x2FA6 << 0x91D1;
        QTest::newRow("日 for its radical") << 0x2F47 << 0x65E5;
        QTest::newRow("月 for its radical") << 0x2F49 << 0x6708;
        QTest::newRow("页 for a supplement radical") << 0x2EDA << 0x9875;
        QTest::newRow("户 for the radical door") << 0x2F3E << 0x6237;
        QTest::newRow("space for tab") << 0x0009 << 0x0020;
        QTest::newRow("金 drawn stays") << 0x91D1 << 0x91D1;
        QTest::newRow("digit stays") << 0x0035 << 0x0035;
        QTest::newRow("a radical nothing drawn looks like: its ideograph") << 0x2F00 << 0x4E00;
    }
    void textLayerCharacters()
    {
        QFETCH(int, code);
        QFETCH(int, expected);
        const TextLayerCharacters characters(
            QStringLiteral("贷款金额 放款日期 月 第1页 客户 D2011"),
            {QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK SC")))});
        QCOMPARE(int(characters(char16_t(code))), expected);
    }

    // Only the characters of a map change, never the glyph codes before them, and the file
    // keeps its length.
    void textLayerRepairKeepsSourceCodes()
    {
        QByteArray pdf = "stream\n2 beginbfrange\n<0000> <0000> <0000>\n"
                         "<2FA6> <2FA8> [<2FA6> <0031> <2F47>]\nendbfrange\n"
                         "1 beginbfchar\n<2F49> <2F49>\nendbfchar\nendstream\n";
        const qsizetype length = pdf.size();
        const TextLayerCharacters characters(QStringLiteral("金日月1"), {});
        QCOMPARE(repairTextLayer(pdf, characters), 3);
        QCOMPARE(pdf.size(), length);
        QVERIFY(pdf.contains("<2FA6> <2FA8> [<91D1> <0031> <65E5>]"));
        QVERIFY(pdf.contains("<2F49> <6708>"));
        QCOMPARE(repairTextLayer(pdf, characters), 0);
    }
};

QTEST_MAIN(TestBillPrinting)
#include "tst_billprinting.moc"
