// The region database DB/ZYDBSS.dat: the province / city / district tree behind the customer
// editor's region picker. It is made by the build, encrypted with the database key, and the
// program only reads it. The levels hang together through text keys: a city's `father` is its
// province's `provinceID`, a district's `father` its city's `cityID`.
#pragma once

#include "core/store/database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lend {

struct RegionProvince
{
    QString provinceID;
    QString province;
};

struct RegionCity
{
    QString cityID;
    QString city;
};

class RegionDatabase
{
public:
    // Opens an existing file; a missing file or a wrong key throws StoreError (nothing is
    // created).
    RegionDatabase(const QString &path, const QString &key);

    // All provinces, municipalities and autonomous regions in the data set's order (by code).
    QList<RegionProvince> provinces();
    // The cities of one province, by name; empty for an unknown province.
    QList<RegionCity> cities(const QString &provinceID);
    // The district names of one city, by name; empty for an unknown city.
    QStringList areas(const QString &cityID);

private:
    Database m_db;
};

} // namespace lend
