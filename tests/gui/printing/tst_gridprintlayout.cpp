/*
 * Tests GridPrintLayout, which turns a GridModel's columns and rows into heading levels, printed
 * cell texts, column bands and pages for a given page size. Page sizes come from pageFor, which is
 * built from the layout's own height constants so the rows per page are known exactly. The checks
 * cover captions split on "|" into heading levels and merged blocks, hidden columns, cell
 * formatting and the footer line, and the page that carries the footer. They also cover how a list
 * wider than the page is first scaled and then split into bands that repeat the first printed
 * column.
 */
#include "../widgets/loanlistsample.h"
#include "gui/printing/gridprintlayout.h"
#include "gui/widgets/gridmodel.h"

#include <QTest>

using namespace lend;

namespace {

using Cells = QList<QStringList>; // per column, its text on each heading level

// Cycles through the sample rows; for example, 6 rows from a 4-row sample gives sample rows 0, 1,
// 2, 3, 0, 1.
RowSet repeatedLoanRows(int count)
{
    const RowSet sample = sample::loanRows();
    RowSet rows(sample.fields());
    for (int i = 0; i < count; ++i) {
        QList<QVariant> values;
        for (int f = 0; f < sample.fieldCount(); ++f)
            values.append(sample.value(i % sample.rowCount(), f));
        rows.appendRow(values);
    }
    return rows;
}

struct Loans
{
    GridModel model;
    // Any negative count keeps the four sample rows as they are. Zero or more gives that many
    // repeated rows.
    explicit Loans(int rows = -1)
    {
        model.setColumns(sample::loanColumns());
        model.setRows(rows < 0 ? sample::loanRows() : repeatedLoanRows(rows));
    }
};

// A page just high enough for the title, the two heading levels, `rows` rows and the page
// number.
QSizeF pageFor(int rows, double width = 2000)
{
    // The title, two heading lines, the rows and the page number add up to the whole height, so
    // with a title and page numbers exactly rows rows fit. pageFor(3) gives three rows per page.
    return {width, GridPrintLayout::titleHeight + 2 * GridPrintLayout::lineHeight +
                       rows * GridPrintLayout::rowHeight + GridPrintLayout::pageNumberHeight};
}

} // namespace

class TestGridPrintLayout : public QObject
{
    Q_OBJECT
private slots:
    void headingLevelsAndCells_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<bool>>("visible");
        QTest::addColumn<Cells>("cells");
        // Without a bar in any caption, every column has one level.
        QTest::newRow("titles without bars: one level")
            << QStringList{"借贷单号", "顾客名称"} << QList<bool>{true, true}
            << Cells{{"借贷单号"}, {"顾客名称"}};
        // The deepest caption sets the number of levels. A shorter caption repeats its text on the
        // levels below.
        QTest::newRow("two levels; a one-level title on both")
            << QStringList{"本期应还|本金", "本期应还|利息", "借贷单号"}
            << QList<bool>{true, true, true}
            << Cells{{"本期应还", "本金"}, {"本期应还", "利息"}, {"借贷单号", "借贷单号"}};
        // A hidden column's three-part caption still makes three levels for every column.
        QTest::newRow("a hidden column's title counts")
            << QStringList{"借贷单号", "a|b|c"} << QList<bool>{true, false}
            << Cells{{"借贷单号", "借贷单号", "借贷单号"}, {"a", "b", "c"}};
    }
    void headingLevelsAndCells()
    {
        QFETCH(QStringList, captions);
        QFETCH(QList<bool>, visible);
        QFETCH(Cells, cells);
        QList<GridColumn> columns;
        QStringList fields;
        for (int c = 0; c < captions.size(); ++c) {
            fields.append(QStringLiteral("F%1").arg(c));
            // Field names F0, F1 and so on match the columns and the empty RowSet, so the layout
            // has columns but no rows.
            columns.append({.field = fields.last(), .title = captions[c], .visible = visible[c]});
        }
        GridModel model;
        model.setColumns(columns);
        model.setRows(RowSet(fields));
        const GridPrintLayout layout(model, QString(), QSizeF(800, 600), false);
        // Every expected list has the same length, so the first one gives the level count.
        QCOMPARE(layout.headerLevelCount(), cells.first().size());
        for (int c = 0; c < captions.size(); ++c) {
            QStringList levels;
            for (int level = 0; level < layout.headerLevelCount(); ++level)
                levels.append(layout.headerCell(c, level));
            QCOMPARE(levels, cells[c]);
        }
    }

    void mergedHeadingBlocksOfABand()
    {
        Loans loans;
        const GridPrintLayout layout(loans.model, QStringLiteral("t"), pageFor(10), true);
        QCOMPARE(layout.bands().size(), 1);
        const GridPrintLayout::Band &band = layout.bands().first();
        const QList<TitleBlock> blocks = layout.headerBlocks(0);
        const auto find = [&](const QString &text) {
            // Dereferences the match without checking it, so each text looked for must be one of
            // the blocks.
            return *std::find_if(blocks.cbegin(), blocks.cend(),
                                 [&](const TitleBlock &b) { return b.text == text; });
        };
        const TitleBlock upper = find(QStringLiteral("最近应还"));
        // band.columns maps a position in the band to a model column. The block 最近应还 starts at
        // model column 7, spans two columns and one level.
        QCOMPARE(band.columns[upper.firstColumn], 7);
        QCOMPARE(upper.columnCount, 2);
        QCOMPARE(upper.levelCount, 1);
        // The lower parts of a split caption start at level 1.
        QCOMPARE(find(QStringLiteral("约定日期")).firstLevel, 1);
        // A caption without a bar fills both levels as one block.
        QCOMPARE(find(QStringLiteral("借贷单号")).levelCount, 2);
    }

    void hiddenColumnsAreLeftOutButKeepTheirCells()
    {
        Loans loans;
        const GridPrintLayout layout(loans.model, QString(), pageFor(10), false);
        QList<int> printed;
        for (const GridPrintLayout::Band &band : layout.bands())
            printed += band.columns;
        // Sample column 0 is hidden. No band prints it, and every other column is printed once.
        QVERIFY(!printed.contains(0));
        QCOMPARE(printed.size(), loans.model.columnCount() - 1);
        // The hidden column still answers cellText, and its second heading level is empty.
        QCOMPARE(layout.cellText(0, 0), QStringLiteral("1"));
        QCOMPARE(layout.headerCell(0, 1), QString());
    }

    void cellsAsShownAndTheFooterLine_data()
    {
        QTest::addColumn<QString>("field");
        // Row index 4, equal to rowCount, asks for the footer line.
        QTest::addColumn<QStringList>("texts"); // four rows, then the footer line
        QTest::newRow("static footer") << "BillID"
                                       << QStringList{"D202403050001", "D202403060001",
                                                      "D202402010002", "D202401150001", "合计"};
        QTest::newRow("count") << "ClientName"
                               << QStringList{"张三", "李四", "王五", "张三丰", "4条"};
        // The footer of a sum column adds the rows in the same format: 10000.0 + 5000.5 + 20000.0
        // + 800.3 gives 35800.8.
        QTest::newRow("sum 0.0") << "Total"
                                 << QStringList{"10000.0", "5000.5", "20000.0", "800.3", "35800.8"};
        // Codes are shown as their words. An unknown code, 9, is printed as its value, and this
        // column has no footer.
        QTest::newRow("code words; unknown code as its value")
            << "LLType" << QStringList{"月", "日", "9", "年", ""};
        QTest::newRow("sum 0.00") << "PayTotal"
                                  << QStringList{"1150.25", "", "2100.00", "896.28", "4146.53"};
        // Dates print as yy-MM-dd. Rows without a date and the footer are empty.
        QTest::newRow("dates yy-MM-dd")
            << "YDDate" << QStringList{"24-04-05", "", "24-03-01", "25-01-15", ""};
    }
    void cellsAsShownAndTheFooterLine()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, texts);
        Loans loans;
        const GridPrintLayout layout(loans.model, QString(), pageFor(10), false);
        QCOMPARE(layout.rowCount(), 4);
        int column = 0;
        while (loans.model.columns()[column].field != field)
            ++column;
        QStringList printed;
        for (int row = 0; row <= layout.rowCount(); ++row)
            printed.append(layout.cellText(column, row));
        QCOMPARE(printed, texts);
    }

    void footerLineFollowsTheLastRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("rowsOnPages");
        QTest::addColumn<int>("footerPage");
        // With three rows per page: 3 rows fill the page, so the footer gets a page of its own
        // with no rows. 8 rows split as 3, 3, 2 with the footer on the last page.
        QTest::newRow("no rows: heading and footer") << 0 << QList<int>{0} << 0;
        QTest::newRow("room left on the page") << 2 << QList<int>{2} << 0;
        QTest::newRow("page full: footer on a page of its own") << 3 << QList<int>{3, 0} << 1;
        QTest::newRow("footer under the last rows") << 4 << QList<int>{3, 1} << 1;
        QTest::newRow("several pages") << 8 << QList<int>{3, 3, 2} << 2;
    }
    void footerLineFollowsTheLastRow()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, rowsOnPages);
        QFETCH(int, footerPage);
        Loans loans(rows);
        const GridPrintLayout layout(loans.model, QStringLiteral("t"), pageFor(3), true);
        // Confirms that pageFor(3) holds exactly three rows with a title and page numbers.
        QCOMPARE(layout.rowsPerPage(), 3);
        QList<int> counts;
        int footers = 0;
        int next = 0;
        for (int p = 0; p < layout.pageCount(); ++p) {
            const GridPrintLayout::Page &page = layout.pages()[p];
            counts.append(page.rowCount);
            QCOMPARE(page.firstRow, next);
            next += page.rowCount;
            if (page.footer) {
                ++footers;
                QCOMPARE(p, footerPage);
            }
        }
        QCOMPARE(counts, rowsOnPages);
        // Exactly one page carries the footer, whatever the row count.
        QCOMPARE(footers, 1);
    }

    // A list whose columns define no footer gets no footer line, yet still prints one empty page.
    void listWithoutFootersHasNoFooterLine()
    {
        GridModel model;
        model.setColumns({{.field = "Name", .title = "客户名称"}});
        model.setRows(RowSet({"Name"}));
        const GridPrintLayout layout(model, QString(), QSizeF(500, 500), false);
        QCOMPARE(layout.pageCount(), 1);
        QVERIFY(!layout.pages().first().footer);
        QCOMPARE(layout.pages().first().rowCount, 0);
    }

    void noTitleAndNoPageNumbersLeaveMoreRows()
    {
        Loans loans(20);
        const QSizeF page = pageFor(3);
        const GridPrintLayout plain(loans.model, QString(), page, false);
        // Without a title and page numbers, their heights go to rows, rounded down to whole rows.
        // The heading then starts at the top.
        const int extra =
            static_cast<int>((GridPrintLayout::titleHeight + GridPrintLayout::pageNumberHeight) /
                             GridPrintLayout::rowHeight);
        QCOMPARE(plain.rowsPerPage(), 3 + extra);
        QCOMPARE(plain.headingTop(), 0.0);
    }

    void slightlyWideListIsScaledToThePage()
    {
        Loans loans;
        const double natural = GridPrintLayout::naturalWidth(loans.model);
        QCOMPARE(natural, 850.0); // the shown columns of the sample
        // A page 0.8 times the natural width scales the list by 0.8 and keeps one band. Band
        // widths stay in unscaled units, 850.
        const GridPrintLayout layout(loans.model, QString(), QSizeF(natural * 0.8, 2000), false);
        QCOMPARE(layout.scale(), 0.8);
        QCOMPARE(layout.bands().size(), 1);
        QCOMPARE(layout.bands().first().width, natural);
    }

    void veryWideListIsSplitIntoBandsRepeatingTheFirstColumn()
    {
        Loans loans(10);
        const double pageWidth = 280;
        // A 280-wide page is too narrow even at minimumScale, so the columns are split into bands.
        const GridPrintLayout layout(loans.model, QString(), QSizeF(pageWidth, 2000), false);
        QCOMPARE(layout.scale(), GridPrintLayout::minimumScale);
        QVERIFY(layout.bands().size() > 1);
        QList<int> printed;
        for (int b = 0; b < layout.bands().size(); ++b) {
            const GridPrintLayout::Band &band = layout.bands()[b];
            // A band's unscaled width may be at most the page width divided by the scale.
            QVERIFY(band.width <= pageWidth / layout.scale());
            QCOMPARE(band.columns.first(), 1); // the bill number leads every band
            // After the first band the repeated column 1 is dropped, so the joined list holds
            // model columns 1 to 10 once each.
            printed += b == 0 ? band.columns : band.columns.mid(1);
        }
        QCOMPARE(printed, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // One page per band for the one block of rows, the footer under it.
        QCOMPARE(layout.pageCount(), layout.bands().size());
        // Ten rows fit within a height of 2000, so each band gets one page with all rows and the
        // footer.
        for (int p = 0; p < layout.pageCount(); ++p) {
            QCOMPARE(layout.pages()[p].band, p);
            QCOMPARE(layout.pages()[p].rowCount, 10);
            QVERIFY(layout.pages()[p].footer);
        }
    }

    void landscapeForListsWiderThanThePortraitPage()
    {
        Loans loans;
        // The sample's 850 natural width exceeds a 700-wide portrait area but fits in 1000, so
        // only the first asks for landscape.
        QVERIFY(GridPrintLayout::wantsLandscape(loans.model, QSizeF(700, 1000)));
        QVERIFY(!GridPrintLayout::wantsLandscape(loans.model, QSizeF(1000, 700)));
    }
};

QTEST_MAIN(TestGridPrintLayout)
#include "tst_gridprintlayout.moc"
