/*
 * Tests DataGrid on the sample loan list. LoanGrid builds a shown grid with the sample columns,
 * and each test loads sample::loanRows. The tests then read back shown cell texts, footers, sort
 * order, filters and header geometry through the grid's model and header. Cells, footers and
 * filter lists are read by column index, which findColumnByField gives from a field name. Sorting
 * can go through a SortToggle that several grids share; a grid without one only emits
 * titleClicked.
 */
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridfooterbar.h"
#include "gui/widgets/gridheader.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/sorttoggle.h"
#include "loanlistsample.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace lend;

namespace {

// Reads only the rows the filters let through, in shown order, as the text the grid displays.
QStringList columnTexts(const DataGrid &grid, const QString &field)
{
    const int column = grid.findColumnByField(field);
    QStringList texts;
    for (int row = 0; row < grid.model().shownRowCount(); ++row)
        texts.append(grid.model().cellText(row, column));
    return texts;
}

QString footer(const DataGrid &grid, const QString &field)
{
    return grid.model().footerText(grid.findColumnByField(field));
}

// Clicks 5 pixels inside the column's left edge and 3 pixels above the bottom of the title lines.
// That is the lowest title line, just above the filter row, which starts at lineHeight *
// levelCount.
void clickTitle(DataGrid &grid, int column)
{
    GridHeader *header = grid.header();
    const QPoint inBottomTitle(header->sectionViewportPosition(column) + 5,
                               header->lineHeight() * header->levelCount() - 3);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inBottomTitle);
}

struct LoanGrid
{
    DataGrid grid;
    explicit LoanGrid(SortToggle *toggle = nullptr)
    {
        grid.setColumns(sample::loanColumns());
        setupGrid(grid);
        // A null toggle leaves the grid only reporting title clicks.
        grid.setSortToggle(toggle);
        // The grid is shown so that header geometry and mouse clicks work.
        grid.resize(900, 300);
        grid.show();
    }
};

} // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT
private slots:
    void cellsShowFormatsAndCodeTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("text") << "ClientName" << QStringList{"张三", "李四", "王五", "张三丰"};
        QTest::newRow("yyyy-MM-dd")
            << "JDStart" << QStringList{"2024-03-05", "2024-03-06", "2024-02-01", "2024-01-15"};
        // Under "0.0", 800.25 shows as 800.3.
        QTest::newRow("0.0") << "Total" << QStringList{"10000.0", "5000.5", "20000.0", "800.3"};
        // Code 9 has no entry in keyList, so its raw value is shown.
        QTest::newRow("codes, unknown code as value")
            << "LLType" << QStringList{"月", "日", "9", "年"};
        QTest::newRow("0.0000") << "LLRate" << QStringList{"1.5000", "0.0500", "2.0000", "12.0000"};
        // A NULL date shows as empty text.
        QTest::newRow("yy-MM-dd, NULL empty")
            << "YDDate" << QStringList{"24-04-05", "", "24-03-01", "25-01-15"};
        QTest::newRow("0.00") << "PayTotal" << QStringList{"1150.25", "", "2100.00", "896.28"};
        // In "第0期" the number takes the place of the 0.
        QTest::newRow("第0期") << "SortIdx" << QStringList{"第2期", "第1期", "第3期", "第1期"};
    }
    void cellsShowFormatsAndCodeTexts()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, texts);
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        QCOMPARE(columnTexts(loans.grid, field), texts);
        // The model's display data gives the same text as cellText.
        const QModelIndex first = loans.grid.model().index(0, loans.grid.findColumnByField(field));
        QCOMPARE(first.data().toString(), texts.first());
    }

    void hiddenColumnsStayInTheModelButNotOnScreen()
    {
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        QVERIFY(loans.grid.view()->isColumnHidden(0));
        QVERIFY(!loans.grid.view()->isColumnHidden(1));
        QCOMPARE(loans.grid.columnWidth(0), 40);
        // Field lookup ignores case, so "id" finds ID at 0; an unknown field gives -1.
        QCOMPARE(loans.grid.findColumnByField(QStringLiteral("id")), 0);
        QCOMPARE(loans.grid.findColumnByField(QStringLiteral("NoSuchField")), -1);
    }

    void footersCountAndSumWithTheirFormats()
    {
        LoanGrid loans;
        // Before any rows the grid is not queried, and the count footer shows its format for a
        // count of 0.
        QVERIFY(!loans.grid.isQueried());
        QCOMPARE(footer(loans.grid, "ClientName"), QStringLiteral("0条"));
        loans.grid.setRows(sample::loanRows());
        QVERIFY(loans.grid.isQueried());
        QVERIFY(loans.grid.footerBar()->isVisible());
        QCOMPARE(footer(loans.grid, "BillID"), QStringLiteral("合计"));
        QCOMPARE(footer(loans.grid, "ClientName"), QStringLiteral("4条"));
        // 10000 + 5000.5 + 20000 + 800.25 = 35800.75, which "0.0" shows as 35800.8.
        QCOMPARE(footer(loans.grid, "Total"), QStringLiteral("35800.8"));
        // 1150.25 + 2100 + 896.28 = 4146.53; row 2's NULL adds nothing.
        QCOMPARE(footer(loans.grid, "PayTotal"), QStringLiteral("4146.53"));
        // LLRate has no footer, so its text is empty.
        QCOMPARE(footer(loans.grid, "LLRate"), QString());

        // Footers count and add up the rows the filter row lets through.
        loans.grid.setFilterText(loans.grid.findColumnByField("LLType"), QStringLiteral("年"));
        // Only 张三丰 has code 3 (年), so the count is 1 and 800.25 shows as 800.3.
        QCOMPARE(footer(loans.grid, "ClientName"), QStringLiteral("1条"));
        QCOMPARE(footer(loans.grid, "Total"), QStringLiteral("800.3"));
        QCOMPARE(footer(loans.grid, "PayTotal"), QStringLiteral("896.28"));
    }

    void gridWithoutFootersHasNoFooterRow()
    {
        DataGrid grid;
        grid.setColumns({{.field = "YWType", .title = "数据类型"}});
        grid.show();
        // No column has a footer, so the footer bar stays hidden.
        QVERIFY(!grid.footerBar()->isVisible());
    }

    void sortDirectionIsSharedAcrossGrids()
    {
        SortToggle toggle;
        LoanGrid a(&toggle);
        LoanGrid b(&toggle);
        a.grid.setRows(sample::loanRows());
        b.grid.setRows(sample::loanRows());
        QVERIFY(QTest::qWaitForWindowExposed(&a.grid));
        const int total = a.grid.findColumnByField("Total");

        // The shared toggle starts ascending, so 800.25 comes first.
        clickTitle(a.grid, total);
        QCOMPARE(columnTexts(a.grid, "Total"),
                 (QStringList{"800.3", "5000.5", "10000.0", "20000.0"}));
        QCOMPARE(a.grid.sortColumn(), total);
        QCOMPARE(a.grid.sortOrder(), Qt::AscendingOrder);

        // The next click anywhere sorts the other way, here in the other grid.
        clickTitle(b.grid, total);
        QCOMPARE(columnTexts(b.grid, "Total"),
                 (QStringList{"20000.0", "10000.0", "5000.5", "800.3"}));
        QCOMPARE(b.grid.sortOrder(), Qt::DescendingOrder);
        // Grid a keeps the order it already had; only the shared toggle flipped.
        QCOMPARE(a.grid.sortOrder(), Qt::AscendingOrder);

        // The third click anywhere flips back to ascending.
        clickTitle(a.grid, total);
        QCOMPARE(columnTexts(a.grid, "Total"),
                 (QStringList{"800.3", "5000.5", "10000.0", "20000.0"}));
        QVERIFY(toggle.ascending());

        // A grid without the toggle only reports the click.
        LoanGrid plain;
        plain.grid.setRows(sample::loanRows());
        QSignalSpy clicks(&plain.grid, &DataGrid::titleClicked);
        clickTitle(plain.grid, total);
        QCOMPARE(clicks.count(), 1);
        // -1 means unsorted, and the shared toggle did not flip.
        QCOMPARE(plain.grid.sortColumn(), -1);
        QVERIFY(toggle.ascending());
    }

    void sortOrderByValueKind_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<int>>("ids");
        // Ascending puts NULL (ID 2) first, then 2024-03-01 (3), 2024-04-05 (1) and 2025-01-15
        // (4).
        QTest::newRow("dates, NULL first") << "YDDate" << true << QList<int>{2, 3, 1, 4};
        QTest::newRow("dates descending, NULL last") << "YDDate" << false << QList<int>{4, 1, 3, 2};
        // By pinyin: li si (2), wang wu (3), zhang san (1), zhang san feng (4).
        QTest::newRow("names by pinyin") << "ClientName" << true << QList<int>{2, 3, 1, 4};
        // Stored codes 0 (2), 1 (1), 3 (4), 9 (3) sort by value, not by shown text.
        QTest::newRow("codes by value") << "LLType" << true << QList<int>{2, 1, 4, 3};
        // SortIdx is 2, 1, 3, 1. The two 1s keep query order (IDs 2 then 4), followed by 2 (ID 1)
        // and 3 (ID 3).
        QTest::newRow("equal values keep query order")
            << "SortIdx" << true << QList<int>{2, 4, 1, 3};
        // Descending gives 3 (ID 3), 2 (ID 1), then the tied IDs 2 and 4, still in query order.
        QTest::newRow("equal values descending") << "SortIdx" << false << QList<int>{3, 1, 2, 4};
    }
    void sortOrderByValueKind()
    {
        QFETCH(QString, field);
        QFETCH(bool, ascending);
        QFETCH(QList<int>, ids);
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        loans.grid.sortByColumn(loans.grid.findColumnByField(field),
                                ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QList<int> sorted;
        for (int row = 0; row < loans.grid.model().shownRowCount(); ++row)
            sorted.append(loans.grid.model().value(row, 0).toInt());
        QCOMPARE(sorted, ids);
    }

    void sortKeepsTheCurrentRecordAndEndsWithNewRows()
    {
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        // Shown row 2 is 王五's record.
        loans.grid.setCurrentRow(2);
        QCOMPARE(loans.grid.currentValue("BillID").toString(), QStringLiteral("D202402010002"));
        loans.grid.sortByColumn(loans.grid.findColumnByField("Total"), Qt::DescendingOrder);
        QCOMPARE(loans.grid.currentValue("BillID").toString(), QStringLiteral("D202402010002"));
        // Total descending puts 20000.0 first, so the current record moves to row 0.
        QCOMPARE(loans.grid.view()->currentIndex().row(), 0);

        loans.grid.setRows(sample::loanRows());
        // A new query drops the sort and shows rows in query order.
        QCOMPARE(loans.grid.sortColumn(), -1);
        QCOMPARE(columnTexts(loans.grid, "ClientName"),
                 (QStringList{"张三", "李四", "王五", "张三丰"}));
    }

    void filterMatchesAWholeValueOrPartOfIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // "张三" is one of the column's values, so it must match whole, and 张三丰 is left out.
        QTest::newRow("a value from the list matches whole") << "ClientName"
                                                             << "张三" << QStringList{"张三"};
        QTest::newRow("other text matches a part") << "ClientName"
                                                   << "三" << QStringList{"张三", "张三丰"};
        // The filter matches the shown code text: "日" is code 0, which only 李四's record has.
        QTest::newRow("code text") << "LLType"
                                   << "日" << QStringList{"李四"};
        // The filter matches the formatted date, so "2024-03" finds March 5 and March 6.
        QTest::newRow("formatted text") << "JDStart"
                                        << "2024-03" << QStringList{"张三", "李四"};
        // The apostrophe and the percent sign match as literal characters.
        QTest::newRow("apostrophe and percent literal") << "ZJCode"
                                                        << "'Brien 100%" << QStringList{"李四"};
        // A partial match ignores case, so "o'b" finds "O'Brien".
        QTest::newRow("part ignores case") << "ZJCode"
                                           << "o'b" << QStringList{"李四"};
        QTest::newRow("nothing") << "ClientName"
                                 << "赵" << QStringList{};
        // Empty text removes the filter.
        QTest::newRow("empty text drops the filter")
            << "ClientName"
            << "" << QStringList{"张三", "李四", "王五", "张三丰"};
    }
    void filterMatchesAWholeValueOrPartOfIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        loans.grid.setFilterText(loans.grid.findColumnByField(field), text);
        QCOMPARE(columnTexts(loans.grid, "ClientName"), names);
    }

    void filtersOfColumnsCombineAndOfferTheColumnsValues()
    {
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        const int name = loans.grid.findColumnByField("ClientName");
        const int type = loans.grid.findColumnByField("LLType");
        // The list holds each distinct shown text once, the unknown code 9 included.
        QCOMPARE(loans.grid.model().filterValues(type), (QStringList{"日", "月", "年", "9"}));
        // Names are listed in the same pinyin order the sort uses.
        QCOMPARE(loans.grid.model().filterValues(name),
                 (QStringList{"李四", "王五", "张三", "张三丰"}));

        loans.grid.setFilterText(name, QStringLiteral("张"));
        // A column's list holds the values the other columns' filters let through.
        QCOMPARE(loans.grid.model().filterValues(type), (QStringList{"月", "年"}));
        // A column's own filter does not narrow its own list.
        QCOMPARE(loans.grid.model().filterValues(name),
                 (QStringList{"李四", "王五", "张三", "张三丰"}));
        loans.grid.setFilterText(type, QStringLiteral("年"));
        // Filters on different columns must all match.
        QCOMPARE(columnTexts(loans.grid, "ClientName"), QStringList{"张三丰"});

        // Filters outlive a new query.
        loans.grid.setRows(sample::loanRows());
        QCOMPARE(columnTexts(loans.grid, "ClientName"), QStringList{"张三丰"});
        QCOMPARE(loans.grid.model().filterText(type), QStringLiteral("年"));
    }

    void filterRowEditorInTheTitles()
    {
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        QVERIFY(QTest::qWaitForWindowExposed(&loans.grid));
        GridHeader *header = loans.grid.header();
        const int name = loans.grid.findColumnByField("ClientName");
        const QRect cell = header->filterCellRect(name);
        // The filter row is the third line, below the two title levels.
        QCOMPARE(cell.top(), header->lineHeight() * 2);

        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, cell.center());
        QComboBox *editor = header->filterEditor();
        QVERIFY(editor);
        // The editor lists the column's four names, with 李四 first.
        QCOMPARE(editor->count(), 4);
        QCOMPARE(editor->itemText(0), QStringLiteral("李四"));
        editor->lineEdit()->insert(QStringLiteral("王"));
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        // Return applies the text and closes the editor.
        QVERIFY(!header->filterEditor());
        QCOMPARE(columnTexts(loans.grid, "ClientName"), QStringList{"王五"});
        QCOMPARE(loans.grid.sortColumn(), -1); // a click in the filter row does not sort

        // Picking a value from the list.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, cell.center());
        editor = header->filterEditor();
        QVERIFY(editor);
        // The editor reopens with the current filter text, and its list still holds all four
        // names.
        QCOMPARE(editor->currentText(), QStringLiteral("王"));
        QCOMPARE(editor->count(), 4);
        // Choosing 张三 from the list replaces the filter, and the value matches whole.
        emit editor->activated(editor->findText(QStringLiteral("张三")));
        QCOMPARE(columnTexts(loans.grid, "ClientName"), QStringList{"张三"});

        // Escape leaves the filter as it was.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, cell.center());
        editor = header->filterEditor();
        QVERIFY(editor);
        editor->lineEdit()->clear();
        QTest::keyClick(editor->lineEdit(), Qt::Key_Escape);
        QVERIFY(!header->filterEditor());
        QCOMPARE(columnTexts(loans.grid, "ClientName"), QStringList{"张三"});
    }

    void twoLevelTitlesAreTwoHeaderRows()
    {
        LoanGrid loans;
        GridHeader *header = loans.grid.header();
        QCOMPARE(header->levelCount(), 2);
        QVERIFY(QTest::qWaitForWindowExposed(&loans.grid));
        // Two title lines plus the filter row.
        QCOMPARE(header->height(), header->lineHeight() * 3); // two titles, filters
        loans.grid.setFilterRowVisible(false);
        QCOMPARE(header->height(), header->lineHeight() * 2);
        loans.grid.setColumns({{.field = "BillID", .title = "借贷单号"}});
        // A single title without "|" has one level, and the filter row is still hidden.
        QCOMPARE(header->height(), header->lineHeight());
        loans.grid.setColumns(sample::loanColumns());

        QList<int> shown;
        // shownBlocks fills shown with the model column of each visible column; a block's
        // firstColumn is a position in that list.
        const QList<TitleBlock> blocks = header->shownBlocks(shown);
        QCOMPARE(shown.first(), 1); // ID is hidden
        const int dueDate = loans.grid.findColumnByField("YDDate");
        const auto upper = std::find_if(blocks.cbegin(), blocks.cend(), [](const TitleBlock &b) {
            return b.text == QStringLiteral("最近应还");
        });
        QVERIFY(upper != blocks.cend());
        QCOMPARE(shown[upper->firstColumn], dueDate);
        QCOMPARE(upper->columnCount, 2);
        // The upper title spans the two columns on one line.
        QCOMPARE(upper->levelCount, 1);
        const auto bill = std::find_if(blocks.cbegin(), blocks.cend(), [](const TitleBlock &b) {
            return b.text == QStringLiteral("借贷单号");
        });
        QVERIFY(bill != blocks.cend());
        // A title without "|" spans both levels.
        QCOMPARE(bill->levelCount, 2);
    }

    void rowsResizeTogether()
    {
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        QHeaderView *rows = loans.grid.view()->verticalHeader();
        QCOMPARE(rows->sectionResizeMode(0), QHeaderView::Interactive);
        // Resizing one row gives every row that height.
        rows->resizeSection(2, 40);
        QCOMPARE(loans.grid.rowHeight(), 40);
        for (int row = 0; row < 4; ++row)
            QCOMPARE(loans.grid.view()->rowHeight(row), 40);
    }

    void columnWidthsFollowTheUser()
    {
        LoanGrid loans;
        const int total = loans.grid.findColumnByField("Total");
        loans.grid.header()->resizeSection(total, 123);
        QCOMPARE(loans.grid.columnWidth(total), 123);
        // A hidden column keeps the width it is given and stays hidden.
        loans.grid.setColumnWidth(0, 55); // hidden: kept, not shown
        QCOMPARE(loans.grid.columnWidth(0), 55);
        QVERIFY(loans.grid.view()->isColumnHidden(0));
    }

    void hintAndRowColoursOnEveryCell()
    {
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        loans.grid.setHint(QStringLiteral("鼠标双击编辑/查看合同资料"));
        loans.grid.setRowBackground([](const RowSet &rows, int row) {
            return rows.value(row, rows.fieldIndex("LLType")).toInt() == 0 ? QColor(255, 230, 230)
                                                                           : QColor();
        });
        const GridModel &model = loans.grid.model();
        QCOMPARE(loans.grid.toolTip(), QStringLiteral("鼠标双击编辑/查看合同资料"));
        // The hint is the tooltip of every cell.
        QCOMPARE(model.index(2, 3).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("鼠标双击编辑/查看合同资料"));
        // Row 1 is 李四's record with code 0, so it is coloured; row 0 is not.
        QCOMPARE(model.index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 230, 230));
        QVERIFY(!model.index(0, 3).data(Qt::BackgroundRole).isValid());
        loans.grid.sortByColumn(loans.grid.findColumnByField("LLType"), Qt::AscendingOrder);
        // After sorting by code, 李四's record is row 0, so the colour follows the record, not the
        // position.
        QCOMPARE(model.index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 230, 230));
    }

    void removedRecordLeavesTheListAndItsFooters()
    {
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        loans.grid.sortByColumn(loans.grid.findColumnByField("Total"), Qt::AscendingOrder);
        loans.grid.setCurrentRow(1); // 李四, 5000.5, second shown
        loans.grid.removeRecord(loans.grid.currentRow());
        QCOMPARE(columnTexts(loans.grid, "ClientName"), (QStringList{"张三丰", "张三", "王五"}));
        // The current row moves to the next shown record, 张三.
        QCOMPARE(loans.grid.currentValue("ClientName").toString(), QStringLiteral("张三"));
        QCOMPARE(footer(loans.grid, "ClientName"), QStringLiteral("3条"));
        // 35800.75 - 5000.5 = 30800.25, shown as 30800.3.
        QCOMPARE(footer(loans.grid, "Total"), QStringLiteral("30800.3"));

        // A record the filter hides goes as well.
        loans.grid.setFilterText(loans.grid.findColumnByField("ClientName"), QStringLiteral("张"));
        loans.grid.removeRecord(1); // 王五, fetched third, now second
        loans.grid.setFilterText(loans.grid.findColumnByField("ClientName"), QString());
        QCOMPARE(columnTexts(loans.grid, "ClientName"), (QStringList{"张三丰", "张三"}));
        // The record is removed from the underlying rows, not just hidden.
        QCOMPARE(loans.grid.model().rows().rowCount(), 2);
    }

    void rowsMustCarryEveryColumnsField()
    {
        LoanGrid loans;
        RowSet rows({"ID", "BillID"});
        // Rows that lack a column's field are rejected, and the grid stays unqueried.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, loans.grid.setRows(rows));
        QVERIFY(!loans.grid.isQueried());

        // Rows already shown stay as they are.
        loans.grid.setRows(sample::loanRows());
        loans.grid.sortByColumn(2, Qt::AscendingOrder);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, loans.grid.setRows(rows));
        QCOMPARE(loans.grid.model().shownRowCount(), 4);
        // The rejected rows leave the shown rows and the sort as they were.
        QCOMPARE(loans.grid.sortColumn(), 2);
    }

    void doubleClickReportsTheRecord()
    {
        LoanGrid loans;
        loans.grid.setRows(sample::loanRows());
        loans.grid.sortByColumn(loans.grid.findColumnByField("Total"), Qt::AscendingOrder);
        QVERIFY(QTest::qWaitForWindowExposed(&loans.grid));
        QSignalSpy spy(&loans.grid, &DataGrid::rowDoubleClicked);
        QTableView *view = loans.grid.view();
        const QRect cell = view->visualRect(loans.grid.model().index(0, 1));
        // A double click arrives after the press and release of its first click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(spy.count(), 1);
        // After the ascending Total sort, shown row 0 is fetched row 3, and the signal reports
        // fetched rows.
        QCOMPARE(spy.first().first().toInt(), 3); // 800.25 is the fourth fetched row
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
