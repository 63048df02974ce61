/*
 * A horizontal header that draws multi-level column titles and an optional filter row beneath
 * them. Title levels come from the model's column titles through titleLevelCount and titleBlocks,
 * each level one text line tall, and the filter row adds one more line. Painting, hit testing and
 * the editor's geometry all use the same lineHeight times level arithmetic. Clicking a filter cell
 * opens a combo box editor on the viewport, and a committed value leaves through filterEdited.
 */
#include "gui/widgets/gridheader.h"

#include "gui/widgets/gridmodel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace lend {

namespace {
constexpr int textMargin = 3;
}

GridHeader::GridHeader(GridModel &model, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(model)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionsMovable(false);
    setStretchLastSection(false);
    setMinimumSectionSize(8);
    // The heading's height follows the number of title levels; the view lays itself out
    // again on geometriesChanged.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        updateGeometry();
        emit geometriesChanged();
        viewport()->update();
    });
    connect(&model, &GridModel::footersChanged, viewport(), qOverload<>(&QWidget::update));
}

void GridHeader::setFilterRowVisible(bool visible)
{
    // Hiding the row closes an open editor first, so the editor does not float over a row that is
    // no longer drawn.
    if (!visible)
        closeFilterEditor();
    m_filterRow = visible;
    updateGeometry();
    emit geometriesChanged();
    viewport()->update();
}

void GridHeader::setSortMarker(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    viewport()->update();
}

int GridHeader::levelCount() const
{
    // Every column counts, hidden ones too, so hiding a column never changes the header's height.
    QStringList captions;
    for (const GridColumn &column : m_model.columns())
        captions.append(column.title);
    return titleLevelCount(captions);
}

int GridHeader::lineHeight() const
{
    return fontMetrics().height() + 2 * textMargin;
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Example: two title levels, a 20-pixel line and the filter row shown give a height of 60
    // pixels.
    size.setHeight(lineHeight() * (levelCount() + (m_filterRow ? 1 : 0)));
    return size;
}

QList<TitleBlock> GridHeader::shownBlocks(QList<int> &shownColumns) const
{
    shownColumns.clear();
    QStringList captions;
    // Columns are taken in visual order with hidden ones dropped, so a block's firstColumn and
    // columnCount index into shownColumns, not into the model.
    for (int visual = 0; visual < count(); ++visual) {
        const int column = logicalIndex(visual);
        if (isSectionHidden(column))
            continue;
        shownColumns.append(column);
        captions.append(m_model.columns()[column].title);
    }
    return titleBlocks(captions, levelCount());
}

QRect GridHeader::filterCellRect(int column) const
{
    const int line = lineHeight();
    return {sectionViewportPosition(column), line * levelCount(), sectionSize(column), line};
}

void GridHeader::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().button());
    const int line = lineHeight();
    QList<int> shown;
    const QList<TitleBlock> blocks = shownBlocks(shown);
    for (const TitleBlock &block : blocks) {
        const int first = shown[block.firstColumn];
        const int last = shown[block.firstColumn + block.columnCount - 1];
        const int left = sectionViewportPosition(first);
        // A block spans from its first column's left edge to its last column's right edge, and
        // vertically over its own levels.
        const int right = sectionViewportPosition(last) + sectionSize(last);
        const QRect rect(left, block.firstLevel * line, right - left, block.levelCount * line);
        if (!rect.intersects(event->rect()))
            continue;
        const bool bottom = block.firstLevel + block.levelCount == levelCount();
        // Only a block that reaches the bottom level and whose first column is the sorted one gets
        // the marker, so an upper group title never carries it.
        paintBlock(painter, rect, block.text, bottom && first == m_sortColumn ? first : -1);
    }
    if (m_filterRow) {
        for (int column : std::as_const(shown)) {
            const QRect rect = filterCellRect(column);
            if (rect.intersects(event->rect()))
                paintFilterCell(painter, rect, m_model.filterText(column));
        }
    }
}

void GridHeader::paintBlock(QPainter &painter, const QRect &rect, const QString &text,
                            int sortColumn)
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    // Every block is drawn as a middle section, with no first or last section styling.
    option.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);

    QRect textRect = rect.adjusted(textMargin, 0, -textMargin, 0);
    if (sortColumn >= 0) {
        // "down" for ascending, "up" for descending, at the right of the title.
        const int size = 7;
        // The marker's centre sits half its size in from the right margin; ascending draws a
        // downward triangle and descending an upward one, each 7 wide and 3.5 high.
        const QPointF c(rect.right() - textMargin - size / 2.0, rect.center().y() + 0.5);
        QPainterPath marker;
        if (m_sortOrder == Qt::AscendingOrder) {
            marker.moveTo(c.x() - size / 2.0, c.y() - size / 4.0);
            marker.lineTo(c.x() + size / 2.0, c.y() - size / 4.0);
            marker.lineTo(c.x(), c.y() + size / 4.0);
        } else {
            marker.moveTo(c.x() - size / 2.0, c.y() + size / 4.0);
            marker.lineTo(c.x() + size / 2.0, c.y() + size / 4.0);
            marker.lineTo(c.x(), c.y() - size / 4.0);
        }
        marker.closeSubpath();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(marker, palette().buttonText());
        painter.restore();
        // The title's text area gives up the marker's width plus a margin, so text and marker
        // never overlap.
        textRect.setRight(textRect.right() - size - textMargin);
    }
    painter.setPen(palette().buttonText().color());
    painter.drawText(textRect, Qt::AlignCenter,
                     fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

void GridHeader::paintFilterCell(QPainter &painter, const QRect &rect, const QString &text)
{
    painter.fillRect(rect, palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const int arrow = 5;
    // The text leaves room on the right for the 5-pixel drop-down arrow and two margins.
    QRect textRect = rect.adjusted(textMargin, 0, -2 * textMargin - arrow, 0);
    const QPointF c(rect.right() - textMargin - arrow / 2.0, rect.center().y() + 0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(c.x() - arrow / 2.0, c.y() - arrow / 4.0);
    path.lineTo(c.x() + arrow / 2.0, c.y() - arrow / 4.0);
    path.lineTo(c.x(), c.y() + arrow / 4.0);
    path.closeSubpath();
    painter.fillPath(path, palette().mid());
    painter.restore();
    painter.setPen(palette().text().color());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

bool GridHeader::inFilterRow(const QPoint &pos) const
{
    // The filter row begins below the title levels: with two levels of 20 pixels, any y from 40
    // down is in it.
    return m_filterRow && pos.y() >= lineHeight() * levelCount();
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    // A press in the filter row never reaches QHeaderView, so it neither sorts nor selects; the
    // flag lets the matching release be swallowed as well.
    m_pressInFilterRow = inFilterRow(event->position().toPoint());
    if (!m_pressInFilterRow) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    const int column = logicalIndexAt(event->position().toPoint());
    // logicalIndexAt gives -1 past the last section, and no editor opens there.
    if (column >= 0)
        editFilter(column);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressInFilterRow) {
        m_pressInFilterRow = false;
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::editFilter(int column)
{
    // Only one editor exists at a time; opening another drops the first one without committing it.
    closeFilterEditor();
    auto *editor = new QComboBox(viewport());
    editor->setObjectName(QStringLiteral("gridFilterEditor"));
    QString title = m_model.columns()[column].title;
    // title is a copy, so replacing "|" here leaves the column's title unchanged.
    editor->setAccessibleName(QStringLiteral("筛选：") + title.replace(u'|', u' '));
    editor->setEditable(true);
    // NoInsert keeps typed text out of the list of choices.
    editor->setInsertPolicy(QComboBox::NoInsert);
    editor->addItems(m_model.filterValues(column));
    editor->setEditText(m_model.filterText(column));
    editor->setGeometry(filterCellRect(column));
    // The header filters the editor's line edit to catch Escape in eventFilter.
    editor->lineEdit()->installEventFilter(this);
    m_editor = editor;
    m_editorColumn = column;
    // Picking a list item commits its text at once.
    connect(editor, &QComboBox::activated, this, [this](int index) {
        if (m_editor)
            commitFilter(m_editor->itemText(index));
    });
    connect(editor->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Opening the drop-down takes the focus from the text; that is no end of the edit.
        if (m_editor && !m_editor->view()->isVisible())
            commitFilter(m_editor->currentText());
    });
    editor->show();
    editor->setFocus();
    editor->lineEdit()->selectAll();
}

bool GridHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor && watched == m_editor->lineEdit() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape closes the editor without emitting filterEdited, so the filter stays as it was.
        closeFilterEditor();
        return true;
    }
    return QHeaderView::eventFilter(watched, event);
}

void GridHeader::commitFilter(const QString &text)
{
    const int column = m_editorColumn;
    closeFilterEditor();
    // filterEdited is emitted only after the editor has closed, so a handler that repaints or
    // opens a new editor finds no old one left.
    emit filterEdited(column, text);
}

void GridHeader::closeFilterEditor()
{
    if (!m_editor)
        return;
    QComboBox *editor = m_editor;
    // Clearing m_editor before hiding means any editingFinished raised while the editor hides
    // finds no editor and commits nothing; deleteLater lets this run from inside the editor's own
    // signal handlers.
    m_editor = nullptr;
    editor->hide();
    editor->deleteLater();
}

} // namespace lend
