// DataGrid: the read-only list grid of every window. One QTableView over a GridModel, with
// multi-level titles, a filter row, local title-click sorting, and a footer row.
//
//   auto *grid = new DataGrid(this);
//   grid->setColumns({{.field = "ID", .visible = false},
//                     {.field = "BillID", .title = "借贷单号",
//                      .footer = GridFooter::staticText("合计")},
//                     {.field = "ClientName", .title = "顾客名称",
//                      .footer = GridFooter::count("0条")},
//                     {.field = "PayTotal", .title = "最近应还|应归还", .displayFormat = "0.00",
//                      .footer = GridFooter::sum("0.00")}});
//   setupGrid(*grid);                               // filter row, row sizing
//   grid->setSortToggle(&SortToggle::shared());     // title clicks sort (SortAscending)
//   grid->setHint("鼠标双击编辑/查看合同资料");
//   grid->setRows(rowsFromQuery);                   // the list is open
//   connect(grid, &DataGrid::rowDoubleClicked, ...); // a RowSet row number
//
// Widths survive in DB/DBGridEhN.txt (gridlayoutfile.h); exportGridToExcel (gridexport.h)
// and previewGrid (gui/printing/gridpreviewdialog.h) take a grid as it stands.
#pragma once

#include "gui/widgets/gridcolumn.h"
#include "gui/widgets/rowset.h"

#include <QFrame>

#include <functional>

class QScrollBar;
class QTableView;

namespace lend {

class GridFooterBar;
class GridHeader;
class GridModel;
class SortToggle;

class DataGrid : public QFrame
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // Columns in grid order, hidden ones included. Drops rows, sort and filters.
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn> &columns() const;
    // FindColumnByField: the first column whose field equals `field` without case, or -1.
    int findColumnByField(const QString &field) const;
    // Pixels; a hidden column keeps its width for the layout file.
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

    // The query ran: shows its rows (the sort of the previous rows ends, filters stay).
    void setRows(RowSet rows);
    // The query failed or never ran: the list is closed and empty.
    void closeRows();
    bool isQueried() const;
    // Takes a deleted record out of the list; the next row becomes current.
    void removeRecord(int sourceRow);

    // The RowSet row of the current line, -1 when the list is empty; and a field of it.
    int currentRow() const;
    QVariant currentValue(const QString &field) const;
    void setCurrentRow(int sourceRow);

    // Names the grid `objectName` and its table `objectName` + "View", which a screen reader
    // reads as `accessibleName`.
    void setControlName(const QString &objectName, const QString &accessibleName);

    void setHint(const QString &hint);
    // Paints some records' rows, e.g. repaid agreement lines; the selected row keeps the
    // selection colour.
    void setRowBackground(std::function<QColor(const RowSet &rows, int sourceRow)> background);
    void setRowHeight(int pixels);
    int rowHeight() const;
    // Whether the user may drag a row's lower edge; all rows take the new height.
    void setRowsResizable(bool resizable);
    void setFilterRowVisible(bool visible);
    void setFilterText(int column, const QString &text);

    // Title clicks sort through this shared direction; without one they only emit titleClicked.
    void setSortToggle(SortToggle *toggle);
    // ToggleSortOnTitleClick: flips the shared direction and sorts the fetched rows by the
    // column's field in it, with the column's marker.
    void toggleSortOnTitleClick(int column);
    void sortByColumn(int column, Qt::SortOrder order);
    int sortColumn() const; // -1 when unsorted
    Qt::SortOrder sortOrder() const;

    // What the grid shows: rows in order through the filters, footers, formats.
    const GridModel &model() const { return *m_model; }
    QTableView *view() const { return m_view; }
    GridHeader *header() const { return m_header; }
    GridFooterBar *footerBar() const { return m_footer; }

signals:
    void titleClicked(int column);
    void rowDoubleClicked(int sourceRow);
    void currentRowChanged(int sourceRow);

private:
    void keepCurrentRow(const std::function<void()> &change);
    void applyRowHeight(int pixels);
    void updateFooterVisibility();

    GridModel *m_model;
    QTableView *m_view;
    GridHeader *m_header;
    GridFooterBar *m_footer;
    QScrollBar *m_hbar;
    SortToggle *m_sortToggle = nullptr;
    int m_rowHeight = 0;
    bool m_applyingRowHeight = false;
};

// setupGrid: the standard preparation of a list grid: local sorting, the filter row in the
// titles, row sizing by the user.
void setupGrid(DataGrid &grid);

} // namespace lend
