// The conditions of a list or report query: fixed SQL fragments written in the code, each with
// its values bound as parameters. Text typed by the user only ever travels as a bound value.
#pragma once

#include "core/store/database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lend {

// A piece of SQL with one "?" per value, in order.
struct SqlFragment
{
    QString sql;
    QVariantList values;
};

class SqlConditions
{
public:
    void add(const QString &sql, const QVariantList &values = {}) { add({sql, values}); }
    void add(const SqlFragment &condition);
    bool isEmpty() const { return m_fragments.isEmpty(); }
    // " AND (a) AND (b) ..." (empty without conditions), to follow a WHERE that is already there.
    QString andClause() const;
    // " WHERE (a) AND (b) ..." (empty without conditions).
    QString whereClause() const;
    // Binds the values from parameter `first` on; returns the next free parameter index.
    int bind(Statement &statement, int first = 1) const;

private:
    QStringList m_fragments;
    QVariantList m_values;
};

// The LIKE pattern that finds `text` anywhere in a value, with "%", "_" and "\" matched as
// themselves (used with ESCAPE '\'). SQLite's LIKE ignores the case of ASCII letters, so a
// pinyin code matches whether typed in upper or lower case.
QString containsPattern(const QString &text);

// A filter text longer than the column it searches (in GBK bytes, as the columns count) can
// match nothing; it is refused before it reaches SQL with the message to show.
class FilterTooLong : public StoreError
{
public:
    using StoreError::StoreError;
};

// "column LIKE ?": the column's value contains `text`. `schemaColumn` ("TDKMain.BillID") names
// the column in the structure for its width; throws FilterTooLong beyond it.
SqlFragment contains(const QString &column, const QString &text, const QString &schemaColumn);
// The name or the pinyin code of `table` contains `text`, as the name boxes search.
SqlFragment nameOrCodeContains(const QString &table, const QString &nameColumn,
                               const QString &codeColumn, const QString &text);
// "column IN (subquery)".
SqlFragment isIn(const QString &column, const SqlFragment &subquery);
// "select WHERE condition", a subquery.
SqlFragment selectWhere(const QString &select, const SqlFragment &condition);

// The IDs of the customers (TBuy) and of the fund providers (TProvider) whose name or pinyin
// code contains `text`.
SqlFragment customersNamed(const QString &text);
SqlFragment providersNamed(const QString &text);

} // namespace lend
