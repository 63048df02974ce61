/*
 * Stores a query's rows as one flat value list, row after row, and reaches a cell at row ×
 * fieldCount + field; appendRow requires one value per field, which keeps that arithmetic aligned.
 */
#include "gui/widgets/rowset.h"

#include <stdexcept>

namespace lend {

RowSet::RowSet(QStringList fields) : m_fields(std::move(fields)) {}

int RowSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RowSet::rowCount() const
{
    // With no fields there is no row width, so the count is 0 rather than a division by zero.
    return m_fields.isEmpty() ? 0 : static_cast<int>(m_values.size() / m_fields.size());
}

const QVariant &RowSet::value(int row, int field) const
{
    return m_values[static_cast<qsizetype>(row) * m_fields.size() + field];
}

void RowSet::reserve(int rows)
{
    m_values.reserve(static_cast<qsizetype>(rows) * m_fields.size());
}

void RowSet::appendRow(QList<QVariant> values)
{
    if (values.size() != m_fields.size())
        throw std::invalid_argument("a row needs one value per field");
    m_values.append(std::move(values));
}

void RowSet::removeRow(int row)
{
    m_values.remove(static_cast<qsizetype>(row) * m_fields.size(), m_fields.size());
}

} // namespace lend
