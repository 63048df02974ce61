/*
 * Reads the three levels of the region tree from one database opened at construction. Each list
 * query binds its parent key as a parameter and copies the rows in order.
 */
#include "core/store/regiondatabase.h"

namespace lend {

// ExistingOnly is passed so that a wrong path never leaves an empty new file behind.
RegionDatabase::RegionDatabase(const QString &path, const QString &key)
    : m_db(Database::open(path, key, Database::OpenMode::ExistingOnly))
{
}

QList<RegionProvince> RegionDatabase::provinces()
{
    Statement st = m_db.prepare(
        QStringLiteral("SELECT provinceID, province FROM TCustprovince ORDER BY provinceID"));
    QList<RegionProvince> result;
    while (st.step())
        result.append({st.text(0), st.text(1)});
    return result;
}

QList<RegionCity> RegionDatabase::cities(const QString &provinceID)
{
    Statement st = m_db.prepare(
        QStringLiteral("SELECT cityID, city FROM TCustcity WHERE father = ? ORDER BY city, ID"));
    st.bind(1, provinceID);
    QList<RegionCity> result;
    while (st.step())
        result.append({st.text(0), st.text(1)});
    return result;
}

QStringList RegionDatabase::areas(const QString &cityID)
{
    Statement st = m_db.prepare(
        QStringLiteral("SELECT area FROM TCustarea WHERE father = ? ORDER BY area, rowid"));
    st.bind(1, cityID);
    QStringList result;
    while (st.step())
        result.append(st.text(0));
    return result;
}

} // namespace lend
