// Drawing the pages of a printed list on any paint device: a printer, a PDF file, the
// preview, or an image.
#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

namespace lend {

class GridModel;
class GridPrintLayout;

// Draws page `page` of the layout into `area` (the printable area in the painter's device
// units) on a device of `dotsPerInch`; the texts drawn are added to `drawn` when given.
void paintGridPage(QPainter &painter, const GridPrintLayout &layout, int page, const QRectF &area,
                   double dotsPerInch, QString *drawn = nullptr);

// One more page after the table, drawn into `area` (the printable area in device units): the
// chart of a report printed with it.
using ExtraPage = std::function<void(QPainter &painter, const QRectF &area)>;

// Lays the list out on the printer's paper and prints every page, then the extra page if
// there is one; returns the page count, or 0 when the printer cannot be started (a file that
// cannot be written).
int printGridPages(QPrinter &printer, const GridModel &model, const QString &title,
                   bool pageNumbers, const ExtraPage &extraPage = {}, QString *drawn = nullptr);

// A4 with 10 mm margins, across the page when the list is wider than the paper is.
QPageLayout defaultGridPageLayout(const GridModel &model);

// Prints the list into a PDF file whose text can be searched and copied as shown; returns the
// pages written, 0 when the file cannot be written.
int printGridToPdf(const QString &path, const GridModel &model, const QString &title,
                   bool pageNumbers, const QPageLayout &pageLayout,
                   const ExtraPage &extraPage = {});

} // namespace lend
