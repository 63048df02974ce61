// Printing a bill: its layout on A4 portrait paper, drawn on any paint device (the preview, a
// printer, a PDF file, an image). The first page carries the heading, the party and the
// figures; the schedule runs on over as many pages as it needs, its column titles repeated on
// each, the totals under its last row; the remark and the signing lines close the last page.
// Every page shows the business name, the bill number and "第 n 页，共 m 页". Measures are
// 1/96 inch.
#pragma once

#include "gui/printing/bill.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QPrinter;

namespace lend {

class Prompter;

class BillLayout
{
public:
    static constexpr double businessHeight = 34;
    static constexpr double titleHeight = 28;
    static constexpr double numberHeight = 22;
    static constexpr double sectionHeight = 26;
    static constexpr double fieldHeight = 22;
    static constexpr double tableTitleHeight = 24;
    static constexpr double rowHeight = 20;
    static constexpr double remarkHeight = 44;
    static constexpr double signatureHeight = 70;
    static constexpr double pageNumberHeight = 22;
    static constexpr double labelWidth = 86;

    struct Page
    {
        bool head = false; // party and figures
        int firstRow = 0;
        int rowCount = 0;
        bool totals = false;
        bool tail = false; // remark and signing lines
    };

    // `page` is the printable area.
    BillLayout(const Bill &bill, QSizeF page);

    const Bill &bill() const { return m_bill; }
    QSizeF pageSize() const { return m_page; }
    const QList<Page> &pages() const { return m_pages; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // Widths of the schedule's columns across the page.
    const QList<double> &columnWidths() const { return m_widths; }

    // Heights of the blocks: the top of every page, the party and figures, the closing part.
    double topHeight() const;
    double headHeight() const;
    double tailHeight() const;
    static int fieldRows(int fields) { return (fields + 1) / 2; }

private:
    void layoutColumns();
    void layoutPages();

    Bill m_bill;
    QSizeF m_page;
    QList<double> m_widths;
    QList<Page> m_pages;
};

// Draws page `page` into `area` (device units) of a device of `dotsPerInch`; the texts drawn
// are added to `drawn` when given.
void paintBillPage(QPainter &painter, const BillLayout &layout, int page, const QRectF &area,
                   double dotsPerInch, QString *drawn = nullptr);

// A4 portrait with 15 mm margins.
QPageLayout billPageLayout();

// Prints every page; the page count, 0 when the printer cannot start.
int printBill(QPrinter &printer, const Bill &bill, QString *drawn = nullptr);

// Writes the bill as a PDF file whose text can be searched and copied as it is shown; the
// page count, 0 when the file cannot be written.
int printBillToPdf(const QString &path, const Bill &bill);

// The print preview of a bill, with printing and "保存为PDF".
class BillPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    BillPreviewDialog(Bill bill, Prompter &prompter, QWidget *parent = nullptr);

    void saveAsPdf();

private:
    Bill m_bill;
    Prompter &m_prompter;
};

void previewBill(const Bill &bill, Prompter &prompter, QWidget *parent);

} // namespace lend
