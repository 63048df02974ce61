// Speed of the list grid on a large book: 200,000 fetched rows set, sorted, filtered,
// resized, and sent to a workbook.
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridmodel.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace lend;

namespace {

// Used both to build the book and as the wrap-around of scrollAndPaint's row jumps.
constexpr int bookRows = 200000;

// Column 6 stores the codes 0–2 and shows their pick texts; filterByCodeText searches it for one
// of those texts.
QList<GridColumn> columns()
{
    return {{.field = "ID", .visible = false},
            {.field = "BillID", .title = "贷款单号", .footer = GridFooter::staticText("合计")},
            {.field = "ClientName", .title = "顾客名称", .footer = GridFooter::count("0笔")},
            {.field = "YDDate", .title = "约定归还日期", .displayFormat = "yyyy-MM-dd"},
            {.field = "PayBJ",
             .title = "本期应还|本金",
             .displayFormat = "0.00",
             .footer = GridFooter::sum("0.00")},
            {.field = "PayLX",
             .title = "本期应还|利息",
             .displayFormat = "0.00",
             .footer = GridFooter::sum("0.00")},
            {.field = "GHStu",
             .title = "归还状态",
             .keyList = {"0", "1", "2"},
             .pickList = {"未还", "已还", "部分还"}}};
}

// Rows are deterministic: row 10 is "D2024000010", names[70 % 8] = "周九" + "10", 2020-01-01 plus
// 370 days, principal 1000 + 10 × 17.5 = 1175.0, interest 7.5, status 1.
RowSet makeBook()
{
    const QStringList names{"张三", "李四", "王五", "赵六", "钱七", "孙八", "周九", "吴十"};
    RowSet r({"ID", "BillID", "ClientName", "YDDate", "PayBJ", "PayLX", "GHStu"});
    r.reserve(bookRows);
    for (int i = 0; i < bookRows; ++i) {
        r.appendRow({i, QStringLiteral("D2024%1").arg(i, 6, 10, QLatin1Char('0')),
                     names[(i * 7) % names.size()] + QString::number(i % 97),
                     QDate(2020, 1, 1).addDays((i * 37) % 2000), 1000.0 + (i % 113) * 17.5,
                     (i % 113) * 0.75, i % 3});
    }
    return r;
}

const RowSet &book()
{
    // Built on the first call and shared afterwards, so the grid benchmarks never time the
    // generation.
    static const RowSet rows = makeBook();
    return rows;
}

// Bytes handed out by malloc, large blocks (taken straight from the system) included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in use in malloc's arenas and hblkhd counts those in separately mapped
    // blocks; the sum covers both.
    return info.uordblks + info.hblkhd;
}

// What the row store holds per cell: the heap it takes for the whole book (the values and the
// texts they own) divided by the number of cells, reported as the counter bytesPerCell.
void rowStoreBytesPerCell(benchmark::State &state)
{
    for (auto _ : state) {
        // Only the difference across one fresh build counts. It is divided by 200,000 × 7 =
        // 1,400,000 cells, so 112,000,000 bytes would report 80.
        const size_t before = heapInUse();
        const RowSet rows = makeBook();
        const size_t after = heapInUse();
        state.counters["bytesPerCell"] = static_cast<double>(after - before) /
                                         (static_cast<double>(rows.rowCount()) * rows.fieldCount());
    }
}
BENCHMARK(rowStoreBytesPerCell)->Unit(benchmark::kMillisecond)->Iterations(1);

void setRows(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns());
    setupGrid(grid);
    for (auto _ : state) {
        grid.setRows(book());
        // Reading column 4's sum footer keeps the call's result in use.
        benchmark::DoNotOptimize(grid.model().footerText(4));
    }
}
BENCHMARK(setRows)->Unit(benchmark::kMillisecond);

void sortByName(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns());
    grid.setRows(book());
    bool ascending = true;
    for (auto _ : state) {
        // The direction alternates so that no iteration sorts rows already in the asked order.
        grid.sortByColumn(2, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
}
BENCHMARK(sortByName)->Unit(benchmark::kMillisecond);

void sortByAmount(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns());
    grid.setRows(book());
    bool ascending = true;
    for (auto _ : state) {
        grid.sortByColumn(4, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
}
BENCHMARK(sortByAmount)->Unit(benchmark::kMillisecond);

void filterByCodeText(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns());
    grid.setRows(book());
    for (auto _ : state) {
        // The filter is cleared again so that every iteration starts from all 200,000 rows.
        grid.setFilterText(6, QStringLiteral("已还"));
        grid.setFilterText(6, QString());
    }
}
BENCHMARK(filterByCodeText)->Unit(benchmark::kMillisecond);

void filterDropDownValues(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns());
    grid.setRows(book());
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.model().filterValues(2));
}
BENCHMARK(filterDropDownValues)->Unit(benchmark::kMillisecond);

void resizeAllRows(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns());
    setupGrid(grid);
    grid.setRows(book());
    grid.resize(800, 600);
    // Under the offscreen platform the shown grid still lays out and paints, so the timed events
    // do real work.
    grid.show();
    int size = 30;
    for (auto _ : state) {
        grid.view()->verticalHeader()->resizeSection(0, size);
        // Processing events inside the timed part lets the layout and repaint after the resize
        // count. Sizes alternate between 30 and 24 so every call changes the height.
        QApplication::processEvents();
        size = size == 30 ? 24 : 30;
    }
}
BENCHMARK(resizeAllRows)->Unit(benchmark::kMillisecond);

void scrollAndPaint(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns());
    grid.setRows(book());
    grid.resize(800, 600);
    grid.show();
    int row = 0;
    for (auto _ : state) {
        // Steps of 5003 rows wrap around the book, so each view lands far from the last: 5003,
        // 10006, … 195117, then 200120 % 200000 = 120.
        row = (row + 5003) % bookRows;
        grid.view()->scrollTo(grid.model().index(row, 1));
        benchmark::DoNotOptimize(grid.grab());
    }
}
BENCHMARK(scrollAndPaint)->Unit(benchmark::kMillisecond);

void exportWorkbook(benchmark::State &state)
{
    GridModel model;
    model.setColumns(columns());
    model.setRows(book());
    QTemporaryDir dir;
    // Each iteration writes the same file in the temporary folder again.
    for (auto _ : state)
        writeGridWorkbook(dir.filePath("book.xlsx"), QStringLiteral("借贷"), model);
}
BENCHMARK(exportWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // The platform must be set before QApplication is built, so the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
