/*
 * Lays out and prints bills in units of 1/96 inch. BillLayout measures the schedule's columns and
 * splits its rows into Pages once, when it is built. paintBillPage then draws one Page, scaling
 * those units to the device's resolution. printBill builds the layout from the printer's page size
 * and paints every page, starting a new page between them. printBillToPdf also collects every
 * drawn text and uses it to repair the PDF's text layer; BillPreviewDialog repaints from its own
 * copy of the bill on every request and adds a PDF save action.
 */
#include "gui/printing/billprinting.h"

#include "gui/printing/pdftextlayer.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace lend {

namespace {

// Layout units per inch; pagePixels and paintBillPage convert between these units and device dots
// with it.
constexpr double billDpi = 96;
// Padding inside each cell on the left and on the right; layoutColumns counts it twice in every
// width.
constexpr double textMargin = 4;
constexpr double lineWidth = 0.6;
constexpr double tableFontPixels = 12;

// The pixel size is truncated to an int.
QFont billFont(double pixels, bool bold = false)
{
    QFont font = QApplication::font();
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

QSizeF pagePixels(const QPrinter &printer)
{
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    // For example, a 9000-dot-wide page rect at 1200 dpi gives 9000 × 96 / 1200 = 720 units.
    const double factor = billDpi / printer.resolution();
    return {area.width() * factor, area.height() * factor};
}

void drawCell(QPainter &painter, const QRectF &cell, const QString &text, Qt::Alignment alignment,
              QString *drawn)
{
    const QRectF inner = cell.adjusted(textMargin, 0, -textMargin, 0);
    // Text too wide for the padded cell is cut off with an ellipsis on the right; it is always
    // centred vertically, and drawPrintText also adds it to `drawn`.
    const QString shown =
        QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, inner.width());
    drawPrintText(painter, inner, static_cast<int>(alignment | Qt::AlignVCenter), shown, drawn);
}

} // namespace

BillLayout::BillLayout(const Bill &bill, QSizeF page) : m_bill(bill), m_page(page)
{
    layoutColumns();
    layoutPages();
}

double BillLayout::topHeight() const
{
    // 34 + 28 + 22 = 84 units on every page.
    return businessHeight + titleHeight + numberHeight;
}

double BillLayout::headHeight() const
{
    // An empty list adds nothing, matching paintBillPage, which skips an empty block. For example,
    // five party fields give 26 + 3 × 22 = 92.
    double height = 0;
    if (!m_bill.party.isEmpty())
        height += sectionHeight + fieldRows(int(m_bill.party.size())) * fieldHeight;
    if (!m_bill.figures.isEmpty())
        height += sectionHeight + fieldRows(int(m_bill.figures.size())) * fieldHeight;
    return height;
}

double BillLayout::tailHeight() const
{
    // 44 + 70 = 114 units.
    return remarkHeight + signatureHeight;
}

// Each column as wide as its widest text, the whole table then stretched or squeezed to the
// width of the page.
void BillLayout::layoutColumns()
{
    const BillTable &table = m_bill.schedule;
    const QFontMetricsF body(billFont(tableFontPixels));
    const QFontMetricsF bold(billFont(tableFontPixels, true));
    m_widths.clear();
    double total = 0;
    for (int column = 0; column < table.titles.size(); ++column) {
        // Titles and totals are measured in bold, cells in regular; value() gives an empty text
        // where a row or the totals are shorter than the titles.
        double width = bold.horizontalAdvance(table.titles[column]);
        for (const QStringList &row : table.rows)
            width = std::max(width, body.horizontalAdvance(row.value(column)));
        width = std::max(width, bold.horizontalAdvance(table.totals.value(column)));
        // For example, a widest text of 60 gives 60 + 8 + 4 = 72.
        width += 2 * textMargin + 4;
        m_widths << width;
        total += width;
    }
    // Every width is at least 12, so this returns only when there are no columns.
    if (total <= 0)
        return;
    // The same factor stretches or squeezes every column; for example, columns totalling 600 on a
    // 720-wide page are each scaled by 1.2.
    const double factor = m_page.width() / total;
    for (double &width : m_widths)
        width *= factor;
}

// Rows fill each page under the repeated column titles; the totals stay with the last rows;
// the remark and the signing lines go on a page of their own when the last one is full.
void BillLayout::layoutPages()
{
    const int rowCount = int(m_bill.schedule.rows.size());
    const bool hasTotals = !m_bill.schedule.totals.isEmpty();
    // For example, a page 1000 high leaves 1000 − 84 − 22 = 894 for the head, the table and the
    // tail.
    const double body = m_page.height() - topHeight() - pageNumberHeight;
    int row = 0;
    bool first = true;
    while (true) {
        Page page;
        page.head = first;
        // For example, with a 92-unit head the first page has 894 − 92 − 26 − 24 = 752 left, and
        // floor(752 / 20) = 37 lines fit.
        double room = body - (first ? headHeight() : 0) - sectionHeight - tableTitleHeight;
        const int left = rowCount - row;
        const int fit = std::max(0, int(std::floor(room / rowHeight)));
        const int lines = left + (hasTotals ? 1 : 0);
        // An empty schedule without totals has 0 lines and always ends here on the first pass.
        // With 30 rows plus totals, 31 ≤ 37 lines fit, leaving 752 − 620 = 132 ≥ 114, so the tail
        // shares the page.
        if (lines <= fit) {
            page.firstRow = row;
            page.rowCount = left;
            page.totals = hasTotals;
            room -= lines * rowHeight;
            page.tail = room >= tailHeight();
            m_pages << page;
            if (!page.tail)
                m_pages << Page{false, rowCount, 0, false, true};
            return;
        }
        // Not all fits: as many rows as the page takes, one fewer when the totals alone would
        // stand on the next page; at least one row on a page after the first, so it ends.
        int take = left <= fit ? left - 1 : fit;
        // On the first page take may be 0, for example a single row with totals and room for one
        // line, so the schedule starts on the next page. On any later page at least one row is
        // taken, so the loop advances.
        if (take <= 0 && !first)
            take = std::min(left, 1);
        page.firstRow = row;
        page.rowCount = std::max(take, 0);
        row += page.rowCount;
        m_pages << page;
        first = false;
    }
}

void paintBillPage(QPainter &painter, const BillLayout &layout, int pageIndex, const QRectF &area,
                   double dotsPerInch, QString *drawn)
{
    const auto text = [&painter, drawn](const QRectF &rect, int flags, const QString &shown) {
        drawPrintText(painter, rect, flags, shown, drawn);
    };
    const Bill &bill = layout.bill();
    const BillLayout::Page &page = layout.pages()[pageIndex];
    // Device dots per layout unit, for example 1200 / 96 = 12.5. The width and height below are
    // the area in layout units.
    const double k = dotsPerInch / billDpi;
    const double width = area.width() / k;
    const double height = area.height() / k;

    // Saved and restored, so the caller's transform, pen and font are left as they were.
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(k, k);
    QPen pen(Qt::black);
    pen.setWidthF(lineWidth);
    painter.setPen(pen);

    double y = 0;
    painter.setFont(billFont(20, true));
    text(QRectF(0, y, width, BillLayout::businessHeight), Qt::AlignCenter, bill.businessName);
    y += BillLayout::businessHeight;
    painter.setFont(billFont(16, true));
    text(QRectF(0, y, width, BillLayout::titleHeight), Qt::AlignCenter, bill.title);
    y += BillLayout::titleHeight;
    painter.setFont(billFont(12));
    // The bill number takes the left half of the line and the printing date the right half.
    text(QRectF(0, y, width / 2, BillLayout::numberHeight), Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("单号：") + bill.billId);
    text(QRectF(width / 2, y, width / 2, BillLayout::numberHeight),
         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("打印日期：") + bill.printedOn);
    y += BillLayout::numberHeight;

    const auto section = [&](const QString &title) {
        painter.setFont(billFont(13, true));
        text(QRectF(0, y, width, BillLayout::sectionHeight), Qt::AlignLeft | Qt::AlignBottom,
             title);
        y += BillLayout::sectionHeight;
    };
    // Fields two to a row: a shaded label cell and its value.
    const auto fields = [&](const QList<BillField> &list) {
        const double half = width / 2;
        for (int i = 0; i < list.size(); ++i) {
            // Even indexes go left and odd ones right; for example, index 3 is the right cell of
            // the second row.
            const double x = (i % 2) * half;
            const double top = y + (i / 2) * BillLayout::fieldHeight;
            const QRectF label(x, top, BillLayout::labelWidth, BillLayout::fieldHeight);
            const QRectF value(x + BillLayout::labelWidth, top, half - BillLayout::labelWidth,
                               BillLayout::fieldHeight);
            painter.fillRect(label, QColor(240, 240, 240));
            painter.drawRect(label);
            painter.drawRect(value);
            painter.setFont(billFont(12, true));
            drawCell(painter, label, list[i].label, Qt::AlignLeft, drawn);
            painter.setFont(billFont(12));
            drawCell(painter, value, list[i].value, Qt::AlignLeft, drawn);
        }
        // For example, three fields take two rows, so y advances by 44.
        y += BillLayout::fieldRows(int(list.size())) * BillLayout::fieldHeight;
    };
    if (page.head) {
        if (!bill.party.isEmpty()) {
            section(bill.partyTitle);
            fields(bill.party);
        }
        if (!bill.figures.isEmpty()) {
            section(bill.figuresTitle);
            fields(bill.figures);
        }
    }

    const BillTable &table = bill.schedule;
    const QList<double> &widths = layout.columnWidths();
    // Missing cells are drawn empty. Titles are centred; other lines use the column's alignment,
    // or left when it has none.
    const auto tableLine = [&](const QStringList &cells, bool titles, double lineHeight) {
        double x = 0;
        for (int column = 0; column < widths.size(); ++column) {
            const QRectF cell(x, y, widths[column], lineHeight);
            if (titles)
                painter.fillRect(cell, QColor(235, 235, 235));
            painter.drawRect(cell);
            drawCell(painter, cell, cells.value(column),
                     titles ? Qt::AlignHCenter : table.alignments.value(column, Qt::AlignLeft),
                     drawn);
            x += widths[column];
        }
        y += lineHeight;
    };
    // The table is drawn on pages with rows or totals, and on the head page of an empty schedule
    // so its titles still appear. A tail-only page skips it, and so does a first page that got no
    // rows.
    if (page.rowCount > 0 || page.totals || (page.head && table.rows.isEmpty())) {
        // Pages after the first get "（续）" after the title.
        section(pageIndex == 0 || page.head ? bill.scheduleTitle
                                            : bill.scheduleTitle + QStringLiteral("（续）"));
        painter.setFont(billFont(tableFontPixels, true));
        tableLine(table.titles, true, BillLayout::tableTitleHeight);
        painter.setFont(billFont(tableFontPixels));
        for (int row = page.firstRow; row < page.firstRow + page.rowCount; ++row)
            tableLine(table.rows[row], false, BillLayout::rowHeight);
        if (page.totals) {
            painter.setFont(billFont(tableFontPixels, true));
            tableLine(table.totals, false, BillLayout::rowHeight);
        }
    }

    if (page.tail) {
        painter.setFont(billFont(12));
        // The remark starts 6 units below the table and wraps within the 38 units left.
        text(QRectF(0, y + 6, width, BillLayout::remarkHeight - 6),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             QStringLiteral("备注：") + bill.remark);
        y += BillLayout::remarkHeight;
        const int signers = int(bill.signatures.size());
        // The signers share the width equally; with none, the loop is skipped and nothing is
        // divided. For example, two signers on 720 units get 360 each, of which 348 is used.
        for (int i = 0; i < signers; ++i) {
            const double x = i * width / signers;
            const QRectF line(x, y + 16, width / signers - 12, 24);
            text(line, Qt::AlignLeft | Qt::AlignVCenter, bill.signatures[i] + QStringLiteral("："));
            // The underline starts 110 units into the signer's share, leaving room for the label
            // before it.
            painter.drawLine(QPointF(x + 110, line.bottom()), QPointF(line.right(), line.bottom()));
            text(QRectF(x, line.bottom() + 6, width / signers - 12, 22),
                 Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("日期：    年    月    日"));
        }
    }

    painter.setFont(billFont(11));
    // Placed at the bottom of the page whatever y has reached.
    text(QRectF(0, height - BillLayout::pageNumberHeight, width, BillLayout::pageNumberHeight),
         Qt::AlignCenter,
         QStringLiteral("第 %1 页，共 %2 页").arg(pageIndex + 1).arg(layout.pageCount()));
    painter.restore();
}

QPageLayout billPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

int printBill(QPrinter &printer, const Bill &bill, QString *drawn)
{
    // The layout is measured in the same units paintBillPage scales back to the device with the
    // printer's resolution.
    const BillLayout layout(bill, pagePixels(printer));
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    for (int page = 0; page < layout.pageCount(); ++page) {
        // newPage comes only between pages, so no blank page follows the last one.
        if (page > 0)
            printer.newPage();
        paintBillPage(painter, layout, page, area, printer.resolution(), drawn);
    }
    painter.end();
    return layout.pageCount();
}

int printBillToPdf(const QString &path, const Bill &bill)
{
    int pages = 0;
    QString drawn;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(billPageLayout());
        printer.setDocName(bill.title + QLatin1Char(' ') + bill.billId);
        pages = printBill(printer, bill, &drawn);
    }
    // The drawn texts are passed with the regular and bold table fonts.
    const QList<QRawFont> fonts{QRawFont::fromFont(billFont(tableFontPixels)),
                                QRawFont::fromFont(billFont(tableFontPixels, true))};
    // No pages means nothing to repair and 0; a failed repair also turns the result into 0.
    if (pages > 0 && !repairTextLayerOfFile(path, TextLayerCharacters(drawn, fonts)))
        return 0;
    return pages;
}

BillPreviewDialog::BillPreviewDialog(Bill bill, Prompter &prompter, QWidget *parent)
    : QPrintPreviewDialog(parent), m_bill(std::move(bill)), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("打印预览窗口"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    printer()->setPageLayout(billPageLayout());
    printer()->setDocName(m_bill.title + QLatin1Char(' ') + m_bill.billId);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *printer) { printBill(*printer, m_bill); });
    // The PDF action is added only when the preview has a toolbar to put it on.
    if (auto *toolBar = findChild<QToolBar *>()) {
        toolBar->addSeparator();
        QAction *pdf = toolBar->addAction(QStringLiteral("保存为PDF"));
        pdf->setObjectName(QStringLiteral("saveAsPdfAction"));
        nameControl(toolBar->widgetForAction(pdf), QStringLiteral("saveAsPdfButton"),
                    QStringLiteral("保存为PDF"));
        connect(pdf, &QAction::triggered, this, &BillPreviewDialog::saveAsPdf);
    }
}

void BillPreviewDialog::saveAsPdf()
{
    const QString path =
        m_prompter.saveFile(QStringLiteral("保存为PDF"), m_bill.billId + QStringLiteral(".pdf"),
                            QStringLiteral("PDF文件(*.pdf)"), QStringLiteral("pdf"));
    // An empty path means the save was cancelled, so nothing is written or reported.
    if (path.isEmpty())
        return;
    if (printBillToPdf(path, m_bill) == 0)
        m_prompter.warning(QStringLiteral("保存PDF文件发生错误！"));
}

// Runs the preview modally on a copy of the bill.
void previewBill(const Bill &bill, Prompter &prompter, QWidget *parent)
{
    BillPreviewDialog preview(bill, prompter, parent);
    preview.exec();
}

} // namespace lend
