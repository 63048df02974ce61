#include "core/store/sqlconditions.h"

namespace lend {

void SqlConditions::add(const SqlFragment &condition)
{
    m_fragments.append(condition.sql);
    m_values.append(condition.values);
}

QString SqlConditions::andClause() const
{
    QString clause;
    for (const QString &fragment : m_fragments)
        clause += QStringLiteral(" AND (") + fragment + u')';
    return clause;
}

QString SqlConditions::whereClause() const
{
    if (m_fragments.isEmpty())
        return {};
    return QStringLiteral(" WHERE (") + m_fragments.join(QStringLiteral(") AND (")) + u')';
}

int SqlConditions::bind(Statement &statement, int first) const
{
    for (const QVariant &value : m_values)
        statement.bind(first++, value);
    return first;
}

QString containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += u'%';
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    escaped += u'%';
    return escaped;
}

SqlFragment contains(const QString &column, const QString &text)
{
    return {column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {containsPattern(text)}};
}

SqlFragment nameOrCodeContains(const QString &nameColumn, const QString &codeColumn,
                               const QString &text)
{
    const SqlFragment name = contains(nameColumn, text);
    const SqlFragment code = contains(codeColumn, text);
    return {name.sql + QStringLiteral(" OR ") + code.sql, name.values + code.values};
}

SqlFragment isIn(const QString &column, const SqlFragment &subquery)
{
    return {column + QStringLiteral(" IN (") + subquery.sql + u')', subquery.values};
}

SqlFragment selectWhere(const QString &select, const SqlFragment &condition)
{
    return {select + QStringLiteral(" WHERE ") + condition.sql, condition.values};
}

SqlFragment customersNamed(const QString &text)
{
    return selectWhere(QStringLiteral("SELECT ID FROM TBuy"),
                       nameOrCodeContains(QStringLiteral("Name"), QStringLiteral("Code"), text));
}

SqlFragment providersNamed(const QString &text)
{
    return selectWhere(
        QStringLiteral("SELECT ID FROM TProvider"),
        nameOrCodeContains(QStringLiteral("ClientName"), QStringLiteral("ClientCode"), text));
}

} // namespace lend
