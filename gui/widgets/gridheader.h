// The title area of a DataGrid: multi-level titles drawn as real rows (an upper title spans
// the columns that share it), the sort marker of the sorted column, and the filter row whose
// cells open an editable drop-down of the column's own values.
#pragma once

#include "gui/widgets/gridtitle.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPointer>

namespace lend {

class GridModel;

class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(GridModel &model, QWidget *parent = nullptr);

    void setFilterRowVisible(bool visible);
    bool filterRowVisible() const { return m_filterRow; }
    // The marker drawn in the column's title: "down" ascending, "up" descending; -1 for none.
    void setSortMarker(int column, Qt::SortOrder order);
    int sortMarkerColumn() const { return m_sortColumn; }
    Qt::SortOrder sortMarkerOrder() const { return m_sortOrder; }

    int levelCount() const;
    int lineHeight() const;
    // The title blocks over the shown columns, with the grid column index of each position.
    QList<TitleBlock> shownBlocks(QList<int> &shownColumns) const;
    QRect filterCellRect(int column) const; // in viewport coordinates

    // Opens the filter cell's editor; an edit ends with Enter, a pick from the list or leaving
    // the cell, and is dropped with Escape.
    void editFilter(int column);
    QComboBox *filterEditor() const { return m_editor; }

    QSize sizeHint() const override;

signals:
    void filterEdited(int column, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inFilterRow(const QPoint &pos) const;
    void commitFilter(const QString &text);
    void closeFilterEditor();
    void paintBlock(QPainter &painter, const QRect &rect, const QString &text, int sortColumn);
    void paintFilterCell(QPainter &painter, const QRect &rect, const QString &text);

    GridModel &m_model;
    bool m_filterRow = false;
    bool m_pressInFilterRow = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QPointer<QComboBox> m_editor;
    int m_editorColumn = -1;
};

} // namespace lend
