/*
 * Presents a RowSet's rows through the grid's columns using two lists of source row numbers:
 * m_order holds every row in sort order, and m_shown is m_order passed through the filters.
 * setRows maps each column to its field and works out Auto alignments, sortByColumn reorders
 * m_order, and setFilterText changes m_filters. Each of these then rebuilds m_shown in
 * applyFilters, which also recomputes the footer sums, inside a model reset. Changes to columns,
 * rows or filters, and record removal, emit footersChanged afterwards.
 */
#include "gui/widgets/gridmodel.h"

#include "gui/widgets/displayformat.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace lend {

namespace {

// Values of one column reduced to keys that compare quickly: NULL first, then numbers, dates
// and texts (in Chinese collation order), each group among itself.
class SortKeys
{
public:
    // m_keys is sized to the whole RowSet so compare can index it by source row, but keys are
    // built only for the rows in `which`. A field below zero gives every row a NULL key. A text
    // key stores an index into m_texts, not the text itself.
    SortKeys(const RowSet &rows, int field, const QList<int> &which)
        : m_collator(QLocale(QLocale::Chinese, QLocale::China))
    {
        m_keys.resize(static_cast<size_t>(rows.rowCount()));
        for (int row : which)
            m_keys[static_cast<size_t>(row)] =
                keyOf(field < 0 ? QVariant() : rows.value(row, field));
    }

    int compare(int rowA, int rowB) const
    {
        const Key &a = m_keys[static_cast<size_t>(rowA)];
        const Key &b = m_keys[static_cast<size_t>(rowB)];
        // Rank is compared first, in the order Null, Number, Stamp, Text, so mixed types never
        // compare by value. For example, NULL against 5 gives -1, and a text against a date gives
        // 1.
        if (a.rank != b.rank)
            return a.rank < b.rank ? -1 : 1;
        switch (a.rank) {
        case Number:
            return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
        case Stamp:
            return a.msecs < b.msecs ? -1 : (b.msecs < a.msecs ? 1 : 0);
        case Text:
            return m_texts[static_cast<size_t>(a.text)].compare(
                m_texts[static_cast<size_t>(b.text)]);
        // Two NULLs compare equal, so the stable sort keeps their existing order.
        case Null:
            break;
        }
        return 0;
    }

private:
    enum Rank { Null, Number, Stamp, Text };
    struct Key
    {
        Rank rank = Null;
        double number = 0;
        qint64 msecs = 0;
        int text = -1;
    };

    Key keyOf(const QVariant &value)
    {
        Key key;
        if (value.isNull())
            return key;
        // Numeric values are tested before dates, so anything isNumeric accepts sorts as a number.
        if (isNumeric(value)) {
            key.rank = Number;
            key.number = value.toDouble();
        } else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
            // Wall-clock time, so dates and stamps of one column compare without time zones.
            const QDateTime stamp = value.toDateTime();
            key.rank = Stamp;
            // A QDate converts to that day at midnight, so a plain date sorts before the stamps
            // later on the same day.
            key.msecs = QDateTime(stamp.date(), stamp.time(), Qt::UTC).toMSecsSinceEpoch();
        } else {
            key.rank = Text;
            key.text = static_cast<int>(m_texts.size());
            // Each text's collation key is built once here, so the many comparisons of the sort do
            // not collate strings again.
            m_texts.push_back(m_collator.sortKey(value.toString()));
        }
        return key;
    }

    QCollator m_collator;
    std::vector<Key> m_keys;
    std::vector<QCollatorSortKey> m_texts;
};

void sortRows(QList<int> &rows, const RowSet &data, int field, Qt::SortOrder order)
{
    // For descending order the arguments are swapped instead of negating the result. Equal keys
    // still give false, so stable_sort keeps query order among them. NULLs, which have the lowest
    // rank, then come last.
    const SortKeys keys(data, field, rows);
    const bool ascending = order == Qt::AscendingOrder;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return ascending ? keys.compare(a, b) < 0 : keys.compare(b, a) < 0;
    });
}

QList<int> allRows(int count)
{
    // Source row numbers 0 to count-1, which is the query order.
    QList<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridModel::setColumns(QList<GridColumn> columns)
{
    // Rows, filters and order are dropped together with the old columns. Field indexes stay -1
    // until setRows maps them, so updateFooters skips every sum column and the sums read zero.
    beginResetModel();
    m_columns = std::move(columns);
    m_fieldOfColumn.fill(-1, m_columns.size());
    m_alignments.fill(Qt::AlignLeft, m_columns.size());
    m_filters.clear();
    m_rows = RowSet();
    m_open = false;
    m_order.clear();
    m_shown.clear();
    updateFooters();
    endResetModel();
    emit footersChanged();
}

void GridModel::setRows(RowSet rows)
{
    // Every field is looked up before beginResetModel, so a missing field throws while the model
    // is still untouched.
    QList<int> fields;
    for (const GridColumn &column : std::as_const(m_columns)) {
        const int field = rows.fieldIndex(column.field);
        if (field < 0)
            throw std::invalid_argument("the rows have no field " + column.field.toStdString() +
                                        " for the grid column");
        fields.append(field);
    }

    beginResetModel();
    m_rows = std::move(rows);
    m_fieldOfColumn = fields;
    m_open = true;
    m_order = allRows(m_rows.rowCount());
    for (int c = 0; c < m_columns.size(); ++c) {
        Qt::Alignment align = Qt::AlignLeft;
        switch (m_columns[c].align) {
        case GridColumn::Align::Left:
            break;
        case GridColumn::Align::Center:
            align = Qt::AlignHCenter;
            break;
        case GridColumn::Align::Right:
            align = Qt::AlignRight;
            break;
        // Columns with codes stay left-aligned. Otherwise the first non-NULL value decides the
        // alignment, and a column that is all NULL stays left.
        case GridColumn::Align::Auto:
            if (m_columns[c].hasCodes())
                break;
            for (int r = 0; r < m_rows.rowCount(); ++r) {
                const QVariant &v = m_rows.value(r, fields[c]);
                if (!v.isNull()) {
                    if (isNumeric(v))
                        align = Qt::AlignRight;
                    break;
                }
            }
            break;
        }
        m_alignments[c] = align;
    }
    // Filters kept from before are checked again against the new rows, because a text that matched
    // a cell exactly may no longer appear, or may now appear.
    resolveFilterModes();
    applyFilters();
    endResetModel();
    emit footersChanged();
}

void GridModel::closeRows()
{
    beginResetModel();
    m_rows = RowSet();
    m_open = false;
    m_order.clear();
    m_shown.clear();
    updateFooters();
    endResetModel();
    emit footersChanged();
}

void GridModel::removeRecord(int sourceRow)
{
    // The shown position is taken before the RowSet changes. Only a row that is currently shown is
    // reported as removed, since a filtered-out row changes no visible row.
    const int shown = shownRowOf(sourceRow);
    if (shown >= 0)
        beginRemoveRows({}, shown, shown);
    m_rows.removeRow(sourceRow);
    // Row numbers above the removed row shift down by one to stay in step with the RowSet. For
    // example, removing source row 3 turns [5, 3, 1] into [4, 1].
    const auto renumber = [sourceRow](QList<int> &rows) {
        rows.removeOne(sourceRow);
        for (int &row : rows) {
            if (row > sourceRow)
                --row;
        }
    };
    renumber(m_order);
    renumber(m_shown);
    updateFooters();
    if (shown >= 0)
        endRemoveRows();
    emit footersChanged();
}

int GridModel::shownRowOf(int sourceRow) const
{
    // A linear search through the shown rows.
    return static_cast<int>(m_shown.indexOf(sourceRow));
}

const QVariant &GridModel::value(int shownRow, int column) const
{
    return m_rows.value(m_shown[shownRow], m_fieldOfColumn[column]);
}

QString GridModel::columnText(int sourceRow, int column) const
{
    return m_columns[column].shownText(m_rows.value(sourceRow, m_fieldOfColumn[column]));
}

QString GridModel::cellText(int shownRow, int column) const
{
    return columnText(m_shown[shownRow], column);
}

Qt::Alignment GridModel::alignment(int column) const
{
    return m_alignments[column];
}

void GridModel::sortByColumn(int column, Qt::SortOrder order)
{
    beginResetModel();
    // Only m_order is sorted; refiltering then rebuilds m_shown in the new order, so the filters
    // stay in force.
    sortRows(m_order, m_rows, m_fieldOfColumn[column], order);
    applyFilters();
    endResetModel();
}

void GridModel::setFilterText(int column, const QString &text)
{
    beginResetModel();
    // The exact flag is decided afterwards by resolveFilterModes, from all of the rows.
    if (text.isEmpty())
        m_filters.remove(column);
    else
        m_filters[column] = Filter{text, false};
    resolveFilterModes();
    applyFilters();
    endResetModel();
    emit footersChanged();
}

QString GridModel::filterText(int column) const
{
    return m_filters.value(column).text;
}

QStringList GridModel::filterValues(int column) const
{
    QHash<QString, int> firstRowOfText;
    QList<int> representatives;
    // m_order is walked so each distinct text keeps its first row in the current sort order as its
    // representative. The column's own filter is skipped, so the list still offers values besides
    // the one already picked. Empty texts are left out.
    for (int row : m_order) {
        if (!passesFilters(row, column))
            continue;
        const QString text = columnText(row, column);
        if (text.isEmpty() || firstRowOfText.contains(text))
            continue;
        firstRowOfText.insert(text, row);
        representatives.append(row);
    }
    // The representatives are sorted by their underlying values, not by text, so numbers list as
    // "9" before "10".
    sortRows(representatives, m_rows, m_fieldOfColumn[column], Qt::AscendingOrder);
    QStringList values;
    values.reserve(representatives.size());
    for (int row : std::as_const(representatives))
        values.append(columnText(row, column));
    return values;
}

bool GridModel::matches(int sourceRow, int column, const Filter &filter) const
{
    const QString text = columnText(sourceRow, column);
    // An exact filter compares with case; otherwise the test is a substring match ignoring case.
    return filter.exact ? text == filter.text : text.contains(filter.text, Qt::CaseInsensitive);
}

bool GridModel::passesFilters(int sourceRow, int exceptColumn) const
{
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        // An exceptColumn of -1 matches no key, so every filter applies.
        if (it.key() != exceptColumn && !matches(sourceRow, it.key(), it.value()))
            return false;
    }
    return true;
}

void GridModel::resolveFilterModes()
{
    for (auto it = m_filters.begin(); it != m_filters.end(); ++it) {
        it->exact = false;
        // All rows are searched, shown or not. For example, if some row shows "12", the filter
        // "12" is exact and "120" no longer matches; if none does, both "120" and "312" match.
        for (int row = 0; row < m_rows.rowCount(); ++row) {
            if (columnText(row, it.key()) == it->text) {
                it->exact = true;
                break;
            }
        }
    }
}

void GridModel::applyFilters()
{
    if (m_filters.isEmpty()) {
        m_shown = m_order;
    } else {
        m_shown.clear();
        for (int row : std::as_const(m_order)) {
            if (passesFilters(row, -1))
                m_shown.append(row);
        }
    }
    updateFooters();
}

void GridModel::updateFooters()
{
    // Sums cover the shown rows only. Values that are not numeric, NULL among them, add nothing.
    // After closeRows m_shown is empty, so every sum is 0.
    m_sums.fill(0.0, m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].footer.kind != GridFooter::Kind::Sum || m_fieldOfColumn[c] < 0)
            continue;
        double sum = 0;
        for (int row : std::as_const(m_shown)) {
            const QVariant &v = m_rows.value(row, m_fieldOfColumn[c]);
            if (isNumeric(v))
                sum += v.toDouble();
        }
        m_sums[c] = sum;
    }
}

QString GridModel::footerText(int column) const
{
    const GridColumn &c = m_columns[column];
    switch (c.footer.kind) {
    case GridFooter::Kind::None:
        return {};
    case GridFooter::Kind::Text:
        return c.footer.text;
    case GridFooter::Kind::Count:
        return c.footer.format.isEmpty() ? QString::number(m_shown.size())
                                         : formatNumber(m_shown.size(), c.footer.format);
    case GridFooter::Kind::Sum: {
        // The footer's own format is used first, then the column's display format. With neither,
        // plainText is used.
        const QString &format = c.footer.format.isEmpty() ? c.displayFormat : c.footer.format;
        return format.isEmpty() ? plainText(m_sums[column]) : formatNumber(m_sums[column], format);
    }
    }
    return {};
}

bool GridModel::hasFooter() const
{
    return std::any_of(m_columns.cbegin(), m_columns.cend(),
                       [](const GridColumn &c) { return c.footer.kind != GridFooter::Kind::None; });
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shownRowCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(alignment(index.column()) | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // Every cell returns the same hint.
        return m_hint.isEmpty() ? QVariant() : QVariant(m_hint);
    case Qt::BackgroundRole: {
        if (!m_background)
            return {};
        // The callback receives the RowSet row, not the shown position, so it stays correct after
        // sorting and filtering.
        const QColor colour = m_background(m_rows, sourceRow(index.row()));
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles are given; rows have no header text.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].title;
    return {};
}

} // namespace lend
