// Restore of the data folder from a backup file, in two steps so that a damaged backup never
// touches the current data. check(): the archive must be readable with only bare file names,
// it is unpacked into a temporary folder beside DB/, and the database in it must open with the
// key and pass the encryption and structure integrity checks (DatabaseFile::verify); a refusal
// names the check that failed. install(), once the program has closed its connection:
// the files about to be replaced are saved as an automatic backup in Bak/, then each file of
// the archive replaces its namesake in DB/; files the archive does not hold stay.
#pragma once

#include "core/common/clock.h"
#include "core/services/serviceoutcome.h"
#include "core/store/datafolder.h"

#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace lend {

class RestoreService
{
public:
    RestoreService(DataFolder folder, QString key, const Clock &clock);
    ~RestoreService();

    // Checks and unpacks `archivePath`; changes nothing in DB/.
    ServiceOutcome check(const QString &archivePath);
    // Replaces the files after a successful check. The database connection must be closed.
    ServiceOutcome install();
    // check() followed by install() when the check passed.
    ServiceOutcome run(const QString &archivePath);

    // The automatic backup install() wrote; empty when nothing had to be saved.
    QString automaticBackupPath() const { return m_automaticBackup; }

    static QString dialogCaption();
    static QString fileFilter();
    static QString successMessage();
    static QString failureMessage();
    // A backup file check() refused: the failure's first sentence, why, and that the data in use
    // stayed as it was (the program goes on; nothing was closed or replaced).
    static QString refusalMessage(const QString &reason);
    // A failed install(): the whole failure message (the program closes) and why.
    static QString installFailureMessage(const QString &reason);

private:
    ServiceOutcome failure(const QString &reason) const;

    DataFolder m_folder;
    QString m_key;
    const Clock &m_clock;
    std::unique_ptr<QTemporaryDir> m_unpacked;
    QStringList m_names;
    QString m_automaticBackup;
};

} // namespace lend
