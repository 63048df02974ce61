// The table model behind a DataGrid: the fetched rows seen through the grid's columns, in the
// grid's local sort order and through its filter row. No rows are copied: the model keeps a
// list of row numbers into the RowSet, so sorting and filtering 200,000 rows moves ints only.
#pragma once

#include "gui/widgets/gridcolumn.h"
#include "gui/widgets/rowset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>

#include <functional>

namespace lend {

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);

    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    GridColumn &column(int column) { return m_columns[column]; }

    // The query ran: the list is open with these rows, in query order. Every column's field
    // must be among the rows' fields (std::invalid_argument otherwise). The filter row stays.
    void setRows(RowSet rows);
    // The list is closed: never queried, or its query failed. No rows.
    void closeRows();
    // Takes one record out of the list, as after deleting it, without querying again.
    void removeRecord(int sourceRow);
    bool isOpen() const { return m_open; }
    const RowSet &rows() const { return m_rows; }

    // Rows shown, after the filter, and the RowSet row behind a shown row.
    int shownRowCount() const { return static_cast<int>(m_shown.size()); }
    int sourceRow(int shownRow) const { return m_shown[shownRow]; }
    int shownRowOf(int sourceRow) const; // -1 when filtered out
    const QVariant &value(int shownRow, int column) const;
    QString cellText(int shownRow, int column) const;
    // The column's alignment: as set, or for Auto right when its first non-empty value is a
    // number, left otherwise.
    Qt::Alignment alignment(int column) const;

    // Local sort of the fetched rows by the column's field; equal values keep query order,
    // NULL comes first ascending. Lasts until the rows are set again.
    void sortByColumn(int column, Qt::SortOrder order);

    // The filter row: a column's filter text keeps the rows whose shown text equals it, when
    // some row shows exactly that text (a value picked from the list); otherwise the rows whose
    // shown text contains it, ignoring case. Filters of several columns all apply; an empty
    // text drops the column's filter.
    void setFilterText(int column, const QString &text);
    QString filterText(int column) const;
    // The distinct shown texts of the column over the rows the other columns' filters keep,
    // sorted by value: the drop-down list of its filter cell.
    QStringList filterValues(int column) const;

    // The footer cell's text over the rows shown.
    QString footerText(int column) const;
    bool hasFooter() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setHint(const QString &hint) { m_hint = hint; }
    // The background of a record's row; an invalid colour leaves the grid's own.
    using RowBackground = std::function<QColor(const RowSet &rows, int sourceRow)>;
    void setRowBackground(RowBackground background) { m_background = std::move(background); }

signals:
    void footersChanged();

private:
    struct Filter
    {
        QString text;
        bool exact = false;
    };
    bool passesFilters(int sourceRow, int exceptColumn) const;
    bool matches(int sourceRow, int column, const Filter &filter) const;
    void resolveFilterModes();
    void applyFilters();
    void updateFooters();
    QString columnText(int sourceRow, int column) const;

    QList<GridColumn> m_columns;
    QList<int> m_fieldOfColumn;
    QList<Qt::Alignment> m_alignments;
    RowSet m_rows;
    bool m_open = false;
    QList<int> m_order; // every row, in sort order
    QList<int> m_shown; // m_order through the filters
    QHash<int, Filter> m_filters;
    QList<double> m_sums;
    QString m_hint;
    RowBackground m_background;
};

} // namespace lend
