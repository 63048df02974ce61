// Saves pictures of the list grid (two-level titles, filter row, footer), of a printed page
// and of the print preview window, to look at their drawing without a display:
// gridshots OUT_FOLDER. Run with QT_QPA_PLATFORM=offscreen.
#include "gui/printing/gridpreviewdialog.h"
#include "gui/printing/gridprintlayout.h"
#include "gui/printing/gridprintpainter.h"
#include "gui/services/scriptedprompter.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/sorttoggle.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QPainter>

using namespace lend;

namespace {

// The footers cover static text, a count and sums. Titles with '|' are the ones that exercise the
// two-level headings. GHStu shows pickList text for the stored keyList values "0" and "1".
QList<GridColumn> dueListColumns()
{
    return {
        {.field = "ID", .visible = false},
        {.field = "BillID",
         .title = "贷款单号",
         .width = 110,
         .footer = GridFooter::staticText("合计")},
        {.field = "ClientName",
         .title = "顾客名称",
         .width = 80,
         .footer = GridFooter::count("0笔")},
        {.field = "SortIdx", .title = "第X笔还款", .width = 70, .displayFormat = "第0期"},
        {.field = "YDDate", .title = "约定归还日期", .width = 90, .displayFormat = "yyyy-MM-dd"},
        {.field = "PayBJ",
         .title = "本期应还|本金",
         .width = 80,
         .displayFormat = "0.00",
         .footer = GridFooter::sum("0.00")},
        {.field = "PayLX",
         .title = "本期应还|利息",
         .width = 80,
         .displayFormat = "0.00",
         .footer = GridFooter::sum("0.00")},
        {.field = "PayTotal",
         .title = "本期应还|合计",
         .width = 90,
         .displayFormat = "0.00",
         .footer = GridFooter::sum("0.00")},
        {.field = "GHStu",
         .title = "归还状态",
         .width = 70,
         .keyList = {"0", "1"},
         .pickList = {"未归还", "已归还"}},
        {.field = "Desp", .title = "最近催款说明", .width = 160},
    };
}

// The rows are the same on every run. Principal cycles through seven values, so i = 3 gives 1000 +
// 3 × 250.5 = 1751.5, interest 1.5% of that is 26.2725, and the total is 1777.7725. Every third
// row is marked returned, every fourth has a note, and dates are three days apart.
RowSet dueListRows(int count)
{
    RowSet rows({"ID", "BillID", "ClientName", "SortIdx", "YDDate", "PayBJ", "PayLX", "PayTotal",
                 "GHStu", "Desp"});
    const QStringList names{"张三", "李四", "王五", "赵六", "钱七", "孙八"};
    for (int i = 0; i < count; ++i) {
        const double principal = 1000.0 + (i % 7) * 250.5;
        const double interest = principal * 0.015;
        rows.appendRow({i + 1, QStringLiteral("D2024%1").arg(10000 + i), names[i % names.size()],
                        i % 12 + 1, QDate(2024, 1, 1).addDays(i * 3), principal, interest,
                        principal + interest, i % 3 == 0 ? 1 : 0,
                        i % 4 == 0 ? QStringLiteral("电话催收，答应月底还款") : QString()});
    }
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
    // With no argument, the pictures go to the temporary folder.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath());

    DataGrid grid;
    grid.setColumns(dueListColumns());
    setupGrid(grid);
    grid.setSortToggle(&SortToggle::shared());
    grid.setRows(dueListRows(40));
    // Toggles the sort on PayTotal as a click on its title would, before the first picture.
    grid.toggleSortOnTitleClick(grid.findColumnByField("PayTotal"));
    grid.resize(760, 360);
    grid.show();
    QApplication::processEvents();
    grid.grab().save(out.filePath("grid.png"));

    grid.setFilterText(grid.findColumnByField("ClientName"), QStringLiteral("张三"));
    grid.resize(500, 300);
    QApplication::processEvents();
    grid.grab().save(out.filePath("grid-filtered-narrow.png"));
    // Clearing the filter again lets the printed pages and the preview use all 40 rows.
    grid.setFilterText(grid.findColumnByField("ClientName"), QString());

    // The first and the last page of the printed list on A4 at 100 dots per inch.
    const QPageLayout page = defaultGridPageLayout(grid.model());
    const double dpi = 100;
    const QSizeF inches = page.paintRect(QPageLayout::Inch).size();
    // The layout works in 96 units per inch of the printable area, while painting below uses 100
    // dots per inch, which is passed to paintGridPage separately.
    const GridPrintLayout layout(grid.model(), QStringLiteral("禾川民间借贷管理软件"),
                                 QSizeF(inches.width() * 96, inches.height() * 96), true);
    // With a single page both indexes are 0, and print-page1.png is written twice.
    for (int p : {0, layout.pageCount() - 1}) {
        const QSizeF full = page.fullRect(QPageLayout::Inch).size() * dpi;
        QImage image(full.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The painted area is offset by the page margins, since its top-left is the paint rect's
        // corner scaled by dpi inside the full-page image.
        const QRectF area(page.paintRect(QPageLayout::Inch).topLeft() * dpi, inches * dpi);
        paintGridPage(painter, layout, p, area, dpi);
        // The painter is ended before saving so that all drawing is in the image.
        painter.end();
        image.save(out.filePath(QStringLiteral("print-page%1.png").arg(p + 1)));
    }

    ScriptedPrompter prompter;
    GridPreviewDialog preview(grid.model(), QStringLiteral("禾川民间借贷管理软件"), true, prompter);
    // The window state is cleared so the dialog takes the plain 1000 by 700 size set next.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1000, 700);
    preview.show();
    QApplication::processEvents();
    preview.grab().save(out.filePath("preview.png"));
    // Always returns 0, whatever the saves returned.
    return 0;
}
