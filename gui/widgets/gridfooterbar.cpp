/*
 * Paints footer texts under the columns of a QTableView. The texts and their alignment come from
 * GridModel, and the cell positions from the view's horizontal header. The bar repaints whenever
 * the footers change or the header's sections are resized or laid out again.
 */
#include "gui/widgets/gridfooterbar.h"

#include "gui/widgets/gridmodel.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QTableView>

namespace lend {

namespace {
constexpr int textMargin = 3;
}

GridFooterBar::GridFooterBar(GridModel &model, QTableView &view, QWidget *parent)
    : QWidget(parent), m_model(model), m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&model, &GridModel::footersChanged, this, qOverload<>(&QWidget::update));
    connect(view.horizontalHeader(), &QHeaderView::sectionResized, this,
            qOverload<>(&QWidget::update));
    connect(view.horizontalHeader(), &QHeaderView::geometriesChanged, this,
            qOverload<>(&QWidget::update));
}

QSize GridFooterBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), fontMetrics().height() + 2 * textMargin};
}

QRect GridFooterBar::cellRect(int column) const
{
    const QWidget *viewport = m_view.viewport();
    // The viewport and the bar are both mapped into the bar's parent, so the view's viewport must
    // lie inside that parent; origin is the viewport's left edge in bar coordinates.
    const int origin = viewport->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    const QHeaderView *header = m_view.horizontalHeader();
    // sectionViewportPosition already accounts for horizontal scrolling, so the cells follow the
    // columns sideways.
    return {origin + header->sectionViewportPosition(column), 0, header->sectionSize(column),
            height()};
}

void GridFooterBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    const QWidget *viewport = m_view.viewport();
    const int left = viewport->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    // Clipping to the viewport's span hides cells scrolled past the view's edges and also limits
    // the top border line to that span.
    painter.setClipRect(QRect(left, 0, viewport->width(), height()));
    painter.setPen(palette().mid().color());
    painter.drawLine(0, 0, width(), 0);
    for (int column = 0; column < m_model.columnCount(); ++column) {
        if (m_view.isColumnHidden(column))
            continue;
        const QRect cell = cellRect(column);
        if (!cell.intersects(event->rect()))
            continue;
        painter.setPen(palette().mid().color());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = m_model.footerText(column);
        // A column whose footer text is empty still gets the right border drawn above.
        if (text.isEmpty())
            continue;
        const QRect textRect = cell.adjusted(textMargin, 0, -textMargin, 0);
        painter.setPen(palette().windowText().color());
        // The text takes the column's horizontal alignment and is elided when wider than the cell
        // less its margins.
        painter.drawText(textRect, int(m_model.alignment(column) | Qt::AlignVCenter),
                         fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

} // namespace lend
