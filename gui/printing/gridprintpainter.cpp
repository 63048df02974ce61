/*
 * Paints a GridPrintLayout page by page on any QPainter device, and wraps this for printers and
 * PDF files. paintGridPage draws in grid pixels under a painter scale derived from the device
 * resolution and the layout's scale, so the layout's measures are used as they are. Every text
 * goes through drawPrintText, which can also collect it. printGridPages builds the layout from the
 * printer's printable area, then paints each page and the optional extra page. printGridToPdf adds
 * a pass that rewrites the written file's text layer from the collected characters.
 */
#include "gui/printing/gridprintpainter.h"

#include "gui/printing/gridprintlayout.h"
#include "gui/printing/pdftextlayer.h"
#include "gui/widgets/gridmodel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace lend {

namespace {

constexpr double gridDpi = 96;
constexpr double textMargin = 3;
constexpr double lineWidth = 0.6;

QFont tableFont(double pixels, bool bold = false)
{
    QFont font = QApplication::font();
    // The size is truncated to whole pixels.
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

void drawCellText(QPainter &painter, const QRectF &cell, const QString &text,
                  Qt::Alignment alignment, QString *drawn)
{
    const QRectF inner = cell.adjusted(textMargin, 0, -textMargin, 0);
    // Text too long for its cell ends in an ellipsis instead of running into the next cell. The
    // margin keeps the text off the cell lines.
    const QString shown =
        QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, inner.width());
    drawPrintText(painter, inner, static_cast<int>(alignment | Qt::AlignVCenter), shown, drawn);
}

QSizeF gridPixels(const QPrinter &printer)
{
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    // Converts device pixels to grid pixels. For example, an area 9000 wide at 1200 dpi is
    // 9000×96/1200 = 720.
    const double factor = gridDpi / printer.resolution();
    return {area.width() * factor, area.height() * factor};
}

} // namespace

void paintGridPage(QPainter &painter, const GridPrintLayout &layout, int pageIndex,
                   const QRectF &area, double dotsPerInch, QString *drawn)
{
    const GridPrintLayout::Page &page = layout.pages()[pageIndex];
    const GridPrintLayout::Band &band = layout.bands()[page.band];
    // One grid pixel becomes k device units. For example, 600 dpi at scale 0.8 gives 600/96×0.8 =
    // 5.
    const double k = dotsPerInch / gridDpi * layout.scale();
    const double width = area.width() / k;
    const double height = area.height() / k;
    // A band narrower than the page is centred; a wider one starts at the left edge.
    const double left = std::max(0.0, (width - band.width) / 2);

    // The painter is shared by every page and the extra page, so the transform and pen set here
    // must not outlive this page.
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(k, k);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(lineWidth);
    painter.setPen(pen);

    if (!layout.title().isEmpty()) {
        painter.setFont(tableFont(18, true));
        drawPrintText(painter, QRectF(0, 0, width, GridPrintLayout::titleHeight - 6),
                      Qt::AlignCenter, layout.title(), drawn);
    }

    double y = layout.headingTop();
    painter.setFont(tableFont(12, true));
    for (const TitleBlock &block : layout.headerBlocks(page.band)) {
        const int last = block.firstColumn + block.columnCount - 1;
        // A heading block spans band positions, from its first column's left edge to its last
        // column's right edge. For example, with x 0,80,200 and widths 80,120,60, a block over
        // positions 1..2 is 200+60−80 = 180 wide.
        const QRectF cell(left + band.x[block.firstColumn],
                          y + block.firstLevel * GridPrintLayout::lineHeight,
                          band.x[last] + band.widths[last] - band.x[block.firstColumn],
                          block.levelCount * GridPrintLayout::lineHeight);
        painter.fillRect(cell, QColor(235, 235, 235));
        painter.drawRect(cell);
        drawCellText(painter, cell, block.text, Qt::AlignHCenter, drawn);
    }
    // Body rows start below all heading levels, however deep this band's own blocks go.
    y += layout.headerLevelCount() * GridPrintLayout::lineHeight;

    // Each call draws one row across the band and moves the shared y down by one row.
    const auto drawRow = [&](int row) {
        for (int i = 0; i < band.columns.size(); ++i) {
            const QRectF cell(left + band.x[i], y, band.widths[i], GridPrintLayout::rowHeight);
            painter.drawRect(cell);
            drawCellText(painter, cell, layout.cellText(band.columns[i], row),
                         layout.alignment(band.columns[i]), drawn);
        }
        y += GridPrintLayout::rowHeight;
    };
    painter.setFont(tableFont(12));
    for (int row = page.firstRow; row < page.firstRow + page.rowCount; ++row)
        drawRow(row);
    if (page.footer) {
        painter.setFont(tableFont(12, true));
        painter.fillRect(QRectF(left, y, band.width, GridPrintLayout::rowHeight),
                         QColor(245, 245, 245));
        // Passing rowCount() as the row makes cellText return footer texts.
        drawRow(layout.rowCount());
    }

    if (layout.pageNumbers()) {
        painter.setFont(tableFont(11));
        // The page number sits at the bottom of the printable area. The total counts table pages
        // only, not the extra page.
        drawPrintText(
            painter,
            QRectF(0, height - GridPrintLayout::pageNumberHeight, width,
                   GridPrintLayout::pageNumberHeight),
            Qt::AlignCenter,
            QStringLiteral("第 %1 页，共 %2 页").arg(pageIndex + 1).arg(layout.pageCount()), drawn);
    }
    painter.restore();
}

int printGridPages(QPrinter &printer, const GridModel &model, const QString &title,
                   bool pageNumbers, const ExtraPage &extraPage, QString *drawn)
{
    // The layout comes from the printer's current page rect, so the paper chosen in the preview
    // decides the bands and rows.
    const GridPrintLayout layout(model, title, gridPixels(printer), pageNumbers);
    QPainter painter;
    // A painter that cannot start, such as on an unwritable output file, gives 0 pages.
    if (!painter.begin(&printer))
        return 0;
    const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    for (int page = 0; page < layout.pageCount(); ++page) {
        // New pages are started only between pages, so no blank page leads the output.
        if (page > 0)
            printer.newPage();
        paintGridPage(painter, layout, page, area, printer.resolution(), drawn);
    }
    if (extraPage) {
        printer.newPage();
        extraPage(painter, area);
    }
    painter.end();
    return layout.pageCount() + (extraPage ? 1 : 0);
}

QPageLayout defaultGridPageLayout(const GridModel &model)
{
    const QMarginsF margins(10, 10, 10, 10);
    const QPageLayout portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins,
                               QPageLayout::Millimeter);
    // The A4 portrait printable area is 190 mm wide, about 7.48 in, or roughly 718 grid pixels to
    // compare with the list's width.
    const QSizeF inches = portrait.paintRect(QPageLayout::Inch).size();
    const QSizeF pixels(inches.width() * gridDpi, inches.height() * gridDpi);
    if (!GridPrintLayout::wantsLandscape(model, pixels))
        return portrait;
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, margins,
                       QPageLayout::Millimeter);
}

int printGridToPdf(const QString &path, const GridModel &model, const QString &title,
                   bool pageNumbers, const QPageLayout &pageLayout, const ExtraPage &extraPage)
{
    int pages = 0;
    QString drawn;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(pageLayout);
        printer.setDocName(title);
        pages = printGridPages(printer, model, title, pageNumbers, extraPage, &drawn);
    }
    // Glyph indexes are looked up in the regular and bold table fonts, which the cells, heading
    // and footer are drawn in.
    const QList<QRawFont> fonts{QRawFont::fromFont(tableFont(12)),
                                QRawFont::fromFont(tableFont(12, true))};
    // The repair runs only after pages were written. A file that cannot be rewritten is reported
    // as 0 pages.
    if (pages > 0 && !repairTextLayerOfFile(path, TextLayerCharacters(drawn, fonts)))
        return 0;
    return pages;
}

} // namespace lend
