#include "cli/listoutput.h"
#include "core/store/financinglistquery.h"
#include "core/store/fundpositionquery.h"
#include "support/dates.h"

#include <QTest>

using namespace lend;
using namespace lend::cli;
using lend::test::d;

namespace {

struct Row
{
    qint64 id = 0;
    QString bill{};
    std::optional<DateTime> at{};
    double amount = 0;
    int state = 0;
    QString notes{};
};

const ListColumns<Row> &sampleColumns()
{
    static const ListColumns<Row> columns{
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::id},
        {.field = "BillID",
         .title = "单号",
         .footer = ColumnFooter::staticText("合计"),
         .value = &Row::bill},
        {.field = "YDDate",
         .title = "日期",
         .kind = ColumnKind::DateTime,
         .footer = ColumnFooter::count("0笔"),
         .value = &Row::at},
        // One decimal in the grid; two for people all the same.
        {.field = "Total",
         .title = "金额",
         .kind = ColumnKind::Amount,
         .decimals = 1,
         .footer = ColumnFooter::sum(),
         .value = &Row::amount},
        {.field = "GHStu",
         .title = "状态",
         .kind = ColumnKind::Code,
         .codeCaptions = {"未还", "已还\t", "部分还"},
         .gridCodeCount = 2,
         .value = &Row::state},
        {.field = "Desp", .title = "说明", .kind = ColumnKind::Lines, .value = &Row::notes},
    };
    return columns;
}

const std::vector<Row> kRows{
    {.id = 1,
     .bill = "D1",
     .at = DateTime(d("2024-03-05"), 3600),
     .amount = 0.1,
     .state = 1,
     .notes = "电话\r\n上门"},
    {.id = 2, .bill = "D2", .amount = 0.2, .state = 2},
    {.id = 3, .bill = "D3", .amount = 1, .state = 7, .notes = "短信"},
};

QString written(Format format, const ListRows &rows)
{
    QString text;
    QTextStream out(&text);
    writeList(out, format, rows);
    out.flush();
    return text;
}

} // namespace

class TestListOutput : public QObject
{
    Q_OBJECT

private slots:
    // Hidden columns stay out; the footer comes from the definitions; codes show every caption
    // (without its tab), unknown ones as their number; notes on one line. A column with a blank
    // cell lines up to the right, as the numbers do.
    void tableForPeople()
    {
        QCOMPARE(written(Format::Table, listRows(sampleColumns(), kRows)),
                 QStringLiteral("单号                 日期  金额  状态    说明\n"
                                "D1    2024-03-05 01:00:00  0.10  已还    电话 / 上门\n"
                                "D2                         0.20  部分还\n"
                                "D3                         1.00  7       短信\n"
                                "合计                  3笔  1.30\n"));
    }

    void csvAndJsonForPrograms()
    {
        const ListRows rows = listRows(sampleColumns(), kRows);
        QCOMPARE(written(Format::Csv, rows),
                 QStringLiteral("BillID,YDDate,Total,GHStu,Desp\n"
                                "D1,2024-03-05 01:00:00,0.1,1,\"电话\r\n上门\"\n"
                                "D2,,0.2,2,\n"
                                "D3,,1,7,短信\n"));
        QCOMPARE(jsonRows(listRows(sampleColumns(), {kRows.at(1)})),
                 QStringLiteral("[{\"BillID\":\"D2\",\"YDDate\":null,\"Total\":0.2,\"GHStu\":2,"
                                "\"Desp\":\"\"}]"));
    }

    // Rows written one at a time give the bytes of the whole list written at once, for no,
    // one and several rows (the commas between JSON objects, CSV's quoted line breaks).
    void streamedAsWrittenWhole_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("count");
        for (const Format format : {Format::Csv, Format::Json}) {
            const char *name = format == Format::Csv ? "csv" : "json";
            for (const int count : {0, 1, 3})
                QTest::addRow("%s, %d rows", name, count) << static_cast<int>(format) << count;
        }
    }

    void streamedAsWrittenWhole()
    {
        QFETCH(int, format);
        QFETCH(int, count);
        const std::vector<Row> rows(kRows.begin(), kRows.begin() + count);
        QString text;
        QTextStream out(&text);
        const ListRowCells<Row> cells(sampleColumns());
        ListStream stream(out, Format(format), cells.columns());
        for (const Row &row : rows)
            stream.add(cells.cells(row));
        stream.finish();
        out.flush();
        QCOMPARE(text, written(Format(format), listRows(sampleColumns(), rows)));
        QCOMPARE(text.count(QStringLiteral("\"BillID\"")),
                 Format(format) == Format::Json ? count : 0);
    }

    void noFooterWithoutRowsOrFooters()
    {
        QCOMPARE(written(Format::Table, listRows(sampleColumns(), std::vector<Row>{})),
                 QStringLiteral("单号  日期  金额  状态  说明\n"));
        ListColumns<Row> plain = sampleColumns();
        for (ListColumn<Row> &column : plain)
            column.footer = {};
        QVERIFY(!written(Format::Table, listRows(plain, kRows)).contains(QStringLiteral("合计")));
    }

    // lendctl names every rate type of a financing record, past the grid's code table.
    void financingRateTypeCaptions()
    {
        FinancingListRow row;
        row.rateType = 4;
        const ListRows rows = listRows(FinancingListQuery::columns(), {row});
        const qsizetype column =
            std::find_if(
                rows.columns.begin(), rows.columns.end(),
                [](const ListRows::Column &c) { return c.key == QStringLiteral("LLType"); }) -
            rows.columns.begin();
        QCOMPARE(rows.rows.at(0).at(column).forTable().forPeople(), QStringLiteral("10日"));
        QCOMPARE(rows.rows.at(0).at(column).json(), QStringLiteral("4"));
    }

    // A code with names gives programs its name and people its caption; a code past the names
    // falls back to its number. A decimal column's sum shows in the footer.
    void codeNamesAndDecimalSums()
    {
        ListColumns<Row> columns = sampleColumns();
        ListColumn<Row> &state = columns.at(4);
        state.codeNames = {"open", "repaid"};
        state.footer = {};
        columns.at(3).kind = ColumnKind::Decimal;
        const ListRows rows = listRows(columns, kRows);
        QCOMPARE(rows.rows.at(0).at(3).forTable().forPeople(), QStringLiteral("已还"));
        QCOMPARE(rows.rows.at(0).at(3).json(), QStringLiteral("\"repaid\""));
        QCOMPARE(rows.rows.at(0).at(3).forCsv(), QStringLiteral("repaid"));
        QCOMPARE(rows.rows.at(1).at(3).json(), QStringLiteral("2"));
        QCOMPARE(rows.rows.at(1).at(3).forTable().forPeople(), QStringLiteral("部分还"));
        QVERIFY2(
            written(Format::Table, rows).contains(QStringLiteral("合计                  3笔  1.3")),
            qPrintable(written(Format::Table, rows)));
    }

    // The fund position's captions end with a tab in the grid, not on a terminal.
    void fundPositionCaptionsWithoutTabs()
    {
        FundPositionRow row;
        row.ywType = 1;
        row.dataType = 4;
        const ListRows rows = listRows(FundPositionQuery::columns(), {row});
        QCOMPARE(rows.rows.at(0).at(0).forTable().forPeople(), QStringLiteral("二：外放贷款"));
        QCOMPARE(rows.rows.at(0).at(1).forTable().forPeople(),
                 QStringLiteral("  （1）到期已收回本金"));
        QCOMPARE(rows.rows.at(0).at(2).json(), QStringLiteral("null"));
    }
};

QTEST_GUILESS_MAIN(TestListOutput)
#include "tst_listoutput.moc"
