#include "core/store/sqlconditions.h"

namespace lend {

void SqlConditions::add(const QString &fragment, const QVariantList &values)
{
    m_fragments.append(fragment);
    m_values.append(values);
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

} // namespace lend
