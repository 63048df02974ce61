/*
 * Tests the bridge from typed list definitions to the grid. A ListColumns<Row> holds per-column
 * metadata plus a member pointer, and gridDisplayFormat picks a pattern from a column kind and its
 * decimals. gridColumns turns the definitions into GridColumn entries with widths, footers and
 * code tables, and gridRows reads each row through the member pointers into a RowSet of QVariants.
 * The last tests run the same conversion on the program's loan, financing and due-list column
 * definitions.
 */
#include "core/store/financinglistquery.h"
#include "core/store/loanduelistquery.h"
#include "core/store/loanlistquery.h"
#include "gui/widgets/listgrid.h"
#include "support/dates.h"

#include <QTest>

using namespace lend;
using lend::test::d;

namespace {

// The optional members give null cells when they are unset.
struct Row
{
    qint64 id = 0;
    QString bill{};
    std::optional<DateTime> at{};
    double amount = 0;
    std::optional<int> state{};
    int kind = 0;
};

const ListColumns<Row> &sampleColumns()
{
    // Static, so the returned reference stays valid. The code column with decimals 2 and
    // gridCodeCount 0 shows its code as a number; the one with gridCodeCount 2 uses only its first
    // two captions.
    static const ListColumns<Row> columns{
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::id},
        {.field = "BillID",
         .title = "借贷单号",
         .footer = ColumnFooter::staticText("合计"),
         .width = 110,
         .value = &Row::bill},
        {.field = "JDStart",
         .title = "最近应还|约定日期",
         .kind = ColumnKind::Date,
         .footer = ColumnFooter::count("0条"),
         .value = &Row::at},
        {.field = "Total",
         .title = "贷款金额",
         .kind = ColumnKind::Amount,
         .decimals = 1,
         .footer = ColumnFooter::sum(),
         .width = 90,
         .value = &Row::amount},
        {.field = "YCGHLXGHStu",
         .title = "逾期利息",
         .kind = ColumnKind::Code,
         .decimals = 2,
         .codeCaptions = {"未归还", "已归还"},
         .gridCodeCount = 0,
         .value = &Row::state},
        {.field = "GHStu",
         .title = "归还状态",
         .kind = ColumnKind::Code,
         .codeCaptions = {"未归还", "已归还", "部分还"},
         .gridCodeCount = 2,
         .value = &Row::kind},
    };
    return columns;
}

} // namespace

class TestListGrid : public QObject
{
    Q_OBJECT

private slots:
    void displayFormatOfEachKind_data()
    {
        QTest::addColumn<ColumnKind>("kind");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("format");
        QTest::newRow("text") << ColumnKind::Text << 0 << "";
        QTest::newRow("lines") << ColumnKind::Lines << 0 << "";
        QTest::newRow("integer") << ColumnKind::Integer << 0 << "";
        QTest::newRow("amount, one decimal") << ColumnKind::Amount << 1 << "0.0";
        QTest::newRow("amount, two decimals") << ColumnKind::Amount << 2 << "0.00";
        QTest::newRow("amount, whole") << ColumnKind::Amount << 0 << "0";
        QTest::newRow("rate") << ColumnKind::Decimal << 4 << "0.0000";
        QTest::newRow("code as caption") << ColumnKind::Code << 0 << "";
        // A code column with decimals is shown as a number, while one with 0 decimals gets an
        // empty format and shows its captions.
        QTest::newRow("code as number") << ColumnKind::Code << 2 << "0.00";
        QTest::newRow("date") << ColumnKind::Date << 0 << "yyyy-MM-dd";
        QTest::newRow("stamp") << ColumnKind::DateTime << 0 << "yyyy-MM-dd HH:mm:ss";
    }
    void displayFormatOfEachKind()
    {
        QFETCH(ColumnKind, kind);
        QFETCH(int, decimals);
        QFETCH(QString, format);
        QCOMPARE(gridDisplayFormat(kind, decimals), format);
    }

    void columnsFromTheDefinitions()
    {
        const QList<GridColumn> grid = gridColumns(sampleColumns());
        QCOMPARE(grid.size(), 6);
        QVERIFY(!grid[0].visible);
        QCOMPARE(grid[0].field, QStringLiteral("ID"));

        QVERIFY(grid[1].visible);
        QCOMPARE(grid[1].width, 110);
        QCOMPARE(grid[1].footer.kind, GridFooter::Kind::Text);
        QCOMPARE(grid[1].footer.text, QStringLiteral("合计"));

        QCOMPARE(grid[2].title, QStringLiteral("最近应还|约定日期"));
        // A column that gives no width gets 80.
        QCOMPARE(grid[2].width, 80);
        QCOMPARE(grid[2].footer.kind, GridFooter::Kind::Count);
        QCOMPARE(grid[2].footer.format, QStringLiteral("0条"));

        // A sum takes the column's own pattern.
        QCOMPARE(grid[3].displayFormat, QStringLiteral("0.0"));
        QCOMPARE(grid[3].footer.kind, GridFooter::Kind::Sum);
        // A count footer keeps its own pattern, and a sum footer copies the column's display
        // format.
        QCOMPARE(grid[3].footer.format, QStringLiteral("0.0"));

        // No code table: the code shows as a number.
        QVERIFY(!grid[4].hasCodes());
        QCOMPARE(grid[4].shownText(QVariant(qint64(1))), QStringLiteral("1.00"));

        // Only the first two captions: state 2 shows as its number.
        QCOMPARE(grid[5].keyList, (QStringList{"0", "1"}));
        QCOMPARE(grid[5].pickList, (QStringList{"未归还", "已归还"}));
        QCOMPARE(grid[5].shownText(QVariant(qint64(1))), QStringLiteral("已归还"));
        QCOMPARE(grid[5].shownText(QVariant(qint64(2))), QStringLiteral("2"));
    }

    void rowsInTheGridsTypes()
    {
        const std::vector<Row> rows{
            {.id = 7,
             .bill = "D1",
             .at = DateTime(d("2024-03-05")),
             .amount = 12.5,
             .state = 1,
             .kind = 2},
            {.id = 8, .bill = "D2", .at = DateTime(d("2024-03-06"), 8 * 3600 + 30 * 60)},
            {.id = 9},
        };
        const RowSet set = gridRows(sampleColumns(), rows);
        // Fields keep definition order, which is why the same index addresses both the RowSet and
        // the gridColumns list.
        QCOMPARE(set.fields(),
                 (QStringList{"ID", "BillID", "JDStart", "Total", "YCGHLXGHStu", "GHStu"}));
        QCOMPARE(set.rowCount(), 3);
        QCOMPARE(set.value(0, 0), QVariant(qint64(7)));
        QCOMPARE(set.value(0, 1), QVariant(QStringLiteral("D1")));
        // A Date column gives a QDate when the stamp has no time of day and a QDateTime otherwise;
        // 8 * 3600 + 30 * 60 seconds is 08:30.
        QCOMPARE(set.value(0, 2), QVariant(QDate(2024, 3, 5)));
        QCOMPARE(set.value(1, 2), QVariant(QDateTime(QDate(2024, 3, 6), QTime(8, 30))));
        // An unset optional value becomes a null QVariant.
        QVERIFY(set.value(2, 2).isNull());
        QCOMPARE(set.value(0, 3), QVariant(12.5));
        // Integer and code values come out as qint64, and amounts stay double.
        QCOMPARE(set.value(0, 4), QVariant(qint64(1)));
        // The third row sets only id, so its state is null while its kind is the default 0.
        QVERIFY(set.value(1, 4).isNull());
        QCOMPARE(set.value(0, 5), QVariant(qint64(2)));
    }

    // Where the window's lists show a code differently from lendctl.
    void theListsCodeColumns_data()
    {
        QTest::addColumn<bool>("financing");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        const bool loans = false;
        const bool financing = true;
        // The loan and financing definitions carry different code tables for the same field: code
        // 4 has a caption for loans but falls past the financing table, which then shows the bare
        // number.
        QTest::newRow("loan rate type") << loans << "LLType" << 4 << "10日";
        // This code column shows its value as a number with two decimals, not as a caption.
        QTest::newRow("loan overdue-interest state as a number")
            << loans << "YCGHLXGHStu" << 1 << "1.00";
        QTest::newRow("loan state") << loans << "FinStu" << 1 << "已还";
        QTest::newRow("financing rate type") << financing << "LLType" << 3 << "年";
        QTest::newRow("financing rate type past the code table")
            << financing << "LLType" << 4 << "4";
        QTest::newRow("financing class") << financing << "MainType" << 1 << "自有";
    }
    void theListsCodeColumns()
    {
        QFETCH(bool, financing);
        QFETCH(QString, field);
        QFETCH(int, code);
        QFETCH(QString, shown);
        const QList<GridColumn> columns = financing ? gridColumns(FinancingListQuery::columns())
                                                    : gridColumns(LoanListQuery::columns());
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const GridColumn &c) { return c.field == field; });
        QVERIFY(column != columns.end());
        QCOMPARE(column->shownText(QVariant(qint64(code))), shown);
    }

    // "最近催款日期" of the loan due list shows yy-MM-dd, and nothing for a stamp on or before
    // day 100 of the day scale (1900-04-09) or no stamp at all.
    void theDueListsNoticeDate_data()
    {
        QTest::addColumn<QString>("stored"); // empty: none
        QTest::addColumn<QString>("shown");
        // A notice shows with a two-digit year.
        QTest::newRow("a notice") << "2024-05-12 09:30:00"
                                  << "24-05-12";
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("day 0") << "1899-12-30"
                               << "";
        QTest::newRow("day 100 itself") << "1900-04-09"
                                        << "";
        // The cut-off compares whole stamps, so a time later on day 100 is still shown.
        QTest::newRow("later on day 100") << "1900-04-09 12:00:00"
                                          << "00-04-09";
        QTest::newRow("day 101") << "1900-04-10"
                                 << "00-04-10";
    }
    void theDueListsNoticeDate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        LoanDueRow row;
        // An empty stored value leaves lastNoticeDate unset, so the cell is null and shows as
        // empty.
        if (!stored.isEmpty())
            row.lastNoticeDate = DateTime::parseIso(stored);
        const ListColumns<LoanDueRow> &definitions = LoanDueListQuery::columns();
        const QList<GridColumn> columns = gridColumns(definitions);
        const RowSet rows = gridRows(definitions, std::vector<LoanDueRow>{row});
        // The RecentTZDate field index is used for the columns list as well, since both follow
        // definition order.
        const int field = rows.fieldIndex(QStringLiteral("RecentTZDate"));
        QVERIFY(field >= 0);
        QCOMPARE(columns.at(field).shownText(rows.value(0, field)), shown);
    }
};

QTEST_MAIN(TestListGrid)
#include "tst_listgrid.moc"
