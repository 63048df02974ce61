// Backup of the data folder: every file directly in DB/ in one ZIP file (*.JDBK) under its
// bare name. The database is taken as a consistent snapshot while the program keeps it open;
// the archive is written under a temporary name and renamed when whole.
#pragma once

#include "core/common/date.h"
#include "core/services/serviceoutcome.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace lend {

class BackupService
{
public:
    // `db` is the open connection to the folder's database, `key` the key it was opened with.
    BackupService(DataFolder folder, Database &db, QString key)
        : m_folder(std::move(folder)), m_db(db), m_key(std::move(key))
    {
    }

    // How far a backup is, in percent (0 to 100), heard on the thread that runs it.
    using Progress = std::function<void(int percent)>;

    ServiceOutcome create(const QString &targetPath, const Progress &progress = {});

    // The files a backup holds now: the names directly in DB/, without the database engine's
    // own journal files beside the database.
    QStringList fileNames() const;

    // The proposed backup file: Bak/ in the program folder (created when missing) and the day
    // as yyyyMMdd with ".JDBK".
    static QString proposedPath(const DataFolder &folder, Date today);
    static QString bakFolder(const DataFolder &folder);
    // The name of the temporary folder that holds a backup's snapshot starts with this, then the
    // process number: folders of killed backups are removed by the next one.
    static QString snapshotFolderPrefix();
    static QString dialogCaption();
    static QString fileFilter();
    static QString defaultSuffix();
    static QString successMessage();
    static QString failureMessage();
    // Names of the files SQLite keeps beside a database while it works on it.
    static QStringList journalNamesOf(const QString &databaseName);

private:
    DataFolder m_folder;
    Database &m_db;
    QString m_key;
};

} // namespace lend
