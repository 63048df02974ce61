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
    // Opens an existing DB/ZYDB.dat only. A book of an earlier build with 1 KiB pages is first
    // copied to Bak/ and then converted to the current page size.
    Database openExisting(const QString &key) const;

    // The copy of a book taken before its pages were converted ("-2", "-3" … before ".dat" when
    // that name is taken).
    QString pageConversionBackupFile() const;

private:
    QString m_programPath;
};

} // namespace lend
