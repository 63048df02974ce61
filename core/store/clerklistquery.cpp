/*
 * Both lists come from one helper that runs a fixed DISTINCT query and collects column 0 of each
 * row, so the SQL alone decides uniqueness, order and the dropping of the empty value.
 */
#include "core/store/clerklistquery.h"

namespace lend {

QStringList ClerkListQuery::loanClerks() const
{
    return clerksOf(
        QStringLiteral("SELECT DISTINCT YWJB FROM TDKMain WHERE YWJB <> '' ORDER BY YWJB"));
}

QStringList ClerkListQuery::financingClerks() const
{
    return clerksOf(
        QStringLiteral("SELECT DISTINCT YWJB FROM TRZMain WHERE YWJB <> '' ORDER BY YWJB"));
}

QStringList ClerkListQuery::clerksOf(const QString &sql) const
{
    Statement st = m_db.prepare(sql);
    QStringList clerks;
    while (st.step())
        clerks.append(st.text(0));
    return clerks;
}

} // namespace lend
