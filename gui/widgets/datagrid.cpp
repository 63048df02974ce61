/*
 * Builds a read-only table grid from a GridModel, a GridHeader, a GridFooterBar and a separate
 * horizontal scroll bar in one frame. Rows are addressed by their RowSet number. The model maps
 * between shown and source rows, and every change that reorders or filters rows goes through
 * keepCurrentRow, so the same record stays current when it is still shown. Column widths are kept
 * in the model's columns; the header's resize signal writes them back. One height applies to all
 * rows, set through the vertical header's default size.
 */
#include "gui/widgets/datagrid.h"

#include "gui/widgets/gridfooterbar.h"
#include "gui/widgets/gridheader.h"
#include "gui/widgets/gridmodel.h"
#include "gui/widgets/sorttoggle.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace lend {

DataGrid::DataGrid(QWidget *parent)
    : QFrame(parent), m_model(new GridModel(this)), m_view(new QTableView(this)),
      m_header(new GridHeader(*m_model, m_view)), m_footer(nullptr),
      m_hbar(new QScrollBar(Qt::Horizontal, this))
{
    setFrameShape(QFrame::StyledPanel);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    m_view->setSortingEnabled(false);
    // The footer row sits between the rows and the horizontal scroll bar, so the view's own
    // bar is replaced by one below the footer that moves the view.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *rowHeader = m_view->verticalHeader();
    rowHeader->setFixedWidth(12);
    rowHeader->setMinimumSectionSize(8);
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    // The starting row height is the font height plus 8 pixels of padding.
    applyRowHeight(fontMetrics().height() + 8);

    // The footer is created after the view is set up, since it draws from both the model and the
    // view.
    m_footer = new GridFooterBar(*m_model, *m_view, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hbar);
    m_footer->hide();
    m_hbar->hide();

    // Mirrors the hidden inner scroll bar onto the outer one and shows the outer bar only when the
    // content is wider than the view.
    QScrollBar *inner = m_view->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        m_hbar->setRange(min, max);
        m_hbar->setPageStep(inner->pageStep());
        m_hbar->setSingleStep(inner->singleStep());
        m_hbar->setVisible(max > min);
    });
    // The two bars copy each other's value both ways; QScrollBar::setValue emits only on a real
    // change, so this cannot loop.
    connect(inner, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    // The footer repaints on each scroll so its cells move with the columns.
    connect(inner, &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));

    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Hiding a column resizes it to 0 first; that is no width of its own.
        if (size > 0 && column < m_model->columnCount())
            m_model->column(column).width = size;
    });
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        emit titleClicked(column);
        if (m_sortToggle)
            toggleSortOnTitleClick(column);
    });
    connect(m_header, &GridHeader::filterEdited, this, &DataGrid::setFilterText);
    // A row the user drags sets the height of all rows. The flag skips the resize signals that
    // applyRowHeight itself causes.
    connect(rowHeader, &QHeaderView::sectionResized, this, [this](int, int, int size) {
        if (!m_applyingRowHeight)
            applyRowHeight(size);
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        emit rowDoubleClicked(m_model->sourceRow(index.row()));
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { emit currentRowChanged(currentRow()); });
}

void DataGrid::setColumns(QList<GridColumn> columns)
{
    m_model->setColumns(std::move(columns));
    // New columns make the old sort marker meaningless, so it is cleared.
    m_header->setSortMarker(-1, Qt::AscendingOrder);
    const QList<GridColumn> &set = m_model->columns();
    for (int c = 0; c < set.size(); ++c) {
        // Each column takes its stored width, and hidden columns are hidden in the view.
        m_header->resizeSection(c, set[c].width);
        m_view->setColumnHidden(c, !set[c].visible);
    }
    updateFooterVisibility();
    m_header->updateGeometry();
}

const QList<GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

int DataGrid::findColumnByField(const QString &field) const
{
    const QList<GridColumn> &columns = m_model->columns();
    // Both sides are upper-cased, so "billid" finds "BillID".
    const QString wanted = field.toUpper();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].field.toUpper() == wanted)
            return c;
    }
    return -1;
}

int DataGrid::columnWidth(int column) const
{
    return m_model->columns()[column].width;
}

void DataGrid::setColumnWidth(int column, int width)
{
    m_model->column(column).width = width;
    // A hidden column keeps the new width only in the model until it is shown again.
    if (!m_view->isColumnHidden(column))
        m_header->resizeSection(column, width);
}

void DataGrid::setRows(RowSet rows)
{
    m_model->setRows(std::move(rows));
    m_header->setSortMarker(-1, Qt::AscendingOrder);
    // The first shown row becomes current. The signal is emitted either way, so listeners hear
    // about new rows even when none is shown.
    if (m_model->shownRowCount() > 0)
        setCurrentRow(m_model->sourceRow(0));
    emit currentRowChanged(currentRow());
}

void DataGrid::closeRows()
{
    m_header->setSortMarker(-1, Qt::AscendingOrder);
    m_model->closeRows();
    emit currentRowChanged(-1);
}

void DataGrid::removeRecord(int sourceRow)
{
    m_model->removeRecord(sourceRow);
    emit currentRowChanged(currentRow());
}

bool DataGrid::isQueried() const
{
    return m_model->isOpen();
}

int DataGrid::currentRow() const
{
    const QModelIndex index = m_view->currentIndex();
    return index.isValid() ? m_model->sourceRow(index.row()) : -1;
}

QVariant DataGrid::currentValue(const QString &field) const
{
    const int row = currentRow();
    const int f = m_model->rows().fieldIndex(field);
    return row < 0 || f < 0 ? QVariant() : m_model->rows().value(row, f);
}

void DataGrid::setCurrentRow(int sourceRow)
{
    const int shown = m_model->shownRowOf(sourceRow);
    if (shown < 0)
        return;
    int column = 0;
    // The current cell goes in the first visible column; the loop stops at the last column, so the
    // index stays valid even when all columns are hidden.
    while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
        ++column;
    m_view->setCurrentIndex(m_model->index(shown, column));
}

void DataGrid::keepCurrentRow(const std::function<void()> &change)
{
    const int current = currentRow();
    change();
    // The record current before the change stays current if it is still shown; otherwise the first
    // shown row is selected. For example, a record filtered out gives way to row 0's record.
    if (current >= 0 && m_model->shownRowOf(current) >= 0)
        setCurrentRow(current);
    else if (m_model->shownRowCount() > 0)
        setCurrentRow(m_model->sourceRow(0));
    emit currentRowChanged(currentRow());
}

void DataGrid::setControlName(const QString &objectName, const QString &accessibleName)
{
    setObjectName(objectName);
    m_view->setObjectName(objectName + QStringLiteral("View"));
    m_view->setAccessibleName(accessibleName);
}

void DataGrid::setHint(const QString &hint)
{
    m_model->setHint(hint);
    setToolTip(hint);
}

void DataGrid::setRowBackground(std::function<QColor(const RowSet &, int)> background)
{
    m_model->setRowBackground(std::move(background));
    m_view->viewport()->update();
}

void DataGrid::applyRowHeight(int pixels)
{
    m_rowHeight = pixels;
    // The flag is raised only while the default size changes, which is when the vertical header
    // emits the resize signals the handler ignores.
    m_applyingRowHeight = true;
    m_view->verticalHeader()->setDefaultSectionSize(pixels);
    m_applyingRowHeight = false;
}

void DataGrid::setRowHeight(int pixels)
{
    applyRowHeight(pixels);
}

int DataGrid::rowHeight() const
{
    return m_rowHeight;
}

void DataGrid::setRowsResizable(bool resizable)
{
    m_view->verticalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive
                                                             : QHeaderView::Fixed);
}

void DataGrid::setFilterRowVisible(bool visible)
{
    m_header->setFilterRowVisible(visible);
}

void DataGrid::setFilterText(int column, const QString &text)
{
    keepCurrentRow([&] { m_model->setFilterText(column, text); });
}

void DataGrid::setSortToggle(SortToggle *toggle)
{
    m_sortToggle = toggle;
}

void DataGrid::toggleSortOnTitleClick(int column)
{
    const bool ascending = m_sortToggle->flip();
    sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void DataGrid::sortByColumn(int column, Qt::SortOrder order)
{
    keepCurrentRow([&] { m_model->sortByColumn(column, order); });
    // The marker is set after sorting, so sortColumn() reports the new order only once the rows
    // are in it.
    m_header->setSortMarker(column, order);
}

int DataGrid::sortColumn() const
{
    return m_header->sortMarkerColumn();
}

Qt::SortOrder DataGrid::sortOrder() const
{
    return m_header->sortMarkerOrder();
}

void DataGrid::updateFooterVisibility()
{
    m_footer->setVisible(m_model->hasFooter());
}

void setupGrid(DataGrid &grid)
{
    grid.setFilterRowVisible(true);
    grid.setRowsResizable(true);
}

} // namespace lend
