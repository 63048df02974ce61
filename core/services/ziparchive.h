// The ZIP files of backups over libzip: writing files under bare names into a new archive and
// unpacking an archive whose entries are all bare file names.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

namespace lend {

class ZipError : public std::runtime_error
{
public:
    explicit ZipError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class ZipArchive
{
public:
    struct Entry
    {
        QString name;       // name inside the archive, without folders
        QString sourcePath; // file whose bytes are stored
    };

    // How far the writing of an archive is, from 0.0 to 1.0.
    using Progress = std::function<void(double done)>;

    // Writes the archive (at least one entry) beside `targetPath` under a temporary name and renames it over
    // `targetPath` when complete, so a failed write never leaves a half-written archive and
    // an existing file there stays until the new one is whole. Throws ZipError. `progress`,
    // when given, hears of every percent written, on the calling thread.
    static void create(const QString &targetPath, const std::vector<Entry> &entries,
                       const Progress &progress = {});

    // Writes every entry into `folder` under its name, verifying each entry's checksum, and
    // returns the names. Throws ZipError, before writing anything, unless the file is a
    // readable archive whose every entry is a bare file name (no folder part, no absolute path,
    // not "." or "..") appearing once; after a later failure the folder may hold some entries.
    // The sum of the entries' unpacked sizes does not pass `maxUnpackedBytes` (refused before
    // anything is written, and no entry is written past its recorded size); entries written
    // from symbolic links are refused. Every file written is synced to the disk.
    static QStringList extractAll(const QString &archivePath, const QString &folder,
                                  qint64 maxUnpackedBytes = std::numeric_limits<qint64>::max());
    // The sum of the entries' recorded unpacked sizes. Throws ZipError like extractAll().
    static qint64 unpackedSize(const QString &archivePath);

    static bool isBareFileName(const QString &name);
};

} // namespace lend
