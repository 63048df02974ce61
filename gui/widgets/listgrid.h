// A list's grid built from the list's column definitions beside its query
// (core/store/listcolumn.h): a grid column per definition and the query's rows as the grid holds
// them.
#pragma once

#include "core/store/listcolumn.h"
#include "gui/widgets/gridcolumn.h"
#include "gui/widgets/rowset.h"

#include <vector>

namespace lend {

// The display format of a column: a number pattern with `decimals` for amounts, decimals and
// codes the grid shows as numbers, a date pattern for dates and stamps, none for the rest.
QString gridDisplayFormat(ColumnKind kind, int decimals);
// A sum takes the column's own display format.
GridFooter gridFooter(const ColumnFooter &footer, const QString &displayFormat);
// A value as RowSet holds it: dates without a time of day as QDate, stamps as QDateTime.
QVariant gridValue(const ColumnValue &value);

template <typename Row> GridColumn gridColumn(const ListColumn<Row> &column)
{
    GridColumn grid;
    grid.field = column.field;
    grid.title = column.title;
    grid.width = column.width;
    grid.visible = !column.hidden;
    grid.displayFormat = column.gridFormat.isEmpty()
                             ? gridDisplayFormat(column.kind, column.decimals)
                             : column.gridFormat;
    for (qsizetype code = 0; code < column.gridCodes(); ++code) {
        grid.keyList << QString::number(code);
        grid.pickList << column.codeCaptions.at(code);
    }
    grid.footer = gridFooter(column.footer, grid.displayFormat);
    return grid;
}

template <typename Row> QList<GridColumn> gridColumns(const ListColumns<Row> &columns)
{
    QList<GridColumn> grid;
    for (const ListColumn<Row> &column : columns)
        grid << gridColumn(column);
    return grid;
}

// Every column's field, hidden ones included, in the columns' order.
template <typename Row>
RowSet gridRows(const ListColumns<Row> &columns, const std::vector<Row> &rows)
{
    QStringList fields;
    for (const ListColumn<Row> &column : columns)
        fields << column.field;
    RowSet set(fields);
    set.reserve(static_cast<int>(rows.size()));
    for (const Row &row : rows) {
        QList<QVariant> values;
        values.reserve(static_cast<qsizetype>(columns.size()));
        for (const ListColumn<Row> &column : columns)
            values << gridValue(column.value(row));
        set.appendRow(std::move(values));
    }
    return set;
}

} // namespace lend
