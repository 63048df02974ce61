// The data folder of an installation: DB/ZYDB.dat beside the program, opened with the key from
// the settings and created with every table when it is missing. An existing file that does
// not open is reported, never replaced.
#pragma once

#include "core/store/database.h"

#include <QString>

namespace lend {

class DataFolder
{
public:
    // `programPath` is the folder of the program (with or without a trailing separator).
    explicit DataFolder(QString programPath);

    QString programPath() const { return m_programPath; } // ends with '/'
    QString dbFolder() const { return m_programPath + QStringLiteral("DB/"); }
    QString databaseFile() const { return dbFolder() + QStringLiteral("ZYDB.dat"); }
    QString regionDatabaseFile() const { return dbFolder() + QStringLiteral("ZYDBSS.dat"); }

    bool databaseExists() const;
    // Opens DB/ZYDB.dat, creating it (and DB/) when missing; moves an older structure forward.
    Database openOrCreate(const QString &key) const;
    // Opens an existing DB/ZYDB.dat only.
    Database openExisting(const QString &key) const;

private:
    QString m_programPath;
};

} // namespace lend
