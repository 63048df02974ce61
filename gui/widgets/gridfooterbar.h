// The footer row of a DataGrid: one cell under each shown column with its static text, count
// or sum, kept in line with the columns while they are resized or scrolled sideways.
#pragma once

#include <QWidget>

class QTableView;

namespace lend {

class GridModel;

class GridFooterBar : public QWidget
{
    Q_OBJECT
public:
    GridFooterBar(GridModel &model, QTableView &view, QWidget *parent = nullptr);

    // The cell under `column` in this widget's coordinates.
    QRect cellRect(int column) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridModel &m_model;
    QTableView &m_view;
};

} // namespace lend
