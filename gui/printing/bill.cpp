/*
 * Copies a GridModel's visible columns into a BillTable, remembering their indexes so every row
 * and the footer take cells from the same columns in the same order.
 */
#include "gui/printing/bill.h"

#include "gui/widgets/gridmodel.h"

namespace lend {

BillTable billTable(const GridModel &model)
{
    BillTable table;
    QList<int> columns;
    for (int column = 0; column < model.columnCount(); ++column) {
        const GridColumn &c = model.columns()[column];
        if (!c.visible)
            continue;
        columns << column;
        // For example "本金|应还" becomes "本金 应还".
        table.titles << QString(c.title).replace(QLatin1Char('|'), QLatin1Char(' '));
        table.alignments << model.alignment(column);
    }
    // Only the rows the model reports as shown are copied.
    for (int row = 0; row < model.shownRowCount(); ++row) {
        QStringList cells;
        for (int column : columns)
            cells << model.cellText(row, column);
        table.rows << cells;
    }
    if (model.hasFooter()) {
        for (int column : columns)
            table.totals << model.footerText(column);
    }
    return table;
}

} // namespace lend
