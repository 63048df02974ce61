/*
 * Builds parameterised WHERE conditions. SqlConditions keeps each fragment's SQL and its values in
 * two lists that grow in step. It renders them as parenthesised, AND-joined clauses and binds the
 * values in that same order. The free functions compose fragments (LIKE containment, IN
 * subqueries, name-or-code searches) and concatenate their values, so each "?" lines up with its
 * value.
 */
#include "core/store/sqlconditions.h"

#include "core/common/gbk.h"
#include "core/store/schema.h"

namespace lend {

void SqlConditions::add(const SqlFragment &condition)
{
    m_fragments.append(condition.sql);
    // Values are appended in fragment order, which is the order bind() later numbers them.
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

// For example, two values bound from first = 1 go to parameters 1 and 2, and 3 is returned, so the
// caller can bind more after them.
int SqlConditions::bind(Statement &statement, int first) const
{
    for (const QVariant &value : m_values)
        statement.bind(first++, value);
    return first;
}

// For example, "5%_a" becomes "%5\%\_a%": each special character gets a backslash, and the whole
// text is wrapped in "%".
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

SqlFragment contains(const QString &column, const QString &text, const QString &schemaColumn)
{
    // A column with no known width gets no length check.
    if (const std::optional<int> width = Schema::textWidth(schemaColumn)) {
        // For example, width 10 and six Chinese characters (12 bytes) throws. The message quotes
        // at most the first 20 characters, plus "…".
        if (const qsizetype length = gb18030ByteLength(text); length > *width)
            throw FilterTooLong(
                QStringLiteral("查询条件“%1”过长：该项最多 %2 个字节（一个汉字算 2 个字节），"
                               "输入了 %3 个字节。请缩短后再查询。")
                    .arg(text.left(20) + (text.size() > 20 ? QStringLiteral("…") : QString()))
                    .arg(*width)
                    .arg(length));
    }
    return {column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {containsPattern(text)}};
}

SqlFragment nameOrCodeContains(const QString &table, const QString &nameColumn,
                               const QString &codeColumn, const QString &text)
{
    // The wider of the two bounds the text: it may match either.
    const int nameWidth = Schema::textWidth(table + u'.' + nameColumn).value_or(0);
    const int codeWidth = Schema::textWidth(table + u'.' + codeColumn).value_or(0);
    const QString bound = table + u'.' + (nameWidth >= codeWidth ? nameColumn : codeColumn);
    const SqlFragment name = contains(nameColumn, text, bound);
    const SqlFragment code = contains(codeColumn, text, bound);
    // The pattern appears twice in the values, once for each "?".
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
                       nameOrCodeContains(QStringLiteral("TBuy"), QStringLiteral("Name"),
                                          QStringLiteral("Code"), text));
}

SqlFragment providersNamed(const QString &text)
{
    return selectWhere(QStringLiteral("SELECT ID FROM TProvider"),
                       nameOrCodeContains(QStringLiteral("TProvider"), QStringLiteral("ClientName"),
                                          QStringLiteral("ClientCode"), text));
}

} // namespace lend
