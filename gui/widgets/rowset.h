// The rows a list query fetched, as the grids show, print and export them: field names and
// plain values, independent of any particular query. A store's result is adapted to it once,
// at the edge, with each value in the type the grid formats by:
//   null QVariant  NULL (shown empty)
//   qint64 / int   whole numbers (codes, counts, IDs)
//   double         amounts and rates, unrounded
//   QDate          dates; QDateTime for stamps with a time of day
//   QString        text
// The values live in one flat block (row by row), so 200,000 rows cost one allocation.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace lend {

class RowSet
{
public:
    RowSet() = default;
    explicit RowSet(QStringList fields);

    const QStringList &fields() const { return m_fields; }
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    // Index of the field named `name` compared without case, -1 when there is none.
    int fieldIndex(const QString &name) const;

    int rowCount() const;
    const QVariant &value(int row, int field) const;

    void reserve(int rows);
    // `values` holds one value per field, in field order; throws std::invalid_argument otherwise.
    void appendRow(QList<QVariant> values);
    // Later rows move up by one.
    void removeRow(int row);

private:
    QStringList m_fields;
    QList<QVariant> m_values;
};

} // namespace lend
